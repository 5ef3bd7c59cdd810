/*
 * Turns the report's input into pages and the pages into PDF data. A list of page names is chosen
 * from the job and the settings, each name becomes a page whose content is a closure, and `hojas`
 * measures those closures to split them into numbered sheets. `paginas` wraps each sheet as a
 * drawing function and `documento` or `acta` renders them. The closures share ownership of one
 * constant input, so they can be run after the function that built them has returned. Measuring
 * must come before numbering, because the total is printed on every sheet.
 */
#include "Pantallas/Informe/PaginasDelInforme.h"

#include "Dominio/Pasos/Nombres.h"

#include "Pantallas/Informe/Contenidos.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace Informe {

// The annex is a flag of its own: `paginasDelInforme` does not look for it among the sections.
Opciones Opciones::de(const Ajustes::Datos& ajustes)
{
    Opciones o;
    o.paraQuien = ajustes.informeParaQuien;
    o.anexo = ajustes.seccionesDelInforme.contains(QStringLiteral("Anexo ISO"));
    o.firma = ajustes.conFirma;
    return o;
}

// The result follows the fixed order, not that of the settings: sections Propuesta, Portada give
// Portada, Propuesta. `hayCotizacion` is read only for jobs other than conditioning, which in turn
// ignore `secciones` and `anexo`.
QStringList paginasDelInforme(Trabajo trabajo, const QStringList& secciones, bool hayCotizacion, bool anexo)
{
    if (trabajo != Trabajo::acondicionamiento) {
        QStringList nombres{QStringLiteral("Portada"), QStringLiteral("Resultado"), QStringLiteral("Curva")};
        if (hayCotizacion)
            nombres << QStringLiteral("Cotización");
        nombres << QStringLiteral("Anexo Pro");
        return nombres;
    }
    QStringList nombres;
    for (const QString& nombre : {QStringLiteral("Portada"), QStringLiteral("Resumen"), QStringLiteral("Plano"),
                                  QStringLiteral("Mediciones"), QStringLiteral("Propuesta"), QStringLiteral("Cotización")})
        if (secciones.contains(nombre))
            nombres << nombre;
    if (anexo)
        nombres << QStringLiteral("Anexo ISO");
    return nombres;
}

// Builds the page without drawing it. The same filling code serves to draw and to count sheets, so
// both passes lay out the same content.
PaginaDelInforme pagina(std::shared_ptr<const EntradaDelInforme> entrada, const QString& nombre, int numero,
                        int total, bool tecnico, bool firma)
{
    PaginaDelInforme p;
    p.proyecto = Nombres::delProyecto(entrada->proyecto);
    if (entrada->cotizacion)
        p.folio = entrada->cotizacion->folio;
    p.datos = entrada->marca();
    p.nombre = nombre;
    p.numero = numero;
    p.total = total;
    p.tecnico = tecnico;
    // Captures the shared pointer by value to keep the input alive. The page comes in as an
    // argument instead of being captured, so copies that `hojas` renumbers are drawn with their
    // own numbers.
    const auto llenar = [entrada, nombre, tecnico, firma](Columna& columna, const PaginaDelInforme& pg) {
        Contenidos::Hoja h{columna, *entrada, pg, tecnico, firma};
        using namespace Contenidos;
        if (nombre == QStringLiteral("Portada"))
            portada(h);
        else if (nombre == QStringLiteral("Resumen"))
            resumen(h);
        else if (nombre == QStringLiteral("Plano"))
            plano(h);
        else if (nombre == QStringLiteral("Mediciones"))
            mediciones(h);
        else if (nombre == QStringLiteral("Propuesta"))
            propuesta(h);
        else if (nombre == QStringLiteral("Cotización"))
            cotizacion(h);
        else if (nombre == QStringLiteral("Resultado") || nombre == QStringLiteral("Curva")
                 || nombre == QStringLiteral("Anexo Pro")) {
            // These three names share one function, which tells them apart by the name. The
            // signature call below is qualified because the captured flag `firma` hides the
            // function.
            pro(h, nombre);
            // With a quotation on offer the signature goes on the quotation page.
            if (nombre == QStringLiteral("Resultado") && !entrada->cotizacion && firma)
                Contenidos::firma(h);
        } else if (nombre == QStringLiteral("Anexo ISO"))
            anexoISO(h);
        else
            acta(h);
    };
    // Draws just the sheet that `pg.hoja` selects.
    p.contenido = [llenar](QPainter& pintor, const QRectF& area, const PaginaDelInforme& pg) {
        Columna columna(pintor, area, pg.hoja);
        llenar(columna, pg);
    };
    // Runs the whole content through a measuring column and returns how many sheets it took.
    p.hojasDelContenido = [llenar](QPainter& pintor, const QRectF& area, const PaginaDelInforme& pg) {
        Columna columna(pintor, area, Columna::soloMedir);
        llenar(columna, pg);
        return columna.hojas();
    };
    return p;
}

