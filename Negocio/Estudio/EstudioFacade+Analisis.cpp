// The analysed sweep set: which set, takes and loudspeaker the analysis view shows, the
// measured result, the impulse responses and the curves drawn from them, and the guards
// against reading a graph that cannot be right.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Tratamiento/BandasDelObjetivo.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/LecturasDelPaquete.h"
#include "Negocio/Resultados/Faltas.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/MitadesAltas.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <deque>
#include <limits>
#include <mutex>

// Answers what the analysis view asks about one sweep set. The chosen set, position and
// loudspeaker select the takes; ir and claridad turn those into responses and clarity, from which
// curves, crests and reflections are drawn, while the status row reads the set's measured result.
// The calculations belong to Tratamiento and Resultados; the methods here gather the current
// choices and pass them on. The caches are shared with background jobs that hold them weakly. On
// the GUI thread an unread take gives an empty answer, and respuestasLeidas tells when to ask
// again.
struct EstudioFacade::CachesDeAnalisis {
    Resultados::AlmacenDeRespuestas respuestas;
    Resultados::CacheDeClaridad claridades;
    // Taken around every access to crestas, pedidas, porLeer and leyendo. The two stores above are
    // called without holding it, so a long read does not make the GUI thread wait on this lock.
    std::mutex cerrojo;
    QHash<QUuid, std::vector<Resultados::Cresta>> crestas;
    // Take files the GUI thread asked the worker for (read, refused or waiting), and the
    // ones still waiting; one worker drains them.
    QSet<QUuid> pedidas;
    std::deque<std::pair<Toma, std::optional<QString>>> porLeer;
    // True from the launch of the worker until it finds the queue empty. Both changes happen under
    // cerrojo together with the queue, so a take just added is either seen by the running worker
    // or starts a new one.
    bool leyendo = false;
};

