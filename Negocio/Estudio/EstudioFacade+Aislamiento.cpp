// The measurement steps of the insulation and office jobs: one level, noise, reverberation
// or office point at a time, stored into the project it started on with a history entry.

#include "Negocio/Estudio/EstudioFacade.h"

#include "Dominio/Pasos/Nombres.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Oficina/Recorrido.h"
#include "Dominio/Pasos/Pasos.h"
#include "Negocio/Aislamiento/CorrerPaso.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/FalloPro.h"

#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>

struct EstudioFacade::PasoPro {
    QueSeMide que;
    QUuid proyecto;
    std::optional<QString> paquete;
    // An office point: the source and the point it is measured from.
    std::optional<Oficina::Tramo> tramo;
    // What the capture reads, kept for another attempt, and which attempt runs.
    Pro::Pedido pedido;
    qint64 intento = 1;
    // Starts the capture of `pedido` again.
    std::function<void()> capturar;
};

namespace {

QString t(const char* texto)
{
    return Idioma::traducir(QString::fromUtf8(texto));
}

Pro::Pedido pedidoDe(const Aislamiento::QueSeMide& que, double cola)
{
    const Ajustes& ajustes = Ajustes::compartidos();
    const Ajustes::Datos& d = ajustes.d();
    Pro::Pedido pedido;
    pedido.captura = Aislamiento::capturaDe(que);
    pedido.duracionDelBarrido = d.duracionDelBarrido;
    pedido.segundosDeRuido = d.segundosDeRuido;
    pedido.topeDeSalida = d.topeDeSalida;
    pedido.canal = int(std::clamp<qint64>(d.canalBocinaA, 1, 1024) - 1);
    pedido.cola = cola;
    pedido.referencia = {d.splACeroDBFS, ajustes.calibracionVigente()};
    pedido.exigencia = d.exigencia;
    return pedido;
}

} // namespace

Pro::CorrerPaso& EstudioFacade::correrPaso()
{
    if (!correrPaso_) {
        if (!motorPro_)
            motorPro_ = Pro::motorDe(*tomador_);
        correrPaso_ = new Pro::CorrerPaso(motorPro_, this);
    }
    return *correrPaso_;
}

void EstudioFacade::ponerMotorPro(std::shared_ptr<Pro::Motor> motor)
{
    if (pasoProEnCurso())
        return;
    delete correrPaso_;
    correrPaso_ = nullptr;
    motorPro_ = std::move(motor);
}

bool EstudioFacade::pasoProEnCurso() const
{
    return correrPaso_ && correrPaso_->enCurso();
}

void EstudioFacade::medirPro(const QueSeMide& que)
{
    // A cancelled step still winding down keeps the engine: wait for it as for a running one.
    if (midiendoAlgo() || pasoProEnCurso())
        return;
    // Without a project there is nowhere to keep a result: nothing is captured.
    const Abierto* tab = activo();
    if (!tab)
        return;
    auto paso = std::make_shared<PasoPro>();
    paso->que = que;
    paso->proyecto = tab->proyecto.id;
    paso->paquete = tab->archivo;
    // Measuring again is the person's answer to the last failure: the card stops showing it.
    FalloPro::de(*this).olvidar();
    ponerMidiendoPro(MidiendoPro{que.nombre(), 0});

    Pro::Pedido pedido = pedidoDe(que, colaDeLaToma());
    if (pedido.captura == Aislamiento::Captura::puntoDeOficina) {
        const auto& oficina = tab->proyecto.oficina;
        paso->tramo = Oficina::tramo(oficina, que.numero);
        // No source, or a point no longer on the path: nothing to measure.
        if (!paso->tramo) {
            ponerMidiendoPro(std::nullopt);
            return;
        }
        pedido.distancia = paso->tramo->distancia;
        pedido.ruidoOctavas = oficina->ruidoOctavas;
        pedido.ruidoA = oficina->ruidoA;
    }

    paso->pedido = std::move(pedido);
    pasoPro_ = paso;
    QPointer<EstudioFacade> yo(this);
    // The step holds the way to capture it again; it reaches itself weakly.
    paso->capturar = [yo, cual = std::weak_ptr<PasoPro>(paso)] {
        const std::shared_ptr<PasoPro> paso = cual.lock();
        if (!yo || !paso)
            return;
        yo->correrPaso().correr(
            paso->pedido,
            [yo, paso](double avance) {
                if (!yo || yo->pasoPro_ != paso || !yo->midiendoPro_)
                    return;
                MidiendoPro m = *yo->midiendoPro_;
                m.avance = avance;
                yo->ponerMidiendoPro(m);
            },
            [yo, paso](Pro::Resultado resultado) {
                if (yo)
                    yo->alTerminarPro(paso, resultado);
            });
    };
    paso->capturar();
}

void EstudioFacade::cancelarMedicionPro()
{
    pasoPro_.reset();
    if (pasoProEnCurso())
        correrPaso_->cancelar();
    ponerMidiendoPro(std::nullopt);
}

