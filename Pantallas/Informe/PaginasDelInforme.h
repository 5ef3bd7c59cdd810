#pragma once
// The report of a project as pages: which pages it has, what each page name shows, and
// the whole document or the one-page verification act as PDF data.
//
// The study model hands over the values it computes (`EntradaDelInforme`). The paper is
// always the settings record's, so the act and a report exported without opening the
// export dialog come out on the same paper as one exported through it.

#include "Pantallas/Informe/EntradaDelInforme.h"
#include "Pantallas/Informe/Informe.h"
#include "Pantallas/Informe/PaginaDelInforme.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace Informe {

struct Opciones {
    QString paraQuien = QStringLiteral("Cliente");  // "Cliente" or "Técnico"
    bool anexo = false;
    bool firma = true;
    bool operator==(const Opciones&) const = default;

    // The options the settings record holds; the annex when its sections list it.
    static Opciones de(const Ajustes::Datos& ajustes);
    bool tecnico() const { return paraQuien == QStringLiteral("Técnico"); }
};

// Room conditioning: the sections chosen in the settings in their fixed order, then the
// ISO annex when asked for. Insulation jobs: cover, result, curve, the quotation when one
// is on offer, and their annex.
QStringList paginasDelInforme(Trabajo trabajo, const QStringList& secciones, bool hayCotizacion, bool anexo);

// One framed page; its content is chosen by `nombre` (any unknown name is the act).
PaginaDelInforme pagina(std::shared_ptr<const EntradaDelInforme> entrada, const QString& nombre, int numero,
                        int total, bool tecnico, bool firma);

// The named pages as the sheets they take on `papel`, numbered in order: a content
// longer than a sheet goes on over the following ones.
std::vector<PaginaDelInforme> hojas(std::shared_ptr<const EntradaDelInforme> entrada, const QStringList& nombres,
                                    const Opciones& opciones, const QString& papel);
std::vector<Pagina> paginas(std::shared_ptr<const EntradaDelInforme> entrada, const QStringList& nombres,
                            const Opciones& opciones, const QString& papel);
// The same on the settings' paper.
std::vector<Pagina> paginas(std::shared_ptr<const EntradaDelInforme> entrada, const QStringList& nombres,
                            const Opciones& opciones);

// The whole report on the settings' paper. Throws ErrorDeRenderizado.
QByteArray documento(const EntradaDelInforme& entrada, const Opciones& opciones);
QByteArray documento(const EntradaDelInforme& entrada);  // with the settings' options

// The verification act alone, one page named "Acta", on the settings' paper.
QByteArray acta(const EntradaDelInforme& entrada);

} // namespace Informe
