#include "Pantallas/Inicio/ModalTrabajo.h"
#include "SistemaDeDiseno/Elision.h"

#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Paso.h"
#include "Dominio/Pasos/Pasos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The figures of a use are the settings' (Ajustes::objetivo); the card names it and its source.
struct DeUso {
    UsoDelCuarto uso;
    const char* titulo;
    const char* referencia;
};

const DeUso usos[] = {
    {UsoDelCuarto::salaDeControl, "Sala de control", "práctica"},
    {UsoDelCuarto::grabacion, "Grabación", "práctica"},
    {UsoDelCuarto::cineEnCasa, "Cine en casa", "práctica"},
    {UsoDelCuarto::aula, "Aula", "DIN 18041"},
    {UsoDelCuarto::restaurante, "Restaurante", "práctica"},
    {UsoDelCuarto::oficina, "Oficina", "práctica"},
    {UsoDelCuarto::culto, "Culto", "práctica"},
    {UsoDelCuarto::otro, "Otro", "tú lo pones"},
};

struct DeTrabajo {
    Trabajo trabajo;
    const char* titulo;
    const char* subtitulo;
    const char* norma;
};

const DeTrabajo trabajos[] = {
    {Trabajo::aislamientoAereo, "Aislamiento aéreo", "2 recintos · DnT,w · NNIC", "ISO 16283-1"},
    {Trabajo::impacto, "Ruido de impacto", "2 recintos · L'nT,w · NISR", "ISO 16283-2"},
    {Trabajo::oficinaAbierta, "Oficina abierta", "recorrido · distancia r_D", "ISO 3382-3"},
    {Trabajo::prediccion, "Predicción de muro", "sin medir · R_w previsto", "ISO 12354"},
};

const DeUso& deUso(UsoDelCuarto uso)
{
    return *std::find_if(std::begin(usos), std::end(usos), [&](const DeUso& u) { return u.uso == uso; });
}

const DeTrabajo& deTrabajo(Trabajo trabajo)
{
    return *std::find_if(std::begin(trabajos), std::end(trabajos), [&](const DeTrabajo& t) { return t.trabajo == trabajo; });
}

// The use's target as every project of that use starts from: the settings' row (the
// person's own when there is one), before any room gives a volume to adjust it to.
Objetivo objetivoDe(const DeUso& u)
{
    return Ajustes::compartidos().objetivo(u.uso, std::nullopt);
}

QString tiempo(const DeUso& u)
{
    const Objetivo o = objetivoDe(u);
    return Idioma::traducir(QString::asprintf("%.2f s ±%.2f", o.t, o.tolerancia));
}

QString traducido(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto));
}

// One card of the two grids: three lines of text on a rounded box, highlighted when chosen.
// A card that grows gives each line up to two lines and grows to hold them; one that does
// not keeps each line to one. It presses like any button, with the shared hover tint.
class Tarjeta : public Pulsable {
public:
    Tarjeta(QStringList lineas, int alto, bool creceConSusLineas, std::function<bool()> elegida, QWidget* padre)
        : Pulsable(padre), lineas_(std::move(lineas)), elegida_(std::move(elegida)), alto_(alto),
          crece_(creceConSusLineas)
    {
        setResaltado(6);
        if (crece_) {
            setMinimumHeight(alto);
            QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
            politica.setHeightForWidth(true);
            setSizePolicy(politica);
        } else {
            setFixedHeight(alto);
        }
        setMinimumWidth(10);
        setAccessibleName(lineas_.front());
    }

    bool hasHeightForWidth() const override { return crece_; }
    int heightForWidth(int ancho) const override
    {
        double alto = 9 + 9;
        const auto partes = trozos(ancho - 18.0);
        for (int i = 0; i < int(partes.size()); ++i)
            alto += partes[size_t(i)].size() * (QFontMetricsF(fuenteDe(i)).height() + interlinea) - interlinea +
                    (i + 1 < int(partes.size()) ? 2 : 0);
        return std::max(alto_, int(std::ceil(alto)));
    }
    QSize sizeHint() const override { return {120, crece_ ? heightForWidth(120) : alto_}; }
    bool elegida() const { return elegida_(); }
    // The choice changed: a screen reader hears which card is the chosen one.
    void refrescar()
    {
        Accesible::ponerEleccion(this, Accesible::Eleccion::opcion, elegida_());
        update();
    }

protected:
    double radioDeFoco() const override { return 7; }
    // The cards are one set of choices, as radio buttons are: the arrows move to the card
    // beside, above or below and choose it; Home and End to the first and the last.
    void keyPressEvent(QKeyEvent* evento) override
    {
        if (Inicio::dejarAlDialogo(evento))
            return;
        if (!Inicio::elegirConFlecha(this, evento))
            Pulsable::keyPressEvent(evento);
    }

protected:
    void pintar(QPainter& p) override
    {
        const bool si = elegida_();
        const QColor base = Fichas::rgb(Fichas::primario().base());
        QColor relleno = base, borde = base;
        relleno.setAlphaF(0.12);
        borde.setAlphaF(0.38);
        p.setPen(QPen(si ? borde : Fichas::filete().actual(), 1));
        p.setBrush(si ? relleno : Fichas::control().actual());
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);

