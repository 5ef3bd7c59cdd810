#include "Pantallas/Inicio/ModalPlantillas.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

void pintarFormaDePlantilla(QPainter& p, const QRectF& caja, const Plantilla& plantilla)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF o(caja.center().x() - 29, caja.center().y() - 15.5);
    const QRectF marco(o, QSizeF(58, 31));
    switch (plantilla.forma) {
    case FormaDelRecinto::rectangulo:
        p.setPen(QPen(Fichas::texto2().actual(), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(marco);
        break;
    case FormaDelRecinto::enL: {
        p.setPen(QPen(Fichas::texto2().actual(), 1.2));
        p.setBrush(Qt::NoBrush);
        const QPointF puntos[] = {o, o + QPointF(58, 0), o + QPointF(58, 31), o + QPointF(23.2, 31),
                                  o + QPointF(23.2, 17.05), o + QPointF(0, 17.05)};
        p.drawPolygon(puntos, 6);
        break;
    }
    case FormaDelRecinto::aMano: {
        QPen raya(Fichas::texto3().actual(), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        raya.setDashPattern({3, 3});
        p.setPen(raya);
        p.setBrush(Qt::NoBrush);
        p.drawRect(marco);
        p.setPen(QPen(Fichas::texto3().actual(), 1));
        const QPointF c = marco.center();
        p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
        p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
        break;
    }
    }
    p.restore();
}

namespace {

// A template cell: the shared clickable tile, never chosen and with no hover fill (the
// selection is drawn by the cell itself). A double click also creates the project.
class Celda : public Tocable {
public:
    Celda(InicioFacade& modelo, Plantilla plantilla, QWidget* padre)
        : Tocable(padre), modelo(modelo), plantilla_(std::move(plantilla))
    {
        setRadio(8);
        setFondos(Fichas::dinamico([](bool) { return Dibujo::acento(0.12); }), Fichas::tinta(0));
        connect(this, &Pulsable::pulsado, this, [this] { this->modelo.ponerPlantilla(plantilla_); });
        setFixedHeight(9 + 60 + 6 + 4 + 16 + 6 + 14 + 9);
        setMinimumWidth(10);
        setAccessibleName(Idioma::traducir(plantilla_.nombre));
        refrescar();
    }
    const Plantilla& plantilla() const { return plantilla_; }
    bool elegida() const { return modelo.plantilla() == plantilla_; }
    // The choice changed: a screen reader hears which template is the chosen one.
    void refrescar()
    {
        Accesible::ponerEleccion(this, Accesible::Eleccion::opcion, elegida());
        update();
    }

protected:
    void pintar(QPainter& p) override
    {
        Tocable::pintar(p);
        const bool si = elegida();
        const QColor base = Fichas::rgb(Fichas::primario().base());
        QColor relleno = si ? base : Fichas::control().actual();
        relleno.setAlphaF(si ? 0.12 : 0.6 * relleno.alphaF());
        QColor borde = base;
        borde.setAlphaF(0.38);
        p.setPen(QPen(si ? borde : Fichas::filete().actual(), 1));
        p.setBrush(relleno);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);

        const QRectF lienzo(9, 9, width() - 18, 60);
        p.setPen(Qt::NoPen);
        p.setBrush(Fichas::lcd().actual());
        p.drawRoundedRect(lienzo, 6, 6);
        pintarFormaDePlantilla(p, lienzo, plantilla_);

        p.setFont(Dibujo::fuente(12, QFont::Medium));
        p.setPen(si ? Fichas::acentoTexto().actual() : Fichas::texto().actual());
        p.drawText(QRectF(9, 79, width() - 18, 16), Qt::TextSingleLine, Idioma::traducir(plantilla_.nombre));
        QFont cifras = Dibujo::fuente(10.5);
        cifras.setStyleHint(QFont::Monospace);
        p.setFont(cifras);
        p.setPen(Fichas::texto3().actual());
        p.drawText(QRectF(9, 101, width() - 18, 14), Qt::TextSingleLine, Idioma::traducir(plantilla_.medidas()));
    }
    // The templates are one set of choices, as the use cards are: the arrows move to the
    // cell beside, above or below and choose it; Home and End to the first and the last.
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (Inicio::dejarAlDialogo(evento))
            return;
        if (!Inicio::elegirConFlecha(this, evento))
            Tocable::keyPressEvent(evento);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        modelo.ponerPlantilla(plantilla_);
        modelo.usarPlantilla();
    }

private:
    InicioFacade& modelo;
    Plantilla plantilla_;
};

} // namespace

