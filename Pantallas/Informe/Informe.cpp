/*
 * Turns an ordered list of page-drawing functions into the bytes of one PDF. A single writer and
 * painter serve the whole document, with each page's painter state and clip kept apart from the
 * next. Painter and writer are finished before the bytes are returned, and a failure on the way is
 * thrown, not returned as a partial document. An empty list takes a separate path that does not
 * use the PDF engine.
 */
#include "Pantallas/Informe/Informe.h"

#include "SistemaDeDiseno/Apariencia.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QThread>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace Informe {

namespace {

// The PDF engine writes nothing until a page is begun, so a document without pages
// is written by hand: a catalogue and an empty page tree.
QByteArray documentoSinPaginas(QSizeF tamano)
{
    // The cross-reference table needs the exact byte offset of each object, so positions are noted
    // as the text grows: the first object starts at byte 9, right after the header line.
    QByteArray pdf("%PDF-1.4\n");
    std::vector<qsizetype> posiciones;
    const auto objeto = [&](const QByteArray& cuerpo) {
        posiciones.push_back(pdf.size());
        pdf += QByteArray::number(qsizetype(posiciones.size())) + " 0 obj\n" + cuerpo + "\nendobj\n";
    };
    // Objects are numbered in the order of these calls. The catalogue has to be first and the page
    // tree second, because "2 0 R" here and "1 0 R" in the trailer refer to them by number.
    objeto("<< /Type /Catalog /Pages 2 0 R >>");
    objeto("<< /Type /Pages /Kids [] /Count 0 /MediaBox [0 0 " + QByteArray::number(tamano.width()) + ' '
           + QByteArray::number(tamano.height()) + "] >>");
    const qsizetype inicioDeTabla = pdf.size();
    // The count includes the free entry 0, so two objects give 3. Each entry must take exactly 20
    // bytes, which is why a space precedes its newline.
    pdf += "xref\n0 " + QByteArray::number(qsizetype(posiciones.size() + 1)) + "\n0000000000 65535 f \n";
    for (const qsizetype p : posiciones)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(qsizetype(posiciones.size() + 1))
         + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(inicioDeTabla) + "\n%%EOF\n";
    return pdf;
}

} // namespace

QSizeF tamanoDePapel(const QString& papel)
{
    return papel == QStringLiteral("A4") ? QSizeF(595, 842) : QSizeF(612, 792);
}

QByteArray renderizar(const std::vector<Pagina>& paginas, const QString& papel)
{
    return renderizar(paginas, papel, {});
}

QByteArray renderizar(const std::vector<Pagina>& paginas, const QString& papel,
                      const std::function<void(int hechas, int total)>& avance)
{
    const QSizeF tamano = tamanoDePapel(papel);
    if (paginas.empty())
        return documentoSinPaginas(tamano);

    QByteArray datos;
    QBuffer buffer(&datos);
    if (!buffer.open(QIODevice::WriteOnly))
        throw ErrorDeRenderizado{QStringLiteral("No se pudo preparar el documento en memoria.")};
    {
        // The inner scope destroys the painter and the writer while the buffer still exists and
        // before datos is returned.
        QPdfWriter escritor(&buffer);
        escritor.setResolution(72);  // one unit of the painter is one PDF point
        // With zero margins the painter's origin is the corner of the paper, as the pages expect.
        escritor.setPageLayout(QPageLayout(QPageSize(tamano, QPageSize::Point), QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        escritor.setCreator(QString());
        // Printed pages are light whatever the application's appearance.
        std::optional<Apariencia::Forzado> claro;
        // The optional allows the object to be built only on this thread and still live past the
        // page loop.
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
            claro.emplace(Aspecto::claro);
        QPainter pintor;
        if (!pintor.begin(&escritor))
            throw ErrorDeRenderizado{QStringLiteral("No se pudo crear el documento PDF.")};
        bool primera = true;
        for (const Pagina& pagina : paginas) {
            // Beginning the painter already opens the first page; asking for a new one there would
            // leave a blank sheet in front.
            if (!primera && !escritor.newPage()) {
                pintor.end();
                throw ErrorDeRenderizado{QStringLiteral("No se pudo agregar una página al PDF.")};
            }
            primera = false;
            // Fonts, pens, transforms and the clip set by one page must not reach the next.
            pintor.save();
            pintor.setClipRect(QRectF(QPointF(0, 0), tamano));
            // An empty function yields a blank page, which still counts in the progress.
            if (pagina)
                pagina(pintor, tamano);
            pintor.restore();
            // The page number comes from the element's address within the vector, so the loop has
            // to iterate by reference; the third element gives 2 + 1 = 3.
            if (avance)
                avance(int(&pagina - paginas.data()) + 1, int(paginas.size()));
        }
        if (!pintor.end())
            throw ErrorDeRenderizado{QStringLiteral("No se pudo cerrar el documento PDF.")};
    }
    return datos;
}

} // namespace Informe
