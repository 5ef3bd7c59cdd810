/*
 * Puts the program in the desktop's tray and shows a small live popover of the measurement from
 * there. BarraDeMenu makes the tray item once the desktop reports a tray, opens and places the
 * popover on a click, and refills the context menu whenever it is about to show. WidgetDeBarra
 * builds its rows once and then, on each refresh, copies the study model and the settings into
 * them through the text functions of TextosDeBarra. Model signals and a one-second timer drive
 * that refresh while the popover is visible; the buttons act on the model or on the program's
 * windows. The microphone's name is the exception: it is read on showing and kept.
 */
#include "App/BarraDeMenu.h"

#include "App/Ventanas.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/AvanceDeToma.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Tomador.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/RutaSVG.h"
#include "Pantallas/Medicion/MedidoresDeToma.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The product mark in a 24 × 24 box: a ring and the sweep that leaves it.
const char marca[] =
    "M12.000 2.000 C6.477 2.000 2.000 6.477 2.000 12.000 C2.000 17.523 6.477 22.000 12.000 22.000 "
    "C13.657 22.000 15.219 21.597 16.594 20.884 L14.950 18.522 C14.048 18.830 13.044 19.000 12.000 19.000 "
    "C8.134 19.000 5.000 15.866 5.000 12.000 C5.000 8.134 8.134 5.000 12.000 5.000 C15.866 5.000 19.000 8.134 "
    "19.000 12.000 C19.000 13.468 18.548 14.830 17.776 15.955 L19.963 18.035 C21.241 16.356 22.000 14.267 "
    "22.000 12.000 C22.000 6.477 17.523 2.000 12.000 2.000 Z "
    "M12.400 11.200 L20.600 22.000 L23.000 22.000 L14.600 10.400 Z";

// Draws the mark at 36 × 36 pixels, so the 24-unit path is scaled by 36 / 24 = 1.5. The canvas is
// cleared to transparent first because a new pixmap holds undefined pixels. The colour is the
// primary one at the moment of the call.
QIcon icono()
{
    QPixmap lienzo(36, 36);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(RutaSVG::path(QString::fromLatin1(marca), 36.0 / 24.0), QColor(Fichas::rgb(Apariencia::compartida().primario().base())));
    return QIcon(lienzo);
}

// The pattern is looked up with its %1 marks still in place and the callers fill them afterwards,
// so one translation serves every position or project name.
QString tr_(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto));
}

const int ancho = 320;

} // namespace