        const QRectF caja = QRectF(rect()).adjusted(9, 9, -9, -9);
        const auto partes = trozos(caja.width());
        double y = caja.top();
        for (int i = 0; i < int(partes.size()); ++i) {
            const QFont f = fuenteDe(i, caja.width());
            p.setFont(f);
            p.setPen(i == 0 ? (si ? Fichas::acentoTexto().actual() : Fichas::texto().actual())
                            : i == 1 ? Fichas::texto2().actual() : Fichas::texto3().actual());
            const double alto = QFontMetricsF(f).height();
            for (const QString& linea : partes[size_t(i)]) {
                p.drawText(QRectF(caja.left(), y, caja.width(), alto), Qt::TextSingleLine, linea);
                y += alto + interlinea;
            }
            y += 2 - interlinea;
        }
    }

private:
    // Between the lines of one wrapped text, so a descender never meets the next line's ink.
    static constexpr double interlinea = 1.5;

    // The title's face: on a use card a long name steps its size down a little so the card's
    // fixed height holds all three lines, and only then is cut short.
    QFont fuenteDe(int linea, double ancho = -1) const
    {
        if (linea != 0 || ancho <= 0)
            return Dibujo::fuente(linea == 0 ? 12 : 10, linea == 0 ? QFont::DemiBold : QFont::Normal);
        // A card that grows steps down only for a word wider than its line (a long German
        // compound), which would otherwise be hyphenated.
        double puntos = 12;
        QFont f = Dibujo::fuente(puntos, QFont::DemiBold);
        const auto ancha = [&] {
            if (!crece_)
                return QFontMetricsF(f).horizontalAdvance(lineas_[0]);
            double mayor = 0;
            for (const QString& palabra : lineas_[0].split(QLatin1Char(' '), Qt::SkipEmptyParts))
                mayor = std::max(mayor, QFontMetricsF(f).horizontalAdvance(palabra));
            return mayor;
        };
        while (puntos > 10 && ancha() > ancho)
            f = Dibujo::fuente(puntos -= 0.5, QFont::DemiBold);
        return f;
    }
    std::vector<QStringList> trozos(double ancho) const
    {
        std::vector<QStringList> partes;
        for (int i = 0; i < lineas_.size(); ++i) {
            const int tope = crece_ ? 2 : 1;
            partes.push_back(Elision::enLineas(lineas_[i], fuenteDe(i, ancho), std::max(1.0, ancho), tope));
        }
        return partes;
    }

    QStringList lineas_;
    std::function<bool()> elegida_;
    int alto_;
    bool crece_;
};

// The right column's list of steps for the chosen job. A longer translation wraps: the
// column is as tall as its text needs.
class VistaPrevia : public QWidget {
public:
    VistaPrevia(InicioFacade& modelo, QWidget* padre) : QWidget(padre), modelo(modelo)
    {
        setFixedWidth(228);
        QSizePolicy politica(QSizePolicy::Fixed, QSizePolicy::Preferred);
        setSizePolicy(politica);
    }

