#pragma once
// Everything the report pages read, as plain values: the project, the settings record
// and the results that the study model computes for them. Pages keep nothing else.

#include "Dominio/Aislamiento/Exigencia.h"
#include "Dominio/Catalogo/Cotizacion.h"
#include "Dominio/Catalogo/Material.h"
#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Catalogo/Verificacion.h"
#include "Dominio/Proyecto/Barrido.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Dominio/Proyecto/Version.h"
#include "Dominio/Tratamiento/PromesaDelTrabajo.h"
#include "Negocio/Ajustes/Datos.h"
#include "Dominio/Oficina/OficinaAbierta.h"
#include "Pantallas/Informe/PaginaDelInforme.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// Mean reverberation time per octave band, 63 Hz to 8 kHz; absent where nothing counts.
using MediasPorBanda = std::vector<std::optional<double>>;

struct EntradaDelInforme {
    Proyecto proyecto;
    Ajustes::Datos ajustes;  // brand, paper, reader, signature, thresholds, rating family

    // Results of the study model, taken as they stand when the report is made.
    Objetivo objetivo;                       // the project's target
    // Today: the measured reverberation the promise stands on (Tratamiento::barridoDeLaPromesa
    // of the sweep shown in the analysis, else of the current one), T20 else T30 per band.
    std::optional<MediasPorBanda> medido;
    std::vector<bool> medidoConT30;          // per band: `medido` is a T30 there
    std::optional<Barrido> barridoDeHoy;     // the set `medido` comes from
    double schroeder = 0;                    // Hz, the frequency the promise reads
    std::optional<Version> versionACotizar;
    // What the job promises for `versionACotizar`, as the study model works it out.
    Tratamiento::PromesaDelTrabajo promesa;
    std::vector<double> prediccion;          // its figures; empty without a proposal
    std::optional<Cotizacion> cotizacion;    // the quotation on offer
    std::optional<Verificacion> verificacion;
    std::optional<MediasPorBanda> antes;     // the sweep measured before installation, as the promise reads it
    std::optional<OficinaAbierta::Resultado> resultadoOficina;
    std::vector<Exigencia> exigencias;       // those that apply to the project, in order
    QString fechaParaCotizar;                // "precios de …"
    std::vector<Material> catalogo;          // as it stood: the pages never read the live one
    QDateTime hoy = QDateTime::currentDateTime();

    // The same values worked out from the project and the settings alone, as the study
    // model does when no sweep set is open in the analysis and no proposal is being
    // edited (then the quoted proposal, else the last one, is the one to quote).
    static EntradaDelInforme desde(const Proyecto& proyecto, const Ajustes::Datos& ajustes,
                                   const QDateTime& hoy = QDateTime::currentDateTime());

    // What the study model has chosen; each choice left absent falls back as above.
    struct Eleccion {
        std::optional<QUuid> barrido;            // the sweep set opened in the analysis
        std::optional<Version> versionACotizar;  // the proposal the model quotes
    };
    static EntradaDelInforme desde(const Proyecto& proyecto, const Ajustes::Datos& ajustes, const Eleccion& eleccion,
                                   const QDateTime& hoy = QDateTime::currentDateTime());

    DatosDeMarca marca() const;
};

// A material's name in a copy of the catalogue, or that it is no longer there: pages are
// drawn off the main thread and never read the catalogue the settings may be replacing.
QString nombreEnElCatalogo(const std::vector<Material>& catalogo, const QString& clave);
