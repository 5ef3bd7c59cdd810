// Taking a position: the take screen, the run over the sounding loudspeakers and the
// storing of each take into the project the run started on.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/AvanceDeToma.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Escritorio/Campana.h"
#include "Negocio/Escritorio/Notificacion.h"
#include "Negocio/Medicion/Barridos.h"
#include "Negocio/Medicion/CurvaEnVivo.h"
#include "Nucleo/Audio/Tomador.h"

#include <QFile>
#include <QPointer>

#include <algorithm>

// Runs the takes of one position. After checking that the engine is free, it builds a shared run
// state and asks the player for one loudspeaker at a time. Progress and results come back through
// callbacks, which move the take screen and the live curve, store the take and then repeat the
// turn, pass to the next loudspeaker or end the run. Two handles hold the state: stopping drops
// one at once, while the other stays until the player reports back, and until then the engine
// counts as busy.
struct EstudioFacade::Tarea {
    QUuid id = QUuid::createUuid();
    // The project and package the run started on; none: no project was active.
    std::optional<QUuid> proyecto;
    // Compared again when a take is stored: the same project opened from another package does not
    // receive it.
    std::optional<QString> paquete;
    qint64 posicion = 1;
    std::vector<Bocina::Letra> letras;
    // The turn under way within letras; once it reaches the size of the list, the position is
    // finished.
    size_t indice = 0;
    // Counts from 1 and returns to 1 with each new loudspeaker.
    qint64 intento = 1;
    // Looked at when a turn reports back, because a take may already be complete when the run is
    // stopped.
    bool cancelada = false;
    bool barridoDelSub = false;  // the turn under way plays the subwoofer sweep
    double cola = 2;
    // Kept from the last turn that returned one, with its sample rate, and handed to the next
    // request.
    std::shared_ptr<const Medicion::Excitacion> excitacion;
    double fs = 0;
};

void EstudioFacade::ponerPantallaDeToma(std::optional<PantallaDeToma> pantalla)
{
    // The sweep's progress ticks many times a second: it is told apart from a new screen.
    const auto sonando = [](const std::optional<PantallaDeToma>& p) { return p && p->caso == PantallaDeToma::Caso::sonando; };
    if (sonando(pantallaDeToma_) && sonando(pantalla) && pantalla->avance != pantallaDeToma_->avance) {
        // The new screen is compared with the old one after borrowing its progress. If they match,
        // only the progress moved, say from 0.41 to 0.42 in the same attempt, and the lighter
        // signal is enough. A change of loudspeaker or attempt goes the full way below.
        PantallaDeToma sinAvance = *pantalla;
        sinAvance.avance = pantallaDeToma_->avance;
        if (sinAvance == *pantallaDeToma_) {
            pantallaDeToma_ = std::move(pantalla);
            emit AvanceDeToma::de(*this).cambio();
            return;
        }
    }
    asignar(pantallaDeToma_, std::move(pantalla), &EstudioFacade::pantallaDeTomaCambio);
}

void EstudioFacade::ponerCurvaEnVivo(std::vector<std::pair<double, double>> curva)
{
    asignar(curvaEnVivo_, std::move(curva), &EstudioFacade::curvaEnVivoCambio);
}

bool EstudioFacade::midiendoAlgo() const
{
    // A stopped noise measurement or insulation step still winding down holds the microphone as well.
    return Medicion::midiendoAlgo(tomaEnCurso_.has_value() || tarea_ || ruido_, pantallaDeToma_,
                                  midiendoPro_.has_value() || pasoProEnCurso());
}

void EstudioFacade::abrirMicrofonoParaLaToma()
{
    // The engine's answer may come when the facade is already gone; the guarded pointer is then
    // null and the answer is ignored.
    QPointer<EstudioFacade> yo(this);
    tomador_->encender([yo](std::optional<Tomador::Falla> falla) {
        // Only the field screen it was opened for turns into the failure.
        if (!yo || !falla || !yo->pantallaDeToma_ || yo->pantallaDeToma_->caso != PantallaDeToma::Caso::campo)
            return;
        yo->ponerPantallaDeToma(PantallaDeToma::falla(
            Idioma::traducir(QStringLiteral("No se pudo abrir el micrófono: %1")).arg(falla->descripcion())));
    });
}

