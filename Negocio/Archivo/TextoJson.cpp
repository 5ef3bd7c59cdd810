/*
 * Turns JSON values and plain numbers into document bytes through Json::Escritor; an object is
 * wrapped as a value so both overloads take one path.
 */
#include "Negocio/Archivo/TextoJson.h"

#include "Dominio/Json/Escritor.h"

namespace TextoJson {

QByteArray numero(double valor)
{
    return Json::Escritor::textoDeNumero(valor);
}

QByteArray escribir(const QJsonValue& valor)
{
    Json::Escritor escritor;
    escritor.valor(valor);
    return escritor.tomar();
}

QByteArray escribir(const QJsonObject& objeto)
{
    return escribir(QJsonValue(objeto));
}

} // namespace EscritoJson
