/*
 * Draws the open projects as a row of tabs, with renaming in place, a colour palette and the
 * active project's path at the right. The paint lays out first: a tab gets three zones whose ids
 * come in fours, so `clic` can work out the tab and the part from one number. Projects are read
 * from the model on each pass, and edits go back to it by project id. `editando_` holds a value
 * while a name is being edited, and the ways an edit can end all meet in `terminar`. The palette
 * reports its choice through a callback, which colours the project and closes it.
 */
#include "Pantallas/Estudio/PestanasDeProyecto.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/Regiones.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

constexpr double alto = 34;

// The two arrays run in step: a position here is the swatch's zone id in the palette and the place
// of its name below. A new colour has to go into both, and into the palette's count of 8.
const ColorDeProyecto colores[] = {ColorDeProyecto::violeta, ColorDeProyecto::azul, ColorDeProyecto::turquesa,
                                   ColorDeProyecto::verde, ColorDeProyecto::ambar, ColorDeProyecto::rojo,
                                   ColorDeProyecto::rosa, ColorDeProyecto::gris};
const char* const nombresDeColor[] = {"Violeta", "Azul", "Turquesa", "Verde", "Ámbar", "Rojo", "Rosa", "Gris"};

} // namespace

PestanasDeProyecto::PestanasDeProyecto(EstudioFacade& modelo, QWidget* padre) : Tablero(padre), modelo(modelo)
{
    setObjectName(QStringLiteral("PestanasDeProyecto"));
    setFixedHeight(int(alto));
    seguir(&modelo, &EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::pesoDelArchivoCambio);
    // Whether a project is saved is known by `EnDisco` and not by the model's own signals, so the
    // unsaved dot needs this one too.
    seguir(&EnDisco::de(modelo), &EnDisco::sinGuardarCambio);
    // A tab that closes while its name is edited drops the edit.
    connect(&modelo, &EstudioFacade::abiertosCambio, this, [this] {
        if (editando_ && !std::any_of(this->modelo.abiertos().begin(), this->modelo.abiertos().end(),
                                      [&](const EstudioFacade::Abierto& a) { return a.proyecto.id == *editando_; }))
            terminar(false);
    });
}

double PestanasDeProyecto::anchoDe(int i) const
{
    const QFont f = Dibujo::fuente(12);
    const QString nombre = Nombres::delProyecto(modelo.abiertos()[size_t(i)].proyecto);
    // 66 go around the name: 31 for the margin, dot and gap before it and 35 for the gap, close
    // button and margin after it. A name of 100 makes a tab of 166, one of 40 is raised to 140,
    // and one over 154 is cut to fit 220.
    return std::clamp(7 + 20 + 4 + Pintura::ancho(f, nombre) + 8 + 20 + 7, 140.0, 220.0);
}

// The path shown at the right of the tabs, empty when no project is active. A project with no file
// shows a path put together from its name.
QString PestanasDeProyecto::ubicacion() const
{
    const EstudioFacade::Abierto* a = modelo.activo();
    if (!a)
        return {};
    QString texto;
    if (a->archivo)
        texto = QString(*a->archivo).replace(QDir::homePath(), QStringLiteral("~"));
    else
        texto = QStringLiteral("~/Quilvano/") + a->proyecto.nombre + QStringLiteral(".qlv");
    // A path is the same in every language.
    return texto;
}

void PestanasDeProyecto::colocar()
{
    zonas_.clear();
    double x = 0;
    const auto& abiertos = modelo.abiertos();
    for (int i = 0; i < int(abiertos.size()); ++i) {
        const double w = anchoDe(i);
        const QRectF tab(x, 0, w, alto);
        // An unsaved tab says so to the pointer and to a screen reader as well as in paint.
        const QString nombre = Nombres::delProyecto(abiertos[size_t(i)].proyecto);
        const bool sinGuardar = EnDisco::sinGuardar(modelo, abiertos[size_t(i)].proyecto.id);
        const QString aviso = Idioma::traducir(QStringLiteral("Sus últimos cambios no están guardados"));
        // The tab's zone covers its whole width, so the dot and the close button, added after it,
        // lie inside it. On an unsaved tab the warning takes the place of the renaming hint.
        zonas_.push_back({pestana(i), tab,
                          sinGuardar ? aviso : Idioma::traducir(QStringLiteral("Doble clic para cambiar el nombre")), true,
                          sinGuardar ? nombre + QStringLiteral(" · ") + aviso : nombre, true, true, 0, nullptr,
                          Accesible::Eleccion::pestana, abiertos[size_t(i)].proyecto.id == modelo.activoID()});
        // Every tab has a dot and a close button: each says whose it is.
        Zona color{punto(i), QRectF(x + 7, alto / 2 - 10, 20, 20), Idioma::traducir(QStringLiteral("Color del proyecto"))};
        color.nombre = color.ayuda + QStringLiteral(" · ") + nombre;
        zonas_.push_back(color);
        Zona cerrar{cierre(i), QRectF(x + w - 7 - 20, alto / 2 - 10, 20, 20), Idioma::traducir(QStringLiteral("Cerrar la pestaña"))};
        cerrar.nombre = cerrar.ayuda + QStringLiteral(" · ") + nombre;
        zonas_.push_back(cerrar);
        x += w;
    }
    // `x` is now the sum of the tab widths, so with nothing open the button sits at the left edge.
    zonas_.push_back({nuevo, QRectF(x, 0, 34, alto), Idioma::traducir(QStringLiteral("Proyecto nuevo"))});
}