void EstudioFacade::ponerPosicionPedida(std::optional<qint64> posicion)
{
    asignar(posicionPedida_, posicion, &EstudioFacade::posicionPedidaCambio);
}

void EstudioFacade::medirEn(qint64 posicion)
{
    const Proyecto* p = proyecto();
    // With a noise measurement in the project the position goes straight to the field screen.
    // Without one, the position is kept as pending and the screen that comes before measuring is
    // shown.
    if (p && !p->ruidos.empty()) {
        if (midiendoAlgo())
            return;
        ponerPantallaDeToma(PantallaDeToma::campo(posicion));
        abrirMicrofonoParaLaToma();
        return;
    }
    asignar(posicionPedida_, std::optional<qint64>(), &EstudioFacade::posicionPedidaCambio);
    ponerPantallaDeToma(PantallaDeToma::antesDeMedir());
    // The screen has to be set by now: outside the measuring view, asegurarEscucha returns at once
    // when there is no take screen.
    asegurarEscucha();
    asignar(posicionPedida_, std::optional<qint64>(posicion), &EstudioFacade::posicionPedidaCambio);
}

void EstudioFacade::asegurarEscucha()
{
    if (vista_ != Vista::medicion && !pantallaDeToma_)
        return;
    if (tomador_->escuchando() || Tomador::apagado())
        return;
    QPointer<EstudioFacade> yo(this);
    tomador_->encender([yo](std::optional<Tomador::Falla> falla) {
        // A successful opening also clears the failure left by an earlier one.
        if (yo)
            yo->ponerFalloDelMicrofono(falla ? std::optional(falla->descripcion()) : std::nullopt);
    });
}

void EstudioFacade::soltarMicrofono()
{
    // A stopped run still winding down, a noise recording or an insulation step still
    // uses the engine.
    if (tareaDeToma_ || tarea_ || ruido_ || midiendoPro_ || pantallaDeToma_ || vista_ == Vista::medicion)
        return;
    tomador_->apagar();
}

void EstudioFacade::repetir(qint64 posicion)
{
    if (midiendoAlgo())
        return;
    ponerPantallaDeToma(PantallaDeToma::campo(posicion));
    abrirMicrofonoParaLaToma();
}

void EstudioFacade::seguirConLaToma()
{
    // The pending position left by medirEn goes first, then the next one to measure in the
    // project, and 1 if there is neither.
    qint64 posicion = 1;
    if (posicionPedida_)
        posicion = *posicionPedida_;
    else if (const Proyecto* p = proyecto())
        posicion = Medicion::porMedir(*p).value_or(1);
    // Used up here, so that the next take does not fall back on an old request.
    asignar(posicionPedida_, std::optional<qint64>(), &EstudioFacade::posicionPedidaCambio);
    ponerPantallaDeToma(PantallaDeToma::campo(posicion));
}

double EstudioFacade::colaDeLaToma() const
{
    return colaDeLaToma(proyecto());
}

double EstudioFacade::colaDeLaToma(const Proyecto* p)
{
    if (!p)
        return 2;
    // The longest finite time among the measured T20 values, the reverberation calculated for the
    // room and the target. An infinite value is left out, as it would push the tail to its limit.
    double mayor = 0;
    for (const Barrido& barrido : p->barridos)
        for (const Toma& toma : barrido.tomas)
            for (const std::optional<double>& t20 : toma.t20)
                if (t20 && std::isfinite(*t20))
                    mayor = std::max(mayor, *t20);
    for (double t : Acustica::reverberacion(p->recinto()))
        if (std::isfinite(t))
            mayor = std::max(mayor, t);
    const double objetivo = objetivoDe(*p).t;
    if (std::isfinite(objetivo))
        mayor = std::max(mayor, objetivo);
    // Half as long again as that time plus half a second, held between 2 and 8 s: 0.6 gives 1.4
    // and so 2, 2.0 gives 3.5, and 6.0 gives 9.5 and so 8.
    return std::min(std::max(1.5 * mayor + 0.5, 2.0), 8.0);
}

