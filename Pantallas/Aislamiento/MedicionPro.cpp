// The measurement plan card of the airborne, impact and office jobs.

#include "Pantallas/Aislamiento/FilasPro.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Aislamiento/Aislamiento.h"
#include "Dominio/Aislamiento/QueFalta.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/FalloPro.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <set>
#include <limits>

namespace TarjetasPro {

namespace {

using Q = Aislamiento::QueSeMide;
using Cuenta = EstudioFacade::CuentaPro;

// Flattens a list of bands into the values it holds, in order. A missing list and a list of empty
// bands both give an empty vector, so callers test only for that. {50, none, 54} becomes {50, 54}:
// the band each value came from is lost, so the result suits averages and not band-by-band work.
std::vector<double> presentes(const std::optional<std::vector<std::optional<double>>>& lista)
{
    std::vector<double> v;
    if (lista)
        for (const auto& x : *lista)
            if (x)
                v.push_back(*x);
    return v;
}

// Builds one count row. Confirming the field sends the number straight to the model through
// cambiarCuentaPro; nothing is kept here. The lambda holds the model by reference, so the model
// must outlive the field, while the field as context drops the connection when it is destroyed.
QWidget* contador(EstudioFacade& modelo, const QString& etiqueta, Cuenta cuenta, qint64 valor)
{
    auto* campo = new CampoNumerico(double(valor), QString(), 0, 60);
    campo->setObjectName(etiqueta);
    // The model takes a count from its least to 10; more is held at 10.
    campo->setRango(Rango{1, 10}, CampoNumerico::Fuera::acotar);
    QObject::connect(campo, &CampoNumerico::confirmado, campo,
                     [&modelo, cuenta](double v) { modelo.cambiarCuentaPro(cuenta, v); });
    return fila(etiqueta, campo);
}

// A measured quantity's detail, and what it still lacks for the rating when it is incomplete.
QString conLoQueFalta(const QString& detalle, const std::optional<Aislamiento::ListaDeTercios>& lista, bool tiempo)
{
    // With no list nothing has been averaged, so there are no bands to name and the detail stays
    // as it came.
    if (!lista)
        return detalle;
    // The flag is passed on as it came: the callers give true for reverberation times and false
    // for levels. Only a list that does lack bands lengthens the row's text.
    const std::vector<int> faltan = Aislamiento::bandasSinValor(*lista, tiempo);
    return faltan.empty() ? detalle
                          : detalle + Idioma::formato(QStringLiteral(" · falta en %@"), {Tercios::lista(faltan)});
}

// Numbers the rows of one block as they are added. The busy flag is read once, when the struct is
// built, and handed to every row, so all the steps of a card agree on whether a measurement is
// running.
struct Pasos {
    EstudioFacade& modelo;
    bool ocupado;
    Bloque* bloque;
    int numero = 0;
    void agregar(const QString& titulo, const QString& detalle, bool hecho, bool repetible, std::function<void()> medir)
    {
        // The counter is raised before use, so the first row is 1 and the order of the calls to
        // agregar is the order the person reads. The action is moved into the row, which owns it
        // from then on.
        bloque->agregar(new PasoPro(++numero, titulo, detalle, hecho, repetible, ocupado, std::move(medir)));
    }
};

// Lays out the airborne card in four parts: the four steps, the planned counts, the corners notice
// for a small receiving room, and the uncorrected difference. It reads everything from the project
// it is given and changes the model only through the buttons and fields.
void deAereo(EstudioFacade& modelo, const Proyecto& p, QVBoxLayout* c)
{
    // A project with no measurement yet works on an empty one, so the code below needs no null
    // checks. The planned counts then come from the 3 and 5 here and not from the empty
    // measurement's own fields.
    const MedicionDeAislamiento m = p.aislamiento.value_or(MedicionDeAislamiento{});
    const qint64 emisores = p.aislamiento ? m.posicionesEmisor : 3;
    const qint64 receptores = p.aislamiento ? m.posicionesReceptor : 5;
    const auto resultado = Aislamiento::resultadoAereo(p);
    // These count the levels stored for each room. The next position to measure is the count plus
    // one: with 2 levels in the source room the button asks for position 3.
    const qint64 e = qint64(m.emisor.size()), r = qint64(m.receptor.size());

    auto* cuatro = new Bloque(QStringLiteral("Cuatro mediciones"));
    cuatro->contenido()->setSpacing(0);
    Pasos pasos{modelo, modelo.midiendoAlgo(), cuatro};
    // A quantity is ticked only when it holds every band the rating reads, judged on its own
    // measurements: the source room is complete before the receiving room has a level.
    const auto l1 = e > 0 ? std::optional(Aislamiento::promedio(m.emisor)) : std::nullopt;
    // The result's own receiving level is preferred once there is a result. Before that the plain
    // average of the receiving levels is used, so the row can show L2 while other measurements are
    // still to be taken.
    const auto l2 = resultado ? std::optional(resultado->l2)
                  : r > 0     ? std::optional(Aislamiento::promedio(m.receptor))
                              : std::nullopt;
    // Two conditions tick the row: enough positions for the plan, and an average with the bands
    // the rating needs. With 3 planned and 3 measured but one band empty, the row stays open and
    // its detail names the band. Lowering the planned count can tick it without a new measurement.
    pasos.agregar(QStringLiteral("Nivel en el emisor"),
                  e > 0 ? conLoQueFalta(Idioma::formato(QStringLiteral("%lld posiciones"), {e}) + nivel(l1, QStringLiteral("L1")),
                                        l1, false)
                        : QStringLiteral("La bocina se queda en el emisor"),
                  e >= emisores && Aislamiento::completaParaCalificar(l1, false), true,
                  [&modelo, e] { modelo.medirPro(Q::emisor(e + 1)); });
    pasos.agregar(QStringLiteral("Nivel en el receptor"),
                  r > 0 ? conLoQueFalta(Idioma::formato(QStringLiteral("%lld de %lld"), {r, receptores}) + nivel(l2, QStringLiteral("L2")),
                                        l2, false)
                        : QStringLiteral("El micrófono pasa al otro cuarto"),
                  r >= receptores && Aislamiento::completaParaCalificar(l2, false), true,
                  [&modelo, r] { modelo.medirPro(Q::receptor(r + 1)); });
    // Background noise is ticked by its presence alone, with no check of its bands, unlike the
    // other three steps.
    pasos.agregar(QStringLiteral("Ruido de fondo del receptor"),
                  m.ruido ? QStringLiteral("medido") : QStringLiteral("Para descontarlo del nivel medido"), bool(m.ruido),
                  true, [&modelo] { modelo.medirPro(Q::de(Q::Caso::ruidoReceptor)); });
    pasos.agregar(QStringLiteral("Reverberación del receptor"),
                  m.reverberacion ? conLoQueFalta(tMedio(m.reverberacion), m.reverberacion, true)
                                  : QStringLiteral("Corrige el resultado a la norma"),
                  Aislamiento::completaParaCalificar(m.reverberacion, true), true,
                  [&modelo] { modelo.medirPro(Q::de(Q::Caso::reverberacionReceptor)); });
    c->addWidget(cuatro);

    auto* posiciones = new Bloque(QStringLiteral("Posiciones"));
    posiciones->contenido()->setSpacing(0);
    // These counters show the same planned numbers the ticks above compare against, including the
    // 3 and 5 used before a measurement exists.
    posiciones->agregar(contador(modelo, QStringLiteral("En el emisor"), Cuenta::emisor, emisores));
    posiciones->agregar(new Filete);
    posiciones->agregar(contador(modelo, QStringLiteral("En el receptor"), Cuenta::receptor, receptores));
    c->addWidget(posiciones);

    // The second room of the project is taken as the receiving room, so the size must be checked
    // before it is indexed. The comparison is strict: 24 m³ brings the notice, exactly 25 does
    // not.
    if (p.recintos.size() >= 2) {
        const double v = Acustica::volumen(p.recintos[1]);
        if (v < 25) {
            QString nota = Idioma::formato(
                QStringLiteral("**Procedimiento de esquinas.** El receptor mide %@, menos de 25. La norma pide medir también en "
                               "las esquinas para 50, 63 y 80 Hz: ahí abajo una medición normal no se repite dos veces igual."),
                {Formato::m3(v, 1)});
            if (!m.esquinas.empty())
                nota += Idioma::formato(QStringLiteral(" Llevas %lld."), {qint64(m.esquinas.size())});
            auto* baja = new Bloque(QStringLiteral("Baja frecuencia"));
            baja->agregar(new Nota(nota));
            c->addWidget(baja);
        }
    }
    // The block stands from the start, with a dash until both rooms have a level: appearing
    // with the first receiving level it would push the footer's button from under the pointer.
    {
        // Without a result the list is empty and the row shows the dash, which also avoids
        // dividing by zero. Otherwise the bands present are averaged arithmetically: 40 and 50
        // give 45.0 dB.
        const std::vector<double> d = resultado ? presentes(resultado->d) : std::vector<double>{};
        double suma = 0;
        for (double x : d)
            suma += x;
        auto* dif = new Bloque(QStringLiteral("Diferencia sin corregir"), true);
        dif->agregar(new Renglon(QStringLiteral("D promedio"), d.empty() ? QStringLiteral("—") : QString::asprintf("%.1f dB", suma / double(d.size())),
                                 Fichas::acentoTexto()));
        // All four taken is not a result yet: one short of bands is named with its bands.
        QString nota = QStringLiteral("Falta descontar el ruido de fondo y corregir por la reverberación del receptor.");
        // The stricter test goes first. With four taken but one short of bands, completasParaAereo
        // stays below 4 while cuantas reaches it, so faltaAerea supplies the text. Swapping the
        // two branches would show that text even for a finished result.
        if (Aislamiento::completasParaAereo(p) >= 4 && resultado && resultado->dntw)
            nota = QStringLiteral("Con las cuatro, el resultado ya está en **Resultado**.");
        else if (m.cuantas() >= 4)
            nota = faltaAerea(p);
        dif->agregar(new Nota(nota));
        c->addWidget(dif);
    }
}

// Lays out the impact card. Unlike the airborne steps, which count stored levels, the machine step
// works with position numbers, so measuring one position twice does not bring the plan nearer to
// done.
void deImpacto(EstudioFacade& modelo, const Proyecto& p, QVBoxLayout* c)
{
    const MedicionDeImpacto m = p.impacto.value_or(MedicionDeImpacto{});
    const qint64 planeadas = p.impacto ? m.posicionesDeMaquina : 4;
    // The set drops repeats: levels at positions 1, 1 and 3 give {1, 3}, so two positions count as
    // done and not three.
    std::set<qint64> distintas;
    for (const NivelMedido& n : m.golpes)
        distintas.insert(n.posicion);
    const qint64 d = qint64(distintas.size());
    const auto proxima = siguienteGolpeteo(p);
    const auto impacto = Aislamiento::resultadoImpacto(p);
    const auto li = impacto ? std::optional(impacto->li) : std::nullopt;

    auto* tres = new Bloque(QStringLiteral("Tres mediciones"));
    tres->contenido()->setSpacing(0);
    Pasos pasos{modelo, modelo.midiendoAlgo(), tres};
    // Once every planned position is measured, measuring again adds the first new one.
    qint64 donde = 1;
    // Finds the smallest number not measured, with no upper limit: {1, 3} gives 2, and {1, 2, 3,
    // 4} gives 5. The set is finite, so the loop ends.
    while (distintas.count(donde))
        ++donde;
    // The position from siguienteGolpeteo wins when there is one; the number found above is the
    // fallback that keeps the button usable after the plan is complete.
    donde = proxima.value_or(donde);
    // The level judged here comes from the impact result, so the tick depends on that result as
    // well as on the number of different positions.
    pasos.agregar(QStringLiteral("Máquina de golpeteo arriba"),
                  d > 0 ? Idioma::formato(QStringLiteral("%lld de %lld posiciones"), {d, planeadas})
                        : QStringLiteral("El micrófono se queda abajo"),
                  d >= planeadas && Aislamiento::completaParaCalificar(li, false), true,
                  [&modelo, donde] { modelo.medirPro(Q::golpeteo(donde)); });
    pasos.agregar(QStringLiteral("Ruido de fondo abajo"), m.ruido ? QStringLiteral("medido") : QStringLiteral("Con la máquina apagada"),
                  bool(m.ruido), true, [&modelo] { modelo.medirPro(Q::de(Q::Caso::ruidoAbajo)); });
    pasos.agregar(QStringLiteral("Reverberación abajo"),
                  m.reverberacion ? conLoQueFalta(tMedio(m.reverberacion), m.reverberacion, true)
                                  : QStringLiteral("Corrige el resultado a la norma"),
                  Aislamiento::completaParaCalificar(m.reverberacion, true), true,
                  [&modelo] { modelo.medirPro(Q::de(Q::Caso::reverberacionAbajo)); });
    c->addWidget(tres);

    auto* maquina = new Bloque(QStringLiteral("Posiciones de la máquina"));
    maquina->agregar(contador(modelo, QStringLiteral("Arriba"), Cuenta::maquina, planeadas));
    c->addWidget(maquina);

    auto* sin = new Bloque(QStringLiteral("Sin nivel emisor"), true);
    sin->agregar(new Nota(Idioma::formato(QStringLiteral("La fuente es una **máquina de golpeteo normalizada**: se pone arriba "
                                                         "en %lld lugares y solo se mide abajo. No hay nivel emisor que restar."),
                                          {planeadas})));
    c->addWidget(sin);
}

// Lays out the open-plan office card. Its first two steps are drawn on the plan and not measured,
// so their buttons pick the path tool; the other two start measurements.
void deOficina(EstudioFacade& modelo, const Proyecto& p, QVBoxLayout* c)
{
    const MedicionDeOficina o = p.oficina.value_or(MedicionDeOficina{});
    const qint64 total = qint64(o.recorrido.size());
    std::optional<qint64> k;
    // Looks for the first point of the path with no measurement and stops there. Indices start at
    // 0: with five points and 0, 1 and 3 measured, k is 2, the row says the third comes next, and
    // index 2 is what gets measured.
    for (qint64 i = 0; i < total && !k; ++i)
        if (!o.medidos.count(i))
            k = i;
    // An empty path also leaves k without a value, so the total is checked too; otherwise the last
    // step would be ticked before a point was drawn.
    const bool todos = total > 0 && !k;

    auto* b = new Bloque(QStringLiteral("El recorrido"));
    b->contenido()->setSpacing(0);
    Pasos pasos{modelo, modelo.midiendoAlgo(), b};
    const auto trazar = [&modelo] { modelo.ponerHerramienta(Herramienta::recorrido); };
    pasos.agregar(QStringLiteral("Quien habla"),
                  o.fuente ? QStringLiteral("puesta") : QStringLiteral("Con **Recorrido (R)**, el primer clic la pone"),
                  bool(o.fuente), true, trazar);
    // Ticked from four points on. Drawing stays available after that, since the step can be
    // repeated.
    pasos.agregar(QStringLiteral("Los puntos"),
                  total > 0 ? Idioma::formato(QStringLiteral("%lld puntos"), {total}) : QStringLiteral("Cada clic, un punto más lejos"),
                  total >= 4, true, trazar);
    pasos.agregar(QStringLiteral("Ruido de fondo"),
                  o.ruidoA ? QString::asprintf("%.0f dB(A)", *o.ruidoA) : QStringLiteral("Con la oficina funcionando"),
                  bool(o.ruidoA), true, [&modelo] { modelo.medirPro(Q::de(Q::Caso::ruidoDeOficina)); });
    QString detalle = Idioma::formato(QStringLiteral("%lld de %lld"), {qint64(o.medidos.size()), total});
    if (k)
        detalle += Idioma::formato(QStringLiteral(" · sigue el %lld"), {*k + 1});
    // This row is the one step marked as not repeatable. The action checks k again because there
    // is no next point when the path is empty or fully measured.
    pasos.agregar(QStringLiteral("Medir cada punto"), detalle, todos, false, [&modelo, k] {
        if (k)
            modelo.medirPro(Q::puntoDelRecorrido(*k));
    });
    c->addWidget(b);

    auto* como = new Bloque(QStringLiteral("Cómo se traza"), true);
    como->agregar(new Nota(QStringLiteral("No hay posiciones sueltas: se mide a lo largo de una línea que **se aleja de quien "
                                          "habla**, entre 2 y 16 m, como camina el sonido por la oficina.")));
    c->addWidget(como);
}

// The step that could not be measured and why, until the person measures again or sets it
// aside: a notice alone goes by itself and leaves the row as it was, saying nothing.
void fallo(EstudioFacade& modelo, QVBoxLayout* c)
{
    const auto f = FalloPro::de(modelo).delActivo();
    // No block is added when the active project has no failure, so the card then starts with its
    // plan.
    if (!f)
        return;
    auto* b = new Bloque(QStringLiteral("No se pudo medir"));
    b->setObjectName(QStringLiteral("falloPro"));
    auto* nota = new Nota(QStringLiteral("**") + f->que.nombre() + QStringLiteral("** · ") + f->motivo);
    nota->setObjectName(QStringLiteral("motivoDelFallo"));
    // The bold part of the note is the name of the step that failed, so this colours that name and
    // leaves the reason in the normal colour.
    nota->setColorDeNegrita(Fichas::rojo());
    b->agregar(nota);
    auto* botones = new QWidget;
    auto* fila = new QHBoxLayout(botones);
    fila->setContentsMargins(0, 6, 0, 0);
    fila->setSpacing(8);
    const bool ocupado = modelo.midiendoAlgo();
    auto* otraVez = new Boton(QStringLiteral("Medir otra vez"), Boton::Estilo::acento, Boton::Talla::s);
    otraVez->setObjectName(QStringLiteral("medirOtraVezPro"));
    otraVez->setEnabled(!ocupado);
    // Copied out because f is local and gone by the time the button is pressed. The same quantity
    // that failed is asked for again, position included.
    const Aislamiento::QueSeMide que = f->que;
    // The button's state was set when the card was built, and a measurement may have started
    // since, so the click checks again before asking for another.
    QObject::connect(otraVez, &Boton::pulsado, otraVez, [&modelo, que] {
        if (!modelo.midiendoAlgo())
            modelo.medirPro(que);
    });
    auto* entendido = new Boton(QStringLiteral("Entendido"), Boton::Estilo::linea, Boton::Talla::s);
    entendido->setObjectName(QStringLiteral("olvidarFalloPro"));
    // Forgets the failure without measuring; the measurements already stored are not touched here.
    QObject::connect(entendido, &Boton::pulsado, entendido, [&modelo] { FalloPro::de(modelo).olvidar(); });
    fila->addWidget(otraVez);
    fila->addWidget(entendido);
    fila->addStretch(1);
    b->agregar(botones);
    c->addWidget(b);
}

} // namespace

// Returns a piece to be appended to a row's detail, with its own leading separator, or an empty
// string when no band has a value, so callers can join it unconditionally. It uses the energetic
// average, not the arithmetic one of tMedio, because decibels are logarithmic.
QString nivel(const std::optional<std::vector<std::optional<double>>>& niveles, const QString& rotulo)
{
    const std::vector<double> v = presentes(niveles);
    if (v.empty())
        return {};
    // asprintf reads %s as UTF-8, hence the conversion of the label. The temporary bytes live
    // until the whole expression ends, so the pointer stays valid during the call.
    return QString::asprintf(" · %s = %.1f dB", rotulo.toUtf8().constData(), Aislamiento::promedioEnergetico(v));
}

// Arithmetic mean of the bands present, with two decimals: 0.50 and 0.70 give "0.60 s". A
// measurement with no band value gives a plain word instead, which avoids dividing by zero.
QString tMedio(const std::optional<std::vector<std::optional<double>>>& tiempos)
{
    const std::vector<double> v = presentes(tiempos);
    if (v.empty())
        return QStringLiteral("medida");
    double suma = 0;
    for (double x : v)
        suma += x;
    return QString::asprintf("%.2f s", suma / double(v.size()));
}

// Builds the whole card from one reading of the project: any failure first, then the plan of its
// job. Ticks, counts and button states are fixed at that moment, so a later change shows only in a
// newly built card.
QWidget* medicion(EstudioFacade& modelo, const Proyecto& p)
{
    QWidget* w = columna();
    // The cast is unchecked: it relies on columna() giving its widget a QVBoxLayout.
    auto* c = static_cast<QVBoxLayout*>(w->layout());
    fallo(modelo, c);
    switch (p.trabajo) {
    case Trabajo::aislamientoAereo: deAereo(modelo, p, c); break;
    case Trabajo::impacto: deImpacto(modelo, p, c); break;
    case Trabajo::oficinaAbierta: deOficina(modelo, p, c); break;
    // Other jobs have no measurement plan, so the column holds at most the failure block.
    default: break;
    }
    return w;
}

} // namespace TarjetasPro
