/*
 * Shows the catalogue's treatments or openings as a grid of cards, two to a row, and hands the
 * clicked one to the model. The tab and the search text are the panel's own state and rebuild the
 * rows at once, as does a change of settings; the model's signals go through `seguir()` and
 * rebuild on the next turn. Either way `armar()` filters the catalogue and turns each pair of
 * materials into one list row. Painting, highlighting and finding the clicked card share the
 * geometry of `tarjetasDe()`, so they must go on using it. The panel's height decides between full
 * and short cards, which changes the rows' heights and hides the footer.
 */
#include "Pantallas/Paneles/PanelBiblioteca.h"
#include "SistemaDeDiseno/Elision.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Catalogo/Cifras.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/CajaDeBusqueda.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"
#include "SistemaDeDiseno/Primario.h"

#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double lado = 12;      // side padding of the grid
constexpr double hueco = 8;      // between columns and rows
constexpr double relleno = 8;    // inside a card
constexpr double muestra = 42;   // the swatch's height on a full card
constexpr double rellenoCorto = 6;  // inside a card without its swatch

// The cards of a grid row: `cuantas` (one or two) side by side in their columns.
std::vector<QRectF> tarjetasDe(const QRectF& fila, size_t cuantas)
{
    // A row 260 wide gives cards of 114, at 12 and at 134. A lone card keeps its half width, and
    // the gap between rows is taken off the bottom of each card.
    const double ancho = (fila.width() - 2 * lado - hueco) / 2;
    std::vector<QRectF> tarjetas;
    for (size_t k = 0; k < cuantas; ++k)
        tarjetas.emplace_back(fila.left() + lado + double(k) * (ancho + hueco), fila.top(), ancho, fila.height() - hueco);
    return tarjetas;
}

// A grid row's height, the gap under it included: a full card has its swatch over the
// name, a short one only the name and the detail.
double altoDeFila(int lineas, bool compacta, double lineaNombre)
{
    const double dentro = compacta ? rellenoCorto : relleno;
    // With a name line of 15, a full one-line row is 8 + 82 + 8 + 8 = 106 and a short one 6 + 32 +
    // 6 + 8 = 52. The painter in `armar()` steps down by these same amounts, so a change here
    // needs one there.
    const double alto = compacta ? lineas * lineaNombre + 4 + 13 : muestra + 6 + lineas * lineaNombre + 6 + 13;
    return dentro + alto + dentro + hueco;
}

// The key names a pair and not a material: materials 4 and 5 share "fila:2".
QString claveDeFila(int fila) { return QStringLiteral("fila:") + QString::number(fila); }

// The swatch bar: the accent mixed 45 % toward white in light, the muted accent in dark.
QColor colorDeMuestra()
{
    const Primario primario = Fichas::primario();
    const QColor base = Fichas::rgb(primario.base());
    // Moves a channel 45 % of the way to 255, so 100 becomes 170.
    const auto mezcla = [](int c) { return int(std::round(c + (255 - c) * 0.45)); };
    const auto aspecto = Apariencia::compartida().aspecto();
    // An appearance with no value yet takes the muted accent, like dark.
    if (aspecto && *aspecto == Aspecto::claro)
        return QColor(mezcla(base.red()), mezcla(base.green()), mezcla(base.blue()));
    return Fichas::rgb(primario.apagado());
}

} // namespace

QString PanelBiblioteca::valor(Pestana pestana)
{
    switch (pestana) {
    case Pestana::aberturas: return QStringLiteral("Aberturas");
    case Pestana::materiales: return QStringLiteral("Materiales");
    // Leaves the switch for the return below it, which also serves as the answer for a value
    // outside the enum.
    case Pestana::piezas: break;
    }
    return QStringLiteral("Piezas");
}

