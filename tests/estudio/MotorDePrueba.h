#pragma once
// An audio engine for the measurement-step tests: it records what it was asked to play or
// hear and answers with recordings the test makes. An answer can be held back so that a
// test can act while the capture is under way.

#include "Negocio/Aislamiento/Motor.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/DSP/DSP.h"

#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <vector>

class MotorDePrueba : public Pro::Motor {
public:
    struct Pedido {
        std::vector<float> senal;  // empty while only listening
        int canal = -1;
        double cola = 0;
        double segundos = 0;       // listening only
    };

    double fs = 48000;
    double tope = -12;
    std::optional<Tomador::Falla> fallaAlEncender;
    // The recording each capture gets, from what it played.
    using Responder = std::function<Tomador::Resultado(const Pedido&)>;
    Responder responder = [](const Pedido&) { return Tomador::Resultado{}; };
    bool retener = false;

    std::vector<Pedido> pedidos;
    int cancelaciones = 0;

    bool esperando() const { return static_cast<bool>(pendiente); }
    // Hands the held-back recording over.
    void soltar()
    {
        auto alTerminar = std::move(pendiente);
        pendiente = {};
        if (alTerminar)
            alTerminar(respuesta);
    }

    void encender(Tomador::AlEncender alTerminar) override
    {
        QTimer::singleShot(0, [alTerminar, f = fallaAlEncender] { alTerminar(f); });
    }
    double frecuencia() const override { return fs; }
    double topeDeSalida() const override { return tope; }
    void ponerTopeDeSalida(double db) override { tope = db; }
    void tomar(std::vector<float> senal, int canal, double cola, Tomador::Avance avance,
               Tomador::AlTerminar alTerminar) override
    {
        Pedido p;
        p.senal = std::move(senal);
        p.canal = canal;
        p.cola = cola;
        contestar(std::move(p), std::move(alTerminar));
        if (avance)
            avance(0.5);
    }
    void escuchar(double segundos, Tomador::AlTerminar alTerminar) override
    {
        Pedido p;
        p.segundos = segundos;
        contestar(std::move(p), std::move(alTerminar));
    }
    void cancelar() override
    {
        ++cancelaciones;
        if (!pendiente)
            return;
        respuesta = {};
        respuesta.cancelado = true;
    }

    // `segundos` of a sine at `frecuencia` Hz with peak `amplitud`.
    static std::vector<float> seno(double frecuencia, double amplitud, double segundos, double fs)
    {
        std::vector<float> s(size_t(segundos * fs));
        for (size_t n = 0; n < s.size(); ++n)
            s[n] = float(amplitud * std::sin(2 * std::numbers::pi * frecuencia * double(n) / fs));
        return s;
    }

    // What is played, through a room of reverberation time `t`, after 0.2 s of silence;
    // `ganancia` scales it.
    static Responder sala(double t, double ganancia = 1)
    {
        return [t, ganancia](const Pedido& p) {
            Tomador::Resultado r;
            const std::vector<float> ir = Decaimiento::irSintetica(t, 1.5, 48000, 3);
            std::vector<float> sonido = DSP::convolucion(p.senal, ir);
            sonido.resize(p.senal.size() + size_t(p.cola * 48000));
            r.grabacion.assign(9600, 0.0f);
            for (float x : sonido)
                r.grabacion.push_back(float(x * ganancia));
            return r;
        };
    }

    // Silence as long as what is played plus two seconds.
    static Responder silencio()
    {
        return [](const Pedido& p) {
            Tomador::Resultado r;
            r.grabacion.assign(p.senal.size() + 96000, 0.0f);
            return r;
        };
    }

    // A steady 1 kHz tone for as long as the capture listens.
    static Responder tonoFijo(double amplitud)
    {
        return [amplitud](const Pedido& p) {
            Tomador::Resultado r;
            r.grabacion = seno(1000, amplitud, p.segundos, 48000);
            return r;
        };
    }

private:
    void contestar(Pedido p, Tomador::AlTerminar alTerminar)
    {
        respuesta = responder(p);
        pedidos.push_back(std::move(p));
        pendiente = std::move(alTerminar);
        if (!retener)
            QTimer::singleShot(0, [this] { soltar(); });
    }

    Tomador::AlTerminar pendiente;
    Tomador::Resultado respuesta;
};

// The study model with a recording engine in place of the audio one, on one open project.
struct BancoDePasos {
    EstudioFacade e;
    std::shared_ptr<MotorDePrueba> motor = std::make_shared<MotorDePrueba>();

    explicit BancoDePasos(const Proyecto& proyecto)
    {
        e.ponerTiempos({std::chrono::milliseconds(10), std::chrono::milliseconds(8000)});
        e.ponerMotorPro(motor);
        e.abrir(proyecto, std::nullopt);
    }

    // Runs one step to its end.
    bool medir(const EstudioFacade::QueSeMide& que)
    {
        e.medirPro(que);
        return QTest::qWaitFor([&] { return !e.pasoProEnCurso(); }, 30000);
    }

    // Short sweeps, and no chime or notification unless a test asks for them.
    static void prepararAjustes()
    {
        Ajustes& a = Ajustes::compartidos();
        a.asignar(&Ajustes::Datos::duracionDelBarrido, 2.0);
        a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
        a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
    }
};
