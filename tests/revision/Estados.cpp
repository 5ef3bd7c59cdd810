/*
 * Builds the fixed table of program states to picture, where a state is a name plus the
 * command-line arguments that bring it up. `grupos()` fills the table on its first call and hands
 * out the same list afterwards. Most groups are written as short argument lists that `conPrefijo`
 * completes with shared leading options; others loop over a row of words and make one state from
 * each. State names repeat between groups, as `comparar` does in `analisis` and `diseno`, so a
 * state is identified by its group and name together.
 */
#include "Estados.h"

namespace Revision {

namespace {

// Copies each state with `prefijo` ahead of its own arguments, keeping names and order. With the
// prefix `--ejemplos`, the state `cotas` ends up as `--ejemplos --vista recinto --cotas`. An empty
// list gives an empty list.
QList<Estado> conPrefijo(const QStringList& prefijo, const QList<Estado>& estados)
{
    QList<Estado> r;
    for (const Estado& e : estados)
        r << Estado{e.nombre, prefijo + e.argumentos};
    return r;
}

} // namespace

// The reference stays good until the program ends, because the list is a static local; callers may
// keep it or point into it, but can't change it.
const QList<Grupo>& grupos()
{
    // The lambda runs once, during the initialisation of the static, so the list is complete
    // before a caller sees it and later calls cost nothing.
    static const QList<Grupo> lista = [] {
        // Shared by the first four groups only. The groups after them spell out their leading
        // arguments or pass another prefix, so a change here doesn't reach them.
        const QStringList ejemplos{"--ejemplos"};
        QList<Grupo> g;
        g << Grupo{"recinto", true,
                   conPrefijo(ejemplos, {{"recinto", {"--vista", "recinto"}},
                                         {"abertura", {"--vista", "recinto", "--abertura"}},
                                         {"cotas", {"--vista", "recinto", "--cotas"}},
                                         {"jalar", {"--vista", "recinto", "--simular", "jalar"}},
                                         {"nueva-abertura", {"--vista", "recinto", "--simular", "abertura"}},
                                         {"trazo", {"--vista", "recinto", "--simular", "trazo"}},
                                         {"catalogo", {"--vista", "recinto", "--simular", "catalogo"}},
                                         {"forma", {"--vista", "recinto", "--modal", "forma"}},
                                         {"buscar", {"--vista", "recinto", "--buscar", "-"}},
                                         {"avisos", {"--vista", "recinto", "--avisos"}}})};
        // `medido` and `margen-corto` differ from their neighbours by an extra flag; after the
        // prefix, `medido` runs as `--ejemplos --medido --vista medicion`.
        g << Grupo{"medicion", true,
                   conPrefijo(ejemplos, {{"medicion", {"--vista", "medicion"}},
                                         {"plan", {"--vista", "medicion", "--simular", "plan"}},
                                         {"plan-listo", {"--vista", "medicion", "--simular", "plan-listo"}},
                                         {"guia", {"--vista", "medicion", "--simular", "guia"}},
                                         {"ruido-vacio", {"--vista", "medicion", "--simular", "ruido-vacio"}},
                                         {"ruido", {"--vista", "medicion", "--simular", "ruido"}},
                                         {"escuchando", {"--vista", "medicion", "--simular", "escuchando"}},
                                         {"aviso", {"--vista", "medicion", "--simular", "aviso"}},
                                         {"medido", {"--medido", "--vista", "medicion"}},
                                         {"margen-corto", {"--vista", "medicion", "--simular", "campo", "--margen-corto"}}})};
        QList<Estado> analisis;
        // Each word is both the state's name and the value of `--pestana`, so one more word here
        // adds a whole state. `sti` becomes `--medido --vista analisis --pestana sti`, and
        // `conPrefijo` then puts `--ejemplos` in front.
        for (const char* p : {"decaimiento", "claridad", "sti", "cascada", "respuesta", "modos", "reflexiones", "comparar"})
            analisis << Estado{QString::fromLatin1(p), {"--medido", "--vista", "analisis", "--pestana", QString::fromLatin1(p)}};
        g << Grupo{"analisis", true, conPrefijo(ejemplos, analisis)};
        g << Grupo{"diseno", true,
                   conPrefijo(ejemplos, {{"diseno", {"--vista", "diseno"}},
                                         {"comparar", {"--diseno", "comparar"}},
                                         {"antes", {"--diseno", "antes"}},
                                         {"cobertura", {"--diseno", "cobertura"}},
                                         {"pieza", {"--diseno", "pieza"}},
                                         {"propuesta", {"--modal", "propuesta"}},
                                         {"salidas", {"--vista", "salidas"}},
                                         {"exportar", {"--salidas", "exportar"}},
                                         {"verificacion", {"--salidas", "verificacion"}},
                                         {"desfasada", {"--salidas", "desfasada"}}})};
        // Each kind of plan object selected, its card beside it or docked: the card must
        // leave the plan's labels, legend and controls readable.
        QList<Estado> seleccion;
        // The word goes to `--seleccion` exactly as written, capitals included, and also names the
        // state; renaming a state here therefore changes what is asked of the program.
        for (const char* s : {"superficies", "geometria", "posiciones", "posicion1", "vertice0", "bocina-A", "bocina-B",
                              "cara-norte", "abertura", "cota"})
            seleccion << Estado{QString::fromLatin1(s), {"--ejemplos", "--medido", "--vista", "recinto", "--seleccion", QString::fromLatin1(s)}};
        // Added without `conPrefijo`, since these states already carry `--ejemplos`; prefixing
        // them would pass it twice.
        g << Grupo{"seleccion", true, seleccion};
        // The design view with a piece selected, the probe, tools armed over a selection, the
        // outputs in another currency and the design's other dialogs.
        g << Grupo{"otros", true,
                   conPrefijo(QStringList{"--ejemplos", "--medido"},
                              {{"pieza-elegida", {"--vista", "diseno", "--pieza"}},
                               {"sonda", {"--sonda"}},
                               {"cota-armada", {"--vista", "recinto", "--herramienta", "cota", "--seleccion", "cota"}},
                               {"abertura-armada", {"--vista", "recinto", "--herramienta", "abertura", "--seleccion", "abertura"}},
                               {"bocina-armada", {"--vista", "recinto", "--herramienta", "bocina", "--seleccion", "bocina-A"}},
                               {"usd", {"--salidas", "usd"}},
                               {"cara", {"--modal", "cara"}},
                               {"borrar-propuesta", {"--modal", "borrar-propuesta"}},
                               {"datos", {"--modal", "datos"}},
                               {"muchas-propuestas", {"--modal", "muchas-propuestas"}}})};
        // The side panels with the sample's history, the torn-off card and the piece card
        // over a measured room: long texts in narrow columns.
        g << Grupo{"paneles", true,
                   conPrefijo(QStringList{"--ejemplos", "--medido"},
                              {{"capas", {"--vista", "diseno", "--panel", "capas"}},
                               {"biblioteca", {"--vista", "diseno", "--panel", "biblioteca"}},
                               {"historial", {"--vista", "diseno", "--panel", "historial", "--historial-largo"}},
                               {"sti-suelta", {"--vista", "analisis", "--pestana", "sti", "--tarjeta-suelta"}},
                               {"pieza-medido", {"--diseno", "pieza"}}})};
        // The four insulation samples, two to a group.
        for (const auto& [grupo, muestras] : {std::pair{"aislamiento1", QStringList{"aereo", "impacto"}},
                                               std::pair{"aislamiento2", QStringList{"oficina", "prediccion"}}}) {
            // Declared inside the loop so that each group starts empty; outside it, the second
            // group would repeat the first one's states. Two samples by five views make ten states
            // a group, and the sample goes into the name because both share the views:
            // `aereo-recinto`, `impacto-recinto`.
            QList<Estado> pro;
            for (const QString& muestra : muestras)
                for (const char* vista : {"recinto", "medicion", "analisis", "diseno", "salidas"})
                    pro << Estado{muestra + QLatin1Char('-') + QString::fromLatin1(vista),
                                  {"--pro", muestra, "--vista", QString::fromLatin1(vista)}};
            g << Grupo{QString::fromLatin1(grupo), true, pro};
        }
        QList<Estado> inicio;
        for (const char* paso : {"nuevo", "plantilla", "importar", "vacio", "trabajo", "buscar", "nacer"})
            inicio << Estado{QString::fromLatin1(paso), {"--inicio-paso", QString::fromLatin1(paso)}};
        // From here on the groups pass `false` for `conTamano`, so they aren't pictured at both
        // study window sizes.
        g << Grupo{"inicio", false, inicio};
        // Recent projects whose names and client run longer than their rows.
        g << Grupo{"recientes", false, {{"recientes-largos", {"--sembrar-largos", "--inicio-paso", "lista"}}}};
        // Filled by two loops, fourteen sections and then five dialogs, which go out as one group
        // of nineteen states.
        QList<Estado> ajustes;
        for (const char* seccion : {"general", "apariencia", "proyectos", "audio", "microfono", "medicion", "objetivos",
                                    "normas", "catalogo", "cotizacion", "informe", "marca", "atajos", "datos"})
            ajustes << Estado{QString::fromLatin1(seccion), {"--ejemplos", "--ajustes", QString::fromLatin1(seccion)}};
        // Every one of these dialogs is asked for over the `catalogo` section. The `modal-` in the
        // name keeps the dialog `catalogo` apart from the section `catalogo`, already in this
        // list.
        for (const char* modal : {"catalogo", "material", "material-fabrica", "proveedor", "importacion"})
            ajustes << Estado{QStringLiteral("modal-") + QString::fromLatin1(modal),
                              {"--ejemplos", "--ajustes", "catalogo", "--modal-ajustes", QString::fromLatin1(modal)}};
        g << Grupo{"ajustes", false, ajustes};
        QList<Estado> toma;
        // The word names the state and is the value of `--simular`; `--vista medicion --toma` is
        // the same for all four.
        for (const char* pantalla : {"antes", "campo", "sonando", "terminada"})
            toma << Estado{QString::fromLatin1(pantalla),
                           {"--ejemplos", "--vista", "medicion", "--toma", "--simular", QString::fromLatin1(pantalla)}};
        g << Grupo{"toma", false, toma};
        return g;
    }();
    return lista;
}

} // namespace Revision