void PestanasDeProyecto::clic(int id, QMouseEvent*)
{
    // Handled before the division below, since this id belongs to no tab. With the hook unset the
    // button does nothing.
    if (id == nuevo) {
        if (const auto& nuevoProyecto = Regiones::ganchos().proyectoNuevo)
            nuevoProyecto();
        return;
    }
    // Four ids to a tab, three of them in use: 9 is tab 2, part 1, its colour dot.
    const int i = id / 4;
    const auto& abiertos = modelo.abiertos();
    if (i < 0 || i >= int(abiertos.size()))
        return;
    // Copied out, because closing the tab changes the list it is read from.
    const QUuid proyecto = abiertos[size_t(i)].proyecto.id;
    switch (id % 4) {
    case 0: modelo.ponerActivoID(proyecto); break;
    case 1: abrirPaleta(i); break;
    case 2: modelo.cerrarPestana(proyecto); break;
    }
}

void PestanasDeProyecto::dobleClic(int id, QMouseEvent* evento)
{
    // Only the body of a tab starts a rename. On the other zones the second press counts as one
    // more click, so quick clicks are not lost.
    if (id == nuevo || id % 4 != 0)
        return clic(id, evento);
    const int i = id / 4;
    if (i >= int(modelo.abiertos().size()))
        return;
    modelo.ponerActivoID(modelo.abiertos()[size_t(i)].proyecto.id);
    editar(i);
}

// Opens the name field over tab `i`. The index must be valid, as it isn't checked here, and the
// tab must have been laid out, since the field takes its place from the tab's zone.
void PestanasDeProyecto::editar(int i)
{
    const Proyecto& p = modelo.abiertos()[size_t(i)].proyecto;
    // Kept by id, since an index could point at another project once a tab closes.
    editando_ = p.id;
    // Made once and then reused: `terminar` hides the field and doesn't delete it.
    if (!campo_) {
        campo_ = new QLineEdit(this);
        campo_->setObjectName(QStringLiteral("nombreDePestana"));
        campo_->setFrame(false);
        campo_->installEventFilter(this);
        connect(campo_, &QLineEdit::returnPressed, this, [this] { terminar(true); });
    }
    campo_->setFont(Dibujo::fuente(12));
    // Set at each opening, so the field takes the theme and accent colours of the moment.
    campo_->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 5px; padding: 0 5px; }")
                              .arg(QColor(Fichas::inset().actual()).name(QColor::HexArgb),
                                   QColor(Fichas::texto().actual()).name(QColor::HexArgb),
                                   Dibujo::acento(0.38).name(QColor::HexArgb)));
    campo_->setText(Nombres::delProyecto(p));
    const QRectF tab = zona(pestana(i));
    // Covers the space of the painted name, between the dot and the close button: 100 wide in a
    // tab of 166.
    campo_->setGeometry(QRectF(tab.left() + 7 + 20 + 4, alto / 2 - 11, tab.width() - 7 - 20 - 4 - 8 - 20 - 7, 22).toRect());
    campo_->show();
    campo_->selectAll();
    // With the focus here, leaving the field is what ends the edit, through `eventFilter`.
    campo_->setFocus();
    update();
}

