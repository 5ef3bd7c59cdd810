/*
 * Shows the tools of the current view as a column of buttons, and beside it a popover with the
 * variants of the tools that have some. The model holds the state: clicks only write the chosen
 * tool, the open popover or the chosen variant to it, and its signals bring the column and the
 * popover up to date. CajaDeHerramientas owns the decision of when and where the popover shows;
 * MenuDeVariantes fills it for the tool it was given. In both, zone ids are numbers cast from and
 * back to enum values, so the order of the tables matters.
 */
#include "Pantallas/Estudio/CajaDeHerramientas.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QMouseEvent>

using Dibujo::acento;

namespace {

// The column is 44 wide: a 32 button with 6 on either side.
constexpr double anchoCaja = 44, lado = 32, margen = 6, entre = 2;
// The popover's card and the room around it for its shadow.
constexpr double anchoMenu = 230, sombra = 16;

// With no project open the tools are those for acondicionamiento, so the column still has a
// defined set to ask the view for.
Trabajo trabajoDe(const EstudioFacade& m)
{
    const Proyecto* p = m.proyecto();
    return p ? p->trabajo : Trabajo::acondicionamiento;
}

} // namespace

CajaDeHerramientas::CajaDeHerramientas(EstudioFacade& modelo, QWidget* capa, QWidget* padre)
    : Tablero(padre), modelo(modelo), capa_(capa)
{
    setObjectName(QStringLiteral("CajaDeHerramientas"));
    setFixedWidth(int(anchoCaja));
    // The popover is a child of capa_, not of this box, because a child would be clipped to the 44
    // px column.
    menu_ = new MenuDeVariantes(modelo, capa_);
    menu_->hide();
    seguir(&modelo, &EstudioFacade::vistaCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio,
           &EstudioFacade::herramientaPorVistaCambio, &EstudioFacade::mostrandoRuidoCambio,
           &EstudioFacade::mostrandoHallazgosCambio, &EstudioFacade::pestanaDeDisenoCambio,
           &EstudioFacade::barridoAbiertoCambio);
    // variantesAbiertasCambio is what opens and shuts the popover: actualizar() ends in
    // colocarMenu(), which reads the state from the model. The list deduces one type, so a signal
    // added here needs the same signature as the others.
    for (auto senal : {&EstudioFacade::vistaCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio,
                       &EstudioFacade::herramientaPorVistaCambio, &EstudioFacade::variantesAbiertasCambio,
                       &EstudioFacade::mostrandoRuidoCambio, &EstudioFacade::mostrandoHallazgosCambio,
                       &EstudioFacade::pestanaDeDisenoCambio})
        connect(&modelo, senal, this, &CajaDeHerramientas::actualizar);
    actualizar();
}

// Must agree with the cases in MenuDeVariantes::renglones() and clic(); a tool accepted here
// without a case there would open a popover with no rows.
bool CajaDeHerramientas::tieneVariantes(Vista vista, Herramienta h)
{
    return vista == Vista::recinto && (h == Herramienta::abertura || h == Herramienta::cota || h == Herramienta::bocina);
}

// When the canvas shows something other than the plan, only the probe is kept. Groups left empty
// are dropped, so they leave no separator behind, and an empty result makes actualizar() hide the
// box.
std::vector<std::vector<Herramienta>> CajaDeHerramientas::grupos() const
{
    const bool soloSonda = modelo.contenidoDelLienzo() != EstudioFacade::ContenidoDelLienzo::plano;
    std::vector<std::vector<Herramienta>> r;
    for (const Vista::Grupo& g : modelo.vista().grupos(trabajoDe(modelo))) {
        std::vector<Herramienta> hs;
        for (Herramienta h : g.herramientas)
            if (!soloSonda || h == Herramienta::sonda)
                hs.push_back(h);
        if (!hs.empty())
            r.push_back(std::move(hs));
    }
    return r;
}

void CajaDeHerramientas::actualizar()
{
    // With no group left the box takes no room at all.
    setVisible(!grupos().empty());
    refrescar();
    colocarMenu();
}

