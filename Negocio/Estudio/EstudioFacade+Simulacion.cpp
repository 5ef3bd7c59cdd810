// Measurements without a microphone, for demonstrations and walkthroughs: a complete
// measurement of the open project, or the after-installation measurement that the quoted
// proposal promises. The scenes are read here (the catalogue lives on this thread) and
// synthesised on a worker; the result is stored on this thread into the project the run
// started on, if it is still open from the same package.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Medicion/HilosDeCalculo.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Dominio/Tratamiento/DespuesDeInstalar.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Nucleo/DSP/DSP+Tercios.h"
#include "Nucleo/DSP/MitadesAltas.h"
#include "Nucleo/Memoria/DevolverMemoria.h"
#include "Nucleo/Medicion/AudioDeToma.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

struct EstudioFacade::Simulacion {
    struct Pedido {
        Simulador::BarridoPreparado preparado;  // read on this thread, synthesised on the worker
        bool vigente = true;
    };
    bool verificacion = false;
    QUuid proyecto;
    std::optional<QString> paquete;
    std::vector<Pedido> pedidos;
    // Verification: every present band of every take lands near this promise.
    std::vector<double> prometido;
    std::optional<QDateTime> instalacion;

    // Filled by the worker.
    std::vector<Barrido> barridos;
    Simulador::Respuestas respuestas;
    std::vector<QString> escritos;  // absolute paths of the take files written
    QString sinEscribir;            // why a take file was not written, the first reason
};

namespace {

// The fixed local dates of the demonstration data; now when the calendar cannot form one.
QDateTime fechaFija(int mes, int dia, int hora, int minuto)
{
    const QDateTime fecha(QDate(2026, mes, dia), QTime(hora, minuto));
    return fecha.isValid() ? fecha : QDateTime::currentDateTime();
}

RuidoDeFondo ruido(RuidoDeFondo::Condicion condicion, const QDateTime& fecha, std::vector<double> dB)
{
    RuidoDeFondo r;
    r.fecha = fecha;
    r.condicion = condicion;
    r.nc = CurvasNC::nc(dB);
    r.dB = std::move(dB);
    return r;
}

// A take file is named after its second; one already there is never overwritten, so the
// name moves on to the next free second.
std::optional<QString> guardarSinPisar(const std::vector<float>& respuesta, const QString& nombre,
                                       const QString& paquete, QDateTime momento, QString* motivo)
{
    const QDir dir(paquete);
    while (QFile::exists(dir.filePath(Medicion::rutaRelativaDeAudio(nombre, momento))))
        momento = momento.addSecs(1);
    return Medicion::guardarAudio(respuesta, Simulador::fs, nombre, paquete, momento, motivo);
}

void borrar(const std::vector<QString>& archivos)
{
    for (const QString& archivo : archivos)
        QFile::remove(archivo);
}

// The worker's part: synthesis, the promised times and the take files.
template <class Simulacion>
void simular(Simulacion& s)
{
    const bool conArchivos = s.paquete && !s.verificacion;
    for (const auto& pedido : s.pedidos) {
        Simulador::Respuestas respuestas;
        Barrido barrido = Simulador::sintetizar(pedido.preparado, respuestas);
        barrido.vigente = pedido.vigente;
        for (size_t k = 0; k < barrido.tomas.size(); ++k) {
            Toma& toma = barrido.tomas[k];
            if (s.verificacion)
                toma.t20 = Tratamiento::t20Simulado(toma.t20, s.prometido, int(k));
            const Simulador::Respuesta respuesta = respuestas.value(toma.id);
            if (!respuesta)
                continue;
            // Without a package (or when the file could not be written) the response lives
            // in memory only and the take stays marked as simulated. A file holds the same
            // 32-bit samples at the analysis rate: the store keeps the one copy made here
            // rather than reading another back.
            s.respuestas.insert(toma.id, respuesta);
            if (conArchivos) {
                const QString nombre = Medicion::nombreDeToma(toma.posicion, toma.bocina);
                QString motivo;
                if (const auto ruta = guardarSinPisar(*respuesta, nombre, *s.paquete, pedido.preparado.fecha, &motivo)) {
                    toma.audio = *ruta;
                    s.escritos.push_back(QDir(*s.paquete).filePath(*ruta));
                    continue;
                }
                if (s.sinEscribir.isEmpty())
                    s.sinEscribir = motivo;
            }
        }
        s.barridos.push_back(std::move(barrido));
    }
}

} // namespace

