// The room's background noise: a timed recording, its octave levels and NC rating, kept
// in the project the measurement started on.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Analisis/CurvasNC.h"
#include "Nucleo/Audio/Tomador.h"
#include "Nucleo/DSP/DSP+Tercios.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>

struct EstudioFacade::MedicionDeRuido {
    std::optional<QUuid> proyecto;
    std::optional<QString> paquete;
    RuidoDeFondo::Condicion condicion = RuidoDeFondo::Condicion::sinClima;
    double segundos = 30;
    QElapsedTimer reloj;
    QTimer* avance = nullptr;
    bool parada = false;
};

std::vector<double> EstudioFacade::nivelesDeRuido(const std::vector<float>& muestras, double fs)
{
    std::vector<double> niveles;
    for (double centro : Bandas::centros) {
        const Ajustes::Datos& d = Ajustes::compartidos().d();
        const std::optional<Calibracion> calibracion = Ajustes::compartidos().calibracionVigente();
        double nivel = -200;
        const std::vector<float> banda = fs > 0 ? DSP::octava(muestras, centro, fs) : std::vector<float>{};
        if (!banda.empty()) {
            float suma = 0;
            for (float x : banda)
                suma += x * x;
            nivel = 10 * std::log10(std::max(double(suma / float(banda.size())), 1e-20));
        }
        nivel += d.splACeroDBFS - (calibracion ? calibracion->correccion(centro) : 0);
        niveles.push_back(std::isfinite(nivel) ? nivel : -200 + d.splACeroDBFS);
    }
    return niveles;
}

void EstudioFacade::empezarRuido(RuidoDeFondo::Condicion condicion)
{
    if (midiendoAlgo())
        return;
    auto medicion = std::make_shared<MedicionDeRuido>();
    if (const Abierto* tab = activo()) {
        medicion->proyecto = tab->proyecto.id;
        medicion->paquete = tab->archivo;
    }
    medicion->condicion = condicion;
    const double segundos = Ajustes::compartidos().d().segundosDeRuido;
    medicion->segundos = std::isfinite(segundos) && segundos > 0 ? segundos : 30;
    ruido_ = medicion;

    ponerMostrandoRuido(true);
    if (!inicioDeLaMedicion_)
        inicioDeLaMedicion_ = QDateTime::currentDateTimeUtc();
    ponerPantallaDeToma(PantallaDeToma::ruido(0));

    medicion->reloj.start();
    medicion->avance = new QTimer(this);
    medicion->avance->setInterval(200);
    QPointer<EstudioFacade> yo(this);
    connect(medicion->avance, &QTimer::timeout, this, [this, medicion] {
        const double avance = std::min(1.0, double(medicion->reloj.elapsed()) / 1000.0 / medicion->segundos);
        if (ruido_ == medicion && pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::ruido)
            ponerPantallaDeToma(PantallaDeToma::ruido(avance));
    });
    medicion->avance->start();
    tomador_->escuchar(medicion->segundos, [yo, medicion](Tomador::Resultado resultado) {
        if (yo)
            yo->alTerminarRuido(medicion, resultado);
    });
}

void EstudioFacade::pararRuido()
{
    const Medicion::ParadaDeRuido parada = Medicion::pararRuido(pantallaDeToma_);
    if (!parada.paro)
        return;
    ponerPantallaDeToma(parada.pantalla);
    avisar({.tono = Aviso::Tono::bien,
            .titulo = Idioma::traducir(QString::fromUtf8(Medicion::tituloDeRuidoParado)),
            .cuerpo = Idioma::traducir(QString::fromUtf8(Medicion::detalleDeRuidoParado))},
           true);
    if (ruido_) {
        ruido_->parada = true;
        tomador_->cancelar();
    }
}

void EstudioFacade::alTerminarRuido(const std::shared_ptr<MedicionDeRuido>& medicion, const Tomador::Resultado& resultado)
{
    if (medicion->avance) {
        medicion->avance->stop();
        medicion->avance->deleteLater();
        medicion->avance = nullptr;
    }
    const bool propia = ruido_ == medicion;
    if (propia)
        ruido_.reset();
    // Only the screen this measurement put up is changed: a newer one stays.
    const bool pantallaPropia = propia && pantallaDeToma_ && pantallaDeToma_->caso == PantallaDeToma::Caso::ruido;
    if (medicion->parada || resultado.cancelado) {
        if (pantallaPropia)
            ponerPantallaDeToma(std::nullopt);
        return;
    }
    if (resultado.falla) {
        if (pantallaPropia)
            ponerPantallaDeToma(PantallaDeToma::falla(resultado.falla->descripcion()));
        return;
    }

    RuidoDeFondo ruido;
    ruido.dB = nivelesDeRuido(resultado.grabacion, tomador_->frecuencia());
    ruido.nc = CurvasNC::nc(ruido.dB);
    ruido.condicion = medicion->condicion;

    const Abierto* abierto = medicion->proyecto ? tabDe(*medicion->proyecto) : nullptr;
    if (!abierto || abierto->archivo != medicion->paquete) {
        // The project it was measured for is gone: the result is not put into another one.
        if (pantallaPropia)
            ponerPantallaDeToma(std::nullopt);
        if (medicion->proyecto)
            avisar({.tono = Aviso::Tono::cuidado,
                    .titulo = Idioma::traducir(QStringLiteral("No se guardó el ruido de fondo")),
                    .cuerpo = Idioma::traducir(QStringLiteral("Se cerró el proyecto en el que empezó la medición."))},
                   false);
        return;
    }

    Abierto tab = *abierto;
    tab.proyecto.ruidos.push_back(ruido);
    EventoDelHistorial evento;
    evento.tipo = EventoDelHistorial::Tipo::ruido;
    evento.titulo = QString::asprintf(Idioma::traducir(QStringLiteral("Ruido de fondo · NC-%lld")).toUtf8().constData(),
                                      static_cast<long long>(ruido.nc));
    evento.detalle = Idioma::traducir(ruido.condicion == RuidoDeFondo::Condicion::conClima ? QStringLiteral("con el clima")
                                                                                         : QStringLiteral("sin el clima"));
    evento.fecha = ruido.fecha;
    tab.proyecto.historial.push_back(evento);
    tab.sucio = true;
    const qint64 ncObjetivo = Ajustes::compartidos().objetivo(tab.proyecto, std::nullopt).nc;
    ponerActivo(tab);
    programarGuardado();
    ponerMostrandoRuido(true);

    const bool hayMargen = bandasSinMargen(ruido).empty();
    if (pantallaPropia || !pantallaDeToma_)
        ponerPantallaDeToma(hayMargen ? std::nullopt : std::optional(PantallaDeToma::ruidoNoDa()));
    if (hayMargen)
        avisar({.tono = ncObjetivo < ruido.nc ? Aviso::Tono::cuidado : Aviso::Tono::bien,
                .titulo = QString::asprintf(Idioma::traducir(QStringLiteral("Ruido de fondo listo · NC-%lld")).toUtf8().constData(),
                                            static_cast<long long>(ruido.nc)),
                .cuerpo = Idioma::traducir(QStringLiteral("Hay margen para medir. Sigue con el plan cuando quieras."))},
               true);
}