void EstudioFacade::alTerminarPro(const std::shared_ptr<PasoPro>& paso, const Pro::Resultado& resultado)
{
    // A cancelled step is forgotten at once; what its capture still reports is dropped.
    if (pasoPro_ != paso)
        return;
    pasoPro_.reset();
    if (resultado.cancelado) {
        ponerMidiendoPro(std::nullopt);
        return;
    }
    // A capture the output or the recording broke says nothing of the rooms: it is measured
    // again, as often as a room take, and only then refused with its reason. A microphone
    // gone is no passing trouble.
    if (resultado.falla && resultado.falla->pasajera && paso->intento <= Ajustes::compartidos().d().repetirSola
        && !microfonoDesconectado()) {
        ++paso->intento;
        pasoPro_ = paso;
        ponerMidiendoPro(MidiendoPro{paso->que.nombre(), 0});
        paso->capturar();
        return;
    }
    if (resultado.falla) {
        // The notice goes by itself; the card keeps the reason until the person acts.
        FalloPro::de(*this).poner(FalloPro::Fallo{paso->que, paso->proyecto, resultado.falla->descripcion()});
        ponerUltimoError(resultado.falla->descripcion());
        ponerMidiendoPro(std::nullopt);
        return;
    }

    const auto descartar = [this](const char* titulo, const char* cuerpo) {
        avisar({.tono = Aviso::Tono::cuidado, .titulo = t(titulo), .cuerpo = t(cuerpo), .acciones = {}}, false);
        ponerMidiendoPro(std::nullopt);
    };
    const Abierto* abierto = tabDe(paso->proyecto);
    if (!abierto || abierto->archivo != paso->paquete) {
        // The project it was measured for is gone: the result is not put into another one.
        descartar("No se guardó la medición", "Se cerró el proyecto en el que empezó la medición.");
        return;
    }
    Abierto tab = *abierto;
    QString texto;
    if (!guardarPro(*paso, resultado, tab, texto)) {
        FalloPro::de(*this).poner(
            FalloPro::Fallo{paso->que, paso->proyecto, t("La fuente o el punto del recorrido cambiaron mientras medías.")});
        descartar("No se guardó el punto", "La fuente o el punto del recorrido cambiaron mientras medías.");
        return;
    }
    tab.sucio = true;
    anotarPro(tab, texto);
    ponerMidiendoPro(std::nullopt);
}

bool EstudioFacade::guardarPro(const PasoPro& paso, const Pro::Resultado& resultado, Abierto& tab, QString& texto)
{
    Proyecto& p = tab.proyecto;
    switch (Aislamiento::capturaDe(paso.que)) {
    case Aislamiento::Captura::puntoDeOficina:
        if (!paso.tramo || !resultado.punto
            || !Oficina::guardarPunto(p.oficina, paso.que.numero, *paso.tramo, *resultado.punto))
            return false;
        texto = Oficina::textoDelPunto(paso.que.numero, resultado.punto->distancia, resultado.punto->sti);
        return true;
    case Aislamiento::Captura::ruidoDeOficina:
        if (!resultado.ruidoA)
            return false;
        Oficina::guardarRuido(p.oficina, resultado.ruidoOctavas, *resultado.ruidoA);
        texto = Oficina::textoDelRuido(*resultado.ruidoA);
        return true;
    case Aislamiento::Captura::conRuidoRosa:
    case Aislamiento::Captura::escuchando:
    case Aislamiento::Captura::reverberacion:
        break;
    }
    texto = Aislamiento::guardarTercios(p, paso.que, resultado.tercios, Json::ahora());
    return true;
}

void EstudioFacade::anotarPro(Abierto& tab, const QString& texto)
{
    tab.proyecto.historial.push_back(Aislamiento::eventoDePaso(tab.proyecto.trabajo, texto));
    ponerActivo(tab);
    programarGuardado();

    const Ajustes& ajustes = Ajustes::compartidos();
    if (ajustes.d().sonarAlTerminar) {
        emit sonarFinDePaso();
        sonarCampana();
    }
    if (!ajustes.d().avisarAlTerminar)
        return;
    const std::vector<Paso> lista = ::pasos(tab.proyecto.trabajo);
    const auto medicion = std::find_if(lista.begin(), lista.end(),
                                       [](const Paso& p) { return p.clave == Paso::Clave::medicion; });
    if (medicion == lista.end())
        return;
    const EstadoDePaso estado = Pasos::estado(*medicion, tab.proyecto, std::nullopt, 0,
                                              objetivoDe(tab.proyecto));
    if (estado.caso == EstadoDePaso::Caso::hecho || estado.caso == EstadoDePaso::Caso::aviso) {
        emit avisarFinDePaso(Nombres::delProyecto(tab.proyecto));
        avisarQueTermino();
    }
}

void EstudioFacade::elegirRecinto(qint64 indice)
{
    const Abierto* actual = activo();
    if (!actual || indice < 0 || indice >= qint64(actual->proyecto.recintos.size())
        || indice == actual->proyecto.recintoActivo)
        return;
    Abierto tab = *actual;
    tab.proyecto.recintoActivo = indice;
    ponerActivo(tab);
    ponerSeleccion(Seleccion::de(Seleccion::Caso::ninguna));
    olvidarEdicionesDelRecinto();
}
