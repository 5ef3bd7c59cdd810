/*
 * Shows the office result and rebuilds its whole content whenever the open projects or the active
 * one change. Each rebuild empties the column, asks for the active project's result and takes one
 * of three paths: a note when there is none, the list of points, or the headline with its figures.
 * Nothing is cached between rebuilds, and the tab is fixed at construction. In all three paths the
 * last block takes the spare height.
 */
#include "Pantallas/Aislamiento/OficinaPro.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QVBoxLayout>

namespace {

// Formats a figure or gives a dash, so the formatter is never called without a value.
QString o(const std::optional<double>& v, const std::function<QString(double)>& formato)
{
    return v ? formato(*v) : QStringLiteral("—");
}

QWidget* titular(const std::optional<double>& rD, QWidget* padre)
{
    auto* caja = new QWidget(padre);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(13, 13, 13, 13);
    columna->setSpacing(4);
    // A plain number of metres whatever the units setting: the caption names the unit.
    auto* cifra = new Texto(o(rD, [](double v) { return QString::asprintf("%.1f", v); }), 40, QFont::DemiBold, caja);
    cifra->setObjectName(QStringLiteral("cifra"));
    columna->addWidget(cifra);
    columna->addWidget(new Versalitas(QStringLiteral("Metros de distracción"), 9.5, Fichas::texto3(), 0.07, caja));
    auto* nota = new Nota(QStringLiteral("Hasta ahí todavía **entiendes lo que dice tu compañero**, y por eso te distrae. "
                                         "Una oficina bien tratada baja esto a 5 metros o menos."),
                          caja);
    nota->setColor(Fichas::texto2());
    columna->addWidget(nota);
    return caja;
}

} // namespace

OficinaPro::OficinaPro(EstudioFacade& modelo, int pestana, QWidget* padre)
    : QWidget(padre), modelo(modelo), pestana_(pestana)
{
    setObjectName(QStringLiteral("OficinaPro"));
    columna_ = new QVBoxLayout(this);
    columna_->setContentsMargins(0, 0, 0, 0);
    columna_->setSpacing(0);
    // Both signals have the same member pointer type, which is what lets them share one list and
    // one slot. The direct call after the loop fills the widget the first time.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &OficinaPro::construir);
    construir();
}

void OficinaPro::construir()
{
    // takeAt hands over the layout item, which must be deleted here; that does not delete its
    // widget. The widget goes through deleteLater, so one that is still handling an event is not
    // destroyed under it.
    while (QLayoutItem* item = columna_->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    const Proyecto* proyecto = modelo.proyecto();
    const auto resultado = proyecto ? Proyectos::resultadoOficina(*proyecto) : std::nullopt;
    // Covers having no active project as well as having too few points. Past this return, proyecto
    // is known not to be null.
    if (!resultado) {
        auto* bloque = new Bloque(QStringLiteral("Resultado"), true, this);
        bloque->agregar(new Nota(QStringLiteral("Hacen falta al menos dos puntos medidos del recorrido."), bloque));
        columna_->addWidget(bloque, 1);
        return;
    }
    if (pestana_ != 0) {
        auto* bloque = new Bloque(QStringLiteral("STI a lo largo del recorrido"), true, this);
        // Reaching through oficina relies on there being a result only when the project has an
        // office measurement. The keys start at 0, so the label adds one: key 0 reads as point 1.
        for (const auto& [n, punto] : proyecto->oficina->medidos) {
            // A point at exactly 0.50 is already amber, the same limit the first tab's note gives
            // for r_D.
            bloque->agregar(new Renglon(Idioma::formato(QStringLiteral("Punto %lld · "), {qint64(n + 1)})
                                            + Formato::m(punto.distancia, 1),
                                        QString::asprintf("%.2f", punto.sti),
                                        punto.sti >= 0.5 ? Fichas::ambar() : Fichas::texto(), bloque));
            bloque->agregar(new Filete(false, bloque));
        }
        columna_->addWidget(bloque, 1);
        return;
    }
    const auto metros = [](double v) { return Formato::m(v, 1); };
    columna_->addWidget(titular(resultado->rD, this));
    auto* numeros = new Bloque(QStringLiteral("Los tres números"), false, this);
    // Amber starts above 5 m, the target named under the headline: 5.0 keeps the normal colour.
    // The value is tested for presence before it is read.
    numeros->agregar(new Renglon(QStringLiteral("r_D · distracción"), o(resultado->rD, metros),
                                 resultado->rD && *resultado->rD > 5 ? Fichas::ambar() : Fichas::texto(), numeros));
    numeros->agregar(new Filete(false, numeros));
    numeros->agregar(new Renglon(QStringLiteral("r_P · privacidad"), o(resultado->rP, metros), Fichas::texto(), numeros));
    numeros->agregar(new Filete(false, numeros));
    auto* caida = new Renglon(QStringLiteral("D2,S · caída por doble distancia"),
                              o(resultado->d2S, [](double v) { return QString::asprintf("%.1f dB", v); }), Fichas::texto(),
                              numeros);
    // The longest label: a longer translation wraps beside its value.
    caida->setDosLineas(true);
    numeros->agregar(caida);
    numeros->agregar(new Nota(QStringLiteral("r_D es donde el STI baja de 0.50; r_P, donde baja de 0.20. Entre los dos "
                                             "está la franja donde oyes a medias, que es la peor: el cerebro intenta "
                                             "completar y no te deja concentrarte."),
                              numeros));
    columna_->addWidget(numeros);
    auto* sirve = new Bloque(QStringLiteral("Lo que de verdad sirve"), true, this);
    sirve->agregar(new Nota(QStringLiteral("Mamparas altas, plafón absorbente y **ruido de fondo controlado**. El tercero "
                                           "es el que nadie quiere oír: una oficina demasiado callada es la peor para "
                                           "concentrarse, porque se oye todo desde lejos."),
                            sirve));
    columna_->addWidget(sirve, 1);
}
