// The pages of the group "Medir": audio, microphone, measurement, targets and norms.

#include "Pantallas/Ajustes/Paginas.h"

#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Catalogo/Objetivos.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"
#include "Nucleo/Audio/Calibracion.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Ajustes/Filas.h"
#include "Pantallas/Graficas/Grafica.h"
#include "SistemaDeDiseno/Componentes/BotonQueEspera.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Superficie.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Numbers the channels from 1 to n, as the settings store them, so canales(2, true) gives the
// values 1 and 2 under the translated "Salida 1" and "Salida 2", while an input shows the bare
// number. An n below 1 gives an empty list, which is why callers clamp first. The values go in as
// qint64, the type that canalDeBocina hands to setValor, so that the stored channel and its key
// compare alike.
QList<Opcion> canales(int n, bool salida)
{
    QList<Opcion> o;
    for (int i = 1; i <= n; ++i)
        o.append({QVariant::fromValue(qint64(i)),
                  salida ? Idioma::traducir(QStringLiteral("Salida %1")).arg(i) : QString::number(i)});
    return o;
}

// The member pointer says which channel of the settings this strip edits, so the same code serves
// both speakers. The keys depend on two sources, the stored channel and the output device, and
// poner runs on changes in either. A choice is written back through asignar. The lambdas keep
// references to a and modelo, so both must outlive the strip.
Teclas* canalDeBocina(Ajustes& a, qint64 Ajustes::Datos::*campo, AjustesFacade& modelo)
{
    auto* t = new Teclas;
    const auto poner = [t, &a, &modelo, campo] {
        // At least two keys are offered, even with no output or a mono one, and at most eight: a
        // device with 1 output gives 2 keys, one with 6 gives 6 and one with 32 gives 8. The clamp
        // touches the keys alone; the channel in the settings is left as it was.
        const int m = modelo.salida() ? std::clamp(modelo.salida()->salidas, 2, 8) : 2;
        // The options go in before the value, so that the value is looked for among the keys of
        // the present device and not those of the last one.
        t->setOpciones(canales(m, true));
        t->setValor(QVariant::fromValue(a.d().*campo));
    };
    Enlace::seguir(a, t, poner);
    QObject::connect(&modelo, &AjustesFacade::dispositivosCambio, t, poner);
    QObject::connect(t, &Teclas::elegida, t, [&a, campo](const QVariant& v) { a.asignar(campo, v.toLongLong()); });
    return t;
}

// A point is a frequency in Hz followed by a correction in dB; anything after those two is
// ignored. Both ends of the range count as inside, and a frequency that is not a number fails the
// comparisons and is left out. The drawing and the read-out both filter with this, so the pointer
// cannot pick a point that was not drawn.
bool enLaCurva(const std::vector<double>& punto)
{
    return punto.size() >= 2 && punto[0] >= 20 && punto[0] <= 20000;
}

// The axis is logarithmic and covers three decades, hence the division by 3: with w = 300, 20 Hz
// falls at 0, 200 Hz at 100, 2 kHz at 200 and 20 kHz at 300. The frequency must be above zero,
// which enLaCurva sees to. lecturaDeCalibracion undoes this formula, so the two have to change
// together.
double xDeLaCurva(double f, double w)
{
    return w * std::log10(f / 20) / 3;
}

// Joins the points in the order they come, without sorting them, so the line runs cleanly from
// left to right when the list goes up in frequency. With no point in range, just the box and the
// dashed zero line are drawn.
void pintarCurva(QPainter& p, QSizeF tamano, const std::vector<std::vector<double>>& puntos)
{
    Dibujo::caja(p, QRectF(QPointF(), tamano), 6, Fichas::lienzo().actual(), Fichas::filete().actual());
    const double w = tamano.width(), h = tamano.height();
    QPen cero(Fichas::filete2().actual(), 1, Qt::DashLine);
    cero.setDashPattern({2, 3});
    p.setPen(cero);
    p.drawLine(QPointF(0, h / 2), QPointF(w, h / 2));
    QPainterPath camino;
    for (const auto& punto : puntos) {
        if (!enLaCurva(punto))
            continue;
        const double x = xDeLaCurva(punto[0], w);
        // Zero dB sits at half the height and ±6 dB stop 4 pixels short of the edges. With the
        // fixed height of 70, +6 gives 35 − 31 = 4, +3 gives 19.5 and −6 gives 66. Larger
        // corrections are held at the limit so that the line stays inside the box.
        const double y = h / 2 - (h / 2 - 4) * std::clamp(punto[1], -6.0, 6.0) / 6;
        // The first point in range opens the path, whatever its place in the list. A lineTo on an
        // empty path would draw a stray line from the corner (0, 0).
        camino.elementCount() ? camino.lineTo(x, y) : camino.moveTo(x, y);
    }
    p.setPen(QPen(Dibujo::acento(), 1.5));
    // drawPath also fills with the current brush, which would close the open curve into a solid
    // shape.
    p.setBrush(Qt::NoBrush);
    p.drawPath(camino);
}

// The calibration curve: correction per frequency, 20 Hz … 20 kHz, ±6 dB, with the point
// nearest the pointer read out.
class CurvaDeCalibracion : public LienzoDeGrafica {
public:
    // Each lambda keeps its own copy of the points, because the calibration they come from is a
    // local of the builder in microfono and is gone by the time the curve is painted or hovered.
    explicit CurvaDeCalibracion(std::vector<std::vector<double>> puntos)
        : LienzoDeGrafica([puntos](QPainter& p, QSizeF t) { pintarCurva(p, t, puntos); },
                          [puntos](QPointF punto, QSizeF t) { return Paginas::lecturaDeCalibracion(puntos, punto, t); })
    {
        setObjectName(QStringLiteral("curvaDeCalibracion"));
        setFixedHeight(70);
    }
};

