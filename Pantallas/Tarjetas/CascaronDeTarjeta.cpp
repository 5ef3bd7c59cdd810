#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/RelevoDeFoco.h"

#include "Pantallas/Estudio/Pintura.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/BarraFina.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Foco.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Elision.h"
#include "SistemaDeDiseno/EnFranjas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <utility>

namespace {

// One tab: its name, semibold and underlined in the accent while chosen. A page tab to the
// keyboard and to a screen reader: Space or Return chooses it, the arrows choose the one
// beside it.
class PestanaDeTarjeta : public Pulsable {
public:
    PestanaDeTarjeta(const QString& nombre, bool activa, std::function<void(int paso)> elegir, QWidget* padre = nullptr)
        : Pulsable(padre), nombre_(nombre), activa_(activa), elegir_(std::move(elegir))
    {
        setFixedSize(sizeHint());
        // The card is made anew with the tab chosen: its tab of the same name takes the focus.
        setObjectName(QStringLiteral("pestanaDeTarjeta:") + nombre);
        setAccessibleName(Dibujo::t(nombre));
        Accesible::ponerEleccion(this, Accesible::Eleccion::pestana, activa);
        connect(this, &Pulsable::pulsado, this, [this] { elegir_(0); });
    }
    QSize sizeHint() const override
    {
        const QFont f = Dibujo::fuente(11.5, QFont::DemiBold);
        return {int(std::ceil(QFontMetricsF(f).horizontalAdvance(Dibujo::t(nombre_)))) + 12,
                int(std::ceil(QFontMetricsF(f).height())) + 14};
    }

protected:
    void pintar(QPainter& p) override
    {
        p.setFont(Dibujo::fuente(11.5, activa_ ? QFont::DemiBold : QFont::Normal));
        p.setPen((activa_ ? Fichas::texto() : encima() ? Fichas::texto2() : Fichas::texto3()).actual());
        p.drawText(QRectF(6, 6, width() - 12, height() - 14), Qt::AlignCenter, Dibujo::t(nombre_));
        if (activa_)
            p.fillRect(QRectF(0, height() - 2, width(), 2), Dibujo::acento());
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right))
            return elegir_(e->key() == Qt::Key_Right ? 1 : -1);
        Pulsable::keyPressEvent(e);
    }
    void alCambiarEncima() override { update(); }

private:
    QString nombre_;
    bool activa_;
    // 0: this tab; ±1: the one beside it.
    std::function<void(int)> elegir_;
};

// `texto` in at most two lines of `ancho`, the second ending in "…" when the text goes on
// (`cortado` then says so).
QString dosLineas(const QString& texto, const QFont& letra, double ancho, bool* cortado)
{
    const QStringList lineas = Elision::enLineas(texto, letra, ancho, 2);
    *cortado = lineas.size() == 2 && !texto.endsWith(lineas.back());
    return lineas.join(QLatin1Char('\n'));
}

// The grey line under the title bar: at most two lines across the card; the whole text is
// the tooltip of one that had to be cut.
class Subtitulo : public Texto {
public:
    // A name the person typed is shown as it is (`talCual`); the program's texts translated.
    Subtitulo(const QString& fuente, bool talCual) : Texto(QString(), 11.5)
    {
        setColor(Fichas::texto3());
        poner(fuente, talCual);
    }
    // Another text in the same place (another analysis tab's name).
    void poner(const QString& fuente, bool talCual)
    {
        const QString mostrado = talCual ? fuente : Dibujo::t(fuente);
        setTexto(TalCual{mostrado});
        TextoPlano::ponerAyuda(*this, lineas(mostrado).second ? mostrado : QString());
    }

protected:
    QString mostrado(const QString& traducido) const override { return lineas(traducido).first; }

private:
    static constexpr double anchoDeLinea = Tarjetas::ancho - 28;
    // The lines of a text, and whether it was cut, kept for the texts this card showed in
    // its font: the analysis tabs come back to theirs, and breaking one measures it whole.
    std::pair<QString, bool> lineas(const QString& texto) const
    {
        const QString clave = font().key() + QChar(0x1f) + texto;
        if (const auto hecho = lineas_.find(clave); hecho != lineas_.end())
            return hecho->second;
        if (lineas_.size() >= 16)
            lineas_.clear();
        bool cortado = false;
        const QString partido = dosLineas(texto, font(), anchoDeLinea, &cortado);
        return lineas_[clave] = {partido, cortado};
    }
    mutable std::map<QString, std::pair<QString, bool>> lineas_;
};