PanelBiblioteca::PanelBiblioteca(EstudioFacade& modelo, QWidget* padre) : MarcoDePanel(modelo, padre)
{
    setObjectName(QStringLiteral("panel biblioteca"));
    lista()->setAccessibleName(Idioma::traducir(QStringLiteral("Biblioteca")));
    // These signals cover what the cards mark: `armar()` reads the active version for the
    // materials in use, and the tool and its material for the card in hand.
    seguir(&EstudioFacade::abiertosCambio);
    seguir(&EstudioFacade::activoIDCambio);
    seguir(&EstudioFacade::versionActivaIDCambio);
    seguir(&EstudioFacade::herramientaPorVistaCambio);
    seguir(&EstudioFacade::vistaCambio);
    seguir(&EstudioFacade::materialDePiezaCambio);
    // Rebuilds straight away and not through `programar()`. Passing `this` as context ends the
    // connection with the panel, since the shared settings object is not the panel's own.
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, [this] { reconstruir(); });

    auto* cabeza = new QWidget(this);
    cabeza_ = cabeza;
    auto* columna = new QVBoxLayout(cabeza);
    columna->setContentsMargins(12, 12, 12, 12);
    columna->setSpacing(10);
    CajaDeBusqueda::Medidas medidas;
    medidas.alto = 28;
    medidas.relleno = 9;
    medidas.separacion = 7;
    medidas.puntos = 11.5;
    auto* caja = new CajaDeBusqueda(QStringLiteral("Buscar pieza o material"), medidas, std::nullopt, cabeza);
    campo_ = caja->edicion();
    campo_->setObjectName(QStringLiteral("busqueda"));
    columna->addWidget(caja);

    QList<Opcion> opciones;
    // Each key carries its tab as an int inside a `QVariant`; the `elegida` handler below turns it
    // back into a `Pestana`.
    for (Pestana p : {Pestana::piezas, Pestana::aberturas, Pestana::materiales})
        opciones.append(Opcion{QVariant(int(p)), valor(p)});
    teclas_ = new Teclas(opciones, QVariant(int(pestana_)), cabeza);
    teclas_->setCrece(true);
    teclas_->setAccessibleName(Idioma::traducir(QStringLiteral("Tipo")));
    columna->addWidget(teclas_);
    ponerEncabezado(cabeza);

    connect(campo_, &QLineEdit::textChanged, this, [this](const QString& texto) {
        busqueda_ = texto;
        reconstruir();
    });
    connect(teclas_, &Teclas::elegida, this, [this](const QVariant& v) { elegirPestana(Pestana(v.toInt())); });

    // Starts without text because `armar()` writes it, so the footer must exist before the first
    // `reconstruir()`.
    pie_ = new PieDePanel(QStringLiteral("grid"), {}, this);
    ponerPie(pie_);
    reconstruir();
}

void PanelBiblioteca::resizeEvent(QResizeEvent* evento)
{
    MarcoDePanel::resizeEvent(evento);
    ponerCompacta();
}

void PanelBiblioteca::ponerCompacta()
{
    // Full cards while two rows of them fit under the header and over the footer; below
    // that the swatch and the hint give their height to the list.
    const double nombre = std::ceil(QFontMetricsF(Dibujo::fuente(11.5, QFont::Medium)).height());
    // The measure is always a full row with a one-line name, whatever the cards look like now.
    const double fila = altoDeFila(1, false, nombre);
    // The footer's height is taken off even while it is hidden. If it were not, hiding it would
    // free room, bring the full cards back and make the panel flip between the two forms.
    const double libre = height() - cabeza_->sizeHint().height() - pie_->heightForWidth(width());
    // With rows of 106 the full cards need 212 free; exactly 212 still keeps them.
    const bool compacta = libre < 2 * fila;
    // Most steps of a resize stay on the same side of the limit and need no new rows.
    if (compacta == compacta_)
        return;
    compacta_ = compacta;
    pie_->setVisible(!compacta_);
    // Waits for the next turn so that the rows are not replaced in the middle of the resize.
    QTimer::singleShot(0, this, &PanelBiblioteca::reconstruir);
}