// Stacks the buttons from the top and puts a line between groups. With two tools in the first
// group, the buttons start at 6 and 40 and y ends at 74; the line goes at 79 and the next group
// starts at 87, which leaves 7 clear on each side of the line.
void CajaDeHerramientas::colocar()
{
    zonas_.clear();
    separadores_.clear();
    double y = margen;
    bool primero = true;
    for (const auto& grupo : grupos()) {
        if (!primero) {
            separadores_.push_back(QRectF(4, y + 5, anchoCaja - 8, 1));
            y += 11 + entre;
        }
        primero = false;
        for (Herramienta h : grupo) {
            QString ayuda = Idioma::traducir(h.nombre()) + QStringLiteral(" (") + h.tecla() + QStringLiteral(")");
            if (tieneVariantes(modelo.vista(), h))
                ayuda += Idioma::traducir(QStringLiteral(" · mantén apretado para ver sus variantes"));
            // The zone's id is the tool's own case, which clic(), clicDerecho(), presionLarga()
            // and paintEvent() turn back into a tool.
            zonas_.push_back({int(Herramienta::Caso(h)), QRectF(margen, y, lado, lado), ayuda, true,
                              Idioma::traducir(h.nombre()), true, true, 7, nullptr, Accesible::Eleccion::opcion,
                              modelo.herramienta() == h});
            y += lado + entre;
        }
    }
}

void CajaDeHerramientas::clic(int id, QMouseEvent*)
{
    modelo.ponerHerramienta(Herramienta(Herramienta::Caso(id)));
    // A plain click on a tool also shuts an open popover, whichever tool it belonged to.
    if (modelo.variantesAbiertas())
        modelo.ponerVariantesAbiertas(std::nullopt);
}

// Shared by right click and long press. The tool becomes the current one before its popover opens,
// so the variant picked there applies to the tool in hand. Tools without variants are left alone
// and not even selected.
void CajaDeHerramientas::abrirVariantes(Herramienta h)
{
    if (!tieneVariantes(modelo.vista(), h))
        return;
    modelo.ponerHerramienta(h);
    modelo.ponerVariantesAbiertas(h);
}

void CajaDeHerramientas::clicDerecho(int id, QMouseEvent*) { abrirVariantes(Herramienta(Herramienta::Caso(id))); }

void CajaDeHerramientas::presionLarga(int id) { abrirVariantes(Herramienta(Herramienta::Caso(id))); }

// Brings the popover in line with the model: hides it when nothing is open, the box is hidden or
// the tool has no button, and otherwise puts it beside its button. It has to run again whenever
// the box moves, resizes or is shown, since the popover has another parent and does not follow by
// itself.
void CajaDeHerramientas::colocarMenu()
{
    const auto abierta = modelo.variantesAbiertas();
    QRectF boton;
    if (abierta && isVisible())
        boton = zona(int(Herramienta::Caso(*abierta)));
    if (boton.isEmpty()) {
        menu_->hide();
        return;
    }
    // The tool goes in before sizeHint() is read, because the height depends on its number of
    // rows.
    menu_->ponerHerramienta(*abierta);
    // Buttons start at 6, so 42 more puts the popover at 48, 4 px clear of the column. mapTo()
    // requires capa_ to be an ancestor of this box.
    const QPoint esquina = mapTo(capa_, (boton.topLeft() + QPointF(42, -4)).toPoint());
    menu_->setGeometry(QRect(esquina, menu_->sizeHint()));
    menu_->show();
    menu_->raise();
}

void CajaDeHerramientas::moveEvent(QMoveEvent* e)
{
    Tablero::moveEvent(e);
    colocarMenu();
}

void CajaDeHerramientas::resizeEvent(QResizeEvent* e)
{
    Tablero::resizeEvent(e);
    colocarMenu();
}

// A popover asked for before the window was shown (the start-up options) opens with it.
void CajaDeHerramientas::showEvent(QShowEvent* e)
{
    Tablero::showEvent(e);
    colocarMenu();
}