// A family card of the norms page: its name over a description that wraps onto as many
// lines as it needs; a button with the shared hover tint.
class TarjetaDeFamilia : public Pulsable {
public:
    // Whether the card is the chosen one is fixed here, in the colour of the name and in elegida_,
    // and there is no setter. To show another choice the card has to be made again, which normas
    // does when the family changes.
    TarjetaDeFamilia(const QString& titulo, const QString& detalle, bool elegida) : elegida_(elegida)
    {
        setResaltado(6);
        setAccessibleName(titulo);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(12, 12, 12, 12);
        v->setSpacing(3);
        auto* nombre = new Texto(titulo, 14, QFont::DemiBold);
        nombre->setColor(elegida ? Fichas::acentoTexto() : Fichas::texto());
        auto* descripcion = new Texto(detalle, 11);
        descripcion->setObjectName(QStringLiteral("descripcion"));
        descripcion->setColor(Fichas::texto3());
        descripcion->setWordWrap(true);
        for (Texto* t : {nombre, descripcion}) {
            // The whole card takes the clicks.
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            v->addWidget(t);
        }
        // The cards stand side by side at the same height, although one description may wrap onto
        // more lines. The stretch takes the spare room at the bottom and keeps both names on the
        // same line.
        v->addStretch(1);
    }
    bool elegida() const { return elegida_; }

protected:
    // The same radius as the box drawn in pintar, so that the focus ring follows its corners.
    double radioDeFoco() const override { return 8; }
    void pintar(QPainter& p) override
    {
        Dibujo::caja(p, QRectF(rect()), 8, elegida_ ? Dibujo::acento(0.12) : Fichas::inset().actual(),
                     elegida_ ? Dibujo::acento(0.38) : Fichas::filete().actual());
    }

private:
    bool elegida_;
};

// A row of the norms page's tables: three cells at 12 pt that wrap rather than truncate,
// the first 150 wide, the other two sharing the rest; no separator.
QWidget* filaDeNormas(const QString& a, const QString& b, const QString& c)
{
    auto* fila = new QWidget;
    fila->setMinimumHeight(32);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(12, 7, 12, 7);
    h->setSpacing(0);
    const QString celdas[] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        auto* t = new Texto(celdas[i], 12);
        t->setColor(i == 0 ? Fichas::texto() : Fichas::texto2());
        t->setWordWrap(true);
        t->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (i == 0) {
            // Has to equal the first width in the Anchos that normas gives its tables, or the
            // cells drift away from their headings.
            t->setFixedWidth(150);
        } else {
            // Ignoring the text's width lets the two share the space equally; the height
            // still follows the wrapped lines.
            QSizePolicy politica(QSizePolicy::Ignored, QSizePolicy::Preferred);
            politica.setHeightForWidth(true);
            t->setSizePolicy(politica);
        }
        h->addWidget(t, i == 0 ? 0 : 1);
    }
    return fila;
}

// Turns the limits a requirement carries into one line, skipping the absent ones: an aereoMinimo
// of 50 with an impactoMaximo of 65 reads "aéreo ≥ 50 · impacto ≤ 65". Impact has two separate
// fields because the scales run in opposite directions: for a level, less is better, and for NISR,
// more is. With none of the three set, the text says that there is no figure.
QString pide(const Exigencia& e)
{
    QStringList partes;
    if (e.aereoMinimo)
        partes.append(Idioma::traducir(QStringLiteral("aéreo ≥ %1")).arg(*e.aereoMinimo));
    if (e.impactoMaximo)
        partes.append(Idioma::traducir(QStringLiteral("impacto ≤ %1")).arg(*e.impactoMaximo));
    if (e.impactoMinimo)
        partes.append(Idioma::traducir(QStringLiteral("NISR ≥ %1")).arg(*e.impactoMinimo));
    // Put together from translated parts: the label that shows it does not look it up again.
    return partes.isEmpty() ? Idioma::traducir(QStringLiteral("sin cifra")) : Idioma::hecho(partes.join(QStringLiteral(" · ")));
}

} // namespace

