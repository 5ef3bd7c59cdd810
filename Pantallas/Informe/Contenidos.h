#pragma once
// The contents of the report pages, one function per page, shared by the page dispatch.

#include "Dominio/Proyecto/Hallazgo.h"
#include "Dominio/Proyecto/Version.h"
#include "Pantallas/Informe/Columna.h"
#include "Pantallas/Informe/EntradaDelInforme.h"
#include "Pantallas/Informe/GraficaDePapel.h"

#include <QVariant>

class PaginaDelInforme;

namespace Contenidos {

struct Hoja {
    Columna& c;
    const EntradaDelInforme& e;
    const PaginaDelInforme& pagina;
    bool tecnico = false;
    bool firma = true;  // the export option: print the signature block
};

// Cover and summary.
void portada(Hoja& h);
void resumen(Hoja& h);
QString fraseCliente(const Hallazgo& hallazgo);

// Plan, measurements and proposal.
void plano(Hoja& h);
void mediciones(Hoja& h);
void propuesta(Hoja& h);
struct Conteo {
    QString nombre;
    int cuantas = 0;
    bool operator==(const Conteo&) const = default;
};
// Pieces per material, most used first; ties by name.
std::vector<Conteo> conteo(const std::optional<Version>& version, const std::vector<Material>& catalogo);

// Quotation, ISO annex and verification act.
void cotizacion(Hoja& h);
void anexoISO(Hoja& h);
void acta(Hoja& h);
// The act's chart: before, after as its rows read each band, and the promise.
GraficaDePapel graficaDelActa(const EntradaDelInforme& e);

// The insulation pages ("Resultado", "Curva", anything else the annex).
void pro(Hoja& h, const QString& pagina);

// The signature block, 50 pt below what precedes it.
void firma(Hoja& h);
// Its height with the space above it.
double altoDeFirma(Hoja& h);

QColor marca();
// The chart's axis title hangs 2 pt below its frame; rows start clear of it.
inline constexpr double bajoLaGrafica = 8;
QString nombreDeUso(UsoDelCuarto uso);
// The series of a chart: NaN where a band has no value, empty without data.
std::vector<double> serie(const std::optional<MediasPorBanda>& medias);
// A promised curve as the report draws it: with the setting not to promise below the
// Schroeder frequency on, the bands below it carry no value, as the text says.
std::vector<double> promesaDibujable(std::vector<double> valores, const EntradaDelInforme& e);

// A printf-style format whose %.Nf, %+.Nf and %@ take the values in order: a number
// that is missing or not finite prints "—", never "nan" or "inf"; "%%" is a percent sign.
QString rellenar(const QString& formato, const std::vector<QVariant>& valores);
// The format translated first, then filled.
QString conValores(const QString& formatoEspanol, const std::vector<QVariant>& valores);
QVariant numero(std::optional<double> valor);

} // namespace Contenidos
