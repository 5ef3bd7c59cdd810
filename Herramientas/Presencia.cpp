/*
 * Keeps consent, the count of days of use and the send records in QSettings, and posts small JSON
 * notices based on them. `alArrancar` drives it: a pending forget goes first and ends the call;
 * otherwise the day is counted, the question may be put, and `avisarSiToca` decides whether a
 * notice goes out. Success is recorded only in the reply callbacks, so a failed request leaves the
 * stored state as it was and a later call tries again. The address, the question and the network
 * manager are function statics shared by the whole process.
 */
#include "Herramientas/Presencia.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/BucleAnidado.h"

#include <QCoreApplication>
#include <QDate>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>

namespace Presencia {

namespace {

// These names are what is stored on the user's disk, so changing one loses its value: a new name
// for `kPreguntado` would bring the question back, and one for `kInstalacion` would make a new
// identifier.
const QString kInstalacion = QStringLiteral("quilvano.presencia.instalacion");
const QString kUltimoDia = QStringLiteral("quilvano.presencia.ultimoDiaDeUso");
const QString kDias = QStringLiteral("quilvano.presencia.dias");
const QString kPreguntado = QStringLiteral("quilvano.presencia.preguntado");
const QString kActivo = QStringLiteral("quilvano.presencia.activo");
const QString kUltimoEnvio = QStringLiteral("quilvano.presencia.ultimoEnvio");
const QString kEnviado = QStringLiteral("quilvano.presencia.enviado");
const QString kOlvidar = QStringLiteral("quilvano.presencia.olvidar");

QUrl& direccion()
{
    static QUrl url(QStringLiteral("https://servicios.quilvano.app/functions/v1/presencia"));
    return url;
}

bool preguntarConAlerta()
{
    BucleAnidado::Vigilado<QMessageBox> caja(new QMessageBox);
    caja->setText(Idioma::traducir(QStringLiteral("¿Contamos esta computadora?")));
    caja->setInformativeText(Idioma::traducir(QStringLiteral(
        "Una vez al día, un aviso dice que abriste Quilvano, para saber cuántas computadoras lo usan. Lleva la "
        "versión de Quilvano y la del sistema, y un número al azar de esta instalación que puedes borrar. Nada de "
        "tus proyectos ni de tus clientes. Lo apagas cuando quieras en Ajustes, en Datos y respaldo.")));
    caja->setDetailedText(loQueSeEnviaria());
    QPushButton* no = caja->addButton(Idioma::traducir(QStringLiteral("No, gracias")), QMessageBox::RejectRole);
    QPushButton* si = caja->addButton(Idioma::traducir(QStringLiteral("Sí, contarla")), QMessageBox::AcceptRole);
    // Pressing Enter without reading must not give consent.
    caja->setDefaultButton(no);
    caja.ejecutar();
    // The pointer is tested before it is used: a box that no longer exists counts as a no, as does
    // any way of closing it other than the yes button.
    return caja.get() && caja->clickedButton() == static_cast<QAbstractButton*>(si);
}

std::function<bool()>& pregunta()
{
    static std::function<bool()> f = preguntarConAlerta;
    return f;
}

QNetworkAccessManager& red()
{
    // The application owns the manager and destroys it at the end, so the first call must come
    // after the application object exists.
    static QNetworkAccessManager* unica = new QNetworkAccessManager(QCoreApplication::instance());
    return *unica;
}

void preguntar()
{
    QSettings d;
    // Stored before anything is shown: the question never comes twice.
    d.setValue(kPreguntado, true);
    // Written out at once, so that a program killed while the question is open still counts as
    // having asked.
    d.sync();
    // A no stores nothing more: `kActivo` is read as false when it is missing.
    if (pregunta()())
        QSettings().setValue(kActivo, true);
}

void pedirOlvido()
{
    QSettings d;
    const QString id = d.value(kInstalacion).toString().toLower();
    QJsonObject cuerpo{{QStringLiteral("instalacion"), id}, {QStringLiteral("olvidar"), true}};
    // The callback opens its own settings object because it runs after this function has returned.
    // On failure `kOlvidar` stays set, and `alArrancar` asks again.
    mandar(QJsonDocument(cuerpo).toJson(QJsonDocument::Compact), [](bool bien) {
        if (!bien)
            return;
        QSettings d;
        for (const QString& k : {kInstalacion, kEnviado, kUltimoEnvio, kOlvidar})
            d.remove(k);
    });
}

} // namespace

QUrl destino()
{
    return direccion();
}

void ponerDestino(const QUrl& url)
{
    direccion() = url;
}

bool esCorridaDePrueba(const QStringList& argumentos)
{
    if (qEnvironmentVariableIsSet("QUILVANO_CARPETA"))
        return true;
    return std::any_of(argumentos.begin(), argumentos.end(),
                       [](const QString& a) { return a.startsWith(QLatin1String("--")); });
}

QString hoy()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QUuid instalacion()
{
    QSettings d;
    // Missing or malformed text gives a null identifier, which leads to a new one. Any caller may
    // be the one that creates it, the preview included.
    const QUuid guardada(d.value(kInstalacion).toString());
    if (!guardada.isNull())
        return guardada;
    const QUuid nueva = QUuid::createUuid();
    // Stored in upper case, but QUuid reads either case. The notice and the forget request both
    // send it in lower case, so the service gets the same text from the two.
    d.setValue(kInstalacion, nueva.toString(QUuid::WithoutBraces).toUpper());
    return nueva;
}

QString versionDelSistema()
{
    static const QRegularExpression numeros(QStringLiteral("(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch m = numeros.match(QSysInfo::kernelVersion());
    // A group that did not match counts as 0: a kernel version "6.8.0-45-generic" gives "6.8.0",
    // and "6.10" gives "6.10.0".
    const auto parte = [&](int i) { return m.captured(i).isEmpty() ? QStringLiteral("0") : QString::number(m.captured(i).toInt()); };
    return parte(1) + QLatin1Char('.') + parte(2) + QLatin1Char('.') + parte(3);
}

QJsonObject carga()
{
    const QString version = QCoreApplication::applicationVersion();
    return QJsonObject{{QStringLiteral("instalacion"), instalacion().toString(QUuid::WithoutBraces).toLower()},
                       {QStringLiteral("producto"), QStringLiteral("quilvano")},
                       {QStringLiteral("version_app"), version.isEmpty() ? QStringLiteral("?") : version},
                       {QStringLiteral("version_so"), versionDelSistema()}};
}

QString loQueSeEnviaria()
{
    // QJsonDocument writes keys sorted and indented.
    return QString::fromUtf8(QJsonDocument(carga()).toJson(QJsonDocument::Indented)).trimmed() +
           Idioma::traducir(QStringLiteral("\n→ ")) + destino().toString() +
           Idioma::traducir(QStringLiteral("\nUna vez al día. Sin IP. Se borra a los 90 días."));
}

void alArrancar(const QStringList& argumentos)
{
    if (esCorridaDePrueba(argumentos))
        return;
    // While a forget is pending the call ends here: no day is counted, nothing is asked and no
    // notice is sent.
    if (olvidoPendiente()) {
        pedirOlvido();
        return;
    }
    QSettings d;
    const QString dia = hoy();
    // Comparing the stored day keeps repeated calls from counting twice: calls at 9, 10 and 11 on
    // one day raise `kDias` by one.
    if (d.value(kUltimoDia).toString() != dia) {
        d.setValue(kUltimoDia, dia);
        d.setValue(kDias, d.value(kDias, 0).toInt() + 1);
    }
    if (d.value(kPreguntado, false).toBool()) {
        avisarSiToca();
        return;
    }
    // Days of use count, not calendar days: a program opened on Monday, Thursday and Friday asks
    // on Friday, when the count reaches 3.
    if (d.value(kDias, 0).toInt() > 2)
        preguntar();
    // After a yes just given, the first notice goes out in this same call.
    avisarSiToca();
}

void avisarSiToca()
{
    QSettings d;
    if (!d.value(kActivo, false).toBool() || olvidoPendiente())
        return;
    const QString dia = hoy();
    if (d.value(kUltimoEnvio).toString() == dia)
        return;
    // The day is captured when the notice is sent, so a reply that arrives after midnight is
    // recorded under the day it was for, and the new day's notice still goes out.
    mandar(QJsonDocument(carga()).toJson(QJsonDocument::Compact), [dia](bool bien) {
        if (!bien)
            return;
        QSettings d;
        d.setValue(kUltimoEnvio, dia);
        d.setValue(kEnviado, true);
    });
}

void olvidarTodo()
{
    QSettings d;
    // Without a received notice the service has nothing recorded as sent to it, so removing the
    // local records is enough.
    if (d.value(kEnviado, false).toBool() && d.contains(kInstalacion)) {
        // Set before the request, so that a failure or a closed program leaves the forget pending;
        // `avisarSiToca` sends nothing meanwhile.
        d.setValue(kOlvidar, true);
        pedirOlvido();
        return;
    }
    for (const QString& k : {kInstalacion, kEnviado, kUltimoEnvio, kOlvidar})
        d.remove(k);
}

bool olvidoPendiente()
{
    return QSettings().value(kOlvidar, false).toBool();
}

void ponerPregunta(std::function<bool()> f)
{
    pregunta() = std::move(f);
}

void mandar(const QByteArray& cuerpo, std::function<void(bool)> alTerminar)
{
    // Here the callback runs before `mandar` returns; for a posted request it runs later, from the
    // event loop.
    if (cuerpo.isEmpty()) {
        alTerminar(false);
        return;
    }
    QNetworkRequest pedido(destino());
    pedido.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // After 20 s without any bytes moving the request is aborted; it still emits `finished`, so
    // the callback runs in that case too.
    pedido.setTransferTimeout(20000);
    QNetworkReply* respuesta = red().post(pedido, cuerpo);
    QObject::connect(respuesta, &QNetworkReply::finished, respuesta, [respuesta, alTerminar = std::move(alTerminar)] {
        const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // With no HTTP answer, as without a network or after a timeout, there is no status; it
        // becomes 0 and counts as a failure.
        const int codigo = estado.isValid() ? estado.toInt() : 0;
        // Deletion waits for the event loop because this lambda, with `alTerminar` inside it,
        // belongs to a connection of the reply.
        respuesta->deleteLater();
        alTerminar(codigo >= 200 && codigo <= 299);
    });
}

} // namespace Presencia
