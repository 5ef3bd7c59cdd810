#pragma once
// The usage ping: with the user's consent, at most one received notice a day that the
// program was opened (its and the system's versions and a random identifier of this
// installation). Nothing is counted, asked or sent on test and developer runs. Requests
// run on the event loop and never block; failures are silent and retried an hour later.

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>

namespace Presencia {

// The service's address; tests point it elsewhere.
QUrl destino();
void ponerDestino(const QUrl& url);

// QUILVANO_CARPETA is set, or some argument begins with "--".
bool esCorridaDePrueba(const QStringList& argumentos);
// Today as "yyyy-MM-dd" in local time.
QString hoy();
// The stored identifier; a new one is made and kept when none, or a malformed one, is stored.
QUuid instalacion();
// The system version as major.minor.patch.
QString versionDelSistema();
// The notice: "instalacion" (lower case), "producto", "version_app", "version_so".
QJsonObject carga();
// The preview the consent question and the settings show.
QString loQueSeEnviaria();

// Called 3 s after start and then hourly: counts the day of use, asks for consent from
// the third day on (once), and sends today's notice when it is due.
void alArrancar(const QStringList& argumentos);
// Sends today's notice when consent is given and none was received today.
void avisarSiToca();
// Asks the service to forget this installation. The identifier and the send records are
// removed once the service answered with success (or at once when nothing was ever
// received); until then a forget stays pending and is asked again at the next call.
void olvidarTodo();
bool olvidoPendiente();

// How the consent question is put; tests answer it themselves. True: the user agreed.
void ponerPregunta(std::function<bool()> pregunta);

// Posts one request; `alTerminar` gets whether the reply was HTTP 2xx, on this thread.
void mandar(const QByteArray& cuerpo, std::function<void(bool)> alTerminar);

} // namespace Presencia