namespace TextosDeBarra {

// The take's screen comes first; the project's own stage is the answer only when there is no such
// screen or its case is not listed in the switch.
QString estado(const EstudioFacade& e)
{
    const Proyecto* p = e.proyecto();
    const auto& pantalla = e.pantallaDeToma();
    using C = PantallaDeToma::Caso;
    if (pantalla) {
        switch (pantalla->caso) {
        case C::ruido: return tr_("Midiendo el ruido de fondo");
        case C::campo: return tr_("Esperando en la posición %1").arg(pantalla->posicion);
        case C::terminada: return tr_("Posición %1 lista").arg(pantalla->posicion);
        case C::sonando: {
            // These stand in when a take sounds with no project to count from: no positions, take
            // 1 of 6.
            qint64 posiciones = 0, toma = 1, tomas = 6;
            if (p) {
                const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(*p);
                const qint64 s = qint64(suenan.size());
                // A speaker that is not among those that sound gives end(), which the count below
                // treats as the first one.
                const auto i = std::find(suenan.begin(), suenan.end(), pantalla->bocina);
                posiciones = qint64(p->plan.posiciones.size());
                // Takes are numbered position by position and, inside each, in the order the
                // speakers sound. With two speakers, the second one at position 2 is take (2 - 1)
                // * 2 + 1 + 1 = 4.
                toma = (pantalla->posicion - 1) * s + (i == suenan.end() ? 0 : i - suenan.begin()) + 1;
                // Positions that the level asks for: 1 for control, 3 for ingenieria, 6 for any
                // other. Times the speakers it gives the total, so ingenieria with two speakers
                // makes 6 takes.
                const qint64 k = p->plan.nivel == NivelISO::control ? 1 : p->plan.nivel == NivelISO::ingenieria ? 3 : 6;
                tomas = k * s;
            }
            return tr_("Midiendo · posición %1 de %2 · toma %3 de %4").arg(pantalla->posicion).arg(posiciones).arg(toma).arg(tomas);
        }
        // Leaves the switch for the project's stage below.
        default: break;
        }
    }
    if (!p)
        return tr_("Nada que medir");
    return nombre(Proyectos::estado(*p));
}

// The limit is tested before rounding: -88.6 is above -89 and still reads "-89 dB", while exactly
// -89 gives the dash.
QString entrada(double nivel)
{
    return nivel > -89 ? QString::asprintf("%.0f dB", nivel) : QStringLiteral("—");
}

// Both ends count as green. They are the same -24 and -12 that the constructor gives the meter as
// its band, so the two places must change together or the number and the bar will disagree.
bool entradaVerde(double nivel)
{
    return nivel >= -24 && nivel <= -12;
}

// The run lasts two seconds more than the sweep itself, and `avance` is a fraction of that longer
// time. An 8 s sweep at 0.25 reads "2.5 de 10.0 s". The decimal mark is a point in every locale,
// as asprintf formats that way.
QString barrido(double duracionDelBarrido, double avance)
{
    const double total = duracionDelBarrido + 2;
    return QString::asprintf("%.1f de %.1f s", total * avance, total);
}

// The integer division drops the seconds, so 119 s is still 1 min. A negative span, as when the
// clock is set back during a run, counts as 0.
QString llevas(qint64 segundos)
{
    return tr_("%1 min").arg(std::max<qint64>(0, segundos) / 60);
}

// Takes the last element as the latest, which holds while new measurements are appended at the
// end. The empty test has to come first because back() on an empty vector is undefined.
std::optional<QString> ruido(const Proyecto& proyecto)
{
    if (proyecto.ruidos.empty())
        return std::nullopt;
    return QStringLiteral("NC-%1").arg(proyecto.ruidos.back().nc);
}

// The target comes from the settings for this project and its room's volume. A rating equal to the
// target is not high, and without a measurement the answer is false.
bool ruidoAlto(const Proyecto& proyecto)
{
    return !proyecto.ruidos.empty()
        && proyecto.ruidos.back().nc > Ajustes::compartidos().objetivo(proyecto, Acustica::volumen(proyecto.recinto())).nc;
}

} // namespace TextosDeBarra

namespace {

// The settings gear of the header: a bordered tile that opens the settings window.
class BotonDeAjustes : public Pulsable {
public:
    explicit BotonDeAjustes(QWidget* padre = nullptr) : Pulsable(padre)
    {
        setFixedSize(30, 30);
        cursorDeMano();
        TextoPlano::ponerAyuda(*this, Dibujo::t(QStringLiteral("Ajustes")));
    }

protected:
    // The same 7 as the corner radius of the box painted below, so that the focus outline follows
    // its corners.
    double radioDeFoco() const override { return 7; }
    void pintar(QPainter& p) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        Dibujo::caja(p, QRectF(rect()), 7, Fichas::control().actual(), Fichas::filete2().actual());
        // The offset of 6.5 is half the icon's 13, which centres it in the tile.
        pintarIcono(p, QStringLiteral("gear"), QRectF(rect()).center() - QPointF(6.5, 6.5), 13,
                    (encima() ? Fichas::texto() : Fichas::texto3()).actual());
    }
};

// The live dot of the header: the accent with a glow of its own colour.
class PuntoVivo : public QWidget {
public:
    explicit PuntoVivo(QWidget* padre = nullptr) : QWidget(padre) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QPointF centro = QRectF(rect()).center();
        QRadialGradient brillo(centro, 6);
        // The glow starts to fade at 0.4 of the radius of 6, that is at 2.4, under the dot of
        // radius 3 drawn over it. What shows is only the fading part, with no visible ring where
        // it begins.
        brillo.setColorAt(0.4, Dibujo::acento(0.6));
        brillo.setColorAt(1, Dibujo::acento(0));
        p.setBrush(brillo);
        p.drawEllipse(centro, 6, 6);
        p.setBrush(Dibujo::acento());
        p.drawEllipse(centro, 3, 3);
    }
};

