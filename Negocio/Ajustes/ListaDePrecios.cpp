#include "Negocio/Ajustes/ListaDePrecios.h"

#include "Dominio/Comun/Escrito.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Importe.h"
#include "Dominio/Comun/Rango.h"
#include "Negocio/Archivo/Topes.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>

namespace ListaDePrecios {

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

std::optional<QString> decodificar(QByteArrayView bytes, QStringConverter::Encoding codificacion)
{
    QStringDecoder decodificador(codificacion, QStringConverter::Flag::Stateless);
    QString texto = decodificador.decode(bytes);
    if (decodificador.hasError())
        return std::nullopt;
    return texto;
}

// LF, VT, FF and CR are 0x0A to 0x0D, then NEL and the two Unicode separators. Nearly every
// character lies between CR and NEL: one comparison clears it.
bool esSalto(char16_t c)
{
    if (char16_t(c - 0x0E) < char16_t(0x85 - 0x0E))
        return false;
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool esBlanco(QChar c)
{
    if (c.unicode() < 0x80)
        return c == u' ' || c == u'\t';
    return c.category() == QChar::Separator_Space;
}

QStringView sinBlancos(QStringView texto)
{
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && esBlanco(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && esBlanco(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

bool tieneCifra(QStringView texto)
{
    return std::any_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A quote of a line or a key: cut short, and a control character (a NUL) shown as the
// replacement mark rather than drawn as nothing.
QString citar(QStringView texto)
{
    QString cita = Escrito::acortar(texto, largoDeUnaCita);
    for (QChar& c : cita)
        if (c.unicode() < 0x20 && c != u'\t')
            c = QChar(QChar::ReplacementCharacter);
    return cita;
}

// One field of a line: a view of the line, or, where two quotation marks inside it stand
// for one, its own text.
struct Campo {
    QStringView vista;
    QString propio;
    bool entreComillas = false;

    QStringView texto() const { return propio.isNull() ? vista : QStringView(propio); }
};

// The first three fields of a line (the rest are not read), or why the line cannot be cut.
struct Campos {
    std::array<Campo, 3> campo;
    int cuantos = 0;
    QString fallo;

    bool vacios() const
    {
        return std::all_of(campo.begin(), campo.begin() + cuantos, [](const Campo& c) { return c.texto().isEmpty(); });
    }
};

Campos partir(QStringView linea)
{
    Campos r;
    const qsizetype n = linea.size();
    qsizetype i = 0;
    while (r.cuantos < int(r.campo.size())) {
        while (i < n && esBlanco(linea.at(i)))
            ++i;
        Campo& campo = r.campo[size_t(r.cuantos++)];
        if (i < n && linea.at(i) == u'"') {
            campo.entreComillas = true;
            const qsizetype desde = ++i;
            qsizetype tramo = desde;  // where the text not yet copied to `propio` starts
            bool cerrado = false;
            for (; i < n; ++i) {
                if (linea.at(i) != u'"')
                    continue;
                if (i + 1 < n && linea.at(i + 1) == u'"') {
                    campo.propio += linea.mid(tramo, i + 1 - tramo);
                    tramo = ++i + 1;
                    continue;
                }
                if (!campo.propio.isNull())
                    campo.propio += linea.mid(tramo, i - tramo);
                else
                    campo.vista = linea.mid(desde, i - desde);
                cerrado = true;
                ++i;
                break;
            }
            if (!cerrado) {
                r.fallo = Idioma::traducir(QStringLiteral("Unas comillas abren un campo y no lo cierran."));
                return r;
            }
            while (i < n && esBlanco(linea.at(i)))
                ++i;
            if (i < n && linea.at(i) != u',') {
                r.fallo = Idioma::traducir(QStringLiteral("Tras las comillas que cierran un campo sigue texto sin una coma."));
                return r;
            }
        } else {
            qsizetype fin = linea.indexOf(u',', i);
            if (fin < 0)
                fin = n;
            campo.vista = sinBlancos(linea.mid(i, fin - i));
            i = fin;
        }
        if (i >= n)
            break;
        ++i;  // the comma
    }
    return r;
}

// The catalogue's keys by a plain hash of their UTF-16 units, with open addressing: a list
// looks up one key a line, and hashing and comparing through QHash cost more than reading
// the rest of the line.
class IndiceDeClaves {
public:
    explicit IndiceDeClaves(const std::vector<QString>& claves) : claves_(claves)
    {
        std::size_t n = 16;
        while (n < 2 * claves.size())
            n *= 2;
        ranuras_.assign(n, ninguna);
        for (std::size_t i = 0; i < claves.size(); ++i) {
            // Of two equal keys the later one holds the slot.
            std::size_t r = hash(claves[i]) & (n - 1);
            while (ranuras_[r] != ninguna && !igual(claves[ranuras_[r]], claves[i]))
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
            if (igual(claves_[i], clave))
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

    const std::vector<QString>& claves_;
    std::vector<std::size_t> ranuras_;
};

class Lector {
public:
    explicit Lector(const std::vector<QString>& claves) : indice_(claves), claves_(claves), lugar_(claves.size(), -1) {}

    void linea(QStringView linea, qint64 numero)
    {
        const auto rechazar = [&](const QString& motivo) {
            ++r_.rechazadas;
            if (r_.primerasRechazadas.size() < lineasNombradas)
                r_.primerasRechazadas.push_back({numero, citar(sinBlancos(linea)), motivo});
        };
        const bool primera = !visto_;
        // A NUL is no character of a price list: the bytes are damaged, or not this text.
        if (linea.contains(QChar(0))) {
            visto_ = true;
            return rechazar(Idioma::traducir(QStringLiteral("Tiene un carácter nulo.")));
        }
        const Campos c = partir(linea);
        if (c.fallo.isEmpty() && c.vacios())
            return;
        visto_ = true;
        if (!c.fallo.isEmpty())
            return rechazar(c.fallo);
        // A heading names its columns: no digit where the price goes.
        const QStringView textoDelPrecio = c.cuantos < 2 ? linea : c.campo[1].texto();
        if (primera && !tieneCifra(textoDelPrecio))
            return;
        if (c.cuantos < 2)
            return rechazar(Idioma::traducir(QStringLiteral("Le falta la coma entre la clave y el precio.")));

        const Importe::Lectura leido = Importe::leer(textoDelPrecio.toString());
        // An empty cell is told where prices go, as an emptied price field is.
        const bool vacia = Escrito::recortar(textoDelPrecio.toString()).isEmpty();
        if (!leido.valor && !vacia)
            return rechazar(leido.motivo);
        if (vacia || !Rangos::importe.admite(*leido.valor)) {
            const Importe::Marcas marcas = Importe::marcasEnUso();
            return rechazar(Idioma::formato(QStringLiteral("Tiene que estar entre %@ y %@%@"),
                                            {Importe::escribir(Rangos::importe.minimo, marcas),
                                             Importe::escribir(Rangos::importe.maximo, marcas), QStringLiteral(" $")}));
        }
        const double precio = *leido.valor;
        // "12,50" unquoted comes as a price of 12 and a supplier "50".
        if (c.cuantos > 2 && !c.campo[1].entreComillas && !c.campo[2].entreComillas && tieneCifra(c.campo[2].vista)
            && Importe::leer(c.campo[2].vista.toString()).valor)
            return rechazar(Idioma::formato(QStringLiteral("Una coma parte el precio: si es %@, escríbelo entre comillas."),
                                            {citar(c.campo[1].vista) + u',' + citar(c.campo[2].vista)}));
        const QStringView proveedor = c.cuantos > 2 ? c.campo[2].texto() : QStringView();
        if (proveedor.size() > Archivo::caracteresDeUnaLinea)
            return rechazar(Idioma::formato(QStringLiteral("Un nombre no pasa de %lld caracteres; este tiene %lld."),
                                            {qint64(Archivo::caracteresDeUnaLinea), qint64(proveedor.size())}));

        const QStringView clave = c.campo[0].texto();
        const auto i = indice_.buscar(clave);
        if (!i) {
            ++r_.sinCasar;
            if (r_.primerasSinCasar.size() < clavesNombradas)
                r_.primerasSinCasar.append(citar(clave));
            return;
        }
        Precio nuevo{claves_[*i], precio, proveedor.isEmpty() ? std::nullopt : std::optional(proveedor.toString())};
        if (lugar_[*i] < 0) {
            lugar_[*i] = qsizetype(r_.precios.size());
            r_.precios.push_back(std::move(nuevo));
        } else {
            r_.precios[size_t(lugar_[*i])] = std::move(nuevo);
        }
        ++r_.lineas;
    }

    Lectura resultado() && { return std::move(r_); }

private:
    IndiceDeClaves indice_;
    const std::vector<QString>& claves_;
    std::vector<qsizetype> lugar_;
    bool visto_ = false;
    Lectura r_;
};

} // namespace

std::optional<QString> texto(const QByteArray& bytes)
{
    const QByteArrayView todo(bytes);
    if (todo.startsWith("\xEF\xBB\xBF"))
        return decodificar(todo.sliced(3), QStringConverter::Utf8);
    if (todo.startsWith("\xFF\xFE"))
        return decodificar(todo.sliced(2), QStringConverter::Utf16LE);
    if (todo.startsWith("\xFE\xFF"))
        return decodificar(todo.sliced(2), QStringConverter::Utf16BE);
    if (auto utf8 = decodificar(todo, QStringConverter::Utf8))
        return utf8;
    return leerWindows1252(bytes);
}

Lectura leer(QStringView texto, const std::vector<QString>& claves)
{
    Lector lector(claves);
    const char16_t* const letras = texto.utf16();
    const qsizetype n = texto.size();
    qint64 numero = 0;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && !esSalto(letras[i]))
            continue;
        lector.linea(texto.mid(inicio, i - inicio), ++numero);
        // CR LF ends one line.
        if (i + 1 < n && letras[i] == u'\r' && letras[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    return std::move(lector).resultado();
}

} // namespace ListaDePrecios
