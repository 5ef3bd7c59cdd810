// The catalogue page's import of a supplier's price list.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Negocio/Ajustes/Ajustes.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

#include <cmath>

namespace {

// Windows-1252 where it differs from Latin-1; zero marks the five bytes it leaves undefined.
constexpr char16_t de1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

std::optional<QString> leerWindows1252(const QByteArray& bytes)
{
    QString texto;
    texto.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80 || b >= 0xA0) {
            texto.append(QChar(b));
            continue;
        }
        if (de1252[b - 0x80] == 0)
            return std::nullopt;
        texto.append(QChar(de1252[b - 0x80]));
    }
    return texto;
}

std::optional<QString> leerTexto(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError())
        return texto;
    return leerWindows1252(bytes);
}

bool esSalto(QChar c)
{
    switch (c.unicode()) {
    case u'\n': case u'\r': case 0x0B: case 0x0C: case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// CR LF counts once; the empty piece between them is dropped like any blank line.
QStringList lineas(const QString& texto)
{
    QStringList r;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= texto.size(); ++i) {
        if (i < texto.size() && !esSalto(texto.at(i)))
            continue;
        if (i > inicio)
            r.append(texto.mid(inicio, i - inicio));
        inicio = i + 1;
    }
    return r;
}

bool sobra(QChar c) { return c == u'"' || c == u'$' || c == u'\t' || c.category() == QChar::Separator_Space; }

QString limpiar(const QString& campo)
{
    qsizetype inicio = 0, fin = campo.size();
    while (inicio < fin && sobra(campo.at(inicio)))
        ++inicio;
    while (fin > inicio && sobra(campo.at(fin - 1)))
        --fin;
    return campo.mid(inicio, fin - inicio);
}

} // namespace

QString AjustesFacade::fechaDeImportacion(const QDate& dia)
{
    return QLocale(QStringLiteral("es_MX")).toString(dia, QStringLiteral("MMM yyyy")).remove(u'.').toLower();
}

void AjustesFacade::importarPreciosDe(const QString& ruta)
{
    QFile archivo(ruta);
    std::optional<QString> texto;
    if (archivo.open(QIODevice::ReadOnly))
        texto = leerTexto(archivo.readAll());
    if (!texto) {
        fijarAviso(QStringLiteral("No se pudo leer %1.").arg(QFileInfo(ruta).fileName()));
        return;
    }

    const QString fecha = fechaDeImportacion(QDate::currentDate());
    QSet<QString> claves;
    for (const Material& m : Catalogo::fabrica())
        claves.insert(m.id);
    std::map<QString, Catalogo::PrecioPropio> precios;
    qint64 actualizados = 0, negativos = 0, noFinitos = 0;
    QStringList sinCasar;
    for (const QString& linea : lineas(*texto)) {
        QStringList campos = linea.split(u',');
        if (campos.size() < 2)
            continue;
        for (QString& campo : campos)
            campo = limpiar(campo);
        bool esNumero = false;
        const double precio = QString(campos[1]).remove(u' ').toDouble(&esNumero);
        if (!esNumero)
            continue;
        // The settings refuse these; say so rather than fail the whole save.
        if (!std::isfinite(precio)) {
            ++noFinitos;
            continue;
        }
        if (precio < 0) {
            ++negativos;
            continue;
        }
        const QString& clave = campos[0];
        if (!claves.contains(clave)) {
            sinCasar.append(clave);
            continue;
        }
        std::optional<QString> proveedor;
        if (campos.size() > 2 && !campos[2].isEmpty())
            proveedor = campos[2];
        precios[clave] = Catalogo::PrecioPropio{precio, fecha, proveedor, std::nullopt};
        ++actualizados;
    }
    // One write for the whole list: a save per line would make a long list crawl.
    if (!precios.empty()) {
        const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
            for (auto& [clave, precio] : precios)
                d.preciosPropios[clave] = std::move(precio);
        });
        if (!escrito)
            return; // the settings' error is already the notice
    }

    QString aviso = QStringLiteral("Se actualizaron %1 precios.").arg(actualizados);
    if (!sinCasar.isEmpty())
        aviso += QStringLiteral(" No casaron %1 claves: %2.").arg(sinCasar.size()).arg(sinCasar.mid(0, 4).join(u", "));
    if (negativos > 0)
        aviso += QStringLiteral(" Se omitieron %1 líneas con precio negativo.").arg(negativos);
    if (noFinitos > 0)
        aviso += QStringLiteral(" Se omitieron %1 líneas con un precio que no es un número finito.").arg(noFinitos);
    // The prices are in the record but did not reach the disk: that must stay visible.
    if (actualizados > 0 && !ajustes_.error().isEmpty())
        aviso = QStringLiteral("No se pudo guardar el ajuste: %1. ").arg(ajustes_.error()) + aviso;
    fijarAviso(aviso);
}