namespace {

using Estado = Lectura::Estado;

struct TextoDePestana {
    EstudioFacade::PestanaDeAnalisis pestana;
    Resultados::Pestana comoFalta;
    const char* texto;
};

// Both lookups read these texts as Latin-1, so they stay plain ASCII: an accent stored as UTF-8
// would come out as two wrong characters. The first row is also what de() falls back to.
constexpr TextoDePestana textosDePestana[] = {
    {EstudioFacade::PestanaDeAnalisis::decaimiento, Resultados::Pestana::decaimiento, "Decaimiento"},
    {EstudioFacade::PestanaDeAnalisis::claridad, Resultados::Pestana::claridad, "Claridad"},
    {EstudioFacade::PestanaDeAnalisis::sti, Resultados::Pestana::sti, "STI"},
    {EstudioFacade::PestanaDeAnalisis::cascada, Resultados::Pestana::cascada, "Cascada"},
    {EstudioFacade::PestanaDeAnalisis::respuesta, Resultados::Pestana::respuesta, "Respuesta"},
    {EstudioFacade::PestanaDeAnalisis::modos, Resultados::Pestana::modos, "Modos"},
    {EstudioFacade::PestanaDeAnalisis::reflexiones, Resultados::Pestana::reflexiones, "Reflexiones"},
    {EstudioFacade::PestanaDeAnalisis::comparar, Resultados::Pestana::comparar, "Comparar"},
};

const TextoDePestana& de(EstudioFacade::PestanaDeAnalisis pestana)
{
    for (const auto& p : textosDePestana)
        if (p.pestana == pestana)
            return p;
    return textosDePestana[0];
}

// When the filter names no single loudspeaker, letra keeps its default and means nothing; readers
// look at todas first.
EstudioFacade::CualBocina enLaFachada(const Tratamiento::CualBocina& c)
{
    EstudioFacade::CualBocina cual;
    cual.todas = c.esTodas();
    if (c.una)
        cual.letra = *c.una;
    return cual;
}

// Without a project there are no loudspeakers to ask about, so a and b are taken as the ones that
// sound.
std::vector<Tratamiento::CualBocina> opcionesDelFiltro(const Proyecto* p, const std::optional<Barrido>& barrido)
{
    const std::vector<Bocina::Letra> queSuenan = p ? Bocinas::bocinasQueSuenan(*p)
                                                   : std::vector<Bocina::Letra>{Bocina::Letra::a, Bocina::Letra::b};
    return Tratamiento::opcionesDeBocina(barrido, queSuenan);
}

std::optional<qint64> posicionElegida(const std::optional<int>& posicion)
{
    return posicion ? std::optional<qint64>(*posicion) : std::nullopt;
}

// On the GUI thread, true while the take's file is still to be read, after asking the
// worker for it (once); false on other threads and for a take without a file. A long take
// at a high rate costs seconds to read and resample: never on the GUI thread.
template <class Caches>
bool sinLeerAqui(const EstudioFacade& modelo, const std::shared_ptr<Caches>& caches,
                 const std::optional<QString>& paquete, const Toma& toma)
{
    if (QThread::currentThread() != modelo.thread() || !caches)
        return false;
    if (!paquete || !Resultados::archivoDeLaToma(*paquete, toma))
        return false;
    Caches& c = *caches;
    if (c.respuestas.tiene(toma.id))
        return false;
    {
        std::lock_guard guarda(c.cerrojo);
        // Nothing here takes an id out of pedidas. A take that was read has already left at the
        // tiene check above; one whose read failed keeps answering true and is not queued again.
        if (c.pedidas.contains(toma.id))
            return true;
        c.pedidas.insert(toma.id);
        c.porLeer.emplace_back(toma, paquete);
        // The running worker looks at the queue again under this same lock before it stops, so it
        // will pick up the new entry. If three takes are asked for while the first is being read,
        // one worker reads them all and sends one signal.
        if (c.leyendo)
            return true;
        c.leyendo = true;
    }
    // Fetched here on the GUI thread and carried as a QPointer, which is looked at again only in
    // the call posted back at the end.
    LecturasDelPaquete& lecturas = LecturasDelPaquete::de(modelo);
    Medicion::hilosDeFondo().start([debil = std::weak_ptr<Caches>(caches), avisar = QPointer(&lecturas)] {
        DSP::limpiarMitadesAltas();
        for (;;) {
            // Held strongly for one take at a time: once the model and other holders let the
            // caches go, the worker stops before the next take, without a signal.
            const auto c = debil.lock();
            if (!c)
                return;
            std::pair<Toma, std::optional<QString>> siguiente;
            {
                std::lock_guard guarda(c->cerrojo);
                if (c->porLeer.empty()) {
                    // Cleared under the lock that saw the queue empty. Clearing it after unlocking
                    // would let a take be queued in between, with nobody left to read it.
                    c->leyendo = false;
                    break;
                }
                siguiente = std::move(c->porLeer.front());
                c->porLeer.pop_front();
            }
            const auto& [t, desde] = siguiente;
            // Both stores are filled because the GUI thread asks them separately: claridad looks
            // for the id in claridades, ir in respuestas.
            c->claridades.claridad(t, c->respuestas, desde);
            c->respuestas.ir(t, desde);
        }
        DSP::soltarOctavasDelTaller();
        // Posted to the application object so that the signal is emitted on the GUI thread, once
        // for the whole drained queue rather than once per take.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [avisar] {
            if (avisar)
                Q_EMIT avisar->respuestasLeidas();
        }, Qt::QueuedConnection);
    });
    return true;
}

} // namespace

QString EstudioFacade::valor(PestanaDeAnalisis pestana)
{
    return QString::fromLatin1(de(pestana).texto);
}

// The inverse of valor, by exact and untranslated text: "STI" gives its tab, "sti" gives nullopt.
std::optional<EstudioFacade::PestanaDeAnalisis> EstudioFacade::pestanaDeAnalisisDe(const QString& texto)
{
    for (const auto& p : textosDePestana)
        if (texto == QLatin1String(p.texto))
            return p.pestana;
    return std::nullopt;
}

// caches_ is empty until the first call. Code that hands caches_ itself on, as ir and
// adelantarAnalisis do, has to call this first.
EstudioFacade::CachesDeAnalisis& EstudioFacade::caches() const
{
    if (!caches_)
        caches_ = std::make_shared<CachesDeAnalisis>();
    return *caches_;
}

// nullopt means either no open tab or a tab that has no package yet; callers cannot tell the two
// apart.
std::optional<QString> EstudioFacade::paqueteActivo() const
{
    const Abierto* tab = activo();
    return tab ? tab->archivo : std::nullopt;
}

