/*
 * Turns fixed tables of plan layers into check rows and keeps them in step with the study model.
 * armar() walks the fixed sections, adds the background's section when the project has one, and in
 * the same pass shows or hides the opacity strip, which is a widget outside the list. Clicks
 * change nothing here: each one writes to the model, and the signals registered with seguir() in
 * the constructor bring the rows up to date. The strip has to exist before the first build,
 * because armar() writes to it.
 */
#include "Pantallas/Paneles/PanelCapas.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using Capa = EstudioFacade::Capa;

namespace {
constexpr double margen = 13;
} // namespace

// The table is built once, on the first call, and its order is the order on screen. The layer
// identifies a row, not its colour: Muros and Rejilla share 0x3A3F48.
const std::vector<PanelCapas::Seccion>& PanelCapas::secciones()
{
    static const std::vector<Seccion> lista{
        {QStringLiteral("Plano"),
         {{Capa::muros, QStringLiteral("Muros"), 0x3A3F48},
          {Capa::aberturas, QStringLiteral("Aberturas"), 0x3B5A86},
          {Capa::cotas, QStringLiteral("Cotas"), 0x6B7079},
          {Capa::rejilla, QStringLiteral("Rejilla"), 0x3A3F48}}},
        {QStringLiteral("Acústica"),
         {{Capa::bocinas, QStringLiteral("Bocinas y escucha"), 0x6096F2},
          {Capa::reflexiones, QStringLiteral("Reflexiones"), 0xF2B34C},
          {Capa::presionDelModo, QStringLiteral("Presión del modo"), 0xE8604C}}},
        {QStringLiteral("Medición"),
         {{Capa::posiciones, QStringLiteral("Posiciones del micrófono"), 0x6096F2},
          {Capa::zonaPermitida, QStringLiteral("Zona permitida"), 0x56C48B}}},
        {QStringLiteral("Tratamiento"),
         {{Capa::piezas, QStringLiteral("Piezas"), 0x3B5A86},
          {Capa::cobertura, QStringLiteral("Cobertura por muro"), 0x2E4A6B}}},
    };
    return lista;
}

// Kept out of secciones() because armar() adds it only for a project with a background.
const PanelCapas::Seccion& PanelCapas::seccionDelFondo()
{
    static const Seccion seccion{QStringLiteral("Plano de fondo"), {{Capa::fondo, QStringLiteral("Plano importado"), 0x8A857B}}};
    return seccion;
}

const std::vector<double>& PanelCapas::opacidades()
{
    static const std::vector<double> lista{0.2, 0.4, 0.7};
    return lista;
}

// Lights the preset nearest to the given opacity. For 0.5 the distances to 0.2, 0.4 and 0.7 are
// 0.3, 0.1 and 0.2, so it returns 0.4. The strict comparison keeps the earlier preset if two are
// equally near.
double PanelCapas::opacidadElegida(std::optional<double> opacidad)
{
    const double actual = opacidad.value_or(0.4);
    double mejor = opacidades().front();
    for (double o : opacidades())
        if (std::abs(o - actual) < std::abs(mejor - actual))
            mejor = o;
    return mejor;
}

PanelCapas::PanelCapas(EstudioFacade& modelo, QWidget* padre) : MarcoDePanel(modelo, padre)
{
    setObjectName(QStringLiteral("panel capas"));
    lista()->setAccessibleName(Idioma::traducir(QStringLiteral("Capas")));
    seguir(&EstudioFacade::capasVisiblesCambio);
    seguir(&EstudioFacade::abiertosCambio);
    seguir(&EstudioFacade::activoIDCambio);
    seguir(&EstudioFacade::versionActivaIDCambio);

    opacidad_ = new QWidget(this);
    opacidad_->setObjectName(QStringLiteral("opacidad"));
    auto* fila = new QHBoxLayout(opacidad_);
    fila->setContentsMargins(int(margen), 0, int(margen), 8);
    fila->setSpacing(8);
    auto* rotulo = new Texto(QStringLiteral("Opacidad"), 11.5, QFont::Normal, opacidad_);
    rotulo->setColor(Fichas::texto2());
    fila->addWidget(rotulo);
    QList<Opcion> opciones;
    // int() cuts instead of rounding, which is exact for these three values; a preset of 0.29
    // would be labelled 28 %.
    for (double o : opacidades())
        opciones.append(Opcion{QVariant(o), QString::number(int(o * 100)) + QStringLiteral(" %")});
    teclas_ = new Teclas(opciones, QVariant(0.4), opacidad_);
    fila->addWidget(teclas_);
    fila->addStretch(1);
    auto* quitar = new Boton(QStringLiteral("Quitar"), Boton::Estilo::fantasma, Boton::Talla::m, opacidad_);
    quitar->setObjectName(QStringLiteral("quitar"));
    quitar_ = quitar;
    fila->addWidget(quitar);
    contenido()->insertWidget(1, opacidad_);
    // Written this->modelo because plain modelo would name the constructor's parameter, which the
    // lambda does not capture.
    connect(teclas_, &Teclas::elegida, this, [this](const QVariant& v) { this->modelo.cambiarOpacidadDelFondo(v.toDouble()); });
    connect(quitar, &Boton::pulsado, this, [this] { this->modelo.quitarFondo(); });

    ponerPie(new PieDePanel({}, QStringLiteral("cada capa se ve donde tiene sentido: posiciones en Medición, piezas en Diseño"),
                            this));
    // Last, since armar() uses opacidad_ and teclas_, and neither pointer has an initial value in
    // the class.
    reconstruir();
}

