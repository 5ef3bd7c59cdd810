// One insulation job driven as a user would: born in the start window, opened in a study
// model of its own, filled with the job's sample measurements, its rating read, every
// step walked, the report drawn and delivered, and the package saved and read back.

#include "Herramientas/Recorridos/Lista.h"

#include "Dominio/Aislamiento/LecturasPro.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Fechas.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Paso.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Herramientas/Recorridos/Ayudas.h"
#include "Herramientas/EditarActivo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Informe/Informe.h"

#include <QStringList>

#include <exception>
#include <functional>

namespace Recorridos {

namespace {

// What a reading shows when it has no value. nacido compares against it, and the details print it
// in place of a missing text.
const QString raya = QStringLiteral("—");

QString claveDeEjemplo(Trabajo trabajo)
{
    switch (trabajo) {
    case Trabajo::aislamientoAereo: return QStringLiteral("aereo");
    case Trabajo::impacto: return QStringLiteral("impacto");
    case Trabajo::oficinaAbierta: return QStringLiteral("oficina");
    case Trabajo::prediccion: return QStringLiteral("prediccion");
    case Trabajo::acondicionamiento: break;
    }
    return {};
}

// Airborne and impact jobs need two rooms, and the open office and the prediction one. The
// conditional binds last, so both comparisons together choose between 2 and 1.
size_t recintosAlNacer(Trabajo trabajo)
{
    return trabajo == Trabajo::aislamientoAereo || trabajo == Trabajo::impacto ? 2 : 1;
}

// The names of the steps each job must offer, written out here rather than taken from
// the model, so that a step list gone wrong shows.
QString nombresDeLosPasos(Trabajo trabajo)
{
    // nacido compares the whole text, so the order of the names and the separator between them
    // must match what it joins.
    switch (trabajo) {
    case Trabajo::aislamientoAereo: return QStringLiteral("Recintos · Elemento · Medición · Resultado · Salidas");
    case Trabajo::impacto: return QStringLiteral("Recintos · Losa · Golpeteo · Resultado · Salidas");
    case Trabajo::oficinaAbierta: return QStringLiteral("Recinto · Recorrido · Medición · Análisis · Salidas");
    case Trabajo::prediccion: return QStringLiteral("Elemento · Capas · Predicción · Salidas");
    case Trabajo::acondicionamiento: return QStringLiteral("Recinto · Medición · Análisis · Diseño · Salidas");
    }
    return {};
}

// A rating as the details print it; -1 stands for a missing one.
QString nota(const std::optional<NumeroUnico>& numero)
{
    return QString::number(numero ? numero->valor : -1);
}

// Checks a project nobody has filled in yet: its number of rooms, the names of its steps and that
// it shows no result. It has to run before pro copies the sample in, since measurements would give
// the readings values.
void nacido(Corrida& corrida, const QString& p, Trabajo trabajo, const EstudioFacade& estudio,
            const Proyecto& recien)
{
    const size_t esperados = recintosAlNacer(trabajo);
    corrida.comprobar(p + QStringLiteral(": nace con sus recintos"), recien.recintos.size() == esperados,
                      QStringLiteral("%1 de %2").arg(recien.recintos.size()).arg(esperados));

    QStringList nombres;
    for (const EstudioFacade::PasoConEstado& paso : estudio.pasos())
        nombres << paso.paso.nombre;
    // Uses the same separator as nombresDeLosPasos; a different one would fail every job.
    const QString ofrecidos = nombres.join(QStringLiteral(" · "));
    corrida.comprobar(p + QStringLiteral(": trae sus pasos"), ofrecidos == nombresDeLosPasos(trabajo), ofrecidos);

    // A prediction passes without its readings being consulted. For the other jobs one reading
    // with a dash is enough, and the loop below can only turn this true, not back to false.
    bool sinResultado = trabajo == Trabajo::prediccion;
    // The readings the status bar shows for a project of this job.
    const std::vector<Lectura> lecturas = Aislamiento::lecturasPro(
        recien, Ajustes::compartidos().d().familiaDeNormas, Aislamiento::distanciaDeDistraccion(recien));
    for (const Lectura& lectura : lecturas)
        sinResultado = sinResultado || lectura.valor == raya;
    corrida.comprobar(p + QStringLiteral(": nace sin resultado"), sinResultado);
}

// The airborne rating without the receiving room's reverberation is the preliminary D_w.
void preliminar(Corrida& corrida, const QString& p, const Proyecto& proyecto)
{
    // Works on a copy, so the reverberation stays in the project that the caller goes on using.
    Proyecto sinT = proyecto;
    if (sinT.aislamiento)
        sinT.aislamiento->reverberacion.reset();
    const std::optional<ResultadoAereo> r = Aislamiento::resultadoAereo(sinT);
    // The reason for being preliminary is free text, so it is searched for the word. A result that
    // is preliminary for some other reason gets the symbol DnT,w and fails the check.
    const bool nombraLaT = r && r->preliminar && r->preliminar->contains(QStringLiteral("reverberación"));
    const QString simbolo = Idioma::traducir(nombraLaT ? QStringLiteral("D_w") : QStringLiteral("DnT,w"));
    const bool pasa = r && simbolo == QStringLiteral("D_w") && r->preliminar;
    // A missing result and a missing reason each print a dash, so the detail can be built even
    // when the check fails.
    const QString detalle = (r ? simbolo : raya) + QStringLiteral(" · ") + (r && r->preliminar ? *r->preliminar : raya);
    corrida.comprobar(p + QStringLiteral(": sin T del receptor es D_w preliminar"), pasa, detalle);
}

// One layer of the ready list added and taken away again.
void unaCapa(Corrida& corrida, const QString& p, EstudioFacade& estudio, const Proyecto& proyecto)
{
    // Adds the first layer of the catalogue through the study model, counts, and takes it off
    // again. An empty catalogue leaves nothing to add, and then no check is recorded.
    const std::vector<Prediccion::Capa>& catalogo = Prediccion::catalogo();
    if (catalogo.empty())
        return;
    const Prediccion::Capa capa = catalogo.front();
    // Counted on the project from before the change; no wall counts as zero layers. A wall of 3
    // layers must end with 4, and a missing one with 1.
    const size_t esperadas = (proyecto.muro ? proyecto.muro->capas.size() : 0) + 1;
    estudio.cambiarMuro(QStringLiteral("Agregó ") + capa.nombre,
                [&capa](Prediccion::Elemento& muro) { muro.capas.push_back(capa); });
    // Fetched again after the change, because the proyecto parameter is the earlier snapshot and
    // does not show the new layer.
    const Proyecto* ahora = estudio.proyecto();
    corrida.comprobar(p + QStringLiteral(": agregar una capa"),
                      ahora && ahora->muro && ahora->muro->capas.size() == esperadas);
    // The layer was added at the end, so removing the last one leaves the wall as it was for the
    // steps and the report that follow.
    estudio.cambiarMuro(QStringLiteral("Quitó ") + capa.nombre, [](Prediccion::Elemento& muro) {
        if (!muro.capas.empty())
            muro.capas.pop_back();
    });
}

// Computes each rating from the filled snapshot and not from the open study. Only the prediction
// job touches the study, through unaCapa.
void resultados(Corrida& corrida, const QString& p, Trabajo trabajo, EstudioFacade& estudio, const Proyecto& proyecto)
{
    switch (trabajo) {
    case Trabajo::aislamientoAereo: {
        const std::optional<ResultadoAereo> r = Aislamiento::resultadoAereo(proyecto);
        // An absent result and a result without this rating both end up as an empty optional, so a
        // single test covers the two cases.
        const std::optional<NumeroUnico> dntw = r ? r->dntw : std::nullopt;
        const std::optional<NumeroUnico> stc = r ? r->stc : std::nullopt;
        corrida.comprobar(p + QStringLiteral(": DnT,w y NNIC"), dntw && stc,
                          QStringLiteral("DnT,w ") + nota(dntw) + QStringLiteral(" · NNIC ") + nota(stc));
        // Uses the same measurements without the reverberation, to show that the rating then
        // changes its name.
        preliminar(corrida, p, proyecto);
        break;
    }
    case Trabajo::impacto: {
        const std::optional<ResultadoImpacto> r = Aislamiento::resultadoImpacto(proyecto);
        const std::optional<NumeroUnico> lntw = r ? r->lntw : std::nullopt;
        const std::optional<NumeroUnico> iic = r ? r->iic : std::nullopt;
        corrida.comprobar(p + QStringLiteral(": L'nT,w e IIC"), lntw && iic,
                          QStringLiteral("L'nT,w ") + nota(lntw) + QStringLiteral(" · IIC ") + nota(iic));
        break;
    }
    case Trabajo::oficinaAbierta: {
        const std::optional<OficinaAbierta::Resultado> r = Proyectos::resultadoOficina(proyecto);
        // Passing takes a result that has an rD. If only the rD is missing, the detail prints
        // -1.0.
        corrida.comprobar(p + QStringLiteral(": rD, rP y D2,S"), r && r->rD,
                          r ? QString::asprintf("rD %.1f m", r->rD.value_or(-1.0)) : QString());
        break;
    }
    case Trabajo::prediccion: {
        const std::optional<ResultadoPrediccion> r = Aislamiento::resultadoPrediccion(proyecto);
        const std::optional<NumeroUnico> rw = r ? r->rw : std::nullopt;
        corrida.comprobar(p + QStringLiteral(": R_w previsto"), rw.has_value(), QStringLiteral("R_w ") + nota(rw));
        // Comes after the rating, which was computed from the snapshot and so does not include the
        // extra layer.
        unaCapa(corrida, p, estudio, proyecto);
        break;
    }
    case Trabajo::acondicionamiento:
        break;
    }
}

// Where a step must leave the study window, empty when it got there.
QString dondeQuedo(const EstudioFacade& estudio, const Paso& paso, Trabajo trabajo)
{
    // Collects every mismatch instead of stopping at the first, so one failed step names all that
    // went wrong.
    QStringList mal;
    if (estudio.pasoActual() != paso.clave)
        mal << QStringLiteral("paso");
    // Both sides are reduced to their case before comparing, so only the kind of view counts.
    if (Vista::Caso(estudio.vista()) != Vista::Caso(paso.vista))
        mal << QStringLiteral("vista");
    // Only this step is expected to bring a tool of its own; for the others the tool is not
    // examined.
    if (paso.clave == Paso::Clave::recorrido && Herramienta::Caso(estudio.herramienta()) != Herramienta::recorrido)
        mal << QStringLiteral("herramienta");
    // The prediction job also has a step of this key, but there it is not expected to select the
    // element.
    if (paso.clave == Paso::Clave::elemento && trabajo != Trabajo::prediccion
        && estudio.seleccion().caso != EstudioFacade::Seleccion::Caso::elemento)
        mal << QStringLiteral("selección");
    return mal.join(QStringLiteral(", "));
}

// Visits the steps in order and records one check for the whole walk. A step that misses its place
// is noted and the walk goes on, so the detail lists all of them.
void recorrerPasos(Corrida& corrida, const QString& p, Trabajo trabajo, EstudioFacade& estudio)
{
    QStringList perdidos;
    for (const Paso& paso : pasos(trabajo)) {
        estudio.irAlPaso(paso);
        const QString mal = dondeQuedo(estudio, paso, trabajo);
        if (!mal.isEmpty())
            perdidos << QStringLiteral("%1 (%2)").arg(paso.nombre, mal);
    }
    // Read once the walk is over, so the texts show where each step stands at the end.
    QStringList estados;
    for (const EstudioFacade::PasoConEstado& paso : estudio.pasos())
        estados << paso.paso.nombre + QStringLiteral(": ") + paso.estado.texto;
    QString detalle = estados.join(QStringLiteral(" | "));
    // If Medición opened the wrong view, the detail would begin with: no llega a Medición (vista)
    // | and then the state of every step.
    if (!perdidos.isEmpty())
        detalle = QStringLiteral("no llega a ") + perdidos.join(QStringLiteral(", ")) + QStringLiteral(" | ") + detalle;
    corrida.comprobar(p + QStringLiteral(": se recorre cada paso"), perdidos.isEmpty(), detalle);
}

// Draws the report first and only then marks it as delivered, so the two checks stay independent:
// a failed drawing does not stop the second one.
void informe(Corrida& corrida, const QString& p, Trabajo trabajo, EstudioFacade& estudio)
{
    const QString nombre = p + QStringLiteral(": el informe PDF sale");
    // Belongs to the study model and is used only for drawing, before the edit below replaces the
    // project's data.
    const Proyecto* proyecto = estudio.proyecto();
    if (!proyecto) {
        corrida.comprobar(nombre, false, QStringLiteral("sin proyecto abierto"));
    } else {
        // An error while drawing becomes a failed check with its reason, and the walkthrough
        // carries on to the reopening.
        try {
            const QByteArray pdf = Informe::pdf(estudio, *proyecto);
            // More than 5000 bytes are required, so an empty or barely started document does not
            // count. The size in the detail is an integer division: 5001 bytes pass and print as 4
            // KB.
            corrida.comprobar(nombre, pdf.size() > 5000,
                              QStringLiteral("%1 KB · %2 páginas").arg(pdf.size() / 1024).arg(estudio.paginasDelInforme().size()));
        } catch (const Informe::ErrorDeRenderizado& e) {
            corrida.comprobar(nombre, false, e.motivo);
        } catch (const std::exception& e) {
            // what() returns plain bytes, which are read here in the system's local encoding.
            corrida.comprobar(nombre, false, QString::fromLocal8Bit(e.what()));
        }
    }

    if (trabajo == Trabajo::acondicionamiento)
        return;
    // Delivery is only a moment written into the project; nothing is sent anywhere.
    Herramientas::editarActivo(estudio, [](Proyecto& q) { q.informeEntregado = Json::ahora(); });
    // Taken after the date is written, since the states from before would not reflect the
    // delivery.
    const std::vector<EstudioFacade::PasoConEstado> pasos = estudio.pasos();
    // The last step of each job is Salidas. Done or with a warning both count as closed, and the
    // test for an empty list must come before back().
    const bool cierra = !pasos.empty()
                        && (pasos.back().estado.caso == EstadoDePaso::Caso::hecho
                            || pasos.back().estado.caso == EstadoDePaso::Caso::aviso);
    corrida.comprobar(p + QStringLiteral(": entregar el informe cierra Salidas"), cierra,
                      pasos.empty() ? raya : pasos.back().estado.texto);
}

} // namespace

// The parts share one study model and run in a fixed order: the checks on the newborn project, the
// sample data, the ratings, the walk, the report and the reopening. If there is no package, no
// open tab or no sample, the rest is left out, because each part builds on those before it.
void pro(Corrida& corrida, Trabajo trabajo)
{
    const QString titulo = tituloDelTrabajo(trabajo);
    const QString p = QStringLiteral("Pro · ") + titulo;
    corrida.imprimir(QString());
    corrida.imprimir(p);

    const std::optional<QString> paquete = nacer(corrida, titulo, trabajo);
    if (!paquete)
        return;

    EstudioFacade estudio;
    // The second test guards the dereference of activo() just below.
    if (!abrirEnElEstudio(corrida, estudio, *paquete, p) || !estudio.activo())
        return;
    // A copy from before the sample goes in; nacido needs the project as it was born.
    const Proyecto recien = estudio.activo()->proyecto;
    nacido(corrida, p, trabajo, estudio, recien);

    const std::optional<Proyecto> ejemplo = EjemplosPro::de(claveDeEjemplo(trabajo));
    if (!ejemplo) {
        corrida.comprobar(p + QStringLiteral(": ejemplo"), false);
        return;
    }
    // The sample is copied part by part instead of replacing the whole project, which keeps
    // everything else the newborn one has, and each part goes in as an edit of its own.
    Herramientas::editarActivo(estudio, [&](Proyecto& q) { q.recintos = ejemplo->recintos; });
    Herramientas::editarActivo(estudio, [&](Proyecto& q) { q.elemento = ejemplo->elemento; });
    Herramientas::editarActivo(estudio, [&](Proyecto& q) { q.aislamiento = ejemplo->aislamiento; });
    Herramientas::editarActivo(estudio, [&](Proyecto& q) { q.impacto = ejemplo->impacto; });
    Herramientas::editarActivo(estudio, [&](Proyecto& q) { q.oficina = ejemplo->oficina; });
    Herramientas::editarActivo(estudio, [&](Proyecto& q) { q.muro = ejemplo->muro; });
    // Copied again after all the edits, so the ratings see the complete sample and later changes
    // to the study do not alter it.
    const Proyecto lleno = estudio.activo()->proyecto;

    resultados(corrida, p, trabajo, estudio, lleno);
    recorrerPasos(corrida, p, trabajo, estudio);
    informe(corrida, p, trabajo, estudio);
    // Comes last so that the package is handled with the sample data and the delivery date already
    // in the project.
    reabrir(corrida, estudio, *paquete, p);
}

} // namespace Recorridos