// ---- Sweep set, takes and loudspeakers in analysis ----

std::optional<Barrido> EstudioFacade::barridoEnAnalisis() const
{
    const Proyecto* p = proyecto();
    return p ? Tratamiento::barridoEnAnalisis(*p, barridoAbierto_) : std::nullopt;
}

std::optional<Barrido> EstudioFacade::barridoAnterior() const
{
    const Proyecto* p = proyecto();
    return p ? Tratamiento::barridoAnterior(*p, barridoEnAnalisis()) : std::nullopt;
}

void EstudioFacade::abrirMedicion(const QUuid& barrido)
{
    ponerBarridoAbierto(barrido);
    ponerTarjetaCerrada(std::nullopt);
    ponerVista(Vista::analisis);
    acomodarPaneles();
    // This and the position below fill in only what is still unchosen, so opening another set
    // keeps the tab and position already in use.
    if (!pestanaDeAnalisis_)
        ponerPestanaDeAnalisis(PestanaDeAnalisis::decaimiento);
    if (!posicionEnAnalisis_)
        if (const Proyecto* p = proyecto(); p && !p->plan.posiciones.empty()) {
            // Position numbers are 64-bit but the choice is stored as an int; a number that does
            // not fit leaves the position unchosen instead of being cut to a different one.
            const qint64 ultima = p->plan.posiciones.back().numero;
            if (ultima >= std::numeric_limits<int>::min() && ultima <= std::numeric_limits<int>::max())
                ponerPosicionEnAnalisis(int(ultima));
        }
    // Comes after ponerBarridoAbierto, because it takes its takes from the set then in analysis.
    adelantarAnalisis();
}

Tratamiento::CualBocina EstudioFacade::filtroEnAnalisis() const
{
    return bocinaEnAnalisis_.todas ? Tratamiento::CualBocina::todas() : Tratamiento::CualBocina::de(bocinaEnAnalisis_.letra);
}

std::vector<EstudioFacade::CualBocina> EstudioFacade::opcionesDeBocina() const
{
    std::vector<CualBocina> opciones;
    for (const auto& c : opcionesDelFiltro(proyecto(), barridoEnAnalisis()))
        opciones.push_back(enLaFachada(c));
    return opciones;
}

// Yields one letter even when the filter is set to all, for the views that can show a single
// loudspeaker.
Bocina::Letra EstudioFacade::letraEnAnalisis() const
{
    return Tratamiento::letraAnalizada(filtroEnAnalisis(), opcionesDelFiltro(proyecto(), barridoEnAnalisis()));
}

std::vector<Toma> EstudioFacade::tomasEnAnalisis() const
{
    return Tratamiento::tomasEnAnalisis(barridoEnAnalisis(), posicionElegida(posicionEnAnalisis_), filtroEnAnalisis());
}

std::vector<Toma> EstudioFacade::tomasDeUnaBocina() const
{
    // Read once, so that the takes and the filter options come from the same set.
    const auto barrido = barridoEnAnalisis();
    return Tratamiento::tomasDeUnaBocina(barrido, posicionElegida(posicionEnAnalisis_), filtroEnAnalisis(),
                                         opcionesDelFiltro(proyecto(), barrido));
}

// ---- Measured result ----

std::optional<EstudioFacade::Resultado> EstudioFacade::resultado(const std::optional<Barrido>& barrido) const
{
    return Tratamiento::resultado(barrido);
}

std::optional<EstudioFacade::Resultado> EstudioFacade::medido() const
{
    return resultado(barridoEnAnalisis());
}

std::optional<double> EstudioFacade::tMedido() const
{
    const auto m = medido();
    return m ? Tratamiento::mediaDeMedias(m->t20) : std::nullopt;
}

// Gives 0 without a project, where tMedido would give nullopt.
double EstudioFacade::schroederMedido() const
{
    const Proyecto* p = proyecto();
    return p ? Tratamiento::schroederMedido(*p, barridoEnAnalisis()) : 0;
}

// ---- Impulse responses ----