    QSize sizeHint() const override { return {228, std::max(380, int(std::ceil(dibujar(nullptr))))}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The chosen job changed: the column may need another height.
    void cambio()
    {
        updateGeometry();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        dibujar(&p);
    }

private:
    // Paints the column on `p` (or only measures it without one); returns its height.
    double dibujar(QPainter* p) const
    {
        const Trabajo trabajo = modelo.trabajo();
        const auto lista = pasos(trabajo);
        const bool acondicionar = trabajo == Trabajo::acondicionamiento;
        const QString nombre = acondicionar ? traducido(deUso(modelo.uso()).titulo) : traducido(deTrabajo(trabajo).titulo);
        double y = 14;
        const double x = 16, ancho = width() - 32;
        // A text at (izquierda, y), wrapped at words to the width left, or on one line.
        const auto texto = [&](const QString& t, double puntos, QFont::Weight peso, const QColor& color, bool envolver,
                               double antes, double despues, double letra = 0, double sangria = 0) {
            y += antes;
            QFont f = Dibujo::fuente(puntos, peso);
            if (letra > 0)
                f.setLetterSpacing(QFont::AbsoluteSpacing, letra);
            const int banderas = envolver ? Qt::TextWordWrap : Qt::TextSingleLine;
            const QRectF caja = QFontMetricsF(f).boundingRect(QRectF(x + sangria, y, ancho - sangria, 1000), banderas, t);
            if (p) {
                p->setFont(f);
                p->setPen(color);
                p->drawText(QRectF(x + sangria, y, ancho - sangria, caja.height()), banderas, t);
            }
            y += caja.height() + despues;
        };
        texto(traducido("Así va a quedar tu proyecto").toUpper(), 9.5, QFont::DemiBold, Fichas::texto3(), true, 0, 6, 0.665);
        texto(Idioma::formato(QStringLiteral("%@ lleva estos %lld pasos. Cada uno se marca solo conforme avanzas."),
                              {nombre, qlonglong(lista.size())}),
              11, QFont::Normal, Fichas::texto2(), true, 0, 10);
        for (size_t i = 0; i < lista.size(); ++i) {
            y += 4;
            if (p)
                pintarMarca(*p, QRectF(x, y + 4, 18, 18), int(i) + 1);
            const double arriba = y;
            texto(Idioma::traducir(lista[i].nombre), 12, QFont::DemiBold, Fichas::texto(), true, 0, 0, 0, 27);
            texto(Idioma::traducir(Pasos::alNacer(lista[i], trabajo)), 10, QFont::Normal, Fichas::texto3(), true, 0, 4, 0,
                  27);
            y = std::max(y, arriba + 30 + 4);
        }
        if (acondicionar) {
            y += 12;
            texto(traducido("Si eligieras aislamiento").toUpper(), 9, QFont::DemiBold, Fichas::texto3(), true, 0, 3, 0.63);
            y += pintarNota(p, x, y, ancho);
        }
        return y + 14;
    }

private:
    static void pintarMarca(QPainter& p, const QRectF& caja, int numero) { Inicio::pintarMarcaDePaso(p, caja, numero, false); }

    // The Markdown note, with its bold run drawn bold; returns its height.
    static double pintarNota(QPainter* p, double x, double y, double ancho)
    {
        QTextDocument nota;
        nota.setDefaultFont(Dibujo::fuente(10.5));
        nota.setDocumentMargin(0);
        TextoPlano::ponerConMarcas(nota, Idioma::traducir(QStringLiteral(
            "Los pasos serían otros: **Recintos · Elemento · Medición · Resultado · Salidas**. No hay «Análisis» porque "
            "ahí no se buscan hallazgos: se busca un número.")));
        nota.setTextWidth(ancho);
        if (p) {
            QAbstractTextDocumentLayout::PaintContext contexto;
            contexto.palette.setColor(QPalette::Text, Fichas::texto3().actual());
            p->save();
            p->translate(x, y);
            nota.documentLayout()->draw(p, contexto);
            p->restore();
        }
        return nota.size().height();
    }

    InicioFacade& modelo;
};

} // namespace