int EstudioFacade::canalDeSalida(Bocina::Letra letra, const std::optional<Bocina>& bocina)
{
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    // Channels count from 1 here. The value is limited before it is narrowed to int, so a setting
    // of 0 becomes channel 1.
    const auto aEntero = [](qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 1, 1024)); };
    if (letra == Bocina::Letra::a)
        return aEntero(d.canalBocinaA);
    if (letra == Bocina::Letra::b)
        return aEntero(d.canalBocinaB);
    const int deFabrica = Bocina::canal(letra);
    int canal = deFabrica;
    // The output is free text and its digits are what count: "Salida 5" gives 5. Text without
    // digits, or a number too large for int, keeps the default channel.
    if (bocina && !bocina->salida.isEmpty()) {
        QString cifras;
        for (QChar c : bocina->salida)
            if (c.isDigit())
                cifras += c;
        bool ok = false;
        const int leido = cifras.toInt(&ok);
        if (ok && leido > 0)
            canal = leido;
    }
    // A channel that the settings already give to A or B is not shared with another loudspeaker,
    // which returns to its default.
    if (canal == d.canalBocinaA || canal == d.canalBocinaB)
        return deFabrica;
    return canal;
}

Medicion::Turnos& EstudioFacade::turnos()
{
    // Built on first use, so a player handed in through ponerTurnos before that takes its place.
    // Handing in an empty pointer brings this one back at the next use.
    if (!turnos_)
        turnos_ = std::make_unique<Medicion::CorrerToma>(*tomador_);
    return *turnos_;
}

void EstudioFacade::ponerTurnos(std::unique_ptr<Medicion::Turnos> turnos)
{
    // A run under way keeps the player it started with until it ends.
    if (tarea_)
        return;
    turnos_ = std::move(turnos);
}

void EstudioFacade::ponerEscritorio(AlEscritorio escritorio)
{
    escritorio_ = std::move(escritorio);
}

void EstudioFacade::avisarQueTermino()
{
    const Proyecto* p = proyecto();
    const QString titulo = Idioma::traducir(QStringLiteral("Terminó la medición"));
    const QString cuerpo = Idioma::formato(
        QStringLiteral("%@: ya están todas las posiciones. Se revisa y se guarda en la ventana de Quilvano."),
        {p ? p->nombre : QString()});
    avisarAlEscritorio(titulo, cuerpo);
}

void EstudioFacade::avisarAlEscritorio(const QString& titulo, const QString& cuerpo)
{
    // A handler that was set replaces the desktop's own notification; the bell below follows the
    // same rule.
    if (escritorio_.notificar)
        escritorio_.notificar(titulo, cuerpo);
    else
        Escritorio::notificar(titulo, cuerpo);
}

void EstudioFacade::sonarCampana()
{
    if (escritorio_.sonar) {
        escritorio_.sonar();
        return;
    }
    // The bell is made once as a direct child of the facade and found again here the next time.
    auto* campana = findChild<Escritorio::Campana*>(QString(), Qt::FindDirectChildrenOnly);
    if (!campana)
        campana = new Escritorio::Campana(this);
    campana->sonar();
}

