/*
 * Both classes keep the callbacks they are handed and answer them from within the test's own
 * calls. A turn goes from correr into enMarcha, moves on through avanzar and leaves by terminar or
 * terminarCon, all three of which need a turn under way. Cancelling a turn is merely counted, so
 * the test must still end it; cancelling a pending listening delivers a cancelled result at once.
 * Requests and counters outlive the turn for the test to compare.
 */
#pragma once
// A scripted audio engine for the study model's measurement tests: the test decides when
// a turn advances and how it ends, and what a noise recording holds. No sound server.

#include "Negocio/Medicion/CorrerToma.h"
#include "Negocio/Medicion/Escucha.h"

#include <optional>
#include <vector>

class TurnosDePrueba : public Medicion::Turnos {
public:
    struct EnMarcha {
        Medicion::PedidoDeToma pedido;
        Avance avance;
        AlTerminar alTerminar;
    };
    std::optional<EnMarcha> enMarcha;
    std::vector<Medicion::PedidoDeToma> pedidos;
    int cancelaciones = 0;
    double segundos = 2;
    RuidoSubio ruidoSubio;
    std::optional<QString> audio;  // the file the next analysed take names

    void setRuidoSubio(RuidoSubio comprobar) override { ruidoSubio = std::move(comprobar); }
    bool correr(Medicion::PedidoDeToma pedido, Avance avance, AlTerminar alTerminar) override
    {
        if (enMarcha)
            return false;
        // Copied before the next line moves the request away; a refused turn is not recorded.
        pedidos.push_back(pedido);
        enMarcha = EnMarcha{std::move(pedido), std::move(avance), std::move(alTerminar)};
        return true;
    }
    void cancelar() override { ++cancelaciones; }
    bool enCurso() const override { return enMarcha.has_value(); }
    double segundosDeSenal() const override { return enMarcha ? segundos : 0; }

    void avanzar(double avance) { enMarcha->avance(avance); }
    void terminar(Medicion::ResultadoDeToma r)
    {
        // The turn is taken out before its callback runs, so the callback finds enCurso false and
        // may start the next turn through correr.
        EnMarcha e = std::move(*enMarcha);
        enMarcha.reset();
        e.alTerminar(std::move(r));
    }
    // Ends the turn with its take analysed: the first `validas` of eight bands valid.
    void terminarCon(int validas, bool cancelado = false)
    {
        const Medicion::PedidoDeToma& p = enMarcha->pedido;
        Medicion::ResultadoDeToma r;
        for (int i = 0; i < 8; ++i) {
            Decaimiento::Banda b;
            // With validas at 3, bands 0 to 2 get a T20 of 0.5 s and bands 3 to 7 a reason
            // instead.
            b.valida = i < validas;
            if (b.valida)
                b.t20 = 0.5;
            else
                b.motivo = QStringLiteral("poco margen");
            r.bandas.push_back(b);
        }
        r.toma = Medicion::tomaDeBandas(r.bandas, p.posicion, p.letra);
        r.toma->audio = audio;
        if (p.bocina)
            Medicion::enmascararPorRango(*r.toma, *p.bocina);
        r.cancelado = cancelado;
        terminar(std::move(r));
    }
};

class EscuchaDePrueba : public Medicion::Escucha {
public:
    Tomador::AlTerminar alTerminar;
    double segundos = 0;
    double fs = 48000;
    std::vector<float> recientes;
    int cancelaciones = 0;

    void escuchar(double s, Tomador::AlTerminar listo) override
    {
        segundos = s;
        alTerminar = std::move(listo);
    }
    void cancelar() override
    {
        ++cancelaciones;
        if (alTerminar) {
            Tomador::Resultado r;
            r.cancelado = true;
            terminar(std::move(r));
        }
    }
    double frecuencia() const override { return fs; }
    std::vector<float> ultimas(std::size_t cuantas) const override
    {
        // Asking for 100 samples when recientes holds 40 returns those 40.
        const std::size_t n = std::min(cuantas, recientes.size());
        return {recientes.end() - std::ptrdiff_t(n), recientes.end()};
    }
    void terminar(Tomador::Resultado r)
    {
        auto listo = std::move(alTerminar);
        alTerminar = {};
        listo(std::move(r));
    }
};
