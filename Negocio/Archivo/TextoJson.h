#pragma once
// The one text form of "proyecto.json" and of the room snapshots kept in the history:
// UTF-8, two-space indentation, one member or element per line, "key" : value, members
// in ascending key order at every depth, the solidus escaped as "\/".
// Writing the same value twice gives the same bytes, so saved documents diff cleanly.
// Records write this form directly (Json::Escritor); these functions write a JSON tree.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>

namespace TextoJson {

// Throws Json::ErrorDeEscritura for a number that is not finite.
QByteArray escribir(const QJsonValue& valor);
QByteArray escribir(const QJsonObject& objeto);

// The number as the document writes it: whole values within the 64-bit integer range
// with all their digits, others in their shortest form that reads back to the same double.
QByteArray numero(double valor);

} // namespace EscritoJson