void EstudioFacade::empezarToma(qint64 posicion)
{
    // A stopped run still winding down holds the engine, as do a noise recording and an
    // insulation step: the engine records one thing at a time.
    if (tomaEnCurso_ || tarea_ || ruido_ || midiendoPro_ || pasoProEnCurso())
        return;
    const Abierto* tab = activo();
    // This check and the next come before any run state is set, so a refused start has nothing to
    // undo.
    if (!tab || tab->proyecto.recinto().bocinas.empty()) {
        avisar({.tono = Aviso::Tono::cuidado,
                .titulo = Idioma::traducir(QStringLiteral("No hay bocinas en el plano")),
                .cuerpo = Idioma::traducir(QStringLiteral("Pon al menos una en Recinto: el barrido sale por ellas."))},
               true);
        return;
    }
    const auto& posiciones = tab->proyecto.plan.posiciones;
    if (std::none_of(posiciones.begin(), posiciones.end(), [&](const auto& x) { return x.numero == posicion; })) {
        avisar({.tono = Aviso::Tono::cuidado,
                .titulo = Idioma::formato(QStringLiteral("La posición %lld ya no está en el plan"), {posicion}),
                .cuerpo = Idioma::traducir(QStringLiteral("Elige una de las posiciones del plano."))},
               true);
        return;
    }

    auto tarea = std::make_shared<Tarea>();
    // The run remembers the project by id and package, not by pointer, because the tab can be
    // replaced or closed while the loudspeakers sound.
    tarea->proyecto = tab->proyecto.id;
    tarea->paquete = tab->archivo;
    tarea->posicion = posicion;
    tarea->letras = Bocinas::bocinasQueSuenan(tab->proyecto);

    const Ajustes::Datos& d = Ajustes::compartidos().d();
    // Brought up to date before anything sounds, and only when it differs from the setting.
    if (tomador_->topeDeSalida() != d.topeDeSalida)
        tomador_->setTopeDeSalida(d.topeDeSalida);
    Medicion::Turnos& jugador = turnos();
    QPointer<EstudioFacade> yo(this);
    jugador.setRuidoSubio([yo, tarea](const std::vector<float>& grabacion, double fs, double seOye) {
        if (!yo)
            return false;
        // The excitation is heard from `seOye` for as long as the signal of the turn lasts;
        // before it and at the end of the tail lies the background, judged against the
        // noise measured in the run's own project.
        const double n = static_cast<double>(grabacion.size());
        // Turns seconds into a sample index held within the recording. At 48000 Hz, a signal heard
        // from 0.5 s and lasting 10 s spans 24000 to 504000; a recording of 480000 samples ends
        // the span at 480000.
        const auto muestra = [&](double segundos) { return static_cast<size_t>(std::clamp(segundos * fs, 0.0, n)); };
        const double senal = yo->turnos().segundosDeSenal();
        return yo->ruidoSubio(grabacion, fs, static_cast<int>(tarea->posicion), {muestra(seOye), muestra(seOye + senal)},
                              tarea->proyecto ? tarea->proyecto : std::optional<QUuid>(QUuid()));
    });

    // The handles and the id are set before the first turn, since the callbacks compare against
    // them and a run with no loudspeaker to play ends inside the call below.
    tarea_ = tarea;
    tareaDeToma_ = tarea;
    asignar(tomaEnCurso_, std::optional<QUuid>(tarea->id), &EstudioFacade::tomaEnCursoCambio);
    siguienteTurno(tarea);
}

void EstudioFacade::siguienteTurno(const std::shared_ptr<Tarea>& tarea)
{
    if (tarea->indice >= tarea->letras.size()) {
        terminarPosicion(tarea);
        return;
    }
    const Bocina::Letra letra = tarea->letras[tarea->indice];
    // The loudspeaker's record comes from the project the run started on, while open.
    std::optional<Bocina> registro;
    // If the project has been closed, the request goes out with no loudspeaker record, no package
    // and the default tail, and guardarToma later refuses its take.
    const Abierto* tab = tarea->proyecto ? tabDe(*tarea->proyecto) : nullptr;
    if (tab)
        registro = Bocinas::bocina(tab->proyecto, letra);

    const Ajustes::Datos& d = Ajustes::compartidos().d();
    Medicion::PedidoDeToma pedido;
    pedido.ruidoRosa = d.senal == QStringLiteral("Ruido rosa");
    pedido.duracion = d.duracionDelBarrido;
    pedido.exigencia = d.exigencia;
    pedido.excitacion = tarea->excitacion;
    pedido.fsDeLaExcitacion = tarea->fs;
    // canalDeSalida counts from 1 and the request from 0: channel 3 is sent as 2.
    pedido.canalDeSalida = canalDeSalida(letra, registro) - 1;
    pedido.posicion = tarea->posicion;
    pedido.letra = letra;
    pedido.bocina = registro;
    // Left empty unless the open tab still belongs to the package the run started on.
    pedido.paquete = tab && tab->archivo == tarea->paquete ? tarea->paquete.value_or(QString()) : QString();
    // The tail, like the noise reference, is the run's project's, whichever tab is active.
    pedido.cola = colaDeLaToma(tab ? &tab->proyecto : nullptr);
    // Milliseconds in the settings, seconds in the request: 12 becomes 0.012. A latency not yet
    // measured counts as 0.
    pedido.latenciaMedida = d.latenciaMedidaMS.value_or(0) / 1000;
    // Kept for alAvanzarTurno, which has to place the curve's points with the same tail the
    // request was made with.
    tarea->cola = pedido.cola;
    tarea->barridoDelSub = !pedido.ruidoRosa && letra == Bocina::Letra::sub;

    // The screen is set before the player starts, because alAvanzarTurno moves the progress only
    // on a screen that already shows this position and loudspeaker.
    ponerPantallaDeToma(PantallaDeToma::sonando(tarea->posicion, letra, 0, tarea->intento));
    ponerCurvaEnVivo({});

    QPointer<EstudioFacade> yo(this);
    const bool corre = turnos().correr(
        std::move(pedido),
        [yo, tarea](double avance) {
            if (yo)
                yo->alAvanzarTurno(tarea, avance);
        },
        [yo, tarea](Medicion::ResultadoDeToma resultado) {
            if (yo)
                yo->alTerminarTurno(tarea, std::move(resultado));
        });
    // The player refused the request, so the run is ended here; otherwise its handles would go on
    // marking the engine as busy.
    if (!corre) {
        ponerPantallaDeToma(PantallaDeToma::falla(Idioma::traducir(QStringLiteral("Hay otra toma en marcha."))));
        terminarTarea(tarea);
    }
}