// Ends the edit in progress, if there is one. With `aplicar` the typed name goes to the model;
// without it, the name stays as it was.
void PestanasDeProyecto::terminar(bool aplicar)
{
    if (!editando_)
        return;
    const QUuid id = *editando_;
    // Cleared before the field is hidden. Hiding it takes its focus away, and the event filter
    // would otherwise see an edit still open and end it a second time.
    editando_.reset();
    // Spaces and tabs at the ends go; line breaks stay.
    QString nombre = campo_->text();
    while (!nombre.isEmpty() && (nombre.front() == u' ' || nombre.front() == u'\t'))
        nombre.remove(0, 1);
    while (!nombre.isEmpty() && (nombre.back() == u' ' || nombre.back() == u'\t'))
        nombre.chop(1);
    campo_->hide();
    update();
    // A name of nothing but spaces and tabs is empty by now and leaves the old one in place.
    if (!aplicar || nombre.isEmpty())
        return;
    // Found by id, so a project closed in the meantime matches nothing, and a name left as it was
    // causes no rename.
    for (const auto& a : modelo.abiertos())
        if (a.proyecto.id == id && Nombres::delProyecto(a.proyecto) != nombre)
            modelo.renombrar(id, nombre);
}

bool PestanasDeProyecto::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == campo_) {
        if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            // Escape drops the edit and goes no further, so neither the field nor the base class
            // acts on it.
            terminar(false);
            return true;
        }
        // Leaving the field keeps what was typed. The event still passes on, as the field needs it
        // to give up its focus.
        if (evento->type() == QEvent::FocusOut && editando_)
            terminar(true);
    }
    return Tablero::eventFilter(objeto, evento);
}

void PestanasDeProyecto::abrirPaleta(int i)
{
    const Proyecto& p = modelo.abiertos()[size_t(i)].proyecto;
    // Copied for the callback, which runs when a colour is picked, after this method has returned.
    const QUuid id = p.id;
    auto* paleta = new PaletaDeColores(p.color, [this, id](std::optional<ColorDeProyecto> color) {
        modelo.pintar(id, color);
        if (paleta_)
            paleta_->close();
    }, this);
    paleta->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // A popup closes on a choice or on a click outside it, and closing also deletes it; the next
    // opening makes a new one.
    paleta->setAttribute(Qt::WA_DeleteOnClose);
    paleta_ = paleta;
    const QRectF dot = zona(punto(i));
    paleta->resize(paleta->sizeHint());
    // A popup is placed in screen coordinates: its left edge on the dot's, 4 below it.
    paleta->move(mapToGlobal(QPoint(int(dot.left()), int(dot.bottom()) + 4)));
    paleta->show();
    // The keyboard goes into it, on the colour the project has: a screen reader finds the
    // palette there, and the arrows go on from it.
    const auto actual = p.color ? std::find(std::begin(colores), std::end(colores), *p.color) : std::end(colores);
    // The place in `colores` is the swatch's zone id, so a project in the second colour puts the
    // focus on zone 1, and one without a colour on the last row.
    const int elegido = actual != std::end(colores) ? int(actual - std::begin(colores)) : PaletaDeColores::sinColor;
    if (TeclaDeZona* tecla = paleta->teclaDe(elegido))
        tecla->setFocus(Qt::PopupFocusReason);
}

void PestanasDeProyecto::resizeEvent(QResizeEvent* e)
{
    Tablero::resizeEvent(e);
    // The field keeps the geometry it was given on opening, so a resize ends the edit and keeps
    // the typed name.
    if (editando_)
        terminar(true);
}

