#include "EstadosDelPrograma.h"

namespace EstadosDelPrograma {

namespace {

// Each argument is decoded as UTF-8 into its own QString, so the result does not depend on the
// lifetime of the pointers passed in.
QStringList con(std::initializer_list<const char*> partes)
{
    QStringList lista;
    for (const char* p : partes)
        lista << QString::fromUtf8(p);
    return lista;
}

// A group's starts, whole.
QList<QStringList> todos(const QString& parte)
{
    // The order of insertion is part of the contract: a start added in the middle of a group moves
    // the later ones to other part numbers. A name that matches no branch leaves the list empty,
    // with no error.
    QList<QStringList> lista;
    if (parte == QLatin1String("inicio")) {
        // The empty list is an entry of its own, a start without arguments, so this group counts
        // nine starts and not eight.
        lista << QStringList{} << con({"--primera-vez"});
        for (const char* paso : {"nuevo", "plantilla", "importar", "vacio", "trabajo", "buscar", "nacer"})
            lista << con({"--inicio-paso", paso});
    } else if (parte == QLatin1String("vistas")) {
        for (const char* vista : {"recinto", "medicion", "analisis", "diseno", "salidas"})
            lista << con({"--ejemplos", "--vista", vista});
        lista << con({"--ejemplos", "--medido"}) << con({"--ejemplos", "--abertura"})
              << con({"--ejemplos", "--hallazgos"}) << con({"--ejemplos", "--avisos"})
              << con({"--ejemplos", "--error"}) << con({"--ejemplos", "--catalogo"})
              << con({"--ejemplos", "--buscar", "panel"});
    } else if (parte == QLatin1String("paneles")) {
        for (const char* panel : {"inspector", "proyecto", "capas", "biblioteca", "historial"})
            lista << con({"--ejemplos", "--panel", panel});
        for (const char* s : {"resumen", "superficies", "geometria", "posiciones", "cota", "bocina-A", "posicion1", "vertice0", "cara-norte",
                              "elemento"})
            lista << con({"--ejemplos", "--seleccion", s});
        // The search palette over the room's faces, searched in English.
        lista << con({"--ejemplos", "--buscar", "wall"});
    } else if (parte == QLatin1String("analisis")) {
        for (const char* p : {"decaimiento", "claridad", "sti", "cascada", "respuesta", "modos", "reflexiones", "comparar"})
            lista << con({"--ejemplos", "--vista", "analisis", "--pestana", p});
        lista << con({"--ejemplos", "--vista", "analisis", "--banda", "todas"})
              << con({"--ejemplos", "--sonda"});
    } else if (parte == QLatin1String("medicion")) {
        for (const char* s : {"plan", "plan-listo", "guia", "antes", "ruido-vacio", "escuchando", "ruido", "aviso"})
            lista << con({"--ejemplos", "--vista", "medicion", "--simular", s});
        lista << con({"--ejemplos", "--simular", "jalar", "--vista", "recinto"})
              << con({"--ejemplos", "--simular", "trazo", "--vista", "recinto"});
    } else if (parte == QLatin1String("toma")) {
        for (const char* s : {"campo", "sonando", "terminada"})
            lista << con({"--ejemplos", "--simular", s, "--toma"});
        lista << con({"--ejemplos", "--simular", "catalogo"});
        lista << con({"--ejemplos", "--simular", "campo", "--toma", "--margen-corto"});
    } else if (parte == QLatin1String("diseno")) {
        for (const char* d : {"comparar", "antes", "cobertura", "pieza"})
            lista << con({"--ejemplos", "--diseno", d});
        for (const char* m : {"forma", "cara", "propuesta", "borrar-propuesta", "datos", "muchas-propuestas"})
            lista << con({"--ejemplos", "--modal", m});
    } else if (parte == QLatin1String("salidas")) {
        // The report first, so that no part holds only a report, which some tests leave out.
        lista << con({"--ejemplos", "--pdf", "informe.pdf"});
        for (const char* s : {"exportar", "verificacion", "verificacion-otro-recinto", "usd", "desfasada"})
            lista << con({"--ejemplos", "--salidas", s});
    } else if (parte == QLatin1String("aislamiento")) {
        // The report goes first here too: the group has nine starts, and the ninth stands alone in
        // "aislamiento.5".
        lista << con({"--pro", "aereo", "--pdf", "aislamiento.pdf"});
        for (const char* pro : {"aereo", "impacto", "oficina", "prediccion"}) {
            // With the report ahead of them, the two starts of one kind fall in different parts:
            // "aislamiento.2" holds "aereo" with its outputs view and then plain "impacto".
            lista << con({"--pro", pro});
            lista << con({"--pro", pro, "--vista", "salidas"});
        }
    } else if (parte == QLatin1String("ajustes")) {
        for (const char* s : {"general", "apariencia", "proyectos", "audio", "microfono", "medicion", "objetivos"})
            lista << con({"--ajustes", s});
    } else if (parte == QLatin1String("ajustes2")) {
        for (const char* s : {"normas", "catalogo", "cotizacion", "informe", "marca", "atajos", "datos"})
            lista << con({"--ejemplos", "--ajustes", s});
        for (const char* m : {"catalogo", "material", "material-fabrica", "proveedor", "importacion"})
            lista << con({"--ajustes", "catalogo", "--modal-ajustes", m});
    } else if (parte == QLatin1String("medido")) {
        // The measured sample, where the analysis, the selections and the design have more to say.
        for (const char* p : {"decaimiento", "claridad", "sti", "cascada", "respuesta", "modos", "reflexiones", "comparar"})
            lista << con({"--ejemplos", "--medido", "--vista", "analisis", "--pestana", p});
        lista << con({"--ejemplos", "--medido", "--vista", "medicion"}) << con({"--ejemplos", "--medido", "--sonda"});
    } else if (parte == QLatin1String("seleccion")) {
        for (const char* s : {"resumen", "superficies", "geometria", "posiciones", "cota", "bocina-A", "posicion1", "vertice0", "cara-norte",
                              "elemento"})
            lista << con({"--ejemplos", "--medido", "--vista", "recinto", "--seleccion", s});
        for (const char* d : {"comparar", "cobertura", "pieza"})
            lista << con({"--ejemplos", "--medido", "--diseno", d});
        lista << con({"--ejemplos", "--medido", "--vista", "salidas"});
    }
    return lista;
}

// At most this many starts a part, run side by side, so that one stays well under a minute
// on a machine with twice its cores busy and the other tests beside it.
constexpr qsizetype porParte = 2;

} // namespace

// Accepts a bare group name, which gives the whole group, or a numbered part. An unknown group
// gives an empty list either way.
QList<QStringList> estados(const QString& parte)
{
    // "<group>.<n>": the group's n-th run of `porParte`.
    const QString grupo = parte.section(QLatin1Char('.'), 0, 0);
    const QList<QStringList> lista = todos(grupo);
    if (!parte.contains(QLatin1Char('.')))
        return lista;
    // Text that is not a number converts to 0, which the check below turns into an empty list.
    const qsizetype n = parte.section(QLatin1Char('.'), 1).toLongLong();
    // Parts count from 1. "toma.3" skips (3 - 1) * 2 = 4 starts and gets the fifth, the only one
    // left; "toma.4" begins past the end and `mid` returns nothing.
    return n >= 1 ? lista.mid((n - 1) * porParte, porParte) : QList<QStringList>{};
}

// The reference stays valid after the call, since the list is a static built once, on the first
// call.
const QStringList& partes()
{
    static const QStringList lista = [] {
        QStringList r;
        for (const char* grupo : {"inicio", "vistas", "paneles", "analisis", "medicion", "toma", "diseno", "salidas",
                                  "aislamiento", "ajustes", "ajustes2", "medido", "seleccion"}) {
            const qsizetype cuantos = todos(QString::fromLatin1(grupo)).size();
            // A group that fits in one part keeps its bare name, which `estados` answers with the
            // whole group.
            if (cuantos <= porParte) {
                r << QString::fromLatin1(grupo);
                continue;
            }
            // Rounds up, so an odd last start gets its own part: five starts give i = 0, 1, 2 and
            // the names end in .1, .2 and .3.
            for (qsizetype i = 0; i * porParte < cuantos; ++i)
                r << QString::fromLatin1(grupo) + QLatin1Char('.') + QString::number(i + 1);
        }
        return r;
    }();
    return lista;
}

} // namespace EstadosDelPrograma