Resultados::Respuesta EstudioFacade::ir(const Toma& toma) const
{
    // Nor is a take whose file the worker could not read tried again here.
    caches();
    // Here nullptr means "not read yet" as well as "no response"; callers draw without it and ask
    // again after respuestasLeidas.
    if (sinLeerAqui(*this, caches_, paqueteActivo(), toma))
        return nullptr;
    return caches().respuestas.ir(toma, paqueteActivo());
}

std::vector<std::vector<float>> EstudioFacade::irs(const std::vector<Toma>& tomas) const
{
    std::vector<std::vector<float>> resultado;
    // Takes without a response are skipped, so the result can be shorter than tomas and its
    // indexes need not match.
    for (const Toma& t : tomas)
        if (const auto r = ir(t))
            resultado.push_back(alDirecto(*r, Resultados::fsDeAnalisis));
    return resultado;
}

std::vector<float> EstudioFacade::alDirecto(const std::vector<float>& ir, double fs)
{
    return Resultados::alDirecto(ir, fs);
}

void EstudioFacade::ponerIr(const QUuid& toma, std::vector<float> respuesta)
{
    caches().respuestas.poner(toma, std::move(respuesta));
}

void EstudioFacade::ponerIr(const QUuid& toma, Resultados::Respuesta respuesta)
{
    caches().respuestas.poner(toma, std::move(respuesta));
}

std::shared_ptr<Resultados::AlmacenDeRespuestas> EstudioFacade::almacenDeRespuestas() const
{
    caches();
    // Points at the member but shares ownership of the whole CachesDeAnalisis, so whoever keeps
    // this pointer also keeps the caches alive after the model is gone.
    return std::shared_ptr<Resultados::AlmacenDeRespuestas>(caches_, &caches_->respuestas);
}

std::optional<ClaridadDeToma> EstudioFacade::claridad(const Toma& toma) const
{
    CachesDeAnalisis& c = caches();
    // A clarity already worked out is answered at once, without asking whether the response itself
    // has been read.
    if (!c.claridades.tiene(toma.id) && sinLeerAqui(*this, caches_, paqueteActivo(), toma))
        return std::nullopt;
    return c.claridades.claridad(toma, c.respuestas, paqueteActivo());
}

// Works out the clarity of the set's takes in the background before a view asks for it. It neither
// marks them in pedidas nor emits respuestasLeidas, so a view that asks meanwhile still goes
// through sinLeerAqui and gets its signal from there.
void EstudioFacade::adelantarAnalisis()
{
    const auto barrido = barridoEnAnalisis();
    if (!barrido || barrido->tomas.empty())
        return;
    caches();
    std::weak_ptr<CachesDeAnalisis> debil = caches_;
    // The takes and the package path are copied into the job, which therefore never touches the
    // model from its own thread.
    Medicion::hilosDeFondo().start([debil, tomas = barrido->tomas, paquete = paqueteActivo()] {
        DSP::limpiarMitadesAltas();
        for (const Toma& t : tomas) {
            const auto c = debil.lock();
            if (!c)
                return;
            c->claridades.claridad(t, c->respuestas, paquete);
        }
        DSP::soltarOctavasDelTaller();
    });
}

// ---- Curves ----

std::optional<EstudioFacade::CurvaDeRespuesta> EstudioFacade::respuestaEnAnalisis(double fraccion) const
{
    const auto barrido = barridoEnAnalisis();
    if (!barrido)
        return std::nullopt;
    std::vector<Toma> consideradas;
    // Filtered by position alone; with none chosen, all the takes stay. Loudspeakers are told
    // apart later by letter, so the takes of the others must remain in the list.
    for (const Toma& t : barrido->tomas)
        if (!posicionEnAnalisis_ || t.posicion == *posicionEnAnalisis_)
            consideradas.push_back(t);
    std::vector<Bocina::Letra> otras;
    // With a single loudspeaker chosen, otras stays empty and only the analysed letter is passed
    // on.
    if (bocinaEnAnalisis_.todas)
        for (const CualBocina& c : opcionesDeBocina())
            if (!c.todas)
                otras.push_back(c.letra);
    return Resultados::respuestaEnAnalisis(consideradas, letraEnAnalisis(), otras, fraccion,
                                           [this](const Toma& t) { return ir(t); });
}