std::vector<RenglonDeLista> PanelCapas::armar()
{
    std::vector<RenglonDeLista> renglones;
    const auto seccion = [&](const Seccion& s) {
        renglones.push_back(Paneles::titulo(s.titulo, 9, 0.14, margen, 14, 6, Fichas::texto3()));
        for (const Fila& f : s.filas)
            renglones.push_back(renglon(f));
    };
    for (const Seccion& s : secciones())
        seccion(s);
    // There may be no project open; the fixed sections are listed all the same.
    const Proyecto* p = modelo.proyecto();
    const bool conFondo = p && p->fondo;
    if (conFondo)
        seccion(seccionDelFondo());
    opacidad_->setVisible(conFondo);
    // Set on every build, so the lit key follows the project in view; without a background the
    // empty optional lights 0.4.
    teclas_->setValor(QVariant(opacidadElegida(conFondo ? std::optional<double>(p->fondo->opacidad) : std::nullopt)));
    // A row with height alone, as blank space under the last layer.
    RenglonDeLista pie;
    pie.alto = 12;
    renglones.push_back(std::move(pie));
    return renglones;
}

// The painter holds copies of the row's data and of its visibility at build time, so a change of
// layers shows only after a rebuild.
RenglonDeLista PanelCapas::renglon(const Fila& fila)
{
    RenglonDeLista r;
    r.clave = clave(fila.capa);
    r.alto = 30;
    const bool visible = modelo.capasVisibles().count(fila.capa) > 0;
    const QString cifra = modelo.cuenta(fila.capa);
    r.nombre = cifra.isEmpty() ? Dibujo::t(fila.nombre) : Dibujo::t(fila.nombre) + QStringLiteral(" · ") + Dibujo::t(cifra);
    r.marcado = visible;
    r.resaltado = 6;
    r.pintar = [fila, visible, cifra](QPainter& p, const QRectF& rect, bool) {
        double x = rect.left() + margen;
        pintarCuadroDeCasilla(p, QPointF(x, rect.center().y() - 6.5), visible);
        x += 13 + 9;
        Dibujo::caja(p, QRectF(x, rect.center().y() - 4.5, 9, 9), 2, Fichas::rgb(fila.muestra));
        x += 9 + 9;
        Renglones::pintarCifra(p, rect.adjusted(0, 0, -margen, 0), cifra, Fichas::texto3().actual());
        const double anchoCifra = QFontMetricsF(Dibujo::fuente(10, QFont::Medium)).horizontalAdvance(Dibujo::t(cifra));
        p.setFont(Dibujo::fuente(12));
        p.setPen((visible ? Fichas::texto() : Fichas::texto2()).actual());
        // What is left for the name. In a row 260 wide with a figure of 30, x is 53 and the zone
        // is 260 - 13 - 30 - 9 - 53 = 155; a longer name is elided.
        const QRectF zona(x, rect.top(), rect.right() - margen - anchoCifra - 9 - x, rect.height());
        p.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter,
                   Elision::elidir(p.fontMetrics(), Dibujo::t(fila.nombre), Qt::ElideRight, int(zona.width())));
    };
    r.clic = [this, capa = fila.capa] {
        // The toggle starts from the model's set at the moment of the click, not from the
        // visibility the row was built with. erase() returns 0 when the layer was hidden, and then
        // it is inserted.
        std::set<Capa> capas = modelo.capasVisibles();
        if (!capas.erase(capa))
            capas.insert(capa);
        modelo.ponerCapasVisibles(std::move(capas));
    };
    return r;
}