void PestanasDeProyecto::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::marco().actual());
    const auto& abiertos = modelo.abiertos();
    const auto activo = modelo.activoID();
    for (int i = 0; i < int(abiertos.size()); ++i) {
        const Proyecto& pr = abiertos[size_t(i)].proyecto;
        const QRectF tab = ya(pestana(i));
        const bool activa = activo == pr.id;
        // The ids of one tab are consecutive, so this range holds over its body, its dot and its
        // close button.
        const bool sobre = encima_ >= pestana(i) && encima_ <= cierre(i);
        if (activa)
            p.fillRect(tab, Fichas::region().actual());
        else if (const double f = resalte(pestana(i)); f > 0)
            p.fillRect(tab, Dibujo::conOpacidad(Fichas::control().actual(), 0.7 * f));
        // The project's own colour comes first; without one, the accent on the active tab and a
        // muted tone on the others.
        const QColor tinta = pr.color ? QColor(Fichas::color(*pr.color).actual())
                                      : activa ? Dibujo::acento() : QColor(Fichas::texto3().actual());
        if (activa)
            p.fillRect(QRectF(tab.left(), 0, tab.width(), 2), tinta);
        // The colour dot, with a glow on the active tab.
        const QRectF dot = ya(punto(i));
        if (encima_ == punto(i) || (paleta_ && paleta_->isVisible())) {
            p.setPen(Qt::NoPen);
            p.setBrush(Fichas::control2().actual());
            p.drawEllipse(dot);
        }
        if (activa) {
            // Four discs from the widest in, each less faint than the one before: radius 8.5 at
            // about 0.04 opacity, down to 5.5 at 0.175. They overlap, so the glow grows towards
            // the dot.
            for (int k = 4; k > 0; --k) {
                p.setPen(Qt::NoPen);
                p.setBrush(Dibujo::conOpacidad(tinta, 0.7 / 4 / k));
                p.drawEllipse(dot.center(), 4.5 + k, 4.5 + k);
            }
        }
        p.setPen(Qt::NoPen);
        p.setBrush(Dibujo::conOpacidad(tinta, !activa && !pr.color ? 0.8 : 1.0));
        p.drawEllipse(dot.center(), 4.5, 4.5);
        // The name, unless it is being edited.
        if (editando_ != pr.id) {
            const QFont f = Dibujo::fuente(12);
            // The same sums as in `anchoDe`, so a name that didn't reach the 220 limit fits whole;
            // at 220 there are 154 for it.
            const QRectF nombre(dot.right() + 4, 0, tab.right() - 7 - 20 - 8 - dot.right() - 4, alto);
            p.setFont(f);
            p.setPen(activa ? Fichas::texto().actual() : sobre ? Fichas::texto2().actual() : Fichas::texto3().actual());
            p.drawText(nombre, Qt::AlignVCenter | Qt::AlignLeft, Pintura::recortar(f, Nombres::delProyecto(pr), nombre.width()));
        }
        // The close button shows on the active tab, under the pointer and with the focus;
        // an unsaved tab keeps a dot in its place until the pointer is on it.
        const bool sinGuardar = EnDisco::sinGuardar(modelo, pr.id);
        if (sinGuardar && encima_ != cierre(i) && !conFoco(cierre(i))) {
            p.setPen(Qt::NoPen);
            p.setBrush(Fichas::ambar().actual());
            p.drawEllipse(ya(cierre(i)).center(), 4, 4);
        } else if (activa || sobre || conFoco(cierre(i))) {
            const QRectF x = ya(cierre(i));
            if (encima_ == cierre(i)) {
                p.setBrush(Fichas::control2().actual());
                p.drawRoundedRect(x, 5, 5);
            }
            Pintura::icono(p, Icono::x, x.center(), 11, encima_ == cierre(i) ? Fichas::texto().actual() : Fichas::texto3().actual());
        }
        p.fillRect(QRectF(tab.right() - 1, 0, 1, alto), Fichas::filete().actual());
    }
    const QRectF mas = ya(nuevo);
    if (const double f = resalte(nuevo); f > 0)
        p.fillRect(mas, Dibujo::conOpacidad(Fichas::control().actual(), f));
    Pintura::icono(p, Icono::plus, mas.center(), 13, Fichas::texto3().actual());
    p.fillRect(QRectF(mas.right() - 1, 0, 1, alto), Fichas::filete().actual());

    const QString lugar = ubicacion();
    if (!lugar.isEmpty()) {
        QFont f = Dibujo::fuente(10.5, QFont::Medium);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
        // Leaves 14 free on both sides of the icon and text: 28, plus 12 for the icon and 7
        // between the two.
        const double disponible = width() - mas.right() - 28 - 12 - 7;
        // Cut in the middle, so the start of the path and the file name stay readable. With no
        // room left the width stops at 0.
        const QString texto = Pintura::recortar(f, lugar, std::max(0.0, disponible), Qt::ElideMiddle);
        const double w = Pintura::ancho(f, texto);
        const double x = width() - 14 - w;
        Pintura::icono(p, Icono::shield, QPointF(x - 7 - 6, alto / 2), 12, Fichas::texto3().actual());
        p.setFont(f);
        p.setPen(Fichas::texto3().actual());
        p.drawText(QRectF(x, 0, w + 2, alto), Qt::AlignVCenter | Qt::AlignLeft, texto);
    }
    Pintura::filete(p, rect(), Qt::BottomEdge, Fichas::filete().actual());
}

// ---- PaletaDeColores ----