// The fold control: the shared clickable tile, never chosen, with a chevron turned half a
// turn while the card is open.
class Plegador : public Tocable {
public:
    Plegador(bool plegada, QWidget* padre = nullptr) : Tocable(padre), plegada_(plegada)
    {
        setFixedSize(24, 24);
        setRadio(7);
        setFondos(Fichas::dinamico([](bool) { return Dibujo::acento(0.12); }), Fichas::control());
        TextoPlano::ponerAyuda(*this, Dibujo::t(plegada ? QStringLiteral("Desplegar la tarjeta")
                                     : QStringLiteral("Plegarla a su barra, para ver lo que tapa")));
        setAccessibleName(toolTip());
    }

protected:
    void pintar(QPainter& p) override
    {
        Tocable::pintar(p);
        Pintura::icono(p, Icono::chev, QRectF(rect()).center(), 12, (encima() ? Fichas::texto() : Fichas::texto3()).actual(),
                       plegada_ ? 0 : 180);
    }

private:
    bool plegada_;
};

// The card's sections, one on show: it alone is measured and placed, as the body of the
// scroll area would be. The others are kept hidden where they are, laid out for their
// return: taken out of the card and put back, each had its whole tree polished, laid out
// and given its window again.
class PilaDeSecciones : public QLayout {
public:
    explicit PilaDeSecciones(QWidget* padre) : QLayout(padre) { setContentsMargins(0, 0, 0, 0); }
    ~PilaDeSecciones() override { qDeleteAll(items_); }

    void mostrar(QWidget* seccion)
    {
        if (indexOf(seccion) < 0)
            addWidget(seccion);
        mostrada_ = seccion;
        // One shown before comes back at the size it had, and is placed again only once the
        // scroll area has measured the room for it (`colocar`): until then the room is the
        // one before's, and it would be laid out at that height and then again at its own.
        volviendo_ = seccion->testAttribute(Qt::WA_Resized);
        seccion->show();
        invalidate();
    }
    // The room is measured for the section on show: it takes it.
    void colocar()
    {
        if (!std::exchange(volviendo_, false))
            return;
        if (QWidget* pila = parentWidget())
            setGeometry(pila->rect());
    }
    void addItem(QLayoutItem* item) override { items_.push_back(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int i) const override { return i >= 0 && i < count() ? items_[i] : nullptr; }
    QLayoutItem* takeAt(int i) override
    {
        if (i < 0 || i >= count())
            return nullptr;
        QLayoutItem* item = items_.takeAt(i);
        if (item->widget() == mostrada_)
            mostrada_ = nullptr;
        return item;
    }
    QSize sizeHint() const override { return item() ? item()->sizeHint() : QSize(0, 0); }
    QSize minimumSize() const override { return item() ? item()->minimumSize() : QSize(0, 0); }
    Qt::Orientations expandingDirections() const override { return item() ? item()->expandingDirections() : Qt::Orientations(); }
    bool hasHeightForWidth() const override { return item() && item()->hasHeightForWidth(); }
    int heightForWidth(int ancho) const override { return item() ? item()->heightForWidth(ancho) : -1; }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        // The whole room, as the scroll area gives its body, within the section's own limits.
        if (mostrada_ && !volviendo_)
            mostrada_->setGeometry(QRect(r.topLeft(), r.size().boundedTo(mostrada_->maximumSize())));
    }

private:
    QLayoutItem* item() const
    {
        const int i = mostrada_ ? indexOf(mostrada_) : -1;
        return i >= 0 ? items_[i] : nullptr;
    }
    QList<QLayoutItem*> items_;
    QWidget* mostrada_ = nullptr;
    bool volviendo_ = false;
};

// A part replaced leaves the card at once, out of the Tab order and out of reach; it is
// deleted later, as a whole card rebuilt was, since one of its own controls may have
// caused the change.
void retirar(QWidget* viejo)
{
    if (!viejo)
        return;
    viejo->hide();
    viejo->setParent(nullptr);
    viejo->deleteLater();
}