// The measurement microphone, drawn small beside its level.
class DibujoDeMicrofono : public QWidget {
public:
    explicit DibujoDeMicrofono(QWidget* padre = nullptr) : QWidget(padre) { setFixedSize(20, 52); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The drawing stands 60 × 180; it is scaled about its top centre to the frame.
        QPainter p(this);
        const double escala = height() / 180.0;
        // Painter transforms apply to the drawing in reverse order of these calls: the shift by
        // -30 puts the middle of the 60-wide drawing on the axis, the scale shrinks it, and the
        // last move carries it to the middle of the widget. At a height of 52 the scale is about
        // 0.29, so the drawing is some 17 wide in a frame of 20.
        p.translate(width() / 2.0, 0);
        p.scale(escala, escala);
        p.translate(-30, 0);
        pintarMicrofono(p, QSizeF(60, 180));
    }
};

// Makes a label with no text; the caller sets it, now or at each refresh. The parent widget owns
// it.
Texto* texto(double puntos, QFont::Weight peso, const ColorDinamico& color, QWidget* padre)
{
    auto* t = new Texto(QString(), puntos, peso, padre);
    t->setColor(color);
    return t;
}

// A title on the left and a value on the right, 10.5 pt: the input and the sweep.
QWidget* fila(const QString& titulo, Texto** valor, QWidget* padre)
{
    // The row is a widget rather than a bare layout so that refrescar() can hide title and value
    // in one call. The value label is handed back through `valor` for later updates, but the row
    // owns it.
    auto* w = new QWidget(padre);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    auto* t = texto(10.5, QFont::Normal, Fichas::texto3(), w);
    t->setTexto(titulo);
    h->addWidget(t);
    h->addStretch(1);
    *valor = texto(10.5, QFont::Normal, Fichas::texto(), w);
    (*valor)->setObjectName(QStringLiteral("valor"));
    h->addWidget(*valor);
    return w;
}

// An icon, a title and a value across the popover, 32 pt high: the elapsed time and the noise.
QWidget* renglon(const QString& icono, const QString& titulo, VIcono** vicono, Texto** valor, QWidget* padre)
{
    // Hands back both the icon and the value, since the noise row recolours the two. They belong
    // to the row, so the pointers are good only as long as it lives.
    auto* w = new QWidget(padre);
    w->setFixedHeight(32);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(14, 0, 14, 0);
    h->setSpacing(10);
    *vicono = new VIcono(icono, 13, w);
    (*vicono)->setColor(Fichas::texto3());
    h->addWidget(*vicono);
    auto* t = texto(12, QFont::Normal, Fichas::texto2(), w);
    t->setTexto(titulo);
    h->addWidget(t);
    h->addStretch(1);
    *valor = texto(12, QFont::Normal, Fichas::texto(), w);
    (*valor)->setObjectName(QStringLiteral("valor"));
    h->addWidget(*valor);
    return w;
}

// The accent is asked for inside the function instead of being fixed as a value when the logo is
// built. The flag it receives is not used.
ColorDinamico acento()
{
    return Fichas::dinamico([](bool) { return Dibujo::acento(); });
}

} // namespace

