// The catalogue page's import of a supplier's price list.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Negocio/Ajustes/Ajustes.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <cmath>
#include <set>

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

bool sobra(QChar c) { return c == u'"' || c == u'$' || c == u'\t' || c.category() == QChar::Separator_Space; }

QStringView limpiar(QStringView campo)
{
    qsizetype inicio = 0, fin = campo.size();
    while (inicio < fin && sobra(campo.at(inicio)))
        ++inicio;
    while (fin > inicio && sobra(campo.at(fin - 1)))
        --fin;
    return campo.mid(inicio, fin - inicio);
}

// A price written with a point, digits grouped by spaces or not, optionally signed or in
// exponent form ("inf" and "nan" read too, and are refused by the caller).
std::optional<double> numero(QStringView texto)
{
    char cifras[64];
    qsizetype n = 0;
    for (QChar c : texto) {
        if (c == u' ')
            continue;
        if (c.unicode() > 127 || n == qsizetype(sizeof cifras))
            return std::nullopt;
        cifras[n++] = char(c.unicode());
    }
    const char* inicio = cifras;
    if (n > 0 && cifras[0] == '+')
        ++inicio;
    double valor = 0;
    const auto [fin, error] = std::from_chars(inicio, cifras + n, valor);
    if (error != std::errc() || fin != cifras + n || inicio == cifras + n)
        return std::nullopt;
    return valor;
}

// Field `n` (0-based) of a comma-separated line, cleaned; none when the line has fewer.
std::optional<QStringView> campo(QStringView linea, int n)
{
    qsizetype inicio = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype coma = linea.indexOf(u',', inicio);
        if (coma < 0)
            return std::nullopt;
        inicio = coma + 1;
    }
    const qsizetype fin = linea.indexOf(u',', inicio);
    return limpiar(linea.mid(inicio, fin < 0 ? linea.size() - inicio : fin - inicio));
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
    // Keys and prices are looked up by view: a long list makes no copy of a line it skips.
    std::set<QString, std::less<>> claves;
    for (const Material& m : Catalogo::fabrica())
        claves.insert(m.id);
    std::map<QString, Catalogo::PrecioPropio, std::less<>> precios;
    qint64 actualizados = 0, negativos = 0, noFinitos = 0;
    QStringList sinCasar;
    const QStringView todo(*texto);
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= todo.size(); ++i) {
        if (i < todo.size() && !esSalto(todo.at(i)))
            continue;
        // CR LF counts once; the empty piece between them is dropped like any blank line.
        const QStringView linea = todo.mid(inicio, i - inicio);
        inicio = i + 1;
        const auto clave = campo(linea, 0);
        const auto textoDelPrecio = campo(linea, 1);
        if (!textoDelPrecio)
            continue;
        const auto leido = numero(*textoDelPrecio);
        if (!leido)
            continue;
        const double precio = *leido;
        // The settings refuse these; say so rather than fail the whole save.
        if (!std::isfinite(precio)) {
            ++noFinitos;
            continue;
        }
        if (precio < 0) {
            ++negativos;
            continue;
        }
        if (claves.find(*clave) == claves.end()) {
            sinCasar.append(clave->toString());
            continue;
        }
        std::optional<QString> proveedor;
        if (const auto p = campo(linea, 2); p && !p->isEmpty())
            proveedor = p->toString();
        auto it = precios.find(*clave);
        if (it == precios.end())
            it = precios.emplace(clave->toString(), Catalogo::PrecioPropio{}).first;
        it->second = Catalogo::PrecioPropio{precio, fecha, std::move(proveedor), std::nullopt};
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