ModalPlantillas::ModalPlantillas(InicioFacade& modelo, QWidget* padre)
    : Inicio::Modal(Icono::grid, QStringLiteral("De dónde sale el recinto"),
                    QStringLiteral("Una plantilla trae medidas y materiales típicos de ese uso. Se ajustan jalando las esquinas."),
                    744, padre),
      modelo(modelo)
{
    auto* caja = new QWidget(this);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(18, 18, 18, 18);
    columna->setSpacing(14);

    // The start window holds two rows of templates with the footer in view: past two rows
    // (the user's own templates) the grid scrolls and the footer stays.
    auto* rejillaCaja = new QWidget(caja);
    auto* rejilla = new QGridLayout(rejillaCaja);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setSpacing(10);
    const auto lista = InicioFacade::plantillas();
    for (size_t i = 0; i < lista.size(); ++i) {
        auto* celda = new Celda(modelo, lista[i], rejillaCaja);
        rejilla->addWidget(celda, int(i / 3), int(i % 3));
        connect(&modelo, &InicioFacade::plantillaCambio, celda, &Celda::refrescar);
        // The step opens on the chosen template, where a person starts.
        if (celda->elegida() || !focusProxy())
            setFocusProxy(celda);
    }
    for (int c = 0; c < 3; ++c)
        rejilla->setColumnStretch(c, 1);
    const int filas = int((lista.size() + 2) / 3);
    if (filas > 2) {
        auto* desplazable = new QScrollArea(caja);
        // No stop of the Tab order: its controls are, and it scrolls to them.
        desplazable->setFocusPolicy(Qt::NoFocus);
        desplazable->setWidget(rejillaCaja);
        desplazable->setWidgetResizable(true);
        desplazable->setFrameShape(QFrame::NoFrame);
        desplazable->setFixedHeight(2 * 124 + 10);
        desplazable->viewport()->setAutoFillBackground(false);
        columna->addWidget(desplazable);
    } else {
        columna->addWidget(rejillaCaja);
    }

    auto* pie = new Inicio::Rotulo(QString(), 11.5, QFont::Normal, Inicio::de(Fichas::texto2()), caja);
    pie->setObjectName(QStringLiteral("pie"));
    pie->setWordWrap(true);
    const auto explicarLaPlantilla = [pie] {
        pie->ponerColor(Inicio::de(Fichas::texto2()));
        TextoPlano::ponerConMarcas(*pie, Idioma::traducir(QStringLiteral(
            "La plantilla no es una camisa de fuerza: es un punto de partida con **volumen, altura y materiales verosímiles** "
            "para que el primer RT estimado tenga sentido antes de medir nada.")));
    };
    explicarLaPlantilla();
    // Beside the note, the one measure a template cannot guess and no corner drag changes
    // later: the height, typed once here. It takes no height of its own, so the buttons
    // stay in the window.
    auto* filaDelPie = new QHBoxLayout;
    filaDelPie->setSpacing(18);
    filaDelPie->addWidget(pie, 1);
    filaDelPie->addWidget(new Inicio::Rotulo(Idioma::traducir(QStringLiteral("Alto")), 12, QFont::Medium,
                                             Inicio::de(Fichas::texto()), caja),
                          0, Qt::AlignVCenter);
    auto* alto = new CampoNumerico(modelo.alto(), QStringLiteral("m"), 2, 76, caja);
    alto->setObjectName(QStringLiteral("alto"));
    alto->edicion()->setAccessibleName(Idioma::traducir(QStringLiteral("Alto")));
    alto->setRango(std::pair{Geometria::altoMinimo, Geometria::altoMaximo});
    filaDelPie->addWidget(alto, 0, Qt::AlignVCenter);
    columna->addLayout(filaDelPie);
    connect(alto, &CampoNumerico::valorCambiado, &modelo, [&modelo](double v) { modelo.ponerAlto(v); });
    // A refused height says why beside the field, in the note's place (so the dialog keeps
    // its size), until the entry is typed again.
    connect(alto, &CampoNumerico::rehusado, pie, [pie](const QString& mensaje) {
        pie->ponerColor(Inicio::de(Fichas::rojo()));
        pie->setText(mensaje);
    });
    connect(alto->edicion(), &QLineEdit::textEdited, pie, explicarLaPlantilla);
    connect(&modelo, &InicioFacade::altoCambio, alto, [alto, &modelo] { alto->setValor(modelo.alto()); });
    cuerpo()->addWidget(caja);

    ponerNota(Idioma::traducir(QStringLiteral("También puedes **importar** un PDF o una foto del plano")), true);
    connect(agregarBoton(QStringLiteral("Importar…"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&modelo] { modelo.ponerPaso(InicioFacade::Paso::importar); });
    connect(agregarBoton(QStringLiteral("Usar esta plantilla"), Inicio::Boton::Estilo::acento, true), &::Boton::pulsado, this, [&modelo] { modelo.usarPlantilla(); });
    alCerrar = [&modelo] { modelo.ponerPaso(InicioFacade::Paso::nada); };
}