// As a Qt::Popup it closes by itself on a click outside. The constructor makes each row once;
// later refreshes only change texts, colours and visibility. `cerrar` is how the owner is asked to
// hide it, and may be empty.
WidgetDeBarra::WidgetDeBarra(EstudioFacade& estudio, std::function<void()> cerrar, QWidget* padre)
    : QWidget(padre, Qt::Popup | Qt::FramelessWindowHint), estudio(estudio), cerrar(std::move(cerrar)),
      reloj_(new QTimer(this))
{
    setObjectName(QStringLiteral("barraDeMenu"));
    // The owner holds the popover in a unique_ptr and shows it again and again; deletion on close
    // would leave that pointer dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // As tall as the rows shown, which come and go with the measurement.
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // Holds the window at its layout's size hint, so hiding or showing a row resizes it at once.
    // That resize is what BarraDeMenu::eventFilter() waits for to place it again.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    // Header: the brand row, then the project and what it is doing. Its width is the
    // popover's.
    auto* cabeza = new QWidget(this);
    cabeza->setFixedWidth(ancho);
    auto* columna = new QVBoxLayout(cabeza);
    columna->setContentsMargins(14, 14, 14, 14);
    columna->setSpacing(10);
    // Within this constructor the name hides the path constant `marca` used by icono().
    auto* marca = new QHBoxLayout;
    marca->setSpacing(8);
    auto* logo = new MarcaQuilvano(16, cabeza);
    logo->setColor(acento());
    marca->addWidget(logo);
    auto* palabra = texto(10.5, QFont::Bold, Fichas::texto2(), cabeza);
    palabra->setEstilo(10.5, QFont::Bold, 2);
    palabra->setTexto(QStringLiteral("QUILVANO"));
    marca->addWidget(palabra);
    marca->addStretch(1);
    punto_ = new PuntoVivo(cabeza);
    punto_->setObjectName(QStringLiteral("enVivo"));
    marca->addWidget(punto_);
    auto* ajustes = new BotonDeAjustes(cabeza);
    ajustes->setObjectName(QStringLiteral("ajustes"));
    // Kept as a plain QWidget because the button's class exists only in this source file.
    ajustes_ = ajustes;
    connect(ajustes, &Pulsable::pulsado, this, [this] {
        if (Ventanas* v = Ventanas::compartidas())
            v->abrirAjustes();
        // Reached through `this` because the constructor's parameter has the same name and has
        // already been moved from.
        if (this->cerrar)
            this->cerrar();
    });
    marca->addWidget(ajustes_);
    columna->addLayout(marca);
    auto* titulos = new QVBoxLayout;
    titulos->setSpacing(4);
    titulo_ = texto(17, QFont::DemiBold, Fichas::texto(), cabeza);
    titulo_->setObjectName(QStringLiteral("titulo"));
    estado_ = texto(11.5, QFont::Normal, Fichas::texto2(), cabeza);
    estado_->setObjectName(QStringLiteral("estado"));
    titulos->addWidget(titulo_);
    titulos->addWidget(estado_);
    columna->addLayout(titulos);
    raiz->addWidget(cabeza);
    raiz->addWidget(new Filete(false, this));

    // The microphone with its level and, while a take plays, the sweep.
    auto* micro = new QWidget(this);
    auto* microYNivel = new QHBoxLayout(micro);
    microYNivel->setContentsMargins(14, 14, 14, 14);
    microYNivel->setSpacing(14);
    microYNivel->addWidget(new DibujoDeMicrofono(micro), 0, Qt::AlignTop);
    auto* nivel = new QVBoxLayout;
    nivel->setSpacing(8);
    microfono_ = texto(11.5, QFont::Normal, Fichas::texto2(), micro);
    microfono_->setObjectName(QStringLiteral("microfono"));
    nivel->addWidget(microfono_);
    auto* filaDeEntrada = fila(QStringLiteral("Entrada"), &entrada_, micro);
    filaDeEntrada->setObjectName(QStringLiteral("entrada"));
    nivel->addWidget(filaDeEntrada);
    medidor_ = new MedidorDeNivel(micro);
    medidor_->setObjectName(QStringLiteral("medidor"));
    // The green band, with the same limits as TextosDeBarra::entradaVerde().
    medidor_->setFranja(-24, -12);
    medidor_->setSegmentos(0);
    medidor_->setAlto(3);
    medidor_->setConEscala(false);
    nivel->addWidget(medidor_);
    filaDeBarrido_ = fila(QStringLiteral("Barrido"), &barrido_, micro);
    filaDeBarrido_->setObjectName(QStringLiteral("barrido"));
    nivel->addWidget(filaDeBarrido_);
    avance_ = new BarraDeAvance(0, micro);
    avance_->setObjectName(QStringLiteral("avance"));
    nivel->addWidget(avance_);
    nivel->addStretch(1);
    microYNivel->addLayout(nivel, 1);
    raiz->addWidget(micro);
    raiz->addWidget(new Filete(false, this));

    // How long the run has lasted and the latest noise, each while there is one.
    VIcono* reloj = nullptr;
    // The clock icon is taken into a local and dropped, as its colour stays put; the noise icon
    // below is a member because refrescar() turns it amber.
    renglonLlevas_ = renglon(QStringLiteral("clock"), QStringLiteral("Llevas"), &reloj, &llevas_, this);
    renglonLlevas_->setObjectName(QStringLiteral("llevas"));
    raiz->addWidget(renglonLlevas_);
    // Kept as a member, unlike the fixed hairlines, because it has to disappear together with its
    // row.
    fileteLlevas_ = new Filete(false, this);
    raiz->addWidget(fileteLlevas_);
    renglonRuido_ = renglon(QStringLiteral("info"), QStringLiteral("Ruido de fondo"), &iconoRuido_, &ruido_, this);
    renglonRuido_->setObjectName(QStringLiteral("ruido"));
    raiz->addWidget(renglonRuido_);
    fileteRuido_ = new Filete(false, this);
    raiz->addWidget(fileteRuido_);

    // The buttons at the right, on a hairline.
    raiz->addWidget(new Filete(false, this));
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(14, 14, 14, 14);
    botones->setSpacing(9);
    botones->addStretch(1);
    parar_ = new Boton(QStringLiteral("Parar"), Boton::Estilo::normal, Boton::Talla::s, this);
    parar_->setObjectName(QStringLiteral("parar"));
    connect(parar_, &Boton::pulsado, this, &WidgetDeBarra::parar);
    botones->addWidget(parar_);
    abrir_ = new Boton(QStringLiteral("Abrir Quilvano"), Boton::Estilo::acento, Boton::Talla::s, this);
    abrir_->setObjectName(QStringLiteral("abrir"));
    connect(abrir_, &Boton::pulsado, this, &WidgetDeBarra::abrir);
    botones->addWidget(abrir_);
    raiz->addLayout(botones);

    // Only the interval is set here: showEvent() starts the timer and hideEvent() stops it.
    reloj_->setInterval(1000);
    connect(reloj_, &QTimer::timeout, this, &WidgetDeBarra::refrescar);
    // Closed, it has nothing to follow: it catches up when it opens.
    const auto seguir = [this] {
        if (isVisible())
            refrescar();
    };
    // The loop relies on the four signals having the same type; one with other arguments could not
    // join the list and needs its own connect.
    for (auto senal : {&EstudioFacade::activoIDCambio, &EstudioFacade::abiertosCambio,
                       &EstudioFacade::pantallaDeTomaCambio, &EstudioFacade::tomaEnCursoCambio})
        connect(&estudio, senal, this, seguir);
    connect(&AvanceDeToma::de(estudio), &AvanceDeToma::cambio, this, seguir);
    connect(&estudio.tomador(), &Tomador::nivelCambio, this, seguir);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, seguir);
    // Settles which rows are visible, so that the owner's adjustSize() right after construction
    // measures the real content. The microphone's text is still empty here and arrives with
    // showEvent().
    refrescar();
}

