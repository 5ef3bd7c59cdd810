#pragma once
// One entry of the project's history. Titles and details are stored as made, never
// re-worded on reading.

#include "Dominio/Json/Casos.h"
#include "Dominio/Json/Fechas.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace Json {
class Escritor;
}

struct EventoDelHistorial {
    enum class Tipo { cambio, toma, version, ruido };

    QUuid id = QUuid::createUuid();
    Tipo tipo = Tipo::cambio;
    QString titulo;
    QString detalle;
    QDateTime fecha = Json::ahora();
    bool deshecho = false;
    // The room as it stood when the entry was recorded, as the text of its JSON form. It
    // stays text even when it no longer reads as a room.
    std::optional<QString> instantanea;
    std::optional<qint64> recinto;  // index of the active room then, not clamped

    bool operator==(const EventoDelHistorial&) const = default;

    static QJsonObject aJson(const EventoDelHistorial& evento);
    static void escribir(Json::Escritor& e, const EventoDelHistorial& evento);
    static EventoDelHistorial deJson(const QJsonObject& objeto);
};

template <>
struct Json::Textos<EventoDelHistorial::Tipo> {
    static constexpr std::pair<EventoDelHistorial::Tipo, const char*> tabla[] = {
        {EventoDelHistorial::Tipo::cambio, "cambio"},
        {EventoDelHistorial::Tipo::toma, "toma"},
        {EventoDelHistorial::Tipo::version, "version"},
        {EventoDelHistorial::Tipo::ruido, "ruido"}};
};

size_t qHash(const EventoDelHistorial& evento, size_t semilla = 0);