void EstudioFacade::alAvanzarTurno(const std::shared_ptr<Tarea>& tarea, double avance)
{
    // Drops a tick from a run that is no longer the current one, and keeps the index below within
    // the list.
    if (tarea_ != tarea || tarea->indice >= tarea->letras.size())
        return;
    const Bocina::Letra letra = tarea->letras[tarea->indice];
    const auto& pantalla = pantallaDeToma_;
    // The progress is written only over this turn's own screen, and the attempt number shown there
    // is carried along.
    if (pantalla && pantalla->caso == PantallaDeToma::Caso::sonando && pantalla->posicion == tarea->posicion &&
        pantalla->bocina == letra)
        ponerPantallaDeToma(PantallaDeToma::sonando(tarea->posicion, letra, avance, pantalla->intento));
    const auto punto = Medicion::puntoDeLaCurva(avance, turnos().segundosDeSenal(), tarea->cola, tarea->barridoDelSub,
                                                tomador_->nivel());
    // Not every moment of the turn yields a point. The curve is extended in place, so its signal
    // is sent by hand.
    if (punto) {
        curvaEnVivo_.push_back(*punto);
        emit curvaEnVivoCambio();
    }
}

void EstudioFacade::alTerminarTurno(const std::shared_ptr<Tarea>& tarea, Medicion::ResultadoDeToma resultado)
{
    // Kept even when the turn failed, so that a repeat or the next loudspeaker can be given it.
    if (resultado.excitacion) {
        tarea->excitacion = resultado.excitacion;
        tarea->fs = resultado.fs;
    }
    // A stopped run or a failure leaves the field screen only while the screen is still
    // this run's own: a newer screen is never written over.
    const auto pantallaPropia = [&] {
        return pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::sonando &&
               pantallaDeToma_->posicion == tarea->posicion;
    };
    // Either the player says it was cancelled, or the run was stopped while the turn was
    // finishing.
    const bool parada = resultado.cancelado || tarea->cancelada;
    const auto alCampo = [&] {
        if (pantallaPropia())
            ponerPantallaDeToma(Medicion::pantallaAlTerminarMal(tarea->posicion, Medicion::FinDeToma::cancelada));
        terminarTarea(tarea);
    };
    // A rise in the background noise ends the run without a repeat, and it goes before the check
    // for a stopped run so that its own screen is shown.
    if (resultado.ruidoSubio) {
        if (pantallaPropia())
            ponerPantallaDeToma(Medicion::pantallaAlTerminarMal(tarea->posicion, Medicion::FinDeToma::ruidoSubio));
        terminarTarea(tarea);
        return;
    }
    if (!resultado.toma && parada) {
        alCampo();
        return;
    }
    // Repeats allowed after the first attempt: with 2, a loudspeaker is played three times at
    // most, and with 0 just once. Broken attempts and takes without a valid band draw on the same
    // count.
    const qint64 repetirSola = Ajustes::compartidos().d().repetirSola;
    if (!resultado.toma) {
        // An attempt the output or the capture broke says nothing of the room: it is played
        // again, as many times as a take without a valid band, and only then refused
        // with its reason. A microphone gone is no passing trouble.
        if (resultado.falla && resultado.falla->pasajera && tarea->intento <= repetirSola && !microfonoDesconectado()) {
            ++tarea->intento;
            siguienteTurno(tarea);
            return;
        }
        if (pantallaPropia()) {
            // A lost microphone closes the screen and gives its own notice instead of the failure
            // screen.
            if (microfonoDesconectado()) {
                ponerPantallaDeToma(std::nullopt);
                avisarDesconexion();
            } else {
                const QString texto = resultado.falla ? resultado.falla->descripcion() : QString();
                ponerPantallaDeToma(Medicion::pantallaAlTerminarMal(tarea->posicion, Medicion::FinDeToma::error, texto));
            }
        }
        terminarTarea(tarea);
        return;
    }

    // Updated before the take is judged, so the bands of an attempt about to be repeated are shown
    // too.
    if (!(ultimaToma_ == resultado.bandas)) {
        ultimaToma_ = resultado.bandas;
        emit ultimaTomaCambio();
    }
    // Once the repeats are used up, a take without a valid band goes on and is stored like the
    // others.
    if (!Medicion::algunaValida(*resultado.toma) && tarea->intento <= repetirSola) {
        // The attempt is dropped (its file stays); a stopped run plays no more.
        if (parada) {
            alCampo();
            return;
        }
        ++tarea->intento;
        siguienteTurno(tarea);
        return;
    }
    if (!guardarToma(*tarea, *resultado.toma)) {
        // The project the run started on was closed: nothing more of it is measured, and
        // the take's file, which nothing will reference, goes too.
        if (resultado.toma->audio && tarea->paquete)
            QFile::remove(*tarea->paquete + QLatin1Char('/') + *resultado.toma->audio);
        avisar({.tono = Aviso::Tono::cuidado,
                .titulo = Idioma::traducir(QStringLiteral("No se guardó la toma")),
                .cuerpo = Idioma::traducir(QStringLiteral("Se cerró el proyecto en el que empezó la medición."))},
               false);
        if (pantallaPropia())
            ponerPantallaDeToma(std::nullopt);
        terminarTarea(tarea);
        return;
    }
    // Looked at after storing, so a valid take that was complete when the run was stopped is kept;
    // only the remaining loudspeakers are left out.
    if (parada) {
        alCampo();
        return;
    }
    // Next loudspeaker, with its full count of repeats again.
    ++tarea->indice;
    tarea->intento = 1;
    siguienteTurno(tarea);
}