// Only a sounding take or a noise measurement counts. Waiting at a position or having finished one
// does not, so the live dot and the stop button are hidden then.
bool WidgetDeBarra::midiendo() const
{
    const auto& p = estudio.pantallaDeToma();
    return p && (p->caso == PantallaDeToma::Caso::sonando || p->caso == PantallaDeToma::Caso::ruido);
}

// Rewrites every row from the current state and keeps no record of the previous one, so it may be
// called at any time and in any number. It reads no devices, which keeps it cheap enough for the
// level signal and the timer.
void WidgetDeBarra::refrescar()
{
    const Proyecto* proyecto = estudio.proyecto();
    const bool vivo = midiendo();
    punto_->setVisible(vivo);
    parar_->setVisible(vivo);
    titulo_->setTexto(proyecto ? proyecto->nombre : QStringLiteral("Sin proyecto abierto"));
    estado_->setTexto(TextosDeBarra::estado(estudio));
    // `microfono` is the text kept by leerMicrofono(); `microfono_` is the label that shows it.
    microfono_->setTexto(microfono);

    const double nivel = estudio.tomador().nivel();
    entrada_->setTexto(TextosDeBarra::entrada(nivel));
    entrada_->setColor(TextosDeBarra::entradaVerde(nivel) ? Fichas::verde() : Fichas::texto());
    medidor_->setNivel(nivel);
    medidor_->setPico(estudio.tomador().pico());

    const auto& pantalla = estudio.pantallaDeToma();
    const bool sonando = pantalla && pantalla->caso == PantallaDeToma::Caso::sonando;
    filaDeBarrido_->setVisible(sonando);
    avance_->setVisible(sonando);
    // `sonando` implies that the optional holds a value, so `pantalla` is safe to dereference
    // here.
    if (sonando) {
        barrido_->setTexto(TextosDeBarra::barrido(Ajustes::compartidos().d().duracionDelBarrido, pantalla->avance));
        avance_->setAvance(pantalla->avance);
    }

    const auto& inicio = estudio.inicioDeLaMedicion();
    renglonLlevas_->setVisible(inicio.has_value());
    fileteLlevas_->setVisible(inicio.has_value());
    // The difference is taken against the current UTC time, so a change of time zone during a run
    // does not alter it.
    if (inicio)
        llevas_->setTexto(TextosDeBarra::llevas(inicio->secsTo(QDateTime::currentDateTimeUtc())));
    const auto ruido = proyecto ? TextosDeBarra::ruido(*proyecto) : std::nullopt;
    renglonRuido_->setVisible(ruido.has_value());
    fileteRuido_->setVisible(ruido.has_value());
    // A rating exists only if there was a project to take it from, so the project pointer is not
    // null inside this block.
    if (ruido) {
        const bool alto = TextosDeBarra::ruidoAlto(*proyecto);
        ruido_->setTexto(*ruido);
        ruido_->setColor(alto ? Fichas::ambar() : Fichas::texto());
        iconoRuido_->setColor(alto ? Fichas::ambar() : Fichas::texto3());
    }
}