ModalTrabajo::ModalTrabajo(InicioFacade& modelo, QWidget* padre)
    : Inicio::Modal(Icono::plus, QStringLiteral("Proyecto nuevo"),
                    QStringLiteral("Paso 1 de 3 · ¿qué trabajo vas a hacer? Se puede cambiar después."), 744, padre),
      modelo(modelo)
{
    auto* fila = new QHBoxLayout;
    fila->setSpacing(0);
    fila->setContentsMargins(0, 0, 0, 0);

    auto* izquierda = new QVBoxLayout;
    izquierda->setContentsMargins(18, 14, 18, 18);
    izquierda->setSpacing(0);
    auto* intro = new Inicio::Rotulo(traducido("Decide el objetivo, la norma, qué pasos lleva el proyecto y cómo sale el informe."),
                                     11.5, QFont::Normal, Inicio::de(Fichas::texto2()), this);
    intro->setWordWrap(true);
    izquierda->addWidget(intro);
    izquierda->addSpacing(10);
    izquierda->addWidget(Inicio::versalitas(QStringLiteral("Acondicionar un recinto"), 9.5, this));
    izquierda->addSpacing(7);

    const auto rejilla = [&] {
        auto* g = new QGridLayout;
        g->setHorizontalSpacing(7);
        g->setVerticalSpacing(7);
        for (int c = 0; c < 4; ++c)
            g->setColumnStretch(c, 1);
        return g;
    };
    std::vector<Tarjeta*> tarjetas;
    auto* deUsos = rejilla();
    int i = 0;
    for (const DeUso& u : usos) {
        auto* t = new Tarjeta({traducido(u.titulo), tiempo(u),
                               Idioma::formato(QStringLiteral("NC-%lld"), {qlonglong(objetivoDe(u).nc)}) + QStringLiteral("   ")
                                   + traducido(u.referencia)},
                              62, true, [&modelo, uso = u.uso] {
                                  return modelo.trabajo() == Trabajo::acondicionamiento && modelo.uso() == uso;
                              },
                              this);
        TextoPlano::ponerAyuda(*t, traducido(u.titulo));
        connect(t, &Pulsable::pulsado, this, [&modelo, uso = u.uso] { modelo.elegir(uso); });
        tarjetas.push_back(t);
        deUsos->addWidget(t, i / 4, i % 4);
        ++i;
    }
    izquierda->addLayout(deUsos);
    // The times above are the uses' rows; a room's volume moves its project's target away
    // from them, which the card must say rather than promise a figure the project won't use.
    if (Ajustes::compartidos().d().ajustarAlVolumen) {
        izquierda->addSpacing(6);
        auto* ajuste = new Inicio::Rotulo(
            traducido("Cada tiempo se ajusta luego al volumen de la sala (Ajustes · Objetivos por uso)."), 10.5,
            QFont::Normal, Inicio::de(Fichas::texto3()), this);
        ajuste->setObjectName(QStringLiteral("ajusteAlVolumen"));
        ajuste->setWordWrap(true);
        izquierda->addWidget(ajuste);
    }
    izquierda->addSpacing(16);
    izquierda->addWidget(Inicio::versalitas(QStringLiteral("Aislamiento y espacios especiales"), 9.5, this));
    izquierda->addSpacing(7);
    auto* deTrabajos = rejilla();
    i = 0;
    for (const DeTrabajo& t : trabajos) {
        auto* tarjeta = new Tarjeta({traducido(t.titulo), traducido(t.subtitulo), traducido(t.norma)}, 84, true,
                                    [&modelo, trabajo = t.trabajo] { return modelo.trabajo() == trabajo; }, this);
        TextoPlano::ponerAyuda(*tarjeta, traducido(t.titulo));
        connect(tarjeta, &Pulsable::pulsado, this, [&modelo, trabajo = t.trabajo] { modelo.elegir(trabajo); });
        tarjetas.push_back(tarjeta);
        deTrabajos->addWidget(tarjeta, 0, i++);
    }
    izquierda->addLayout(deTrabajos);
    izquierda->addStretch(1);
    fila->addLayout(izquierda, 1);

    fila->addWidget(Inicio::filete(this, Fichas::filete(), Qt::Vertical));
    vistaPrevia_ = new VistaPrevia(modelo, this);
    fila->addWidget(vistaPrevia_);
    cuerpo()->addLayout(fila);
    setMinimumHeight(470);

    connect(agregarBoton(QStringLiteral("Cancelar"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&modelo] { modelo.ponerPaso(InicioFacade::Paso::nada); });
    connect(agregarBoton(QStringLiteral("Siguiente: quién y dónde"), Inicio::Boton::Estilo::acento, true), &::Boton::pulsado, this, [&modelo] { modelo.ponerPaso(InicioFacade::Paso::nuevo); });
    alCerrar = [&modelo] { modelo.ponerPaso(InicioFacade::Paso::nada); };

    for (Tarjeta* t : tarjetas) {
        connect(&modelo, &InicioFacade::usoCambio, t, &Tarjeta::refrescar);
        connect(&modelo, &InicioFacade::trabajoCambio, t, &Tarjeta::refrescar);
        t->refrescar();
    }
    // The step opens on the card of the choice made, where a person starts.
    for (Tarjeta* t : tarjetas)
        if (t->elegida())
            setFocusProxy(t);
    connect(&modelo, &InicioFacade::usoCambio, this, &ModalTrabajo::refrescar);
    connect(&modelo, &InicioFacade::trabajoCambio, this, &ModalTrabajo::refrescar);
    refrescar();
}

QString ModalTrabajo::eleccion(const InicioFacade& modelo)
{
    if (modelo.trabajo() == Trabajo::acondicionamiento) {
        const DeUso& u = deUso(modelo.uso());
        return Idioma::formato(QStringLiteral("Elegido: %@ · %@ · NC-%lld"),
                               {traducido(u.titulo), tiempo(u), qlonglong(objetivoDe(u).nc)});
    }
    const DeTrabajo& t = deTrabajo(modelo.trabajo());
    return Idioma::formato(QStringLiteral("Elegido: %@ · %@"), {traducido(t.titulo), traducido(t.norma)});
}

void ModalTrabajo::refrescar()
{
    ponerNota(eleccion(modelo));
    static_cast<VistaPrevia*>(vistaPrevia_)->cambio();
    update();
    for (QWidget* w : findChildren<QWidget*>())
        w->update();
}
