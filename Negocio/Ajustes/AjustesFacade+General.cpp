// The general page's operations: interface language and currency.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"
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
    fijarAviso(Idioma::traducir(QStringLiteral("Moneda en %1. Los precios del catálogo y las cotizaciones guardadas no se convirtieron."))
                   .arg(ajustes_.d().moneda), Aviso::Tono::cuidado);
}

void AjustesFacade::reabrir()
{
    QProcess nuevo;
    nuevo.setProgram(QCoreApplication::applicationFilePath());
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QString::fromLatin1(variableDeReapertura), QString::number(QCoreApplication::applicationPid()));
    nuevo.setProcessEnvironment(entorno);
    // Whether or not the new run starts, this one ends.
    nuevo.startDetached();
    // Leaving the event loop ends the run whatever the windows say; the open projects are
    // saved on the way out, as with any quit.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}