// The microphone is read before the refresh because refrescar() only copies the stored text into
// its label; the other way round, the popover would open with the previous name.
void WidgetDeBarra::showEvent(QShowEvent*)
{
    leerMicrofono();
    refrescar();
    reloj_->start();
}

void WidgetDeBarra::hideEvent(QHideEvent*)
{
    reloj_->stop();
}

// Tries three sources in turn: the input chosen in the recorder, then the measurement microphone
// found among the inputs, then a text saying there is none.
void WidgetDeBarra::leerMicrofono()
{
    // The device list is read when the popover opens, never while it paints.
    QString nombre;
    const std::vector<Dispositivo> todos = Dispositivo::todos();
    // A chosen input that is not in the list now, unplugged for example, leaves the name empty and
    // so falls through to the search below.
    if (const auto& id = estudio.tomador().entradaID())
        for (const Dispositivo& d : todos)
            if (d.id == *id)
                nombre = d.nombre;
    if (nombre.isEmpty())
        if (const auto m = Dispositivo::microfonoDeMedicion(Dispositivo::entradasDe(todos),
                                                            Dispositivo::entradaPorOmision().value_or(QString())))
            nombre = m->nombre;
    if (nombre.isEmpty())
        nombre = tr_("sin micrófono");
    // The calibration note is joined to the name here, so the whole text stays as it was read
    // until the popover is shown again.
    microfono = nombre + (Ajustes::compartidos().calibracionVigente() ? tr_(" · calibrado") : tr_(" · sin calibrar"));
}

void WidgetDeBarra::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Fichas::panel().actual());
}

// Calls all three cancellations without asking which kind of measurement is under way. The rows
// follow through the model's signals, not from here.
void WidgetDeBarra::parar()
{
    // The popover stays open: it shows the measurement ending.
    estudio.cancelarToma();
    estudio.pararRuido();
    estudio.cancelarMedicionPro();
}

// With no project open the start window comes up instead of the study. The popover closes even
// when there is no window controller to ask.
void WidgetDeBarra::abrir()
{
    if (Ventanas* v = Ventanas::compartidas()) {
        if (v->estudio().abiertos().empty())
            v->abrirInicio();
        else
            v->abrirEstudio();
    }
    if (cerrar)
        cerrar();
}

