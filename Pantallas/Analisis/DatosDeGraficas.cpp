/*
 * Keeps computed graph data under text keys and fills it from background threads. A request that
 * finds no entry goes through `lanzar`, which runs the calculation on a worker and posts the
 * result to the application's thread, where it is stored and `listo` tells the graphs to ask
 * again. `fuente` has to run before that, outside the worker, because it takes from the model the
 * responses that have no file in the package.
 */
#include "Pantallas/Analisis/DatosDeGraficas.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/MitadesAltas.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace {
// Beyond this many entries the oldest answers are not worth keeping: start afresh.
constexpr qsizetype entradasMaximas = 96;
}

DatosDeGraficas& DatosDeGraficas::de(EstudioFacade& modelo)
{
    // The constructor makes the model its parent, so this search finds the instance on later calls
    // and the model deletes it.
    if (auto* datos = modelo.findChild<DatosDeGraficas*>(QString(), Qt::FindDirectChildrenOnly))
        return *datos;
    return *new DatosDeGraficas(modelo);
}

DatosDeGraficas::DatosDeGraficas(EstudioFacade& modelo) : QObject(&modelo), modelo_(modelo)
{
    fuente_.respuestas = modelo.almacenDeRespuestas();
    fuente_.claridades = std::make_shared<Resultados::CacheDeClaridad>();
    fuente_.motivos = std::make_shared<Resultados::MotivosSinRespuesta>();
    // Another project means other packages and other takes.
    connect(&modelo, &EstudioFacade::activoIDCambio, this, [this] { listos_.clear(); });
}

void DatosDeGraficas::olvidar()
{
    // The stores are replaced, not emptied: a worker already holding a `Fuente` keeps the old ones
    // alive through its shared pointers.
    listos_.clear();
    fuente_.respuestas = std::make_shared<Resultados::AlmacenDeRespuestas>();
    fuente_.claridades = std::make_shared<Resultados::CacheDeClaridad>();
    fuente_.motivos = std::make_shared<Resultados::MotivosSinRespuesta>();
}

Resultados::Respuesta DatosDeGraficas::Fuente::ir(const Toma& toma) const
{
    auto respuesta = respuestas->ir(toma, paquete);
    motivos->anotar(toma.id, respuesta ? QString() : Resultados::motivoSinRespuesta(toma, paquete));
    return respuesta;
}

std::optional<ClaridadDeToma> DatosDeGraficas::Fuente::claridad(const Toma& toma) const
{
    auto c = claridades->claridad(toma, *respuestas, paquete);
    // Called only for its side effect of noting why the response is missing.
    if (!c)
        ir(toma);
    return c;
}

DatosDeGraficas::Fuente DatosDeGraficas::fuente(const std::vector<Toma>& tomas)
{
    const EstudioFacade::Abierto* tab = modelo_.activo();
    fuente_.paquete = tab ? tab->archivo : std::nullopt;
    for (const Toma& t : tomas) {
        if (fuente_.respuestas->tiene(t.id))
            continue;
        const bool conArchivo = fuente_.paquete && Resultados::archivoDeLaToma(*fuente_.paquete, t);
        if (conArchivo)
            continue;  // read by the worker
        // Shared, not copied: a kept response never changes.
        fuente_.respuestas->poner(t.id, modelo_.ir(t));
    }
    return fuente_;
}

QString DatosDeGraficas::sinRespuesta(const std::vector<Toma>& tomas, const QString& sinTomas) const
{
    // The takes of the position chosen in the analysis speak first: the reason names one
    // of the takes the person is looking at when there is one.
    const std::optional<int> elegida = modelo_.posicionEnAnalisis();
    // With position 2 chosen, the first pass looks at the takes of position 2 and the second at
    // the rest; with none chosen, the first pass covers them all and the second skips them.
    for (const bool deLaElegida : {true, false})
        for (const Toma& t : tomas) {
            if (elegida && deLaElegida != (t.posicion == *elegida))
                continue;
            if (!elegida && !deLaElegida)
                continue;
            if (const QString motivo = fuente_.motivos->de(t.id); !motivo.isEmpty())
                return Idioma::formato(QStringLiteral("No se pudo leer la toma: %@"), {motivo});
        }
    return Idioma::traducir(sinTomas);
}

void DatosDeGraficas::lanzar(const QString& clave, std::function<std::shared_ptr<const void>()> calculo)
{
    if (pendientes_.contains(clave))
        return;
    pendientes_.insert(clave);
    QPointer<DatosDeGraficas> yo(this);
    Medicion::hilosDeFondo().start([yo, clave, calculo = std::move(calculo)] {
        DSP::limpiarMitadesAltas();
        auto resultado = calculo();
        DSP::soltarOctavasDelTaller();
        // Posted to the application object because this one may be gone by then; `yo` is tested
        // there, and the result is stored there rather than on the worker.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, clave, resultado = std::move(resultado)] {
                if (!yo)
                    return;
                yo->pendientes_.remove(clave);
                // Dropping everything costs only recalculation: graphs that redraw on `listo` ask
                // again for what they show.
                if (yo->listos_.size() >= entradasMaximas)
                    yo->listos_.clear();
                yo->listos_.insert(clave, resultado);
                emit yo->listo();
            },
            Qt::QueuedConnection);
    });
}

QString claveDe(const std::vector<Toma>& tomas)
{
    // Order counts: the same takes listed in another order give another key.
    QString clave;
    for (const Toma& t : tomas)
        clave += t.id.toString(QUuid::Id128) + QLatin1Char(',');
    return clave;
}
