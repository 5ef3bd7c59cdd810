// Analysis sections: the warning over a set measured before the plan changed, then the
// section of the findings, the mode probe or the analysis tab on screen.

#include "Dominio/Comun/Literal.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Pantallas/Inspector/Lecturas.h"
#include "Pantallas/Analisis/GraficaClaridad.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Inspector/Piezas.h"
#include "Pantallas/Inspector/Secciones.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Resultados/Hallazgos.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Negocio/Medicion/Plan.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Secciones {

namespace {

using P = EstudioFacade::PestanaDeAnalisis;
using Claridad::Parametro;

// Stands in for any figure that is missing, so a row keeps its place and shows a dash instead of
// disappearing.
const QString kRaya = QStringLiteral("—");

// A row 32 high, 13 in from the sides, its parts 10 apart.
QHBoxLayout* fila32(QWidget*& fila)
{
    // The widget comes back through the reference and its layout as the return value: the caller
    // fills the layout, then must hand `fila` to a block, since it is created here without a
    // parent.
    fila = new QWidget;
    fila->setFixedHeight(32);
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(13, 0, 13, 0);
    h->setSpacing(10);
    return h;
}

// The label has no parent until a layout takes it. A caller that doesn't add the result to one has
// to delete it.
Texto* texto(const QString& fuente, double puntos, const ColorDinamico& color, QFont::Weight peso = QFont::Normal)
{
    auto* t = new Texto(fuente, puntos, peso);
    t->setColor(color);
    return t;
}

// A large figure with its small-caps caption and a sentence under it.
QWidget* cifra(const QString& valor, const QString& rotulo, const QString& frase, int arriba = 4)
{
    auto* caja = new QWidget;
    auto* v = new QVBoxLayout(caja);
    // The bottom margin hangs on the exact value of `arriba`. The default 4 gives 4 above and 0
    // below, for a figure with more content after it; any other value, say 10, gives 10 above and
    // 13 below.
    v->setContentsMargins(13, arriba, 13, arriba == 4 ? 0 : 13);
    v->setSpacing(4);
    v->addWidget(texto(valor, 40, Fichas::texto(), QFont::DemiBold));
    v->addWidget(new Versalitas(rotulo, 9.5, Fichas::texto3(), 0.07));
    auto* f = new Nota(frase);
    f->setEstilo(11.5);
    f->setColor(Fichas::texto2());
    // The box already keeps 13 at the sides, so the sentence drops its own margins to line up with
    // the figure and the caption.
    f->setContentsMargins(0, 0, 0, 0);
    v->addWidget(f);
    return caja;
}

// "<value> Hz" in the accent: the Schroeder frequency.
QWidget* hercios(double f)
{
    auto* caja = new QWidget;
    auto* h = new QHBoxLayout(caja);
    h->setContentsMargins(13, 0, 13, 0);
    h->setSpacing(5);
    // Both texts sit on the baseline; centred, the 9 point unit would float beside the 28 point
    // number. The value is rounded to whole hertz only for display.
    h->addWidget(texto(traducidoCon("%.0f", f), 28, acentoBase(), QFont::Medium), 0, Qt::AlignBaseline);
    h->addWidget(new Versalitas(QStringLiteral("Hz"), 9, Fichas::texto3(), 0.07), 0, Qt::AlignBaseline);
    h->addStretch(1);
    return caja;
}

// Returns null when there is nothing to warn about: the findings are on screen, no sweep is under
// analysis, or the plan still matches that sweep. The caller must test the result before adding
// it.
Bloque* avisoDeDesfase(EstudioFacade& modelo)
{
    if (modelo.mostrandoHallazgos())
        return nullptr;
    const auto barrido = modelo.barridoEnAnalisis();
    if (!barrido)
        return nullptr;
    // The model lists what changed since this sweep. The same list decides whether the block
    // exists and supplies its text.
    const QStringList cambios = modelo.desfase(*barrido);
    if (cambios.isEmpty())
        return nullptr;
    auto* b = new Bloque(QStringLiteral("El plano cambió desde que se midió"));
    b->setObjectName(QStringLiteral("desfase"));
    b->agregar(new Nota(Lecturas::notaDeDesfase(cambios)));
    // The wrapper gives the button the 13 side margins of the rows, and its stretch keeps the
    // button at its natural width instead of filling the block.
    auto* envoltura = new QWidget;
    auto* h = new QHBoxLayout(envoltura);
    h->setContentsMargins(13, 0, 13, 8);
    auto* ir = new Boton(QStringLiteral("Ir a medir"), Boton::Estilo::linea, Boton::Talla::m);
    // The model is the context object of the connection. The lambda holds a reference to it, so
    // the link has to end with the model as well as with the button.
    QObject::connect(ir, &Boton::pulsado, &modelo, [&modelo] { modelo.irAlPaso(Vista(Vista::medicion)); });
    h->addWidget(ir);
    h->addStretch(1);
    b->agregar(envoltura);
    return b;
}

// Modes are red and flutter echoes take the accent. Every other type, including one added later,
// falls through `default` to amber, so a new type that needs its own colour must get a case here.
ColorDinamico colorDeHallazgo(Hallazgo::Tipo tipo)
{
    switch (tipo) {
    case Hallazgo::Tipo::modo: return Fichas::rojo();
    case Hallazgo::Tipo::ecoFlotante: return acentoBase();
    default: break;
    }
    return Fichas::ambar();
}

// A filled dot of one colour.
class Punto6 : public QWidget {
public:
    // The fixed 6 by 6 size is also the diameter of the dot, because painting fills the whole
    // rectangle of the widget.
    explicit Punto6(ColorDinamico color) : color_(std::move(color)) { setFixedSize(6, 6); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is turned into a QColor at each paint rather than once in the constructor, so
        // a repaint draws whatever `color_` yields at that moment.
        p.setBrush(QColor(color_));
        p.drawEllipse(rect());
    }

private:
    ColorDinamico color_;
};

// Stacks three blocks: the findings, the Schroeder frequency and the measured peaks with their
// modes. The last two are built even when the project has no findings yet.
QWidget* hallazgos(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* hoja = new Columna;
    auto* lista = new Bloque(QStringLiteral("Hallazgos"));
    if (proyecto.hallazgos.empty()) {
        lista->agregar(new Nota(QStringLiteral("Todavía no se sacan. Se sacan de la medición vigente.")));
        // One current sweep is enough to extract findings. Without any, the same button leads to
        // the measuring step instead.
        const bool hayVigente = std::any_of(proyecto.barridos.begin(), proyecto.barridos.end(),
                                            [](const Barrido& b) { return b.vigente; });
        auto* envoltura = new QWidget;
        auto* h = new QHBoxLayout(envoltura);
        h->setContentsMargins(13, 0, 13, 8);
        auto* b = new Boton(hayVigente ? QStringLiteral("Sacar los hallazgos") : QStringLiteral("Ir a medir"),
                            Boton::Estilo::acento, Boton::Talla::m);
        // `hayVigente` is captured by value, so a press does what the label promised when the
        // section was built, even if the sweeps have changed since.
        QObject::connect(b, &Boton::pulsado, &modelo, [&modelo, hayVigente] {
            if (hayVigente)
                modelo.sacarHallazgos();
            else
                modelo.irAlPaso(Vista(Vista::medicion));
        });
        h->addWidget(b);
        h->addStretch(1);
        lista->agregar(envoltura);
    }
    // With no findings the loop adds nothing, and the block holds just the note and the button
    // from above.
    Filas filas(lista);
    for (const Hallazgo& hallazgo : proyecto.hallazgos) {
        QWidget* fila = nullptr;
        QHBoxLayout* h = fila32(fila);
        fila->setObjectName(QStringLiteral("hallazgo:") + hallazgo.id.toString(QUuid::WithoutBraces));
        // The row has room for a short phrase and a label, so the cause and the action go into its
        // help text, each put into the current language before they are joined.
        TextoPlano::ponerAyuda(*fila, Idioma::formato(QStringLiteral("%@ · %@"), {Resultados::enElIdioma(hallazgo.causa),
                                                                       Resultados::enElIdioma(hallazgo.accion)}));
        h->addWidget(new Punto6(colorDeHallazgo(hallazgo.tipo)));
        h->addWidget(texto(Lecturas::frase(hallazgo), 12, Fichas::texto()));
        // The stretch between the two texts pushes the label to the right edge.
        h->addStretch(1);
        h->addWidget(texto(Lecturas::etiqueta(hallazgo), 12, Fichas::texto(), QFont::Medium));
        filas.renglon(fila);
    }
    hoja->agregar(lista);

    auto* schroeder = new Bloque(QStringLiteral("Schroeder"));
    // The value goes through three steps: the model's measured figure, its conversion to hertz,
    // and the rounding done by `hercios`.
    schroeder->agregar(hercios(double(Tratamiento::schroederEnHercios(modelo.schroederMedido()))));
    schroeder->agregar(new Nota(QStringLiteral(
        "Debajo de aquí mandan los modos y **el RT no significa nada**. Las bandas de abajo salen apagadas por eso.")));
    hoja->agregar(schroeder);

    auto* contra = new Bloque(QStringLiteral("Modos contra picos"), true);
    Filas filasDePicos(contra);
    const auto picos = modelo.picosConModo();
    // At most four rows, in the order the model returns the peaks. With fewer peaks the size test
    // ends the loop first.
    for (std::size_t i = 0; i < picos.size() && i < 4; ++i) {
        const auto& p = picos[i];
        QWidget* fila = nullptr;
        QHBoxLayout* h = fila32(fila);
        // The check mark is drawn on every row, and its colour carries the meaning: accent for a
        // peak that matches a mode, grey for one that doesn't, which also reads "sin modo".
        auto* marca = new VIcono(QStringLiteral("check"), 10);
        marca->setColor(p.modo ? acentoBase() : Fichas::texto3());
        h->addWidget(marca);
        // The frequency is rounded to the nearest whole number, so 47.6 shows as 48. The cast to
        // `qlonglong` matches the `%lld` of the format.
        h->addWidget(texto(Idioma::formato(QStringLiteral("%lld Hz · %@"),
                                           {qlonglong(std::llround(p.f)),
                                            p.modo ? p.modo->descripcion() : Idioma::traducir(QStringLiteral("sin modo"))}),
                           12, Fichas::texto2()));
        h->addStretch(1);
        // The sign is printed for gains too: 7.6 dB reads "+8".
        h->addWidget(texto(traducidoCon("%+.0f", p.db), 12, Fichas::acentoTexto()));
        filasDePicos.renglon(fila);
    }
    hoja->agregar(contra, 1);
    return hoja;
}

// The modes are worked out from the room's present dimensions, not read from the measurement. The
// model stores the frequency picked on the plan, and `modoElegido` finds the mode in the list for
// it. Only the reinforcement row uses measured peaks.
QWidget* sonda(EstudioFacade& modelo, const Proyecto& proyecto)
{
    const Recinto& r = proyecto.recinto();
    const auto enPlanta = Lecturas::modosEnPlanta(r.largo(), r.ancho(), r.alto);
    const auto elegido = Lecturas::modoElegido(enPlanta, modelo.modoEnPlano());
    auto* hoja = new Columna;

    auto* modo = new Bloque(QStringLiteral("Modo elegido"));
    Filas filas(modo);
    // `elegido` may be empty. The frequency, type and reinforcement rows then show the dash, while
    // the node row below is left out.
    filas.renglon(new Renglon(QStringLiteral("Frecuencia"), elegido ? QString::asprintf("%.1f Hz", elegido->f) : kRaya,
                              Fichas::acentoTexto()));
    filas.renglon(new Renglon(QStringLiteral("Tipo"), elegido ? elegido->descripcion() : kRaya));
    // A chosen mode can still lack a measured reinforcement, so this value is tested on its own.
    const auto db = Lecturas::refuerzo(elegido, modelo.picosConModo());
    filas.renglon(new Renglon(QStringLiteral("Refuerzo medido"), db ? QString::asprintf("%+.0f dB", *db) : kRaya));
    if (elegido)
        filas.renglon(new Renglon(QStringLiteral("Nodo"), Idioma::formato(QStringLiteral("a %@ del muro"),
                                                                  {Formato::m(Lecturas::nodo(*elegido, r.largo(), r.ancho()), 2)})));
    modo->agregar(new Nota(QStringLiteral("Las manchas de las esquinas son **presión máxima**: ahí es donde un bajo "
                                          "suena el doble y donde conviene poner la trampa.")));
    hoja->agregar(modo);

    auto* lista = new Bloque(QStringLiteral("Los modos del recinto en planta"), true);
    Filas filasDeModos(lista);
    // Lists the first six modes at most. A chosen mode further down still fills the block above,
    // but no row is marked for it.
    for (std::size_t i = 0; i < enPlanta.size() && i < 6; ++i) {
        const Acustica::Modo m = enPlanta[i];
        // An empty optional never equals a value, so with no chosen mode no row is active.
        const bool esEste = elegido == m;
        auto* fila = new Tocable;
        fila->setObjectName(QString::asprintf("modo:%.1f", m.f));
        fila->setRadio(0);
        fila->setFondos(acentoTenue(), Fichas::resalte());
        fila->setActivo(esEste);
        fila->disposicion()->setContentsMargins(0, 0, 0, 0);
        auto* renglon = new Renglon(QString::asprintf("%.1f Hz", m.f), m.descripcion(),
                                    esEste ? Fichas::acentoTexto() : Fichas::texto());
        // The inner row covers the whole touchable one. Without this attribute it would receive
        // the mouse events itself and the press would not reach `fila`.
        renglon->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->disposicion()->addWidget(renglon);
        // The frequency is copied into the lambda because `m` lives for one pass of the loop. The
        // comparison skips the setter when that mode is already on the plan.
        QObject::connect(fila, &Tocable::pulsado, &modelo, [&modelo, f = m.f] {
            if (modelo.modoEnPlano() != f)
                modelo.ponerModoEnPlano(f);
        });
        filasDeModos.renglon(fila);
    }
    hoja->agregar(lista, 1);
    return hoja;
}

// Two blocks for one band: the first take under analysis, then the average the model keeps for the
// whole set. Either source may be missing, and its rows then show dashes.
QWidget* decaimiento(EstudioFacade& modelo, const Proyecto& proyecto)
{
    // With no band chosen, index 4 is used. The clamp keeps the index inside the band table: a
    // negative one becomes 0 and one past the end becomes the last band.
    const int banda = std::clamp(modelo.bandaEnAnalisis().value_or(4), 0, Bandas::cuantas - 1);
    const auto tomas = modelo.tomasEnAnalisis();
    // Points into the local `tomas`, so it is good only until this function returns and must not
    // be captured by a signal handler.
    const Toma* toma = tomas.empty() ? nullptr : &tomas.front();
    // A list too short for the band and a band without a value both come back empty, so callers
    // need a single test.
    const auto valor = [&](const std::vector<std::optional<double>>& lista) -> std::optional<double> {
        return std::size_t(banda) < lista.size() ? lista[std::size_t(banda)] : std::nullopt;
    };
    const auto segundos = [](std::optional<double> s) { return s ? QString::asprintf("%.2f s", *s) : kRaya; };
    auto* hoja = new Columna;

    auto* esta = new Bloque(Idioma::formato(QStringLiteral("Esta posición · %@"), {Bandas::nombre(banda)}));
    Filas filas(esta);
    const auto t20 = toma ? valor(toma->t20) : std::nullopt;
    const auto t30 = toma ? valor(toma->t30) : std::nullopt;
    filas.renglon(new Renglon(QStringLiteral("T20"), segundos(t20), Fichas::acentoTexto()));
    filas.renglon(new Renglon(QStringLiteral("T30"), segundos(t30)));
    filas.renglon(new Renglon(QStringLiteral("EDT"), segundos(toma ? valor(toma->edt) : std::nullopt)));
    // The margin is checked against its own list, which may be shorter than the band index even
    // when the times are present.
    const bool hayMargen = toma && std::size_t(banda) < toma->margen.size();
    filas.renglon(new Renglon(QStringLiteral("Margen"),
                              hayMargen ? Medicion::textoDeMargen(toma->margen[std::size_t(banda)]) : kRaya));
    // Both times are needed, and T20 must be above zero because it is the divisor below.
    if (t20 && t30 && *t20 > 0) {
        // The difference is relative to T20. With T20 0.50 s, a T30 of 0.54 s gives 0.08 and
        // counts as nearly equal; 0.56 s gives 0.12 and means two slopes. The tiny tolerance keeps
        // an exact 10 %, such as 0.50 against 0.55, on the equal side despite floating-point
        // rounding.
        const double r = std::abs(*t20 - *t30) / *t20;
        esta->agregar(new Nota(r <= 0.1 + 1e-12
                                   ? QStringLiteral("**T20 y T30 casi iguales** es señal de que el decaimiento es limpio. "
                                                    "Si difieren más de 10 % hay dos pendientes y el número de una sola no vale.")
                                   : QStringLiteral("**T20 y T30 difieren más de 10 %**: hay dos pendientes. El número de "
                                                    "una sola no vale.")));
    } else if (toma && std::size_t(banda) < toma->motivo.size() && toma->motivo[std::size_t(banda)]) {
        // The reason a band doesn't count is reached only when the two times could not be
        // compared; with both present, the note on their difference takes its place.
        esta->agregar(new Nota(Idioma::formato(QStringLiteral("Esta banda **no cuenta**: %@."),
                                               {Literal::enMarcas(*toma->motivo[std::size_t(banda)])})));
    }
    hoja->agregar(esta);

    const auto barrido = modelo.barridoEnAnalisis();
    const auto medido = modelo.medido();
    // No sweep counts as zero takes; the number also picks between the singular and the plural
    // title.
    const qint64 cuantas = barrido ? qint64(barrido->tomas.size()) : 0;
    auto* promedio = new Bloque(Idioma::contar(cuantas, QStringLiteral("Promedio de la %lld toma"), QStringLiteral("Promedio de las %lld tomas")),
                                true);
    Filas filasDelPromedio(promedio);
    // No measured set, a list too short and a band without a value all end as an empty optional,
    // and so as a dash.
    const auto media = medido && std::size_t(banda) < medido->t20.size() ? medido->t20[std::size_t(banda)] : std::nullopt;
    const auto desviacion =
        medido && std::size_t(banda) < medido->desviacion.size() ? medido->desviacion[std::size_t(banda)] : std::nullopt;
    filasDelPromedio.renglon(new Renglon(QStringLiteral("T20"), segundos(media)));
    filasDelPromedio.renglon(
        new Renglon(QStringLiteral("Desviación"), desviacion ? QString::asprintf("±%.2f s", *desviacion) : kRaya));
    // The target does not depend on the chosen band. Both branches print the same figure; the
    // suffix only tells that it was adjusted for the room's volume.
    filasDelPromedio.renglon(
        new Renglon(QStringLiteral("Objetivo"),
                    Cifras::objetivoAjustado(proyecto)
                        ? Idioma::formato(QStringLiteral("%@ · por volumen"), {QString::asprintf("%.2f s", objetivoDe(proyecto).t)})
                        : QString::asprintf("%.2f s", objetivoDe(proyecto).t)));
    // The limit is 0.05 s inclusive: 0.05 reads as a homogeneous room, 0.08 as too much spread.
    // The test uses the unrounded deviation, and the text prints two decimals.
    if (desviacion)
        promedio->agregar(new Nota(
            Idioma::traducir(QStringLiteral("La desviación entre posiciones es la que dice si el recinto se comporta igual "
                                            "en todos lados. "))
            + (*desviacion <= 0.05 + 1e-12 ? traducidoCon("**±%.2f s es un recinto homogéneo.**", *desviacion)
                                           : traducidoCon("**±%.2f s es mucha:** alguna posición mide algo distinto.",
                                                       *desviacion))));
    hoja->agregar(promedio, 1);
    return hoja;
}

// Without a value or without a range there is nothing to judge, so the text colour stays neutral.
// Both ends belong to the range: for 0 to 4, a value of 4.0 is green and 4.1 amber.
ColorDinamico tonoDeClaridad(std::optional<double> v, std::optional<std::pair<double, double>> rango)
{
    if (!v || !rango)
        return Fichas::texto();
    return rango->first <= *v && *v <= rango->second ? Fichas::verde() : Fichas::ambar();
}

// The first block lists every parameter; the second judges the one selected in the model. Both ask
// the model for the same mean and range, so the row and the large figure agree.
QWidget* claridad(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* hoja = new Columna;
    auto* ocho = new Bloque(QStringLiteral("Los ocho de ISO 3382-1"));
    Filas filas(ocho);
    const auto barrido = modelo.barridoEnAnalisis();
    // With no sweep the list of takes is empty, and the three averages below are still asked for,
    // so their rows always appear.
    const std::vector<Toma> tomas = barrido ? barrido->tomas : std::vector<Toma>{};
    // The member pointer tells the shared averaging function which list of each take to read; the
    // next two rows differ only in that argument.
    filas.renglon(new Renglon(QStringLiteral("T20"), Lecturas::mediaDeBandasMedias(tomas, &Toma::t20)));
    filas.renglon(new Renglon(QStringLiteral("T30"), Lecturas::mediaDeBandasMedias(tomas, &Toma::t30)));
    filas.renglon(new Renglon(QStringLiteral("EDT · lo que se siente"), Lecturas::mediaDeBandasMedias(tomas, &Toma::edt)));
    for (Parametro p : Claridad::parametros) {
        const auto v = modelo.claridadMedia(p);
        const auto rango = modelo.rangoDeClaridad(p);
        auto* r = new Renglon(Idioma::formato(QStringLiteral("%@ · %@"), {GraficaClaridad::nombre(p), Idioma::traducir(Lecturas::descripcion(p))}),
                              v ? Lecturas::formato(p, *v, true) : kRaya, tonoDeClaridad(v, rango));
        r->setObjectName(QStringLiteral("claridad:") + GraficaClaridad::nombre(p));
        filas.renglon(r);
    }
    // G is a fixed text and is never computed here, because it needs an absolute calibration of
    // the microphone.
    filas.renglon(new Renglon(QStringLiteral("G · fuerza"), QStringLiteral("sin calibrar"), Fichas::texto3()));
    ocho->agregar(new Nota(QStringLiteral("**G** pide calibración absoluta del micrófono: un nivel de referencia conocido. "
                                          "Los otros siete salen solos de la respuesta al impulso.")));
    hoja->agregar(ocho);

    const Parametro p = modelo.parametroEnClaridad();
    const auto v = modelo.claridadMedia(p);
    const auto rango = modelo.rangoDeClaridad(p);
    auto* contra = new Bloque(QStringLiteral("Contra el rango de este proyecto"), true);
    QString rotulo = GraficaClaridad::nombre(p);
    // The unit goes into the caption for C80, C50 and Ts; the other parameters show their name
    // alone.
    if (p == Parametro::c80 || p == Parametro::c50)
        rotulo += QStringLiteral(" · dB");
    else if (p == Parametro::ts)
        rotulo += QStringLiteral(" · ms");
    // A missing mean shows the dash, yet the verdict is still requested: it receives the optional
    // itself and has to word that case.
    auto* figura = cifra(v ? Idioma::traducir(Lecturas::formato(p, *v, false)) : kRaya, rotulo,
                         Lecturas::veredicto(p, v, rango, proyecto.uso));
    figura->setObjectName(QStringLiteral("veredicto"));
    contra->agregar(figura);
    if (p != Parametro::c50)
        contra->agregar(new Nota(QStringLiteral("Si este proyecto fuera un **aula**, arriba estaría C50 y el rango sería "
                                                "otro: mayor que 0 dB, y mejor arriba de +2.")));
    if (modelo.claridadEsTeorica())
        contra->agregar(new Nota(QStringLiteral("Estas tomas no guardaron su audio: los números salen del **T20 con un "
                                                "decaimiento ideal**, sin el sonido directo. En una medición real salen "
                                                "algo más altos.")));
    hoja->agregar(contra, 1);
    return hoja;
}

} // namespace