std::vector<EstudioFacade::PicoConModo> EstudioFacade::picosConModo() const
{
    const Proyecto* p = proyecto();
    const auto curvas = respuestaEnAnalisis(24);
    // principal can also be missing because its takes are still being read; the list is then empty
    // until the next request.
    if (!p || !curvas || !curvas->principal)
        return {};
    // Only the room's length, width and height enter the modes, so they are those of a plain box
    // whatever the outline of its walls.
    const Recinto& r = p->recinto();
    return Resultados::picosConModo(*curvas->principal, curvas->f,
                                    *modosDeLaCaja(r.largo(), r.ancho(), r.alto, Resultados::kModosDePicosHasta));
}

std::vector<EstudioFacade::Cresta> EstudioFacade::cascadaCrestas() const
{
    // The first take with a response decides the result; takes are not averaged, and those without
    // one are passed over.
    for (const Toma& t : tomasEnAnalisis()) {
        const auto respuesta = ir(t);
        if (!respuesta)
            continue;
        CachesDeAnalisis& c = caches();
        {
            // Released before the calculation, so a slow one blocks nobody. Two threads may then
            // work out the same take, and the second insert simply replaces the first.
            std::lock_guard guarda(c.cerrojo);
            if (const auto it = c.crestas.constFind(t.id); it != c.crestas.cend())
                return it.value();
        }
        auto crestas = Resultados::cascadaCrestas(alDirecto(*respuesta, Resultados::fsDeAnalisis));
        std::lock_guard guarda(c.cerrojo);
        c.crestas.insert(t.id, crestas);
        return crestas;
    }
    return {};
}

std::optional<EstudioFacade::ReflexionesEnAnalisis> EstudioFacade::reflexionesEnAnalisis() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return std::nullopt;
    // With no position chosen, the one numbered 1 is used, which need not be the first in the
    // list; if the plan lacks it there is nothing to show.
    const qint64 numero = posicionEnAnalisis_ ? *posicionEnAnalisis_ : 1;
    const auto posicion = std::find_if(p->plan.posiciones.begin(), p->plan.posiciones.end(),
                                       [&](const Posicion& x) { return x.numero == numero; });
    if (posicion == p->plan.posiciones.end())
        return std::nullopt;
    const Bocina::Letra letra = letraEnAnalisis();

    // May stay null, with no set, no take for this position and letter, or a file still unread.
    // The calculation below runs all the same with a null response.
    Resultados::Respuesta respuesta;
    if (const auto barrido = barridoEnAnalisis()) {
        const auto toma = std::find_if(barrido->tomas.begin(), barrido->tomas.end(),
                                       [&](const Toma& t) { return t.posicion == numero && t.bocina == letra; });
        if (toma != barrido->tomas.end())
            respuesta = ir(*toma);
    }
    const Recinto& r = p->recinto();
    // Stays empty when the active room has no loudspeaker with that letter, and is passed on like
    // that.
    std::optional<Bocina> bocina;
    for (const Bocina& b : r.bocinas)
        if (b.letra == letra) {
            bocina = b;
            break;
        }
    return Resultados::reflexionesEnAnalisis(respuesta.get(), bocina, Punto{posicion->x, posicion->y}, posicion->z, r);
}

// ---- Missing data and moved equipment ----

std::optional<EstudioFacade::Falta> EstudioFacade::faltaEnAnalisis() const
{
    const Proyecto* p = proyecto();
    const auto barrido = barridoEnAnalisis();
    if (!p || !barrido)
        return std::nullopt;
    // No chosen tab counts as decay, the same tab abrirMedicion opens by default.
    const PestanaDeAnalisis pestana = pestanaDeAnalisis_.value_or(PestanaDeAnalisis::decaimiento);
    const auto falta = Resultados::faltaEnAnalisis(*p, *barrido, de(pestana).comoFalta,
                                                   posicionElegida(posicionEnAnalisis_), letraEnAnalisis(),
                                                   barridoAnterior().has_value());
    if (!falta)
        return std::nullopt;

    // The action is kept by whoever shows the notice and may run after the model is gone, hence
    // the QPointer. The const is cast away because pressing the button changes the model, though
    // asking what is missing does not.
    QPointer<EstudioFacade> yo(const_cast<EstudioFacade*>(this));
    const auto hacer = [yo, f = *falta] {
        if (!yo)
            return;
        switch (f.accion) {
        case Resultados::Falta::Accion::ponerBocina:
            yo->irAlPaso(Vista::recinto);
            yo->ponerHerramienta(Herramienta::bocina);
            yo->ponerPapelElegido(f.letra);
            return;
        case Resultados::Falta::Accion::medir:
            yo->irAlPaso(Vista::medicion);
            return;
        case Resultados::Falta::Accion::medirEn:
            yo->irAlPaso(Vista::medicion);
            yo->medirEn(f.posicion);
            return;
        }
    };
    return Falta{falta->texto, falta->boton, hacer};
}

