// The catalogue page's import of a supplier's price list.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Archivos/ArchivoNombrado.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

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

// LF, VT, FF and CR are 0x0A to 0x0D, then NEL and the two Unicode separators. Nearly every
// character lies between CR and NEL: one comparison clears it.
bool esSalto(char16_t c)
{
    if (char16_t(c - 0x0E) < char16_t(0x85 - 0x0E))
        return false;
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool sobra(QChar c)
{
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'"' || c == u'$' || c == u'\t';
    return c.category() == QChar::Separator_Space;
}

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

// The catalogue's keys by a plain hash of their UTF-16 units, with open addressing: a list
// looks up one key a line, and hashing and comparing through QHash cost more than reading
// the rest of the line.
class IndiceDeClaves {
public:
    explicit IndiceDeClaves(const std::vector<Material>& catalogo) : catalogo_(catalogo)
    {
        std::size_t n = 16;
        while (n < 2 * catalogo.size())
            n *= 2;
        ranuras_.assign(n, ninguna);
        for (std::size_t i = 0; i < catalogo.size(); ++i) {
            // Of two equal keys the later one holds the slot.
            std::size_t r = hash(catalogo[i].id) & (n - 1);
            while (ranuras_[r] != ninguna && !igual(catalogo[ranuras_[r]].id, catalogo[i].id))
                r = (r + 1) & (n - 1);
            ranuras_[r] = i;
        }
    }

    std::optional<std::size_t> buscar(QStringView clave) const
    {
        const std::size_t n = ranuras_.size();
        for (std::size_t r = hash(clave) & (n - 1);; r = (r + 1) & (n - 1)) {
            const std::size_t i = ranuras_[r];
            if (i == ninguna)
                return std::nullopt;
            if (igual(catalogo_[i].id, clave))
                return i;
        }
    }

private:
    static constexpr std::size_t ninguna = std::size_t(-1);
    static std::size_t hash(QStringView texto)
    {
        std::uint64_t h = 14695981039346656037ULL;
        for (qsizetype k = 0; k < texto.size(); ++k) {
            h ^= texto.utf16()[k];
            h *= 1099511628211ULL;
        }
        return std::size_t(h ^ (h >> 29));
    }
    static bool igual(QStringView a, QStringView b)
    {
        return a.size() == b.size() && std::equal(a.utf16(), a.utf16() + a.size(), b.utf16());
    }

    const std::vector<Material>& catalogo_;
    std::vector<std::size_t> ranuras_;
};

// The last accepted line of one catalogue key; its supplier is a view into the file's text
// and becomes a string only once, for the line that wins.
struct Aceptado {
    double precio = 0;
    QStringView proveedor;
    bool hay = false;
};

} // namespace

QString AjustesFacade::fechaDeImportacion(const QDate& dia)
{
    return QLocale(QStringLiteral("es_MX")).toString(dia, QStringLiteral("MMM yyyy")).remove(u'.').toLower();
}

AjustesFacade::ListaLeida AjustesFacade::leerListaDePrecios(const QString& ruta)
{
    auto leido = ArchivoNombrado::leer(ruta, bytesMaximosDeUnaLista);
    if (const auto* motivo = std::get_if<QString>(&leido))
        return {std::nullopt, *motivo};
    std::optional<QString> texto = leerTexto(std::get<QByteArray>(leido));
    if (!texto)
        return {std::nullopt, Idioma::formato(QStringLiteral("No se pudo leer «%@»."), {ruta})};
    return {std::move(texto), QString()};
}

void AjustesFacade::importarPreciosDe(const QString& ruta)
{
    QPointer<AjustesFacade> yo(this);
    QThreadPool::globalInstance()->start([yo, ruta] {
        ListaLeida lista = leerListaDePrecios(ruta);
        // Back on the window's thread, where the model lives and may have gone meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [yo, lista = std::move(lista)] {
                if (yo)
                    yo->aplicarListaDePrecios(lista);
            },
            Qt::QueuedConnection);
    });
}