int PanelBiblioteca::lineasDeNombre(const std::vector<Material>& par, bool compacta) const
{
    const QFontMetricsF medida(Dibujo::fuente(11.5, QFont::Medium));
    const double lineaNombre = std::ceil(medida.height());
    // Before the first layout the list has no width, and 260 stands in for it; a real width counts
    // as at least 200. At 260 a card is 114 wide, leaving its name 98 when full and 102 when
    // short.
    const double anchoDeLista = std::max(200, lista()->width() > 0 ? lista()->width() : 260);
    const double anchoDeFicha = (anchoDeLista - 2 * lado - hueco) / 2;
    const double dentro = compacta ? rellenoCorto : relleno;
    int lineas = 1;
    for (const Material& m : par) {
        const QRectF caja = medida.boundingRect(QRectF(0, 0, anchoDeFicha - 2 * dentro, 200), Qt::TextWordWrap,
                                                Catalogo::nombreMostrado(m));
        // The pair takes the larger count, held between 1 and 2, so both cards get the same
        // height. A text 30 high over lines of 15 counts 2, and so does one of 45.
        lineas = std::max(lineas, std::min(2, int(std::round(caja.height() / lineaNombre))));
    }
    return lineas;
}

double PanelBiblioteca::altoMinimo() const
{
    // The first row of short cards, whole, under the search box and the keys; the footer's
    // hint goes with the swatches.
    const std::vector<Material> materiales = elementos(pestana_, busqueda_);
    std::vector<Material> par(materiales.begin(), materiales.begin() + std::min<size_t>(2, materiales.size()));
    // With nothing to list the panel asks for no height of its own, as in the base class.
    if (par.empty())
        return 0;
    const double lineaNombre = std::ceil(QFontMetricsF(Dibujo::fuente(11.5, QFont::Medium)).height());
    // Measured as short cards even while full ones are showing, because those are what the panel
    // falls back to when it is low.
    return cabeza_->sizeHint().height() + altoDeFila(lineasDeNombre(par, true), true, lineaNombre);
}

void PanelBiblioteca::elegirPestana(Pestana pestana)
{
    // "Materiales" lists nothing here: it opens the whole catalogue and the list stays.
    if (pestana == Pestana::materiales) {
        modelo.ponerMostrandoCatalogo(true);
        return;
    }
    // Set before rebuilding, since `armar()` and `rectDe()` filter by it.
    pestana_ = pestana;
    teclas_->setValor(QVariant(int(pestana_)));
    reconstruir();
}

std::vector<Material> PanelBiblioteca::elementos(Pestana pestana, const QString& busqueda)
{
    std::vector<Material> lista;
    if (pestana == Pestana::materiales)
        return lista;
    // Materials has already returned, so whatever is not pieces here is openings.
    const Material::Clase clase = pestana == Pestana::piezas ? Material::Clase::tratamiento : Material::Clase::abertura;
    // Keeps the catalogue's order and matches the search anywhere in the name, ignoring case.
    // `armar()` and `rectDe()` both turn a position in this list into a row and a column, so the
    // same tab and text must give the same order.
    for (const Material& m : Catalogo::fabrica())
        if (m.clase == clase && (busqueda.isEmpty() || m.nombre.contains(busqueda, Qt::CaseInsensitive)))
            lista.push_back(m);
    return lista;
}

QString PanelBiblioteca::detalle(const Material& material)
{
    QString texto = Cifras::rotuloNrc(material.alfa);
    // A material without a price shows only its rating, with no separator left hanging.
    if (material.precio)
        texto += QStringLiteral(" · ") + Cifras::textoPrecio(material);
    return Idioma::traducir(texto);
}

bool PanelBiblioteca::enLaMano(const Material& material) const
{
    const Herramienta herramienta = modelo.herramienta();
    // These two ids have tools of their own, so the tool alone decides. Any other material is
    // placed with the piece tool, and its id must match too.
    if (material.id == QLatin1String("trampa"))
        return herramienta == Herramienta::trampa;
    if (material.id == QLatin1String("difusor"))
        return herramienta == Herramienta::difusor;
    return herramienta == Herramienta::pieza && modelo.materialDePieza() == material.id;
}