void verModosEnPlano(EstudioFacade& modelo)
{
    modelo.ponerHerramienta(Herramienta::sonda);
    std::optional<double> f;
    const auto picos = modelo.picosConModo();
    // Only the first peak is looked at. If it has no mode, the first calculated mode is taken,
    // even when a later peak does have one.
    if (!picos.empty() && picos.front().modo)
        f = picos.front().modo->f;
    else if (const auto modos = modelo.modos(); !modos.empty())
        f = modos.front().f;
    // Both sides may be empty. If neither source gave a mode, an empty `f` replaces a frequency
    // the model still held; equal values skip the call.
    if (modelo.modoEnPlano() != f)
        modelo.ponerModoEnPlano(f);
}

QWidget* analisis(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* hoja = new Columna;
    if (Bloque* aviso = avisoDeDesfase(modelo))
        hoja->agregar(aviso);
    // Stays null if the tab matches no case below, which is why it is tested before being added.
    QWidget* seccion = nullptr;
    // The order of the tests sets the priority: findings win over the probe tool, and the probe
    // wins over whatever tab is selected.
    if (modelo.mostrandoHallazgos()) {
        seccion = hallazgos(modelo, proyecto);
    } else if (modelo.herramienta() == Herramienta::sonda) {
        seccion = sonda(modelo, proyecto);
    } else {
        // With no tab chosen, the decay section is shown. The switch has no `default`, so a
        // compiler that checks enum switches can point out a new tab that lacks its case.
        switch (modelo.pestanaDeAnalisis().value_or(P::decaimiento)) {
        case P::decaimiento: seccion = decaimiento(modelo, proyecto); break;
        case P::claridad: seccion = claridad(modelo, proyecto); break;
        case P::sti: seccion = inteligibilidad(modelo, proyecto); break;
        case P::cascada: seccion = cascada(modelo, proyecto); break;
        case P::respuesta: seccion = respuesta(modelo, proyecto); break;
        case P::modos: seccion = modosMedidos(modelo, proyecto); break;
        case P::reflexiones: seccion = reflexiones(modelo, proyecto); break;
        case P::comparar: seccion = comparar(modelo, proyecto); break;
        }
    }
    if (seccion)
        hoja->agregar(seccion, 1);
    return hoja;
}

} // namespace Secciones