// The closing function captures `this` and looks at `popover` only when it runs, so naming the
// member inside its own initialiser is fine. `item` starts null and stays so until a tray is
// found; the menu and the popover exist from the beginning.
BarraDeMenu::BarraDeMenu(EstudioFacade& estudio, std::function<bool()> hayBandeja, QObject* padre)
    : QObject(padre), estudio(estudio),
      hayBandeja(hayBandeja ? std::move(hayBandeja) : [] { return QSystemTrayIcon::isSystemTrayAvailable(); }),
      menu(std::make_unique<QMenu>()), popover(std::make_unique<WidgetDeBarra>(estudio, [this] { popover->hide(); }))
{
    popover->adjustSize();
    // Lets eventFilter() see the popover's resizes.
    popover->installEventFilter(this);
    // Filled on each opening so that the project's name and the language are the current ones.
    // Without the clear() the entries would pile up from one opening to the next.
    connect(menu.get(), &QMenu::aboutToShow, this, [this] {
        menu->clear();
        llenarMenu(*menu);
    });
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &BarraDeMenu::seguirAjuste);
    // A tray can start after the program, and says so: a status-notifier host registers on
    // the session bus, an X tray manager announces itself to the root window. Asking the
    // desktop is a blocking round trip, so nothing asks on a timer.
    QDBusConnection sesion = QDBusConnection::sessionBus();
    // Without a session bus there is no watcher, and the direct look below and the X announcement
    // remain.
    if (sesion.isConnected()) {
        auto* vigia = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"), sesion,
                                              QDBusServiceWatcher::WatchForRegistration, this);
        connect(vigia, &QDBusServiceWatcher::serviceRegistered, this, [this] {
            // The watcher needs a moment to take its first host.
            QTimer::singleShot(500, this, &BarraDeMenu::buscarBandeja);
        });
    }
    buscarBandeja();
    // The X platform passes the tray manager's announcement on once it has been asked for a
    // tray (just above). Its interface is a plain QObject whose header is not public.
    if (auto* nativa = reinterpret_cast<QObject*>(QGuiApplication::platformNativeInterface()))
        if (nativa->metaObject()->indexOfSignal("systemTrayWindowChanged(QScreen*)") >= 0)
            connect(nativa, SIGNAL(systemTrayWindowChanged(QScreen*)), this, SLOT(buscarBandeja()));
}

// Defined here, where QMenu and QSystemTrayIcon are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
BarraDeMenu::~BarraDeMenu() = default;

// Several notices may arrive for one tray, so an existing item ends the search. It is tested
// first, which also spares the blocking question to the desktop.
void BarraDeMenu::buscarBandeja()
{
    if (!item && hayBandeja())
        crearItem();
}

void BarraDeMenu::crearItem()
{
    item = std::make_unique<QSystemTrayIcon>(icono());
    TextoPlano::ponerAyuda(*item, QStringLiteral("Quilvano"));
    // The tray item does not take ownership of the menu; `menu` keeps it alive.
    item->setContextMenu(menu.get());
    // Only a plain click toggles the popover. A right click reaches the context menu by itself,
    // and double or middle clicks do nothing here.
    connect(item.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason razon) {
        if (razon == QSystemTrayIcon::Trigger)
            alternar();
    });
    // A new tray item is hidden until told otherwise, so this is what shows it when the setting is
    // on.
    seguirAjuste();
}

// Narrower than tieneItem(): the item may exist and be hidden by the setting.
bool BarraDeMenu::visible() const
{
    return item && item->isVisible();
}

// The item is hidden, not destroyed, so turning the setting back on needs no new search for a
// tray. Before the item exists a change does nothing, and crearItem() applies the setting later.
void BarraDeMenu::seguirAjuste()
{
    if (item)
        item->setVisible(Ajustes::compartidos().d().vivirEnLaBarra);
}

void BarraDeMenu::alternar()
{
    if (popover->isVisible()) {
        popover->hide();
        return;
    }
    // The order matters: the refresh decides which rows show, they give the size, and colocar()
    // needs that size. Placing it before show() keeps it from appearing elsewhere and jumping.
    popover->refrescar();
    popover->adjustSize();
    colocar();
    popover->show();
    popover->activateWindow();
}

// Uses the screen under the item's centre, or the primary one when the desktop gives no valid
// place or the point lies on no screen. With no screen at all the popover is not moved.
void BarraDeMenu::colocar()
{
    const QRect donde = item ? item->geometry() : QRect();
    const QScreen* pantalla = donde.isValid() ? QGuiApplication::screenAt(donde.center()) : nullptr;
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    if (pantalla)
        popover->move(lugarDelPopover(donde, popover->size(), pantalla->availableGeometry()).topLeft());
}

// The filter only watches: the event goes on to the popover. Resizes while it is hidden are left
// to alternar(), which places it anyway. colocar() moves without resizing, so it does not set off
// another round.
bool BarraDeMenu::eventFilter(QObject* objeto, QEvent* evento)
{
    // Rows come and go while it shows (a measurement starts): it stays whole on the screen.
    if (objeto == popover.get() && evento->type() == QEvent::Resize && popover->isVisible())
        colocar();
    return QObject::eventFilter(objeto, evento);
}