// The footer under its rule; none without a footer.
QWidget* areaDePie(QWidget* pie)
{
    if (!pie)
        return nullptr;
    auto* area = new QWidget;
    auto* v = new QVBoxLayout(area);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    v->addWidget(new Filete);
    v->addWidget(pie);
    return area;
}

template <class Apartado>
void olvidar(const Apartado& apartado)
{
    retirar(apartado.cuerpo);
    retirar(apartado.pie);
}

QWidget* subtitulo(const CascaronDeTarjeta::Datos& datos)
{
    auto* sub = new Subtitulo(*datos.subtitulo, datos.subtituloTalCual);
    sub->setObjectName(QStringLiteral("subtitulo"));
    sub->setContentsMargins(14, 8, 14, datos.pestanas.size() < 2 ? 8 : 0);
    return sub;
}

} // namespace

CascaronDeTarjeta::CascaronDeTarjeta(const Datos& datos, QWidget* contenido, QWidget* pie, QWidget* padre)
    : QWidget(padre), datos_(datos), barra_(new BarraDeTitulo), encabezado_(new QWidget), cuerpo_(new QScrollArea),
      contenido_(contenido)
{
    setObjectName(QStringLiteral("tarjeta"));
    // The body is no stop of the Tab order: its fields are, and it scrolls to them.
    cuerpo_->setFocusPolicy(Qt::NoFocus);
    setFixedWidth(int(Tarjetas::ancho));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    if (datos.tituloTalCual) {
        barra_->setTitulo(TalCual{datos.titulo});
    } else {
        const auto [titulo, contexto] = Tarjetas::partirTitulo(datos.titulo);
        barra_->setTitulo(titulo);
        barra_->setContexto(contexto.value_or(QString()));
    }
    barra_->setFondoPropio(true);
    connect(barra_, &BarraDeTitulo::cerrar, this, [this] {
        if (alCerrar)
            alCerrar();
    });
    if (datos.suelta) {
        barra_->setMueveLaVentana(true);
        connect(barra_, &BarraDeTitulo::dobleClic, this, [this] {
            if (alAnclar)
                alAnclar();
        });
        auto* alfiler = new Boton(QString(), Boton::Estilo::fantasma, Boton::Talla::s);
        alfiler->setObjectName(QStringLiteral("alfiler"));
        alfiler->setIcono(QStringLiteral("pin"));
        TextoPlano::ponerAyuda(*alfiler, Dibujo::t(QStringLiteral("Regresarla a la ventana (o doble clic en la barra)")));
        connect(alfiler, &Boton::pulsado, this, [this] {
            if (alAnclar)
                alAnclar();
        });
        barra_->setAccesorio(alfiler);
    } else {
        barra_->installEventFilter(this);
        TextoPlano::ponerAyuda(*barra_, Dibujo::t(QStringLiteral("Arrástrala para sacarla de la ventana")));
    }
    if (!datos.suelta && datos.plegada) {
        auto* plegador = new Plegador(*datos.plegada);
        connect(plegador, &Pulsable::pulsado, this, [this] {
            if (alPlegar)
                alPlegar(!*datos_.plegada);
        });
        plegador_ = plegador;
        barra_->setAccesorio(plegador_);
    }
    auto* cabeza = new QVBoxLayout(encabezado_);
    cabeza->setContentsMargins(0, 0, 0, 0);
    cabeza->setSpacing(0);
    cabeza->addWidget(barra_);
    columna->addWidget(encabezado_);
    if (estaPlegada()) {
        contenido->setParent(this);
        contenido->hide();
        if (pie) {
            pie->setParent(this);
            pie->hide();
        }
        cuerpo_->hide();
        return;
    }
    if (datos.subtitulo) {
        subtitulo_ = subtitulo(datos);
        cabeza->addWidget(subtitulo_);
    }
    if (datos.pestanas.size() >= 2) {
        filaDePestanas_ = new QWidget;
        auto* fila = new QHBoxLayout(filaDePestanas_);
        fila->setContentsMargins(8, 0, 8, 0);
        fila->setSpacing(2);
        const int cuantas = int(datos.pestanas.size());
        for (int i = 0; i < cuantas; ++i)
            fila->addWidget(new PestanaDeTarjeta(datos.pestanas[i], i == datos.pestana, [this, i, cuantas](int paso) {
                const int elegida = (i + paso + cuantas) % cuantas;
                if (alElegirPestana)
                    alElegirPestana(elegida);
            }));
        fila->addStretch(1);
        cabeza->addWidget(filaDePestanas_);
    }
    cabeza->addWidget(new Filete);

    cuerpo_->setFrameShape(QFrame::NoFrame);
    cuerpo_->setWidgetResizable(true);
    cuerpo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Its thin bar is fitted now, while the card is hidden: fitted once the card showed, as
    // every scroll area is, the bar laid the body out again twice (for the bar turned on,
    // then for the thin one), each time measuring its texts at another width.
    BarraFina::ajustar(cuerpo_);
    cuerpo_->viewport()->setAutoFillBackground(false);
    ponerCuerpo(contenido);
    columna->addWidget(cuerpo_);
    ponerPie(pie);
    ajustarAlto();
}

