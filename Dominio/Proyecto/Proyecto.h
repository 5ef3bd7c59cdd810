#pragma once
// The project document: everything a job produces except the take audio files and the
// background image, which lie beside it in the package.

#include "Dominio/Json/Fechas.h"
#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Aislamiento/Prediccion.h"
#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Catalogo/Promesa.h"
#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/ColorDeProyecto.h"
#include "Dominio/Proyecto/ElementoSeparador.h"
#include "Dominio/Proyecto/EventoDelHistorial.h"
#include "Dominio/Proyecto/Hallazgo.h"
#include "Dominio/Proyecto/MedicionDeAislamiento.h"
#include "Dominio/Proyecto/MedicionDeImpacto.h"
#include "Dominio/Proyecto/MedicionDeOficina.h"
#include "Dominio/Proyecto/PlanDeMedicion.h"
#include "Dominio/Proyecto/PlanoDeFondo.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Dominio/Proyecto/RuidoDeFondo.h"
#include "Dominio/Proyecto/Trabajo.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"
#include "Dominio/Proyecto/Version.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace Json {
class Escritor;
}

struct Proyecto {
    QUuid id = QUuid::createUuid();
    QString nombre;
    QString cliente;
    // Whether the name and the client are the program's own texts (a sample's), stored as
    // their Spanish key and shown in the language in use, or the person's, shown as typed.
    // Absent in documents written before this was stored (see Nombres).
    std::optional<bool> nombreDelPrograma;
    std::optional<bool> clienteDelPrograma;
    UsoDelCuarto uso = UsoDelCuarto::salaDeControl;
    QDateTime creado = Json::ahora();
    std::vector<Recinto> recintos{Recinto{}};  // never empty
    // May be out of range in a stored document; use recinto() to reach the active room.
    qint64 recintoActivo = 0;
    Trabajo trabajo = Trabajo::acondicionamiento;
    std::optional<ElementoSeparador> elemento;
    std::optional<MedicionDeAislamiento> aislamiento;
    std::optional<MedicionDeImpacto> impacto;
    std::optional<MedicionDeOficina> oficina;
    std::optional<Prediccion::Elemento> muro;
    PlanDeMedicion plan;
    std::vector<RuidoDeFondo> ruidos;
    std::vector<Barrido> barridos;
    std::vector<Hallazgo> hallazgos;
    std::optional<QUuid> hallazgosDelBarrido;  // the sweep set the findings came from
    std::vector<Version> versiones;
    std::optional<QUuid> versionCotizada;
    bool instalado = false;
    std::vector<EventoDelHistorial> historial;  // in time order
    std::optional<PlanoDeFondo> fondo;
    std::optional<Cotizacion> cotizacion;
    // What the quoted proposal promised when it was quoted; absent in older documents.
    std::optional<Promesa> promesa;
    std::optional<QDateTime> fechaDeInstalacion;
    std::optional<Verificacion> verificacion;
    std::optional<QDateTime> informeEntregado;
    std::optional<ColorDeProyecto> color;
    std::optional<double> objetivoPropio;  // seconds; replaces the target time of the use
    // Keys of the chosen insulation requirements; absent and empty mean different things.
    std::optional<std::vector<QString>> requisitos;
    std::optional<Exigencia> requisitoPropio;

    // The active room: the one at `recintoActivo` limited to the list (a negative index
    // is the first room). Requires at least one room.
    size_t indiceDelRecinto() const;
    const Recinto& recinto() const;
    Recinto& recinto();

    bool operator==(const Proyecto&) const = default;

    static QJsonObject aJson(const Proyecto& proyecto);
    static void escribir(Json::Escritor& e, const Proyecto& proyecto);
    // Tolerant of older documents: missing later keys take their defaults, and a single
    // "recinto" stands for the list of rooms.
    static Proyecto deJson(const QJsonObject& objeto);
};

size_t qHash(const Proyecto& proyecto, size_t semilla = 0);
