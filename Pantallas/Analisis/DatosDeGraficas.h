#pragma once
// The analysis graphs' ready data: each graph asks for what it draws under a key made of
// everything the data depend on (take ids, band, smoothing, room). A missing entry is
// worked out once on a worker from a snapshot taken on this thread; the graph meanwhile
// draws its empty state and redraws on `listo`. A paint only reads.

#include "Dominio/Proyecto/Toma.h"
#include "Negocio/Resultados/AlmacenDeRespuestas.h"
#include "Negocio/Resultados/ClaridadDeToma.h"
#include "Negocio/Resultados/MotivoSinRespuesta.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class EstudioFacade;

class DatosDeGraficas : public QObject {
    Q_OBJECT
public:
    // One per study model, living as its child.
    static DatosDeGraficas& de(EstudioFacade& modelo);

    // The responses a worker may read: the study model's store, where a take read by
    // either is kept once; simulated takes are there already (a lookup, never a file,
    // never a copy).
    struct Fuente {
        std::shared_ptr<Resultados::AlmacenDeRespuestas> respuestas;
        std::shared_ptr<Resultados::CacheDeClaridad> claridades;
        std::shared_ptr<Resultados::MotivosSinRespuesta> motivos;
        std::optional<QString> paquete;
        // The response, or none with the reason kept in `motivos`.
        Resultados::Respuesta ir(const Toma& toma) const;
        // The take's figures, measured or estimated; with neither, the reason the audio
        // could not be read is kept in `motivos` as by `ir`.
        std::optional<ClaridadDeToma> claridad(const Toma& toma) const;
    };
    Fuente fuente(const std::vector<Toma>& tomas);

    // The entry under `clave`, or null while it is being worked out (started here when
    // it is not yet under way). `calculo` runs on a worker and must hold only copies.
    template <class T>
    std::shared_ptr<const T> pedir(const QString& clave, std::function<T()> calculo)
    {
        if (const auto it = listos_.constFind(clave); it != listos_.cend())
            return std::static_pointer_cast<const T>(it.value());
        lanzar(clave, [calculo = std::move(calculo)]() -> std::shared_ptr<const void> {
            return std::make_shared<const T>(calculo());
        });
        return nullptr;
    }
    // What a graph says when none of `tomas` gave a response: why the first take that
    // could not be read was refused, or else `sinTomas` (by default, that the position has
    // no takes).
    QString sinRespuesta(const std::vector<Toma>& tomas,
                         const QString& sinTomas = QStringLiteral("Sin tomas en esta posición")) const;

    // Whether no work is under way (tests and benchmarks wait for it).
    bool quieto() const { return pendientes_.isEmpty(); }
    // Drops every ready entry and figure kept here, as a visit after opening finds them,
    // and reads takes into a store of its own from then on: benchmarks time a first visit
    // with it.
    void olvidar();

signals:
    void listo();

private:
    explicit DatosDeGraficas(EstudioFacade& modelo);
    void lanzar(const QString& clave, std::function<std::shared_ptr<const void>()> calculo);

    EstudioFacade& modelo_;
    Fuente fuente_;
    QHash<QString, std::shared_ptr<const void>> listos_;
    QSet<QString> pendientes_;
};

// The ids of the takes, for keys.
QString claveDe(const std::vector<Toma>& tomas);