namespace Paginas {


// Builds the page from top to bottom, since the order of the calls on p is the order on screen.
// Device rows are rebuilt when the device list changes, the level block follows tomador, and
// estado refreshes the buttons and read-outs. tomador may be null, so each use checks it first.
// The lambdas hold references to modelo and its settings, which must outlive the page.
QWidget* audio(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    Tomador* tomador = modelo.tomador();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Entrada"));
    // The list and the device in use are read inside the builder, so each rebuild starts from the
    // present state. With no input, an amber notice takes the place of the list.
    auto* dispositivo = new Reconstruible([&modelo](QVBoxLayout* capa) {
        const auto entrada = modelo.entrada();
        if (!entrada) {
            capa->addWidget(lectura(QStringLiteral("sin micrófono"), 11.5, Fichas::ambar()), 0, Qt::AlignRight);
            return;
        }
        QList<Opcion> o;
        for (const Dispositivo& x : modelo.entradas())
            o.append({x.nombre, x.nombre});
        auto* d = new Desplegable(o, entrada->nombre);
        d->setObjectName(QStringLiteral("entrada"));
        anchoDeLaMasLarga(*d, o);
        // Built again when the devices change, after its row named its controls. The output's
        // row is also «Dispositivo»: each says which one it is.
        d->setAccessibleName(Idioma::traducir(QStringLiteral("Dispositivo")) + QStringLiteral(" · ")
                             + Idioma::traducir(QStringLiteral("Entrada")));
        // The option carries just the name, so the device is looked up again at the moment of
        // choosing. If it has gone from the list meanwhile, nothing is chosen; if two share a
        // name, the first one is taken. The return also ends the loop as soon as the model has
        // been told, so it does not go on over a list that the choice may have altered.
        QObject::connect(d, &Desplegable::elegida, &modelo, [&modelo](const QVariant& v) {
            for (const Dispositivo& x : modelo.entradas())
                if (x.nombre == v.toString())
                    return modelo.elegirEntrada(x);
        });
        capa->addWidget(d);
    });
    QObject::connect(&modelo, &AjustesFacade::dispositivosCambio, dispositivo, &Reconstruible::rehacer);
    p->fila(QStringLiteral("Dispositivo"), std::nullopt, dispositivo);
    auto* canal = new Teclas;
    canal->setObjectName(QStringLiteral("canal"));
    // Unlike the speaker strips, this one may shrink to a single key: no input gives 1, a stereo
    // one 2, and anything above eight inputs 8. The selected key comes from the settings, so it
    // has to be set again after the options are replaced.
    const auto ponerCanal = [canal, &a, &modelo] {
        const int n = modelo.entrada() ? std::clamp(modelo.entrada()->entradas, 1, 8) : 1;
        canal->setOpciones(canales(n, false));
        canal->setValor(QVariant::fromValue(a.d().canalDeEntrada));
    };
    Enlace::seguir(a, canal, ponerCanal);
    QObject::connect(&modelo, &AjustesFacade::dispositivosCambio, canal, ponerCanal);
    // The choice goes to the model instead of straight into the settings as in canalDeBocina; the
    // strip itself reads the channel back from the settings.
    QObject::connect(canal, &Teclas::elegida, &modelo, [&modelo](const QVariant& v) { modelo.elegirCanalDeEntrada(v.toInt()); });
    p->fila(QStringLiteral("Canal"), std::nullopt, canal);

    // The live level of the input.
    auto* bloque = new QWidget;
    auto* columna = new QVBoxLayout(bloque);
    columna->setContentsMargins(20, 12, 20, 12);
    columna->setSpacing(8);
    auto* arriba = new QHBoxLayout;
    arriba->addWidget(lectura(QStringLiteral("Entrada del micrófono"), 11, Fichas::texto2()));
    arriba->addStretch(1);
    auto* nivel = lectura(QString(), 12, Fichas::texto2());
    nivel->setObjectName(QStringLiteral("nivel"));
    arriba->addWidget(nivel);
    columna->addLayout(arriba);
    auto* medidor = new MedidorDeNivel;
    // The same limits as the test that turns the reading green in medir, below; the hint under the
    // meter speaks of this band too, so a change here has to be made there as well.
    medidor->setFranja(-24, -12);
    medidor->setSegmentos(48);
    medidor->setAlto(12);
    medidor->setConEscala(true);
    columna->addWidget(medidor);
    auto* pista = new Nota(QStringLiteral("Habla normal cerca del micrófono: **tiene que caer en la franja verde**."));
    pista->setEstilo(11);
    pista->setColor(Fichas::texto3());
    columna->addWidget(pista);
    p->agregar(bloque);
    // Copies the state of tomador into the meter and the label. Without a tomador both level and
    // peak rest at −90. The text depends on whether it is listening: if not, the label says so
    // instead of giving a figure that could be taken for a measured silence.
    const auto medir = [tomador, nivel, medidor] {
        const bool oye = tomador && tomador->escuchando();
        const double n = tomador ? tomador->nivel() : -90;
        medidor->setNivel(n);
        medidor->setPico(tomador ? tomador->pico() : -90);
        nivel->setTexto(oye ? QString::asprintf("%.0f dB", n) : Idioma::traducir(QStringLiteral("sin escuchar")));
        // Green needs both a live input and a level inside the band, ends included: −18 is green,
        // −24 and −12 still are, and −8 or −40 keep the neutral colour.
        nivel->setColor(oye && n >= -24 && n <= -12 ? Fichas::verde() : Fichas::texto2());
    };
    // The first fill is done by hand, since the connections below act on later changes and,
    // without a tomador, are not made at all. Their context is bloque, so they end together with
    // the label and the meter they write to.
    medir();
    if (tomador) {
        QObject::connect(tomador, &Tomador::nivelCambio, bloque, medir);
        QObject::connect(tomador, &Tomador::picoCambio, bloque, medir);
        QObject::connect(tomador, &Tomador::escuchandoCambio, bloque, medir);
    }

    p->grupo(QStringLiteral("Salida"));
    // Same scheme as the input row, except that with no output the row keeps its title and shows
    // no control.
    auto* salida = new Reconstruible([&modelo](QVBoxLayout* capa) {
        const auto s = modelo.salida();
        if (!s)
            return;
        QList<Opcion> o;
        for (const Dispositivo& x : modelo.salidas())
            o.append({x.nombre, x.nombre});
        auto* d = new Desplegable(o, s->nombre);
        d->setObjectName(QStringLiteral("salida"));
        anchoDeLaMasLarga(*d, o);
        // Built again when the devices change, after its row named its controls.
        d->setAccessibleName(Idioma::traducir(QStringLiteral("Dispositivo")) + QStringLiteral(" · ")
                             + Idioma::traducir(QStringLiteral("Salida")));
        QObject::connect(d, &Desplegable::elegida, &modelo, [&modelo](const QVariant& v) {
            for (const Dispositivo& x : modelo.salidas())
                if (x.nombre == v.toString())
                    return modelo.elegirSalida(x);
        });
        capa->addWidget(d);
    });
    QObject::connect(&modelo, &AjustesFacade::dispositivosCambio, salida, &Reconstruible::rehacer);
    p->fila(QStringLiteral("Dispositivo"), std::nullopt, salida);
    p->fila(QStringLiteral("Bocina I"), QStringLiteral("La izquierda, vista desde donde escuchas."),
            canalDeBocina(a, &Ajustes::Datos::canalBocinaA, modelo));
    p->fila(QStringLiteral("Bocina D"),
            QStringLiteral("Las demás de un 5.1 o un 7.1 salen por la «Salida N» de cada una, en la tarjeta de cada bocina."),
            canalDeBocina(a, &Ajustes::Datos::canalBocinaB, modelo));
    // The range ends at 0 dBFS, digital full scale, so the ceiling can be lowered as far as −40
    // but not set above what the converter can represent.
    p->fila(QStringLiteral("Tope de seguridad"),
            QStringLiteral("El barrido nunca pasa de aquí, aunque subas el nivel. Protege bocinas y oídos."),
            Enlace::numero(a, &Ajustes::Datos::topeDeSalida, QStringLiteral("dBFS"), 0, 96, {-40, 0}));

    // Both buttons start without a title: estado, further down, names them and swaps the name
    // while a tone sounds.
    auto* probarA = new BotonQueEspera(QString(), Boton::Estilo::normal, Boton::Talla::s);
    auto* probarB = new BotonQueEspera(QString(), Boton::Estilo::normal, Boton::Talla::s);
    probarA->setObjectName(QStringLiteral("probarA"));
    probarB->setObjectName(QStringLiteral("probarB"));
    QObject::connect(probarA, &Boton::pulsado, &modelo, [&modelo] { modelo.probar(Bocina::Letra::a); });
    QObject::connect(probarB, &Boton::pulsado, &modelo, [&modelo] { modelo.probar(Bocina::Letra::b); });
    // After a tone, what came of it stays beside the buttons: the tone alone is easy to miss.
    auto* probado = lectura(QString(), 12, Fichas::texto2());
    probado->setObjectName(QStringLiteral("probado"));
    p->fila(QStringLiteral("Probar"), QStringLiteral("Un tono de 1 kHz por cada bocina."), juntos({probarA, probarB, probado}));

    p->grupo(QStringLiteral("Reloj"));
    // The keys hold doubles because the rate is handed to setValor as a double; an integer 48000
    // here would make the match depend on how variants of different types compare.
    auto* frecuencia = new Teclas({{QVariant(44100.0), QStringLiteral("44.1 kHz")},
                                   {QVariant(48000.0), Idioma::traducir(QStringLiteral("%1 kHz")).arg(48)},
                                   {QVariant(96000.0), Idioma::traducir(QStringLiteral("%1 kHz")).arg(96)}},
                                  48000.0);
    frecuencia->setObjectName(QStringLiteral("frecuencia"));
    // Shows the rate of the input device, not the one last asked for, because the sound server has
    // the last word. With no input it falls back to 48 kHz. It depends on the devices and not on
    // the settings, hence the plain connection and the first call by hand.
    const auto ponerFrecuencia = [frecuencia, &modelo] {
        frecuencia->setValor(modelo.entrada() ? modelo.entrada()->frecuencia : 48000.0);
    };
    ponerFrecuencia();
    QObject::connect(&modelo, &AjustesFacade::dispositivosCambio, frecuencia, ponerFrecuencia);
    QObject::connect(frecuencia, &Teclas::elegida, &modelo, [&modelo](const QVariant& v) { modelo.cambiarFrecuencia(v.toDouble()); });
    p->fila(QStringLiteral("Frecuencia de muestreo"), QStringLiteral("La decide el servidor de sonido: aquí se le pide, y se graba a la que dé el micrófono."), frecuencia);
    auto* latencia = lectura(QString(), 12, Fichas::texto2());
    latencia->setObjectName(QStringLiteral("latencia"));
    auto* medirOtraVez = new BotonQueEspera(QString(), Boton::Estilo::normal, Boton::Talla::s);
    medirOtraVez->setObjectName(QStringLiteral("medirLatencia"));
    QObject::connect(medirOtraVez, &Boton::pulsado, &modelo, &AjustesFacade::medirLatencia);
    p->fila(QStringLiteral("Latencia de ida y vuelta"),
            QStringLiteral("La medición se alinea sola con el sonido directo. Si este número cambia entre mediciones, la interfaz no es estable."),
            juntos({latencia, medirOtraVez}, 10));

    // Sets the texts and the enabled state of the lower half of the page in one go. The buttons
    // are free when the model has no job running and nobody is using tomador; a null tomador
    // counts as unused. Three signals lead here: the settings bring the latency, ocupadoCambio the
    // jobs and enUsoCambio the use of the microphone. Without any one of them, part of the page
    // would go stale.
    const auto estado = [&modelo, &a, tomador, probarA, probarB, probado, latencia, medirOtraVez] {
        const bool libre = !modelo.ocupado() && (!tomador || tomador->enUso() == 0);
        probarA->setTitulo(modelo.probando() == Bocina::Letra::a ? QStringLiteral("Sonando…") : QStringLiteral("Probar A"));
        probarB->setTitulo(modelo.probando() == Bocina::Letra::b ? QStringLiteral("Sonando…") : QStringLiteral("Probar B"));
        probarA->setActivo(libre);
        probarB->setActivo(libre);
        probado->setTexto(modelo.ultimaPrueba());
        probado->setVisible(!modelo.ultimaPrueba().isEmpty());
        medirOtraVez->setActivo(libre);
        // The job is recognised by its text, so this literal has to match the one the model
        // reports, accents included. If they differ, the button is still disabled during the job
        // but its title does not change.
        medirOtraVez->setTitulo(modelo.ocupado() == QStringLiteral("Midiendo la latencia") ? QStringLiteral("Midiendo…")
                                                                                           : QStringLiteral("Medir otra vez"));
        const auto ms = a.d().latenciaMedidaMS;
        latencia->setTexto(ms ? QString::asprintf("%.1f ms", *ms) : Idioma::traducir(QStringLiteral("sin medir")));
        // Room for a four-digit reading: "Medir otra vez" stays under the pointer whatever it reads.
        const QFontMetrics medidas(latencia->font());
        // The larger of the two widths is taken because the text can outgrow the template, for
        // instance with a five-digit reading or a long translation of "sin medir"; in that case
        // the label widens instead of cutting it.
        latencia->setMinimumWidth(std::max(medidas.horizontalAdvance(latencia->text()),
                                           medidas.horizontalAdvance(QStringLiteral("0000.0 ms"))));
    };
    Enlace::seguir(a, p, estado);
    QObject::connect(&modelo, &AjustesFacade::ocupadoCambio, p, estado);
    if (tomador)
        QObject::connect(tomador, &Tomador::enUsoCambio, p, estado);
    return p;
}

// Turns the pointer's x back into a frequency and finds the nearest point that is drawn; its
// height plays no part. The x returned is that of the point, not of the pointer, so the mark falls
// on real data. With no point in range there is no reading.
std::optional<LecturaDeGrafica> lecturaDeCalibracion(const std::vector<std::vector<double>>& puntos, QPointF punto,
                                                     QSizeF tamano)
{
    const double w = tamano.width();
    // Written as a negation so that a width that is not a number is turned away along with zero
    // and negative ones, before it is used as a divisor.
    if (!(w > 0))
        return std::nullopt;
    // The inverse of xDeLaCurva: with w = 300, x = 100 gives 20 · 1000^(1/3) = 200 Hz. The result
    // stays positive even when the pointer is left of the box, so the logarithm below is defined.
    const double fp = 20 * std::pow(1000.0, punto.x() / w);
    const std::vector<double>* cercano = nullptr;
    double distancia = 0;
    for (const auto& p : puntos) {
        if (!enLaCurva(p))
            continue;
        // Distance is measured in decades, which is how far apart the points look on the axis.
        // With the pointer at 200 Hz, 100 and 300 Hz are equally far in hertz, but here they are
        // 0.301 and 0.176 away, so 300 Hz is read.
        const double d = std::abs(std::log10(p[0] / fp));
        // Clearly nearer: on equal distance (to rounding) the earlier point stays.
        if (!cercano || d < distancia - 1e-12) {
            cercano = &p;
            distancia = d;
        }
    }
    if (!cercano)
        return std::nullopt;
    // The correction is given in full, with its sign, even where the drawing holds it at the
    // limit: a point of +7.5 dB is drawn at +6 and read as "+7.50 dB".
    return LecturaDeGrafica{xDeLaCurva((*cercano)[0], w), QStringLiteral("**") + Formato::hz((*cercano)[0]) +
                                                              QStringLiteral("** · ") +
                                                              QString::asprintf("%+.2f dB", (*cercano)[1])};
}

// Each part appears if its source is there, so the separators stay between real texts and the
// result is empty when there is neither device nor calibration. The serial number comes from the
// calibration, not from the device, and can therefore show with nothing connected. An empty serial
// is skipped so as not to leave the word "serie" alone.
QString detallesDelMicrofono(const std::optional<Dispositivo>& dispositivo, const std::optional<Calibracion>& calibracion)
{
    QStringList partes;
    if (calibracion && calibracion->serie && !calibracion->serie->isEmpty())
        partes << Idioma::formato(QStringLiteral("serie %@"), {*calibracion->serie});
    if (dispositivo) {
        partes << Idioma::traducir(dispositivo->transporte);
        partes << Formato::hz(dispositivo->frecuencia);
    }
    return partes.join(QStringLiteral(" · "));
}

// The card at the top and the curve are rebuilt whole, because their contents come and go; the
// remaining read-outs are permanent widgets that estado fills in. The handlers keep references to
// modelo and its settings, which must outlive the page.
QWidget* microfono(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    Tomador* tomador = modelo.tomador();
    auto* p = new Pagina;
    // The card mixes two sources, the connected input and the calibration in force, so it is
    // rebuilt from two sides: through the settings for the serial number and through
    // dispositivosCambio for the name, the details and the stamp.
    auto* tarjeta = new Reconstruible([&modelo, &a](QVBoxLayout* capa) {
        auto* margen = new QWidget;
        auto* m = new QVBoxLayout(margen);
        m->setContentsMargins(20, 16, 20, 0);
        auto* caja = new Superficie(Fichas::panel());
        caja->setRadio(11);
        caja->setBorde(Fichas::filete());
        auto* fila = new QHBoxLayout(caja);
        fila->setContentsMargins(16, 16, 16, 16);
        fila->setSpacing(12);
        fila->addWidget(new CajitaDeIcono(QStringLiteral("mic"), 36));
        auto* textos = new QVBoxLayout;
        textos->setSpacing(3);
        const auto entrada = modelo.entrada();
        const auto cal = a.calibracionVigente();
        auto* nombre = new Texto(entrada ? entrada->nombre : QStringLiteral("Sin micrófono"), 13, QFont::DemiBold);
        nombre->setColor(Fichas::texto());
        auto* linea = new Texto(QString(), 10.5);
        linea->setObjectName(QStringLiteral("detalles"));
        linea->setTexto(detallesDelMicrofono(entrada, cal));
        linea->setColor(Fichas::texto3());
        textos->addWidget(nombre);
        textos->addWidget(linea);
        fila->addLayout(textos, 1);
        auto* estampa = new Estampa(entrada ? QStringLiteral("CONECTADO") : QStringLiteral("SIN CONECTAR"),
                                    entrada ? Fichas::verde() : Fichas::ambar());
        estampa->setObjectName(QStringLiteral("conexion"));
        fila->addWidget(estampa);
        m->addWidget(caja);
        capa->addWidget(margen);
    });
    Enlace::seguir(a, tarjeta, [tarjeta] { tarjeta->rehacer(); });
    QObject::connect(&modelo, &AjustesFacade::dispositivosCambio, tarjeta, &Reconstruible::rehacer);
    p->agregar(tarjeta);

    p->grupo(QStringLiteral("Calibración"));
    auto* archivo = lectura(QString(), 11.5, Fichas::texto2());
    archivo->setObjectName(QStringLiteral("archivo"));
    auto* cambiar = new Boton(QStringLiteral("Cambiar…"), Boton::Estilo::normal, Boton::Talla::s);
    QObject::connect(cambiar, &Boton::pulsado, &modelo, [&modelo] {
        const auto ruta = dialogos().abrir(QStringLiteral("El archivo de calibración de tu micrófono (viene con su número de serie)"),
                                           {QStringLiteral("*.txt *.cal *.frd"), QStringLiteral("*")});
        // With no path from the dialog nothing is loaded, and the calibration in force stays.
        if (ruta)
            modelo.cargarCalibracion(*ruta);
    });
    p->fila(QStringLiteral("Archivo"), QStringLiteral("El que trae el micrófono, con su número de serie."), juntos({archivo, cambiar}, 10));
    p->fila(QStringLiteral("Orientación"),
            QStringLiteral("0° apuntando a la bocina; 90° apuntando al techo, para medir el recinto entero."),
            Enlace::teclas(a, &Ajustes::Datos::orientacion, opcionesDeTexto({QStringLiteral("0°"), QStringLiteral("90°")})));
    // Without a calibration the builder adds nothing, and the block takes its separator with it,
    // since the line is made inside too. It has no connection of its own: estado calls rehacer on
    // it.
    auto* curva = new Reconstruible([&a](QVBoxLayout* capa) {
        const auto cal = a.calibracionVigente();
        if (!cal)
            return;
        auto* caja = new QWidget;
        auto* c = new QVBoxLayout(caja);
        c->setContentsMargins(20, 12, 20, 12);
        c->setSpacing(8);
        auto* titulo = new Texto(QStringLiteral("Curva cargada"), 12.5);
        titulo->setColor(Fichas::texto());
        auto* detalle = new Texto(QStringLiteral("Lo que se le corrige al micrófono, banda por banda."), 11);
        detalle->setColor(Fichas::texto3());
        c->addWidget(titulo);
        c->addWidget(detalle);
        c->addWidget(new CurvaDeCalibracion(cal->puntos));
        capa->addWidget(caja);
        auto* filete = new QWidget;
        auto* f = new QHBoxLayout(filete);
        f->setContentsMargins(20, 0, 20, 0);
        f->addWidget(new Filete);
        capa->addWidget(filete);
    });
    p->agregar(curva);
    auto* sensibilidad = lectura(QString(), 12, Fichas::texto2());
    sensibilidad->setObjectName(QStringLiteral("sensibilidad"));
    p->fila(QStringLiteral("Sensibilidad"), std::nullopt, sensibilidad);

    p->grupo(QStringLiteral("Con calibrador"));
    auto* calibrar = new Boton(QString(), Boton::Estilo::acento, Boton::Talla::s);
    calibrar->setObjectName(QStringLiteral("calibrar"));
    QObject::connect(calibrar, &Boton::pulsado, &modelo, &AjustesFacade::calibrarCon94);
    p->fila(QStringLiteral("Ajustar con un calibrador de 94 dB"), QStringLiteral("Pon el calibrador en la cápsula y toca el botón."),
            calibrar);
    auto* ultima = lectura(QString(), 12, Fichas::texto2());
    ultima->setObjectName(QStringLiteral("ultima"));
    p->fila(QStringLiteral("Última vez"), QStringLiteral("Se recomienda antes de cada trabajo que vaya a firmarse."), ultima);

    // Runs on changes in the settings, the jobs and the devices. A missing calibration or date is
    // marked in amber, so that what is still to be done stands out from the ordinary values.
    const auto estado = [&modelo, &a, tomador, archivo, curva, sensibilidad, calibrar, ultima] {
        const auto cal = a.calibracionVigente();
        archivo->setTexto(cal ? QFileInfo(cal->archivo).fileName() : Idioma::traducir(QStringLiteral("ninguno")));
        archivo->setColor(cal ? Fichas::texto2() : Fichas::ambar());
        curva->rehacer();
        // splACeroDBFS is the sound pressure level that corresponds to full scale, so a 94 dB tone
        // lands at 94 minus it: with 120 stored, the row reads "-26 dBFS = 94 dB SPL". The number
        // is rounded to whole decibels for display alone.
        sensibilidad->setTexto(Idioma::hecho(Idioma::traducir(QStringLiteral("%1 dBFS = 94 dB SPL"))
                                                 .arg(QString::asprintf("%.0f", 94 - a.d().splACeroDBFS))));
        calibrar->setTitulo(modelo.ocupado() == QStringLiteral("Calibrando") ? QStringLiteral("Escuchando…")
                                                                             : QStringLiteral("Calibrar"));
        // Besides the model and tomador being free, an input is required here, since the
        // calibrator's tone has to be heard through it. The title above depends on the exact text
        // of the job, as with the latency button.
        calibrar->setActivo(!modelo.ocupado() && (!tomador || tomador->enUso() == 0) && modelo.entrada());
        const auto fecha = a.d().ultimaCalibracion;
        // The application's locale writes the date, so the month's name follows the chosen
        // language.
        ultima->setTexto(fecha ? Idioma::locale().toString(fecha->date(), QStringLiteral("d MMM yyyy"))
                              : Idioma::traducir(QStringLiteral("nunca")));
        ultima->setColor(fecha ? Fichas::texto2() : Fichas::ambar());
    };
    Enlace::seguir(a, p, estado);
    QObject::connect(&modelo, &AjustesFacade::ocupadoCambio, p, estado);
    QObject::connect(&modelo, &AjustesFacade::dispositivosCambio, p, estado);
    return p;
}

// Rows whose control maps directly onto a field are bound through Enlace. The ones that need a
// conversion, namely the level of the standard, the two margins and the repeat switch, are wired
// by hand in both directions: the settings to the control and the control back to the settings.
QWidget* medicion(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Por omisión"));
    // The enumeration travels as an int inside the key's variant, here and in setValor, and is
    // cast back when a key is chosen. All three places have to use the same type.
    auto* nivel = new Teclas({{QVariant::fromValue(int(NivelISO::control)), QStringLiteral("Control")},
                              {QVariant::fromValue(int(NivelISO::ingenieria)), QStringLiteral("Ingeniería")},
                              {QVariant::fromValue(int(NivelISO::precision)), QStringLiteral("Precisión")}},
                             int(a.d().nivelISO));
    Enlace::seguir(a, nivel, [nivel, &a] { nivel->setValor(int(a.d().nivelISO)); });
    QObject::connect(nivel, &Teclas::elegida, nivel, [&a](const QVariant& v) { a.asignar(&Ajustes::Datos::nivelISO, NivelISO(v.toInt())); });
    p->fila(QStringLiteral("Nivel de la norma"), QStringLiteral("Decide cuántas tomas hacen falta y cuánto tarda."), nivel);
    p->fila(QStringLiteral("Señal"), QStringLiteral("El barrido da más margen sobre el ruido."),
            Enlace::teclas(a, &Ajustes::Datos::senal, opcionesDeTexto({QStringLiteral("Barrido"), QStringLiteral("Ruido rosa")})));
    p->fila(QStringLiteral("Duración del barrido"), QStringLiteral("Más largo, más margen y más tiempo de pie."),
            Enlace::numero(a, &Ajustes::Datos::duracionDelBarrido, QStringLiteral("s"), 0, 76, {2, 30}));
    p->fila(QStringLiteral("Nivel del barrido"), QStringLiteral("El que llega a la escucha. Con él se prevé el margen sobre el ruido."),
            Enlace::numero(a, &Ajustes::Datos::nivelDelBarrido, QStringLiteral("dB"), 0, 76, {70, 110}));
    p->fila(QStringLiteral("Enseñar la guía de tres pasos"), QStringLiteral("Antes de la primera medición de cada proyecto."),
            Enlace::interruptor(a, &Ajustes::Datos::mostrarLaGuia));
    p->fila(QStringLiteral("Duración del ruido de fondo"), QStringLiteral("Más largo, promedio más estable."),
            Enlace::numero(a, &Ajustes::Datos::segundosDeRuido, QStringLiteral("s"), 0, 76, {10, 120}));
    p->grupo(QStringLiteral("Dónde se mide"));
    p->fila(QStringLiteral("Distancia a cualquier muro"), std::nullopt,
            Enlace::numero(a, &Ajustes::Datos::aMuro, QStringLiteral("m"), 2, 86, Rangos::distanciaAlMuro));
    p->fila(QStringLiteral("Entre posiciones"), std::nullopt,
            Enlace::numero(a, &Ajustes::Datos::entrePosiciones, QStringLiteral("m"), 2, 86,
                           Rangos::distanciaEntrePosiciones));
    // A plain label with no setting behind it: the distance is worked out for each room.
    p->fila(QStringLiteral("Distancia a la bocina"), QStringLiteral("Se calcula con el volumen y la reverberación estimada de cada recinto."),
            lectura(QStringLiteral("automática"), 12, Fichas::texto2()));
    p->fila(QStringLiteral("Altura del micrófono"), QStringLiteral("La del oído sentado."),
            Enlace::numero(a, &Ajustes::Datos::alturaDelMicrofono, QStringLiteral("m"), 2, 86, {0.3, 2.5}));
    p->grupo(QStringLiteral("Lo que se exige"));
    // Makes a field for one member of exigencia. asignar writes whole fields of the settings, so
    // the handler copies the current structure, changes the one member and assigns it back. The
    // copy is taken at the time of the edit: raising T20 from 35 to 40 keeps whatever T30 holds by
    // then, where a copy taken when building the page would bring back an old value.
    const auto margen = [&a](double Decaimiento::Exigencia::*campo, std::pair<double, double> rango) {
        auto* c = new CampoNumerico(a.d().exigencia.*campo, QStringLiteral("dB"), 0, 76);
        c->setRango(rango);
        Enlace::seguir(a, c, [c, &a, campo] { c->setValor(a.d().exigencia.*campo); });
        QObject::connect(c, &CampoNumerico::valorCambiado, c, [&a, campo](double v) {
            Decaimiento::Exigencia e = a.d().exigencia;
            e.*campo = v;
            a.asignar(&Ajustes::Datos::exigencia, e);
        });
        return c;
    };
    p->fila(QStringLiteral("Margen para T20"), QStringLiteral("La norma pide 35 dB por banda."),
            margen(&Decaimiento::Exigencia::margenT20, {15, 60}));
    p->fila(QStringLiteral("Margen para T30"), std::nullopt, margen(&Decaimiento::Exigencia::margenT30, {20, 70}));
    // The setting is a number of repeats, but the switch shows just whether there are any. Turning
    // it on stores 2, the "dos veces" of the row's text, and turning it off stores 0. Another
    // positive number also shows as on, and is kept until the switch is used.
    auto* repetir = new Interruptor(a.d().repetirSola > 0);
    Enlace::seguir(a, repetir, [repetir, &a] { repetir->setEncendido(a.d().repetirSola > 0); });
    QObject::connect(repetir, &Interruptor::encendidoCambiado, repetir, [&a](bool si) { a.asignar(&Ajustes::Datos::repetirSola, qint64(si ? 2 : 0)); });
    p->fila(QStringLiteral("Repetir sola una toma rechazada"), QStringLiteral("Hasta dos veces, antes de avisarte."), repetir);
    return p;
}

// Builds one table row per use of the room. The settings hold just the targets that differ from
// the built-in ones, so for each row actual resolves which value applies, cambiar stores or
// removes the user's own, and the follower at the end of the loop redraws the row from the
// settings.
QWidget* objetivos(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Reverberación y ruido"));
    // The first column takes the space left over. The other four widths are repeated in the calls
    // to celda below, and both places must agree for the fields to stay under their headings.
    const Anchos anchos{std::nullopt, 110, 96, 88, 90};
    auto* tabla = new TablaDeAjustes({QStringLiteral("Uso"), QStringLiteral("Reverberación"), QStringLiteral("Tolerancia"),
                                      QStringLiteral("Ruido máx."), QStringLiteral("Referencia")},
                                     anchos);
    for (UsoDelCuarto uso : {UsoDelCuarto::salaDeControl, UsoDelCuarto::grabacion, UsoDelCuarto::cineEnCasa, UsoDelCuarto::aula,
                             UsoDelCuarto::restaurante, UsoDelCuarto::oficina, UsoDelCuarto::culto, UsoDelCuarto::otro}) {
        // This text is the key of the map in the settings and of the built-in table, as well as
        // the row's object name. Changing it would leave the targets already stored under the old
        // key out of reach.
        const QString clave = Json::textoDeCaso(uso);
        // The user's own target comes first, then the built-in one, and a default Objetivo for a
        // use that has neither. It reads the settings at each call, so the handlers do not work on
        // old values.
        const auto actual = [&a, clave] {
            const auto it = a.d().objetivos.find(clave);
            return it != a.d().objetivos.end() ? it->second : Objetivos::incorporado(clave).value_or(Objetivo{});
        };
        // Applies an edit to a copy of the target in force and then decides how to keep it. If the
        // result equals the built-in target, the entry is erased: with a built-in t of 0.50,
        // typing 0.60 adds an entry and typing 0.50 again removes it, provided the other values
        // match too. A use with no built-in target compares as different, so its entry is stored.
        const auto cambiar = [&a, clave, actual](const std::function<void(Objetivo&)>& cambio) {
            Objetivo o = actual();
            cambio(o);
            const bool igual = o == Objetivos::incorporado(clave);
            a.cambiar([&](Ajustes::Datos& d) {
                if (igual)
                    d.objetivos.erase(clave);
                else
                    d.objetivos[clave] = o;
            });
        };
        auto* fila = new QWidget;
        fila->setObjectName(clave);
        fila->setFixedHeight(39);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(12, 0, 12, 1);
        h->setSpacing(0);
        auto* nombreUso = new Texto(nombre(uso), 12);
        nombreUso->setColor(Fichas::texto());
        h->addWidget(nombreUso, 1);
        // Wraps a control in a box as wide as its column and aligns it to the left, so the columns
        // line up although the fields are narrower than their cells.
        const auto celda = [h](QWidget* w, int ancho) {
            auto* c = new QWidget;
            c->setFixedWidth(ancho);
            auto* l = new QHBoxLayout(c);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(w, 0, Qt::AlignLeft | Qt::AlignVCenter);
            h->addWidget(c);
        };
        auto* t = new CampoNumerico(actual().t, QStringLiteral("s"), 2, 78);
        t->setRango(std::pair{0.01, 5.0});
        auto* tol = new CampoNumerico(actual().tolerancia, QStringLiteral("±"), 2, 72);
        tol->setRango(std::pair{0.01, 5.0});
        auto* nc = new CampoNumerico(double(actual().nc), QStringLiteral("NC"), 0, 70);
        nc->setRango(std::pair{10.0, 70.0});
        // A screen reader says the row and the column of each field.
        for (const auto& [campo, columna] : {std::pair{t, "Reverberación"}, std::pair{tol, "Tolerancia"}, std::pair{nc, "Ruido máx."}})
            campo->edicion()->setAccessibleName(Idioma::traducir(nombre(uso)) + QStringLiteral(" · ") +
                                                Idioma::traducir(QString::fromUtf8(columna)));
        auto* ref = new Texto(QString(), 11);
        ref->setObjectName(QStringLiteral("referencia"));
        celda(t, 110);
        celda(tol, 96);
        celda(nc, 88);
        celda(ref, 90);
        // Each field passes an edit for its own member, and cambiar applies it to the current
        // target. That way changing the time does not touch the tolerance or the noise limit.
        QObject::connect(t, &CampoNumerico::valorCambiado, t, [cambiar](double v) { cambiar([v](Objetivo& o) { o.t = v; }); });
        QObject::connect(tol, &CampoNumerico::valorCambiado, tol, [cambiar](double v) { cambiar([v](Objetivo& o) { o.tolerancia = v; }); });
        QObject::connect(nc, &CampoNumerico::valorCambiado, nc, [cambiar](double v) {
            // The range keeps it finite; the fraction is dropped.
            cambiar([v](Objetivo& o) { o.nc = qint64(std::trunc(v)); });
        });
        Enlace::seguir(a, fila, [&a, clave, actual, t, tol, nc, ref] {
            const Objetivo o = actual();
            t->setValor(o.t);
            tol->setValor(o.tolerancia);
            nc->setValor(double(o.nc));
            // The presence of an entry is enough to call the target the user's own, because
            // cambiar erases the ones that match the built-in target. An entry equal to it, stored
            // some other way, would still read "tuyo".
            const bool tuyo = a.d().objetivos.count(clave) > 0;
            ref->setTexto(tuyo ? QStringLiteral("tuyo") : o.referencia);
            ref->setColor(tuyo ? Fichas::dinamico([](bool) { return Dibujo::acento(); }) : Fichas::texto3());
        });
        // The row and its separator go in one wrapper, so the table receives a single item per
        // use.
        auto* conFilete = new QWidget;
        auto* v = new QVBoxLayout(conFilete);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        v->addWidget(fila);
        v->addWidget(new Filete);
        tabla->agregar(conFilete);
    }
    p->agregar(tabla);
    p->grupo(QStringLiteral("Cómo se aplican"));
    p->fila(QStringLiteral("Ajustar el objetivo al volumen"), QStringLiteral("Un recinto más grande admite un poco más de reverberación."),
            Enlace::interruptor(a, &Ajustes::Datos::ajustarAlVolumen));
    p->fila(QStringLiteral("No prometer debajo de Schroeder"),
            QStringLiteral("Ahí mandan los modos y la reverberación no es una cifra. Se deja fuera del informe."),
            Enlace::interruptor(a, &Ajustes::Datos::noPrometerBajoSchroeder));
    return p;
}

// The family is the one choice on this page; the tables and notes below it are for reading and
// look the same whichever card is chosen.
QWidget* normas(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Familia de normas"));
    auto* tarjetas = new Reconstruible([&a](QVBoxLayout* capa) {
        auto* fila = new QHBoxLayout;
        fila->setContentsMargins(20, 0, 20, 0);
        fila->setSpacing(10);
        // The texts are UTF-8 literals with accents, so they go through fromUtf8 on the way to
        // QString. The title also serves as the card's object name.
        const struct {
            FamiliaDeNormas familia;
            const char* titulo;
            const char* detalle;
        } familias[] = {{FamiliaDeNormas::iso, "ISO", "Europa, Latinoamérica (Chile, Brasil, Colombia) y casi todo el mundo"},
                        {FamiliaDeNormas::astm, "ASTM", "Estados Unidos, Canadá y buena parte de la práctica en México"}};
        for (const auto& f : familias) {
            auto* t = new TarjetaDeFamilia(QString::fromUtf8(f.titulo), QString::fromUtf8(f.detalle), a.d().familiaDeNormas == f.familia);
            t->setObjectName(QString::fromUtf8(f.titulo));
            // The family is captured by value: f belongs to an array local to the builder, which
            // no longer exists when the card is pressed.
            QObject::connect(t, &Pulsable::pulsado, t, [&a, familia = f.familia] { a.asignar(&Ajustes::Datos::familiaDeNormas, familia); });
            fila->addWidget(t, 1);
        }
        capa->addLayout(fila);
    });
    // Tied to this single field, so the cards are remade, with the new one marked, when the family
    // changes; a card cannot change its mark by itself.
    rehacerAlCambiar(a, tarjetas, &Ajustes::Datos::familiaDeNormas);
    p->agregar(tarjetas);
    p->grupo(QStringLiteral("Qué cambia"));
    // Shared by both tables on the page. The 150 has to match the fixed first cell in
    // filaDeNormas, and the two open widths match the cells that share the rest.
    const Anchos anchos{150, std::nullopt, std::nullopt};
    auto* cambia = new TablaDeAjustes({QString(), QStringLiteral("ISO"), QStringLiteral("ASTM")}, anchos);
    const char* const filas[][3] = {
        {"Absorción de un material", "αw · ISO 11654", "NRC · ASTM C423"},
        {"Aislamiento aéreo", "Rw / DnT,w · ISO 717-1", "STC / NNIC en obra · ASTM E413"},
        {"Ruido de impacto", "L'nT,w · ISO 717-2", "IIC / NISR en obra · ASTM E989"},
        {"Rango del número único", "100 – 3150 Hz", "125 – 4000 Hz"},
        {"Unidades", "se eligen en General", "se eligen en General"},
    };
    for (const auto& f : filas)
        cambia->agregar(filaDeNormas(QString::fromUtf8(f[0]), QString::fromUtf8(f[1]), QString::fromUtf8(f[2])));
    p->agregar(cambia);
    // Adds the note at the current end of the page, so each call has to come right after the table
    // it explains.
    const auto nota = [p](const QString& texto) {
        auto* caja = new QWidget;
        auto* l = new QVBoxLayout(caja);
        l->setContentsMargins(20, 8, 20, 8);
        auto* n = new Nota(texto);
        n->setWordWrap(true);
        l->addWidget(n);
        p->agregar(caja);
    };
    nota(QStringLiteral("**No son el mismo número con otro nombre.** Rw baja hasta 100 Hz; STC empieza en 125 y trae una regla de "
                        "los 8 dB que ISO no tiene. En elementos normales la diferencia es chica, pero en un muro que falla en graves "
                        "STC lo hace ver mejor de lo que es."));
    p->grupo(QStringLiteral("Objetivos por país"));
    auto* paises = new TablaDeAjustes({QStringLiteral("País"), QStringLiteral("Norma"), QStringLiteral("Pide")}, anchos);
    // One row per requirement, in the order the list gives them. When there is a level it follows
    // the standard after a dot, otherwise the standard stands alone. The level is lowered before
    // it is translated, so the translations need an entry for the lower-case text.
    for (const Exigencia& e : Exigencia::todas())
        paises->agregar(filaDeNormas(Idioma::traducir(e.pais),
                                     e.nivel ? Idioma::formato(QStringLiteral("%@ · %@"),
                                                               {Idioma::traducir(e.norma), Idioma::traducir(e.nivel->toLower())})
                                             : Idioma::traducir(e.norma),
                                     pide(e)));
    p->agregar(paises);
    nota(QStringLiteral("México no tiene norma de acondicionamiento de recintos: se usa la práctica o lo que pida el cliente."));
    return p;
}

} // namespace Paginas