void CajaDeHerramientas::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.fillRect(rect(), Fichas::sombra(0.18).actual());
    for (const QRectF& s : separadores_)
        p.fillRect(s, Fichas::filete().actual());
    const Herramienta actual = modelo.herramienta();
    p.setRenderHint(QPainter::Antialiasing);
    for (const Zona& z : zonas_) {
        const Herramienta h(Herramienta::Caso(z.id));
        const bool activa = h == actual;
        const bool sobre = z.id == encima_;
        // The current tool gets its full tint at once; the others use the strength resalte()
        // gives, and nothing is drawn at 0.
        if (const double f = activa ? 1 : resalte(z.id); f > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(activa ? acento(0.12) : Dibujo::conOpacidad(Fichas::control().actual(), f));
            p.drawRoundedRect(z.rect, 7, 7);
        }
        const QColor color = activa ? Fichas::acentoTexto().actual() : sobre ? Fichas::texto().actual() : Fichas::texto3().actual();
        Pintura::icono(p, h.icono(), z.rect.center(), 15, color);
        if (tieneVariantes(modelo.vista(), h)) {
            // Marks tools with variants by a small corner triangle, 3 px in from the button's
            // edges. For a button at (6, 6) its corners are (35, 31), (35, 35) and (31, 35).
            const QPointF e = z.rect.bottomRight() - QPointF(3, 3);
            QPolygonF tri({e + QPointF(0, -4), e, e + QPointF(-4, 0)});
            p.setBrush(Fichas::texto3().actual());
            p.drawPolygon(tri);
        }
    }
    Pintura::filete(p, rect(), Qt::RightEdge, Fichas::filete().actual());
}

// ---- MenuDeVariantes ----

namespace {
// The two tables run in parallel: a key's value is its index here, used to name the system, to set
// it and to find the current one. Entries must be added to both at the same place, and the
// constructor's loop count of 4 raised.
const SistemaDeBocinas sistemas[] = {SistemaDeBocinas::estereo, SistemaDeBocinas::dosUno, SistemaDeBocinas::cincoUno,
                                     SistemaDeBocinas::sieteUno};
const char* const nombresDeSistema[] = {"2.0", "2.1", "5.1", "7.1"};
} // namespace

MenuDeVariantes::MenuDeVariantes(EstudioFacade& modelo, QWidget* padre)
    : Tablero(padre), modelo(modelo), sistemas_(new Teclas(this))
{
    setObjectName(QStringLiteral("MenuDeVariantes"));
    seguir(&modelo, &EstudioFacade::opcionesDeDibujoCambio, &EstudioFacade::abiertosCambio,
           &EstudioFacade::seleccionCambio, &EstudioFacade::activoIDCambio);
    QList<Opcion> opciones;
    for (int i = 0; i < 4; ++i)
        opciones.append({QVariant(i), QString::fromUtf8(nombresDeSistema[i])});
    sistemas_->setOpciones(opciones);
    // Choosing a system leaves the popover open, so a range can follow in the same visit.
    connect(sistemas_, &Teclas::elegida, this, [this](const QVariant& v) { this->modelo.cambiarSistema(sistemas[v.toInt()]); });
    // The system can change with the project, so the pressed key is worked out again on these
    // signals.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &MenuDeVariantes::refrescarSistema);
    refrescarSistema();
}

// The popover is one widget reused for each tool, so a change of tool means a new size, the system
// keys shown or hidden, and a repaint. The same tool again needs none of this.
void MenuDeVariantes::ponerHerramienta(Herramienta h)
{
    if (h == herramienta_)
        return;
    herramienta_ = h;
    resize(sizeHint());
    refrescarSistema();
    refrescar();
}

// Presses the key of the project's system, or stereo with no project. The key is the system's
// index in the table: cincoUno is third, so 2. A system absent from the table would give 4, a
// value no key has.
void MenuDeVariantes::refrescarSistema()
{
    const Proyecto* pr = modelo.proyecto();
    const SistemaDeBocinas actual = pr ? pr->recinto().sistema : SistemaDeBocinas::estereo;
    sistemas_->setValor(int(std::find(std::begin(sistemas), std::end(sistemas), actual) - std::begin(sistemas)));
    sistemas_->setVisible(herramienta_ == Herramienta::bocina);
    sistemas_->resize(sistemas_->sizeHint());
    // The keys sit at (13, 28), just under the title. alto(), colocar() and the legend in
    // paintEvent() all count on this position and on a row 24 high.
    sistemas_->move(5 + 8, 5 + 4 + 14 + 3 + 2);
}