void EstudioFacade::simularMediciones()
{
    const Abierto* actual = activo();
    if (!actual || simulando_)
        return;
    if (actual->proyecto.plan.posiciones.empty())
        proponerPosiciones();
    if (!activo()->proyecto.plan.aceptado)
        editar([](Proyecto& p) { p.plan.aceptado = true; });
    actual = activo();
    auto s = std::make_shared<Simulacion>();
    s->proyecto = actual->proyecto.id;
    s->paquete = actual->archivo;
    const Proyecto& p = actual->proyecto;
    s->pedidos = {{Simulador::preparar(p, fechaFija(9, 12, 17, 40), 1), false},
                  {Simulador::preparar(p, fechaFija(9, 18, 10, 12), std::nullopt), true}};
    lanzarSimulacion(std::move(s));
}

void EstudioFacade::simularVerificacion()
{
    const Abierto* actual = activo();
    if (!actual || simulando_ || !versionACotizar())
        return;
    auto s = std::make_shared<Simulacion>();
    s->verificacion = true;
    s->proyecto = actual->proyecto.id;
    s->paquete = actual->archivo;
    const QDateTime fecha = fechaFija(9, 22, 12, 0);
    s->pedidos = {{Simulador::preparar(actual->proyecto, fecha, std::nullopt), true}};
    // Promised from the sweep set before the works as the project stands now.
    s->prometido = prometido();
    s->instalacion = fecha.addSecs(-86400);
    lanzarSimulacion(std::move(s));
}

void EstudioFacade::lanzarSimulacion(std::shared_ptr<Simulacion> simulacion)
{
    asignar(simulando_, true, &EstudioFacade::simulandoCambio);
    QPointer<EstudioFacade> yo(this);
    Medicion::hilosDeFondo().start([yo, s = std::move(simulacion)] {
        DSP::limpiarMitadesAltas();
        simular(*s);
        // The synthesis's scratch, tens of megabytes for a large room, is free by now; the
        // takes' band lists go too, handing the memory back.
        DSP::soltarOctavasDelTaller();
        Memoria::devolverAhora();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, s] {
                // Nobody is left to store the takes: their files would be orphans.
                if (!yo) {
                    borrar(s->escritos);
                    return;
                }
                yo->terminarSimulacion(*s);
            },
            Qt::QueuedConnection);
    });
}

void EstudioFacade::terminarSimulacion(const Simulacion& s)
{
    asignar(simulando_, false, &EstudioFacade::simulandoCambio);
    const Abierto* abierto = tabDe(s.proyecto);
    if (!abierto || abierto->archivo != s.paquete) {
        borrar(s.escritos);
        return;
    }
    for (auto r = s.respuestas.begin(); r != s.respuestas.end(); ++r)
        ponerIr(r.key(), r.value());
    if (!s.sinEscribir.isEmpty()) {
        Aviso aviso;
        aviso.tono = Aviso::Tono::cuidado;
        aviso.titulo = Idioma::traducir(QStringLiteral("El audio de las tomas no se guardó en el proyecto"));
        aviso.cuerpo = Literal::enMarcas(s.sinEscribir);
        avisar(aviso, false);
    }

    Abierto tab = *abierto;
    Proyecto& p = tab.proyecto;
    if (s.verificacion) {
        p.instalado = true;
        p.fechaDeInstalacion = s.instalacion;
        for (Barrido& b : p.barridos)
            b.vigente = false;
        p.barridos.insert(p.barridos.end(), s.barridos.begin(), s.barridos.end());
        // A demonstration: not recorded and not saved by itself.
        ponerActivo(tab);
        return;
    }

    const QDateTime fecha = s.pedidos.back().preparado.fecha;
    p.barridos = s.barridos;
    p.ruidos = {ruido(RuidoDeFondo::Condicion::sinClima, fecha, {47, 40, 35, 31, 28, 26, 23, 21}),
                ruido(RuidoDeFondo::Condicion::conClima, fecha, {60, 55, 47, 42, 39, 35, 31, 27})};
    // The take files are in the package already; the project that points at them is saved.
    tab.sucio = true;
    ponerActivo(tab);
    programarGuardado();
    if (activoID_ != s.proyecto || s.barridos.empty())
        return;

    abrirMedicion(s.barridos.back().id);
    sacarHallazgos();
    sembrarVersiones();
}