void EstudioFacade::terminarPosicion(const std::shared_ptr<Tarea>& tarea)
{
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    if (d.sonarAlTerminar)
        sonarCampana();
    ponerPantallaDeToma(PantallaDeToma::terminada(tarea->posicion));
    const Abierto* tab = tarea->proyecto ? tabDe(*tarea->proyecto) : nullptr;
    // The notice of a finished position appears only while the run's project is the active one.
    // The desktop notice below waits until the plan has no position left.
    if (tab && activoID_ == tarea->proyecto)
        avisarPosicionTerminada(tarea->posicion);
    if (tab && !Medicion::siguientePosicion(tab->proyecto) && d.avisarAlTerminar)
        avisarQueTermino();
    terminarTarea(tarea);
}

bool EstudioFacade::guardarToma(const Tarea& tarea, const Toma& toma)
{
    if (!tarea.proyecto)
        return false;
    const Abierto* abierto = tabDe(*tarea.proyecto);
    // A tab of the same project opened again from another package is not the one started on.
    if (!abierto || abierto->archivo != tarea.paquete)
        return false;
    Abierto tab = *abierto;
    // The take this one replaces in the open set: its file goes with it, unless another
    // take still points at it.
    std::optional<Toma> reemplazada;
    // Looked for before the new take is noted, while the old one is still in the set. A take with
    // the same file name is not picked, or the recording just made would be the one erased.
    if (const Barrido* enCurso = Medicion::barridoEnCurso(tab.proyecto))
        for (const Toma& t : enCurso->tomas)
            if (t.posicion == toma.posicion && t.bocina == toma.bocina && t.audio && t.audio != toma.audio)
                reemplazada = t;
    Medicion::anotar(tab.proyecto, toma);
    tab.sucio = true;
    ponerActivo(tab);
    programarGuardado();
    if (reemplazada && tarea.paquete) {
        // Searches all the sets of the updated copy, since a take in another set may share the
        // file.
        const bool sigueEnUso = std::any_of(tab.proyecto.barridos.begin(), tab.proyecto.barridos.end(), [&](const Barrido& b) {
            return std::any_of(b.tomas.begin(), b.tomas.end(), [&](const Toma& t) { return t.audio == reemplazada->audio; });
        });
        if (!sigueEnUso)
            Archivo::borrarAudio(*tarea.paquete, *reemplazada);
    }
    return true;
}