void CascaronDeTarjeta::ponerCuerpo(QWidget* contenido)
{
    // The content is as wide as the card, never wider: a longer translation wraps or
    // elides inside it instead of pushing its right edge out of sight.
    contenido->setSizePolicy(QSizePolicy::Ignored, contenido->sizePolicy().verticalPolicy());
    contenido->setAutoFillBackground(false);
    if (!secciones_) {
        auto* pila = new QWidget;
        pila->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        secciones_ = new PilaDeSecciones(pila);
        cuerpo_->setWidget(pila);
        pila->setAutoFillBackground(false);
    }
    static_cast<PilaDeSecciones*>(secciones_)->mostrar(contenido);
    contenido_ = contenido;
}

void CascaronDeTarjeta::ponerPie(QWidget* pie)
{
    ponerAreaDePie(areaDePie(pie));
}

void CascaronDeTarjeta::ponerAreaDePie(QWidget* area)
{
    pieArea_ = area;
    if (!area)
        return;
    layout()->addWidget(area);
    // Shown now, not when the layout's queued show comes: the card is measured and placed
    // with its footer at once, instead of without it and then again. One kept aside was
    // hidden on purpose, which the layout's show would respect.
    if (isVisible() || area->testAttribute(Qt::WA_WState_ExplicitShowHide))
        area->show();
}

bool CascaronDeTarjeta::admite(const Datos& datos) const
{
    return !estaPlegada() && datos.titulo == datos_.titulo && datos.tituloTalCual == datos_.tituloTalCual && datos.subtitulo.has_value() == datos_.subtitulo.has_value()
        && datos.pestanas == datos_.pestanas && datos.pestana == datos_.pestana && datos.flecha == datos_.flecha
        && datos.suelta == datos_.suelta && datos.plegada == datos_.plegada;
}

bool CascaronDeTarjeta::renovarPie(const PieNuevo& pie)
{
    // The footer under its rule (`areaDePie`).
    QLayoutItem* dentro = pieArea_ ? pieArea_->layout()->itemAt(1) : nullptr;
    return dentro && dentro->widget() && pie.renovar && pie.renovar(dentro->widget());
}

void CascaronDeTarjeta::rellenar(const Datos& datos, QWidget* contenido, const PieNuevo& pie, const QString& clave)
{
    if (renovarPie(pie))
        cambiarPor(datos, contenido, std::nullopt, clave);
    else
        cambiarPor(datos, contenido, areaDePie(pie.hacer ? pie.hacer() : nullptr), clave);
}

bool CascaronDeTarjeta::reponer(const Datos& datos, const QString& clave, const PieNuevo& pie)
{
    // Already on show: only the subtitle and the room may differ.
    if (!clave.isEmpty() && clave == clave_) {
        ponerSubtitulo(datos);
        datos_ = datos;
        ajustarAlto();
        return true;
    }
    const auto apartado = apartados_.find(clave);
    if (clave.isEmpty() || apartado == apartados_.end() || !apartado->second.cuerpo)
        return false;
    const Apartado volver = apartado->second;
    apartados_.erase(apartado);
    if (renovarPie(pie)) {
        retirar(volver.pie);
        cambiarPor(datos, volver.cuerpo, std::nullopt, clave);
    } else if (volver.pie) {
        cambiarPor(datos, volver.cuerpo, volver.pie.data(), clave);
    } else {
        // None kept: the footer shown stayed when this body left, or there was none.
        cambiarPor(datos, volver.cuerpo, areaDePie(pie.hacer ? pie.hacer() : nullptr), clave);
    }
    return true;
}

