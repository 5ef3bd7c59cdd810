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
endfunction()