PaletaDeColores::PaletaDeColores(std::optional<ColorDeProyecto> actual,
                                 std::function<void(std::optional<ColorDeProyecto>)> elegir, QWidget* padre)
    : Tablero(padre), actual_(actual), elegir_(std::move(elegir))
{
    setObjectName(QStringLiteral("PaletaDeColores"));
    // A set of choices to a screen reader, called by its heading: each swatch by its
    // colour, the current one chosen; the arrows go from one to the next.
    ponerGrupo(QAccessible::Grouping, QStringLiteral("Color del proyecto"));
    flechas_ = true;
}

// 258 by 108: eight swatches of 24 with seven gaps of 6 across, and down the title, the swatches
// and the no-colour row with 10 between them, all inside margins of 12.
QSize PaletaDeColores::sizeHint() const { return QSize(12 + 8 * 24 + 7 * 6 + 12, 12 + 16 + 10 + 24 + 10 + 24 + 12); }

void PaletaDeColores::colocar()
{
    zonas_.clear();
    for (int i = 0; i < 8; ++i) {
        const QString nombre = Idioma::traducir(QString::fromUtf8(nombresDeColor[i]));
        // The id is the index into `colores`, which `clic` and the paint use directly. Steps of 30
        // are a swatch of 24 and its gap of 6.
        zonas_.push_back({i, QRectF(12 + i * 30, 12 + 16 + 10, 24, 24), nombre, true, nombre, true, true, 6, nullptr,
                          Accesible::Eleccion::opcion, actual_ == colores[i]});
    }
    zonas_.push_back({sinColor, QRectF(12, 12 + 16 + 10 + 24 + 10, width() - 24, 24), {}, true,
                      Idioma::traducir(QStringLiteral("Sin color")), true, true, 5, nullptr, Accesible::Eleccion::opcion,
                      !actual_});
}

void PaletaDeColores::clic(int id, QMouseEvent*)
{
    // This id is no index into `colores`, so it is told apart first. The callback closes the
    // palette, so nothing is done after it.
    if (id == sinColor)
        elegir_(std::nullopt);
    else
        elegir_(colores[id]);
}

void PaletaDeColores::paintEvent(QPaintEvent*)
{
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::panel().actual());
    p.setFont(Dibujo::fuente(11, QFont::DemiBold));
    p.setPen(Fichas::texto2().actual());
    p.drawText(QRectF(12, 12, width() - 24, 16), Qt::AlignVCenter | Qt::AlignLeft, Idioma::traducir(QStringLiteral("Color del proyecto")));
    for (const Zona& z : zonas_) {
        if (z.id == sinColor) {
            if (!actual_ || encima_ == sinColor) {
                p.setPen(Qt::NoPen);
                // The accent tint of the current choice wins over the hover tone when both apply.
                p.setBrush(!actual_ ? Dibujo::acento(0.12) : QColor(Fichas::control().actual()));
                p.drawRoundedRect(z.rect, 5, 5);
            }
            p.setPen(QPen(Fichas::texto3().actual(), 1.2));
            p.setBrush(Qt::NoBrush);
            // With its stroke the ring is 10 wide, from 6 to 16, and the text starts 7 after it.
            p.drawEllipse(QRectF(z.rect.left() + 6.6, z.rect.center().y() - 4.4, 8.8, 8.8));
            p.setFont(Dibujo::fuente(11.5));
            p.setPen(Fichas::texto2().actual());
            p.drawText(z.rect.adjusted(6 + 10 + 7, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Idioma::traducir(QStringLiteral("Sin color")));
            continue;
        }
        const QColor tinta = Fichas::color(colores[z.id]).actual();
        // An empty `actual_` equals no colour, so without one no swatch is marked.
        const bool elegida = actual_ == colores[z.id];
        p.setPen(Qt::NoPen);
        p.setBrush(tinta);
        p.drawEllipse(z.rect.center(), 9, 9);
        if (elegida)
            Pintura::icono(p, Icono::check, z.rect.center(), 10, Qt::white);
        if (elegida || z.id == encima_) {
            p.setPen(QPen(Dibujo::conOpacidad(tinta, elegida ? 0.9 : 0.5), 1.5));
            p.setBrush(Qt::NoBrush);
            // Pulled in by half the pen, so the ring ends at the swatch's edge and clears the disc
            // by 1.5.
            p.drawEllipse(z.rect.adjusted(0.75, 0.75, -0.75, -0.75));
        }
    }
}
