#include "App/BarraDeMenu.h"

#include "App/Ventanas.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Proyectos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Tomador.h"
#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Fichas.h"
#include "SistemaDeDiseno/RutaSVG.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

// The product mark in a 24 × 24 box: a ring and the sweep that leaves it.
const char marca[] =
    "M12.000 2.000 C6.477 2.000 2.000 6.477 2.000 12.000 C2.000 17.523 6.477 22.000 12.000 22.000 "
    "C13.657 22.000 15.219 21.597 16.594 20.884 L14.950 18.522 C14.048 18.830 13.044 19.000 12.000 19.000 "
    "C8.134 19.000 5.000 15.866 5.000 12.000 C5.000 8.134 8.134 5.000 12.000 5.000 C15.866 5.000 19.000 8.134 "
    "19.000 12.000 C19.000 13.468 18.548 14.830 17.776 15.955 L19.963 18.035 C21.241 16.356 22.000 14.267 "
    "22.000 12.000 C22.000 6.477 17.523 2.000 12.000 2.000 Z "
    "M12.400 11.200 L20.600 22.000 L23.000 22.000 L14.600 10.400 Z";

QIcon icono()
{
    QPixmap lienzo(36, 36);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(RutaSVG::path(QString::fromLatin1(marca), 36.0 / 24.0), QColor(Fichas::rgb(Apariencia::compartida().primario().base())));
    return QIcon(lienzo);
}

QString tr_(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto));
}

const int ancho = 320;

} // namespace

namespace TextosDeBarra {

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
            qint64 posiciones = 0, toma = 1, tomas = 6;
            if (p) {
                const std::vector<Bocina::Letra> suenan = Bocinas::bocinasQueSuenan(*p);
                const qint64 s = qint64(suenan.size());
                const auto i = std::find(suenan.begin(), suenan.end(), pantalla->bocina);
                posiciones = qint64(p->plan.posiciones.size());
                toma = (pantalla->posicion - 1) * s + (i == suenan.end() ? 0 : i - suenan.begin()) + 1;
                const qint64 k = p->plan.nivel == NivelISO::control ? 1 : p->plan.nivel == NivelISO::ingenieria ? 3 : 6;
                tomas = k * s;
            }
            return tr_("Midiendo · posición %1 de %2 · toma %3 de %4").arg(pantalla->posicion).arg(posiciones).arg(toma).arg(tomas);
        }
        default: break;
        }
    }
    if (!p)
        return tr_("Nada que medir");
    return nombre(Proyectos::estado(*p));
}

QString entrada(double nivel)
{
    return nivel > -89 ? QString::asprintf("%.0f dB", nivel) : QStringLiteral("—");
}

bool entradaVerde(double nivel)
{
    return nivel >= -24 && nivel <= -12;
}

QString barrido(double duracionDelBarrido, double avance)
{
    const double total = duracionDelBarrido + 2;
    return QString::asprintf("%.1f de %.1f s", total * avance, total);
}

} // namespace TextosDeBarra

WidgetDeBarra::WidgetDeBarra(EstudioFacade& estudio, std::function<void()> cerrar, QWidget* padre)
    : QWidget(padre, Qt::Popup | Qt::FramelessWindowHint), estudio(estudio), cerrar(std::move(cerrar))
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    const auto repintar = [this] { update(); };
    connect(&estudio, &EstudioFacade::activoIDCambio, this, repintar);
    connect(&estudio, &EstudioFacade::abiertosCambio, this, repintar);
    connect(&estudio, &EstudioFacade::pantallaDeTomaCambio, this, repintar);
    connect(&estudio.tomador(), &Tomador::nivelCambio, this, repintar);
}

QSize WidgetDeBarra::sizeHint() const
{
    return {ancho, 250};
}

bool WidgetDeBarra::midiendo() const
{
    const auto& p = estudio.pantallaDeToma();
    return p && (p->caso == PantallaDeToma::Caso::sonando || p->caso == PantallaDeToma::Caso::ruido);
}

QRect WidgetDeBarra::botonAbrir() const
{
    return {width() - 14 - 120, height() - 14 - 28, 120, 28};
}

QRect WidgetDeBarra::botonParar() const
{
    return botonAbrir().translated(-9 - 80, 0).adjusted(40, 0, 0, 0);
}

void WidgetDeBarra::showEvent(QShowEvent*)
{
    // The device list is read when the popover opens, never while it paints.
    QString nombre;
    const std::vector<Dispositivo> todos = Dispositivo::todos();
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
    microfono = nombre + (Ajustes::compartidos().calibracionVigente() ? tr_(" · calibrado") : tr_(" · sin calibrar"));
}