std::optional<QRectF> PanelBiblioteca::rectDe(const QString& clave) const
{
    const std::vector<Material> materiales = elementos(pestana_, busqueda_);
    for (size_t i = 0; i < materiales.size(); ++i) {
        if (materiales[i].id != clave)
            continue;
        // Two materials to a row: position 5 is in row 2, on the right. The row may not be in the
        // list if the rows have not been rebuilt since the filter changed, and then there is no
        // rectangle.
        const auto fila = lista()->rectDe(claveDeFila(int(i / 2)));
        if (!fila)
            return std::nullopt;
        // Asking for two cards is right for a lone last one as well: its position is even, so it
        // takes the left slot, which does not depend on the count.
        return tarjetasDe(*fila, 2)[i % 2];
    }
    return std::nullopt;
}

std::vector<RenglonDeLista> PanelBiblioteca::armar()
{
    pie_->setTexto(Idioma::formato(QStringLiteral("clic en una y luego junto a un muro · %lld en el catálogo"),
                                   {qint64(Catalogo::fabrica().size())}));
    std::vector<RenglonDeLista> renglones;
    const std::vector<Material> materiales = elementos(pestana_, busqueda_);
    if (materiales.empty()) {
        RenglonDeLista vacio;
        vacio.clave = QStringLiteral("vacio");
        // Adds up to 154: 30 of padding at each end and 94 between. The icon takes the first 28,
        // the title starts at 36 and the hint at 60, the offsets the painter uses.
        vacio.alto = 30 + 28 + 8 + 18 + 6 + 34 + 30;
        const QString titulo = Idioma::formato(QStringLiteral("Nada con «%@»"), {busqueda_});
        vacio.pintar = [titulo](QPainter& p, const QRectF& rect, bool) {
            const QRectF zona = rect.adjusted(lado, 30, -lado, -30);
            pintarIcono(p, QStringLiteral("search"), QPointF(zona.center().x() - 11, zona.top() + 3), 22,
                        Fichas::texto3().actual());
            p.setFont(Dibujo::fuente(13, QFont::DemiBold));
            p.setPen(Fichas::texto().actual());
            p.drawText(QRectF(zona.left(), zona.top() + 36, zona.width(), 18), Qt::AlignCenter, titulo);
            p.setFont(Dibujo::fuente(11.5));
            p.setPen(Fichas::texto2().actual());
            p.drawText(QRectF(zona.left(), zona.top() + 60, zona.width(), 36), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       Dibujo::t(QStringLiteral("Prueba con otra parte del nombre de la pieza o del material.")));
        };
        renglones.push_back(std::move(vacio));
    }

    const double lineaNombre = std::ceil(QFontMetricsF(Dibujo::fuente(11.5, QFont::Medium)).height());
    // Looked up once per rebuild and shared by every card.
    const QSet<QString> usados = Cifras::enUso(modelo.versionActiva());
    // Five materials make rows of two, two and one.
    for (size_t i = 0; i < materiales.size(); i += 2) {
        std::vector<Material> par{materiales[i]};
        if (i + 1 < materiales.size())
            par.push_back(materiales[i + 1]);
        // Copied into the row, so that it is painted in the form its height was worked out for
        // even if `compacta_` changes before the queued rebuild runs.
        const bool compacta = compacta_;
        const double dentro = compacta ? rellenoCorto : relleno;
        const int lineas = lineasDeNombre(par, compacta);
        struct Ficha {
            Material material;
            bool uso;
            bool mano;
            QString detalle;
        };
        std::vector<Ficha> fichas;
        for (const Material& m : par)
            fichas.push_back({m, usados.contains(m.id), enLaMano(m), detalle(m)});

        RenglonDeLista r;
        r.clave = claveDeFila(int(i / 2));
        // One name per card, in the same order as the rectangles `partes` returns.
        for (const Ficha& f : fichas)
            r.nombresDePartes.push_back(f.detalle.isEmpty() ? Catalogo::nombreMostrado(f.material)
                                                            : Catalogo::nombreMostrado(f.material) + QStringLiteral(" · ") + f.detalle);
        r.alto = altoDeFila(lineas, compacta, lineaNombre);
        // Each card takes the hover highlight of `Resaltable` over its own fill.
        r.partes = [cuantas = fichas.size()](const QRectF& rect) { return tarjetasDe(rect, cuantas); };
        r.radioDePartes = 7;
        // Use and hand are fixed when the row is built, while the pointer is read on each paint,
        // so hovering needs no rebuild.
        r.pintar = [this, fichas, lineaNombre, lineas, compacta, dentro](QPainter& p, const QRectF& rect, bool) {
            const auto punto = lista()->puntoEncima();
            const std::vector<QRectF> tarjetas = tarjetasDe(rect, fichas.size());
            for (size_t k = 0; k < fichas.size(); ++k) {
                const Ficha& f = fichas[k];
                const QRectF& tarjeta = tarjetas[k];
                const bool encima = punto && tarjeta.contains(*punto);
                // Being in use wins over hovering for the fill; the border below is chosen
                // separately, so a card both in use and in hand shows the tinted fill with the
                // thick accent edge.
                const QColor relleno_ = f.uso ? Dibujo::acento(0.12)
                                        : encima ? Fichas::control().actual()
                                                 : Fichas::inset().actual();
                p.setPen(Qt::NoPen);
                p.setBrush(relleno_);
                p.drawRoundedRect(tarjeta.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
                if (f.mano) {
                    p.setPen(QPen(Dibujo::acento(), 2));
                    p.setBrush(Qt::NoBrush);
                    // Half the pen's width is taken in on each side, 1 for the pen of 2 and 0.5
                    // for the pen of 1, so the stroke stays inside the card.
                    p.drawRoundedRect(tarjeta.adjusted(1, 1, -1, -1), 7, 7);
                } else {
                    p.setPen(QPen(f.uso ? Dibujo::acento(0.38) : Fichas::filete().actual(), 1));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(tarjeta.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
                }
                const QRectF interior = tarjeta.adjusted(dentro, dentro, -dentro, -dentro);
                double arriba = interior.top();
                if (!compacta) {
                    const QRectF caja(interior.left(), interior.top(), interior.width(), muestra);
                    Dibujo::caja(p, caja, 5, Fichas::control().actual());
                    Dibujo::caja(p, QRectF(caja.center().x() - 11, caja.center().y() - 4.5, 22, 9), 2, colorDeMuestra());
                    arriba = caja.bottom() + 6;
                }
                p.setFont(Dibujo::fuente(11.5, QFont::Medium));
                p.setPen(Fichas::texto().actual());
                // Both cards reserve the pair's line count, so their detail lines sit level even
                // when one name is shorter.
                const QRectF nombre(interior.left(), arriba, interior.width(), lineas * lineaNombre);
                p.drawText(nombre, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, Catalogo::nombreMostrado(f.material));
                p.setFont(Dibujo::fuente(9.5));
                p.setPen(Fichas::texto3().actual());
                const QRectF linea(interior.left(), nombre.bottom() + (compacta ? 4 : 6), interior.width(), 13);
                p.drawText(linea, Qt::AlignLeft | Qt::AlignVCenter,
                           Elision::elidir(p.fontMetrics(), f.detalle, Qt::ElideRight, int(linea.width())));
            }
        };
        // The rectangles are looked up by id at the moment of the click, not when the row was
        // built. A click in the gap between cards or beside them matches none and does nothing.
        r.clicEn = [this, par](QPointF en) {
            for (const Material& m : par)
                if (const auto rect = rectDe(m.id); rect && rect->contains(en)) {
                    modelo.traerDeLaBiblioteca(m);
                    return;
                }
        };
        renglones.push_back(std::move(r));
    }
    return renglones;
}
