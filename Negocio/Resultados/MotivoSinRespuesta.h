#pragma once
// Why a take has no impulse response to show: the reason the take file reader gave, kept
// so that a screen can say it instead of claiming that there are no takes.

#include "Dominio/Proyecto/Toma.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <mutex>
#include <optional>
#include <vector>

namespace Resultados {

// As leerRespuesta; when there is no response, `motivo` (when given) says why in Spanish.
std::optional<std::vector<float>> leerRespuesta(const QString& ruta, QString* motivo);

// Why the take's response cannot be read from the package, in Spanish; empty when it can
// or when there is no package to read from. Reads the file.
QString motivoSinRespuesta(const Toma& toma, const std::optional<QString>& paquete);

// The reasons found for takes without a response, by take id; may be used from several
// threads at once.
class MotivosSinRespuesta {
public:
    // An empty reason forgets the take's.
    void anotar(const QUuid& toma, const QString& motivo);
    QString de(const QUuid& toma) const;

private:
    mutable std::mutex cerrojo_;
    QHash<QUuid, QString> motivos_;
};

} // namespace Resultados