QRect lugarDelPopover(const QRect& icono, const QSize& tamano, const QRect& disponible)
{
    QRect lugar(QPoint(), tamano);
    // An unknown place still goes through the clamping at the end, which matters when the popover
    // is larger than the area.
    if (!icono.isValid()) {
        lugar.moveCenter(disponible.center());
    } else {
        constexpr int separacion = 4;
        // The tray lies along the edge of the screen nearest the item: the popover opens
        // away from that edge, centred on the item along it.
        const int haciaArriba = icono.top() - disponible.top();
        // A panel usually lies outside the available area, so the distance to its edge comes out
        // negative and wins the minimum below. With an area starting at y = 32 and an item at y =
        // 4, the distance to the top is -28.
        const int haciaAbajo = disponible.bottom() - icono.bottom();
        const int haciaLaIzquierda = icono.left() - disponible.left();
        const int haciaLaDerecha = disponible.right() - icono.right();
        const int cerca = std::min({haciaArriba, haciaAbajo, haciaLaIzquierda, haciaLaDerecha});
        // On a tie, top and bottom win over the sides, and top over bottom.
        if (cerca == haciaArriba || cerca == haciaAbajo) {
            // For a 24-wide item at x = 1800 the centre is 1811, and a popover 320 wide would
            // start at 1651. On an area 1920 wide the clamping below brings it back to 1600.
            lugar.moveLeft(icono.center().x() - tamano.width() / 2);
            // QRect's bottom() and right() are the last pixel inside, hence the 1 before the gap:
            // an item at y = 4, 24 high, ends at 27, and the popover starts at 27 + 1 + 4 = 32.
            if (cerca == haciaArriba)
                lugar.moveTop(icono.bottom() + 1 + separacion);
            else
                lugar.moveBottom(icono.top() - 1 - separacion);
        } else {
            lugar.moveTop(icono.center().y() - tamano.height() / 2);
            if (cerca == haciaLaIzquierda)
                lugar.moveLeft(icono.right() + 1 + separacion);
            else
                lugar.moveRight(icono.left() - 1 - separacion);
        }
    }
    // Whole inside the available area; a popover larger than it keeps its top left in.
    lugar.moveLeft(std::max(disponible.left(), std::min(lugar.left(), disponible.right() + 1 - lugar.width())));
    // The inner bound is the lowest top that still fits: with the area's last row at 1079 and a
    // height of 300 it is 780. The outer max comes last so that the top edge wins when both cannot
    // hold.
    lugar.moveTop(std::max(disponible.top(), std::min(lugar.top(), disponible.bottom() + 1 - lugar.height())));
    return lugar;
}

// Only adds entries; the caller hands over an empty menu. The actions look for the window
// controller when chosen, not when the menu is built, and those that need it do nothing if there
// is none.
void BarraDeMenu::llenarMenu(QMenu& m)
{
    m.addAction(tr_("Abrir Quilvano"), [] {
        if (Ventanas* v = Ventanas::compartidas())
            v->alFrente();
    });
    // A wall prediction measures nothing: there is nothing to go on measuring.
    if (const Proyecto* p = estudio.proyecto(); p && p->trabajo != Trabajo::prediccion) {
        // Captures only `this` and not the project pointer, since the model may have changed by
        // the time the entry is chosen.
        m.addAction(tr_("Seguir midiendo %1").arg(Idioma::traducir(p->nombre)), this, [this] {
            if (Ventanas* v = Ventanas::compartidas())
                v->abrirEstudio();
            estudio.ponerVista(Vista::medicion);
            estudio.acomodarPaneles();
            // A take's screen already in place is left as it is, so this entry does not reset a
            // measurement under way. Otherwise any requested position is dropped, the screen
            // before measuring is set, and listening is ensured.
            if (!estudio.pantallaDeToma()) {
                estudio.ponerPosicionPedida(std::nullopt);
                estudio.ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
                estudio.asegurarEscucha();
            }
        });
    }
    m.addSeparator();
    m.addAction(tr_("Nuevo proyecto"), [] {
        if (Ventanas* v = Ventanas::compartidas()) {
            v->abrirInicio();
            // Comes after abrirInicio(), so the new project begins in a start window that has
            // already been asked for.
            v->inicio().empezarNuevo();
        }
    });
    m.addAction(tr_("Ajustes…"), [] {
        if (Ventanas* v = Ventanas::compartidas())
            v->abrirAjustes();
    });
    m.addSeparator();
    m.addAction(tr_("Salir"), &Ventanas::salir);
}
