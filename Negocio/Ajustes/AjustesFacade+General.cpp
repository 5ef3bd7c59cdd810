// The general page's operations: interface language and currency.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Negocio/Ajustes/Ajustes.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QTimer>

void AjustesFacade::cambiarIdioma(const std::optional<QString>& codigo)
{
    if (codigo == idioma_)
        return;
    idioma_ = codigo;
    QSettings preferencias;
    if (codigo)
        preferencias.setValue(QStringLiteral("quilvano.idioma"), *codigo);
    else
        preferencias.remove(QStringLiteral("quilvano.idioma"));
    preferencias.sync();
    idiomaCambiado_ = true;
    emit idiomaCambio();
}

void AjustesFacade::cambiarMoneda(const QString& codigo)
{
    static const QStringList monedas{QStringLiteral("MXN"), QStringLiteral("USD"), QStringLiteral("EUR")};
    if (codigo == ajustes_.d().moneda || !monedas.contains(codigo))
        return;
    if (!ajustes_.asignar(&Ajustes::Datos::moneda, codigo))
        return; // the refusal is already the notice
    fijarAviso(QStringLiteral("Moneda en %1. Los precios del catálogo y las cotizaciones guardadas no se convirtieron.")
                   .arg(ajustes_.d().moneda));
}

void AjustesFacade::reabrir()
{
    QProcess::startDetached(QCoreApplication::applicationFilePath(), {});
    // Quitting saves the open projects like any other quit.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
}