void EstudioFacade::terminarTarea(const std::shared_ptr<Tarea>& tarea)
{
    // Only the run that is still the current one clears the handles.
    if (tarea_ == tarea)
        tarea_.reset();
    if (tareaDeToma_ == tarea)
        tareaDeToma_.reset();
    // Compared by id, so a run that ends late does not clear the mark of another.
    if (tomaEnCurso_ == tarea->id)
        asignar(tomaEnCurso_, std::optional<QUuid>(), &EstudioFacade::tomaEnCursoCambio);
}

void EstudioFacade::cancelarToma()
{
    if (tareaDeToma_) {
        // Marked before the player is told to stop, so that a result arriving during that call
        // already finds the run stopped.
        tareaDeToma_->cancelada = true;
        if (tarea_ == tareaDeToma_ && turnos_)
            turnos_->cancelar();
        // This handle and the id below go at once, so the run no longer shows as under way. tarea_
        // stays until terminarTarea clears it, and empezarToma refuses a new run until then.
        tareaDeToma_.reset();
    }
    asignar(tomaEnCurso_, std::optional<QUuid>(), &EstudioFacade::tomaEnCursoCambio);
}

void EstudioFacade::accionDeLaToma(const QStringList& partes)
{
    // The list must hold at least the action's name; reading the front of an empty list is
    // undefined.
    const QString& cual = partes.front();
    const auto avisoSolo = [this](Aviso::Tono tono, const QString& titulo, const QString& cuerpo) {
        avisar({.tono = tono, .titulo = titulo, .cuerpo = cuerpo}, true);
    };
    if (cual == QLatin1String("repetir")) {
        if (midiendoAlgo()) {
            avisoSolo(Aviso::Tono::cuidado, Idioma::traducir(QStringLiteral("Hay una toma sonando")),
                      Idioma::traducir(QStringLiteral("Repítela cuando termine: **dos a la vez se pisan**.")));
            return;
        }
        bool ok = false;
        // Needs exactly two parts, the action and a decimal number: "repetir" with "4" measures
        // position 4 again. In other cases ok stays false and nothing happens.
        const qint64 n = partes.size() == 2 ? partes.back().toLongLong(&ok, 10) : 0;
        if (!ok)
            return;
        // Puts the field screen up first; empezarToma then replaces it with the sounding one if
        // the run starts.
        repetir(n);
        empezarToma(n);
    } else if (cual == QLatin1String("terminar")) {
        const std::optional<qint64> falta = siguientePosicion();
        // The set is closed only when no position is missing; otherwise the notice names the one
        // that is.
        if (!falta)
            cerrarBarrido();
        else
            avisoSolo(Aviso::Tono::cuidado, Idioma::formato(QStringLiteral("Falta la posición %lld"), {*falta}),
                      Idioma::traducir(QStringLiteral("Mídela para cerrar el barrido.")));
    } else if (cual == QLatin1String("reintentar")) {
        // Only a failure screen is taken away before trying again; another screen stays as it is.
        if (pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::falla)
            ponerPantallaDeToma(std::nullopt);
        if (const std::optional<qint64> siguiente = porMedir())
            empezarToma(*siguiente);
        else
            avisoSolo(Aviso::Tono::bien, Idioma::traducir(QStringLiteral("Ya están todas las posiciones")), QString());
    }
}

void EstudioFacade::ponerUltimaToma(std::vector<Decaimiento::Banda> bandas)
{
    asignar(ultimaToma_, std::move(bandas), &EstudioFacade::ultimaTomaCambio);
}