void AjustesFacade::aplicarListaDePrecios(const ListaLeida& lista)
{
    // Told last, whatever came of it.
    const std::shared_ptr<void> alFinal(nullptr, [this](void*) { emit preciosImportados(); });
    if (!lista.texto) {
        fijarAviso(lista.motivo, Aviso::Tono::mal);
        return;
    }
    const std::optional<QString>& texto = lista.texto;

    const QString fecha = fechaDeImportacion(QDate::currentDate());
    // Each catalogue key maps to its slot; a line's key is looked up as a view of the
    // line's characters, so a long list copies nothing it does not keep.
    const std::vector<Material> catalogo = Catalogo::fabrica();
    const IndiceDeClaves indice(catalogo);
    std::vector<Aceptado> aceptados(catalogo.size());
    qint64 actualizados = 0, negativos = 0, noFinitos = 0, noCasaron = 0;
    QStringList primerosSinCasar; // the notice names four
    const QStringView todo(*texto);
    const char16_t* const letras = todo.utf16();
    // One pass finds both the line ends and the first three commas of each line.
    qsizetype inicio = 0;
    std::array<qsizetype, 3> comas{};
    int hayComas = 0;
    for (qsizetype i = 0; i <= todo.size(); ++i) {
        if (i < todo.size()) {
            const char16_t c = letras[i];
            if (c == u',') {
                if (hayComas < 3)
                    comas[size_t(hayComas++)] = i;
                continue;
            }
            if (!esSalto(c))
                continue;
        }
        // CR LF counts once; the empty piece between them is dropped like any blank line.
        const qsizetype fin = i;
        const int cortes = hayComas;
        hayComas = 0;
        const qsizetype desde = inicio;
        inicio = i + 1;
        // Fewer than two fields (no comma): skipped.
        if (cortes == 0)
            continue;
        const auto campo = [&](int n) {
            const qsizetype a = n == 0 ? desde : comas[size_t(n - 1)] + 1;
            const qsizetype b = n < cortes ? comas[size_t(n)] : fin;
            return limpiar(todo.mid(a, b - a));
        };
        const auto leido = numero(campo(1));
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
        const QStringView clave = campo(0);
        const auto it = indice.buscar(clave);
        if (!it) {
            ++noCasaron;
            if (primerosSinCasar.size() < 4)
                primerosSinCasar.append(clave.toString());
            continue;
        }
        aceptados[size_t(*it)] = {precio, cortes >= 2 ? campo(2) : QStringView(), true};
        ++actualizados;
    }
    // One write for the whole list: a save per line would make a long list crawl.
    if (actualizados > 0) {
        const bool escrito = ajustes_.cambiar([&](Ajustes::Datos& d) {
            for (size_t i = 0; i < catalogo.size(); ++i) {
                const Aceptado& a = aceptados[i];
                if (!a.hay)
                    continue;
                std::optional<QString> proveedor;
                if (!a.proveedor.isEmpty())
                    proveedor = a.proveedor.toString();
                d.preciosPropios[catalogo[i].id] = Catalogo::PrecioPropio{a.precio, fecha, std::move(proveedor), std::nullopt};
            }
        });
        if (!escrito)
            return; // the settings' error is already the notice
    }

    // Each count agrees in number: a single one has its own text.
    QString aviso = actualizados == 1 ? Idioma::traducir(QStringLiteral("Se actualizó 1 precio."))
                                      : Idioma::traducir(QStringLiteral("Se actualizaron %1 precios.")).arg(actualizados);
    if (noCasaron == 1)
        aviso += Idioma::traducir(QStringLiteral(" No casó 1 clave: %1.")).arg(primerosSinCasar.join(u", "));
    else if (noCasaron > 1)
        aviso += Idioma::traducir(QStringLiteral(" No casaron %1 claves: %2.")).arg(QString::number(noCasaron), primerosSinCasar.join(u", "));
    if (negativos == 1)
        aviso += Idioma::traducir(QStringLiteral(" Se omitió 1 línea con precio negativo."));
    else if (negativos > 1)
        aviso += Idioma::traducir(QStringLiteral(" Se omitieron %1 líneas con precio negativo.")).arg(negativos);
    if (noFinitos == 1)
        aviso += Idioma::traducir(QStringLiteral(" Se omitió 1 línea con un precio que no es un número finito."));
    else if (noFinitos > 1)
        aviso += Idioma::traducir(QStringLiteral(" Se omitieron %1 líneas con un precio que no es un número finito.")).arg(noFinitos);
    Aviso::Tono tono = noCasaron + negativos + noFinitos > 0 ? Aviso::Tono::cuidado : Aviso::Tono::bien;
    // The prices are in the record but did not reach the disk: that must stay visible.
    if (actualizados > 0 && !ajustes_.error().isEmpty()) {
        aviso = Idioma::traducir(QStringLiteral("No se pudo guardar el ajuste: %1. ")).arg(ajustes_.error()) + aviso;
        tono = Aviso::Tono::mal;
    }
    fijarAviso(aviso, tono);
}