QString MenuDeVariantes::titulo() const
{
    return herramienta_ == Herramienta::bocina ? QStringLiteral("Sistema de bocinas") : herramienta_.nombre();
}

// The ranges listed act on the selected speaker if there is one, and otherwise on the next to be
// placed; this line tells the user which.
QString MenuDeVariantes::leyenda() const
{
    if (const auto b = modelo.bocinaElegida())
        return Idioma::formato(QStringLiteral("Rango de la bocina %@"), {Idioma::traducir(Bocina::nombre(b->letra))});
    return Idioma::traducir(QStringLiteral("Rango de la que sigue"));
}

// Builds the rows from the model on each call, so the mark on the chosen one is current. clic()
// casts a row's position straight to the matching enum, so the order of rows in each case must be
// that of the enum's values.
std::vector<MenuDeVariantes::Renglon> MenuDeVariantes::renglones() const
{
    std::vector<Renglon> r;
    switch (herramienta_) {
    case Herramienta::abertura: {
        const struct { Abertura::Tipo tipo; const char* icono; const char* ayuda; } filas[] = {
            {Abertura::Tipo::ventana, "ventana", "Con vidrio, en el muro"},
            {Abertura::Tipo::puerta, "edit", "Con su hoja, al piso"},
            {Abertura::Tipo::vano, "contraer", "Paso abierto a otro cuarto, sin puerta ni vidrio"},
            {Abertura::Tipo::domo, "sun", "Tragaluz en el techo"},
        };
        for (const auto& f : filas) {
            // The size shown comes from the model's own opening of that type, so the row cannot
            // drift from what the model defines.
            const Abertura a = EstudioFacade::aberturaDeTipo(f.tipo);
            r.push_back({QString::fromUtf8(f.icono), Idioma::traducir(Abertura::nombre(f.tipo)),
                         Formato::m(a.ancho, 2) + QStringLiteral(" × ") + Formato::m(a.alto, 2),
                         Idioma::traducir(QString::fromUtf8(f.ayuda)), modelo.aberturaNueva().tipo == f.tipo});
        }
        break;
    }
    case Herramienta::cota:
        r.push_back({QStringLiteral("regla"), Idioma::traducir(QStringLiteral("Lineal")), Idioma::traducir(QStringLiteral("dos clics")),
                     {}, modelo.tipoDeCota() == Cota::Tipo::lineal});
        r.push_back({QStringLiteral("regla"), Idioma::traducir(QStringLiteral("Encadenada")),
                     Idioma::traducir(QStringLiteral("clic por tramo")), {}, modelo.tipoDeCota() == Cota::Tipo::encadenada});
        break;
    case Herramienta::bocina: {
        const auto foco = modelo.rangoEnFoco();
        const struct { Bocina::Rango rango; const char* nombre; const char* detalle; } filas[] = {
            {Bocina::Rango::amplio, "Amplio rango", "completo"},
            {Bocina::Rango::satelite, "Satélite", "desde 80 Hz"},
            {Bocina::Rango::sub, "Subwoofer", "hasta 120 Hz"},
        };
        for (const auto& f : filas)
            r.push_back({QStringLiteral("spk"), Idioma::traducir(QString::fromUtf8(f.nombre)),
                         Idioma::traducir(QString::fromUtf8(f.detalle)), {}, foco == f.rango});
        break;
    }
    default:
        break;
    }
    return r;
}

// Card height without the shadow. Openings: 26 for the title, 4 rows of 30 and 5 below make 151.
// Speakers: 26, then 53 for the system keys and the legend, 3 rows of 30 and 5 make 174. It has to
// follow the steps in colocar().
double MenuDeVariantes::alto() const
{
    double h = 5 + 4 + 14 + 3;
    if (herramienta_ == Herramienta::bocina)
        h += 2 + 24 + 6 + 2 + 2 + 14 + 3;
    h += double(renglones().size()) * (28 + 2);
    return h + 5;
}

// The widget is larger than the card by the shadow's room: for openings, 246 by 167 around a card
// of 230 by 151.
QSize MenuDeVariantes::sizeHint() const { return QSize(int(anchoMenu + sombra), int(alto() + sombra)); }

