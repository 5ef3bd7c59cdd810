/*
 * Forwards each Motor call to a Tomador that it does not own. Once that engine is destroyed,
 * requests with a completion callback answer it with a failure, getters return 0 and the other
 * calls do nothing.
 */
#include "Negocio/Aislamiento/Motor.h"

#include "Dominio/Comun/Idioma.h"

#include <QPointer>

namespace Pro {

namespace {

Tomador::Resultado sinMotor()
{
    Tomador::Resultado r;
    r.falla = Tomador::Falla::aparato(Idioma::traducir(QStringLiteral("El motor de audio ya no está.")));
    return r;
}

class MotorDelTomador : public Motor {
public:
    explicit MotorDelTomador(Tomador& tomador)
        : tomador_(&tomador)
    {
    }

    void encender(Tomador::AlEncender alTerminar) override
    {
        // With no engine the callback runs before this call returns, so the caller's state must be
        // ready beforehand; tomar and escuchar do the same.
        if (tomador_)
            tomador_->encender(std::move(alTerminar));
        else if (alTerminar)
            alTerminar(sinMotor().falla);
    }
    // 0 is Motor's value for an unknown rate.
    double frecuencia() const override { return tomador_ ? tomador_->frecuencia() : 0; }
    double topeDeSalida() const override { return tomador_ ? tomador_->topeDeSalida() : 0; }
    void ponerTopeDeSalida(double db) override
    {
        if (tomador_)
            tomador_->setTopeDeSalida(db);
    }
    void tomar(std::vector<float> senal, int canal, double cola, Tomador::Avance avance,
               Tomador::AlTerminar alTerminar) override
    {
        if (tomador_)
            tomador_->tomar(std::move(senal), canal, cola, std::move(avance), std::move(alTerminar));
        else if (alTerminar)
            alTerminar(sinMotor());
    }
    void escuchar(double segundos, Tomador::AlTerminar alTerminar) override
    {
        if (tomador_)
            tomador_->escuchar(segundos, std::move(alTerminar));
        else if (alTerminar)
            alTerminar(sinMotor());
    }
    void cancelar() override
    {
        if (tomador_)
            tomador_->cancelar();
    }

private:
    // Turns null by itself when the Tomador is destroyed, which the methods test before each use.
    QPointer<Tomador> tomador_;
};

} // namespace

// Shared ownership covers the adapter only; holding it does not keep `tomador` alive.
std::shared_ptr<Motor> motorDe(Tomador& tomador)
{
    return std::make_shared<MotorDelTomador>(tomador);
}

} // namespace Pro