void CascaronDeTarjeta::ponerSubtitulo(const Datos& datos)
{
    if ((datos.subtitulo == datos_.subtitulo && datos.subtituloTalCual == datos_.subtituloTalCual) || !subtitulo_)
        return;
    // The card admits only data with a subtitle where it has one.
    static_cast<Subtitulo*>(subtitulo_)->poner(*datos.subtitulo, datos.subtituloTalCual);
}

void CascaronDeTarjeta::cambiarPor(const Datos& datos, QWidget* contenido, std::optional<QWidget*> areaDePie, const QString& clave)
{
    ponerSubtitulo(datos);
    datos_ = datos;
    // The keys are made anew on a change (a tick of the noise measurement): the focus goes
    // from the part that leaves to the one that comes. A footer that stays keeps it.
    const RelevoDeFoco relevoDelCuerpo(contenido_), relevoDelPie(areaDePie ? pieArea_ : nullptr);
    QWidget* cuerpoQueSale = contenido_;
    QWidget* pieQueSale = areaDePie ? pieArea_ : nullptr;
    if (areaDePie)
        pieArea_ = nullptr;
    if (clave_.isEmpty()) {
        retirar(cuerpoQueSale);
        retirar(pieQueSale);
    } else {
        // Hidden (out of the Tab order and out of reach), but whole, laid out and ready to
        // come back: the section where it is, among the card's sections; the footer out of
        // the card.
        cuerpoQueSale->hide();
        if (pieQueSale) {
            pieQueSale->hide();
            pieQueSale->setParent(nullptr);
        }
        olvidar(apartados_[clave_]);
        apartados_[clave_] = {cuerpoQueSale, pieQueSale};
    }
    clave_ = clave;
    ponerCuerpo(contenido);
    if (areaDePie)
        ponerAreaDePie(*areaDePie);
    ajustarAlto();
    // Laid out now: the paint that follows shows the new parts where they go, rather than
    // where the old ones stood and then again once the layout's request comes.
    encabezado_->layout()->activate();
    layout()->activate();
    // The parts that came in have posted layout requests of their own: answered after the
    // paint, they would lay the card out, place it and paint it a second time.
    for (QWidget* w : {encabezado_, contenido_, cuerpo_->widget(), cuerpo_->viewport(), pieArea_, static_cast<QWidget*>(this)})
        if (w)
            QCoreApplication::sendPostedEvents(w, QEvent::LayoutRequest);
    static_cast<PilaDeSecciones*>(secciones_)->colocar();
    // Each part shown asks to be painted later, after the paint already asked for: asked
    // now, they are painted in that one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    enSuLugarDelOrden();
    relevoDelCuerpo.entregarA(contenido);
    if (areaDePie)
        relevoDelPie.entregarA(pieArea_);
}

void CascaronDeTarjeta::enSuLugarDelOrden()
{
    // A part put into the card joins its window's Tab order at the end (in the study
    // window, after the status bar): the body goes back after the title, the footer after it.
    const auto trasElCuerpo = [this](const QWidget* w) {
        const QWidget* antes = w ? w->previousInFocusChain() : nullptr;
        return !w || antes == cuerpo_ || (antes && cuerpo_->isAncestorOf(antes));
    };
    if (trasElCuerpo(contenido_) && trasElCuerpo(pieArea_))
        return;
    Foco::ponerTras(encabezado_, cuerpo_);
    if (pieArea_)
        Foco::ponerTras(cuerpo_, pieArea_);
}

void CascaronDeTarjeta::olvidarApartados()
{
    for (auto& [clave, apartado] : apartados_)
        olvidar(apartado);
    apartados_.clear();
    // What shows now is not to come back either.
    clave_.clear();
}

CascaronDeTarjeta::~CascaronDeTarjeta()
{
    for (auto& [clave, apartado] : apartados_) {
        delete apartado.cuerpo.data();
        delete apartado.pie.data();
    }
}

