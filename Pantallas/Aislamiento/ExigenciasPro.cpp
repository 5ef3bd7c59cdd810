/*
 * Turns the requirements chosen for a project into verdict rows and shows them as a card. The
 * static filas() does all the judging without touching widgets, and construir() empties the card
 * and refills it from that list. The card rebuilds when it is created and whenever one of two
 * facade signals arrives. Its numbers are fixed at construction, so a rebuild picks up changed
 * requirements but not a new measurement. Laboratory requirements leave the normal path early and
 * are never compared with the field numbers.
 */
#include "Pantallas/Aislamiento/ExigenciasPro.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>
#include <QLayoutItem>

namespace {

using Fila = ExigenciasPro::Fila;

// Joins country, level and limit. Each optional part brings its own separator, so a missing one
// leaves no stray dot.
QString etiqueta(const Exigencia& e, const std::optional<QString>& limite)
{
    // The level reads in lower case inside a row ("Estados Unidos · en obra · 45").
    QString t = Idioma::traducir(e.pais);
    if (e.nivel)
        t = Idioma::formato(QStringLiteral("%@ · %@"), {t, Idioma::traducir(e.nivel->toLower())});
    if (limite)
        t = Idioma::formato(QStringLiteral("%@ · %@"), {t, *limite});
    return t;
}

// Only an ASTM requirement with an explicit laboratory level counts. The comparison uses the
// stored Spanish word, not its translation, so it does not depend on the interface language.
bool deLaboratorio(const Exigencia& e)
{
    return e.familia == FamiliaDeNormas::astm && e.nivel
        && e.nivel->compare(QStringLiteral("laboratorio"), Qt::CaseInsensitive) == 0;
}

// The laboratory class a laboratory requirement asks of this card, if any.
std::optional<QString> claseDeLaboratorio(const Exigencia& e, ExigenciasPro::Numeros n)
{
    if (!deLaboratorio(e))
        return std::nullopt;
    // On the airborne card a minimum of 50 gives "STC 50". A laboratory requirement that sets
    // nothing for this kind of card falls through to nullopt.
    if (n.esAereo() && e.aereoMinimo)
        return Idioma::formato(QStringLiteral("STC %lld"), {qint64(*e.aereoMinimo)});
    if (!n.esAereo() && e.impactoMinimo)
        return Idioma::formato(QStringLiteral("IIC %lld"), {qint64(*e.impactoMinimo)});
    return std::nullopt;
}

// Gives the limit as it closes the label. On the impact card a maximum takes precedence over a
// minimum: 58 reads "58 o menos", and a minimum of 45 reads "NISR 45" only when no maximum is set.
// The airborne limit is the bare number.
std::optional<QString> limiteDeCampo(const Exigencia& e, ExigenciasPro::Numeros n)
{
    if (n.esAereo())
        return e.aereoMinimo ? std::optional(QString::number(*e.aereoMinimo)) : std::nullopt;
    if (e.impactoMaximo)
        return Idioma::formato(QStringLiteral("%lld o menos"), {qint64(*e.impactoMaximo)});
    if (e.impactoMinimo)
        return Idioma::formato(QStringLiteral("NISR %lld"), {qint64(*e.impactoMinimo)});
    return std::nullopt;
}

} // namespace