// Rows start at 28, or at 79 for speakers, below the keys and the legend, and follow every 30.
// Each id is fila plus the row's index, so subtracting fila gives the index back.
void MenuDeVariantes::colocar()
{
    zonas_.clear();
    double y = 5 + 4 + 14 + 3 + 2;
    if (herramienta_ == Herramienta::bocina)
        y += 24 + 6 + 2 + 2 + 14 + 3;
    const auto filas = renglones();
    for (size_t i = 0; i < filas.size(); ++i) {
        zonas_.push_back({fila + int(i), QRectF(5, y, anchoMenu - 10, 28), filas[i].ayuda, true,
                          filas[i].nombre, true, true, 7});
        y += 28 + 2;
    }
}

// Clears the state in the model; the popover then hides when CajaDeHerramientas hears the signal.
void MenuDeVariantes::cerrar()
{
    if (modelo.variantesAbiertas())
        modelo.ponerVariantesAbiertas(std::nullopt);
}

// Applies the row to whatever the popover's tool is, then closes it. Choosing a speaker range
// closes it too, unlike choosing a system.
void MenuDeVariantes::clic(int id, QMouseEvent*)
{
    const int i = id - fila;
    switch (herramienta_) {
    case Herramienta::abertura:
        modelo.elegirTipoDeAbertura(Abertura::Tipo(i));
        break;
    case Herramienta::cota:
        modelo.elegirTipoDeCota(Cota::Tipo(i));
        break;
    case Herramienta::bocina:
        modelo.elegirRangoDeBocina(Bocina::Rango(i));
        break;
    default:
        return;
    }
    cerrar();
}

void MenuDeVariantes::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tarjeta(0.5, 0.5, anchoMenu - 1, alto() - 1);
    // A soft shadow below the card: black at 50 % spread over its blur.
    for (int i = 0; i < 6; ++i) {
        p.setPen(Qt::NoPen);
        // Each pass is black at alpha 14 of 255, about 5 %. The passes grow by 1 px a side, so the
        // shade is deepest where all six overlap, about 29 %, and fades outwards. The lowest
        // reaches 11 px under the card, within the 16 that sizeHint() adds.
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawRoundedRect(tarjeta.translated(0, 6).adjusted(-i, -i + 2, i, i), 9 + i, 9 + i);
    }
    p.setBrush(Fichas::panel().actual());
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.drawRoundedRect(tarjeta, 9, 9);

    Pintura::versalitas(p, QRectF(5 + 8, 5 + 4, anchoMenu - 26, 14), titulo(), 9, Fichas::texto3().actual(), 0.07);
    // Indexed by the ids colocar() has just made from the same renglones(); the model must not
    // change between the two calls, or the index could miss the list.
    const auto filas = renglones();
    for (const Zona& z : zonas_) {
        const Renglon& r = filas[size_t(z.id - fila)];
        if (const double f = r.elegido ? 1 : resalte(z.id); f > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(r.elegido ? acento(0.12) : Dibujo::conOpacidad(Fichas::control().actual(), f));
            p.drawRoundedRect(z.rect, 7, 7);
        }
        const QColor tinta = r.elegido ? Fichas::acentoTexto().actual() : Fichas::texto().actual();
        Pintura::icono(p, r.icono, QPointF(z.rect.left() + 8 + 6.5, z.rect.center().y()), 13,
                       r.elegido ? Fichas::acentoTexto().actual() : Fichas::texto2().actual());
        p.setFont(Dibujo::fuente(12));
        p.setPen(tinta);
        // The name starts 30 into the row and the detail ends 8 before its right edge. Neither is
        // cut, so a new pair of texts must fit together in the 182 that remain of 220.
        p.drawText(z.rect.adjusted(8 + 13 + 9, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, r.nombre);
        p.setFont(Dibujo::fuente(10, QFont::Normal));
        p.setPen(Fichas::texto3().actual());
        p.drawText(z.rect.adjusted(0, 0, -8, 0), Qt::AlignVCenter | Qt::AlignRight, r.detalle);
    }
    if (herramienta_ == Herramienta::bocina)
        Pintura::versalitas(p, QRectF(5 + 8, 5 + 4 + 14 + 3 + 2 + 24 + 6 + 2, anchoMenu - 26, 14), leyenda(), 9,
                            Fichas::texto3().actual(), 0.07);
}
