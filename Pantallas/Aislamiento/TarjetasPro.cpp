/*
 * Assembles the insulation card from the project and the state of the model. The entry point asks
 * the model which card is shown, takes title, subtitle and tabs from one function, builds the
 * content for the chosen kind and tab, and adds a footer. The footer depends on what is still to
 * measure, which is worked out from the stored data in a fixed order per job. Tab numbers tie the
 * header to the content, so a tab list and the code that reads its index have to change together.
 * User actions go back to the model through callbacks that hold it by reference, so it must
 * outlive the card.
 */
#include "Pantallas/Aislamiento/TarjetasPro.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Aislamiento/QueFalta.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/FilasPro.h"
#include "Pantallas/Aislamiento/OficinaPro.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/TarjetaDeEleccion.h"
#include "Pantallas/Tarjetas/VentanaDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QVBoxLayout>

#include <set>

namespace TarjetasPro {

namespace {

using Q = Aislamiento::QueSeMide;

// Formats are narrow literals with accents and middle dots, hence the UTF-8 conversion. Callers
// widen counts to qint64 to match %lld.
QString f(const char* formato, const QVariantList& valores)
{
    return Idioma::formato(QString::fromUtf8(formato), valores);
}

// Offers the steps in order: source room, receiving room, corners, background noise,
// reverberation. Positions are numbered by count, so with 2 of 3 source positions stored the next
// is 3. Without a measurement the plan is taken as 3 and 5 positions.
std::optional<Siguiente> siguienteAereo(const Proyecto& p)
{
    const MedicionDeAislamiento m = p.aislamiento.value_or(MedicionDeAislamiento{});
    const qint64 emisores = p.aislamiento ? m.posicionesEmisor : 3;
    const qint64 receptores = p.aislamiento ? m.posicionesReceptor : 5;
    const qint64 e = qint64(m.emisor.size()), r = qint64(m.receptor.size()), c = qint64(m.esquinas.size());
    if (e < emisores)
        return Siguiente{Q::emisor(e + 1), f("Medir el emisor · posición %lld de %lld", {e + 1, emisores})};
    if (r < receptores)
        return Siguiente{Q::receptor(r + 1), f("Medir el receptor · posición %lld de %lld", {r + 1, receptores})};
    // Corners are asked for only when the second room has a volume under 25: 24.9 calls for two
    // corners, 25 for none. The size test comes first because a project may have fewer than two
    // rooms.
    if (p.recintos.size() >= 2 && Acustica::volumen(p.recintos[1]) < 25 && c < 2)
        return Siguiente{Q::esquina(c + 1), f("Medir la esquina %lld de 2", {c + 1})};
    if (!m.ruido)
        return Siguiente{Q::de(Q::Caso::ruidoReceptor), Idioma::traducir(QStringLiteral("Medir el ruido de fondo del receptor"))};
    // A reverberation short of bands the rating reads is measured again, as the card shows.
    if (!Aislamiento::completaParaCalificar(m.reverberacion, true))
        return Siguiente{Q::de(Q::Caso::reverberacionReceptor),
                         Idioma::traducir(QStringLiteral("Medir la reverberación del receptor"))};
    return std::nullopt;
}

// Tapping positions come first, then background noise, then reverberation. The position offered is
// the first gap, not the count plus one, so the number in the text can be lower than the count
// already stored.
std::optional<Siguiente> siguienteImpacto(const Proyecto& p)
{
    if (const auto n = siguienteGolpeteo(p)) {
        const qint64 planeadas = p.impacto ? p.impacto->posicionesDeMaquina : 4;
        return Siguiente{Q::golpeteo(*n), f("Medir con la máquina en la %lld de %lld", {*n, planeadas})};
    }
    // Testing impacto here also covers the reverberation check below, which reads it without
    // another test.
    if (!p.impacto || !p.impacto->ruido)
        return Siguiente{Q::de(Q::Caso::ruidoAbajo), Idioma::traducir(QStringLiteral("Medir el ruido de fondo abajo"))};
    if (!Aislamiento::completaParaCalificar(p.impacto->reverberacion, true))
        return Siguiente{Q::de(Q::Caso::reverberacionAbajo), Idioma::traducir(QStringLiteral("Medir la reverberación abajo"))};
    return std::nullopt;
}

// Without an office, a source or a route there is nothing to offer. Background noise comes before
// the points of the route.
std::optional<Siguiente> siguienteOficina(const Proyecto& p)
{
    if (!p.oficina || !p.oficina->fuente || p.oficina->recorrido.empty())
        return std::nullopt;
    const MedicionDeOficina& o = *p.oficina;
    if (!o.ruidoA)
        return Siguiente{Q::de(Q::Caso::ruidoDeOficina), Idioma::traducir(QStringLiteral("Medir el ruido de fondo"))};
    const qint64 total = qint64(o.recorrido.size());
    // Points are keyed from 0 but shown from 1. On a route of 5 with 0 and 2 measured, index 1 is
    // returned and the text says point 2 of 5.
    for (qint64 i = 0; i < total; ++i)
        if (!o.medidos.count(i))
            return Siguiente{Q::puntoDelRecorrido(i), f("Medir el punto %lld de %lld", {i + 1, total})};
    return std::nullopt;
}

// The action is copied into the connection, and the button is its context, so the connection ends
// when the button is destroyed.
QWidget* botonDePie(const QString& titulo, std::function<void()> accion, QWidget* padre)
{
    auto* b = new Boton(titulo, Boton::Estilo::acento, Boton::Talla::s, padre);
    b->setObjectName(QStringLiteral("pieDeTarjetaPro"));
    b->setAncho(Boton::estirar);
    QObject::connect(b, &Boton::pulsado, b, [accion] { accion(); });
    return b;
}

} // namespace

// The gate for this card: tarjeta returns null for a kind not listed here, so a new kind needs an
// entry here as well as in datos and cuerpo.
bool esPro(Tipo tipo)
{
    return tipo == Tipo::elemento || tipo == Tipo::recintosPro || tipo == Tipo::medicionPro
        || tipo == Tipo::resultadoPro || tipo == Tipo::capas;
}

// Gives the header for a kind and job. The order of the tab names is a contract, since cuerpo
// receives just the index.
Datos datos(Tipo tipo, const Proyecto& p)
{
    const Trabajo j = p.trabajo;
    // Jobs other than the three named fall through to the prediction standard.
    const QString iso = j == Trabajo::aislamientoAereo ? QStringLiteral("ISO 16283-1")
        : j == Trabajo::impacto                         ? QStringLiteral("ISO 16283-2")
        : j == Trabajo::oficinaAbierta                  ? QStringLiteral("ISO 3382-3")
                                                        : QStringLiteral("ISO 12354");
    const QString nombreDelMuro = p.muro ? p.muro->nombre : QString();
    switch (tipo) {
    case Tipo::elemento: {
        const bool losa = j == Trabajo::impacto;
        const QString titulo = p.elemento ? Nombres::delElemento(*p.elemento) : losa ? QStringLiteral("Losa") : QStringLiteral("Elemento");
        // The last value marks the title as one to show untranslated. It is true only when the
        // project has an element; the fallback titles are ordinary interface text.
        return {titulo, losa ? QStringLiteral("Lo que separa arriba de abajo") : QStringLiteral("Elemento separador"),
                {QStringLiteral("Datos"), QStringLiteral("Flancos"), QStringLiteral("Qué es")}, p.elemento.has_value()};
    }
    case Tipo::recintosPro:
        return {j == Trabajo::impacto ? QStringLiteral("Arriba y abajo") : QStringLiteral("Los dos recintos"), iso, {}};
    case Tipo::medicionPro:
        if (j == Trabajo::oficinaAbierta)
            return {QStringLiteral("Recorrido"),
                    iso + f(" · %lld puntos", {qint64(p.oficina ? p.oficina->recorrido.size() : 0)}), {}};
        return {j == Trabajo::impacto ? QStringLiteral("Golpeteo") : QStringLiteral("Plan de aislamiento"), iso, {}};
    case Tipo::resultadoPro:
        switch (j) {
        case Trabajo::aislamientoAereo:
            return {QStringLiteral("Aislamiento aéreo"), iso,
                    {QStringLiteral("Resultado"), QStringLiteral("Curva"), QStringLiteral("Cómo se midió")}};
        case Trabajo::impacto:
            return {QStringLiteral("Ruido de impacto"), iso,
                    {QStringLiteral("Resultado"), QStringLiteral("Curva"), QStringLiteral("Cómo se midió")}};
        case Trabajo::oficinaAbierta:
            return {QStringLiteral("Distancia de distracción"), iso, {QStringLiteral("Resultado"), QStringLiteral("Puntos")}};
        default:
            return {p.muro ? nombreDelMuro : QStringLiteral("Predicción"), QStringLiteral("Predicción ISO 12354"),
                    {QStringLiteral("Predicción"), QStringLiteral("En obra")}};
        }
    // Three tabs here against two on the prediction result card: the layers come first and push
    // both prediction tabs up by one. cuerpo undoes that shift.
    case Tipo::capas:
        return {p.muro ? nombreDelMuro : QStringLiteral("Muro"), QStringLiteral("Predicción ISO 12354"),
                {QStringLiteral("Capas"), QStringLiteral("Predicción"), QStringLiteral("En obra")}};
    default:
        return {};
    }
}

// With 4 planned and 1 and 3 measured, returns 2. Repeated levels at a position count once.
// Measured positions beyond the plan still count toward the total, so 1, 2, 3 and 5 give none.
std::optional<qint64> siguienteGolpeteo(const Proyecto& p)
{
    const qint64 planeadas = p.impacto ? p.impacto->posicionesDeMaquina : 4;
    std::set<qint64> medidas;
    if (p.impacto)
        for (const NivelMedido& n : p.impacto->golpes)
            medidas.insert(n.posicion);
    if (qint64(medidas.size()) >= planeadas)
        return std::nullopt;
    // Counting the positions and offering the next number would measure a position again
    // (and replace it) whenever one was skipped; the gap is what is missing.
    for (qint64 n = 1; n <= planeadas; ++n)
        if (!medidas.count(n))
            return n;
    return std::nullopt;
}

// A prediction job has nothing to measure, so it gets no next step.
std::optional<Siguiente> siguiente(const Proyecto& p)
{
    switch (p.trabajo) {
    case Trabajo::aislamientoAereo: return siguienteAereo(p);
    case Trabajo::impacto: return siguienteImpacto(p);
    case Trabajo::oficinaAbierta: return siguienteOficina(p);
    default: return std::nullopt;
    }
}

// Returns a column in every case, left empty when there is no project or no section for the kind,
// so the caller need not test for null.
QWidget* cuerpo(EstudioFacade& modelo, Tipo tipo, int pestana, QWidget* padre)
{
    const Proyecto* p = modelo.proyecto();
    QWidget* w = columna();
    w->setParent(padre);
    if (!p)
        return w;
    QWidget* seccion = nullptr;
    switch (tipo) {
    case Tipo::elemento: seccion = elemento(modelo, *p, pestana); break;
    case Tipo::recintosPro: seccion = recintos(modelo, *p); break;
    case Tipo::medicionPro: seccion = medicion(modelo, *p); break;
    case Tipo::resultadoPro:
        switch (p->trabajo) {
        case Trabajo::aislamientoAereo: seccion = aereo(modelo, *p, pestana); break;
        case Trabajo::impacto: seccion = impacto(modelo, *p, pestana); break;
        case Trabajo::oficinaAbierta: seccion = new OficinaPro(modelo, pestana); break;
        case Trabajo::prediccion: seccion = prediccion(modelo, *p, pestana); break;
        default: break;
        }
        break;
    case Tipo::capas:
        // Removes the shift caused by the layers tab: tab 1 becomes prediction tab 0, and tab 2
        // becomes prediction tab 1.
        seccion = pestana == 0 ? listaDeCapas(modelo, *p) : prediccion(modelo, *p, pestana == 1 ? 0 : 1);
        break;
    default: break;
    }
    if (seccion)
        poner(w, seccion);
    return w;
}

// Picks one footer by priority. A running measurement wins whatever the card kind, so it can be
// stopped from all of these cards; then comes the next measurement, or the way on from the rooms.
// Null means no footer.
QWidget* pie(EstudioFacade& modelo, Tipo tipo, QWidget* padre)
{
    const Proyecto* p = modelo.proyecto();
    if (!p)
        return nullptr;
    if (const auto& m = modelo.midiendoPro()) {
        auto* w = new QWidget(padre);
        auto* c = new QVBoxLayout(w);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(8);
        auto* t = new Texto(m->texto, 11.5, QFont::Medium, w);
        t->setColor(Fichas::texto2());
        c->addWidget(t);
        c->addWidget(new BarraDeAvance(m->avance, w));
        auto* parar = new Boton(QStringLiteral("Parar"), Boton::Estilo::linea, Boton::Talla::s, w);
        parar->setObjectName(QStringLiteral("pararPro"));
        parar->setAncho(Boton::estirar);
        QObject::connect(parar, &Boton::pulsado, w, [&modelo] { modelo.cancelarMedicionPro(); });
        c->addWidget(parar);
        return w;
    }
    if (tipo == Tipo::medicionPro) {
        const auto s = siguiente(*p);
        if (!s)
            return nullptr;
        // Copied out because s is local and the click comes after this function has returned.
        const Aislamiento::QueSeMide que = s->que;
        return botonDePie(s->texto, [&modelo, que] {
            // Checked at the click and not when the button is built, since another measurement may
            // have started in between.
            if (!modelo.midiendoAlgo())
                modelo.medirPro(que);
        }, padre);
    }
    if (tipo == Tipo::recintosPro) {
        using C = EstadoDePaso::Caso;
        const auto lista = modelo.pasos();
        const auto med = std::find_if(lista.begin(), lista.end(),
                                      [](const auto& x) { return x.paso.clave == Paso::Clave::medicion; });
        // A step done with a warning counts as measured too. From then on the button leads to the
        // first step in the list that is under way or missing, and there is no footer when none is
        // left.
        if (med != lista.end() && (med->estado.caso == C::hecho || med->estado.caso == C::aviso)) {
            const auto falta = std::find_if(lista.begin(), lista.end(), [](const auto& x) {
                return x.estado.caso == C::curso || x.estado.caso == C::falta;
            });
            if (falta == lista.end())
                return nullptr;
            // The step is copied because the list it belongs to is gone by the time the button is
            // pressed.
            const Paso paso = falta->paso;
            return botonDePie(Idioma::formato(QStringLiteral("Seguir con %@"), {Idioma::traducir(paso.nombre)}),
                              [&modelo, paso] { modelo.irAlPaso(paso); }, padre);
        }
        const Trabajo trabajo = p->trabajo;
        return botonDePie(QStringLiteral("Planear la medición"), [&modelo, trabajo] {
            // The leading :: selects the global function that lists a job's steps. The first step
            // with the measurement view is opened; if the job has none, the click does nothing.
            for (const Paso& paso : ::pasos(trabajo))
                if (paso.vista == Vista::medicion) {
                    modelo.irAlPaso(paso);
                    return;
                }
        }, padre);
    }
    return nullptr;
}

// Returns null without a project, without a card shown or for a kind outside this family. The
// short-circuit keeps cual from being read when empty, and p is known to be set afterwards.
CascaronDeTarjeta* tarjeta(EstudioFacade& modelo, double altoMaximo, bool suelta, QWidget* padre)
{
    const Proyecto* p = modelo.proyecto();
    const auto cual = p ? modelo.tarjeta() : std::nullopt;
    if (!cual || !esPro(cual->tipo.caso))
        return nullptr;
    const Tarjeta::Tipo tipo = cual->tipo;
    const Datos d = datos(tipo.caso, *p);
    CascaronDeTarjeta::Datos chrome;
    chrome.titulo = d.titulo;
    chrome.tituloTalCual = d.tituloTalCual;
    chrome.subtitulo = d.subtitulo;
    chrome.pestanas = d.pestanas;
    // The tab remembered for the kind may be past this job's tabs: the result card has
    // three for airborne and impact jobs, two for the others.
    const int pestana = TarjetaDeEleccion::pestana(modelo, tipo, d.pestanas.size());
    chrome.pestana = pestana;
    chrome.altoMaximo = altoMaximo;
    chrome.suelta = suelta;
    // Folding belongs to the docked card; a loose one keeps the default and ignores the model's
    // folded state.
    if (!suelta)
        chrome.plegada = modelo.tarjetaPlegada();
    // Content and footer are built without a parent and handed to the shell. The footer may be
    // null.
    auto* t = new CascaronDeTarjeta(chrome, cuerpo(modelo, tipo.caso, pestana, nullptr), pie(modelo, tipo.caso, nullptr),
                                    padre);
    t->setObjectName(QStringLiteral("TarjetaPro"));
    // The card is closed in the model first; a loose one then also has its window docked again.
    t->alCerrar = [&modelo, suelta] {
        modelo.cerrarTarjeta();
        if (suelta)
            VentanaDeTarjeta::anclar(modelo);
    };
    // The kind is captured along with the model, so the choice is stored for the card that was
    // clicked even if the model has moved to another.
    t->alElegirPestana = [&modelo, tipo](int i) { modelo.elegirPestanaDeTarjeta(i, tipo); };
    t->alPlegar = [&modelo](bool plegada) { modelo.ponerTarjetaPlegada(plegada); };
    t->alAnclar = [&modelo] { VentanaDeTarjeta::anclar(modelo); };
    return t;
}

} // namespace TarjetasPro