void CascaronDeTarjeta::ajustarAlto()
{
    if (estaPlegada())
        return;
    const double contenido = contenido_->heightForWidth(int(Tarjetas::ancho)) > 0
        ? contenido_->heightForWidth(int(Tarjetas::ancho))
        : contenido_->sizeHint().height();
    const double pie = pieArea_ ? pieArea_->sizeHint().height() : 0;
    cuerpo_->setFixedHeight(int(Tarjetas::altoDelCuerpo(contenido, datos_.altoMaximo, encabezado_->sizeHint().height(), pie)));
}

void CascaronDeTarjeta::plegarDesde(int altoAnterior, std::function<void()> alMover)
{
    adjustSize();
    const int alto = sizeHint().height();
    if (altoAnterior <= 0 || altoAnterior == alto)
        return;
    const auto poner = [this, alMover](int h) {
        setFixedHeight(h);
        if (alMover)
            alMover();
    };
    poner(altoAnterior);
    auto* a = new QVariantAnimation(this);
    a->setObjectName(QStringLiteral("pliegue"));
    a->setStartValue(altoAnterior);
    a->setEndValue(alto);
    a->setDuration(int(Fichas::Movimiento::suave.duracion * 1000));
    a->setEasingCurve(Fichas::Movimiento::suave.tipo);
    connect(a, &QVariantAnimation::valueChanged, this, [poner](const QVariant& v) { poner(v.toInt()); });
    connect(a, &QVariantAnimation::finished, this, [this, alMover] {
        // Its own height again, following its content.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        if (alMover)
            alMover();
    });
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

void CascaronDeTarjeta::ponerAltoMaximo(double alto)
{
    if (datos_.altoMaximo == alto)
        return;
    datos_.altoMaximo = alto;
    ajustarAlto();
}

QString CascaronDeTarjeta::pestanaEnfocada(const QWidget* tarjeta)
{
    const QWidget* foco = QApplication::focusWidget();
    if (!tarjeta || !foco || !tarjeta->isAncestorOf(foco) || !dynamic_cast<const PestanaDeTarjeta*>(foco))
        return {};
    return foco->objectName();
}

void CascaronDeTarjeta::enfocarPestana(const QString& nombre)
{
    if (nombre.isEmpty() || !filaDePestanas_)
        return;
    if (auto* pestana = filaDePestanas_->findChild<QWidget*>(nombre, Qt::FindDirectChildrenOnly))
        pestana->setFocus(Qt::TabFocusReason);
}

QRect CascaronDeTarjeta::rectDePestana(int i) const
{
    if (!filaDePestanas_)
        return {};
    const auto pestanas = filaDePestanas_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    if (i < 0 || i >= pestanas.size())
        return {};
    return QRect(pestanas[i]->mapTo(this, QPoint(0, 0)), pestanas[i]->size());
}

bool CascaronDeTarjeta::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto != barra_ || datos_.suelta)
        return QWidget::eventFilter(objeto, evento);
    // Only the three mouse events below are mouse events; the cast waits for the type.
    const auto e = [evento] { return static_cast<QMouseEvent*>(evento); };
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
        if (e()->button() == Qt::LeftButton)
            presion_ = e()->position();
        break;
    case QEvent::MouseMove:
        if (presion_ && (sacando_ || QLineF(*presion_, e()->position()).length() > 4)) {
            sacando_ = true;
            if (alSacar)
                alSacar(*presion_, e()->globalPosition(), false);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        const bool sacaba = sacando_;
        const QPointF inicio = presion_.value_or(QPointF());
        presion_.reset();
        sacando_ = false;
        if (sacaba && alSacar) {
            alSacar(inicio, e()->globalPosition(), true);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void CascaronDeTarjeta::paintEvent(QPaintEvent* evento)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr double radio = 11;
    p.setPen(QPen(Fichas::filete2().actual(), 1));
    p.setBrush(Fichas::panel().actual());
    // The card is repainted whole whenever its content changes height.
    EnFranjas::conCurvas(p, QRectF(rect()), int(radio) + 1, evento->rect(), [&](const QRectF& caja) {
        p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
    });
}