void WidgetDeBarra::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::panel().actual());
    const QColor texto = Fichas::texto().actual(), texto2 = Fichas::texto2().actual(), filete = Fichas::filete().actual();
    const QColor acento = Fichas::rgb(Apariencia::compartida().primario().base());
    QFont f = font();
    const auto letra = [&](double puntos, bool negrita) {
        f.setPointSizeF(puntos);
        f.setBold(negrita);
        p.setFont(f);
    };
    const Proyecto* proyecto = estudio.proyecto();
    int y = 14;
    p.fillPath(RutaSVG::path(QString::fromLatin1(marca), 16.0 / 24.0).translated(14, y), acento);
    letra(10.5, true);
    p.setPen(texto2);
    p.drawText(QRect(38, y, 200, 16), Qt::AlignVCenter, tr_("QUILVANO"));
    if (midiendo()) {
        p.setBrush(acento);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(width() - 24, y + 8), 3, 3);
    }
    y += 26;
    letra(17, true);
    p.setPen(texto);
    p.drawText(QRect(14, y, width() - 28, 24), Qt::AlignVCenter,
               proyecto ? Idioma::traducir(proyecto->nombre) : tr_("Sin proyecto abierto"));
    y += 26;
    letra(11.5, false);
    p.setPen(texto2);
    p.drawText(QRect(14, y, width() - 28, 18), Qt::AlignVCenter, Idioma::traducir(TextosDeBarra::estado(estudio)));
    y += 30;
    p.setPen(filete);
    p.drawLine(0, y, width(), y);
    y += 14;
    p.setPen(texto2);
    p.drawText(QRect(14, y, width() - 28, 18), Qt::AlignVCenter, microfono);
    y += 24;
    const double nivel = estudio.tomador().nivel();
    letra(10.5, false);
    p.setPen(Fichas::texto3().actual());
    p.drawText(QRect(14, y, 100, 16), Qt::AlignVCenter, tr_("Entrada"));
    p.setPen(TextosDeBarra::entradaVerde(nivel) ? QColor(Fichas::verde().actual()) : texto);
    p.drawText(QRect(14, y, width() - 28, 16), Qt::AlignVCenter | Qt::AlignRight, TextosDeBarra::entrada(nivel));
    y += 22;
    const double lleno = std::clamp((nivel + 60) / 60, 0.0, 1.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Fichas::control2().actual());
    p.drawRoundedRect(QRectF(14, y, width() - 28, 3), 1.5, 1.5);
    p.setBrush(acento);
    p.drawRoundedRect(QRectF(14, y, (width() - 28) * lleno, 3), 1.5, 1.5);
    y += 18;
    p.setPen(filete);
    p.drawLine(0, y, width(), y);

    const auto boton = [&](const QRect& r, const QString& rotulo, bool acentuado) {
        p.setPen(acentuado ? Qt::NoPen : QPen(Fichas::filete2().actual()));
        p.setBrush(acentuado ? acento : Fichas::control().actual());
        p.drawRoundedRect(r, 7, 7);
        p.setPen(acentuado ? QColor(Qt::white) : texto);
        letra(11.5, acentuado);
        p.drawText(r, Qt::AlignCenter, rotulo);
    };
    if (midiendo())
        boton(botonParar(), tr_("Parar"), false);
    boton(botonAbrir(), tr_("Abrir Quilvano"), true);
}

void WidgetDeBarra::parar()
{
    estudio.cancelarToma();
    estudio.pararRuido();
    estudio.cancelarMedicionPro();
}

void WidgetDeBarra::mousePressEvent(QMouseEvent* evento)
{
    if (!rect().contains(evento->position().toPoint())) {
        QWidget::mousePressEvent(evento);
        return;
    }
    if (midiendo() && botonParar().contains(evento->position().toPoint())) {
        parar();
    } else if (botonAbrir().contains(evento->position().toPoint())) {
        if (Ventanas* v = Ventanas::compartidas())
            v->alFrente();
        cerrar();
    }
}

BarraDeMenu::BarraDeMenu(EstudioFacade& estudio, QObject* padre)
    : QObject(padre), estudio(estudio), menu(std::make_unique<QMenu>()),
      popover(std::make_unique<WidgetDeBarra>(estudio, [this] { popover->hide(); }))
{
    popover->resize(popover->sizeHint());
    connect(menu.get(), &QMenu::aboutToShow, this, [this] {
        menu->clear();
        llenarMenu(*menu);
    });
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    item = std::make_unique<QSystemTrayIcon>(icono());
    item->setToolTip(QStringLiteral("Quilvano"));
    item->setContextMenu(menu.get());
    connect(item.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason razon) {
        if (razon == QSystemTrayIcon::Trigger)
            alternar();
    });
    seguirAjuste();
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &BarraDeMenu::seguirAjuste);
}

BarraDeMenu::~BarraDeMenu() = default;

bool BarraDeMenu::visible() const
{
    return item && item->isVisible();
}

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
    const QRect donde = item ? item->geometry() : QRect();
    const QScreen* pantalla = QGuiApplication::primaryScreen();
    QPoint origen;
    if (donde.isValid()) {
        origen = QPoint(donde.center().x() - popover->width() / 2, donde.bottom() + 4);
        if (pantalla && origen.y() + popover->height() > pantalla->availableGeometry().bottom())
            origen.setY(donde.top() - 4 - popover->height());
    } else if (pantalla) {
        origen = pantalla->availableGeometry().center() - QPoint(popover->width() / 2, popover->height() / 2);
    }
    popover->move(origen);
    popover->show();
    popover->activateWindow();
}

void BarraDeMenu::llenarMenu(QMenu& m)
{
    m.addAction(QStringLiteral("Abrir Quilvano"), [] {
        if (Ventanas* v = Ventanas::compartidas())
            v->alFrente();
    });
    if (const Proyecto* p = estudio.proyecto()) {
        m.addAction(tr_("Seguir midiendo %1").arg(Idioma::traducir(p->nombre)), this, [this] {
            if (Ventanas* v = Ventanas::compartidas())
                v->abrirEstudio();
            estudio.ponerVista(Vista::medicion);
            estudio.acomodarPaneles();
            if (!estudio.pantallaDeToma()) {
                estudio.ponerPosicionPedida(std::nullopt);
                estudio.ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
                estudio.asegurarEscucha();
            }
        });
    }
    m.addSeparator();
    m.addAction(QStringLiteral("Nuevo proyecto"), [] {
        if (Ventanas* v = Ventanas::compartidas()) {
            v->abrirInicio();
            v->inicio().empezarNuevo();
        }
    });
    m.addAction(QStringLiteral("Ajustes…"), [] {
        if (Ventanas* v = Ventanas::compartidas())
            v->abrirAjustes();
    });
    m.addSeparator();
    m.addAction(QStringLiteral("Salir"), [] { QCoreApplication::exit(0); });
}
