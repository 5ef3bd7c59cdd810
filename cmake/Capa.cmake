# quilvano_capa(NAME deps...): a shared library from every source under NAME/.
# Shared, not static: some 150 test programs link every layer, and static copies of
# them (with debug info) filled gigabytes of disk.
# Sources are globbed so that adding a file needs no edit here.
set(QUILVANO_CABECERAS_PRECOMPILADAS
  <QString> <QStringList> <QList> <QHash> <QMap> <QJsonObject> <QJsonArray>
  <QJsonValue> <QDateTime> <QUuid> <QObject>
  <vector> <array> <optional> <functional> <algorithm> <cmath> <memory>)

function(quilvano_capa nombre)
  file(GLOB_RECURSE fuentes CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${nombre}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${nombre}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/${nombre}/*.qrc)
  set(cpps ${fuentes})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    # A layer that holds only headers so far still needs one translation unit.
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${nombre}_vacia.cpp "// Nothing in this layer yet.\n")
    list(APPEND fuentes ${CMAKE_CURRENT_BINARY_DIR}/${nombre}_vacia.cpp)
  endif()
  add_library(${nombre} SHARED ${fuentes})
  # A layer may use only the layers below it: an unresolved symbol fails its link.
  target_link_options(${nombre} PRIVATE ${QUILVANO_SIN_INDEFINIDOS})
  # Files shipped inside the program (sounds) come in through .qrc lists.
  set_target_properties(${nombre} PROPERTIES AUTORCC ON)
  # moc's Ninja step only tracks headers it already knows: when the globbed file list
  # changes, drop its stamp so new Q_OBJECT headers are seen.
  set(lista ${CMAKE_CURRENT_BINARY_DIR}/${nombre}_fuentes.txt)
  set(anterior "")
  if(EXISTS ${lista})
    file(READ ${lista} anterior)
  endif()
  if(NOT anterior STREQUAL "${fuentes}")
    file(WRITE ${lista} "${fuentes}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${nombre}_autogen/timestamp)
  endif()
  target_include_directories(${nombre} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${nombre} PUBLIC ${ARGN})
  target_compile_options(${nombre} PRIVATE -Wall -Wextra)
  target_precompile_headers(${nombre} PRIVATE ${QUILVANO_CABECERAS_PRECOMPILADAS})
  quilvano_por_tandas(${nombre})
endfunction()

# A layer's sources compile in batches: most of a source's cost is reading the Qt and
# standard headers, which a batch reads once. Off with -DQUILVANO_TANDAS=0 (a change to
# one source then recompiles only that source).
set(QUILVANO_TANDAS 8 CACHE STRING "Sources compiled together in a layer (0: one at a time)")
# Sources that compile alone: each uses, at file scope, a name or a `using namespace` that
# another source of its batch also brings in.
set(QUILVANO_FUENTES_APARTE
  App/Menus.cpp
  Pantallas/Aislamiento/GraficaDeOficina.cpp
  Pantallas/Analisis/GraficaDecaimiento.cpp
  Pantallas/Analisis/GraficaModos.cpp
  Pantallas/Analisis/GraficaReflexiones.cpp
  Pantallas/Analisis/GraficaRespuesta.cpp
  Pantallas/Catalogo/FilaDeCatalogo.cpp
  Pantallas/Catalogo/ModalCatalogoCompleto.cpp
  Pantallas/Catalogo/ModalCatalogoDeAjustes.cpp
  Pantallas/Estudio/BarraDeOpciones.cpp
  Pantallas/Estudio/PestanasDeProyecto.cpp
  Pantallas/Informe/GraficaDePapel.cpp
  Pantallas/Informe/InformePro.cpp
  Pantallas/Informe/PaginaDelInforme.cpp
  Pantallas/Informe/PaginasDeResumen.cpp
  Pantallas/Inicio/ModalTrabajo.cpp
  Pantallas/Inicio/VentanaInicio.cpp
  Pantallas/Inspector/Piezas.cpp
  Pantallas/Inspector/Secciones.cpp
  Pantallas/Inspector/SeccionesDeAnalisis.cpp
  Pantallas/Inspector/SeccionesDeMedicion.cpp
  Pantallas/Inspector/SeccionesDeRespuesta.cpp
  Pantallas/Medicion/GraficaDeRuido.cpp
  Pantallas/Medicion/ModoCampo.cpp
  Pantallas/Paneles/PanelHistorial.cpp
  Pantallas/Paneles/PilaDeAvisos.cpp
  Pantallas/Plano/ControlesDeVista.cpp
  Pantallas/Plano/Vacio.cpp
  Pantallas/Salidas/ModalVerificacion.cpp
  SistemaDeDiseno/Primario.cpp)
function(quilvano_por_tandas objetivo)
  if(QUILVANO_TANDAS GREATER 1)
    set_target_properties(${objetivo} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUILVANO_TANDAS})
    foreach(fuente ${QUILVANO_FUENTES_APARTE})
      set_source_files_properties(${CMAKE_SOURCE_DIR}/${fuente} TARGET_DIRECTORY ${objetivo}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
endfunction()