QStringList EstudioFacade::desfase(const Barrido& barrido) const
{
    const Proyecto* p = proyecto();
    return p ? Resultados::desfase(barrido, *p) : QStringList{};
}

// ---- The analysis view's status-bar row ----

std::vector<Lectura> EstudioFacade::lecturasDeAnalisis() const
{
    const Proyecto* p = proyecto();
    if (!p)
        return {};
    const Objetivo objetivo = objetivoDe(*p);
    const double bajo = objetivo.t - objetivo.tolerancia, alto = objetivo.t + objetivo.tolerancia;
    const auto me = medido();
    // The set's headline and bands as the verification reads the same set.
    const Tratamiento::Titular titular = Tratamiento::titular(me);
    const auto tm = titular.segundos;

    // Counted even without a result, from an empty list, because the row below shows how many
    // bands count before anything is measured.
    const Tratamiento::CuentaDeBandas cuenta =
        Tratamiento::contarBandas(me ? me->tiempo : std::vector<std::optional<double>>{}, objetivo, p->plan.nivel,
                                  Cifras::schroederQueCuenta(*this));
    const qint64 cuentan = cuenta.cuentan, dentro = cuenta.dentro;

    Estado reverberacion;
    QString valorMedido = QStringLiteral("—");
    if (tm) {
        const double t = tm.value_or(0);
        valorMedido = Cifras::textoDeReverberacion(titular);
        // The limits themselves count as good. With a target of 0.40 and a tolerance of 0.05, 0.48
        // reads ALTA, 0.33 BAJA and 0.42 BIEN; without a measured time the state keeps its default
        // beside the dash.
        reverberacion = t > alto  ? Estado::aviso(QStringLiteral("ALTA"))
                        : t < bajo ? Estado::aviso(QStringLiteral("BAJA"))
                                   : Estado::bien(QStringLiteral("BIEN"));
    }
    Estado bandas;
    if (me)
        bandas = dentro == cuentan ? Estado::bien(QStringLiteral("LISTO")) : Estado::aviso(QStringLiteral("FALTA"));

    const qint64 graves = hallazgosGraves();
    QString referencia;
    // An empty list has two meanings, told apart by me: the set was measured but no findings were
    // drawn from it, or nothing was measured.
    if (p->hallazgos.empty())
        referencia = Idioma::traducir(me ? QStringLiteral("sin sacar") : QStringLiteral("sin medir"));
    else
        referencia = graves == 1 ? Idioma::traducir(QStringLiteral("1 grave"))
                                 : Idioma::formato(QStringLiteral("%lld graves"), {graves});

    // A target stretched to the room's volume says so: it is not the use's row.
    const QString formatoBuscas = Cifras::objetivoAjustado(*p)
                                      ? QStringLiteral("buscas %.2f · por volumen")
                                      : QStringLiteral("buscas %.2f");
    // The translated text is used as the printf format, so each translation must keep exactly one
    // %.2f; a target of 0.4 reads "buscas 0.40".
    const QString buscas = QString::asprintf(Idioma::traducir(formatoBuscas).toUtf8().constData(), objetivo.t);
    return {
        {QStringLiteral("Reverberación medida"), valorMedido, buscas, reverberacion},
        {QStringLiteral("Bandas dentro del objetivo"), me ? QString::number(dentro) : QStringLiteral("—"),
         Idioma::formato(QStringLiteral("de %lld"), {cuentan}), bandas},
        {QStringLiteral("Hallazgos"), QString::number(p->hallazgos.size()), referencia, Estado::ninguno()},
    };
}