// Rows keep the order of the requirements. One that gives no verdict for the card's numbers adds
// no row.
std::vector<Fila> ExigenciasPro::filas(const std::vector<Exigencia>& exigencias, Numeros numeros)
{
    std::vector<Fila> filas;
    bool hayMexico = false;
    for (const Exigencia& e : exigencias) {
        // Noted before any continue, so a Mexican requirement that ends up without a row is still
        // remembered for the check after the loop.
        hayMexico = hayMexico || e.pais == QStringLiteral("México");
        const QString ayuda = Idioma::traducir(e.norma);
        if (const auto clase = claseDeLaboratorio(e, numeros)) {
            filas.push_back({etiqueta(e, clase), Idioma::traducir(QStringLiteral("de laboratorio")),
                             ayuda + Idioma::traducir(QStringLiteral(" · pide un valor de laboratorio, no de obra")),
                             Fila::Estado::laboratorio, 0});
            continue;
        }
        // Reached by a laboratory requirement that asks nothing of this card. Without this test it
        // would go on to be judged against field numbers.
        if (deLaboratorio(e))
            continue;
        const bool astm = e.familia == FamiliaDeNormas::astm;
        // The family decides which pair of numbers is compared. With aereo 48 and stc 50, an ASTM
        // requirement is held against 50 and one of another family against 48.
        const auto veredicto = Exigencia::cumple(e, astm ? numeros.stc : numeros.aereo, astm ? numeros.iic : numeros.impacto);
        if (!veredicto)
            continue;
        QString valor = veredicto->cumple ? Idioma::traducir(QStringLiteral("cumple"))
                                          : Idioma::formato(QStringLiteral("faltan %lld"), {qint64(veredicto->faltan)});
        // The mark goes on met and short verdicts alike, as in "faltan 3 · preliminar". Laboratory
        // rows were added earlier and do not carry it.
        if (numeros.preliminar)
            valor = Idioma::formato(QStringLiteral("%@ · preliminar"), {valor});
        filas.push_back({etiqueta(e, limiteDeCampo(e, numeros)), valor, ayuda,
                         veredicto->cumple ? Fila::Estado::cumple : Fila::Estado::falta, veredicto->faltan});
    }
    const bool mexicoConFila = std::any_of(filas.begin(), filas.end(), [](const Fila& f) {
        return f.etiqueta.startsWith(QStringLiteral("México"));
    });
    // A Numeros with nothing in it also answers false to esAereo(), so an actual impact number is
    // required before this row is added.
    if (!numeros.esAereo() && (numeros.impacto || numeros.iic) && hayMexico && !mexicoConFila)
        filas.push_back({QStringLiteral("México"), Idioma::traducir(QStringLiteral("no lo regula")), QString(),
                         Fila::Estado::noLoRegula, 0});
    return filas;
}

ExigenciasPro::ExigenciasPro(EstudioFacade& modelo, Numeros numeros, QWidget* padre)
    : Bloque(QStringLiteral("Contra lo que se pide"), false, padre), modelo(modelo), numeros_(numeros)
{
    setObjectName(QStringLiteral("ExigenciasPro"));
    contenido()->setSpacing(0);
    // The braced list needs all its signals to have one pointer type; a signal with other
    // parameters needs its own connect().
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &ExigenciasPro::construir);
    construir();
}

void ExigenciasPro::construir()
{
    // takeAt() hands over the layout item, which must be deleted here, and deleting it does not
    // delete its widget. The widgets go through deleteLater() so that one whose signal is still
    // being handled is not destroyed under it.
    while (QLayoutItem* item = contenido()->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const Proyecto* proyecto = modelo.proyecto();
    // With no project open the card falls back to the full list of requirements.
    const auto lista = filas(proyecto ? Proyectos::exigencias(*proyecto) : Exigencia::todas(), numeros_);
    bool primera = true;
    for (const Fila& f : lista) {
        if (!primera)
            agregar(new Filete(false, this));
        primera = false;
        // A preliminary "cumple" is not good news yet.
        const ColorDinamico& tono = f.estado == Fila::Estado::cumple && !numeros_.preliminar ? Fichas::verde()
            : f.estado == Fila::Estado::cumple                       ? Fichas::ambar()
            : f.estado == Fila::Estado::falta                        ? Fichas::ambar()
            : f.estado == Fila::Estado::noLoRegula                   ? Fichas::texto()
                                                                     : Fichas::texto3();
        auto* renglon = new Renglon(f.etiqueta, f.valor, tono, this);
        // The limit closes the label: it wraps rather than lose it.
        renglon->setDosLineas(true);
        TextoPlano::ponerAyuda(*renglon, f.ayuda);
        agregar(renglon);
    }
    // An empty list gets an explanation, and the button below is still added, so other
    // requirements can be chosen from here.
    if (lista.empty())
        agregar(new Nota(QStringLiteral("Ninguno de los requisitos elegidos pide este número."), this));
    auto* fila = new QWidget(this);
    auto* caja = new QHBoxLayout(fila);
    caja->setContentsMargins(8, 4, 8, 4);
    auto* elegir = new Boton(QStringLiteral("Elegir contra qué se compara…"), Boton::Estilo::fantasma, Boton::Talla::m, fila);
    connect(elegir, &Boton::pulsado, this, [this] { modelo.ponerMostrandoDatos(true); });
    caja->addWidget(elegir);
    caja->addStretch();
    agregar(fila);
}