std::vector<PaginaDelInforme> hojas(std::shared_ptr<const EntradaDelInforme> entrada, const QStringList& nombres,
                                    const Opciones& opciones, const QString& papel)
{
    // One page per name, with 1 of 1 as provisional numbers until the sheets are counted.
    std::vector<PaginaDelInforme> porNombre;
    for (const QString& nombre : nombres)
        porNombre.push_back(pagina(entrada, nombre, 1, 1, opciones.tecnico(), opciones.firma));
    // Sheets are counted with the metrics the PDF is drawn with.
    const QSizeF tamano = tamanoDePapel(papel);
    // The writer needs somewhere to write; these bytes are thrown away.
    QByteArray descartado;
    QBuffer buffer(&descartado);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&buffer);
    // At 72 dots per inch one painter unit is one point, the unit `tamano` is given in.
    escritor.setResolution(72);
    escritor.setPageLayout(QPageLayout(QPageSize(tamano, QPageSize::Point), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter medidor;
    // If the painter cannot start, each name counts as one sheet and the report is still built.
    const bool midiendo = medidor.begin(&escritor);
    std::vector<int> cuantas;
    for (const PaginaDelInforme& p : porNombre)
        cuantas.push_back(midiendo ? p.hojas(medidor, tamano) : 1);
    if (midiendo)
        medidor.end();

    // Counts of 1, 3 and 1 give a total of 5; the second page becomes sheets 2, 3 and 4, with
    // `hoja` 0, 1 and 2.
    int total = 0;
    for (const int n : cuantas)
        total += n;
    std::vector<PaginaDelInforme> lista;
    for (size_t i = 0; i < porNombre.size(); ++i)
        for (int k = 0; k < cuantas[i]; ++k) {
            PaginaDelInforme p = porNombre[i];
            p.numero = int(lista.size()) + 1;
            p.total = total;
            p.hoja = k;
            lista.push_back(std::move(p));
        }
    return lista;
}

std::vector<Pagina> paginas(std::shared_ptr<const EntradaDelInforme> entrada, const QStringList& nombres,
                            const Opciones& opciones, const QString& papel)
{
    std::vector<Pagina> lista;
    // The pointer can be moved away because each page's closures hold their own copy, and each
    // drawing function holds its own page.
    for (const PaginaDelInforme& p : hojas(std::move(entrada), nombres, opciones, papel))
        lista.push_back([p](QPainter& pintor, QSizeF tamano) { p.dibujar(pintor, tamano); });
    return lista;
}

std::vector<Pagina> paginas(std::shared_ptr<const EntradaDelInforme> entrada, const QStringList& nombres,
                            const Opciones& opciones)
{
    // Read into a local first: after the move below `entrada` no longer points to the input.
    const QString papel = entrada->ajustes.papel;
    return paginas(std::move(entrada), nombres, opciones, papel);
}

// Copies the input once into shared ownership, since the page closures cannot rely on the caller's
// reference.
QByteArray documento(const EntradaDelInforme& entrada, const Opciones& opciones)
{
    auto compartida = std::make_shared<const EntradaDelInforme>(entrada);
    const QStringList nombres = paginasDelInforme(entrada.proyecto.trabajo, entrada.ajustes.seccionesDelInforme,
                                                  entrada.cotizacion.has_value(), opciones.anexo);
    return renderizar(paginas(compartida, nombres, opciones, entrada.ajustes.papel), entrada.ajustes.papel);
}

QByteArray documento(const EntradaDelInforme& entrada)
{
    return documento(entrada, Opciones::de(entrada.ajustes));
}

// The reader is fixed to the client, so the act is never technical whatever the settings say; the
// signature option still follows them. The name "Acta" matches no branch in `pagina` and reaches
// the last one.
QByteArray acta(const EntradaDelInforme& entrada)
{
    Opciones opciones = Opciones::de(entrada.ajustes);
    opciones.paraQuien = QStringLiteral("Cliente");
    return renderizar(paginas(std::make_shared<const EntradaDelInforme>(entrada), {QStringLiteral("Acta")}, opciones),
                      entrada.ajustes.papel);
}

} // namespace Informe
