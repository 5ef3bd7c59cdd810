/*
 * Gathers what several report pages share: preparing values for charts and text, filling
 * translated formats, and placing the signature block. Missing values keep their place, as NaN in
 * a series and as an invalid QVariant in a format, so that bands and placeholders stay matched by
 * position.
 */
#include "Pantallas/Informe/Contenidos.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Informe/PaginaDelInforme.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QRegularExpression>

#include <cmath>

namespace Contenidos {

QColor marca()
{
    // The colour is packed as 0xRRGGBB: a red byte of 0x33 gives 51 / 255 = 0.2.
    const quint32 hex = Fichas::Papel::marcaHex();
    return QColor::fromRgbF(float((hex >> 16) & 0xFF) / 255.f, float((hex >> 8) & 0xFF) / 255.f,
                            float(hex & 0xFF) / 255.f);
}

QString nombreDeUso(UsoDelCuarto uso)
{
    return nombre(uso);
}

std::vector<double> serie(const std::optional<MediasPorBanda>& medias)
{
    std::vector<double> valores;
    if (!medias)
        return valores;
    for (const auto& v : *medias)
        valores.push_back(v && std::isfinite(*v) ? *v : std::nan(""));
    return valores;
}

std::vector<double> promesaDibujable(std::vector<double> valores, const EntradaDelInforme& e)
{
    // Bands are blanked rather than removed, since a value's index is its band. With `desde` at
    // 100, a band at 80 Hz becomes NaN and one at 100 Hz stays.
    for (size_t i = 0; i < valores.size() && i < Bandas::centros.size(); ++i)
        if (Bandas::centros[i] < e.promesa.desde)
            valores[i] = std::nan("");
    return valores;
}

QVariant numero(std::optional<double> valor)
{
    return valor && std::isfinite(*valor) ? QVariant(*valor) : QVariant();
}

// "%+.1f dB (%.0f%%)" with 2.34 and 50 gives "+2.3 dB (50%)". Anything the pattern does not match,
// such as "%d", is copied as it stands and takes no value.
QString rellenar(const QString& formato, const std::vector<QVariant>& valores)
{
    static const QRegularExpression marca(QStringLiteral("%(\\+?)\\.(\\d)f|%%|%@"));
    QString resultado;
    qsizetype desde = 0;
    size_t siguiente = 0;
    auto it = marca.globalMatch(formato);
    while (it.hasNext()) {
        const auto m = it.next();
        resultado += formato.mid(desde, m.capturedStart() - desde);
        desde = m.capturedEnd();
        if (m.captured() == QStringLiteral("%%")) {
            resultado += u'%';
            continue;
        }
        // Running out of values is not an error: a number then prints the dash and "%@" prints
        // nothing.
        const QVariant valor = siguiente < valores.size() ? valores[siguiente] : QVariant();
        ++siguiente;
        if (m.captured() == QStringLiteral("%@")) {
            resultado += valor.toString();
            continue;
        }
        bool ok = false;
        const double x = valor.toDouble(&ok);
        if (!valor.isValid() || !ok || !std::isfinite(x)) {
            resultado += QStringLiteral("—");
            continue;
        }
        const QByteArray f = "%" + m.captured(1).toLatin1() + "." + m.captured(2).toLatin1() + "f";
        resultado += QString::asprintf(f.constData(), x);
    }
    resultado += formato.mid(desde);
    return resultado;
}

QString conValores(const QString& formatoEspanol, const std::vector<QVariant>& valores)
{
    // Values are matched by order, so a translation must keep the placeholders in the order of the
    // Spanish text.
    return Idioma::hecho(rellenar(Idioma::traducir(formatoEspanol), valores));
}

double altoDeFirma(Hoja& h)
{
    // The 50 must match the space that firma adds, or a caller reserving this height would see the
    // block split off.
    return 50 + h.pagina.altoDeFirma(h.c.pintor(), h.c.ancho());
}

void firma(Hoja& h)
{
    h.c.espacio(50);
    const double ancho = h.c.ancho();
    h.c.bloque(h.pagina.altoDeFirma(h.c.pintor(), ancho),
               [&h, ancho](QPainter& pintor, QPointF esquina) { h.pagina.firma(pintor, esquina, ancho); });
}

} // namespace Contenidos
