/*
 * Walks every step of every job on a sample project and checks what the study model offers there:
 * tools, canvas, mixer and tabs. Each job gets a study model of its own, so nothing carries over
 * from one to the next, while the steps within a job share theirs and run in order. The full
 * walkthrough then opens the house sample once more and passes that one model first through the
 * button checks and then through the settings checks.
 */
#include "Herramientas/Recorridos/EtapasPartes.h"
#include "Herramientas/Recorridos/Lista.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Paso.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Negocio/Estudio/EstudioFacade.h"

#include <algorithm>

namespace Recorridos {

namespace {

using Lienzo = EstudioFacade::ContenidoDelLienzo;

QString nombreDelLienzo(Lienzo contenido)
{
    switch (contenido) {
    case Lienzo::plano: return QStringLiteral("plano");
    case Lienzo::esquema: return QStringLiteral("esquema");
    case Lienzo::grafica: return QStringLiteral("grafica");
    case Lienzo::documento: return QStringLiteral("documento");
    case Lienzo::vacio: return QStringLiteral("vacio");
    }
    // The switch has no default, so a compiler can warn when a new kind of canvas lacks its name.
    return {};
}

// The key of the job's insulation sample; none for room conditioning, which walks the
// house sample as it is.
std::optional<QString> claveDeEjemplo(Trabajo trabajo)
{
    switch (trabajo) {
    case Trabajo::acondicionamiento: return std::nullopt;
    case Trabajo::aislamientoAereo: return QStringLiteral("aereo");
    case Trabajo::impacto: return QStringLiteral("impacto");
    case Trabajo::oficinaAbierta: return QStringLiteral("oficina");
    case Trabajo::prediccion: return QStringLiteral("prediccion");
    }
    return std::nullopt;
}

// Starts from the house sample marked with the job. An insulation sample, when there is one,
// replaces the whole project, job included; if its key yields none, the house stands in for it.
Proyecto ejemploDelTrabajo(Trabajo trabajo)
{
    Proyecto proyecto = Ejemplos::casaReforma();
    proyecto.trabajo = trabajo;
    if (const auto clave = claveDeEjemplo(trabajo))
        if (auto pro = EjemplosPro::de(*clave))
            proyecto = std::move(*pro);
    return proyecto;
}

QString siNo(bool si)
{
    return si ? QStringLiteral("sí") : QStringLiteral("no");
}

// Goes to the step first, then reads what the model shows. Some checks apply to every step and
// others only to certain views or jobs, so the number recorded varies.
void unPaso(Corrida& corrida, EstudioFacade& estudio, Trabajo trabajo, const Paso& paso)
{
    estudio.irAlPaso(paso);
    const Lienzo lienzo = estudio.contenidoDelLienzo();
    const Vista vista = estudio.vista();
    std::vector<Herramienta> herramientas;
    // The tools come in groups that depend on both view and job; one flat list makes them easy to
    // search.
    for (const Vista::Grupo& grupo : vista.grupos(trabajo))
        herramientas.insert(herramientas.end(), grupo.herramientas.begin(), grupo.herramientas.end());
    // Compares the enum value inside each tool.
    const auto ofrece = [&](Herramienta h) {
        return std::any_of(herramientas.begin(), herramientas.end(),
                           [h](Herramienta x) { return Herramienta::Caso(x) == Herramienta::Caso(h); });
    };
    const QString prefijo = tituloDelTrabajo(trabajo) + QStringLiteral(" · ") + paso.nombre + QStringLiteral(": ");

    const Herramienta actual = estudio.herramienta();
    // The tool in hand must be one the view offers, or the user would hold one with no button. A
    // view without tools passes.
    corrida.comprobar(prefijo + QStringLiteral("herramienta válida"), herramientas.empty() || ofrece(actual), actual.valor());

    if (Vista::Caso(vista) == Vista::medicion) {
        QStringList nombres;
        for (const Herramienta& h : herramientas)
            nombres << h.valor();
        corrida.comprobar(prefijo + QStringLiteral("Medición sin Bocina ni Cota"),
                          !ofrece(Herramienta::bocina) && !ofrece(Herramienta::cota), nombres.join(QLatin1Char(',')));
    }

    const bool mezcladora = estudio.muestraMezcladora();
    // Only room conditioning has the mixer, and there only in three views: in its measurement view
    // it must show, in the same view of an impact job it must not.
    const bool mezcladoraDebida = trabajo == Trabajo::acondicionamiento
                                  && (vista == Vista::medicion || vista == Vista::analisis || vista == Vista::diseno);
    // The name tells what was seen, not what is right: "mezcladora no" passes wherever none is
    // due.
    corrida.comprobar(prefijo + QStringLiteral("mezcladora ") + siNo(mezcladora), mezcladora == mezcladoraDebida);

    const QString titulo = tituloDelTrabajo(trabajo);
    if (vista == Vista::salidas)
        corrida.comprobar(titulo + QStringLiteral(" · Salidas es documento"), lienzo == Lienzo::documento,
                          nombreDelLienzo(lienzo));
    if ((trabajo == Trabajo::aislamientoAereo || trabajo == Trabajo::impacto) && vista == Vista::medicion)
        corrida.comprobar(titulo + QStringLiteral(" · Medición es esquema"), lienzo == Lienzo::esquema,
                          nombreDelLienzo(lienzo));
    // Prediction has no floor plan, so this holds at each of its steps and not only in one view.
    if (trabajo == Trabajo::prediccion)
        corrida.comprobar(prefijo + QStringLiteral("sin plano"), lienzo != Lienzo::plano, nombreDelLienzo(lienzo));
}

void unTrabajo(Corrida& corrida, Trabajo trabajo)
{
    EstudioFacade estudio;
    estudio.abrir(ejemploDelTrabajo(trabajo), std::nullopt);
    const QString titulo = tituloDelTrabajo(trabajo);

    const bool esAcondicionamiento = trabajo == Trabajo::acondicionamiento;
    const auto pestanas = estudio.pestanasDelTrabajo();
    const bool conBiblioteca = std::any_of(pestanas.begin(), pestanas.end(),
                                           [](Panel p) { return Panel::Caso(p) == Panel::biblioteca; });
    // The library tab must be there for room conditioning and absent for the other jobs; either
    // mismatch fails.
    corrida.comprobar(titulo + QStringLiteral(": Biblioteca ") + siNo(esAcondicionamiento),
                      conBiblioteca == esAcondicionamiento);

    for (const Paso& paso : pasos(trabajo))
        unPaso(corrida, estudio, trabajo, paso);

    // Runs after the steps, so the view to keep is the one the last step left. Asking for the room
    // view must not move the model away from it.
    if (trabajo == Trabajo::prediccion) {
        const Vista antes = estudio.vista();
        estudio.irAlPaso(Vista(Vista::recinto));
        const Vista despues = estudio.vista();
        corrida.comprobar(titulo + QStringLiteral(": Ctrl+1 (Recinto) no abre un plano que no existe"), Vista::Caso(despues) == Vista::Caso(antes),
                          despues.valor());
    }
}

} // namespace

void etapasDeLasVistas(Corrida& corrida)
{
    corrida.imprimir(QStringLiteral("Etapas · lo que cada vista enseña"));
    for (Trabajo trabajo : {Trabajo::acondicionamiento, Trabajo::aislamientoAereo, Trabajo::impacto,
                            Trabajo::oficinaAbierta, Trabajo::prediccion})
        unTrabajo(corrida, trabajo);
}

void etapas(Corrida& corrida)
{
    etapasDeLasVistas(corrida);
    EstudioFacade estudio;
    // Opened without a file on purpose: the Ctrl+S check at the end of the buttons expects the
    // notice that this project has none.
    estudio.abrir(Ejemplos::casaReforma(), std::nullopt);
    estudio.irAlPaso(Vista(Vista::recinto));
    etapasDeLosBotones(corrida, estudio);
    etapasDeLosAjustes(corrida, estudio);
}

} // namespace Recorridos
