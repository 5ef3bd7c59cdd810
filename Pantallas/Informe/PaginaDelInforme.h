#pragma once
// One report page: the frame shared by every page (brand header, hairline, content slot,
// legal notice, contact line and page number) around the content its name selects.

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

// The brand settings the frame prints: the person's texts, shown as written, and the legal
// notice already in the report's language.
struct DatosDeMarca {
    QString marcaNombre;
    QString marcaContacto;
    QString marcaFirma;
    QString marcaCedula;
    std::optional<QString> marcaLogo;  // path of an image or PDF file
    QString avisoLegal;
    bool hechoConQuilvano = true;
    bool operator==(const DatosDeMarca&) const = default;
};

class PaginaDelInforme {
public:
    // Draws the page's content inside `area`; `pagina` gives access to `firma`.
    using Contenido = std::function<void(QPainter& pintor, const QRectF& area, const PaginaDelInforme& pagina)>;

    QString proyecto;              // the active project's name
    std::optional<QString> folio;  // of the quotation on offer, when there is one
    DatosDeMarca datos;
    QString nombre;  // selects the content
    int numero = 1;
    int total = 1;
    bool tecnico = false;
    Contenido contenido;
    // A content may run over several sheets: this page draws sheet `hoja` (from 0), and
    // `hojasDelContenido` says how many the content needs in a given area (absent: one).
    int hoja = 0;
    std::function<int(QPainter& pintor, const QRectF& area, const PaginaDelInforme& pagina)> hojasDelContenido;

    static constexpr double margen = 44;

    void dibujar(QPainter& pintor, QSizeF tamano) const;

    // `marcaNombre`, or the product's name when it is empty.
    QString marca() const;
    // The project's name, then " · " and the folio when a quotation is on offer.
    QString textoDeCabecera() const;
    // `marca` and `marcaContacto`, leaving out whichever is empty, joined by " · ".
    QString lineaDeContacto() const;
    QString numeroDePagina() const;  // "k de n"

    // Where the content goes on a page of this size.
    QRectF areaDeContenido(QPainter& pintor, QSizeF tamano) const;
    // The sheets the content takes on paper of this size.
    int hojas(QPainter& pintor, QSizeF tamano) const;
    // The signature block with its top-left corner at `esquina`, its texts wrapped to
    // `ancho`; returns its height.
    double firma(QPainter& pintor, QPointF esquina, double ancho = 1e4) const;
    double altoDeFirma(QPainter& pintor, double ancho = 1e4) const;
};
