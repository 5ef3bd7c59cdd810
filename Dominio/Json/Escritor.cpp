/*
 * Writes indented JSON straight into a byte buffer that grows as needed. Each open object or list
 * has a frame on pila_; a key, or a value in a list, first places its separator and indentation,
 * and miembros_ records where each member's text begins and ends. When keys arrive out of order,
 * cerrar has ordenar rearrange those spans, so callers may write them in any order. A key has to
 * precede its value, and opens and closes have to match. While testigo_ is set, keys, opens and
 * closes go to it instead of the buffer.
 */
#include "Dominio/Json/Escritor.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace Json {

namespace {

// True when the text can be copied at one byte per character, so its size is known beforehand. The
// slash counts as an escape because escribirTexto writes it with a backslash.
bool sinEscapes(QStringView texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\' || u == '/')
            return false;
    }
    return true;
}

char* anexarEntero(char* destino, qint64 entero)
{
    return std::to_chars(destino, destino + 24, entero).ptr;
}

// Powers of ten up to 1e22 are exact as doubles, which the read-back test in anexarFraccionCorta
// depends on.
constexpr double kPotencias[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Constant divisors, which compile to multiplications.
template <int paso, qint64 potencia>
void quitarCeros(qint64& cifras, int& decimales)
{
    if (decimales >= paso && cifras % potencia == 0) {
        cifras /= potencia;
        decimales -= paso;
    }
}

// A fraction that reads back from 15 significant digits, as measured and typed figures
// usually do, written without the general shortest-digits search; nullptr otherwise.
// Fifteen-digit decimals lie far wider apart than doubles, so at most one of them reads
// back to the value: with its trailing zeros removed it is the shortest form. The general
// layout is the fixed one from 1e-4 up to 1e6.
char* anexarFraccionCorta(char* destino, double valor)
{
    const double a = std::fabs(valor);
    if (!(a >= 1e-4 && a < 1e6))
        return nullptr;
    int exponente = 0; // of the leading digit; a wrong guess only loses the short way
    if (a >= 1) {
        while (exponente < 5 && a >= kPotencias[exponente + 1])
            ++exponente;
    } else {
        exponente = -1;
        while (exponente > -4 && a * kPotencias[-exponente] < 1)
            --exponente;
    }
    // Enough decimals for 15 significant digits. 2.5 has exponente 0, so 14 decimals and cifras
    // 250000000000000; the zeros then come off in steps of 8, 4 and 1, leaving 25 with one
    // decimal.
    int decimales = 14 - exponente;
    const double escala = kPotencias[decimales];
    auto cifras = static_cast<qint64>(a * escala + 0.5);
    // Both operands are exact, so the quotient is what the text reads back as.
    if (cifras >= qint64(1e15) || double(cifras) / escala != a)
        return nullptr;
    // Trailing zeros go in steps of 8, 4, 2 and 1: fewer than 15 of them, and no more
    // than there are decimals.
    quitarCeros<8, 100000000>(cifras, decimales);
    quitarCeros<4, 10000>(cifras, decimales);
    quitarCeros<2, 100>(cifras, decimales);
    quitarCeros<1, 10>(cifras, decimales);
    if (decimales == 0)
        return nullptr;
    char texto[24];
    const int largo = int(std::to_chars(texto, texto + sizeof texto, cifras).ptr - texto);
    char* p = destino;
    if (valor < 0)
        *p++ = '-';
    if (largo > decimales) {
        std::memcpy(p, texto, size_t(largo - decimales));
        p += largo - decimales;
        *p++ = '.';
        std::memcpy(p, texto + largo - decimales, size_t(decimales));
        return p + decimales;
    }
    *p++ = '0';
    *p++ = '.';
    // With no digits left of the point, zeros fill the gap: 0.05 has cifras 5 and two decimals, so
    // one zero goes before the 5.
    std::memset(p, '0', size_t(decimales - largo));
    p += decimales - largo;
    std::memcpy(p, texto, size_t(largo));
    return p + largo;
}

// Whole values within the range of a 64-bit integer are written with all their digits,
// the others in the shortest form that reads back to the same double, in fixed notation
// from 1e-4 up to 1e6 and in scientific notation beyond.
char* anexarNumero(char* destino, double valor)
{
    if (!std::isfinite(valor))
        throw ErrorDeEscritura{QStringLiteral("un número no es finito")};
    constexpr double limite = 9223372036854775808.0; // 2^63
    // The range is tested before the cast, which is undefined for a double that does not fit in
    // qint64. Both bounds are strict, since 2^63 itself does not fit. Negative zero comes out as
    // 0.
    if (valor > -limite && valor < limite && valor == std::trunc(valor))
        return anexarEntero(destino, static_cast<qint64>(valor));
    if (char* fin = anexarFraccionCorta(destino, valor))
        return fin;
    return std::to_chars(destino, destino + 32, valor, std::chars_format::general).ptr;
}

} // namespace

Escritor::Escritor(qsizetype reserva) : Escritor(QByteArray(), reserva) {}

Escritor::Escritor(QByteArray lienzo, qsizetype reserva) : salida_(std::move(lienzo))
{
    reserva = std::max<qsizetype>(reserva, 64);
    // The given buffer is reused only when nobody else shares it, since writing would otherwise
    // copy it, and when it is large enough. It is stretched to its full capacity because writing
    // goes through base_.
    if (salida_.isDetached() && salida_.capacity() >= reserva) {
        capacidad_ = salida_.capacity();
        salida_.resize(capacidad_);
        base_ = salida_.data();
    } else {
        salida_ = QByteArray();
        crecer(reserva);
    }
    pila_.reserve(16);
    miembros_.reserve(64);
}

// At least doubles, so that repeated growth stays cheap. Resizing may move the bytes, so base_ is
// fetched again, and pointers into the buffer taken before this call are no longer good.
void Escritor::crecer(qsizetype largo)
{
    capacidad_ = std::max(2 * capacidad_, largo_ + largo + 1024);
    salida_.resize(capacidad_);
    base_ = salida_.data();
}

QByteArray Escritor::tomar()
{
    salida_.truncate(largo_);
    QByteArray texto = std::move(salida_);
    salida_ = QByteArray();
    base_ = nullptr;
    largo_ = capacidad_ = 0;
    return texto;
}

QByteArray Recuerdo::soltarTexto() &&
{
    tablas_.clear();
    QByteArray texto = std::exchange(texto_, QByteArray());
    // A text that someone else still holds comes back as an empty array, because the constructor
    // of Escritor could not reuse a shared buffer anyway.
    return texto.isDetached() ? texto : QByteArray();
}

std::pair<QByteArray, Recuerdo> Escritor::tomarConRecuerdo()
{
    Recuerdo recuerdo = std::exchange(nuevo_, Recuerdo());
    recuerdo.texto_ = tomar();
    // The pair's first half is copied before recuerdo is moved into the second. Both then share
    // the same bytes, so soltarTexto gives them up only once the other copy is gone.
    return {recuerdo.texto_, std::move(recuerdo)};
}

void Escritor::sangrar(qsizetype nivel)
{
    std::memset(hueco(nivel * 2), ' ', size_t(nivel * 2));
}

void Escritor::nuevaLinea(bool coma)
{
    static constexpr char kSangria[] = ",\n                                                              ";
    constexpr qsizetype kFijo = sizeof kSangria - 1;
    const qsizetype largo = 1 + coma + qsizetype(pila_.size()) * 2;
    // The quick way copies kFijo - 1 bytes whatever the depth, so the buffer needs that much room
    // and the line must be shorter than the pattern. With a comma at depth 2, largo is 6. Deeper
    // lines are built piece by piece.
    if (largo >= kFijo || capacidad_ - largo_ < kFijo) {
        char* p = hueco(largo);
        if (coma)
            *p++ = ',';
        *p = '\n';
        std::memset(p + 1, ' ', size_t(largo - 1 - coma));
        return;
    }
    // A copy of fixed size is a few wide stores; the bytes past the line are overwritten.
    std::memcpy(base_ + largo_, kSangria + !coma, kFijo - 1);
    largo_ += largo;
}

void Escritor::antesDeValor()
{
    if (pila_.empty())
        return;
    Marco& marco = pila_.back();
    if (marco.esObjeto)
        return; // the key has placed the value
    nuevaLinea(marco.cuantos++ > 0);
}

// Only the pointer to the key is kept, not its bytes, and ordenar reads it when the object closes.
// The key therefore has to stay alive until then.
void Escritor::nuevoMiembro(const char* clave, qsizetype largo)
{
    Q_ASSERT(!pila_.empty() && pila_.back().esObjeto);
    Marco& marco = pila_.back();
    if (marco.cuantos) {
        // The previous member ends here, before the separator, so its span can be moved without a
        // comma. Comparing with just the previous key is enough: one step down in the sequence
        // means the object needs sorting.
        miembros_.back().fin = largo_;
        const Miembro& anterior = miembros_.back();
        const auto previa = std::string_view(anterior.clave, size_t(anterior.largoDeClave));
        if (std::string_view(clave, size_t(largo)) < previa)
            marco.desordenado = true;
    }
    nuevaLinea(marco.cuantos++ > 0);
    // The member starts at its indentation, after the separator.
    miembros_.push_back({clave, largo, largo_ - qsizetype(pila_.size()) * 2, 0});
}

Escritor& Escritor::clave(const char* ascii, qsizetype largo)
{
    if (testigo_) {
        testigo_->clave(QLatin1StringView(ascii, largo));
        return *this;
    }
    nuevoMiembro(ascii, largo);
    if (std::none_of(ascii, ascii + largo, [](char c) { return uchar(c) < 0x20 || uchar(c) >= 0x80 || c == '"' || c == '\\' || c == '/'; })) {
        char* p = hueco(largo + 5);
        *p++ = '"';
        std::memcpy(p, ascii, size_t(largo));
        std::memcpy(p + largo, "\" : ", 4);
    } else {
        escribirTexto(QString::fromLatin1(ascii, largo));
        anexar(" : ", 3);
    }
    return *this;
}

Escritor& Escritor::clave(QStringView clave)
{
    if (testigo_) {
        testigo_->clave(clave);
        return *this;
    }
    // Raw UTF-8 compares in code-point order, which is the order the keys are written in.
    const QByteArray& utf8 = clavesPropias_.emplace_back(clave.toUtf8());
    // The UTF-8 copy stays in clavesPropias_ until the object closes, because nuevoMiembro keeps a
    // pointer to it.
    nuevoMiembro(utf8.constData(), utf8.size());
    escribirTexto(clave);
    anexar(" : ", 3);
    return *this;
}

void Escritor::abrir(bool esObjeto, char signo)
{
    if (testigo_) {
        testigo_->abrir(esObjeto);
        return;
    }
    antesDeValor();
    anexar(signo);
    // The frame notes how long miembros_ and clavesPropias_ are now, so that cerrar can cut both
    // back to what the enclosing levels had.
    pila_.push_back({esObjeto, false, 0, qsizetype(miembros_.size()), clavesPropias_.size()});
}

void Escritor::cerrar(char signo)
{
    if (testigo_) {
        testigo_->cerrar();
        return;
    }
    const Marco marco = pila_.back();
    if (marco.cuantos == 0) {
        anexar(signo);
    } else {
        if (marco.esObjeto) {
            // No further key follows to end the last member, so its end is set here, before any
            // sorting.
            miembros_.back().fin = largo_;
            if (marco.desordenado)
                ordenar(marco);
        }
        anexar('\n');
        sangrar(qsizetype(pila_.size()) - 1);
        anexar(signo);
    }
    // Dropping the inner members leaves the enclosing object's own latest member at the back,
    // where nuevoMiembro and cerrar expect it.
    miembros_.resize(size_t(marco.primerMiembro));
    clavesPropias_.resize(marco.clavesPropias);
    pila_.pop_back();
}

void Escritor::ordenar(const Marco& marco)
{
    const auto primero = miembros_.begin() + marco.primerMiembro;
    std::vector<Miembro> orden(primero, miembros_.end());
    const auto claveDe = [](const Miembro& m) { return std::string_view(m.clave, size_t(m.largoDeClave)); };
    // A stable sort keeps repeated keys in the order they were written.
    std::stable_sort(orden.begin(), orden.end(), [&](const Miembro& a, const Miembro& b) { return claveDe(a) < claveDe(b); });
    const qsizetype desde = primero->inicio;
    // The copied texts in there move: they are no longer told apart.
    while (!copiados_.empty() && copiados_.back().first >= desde)
        copiados_.pop_back();
    for (auto& [tipo, tabla] : nuevo_.tablas_)
        tabla->olvidarDesde(desde);
    // A real copy, because the members are written back over the same bytes. The spans hold no
    // separators, so these are added again, and the total length comes out as it was.
    const QByteArray copia(base_ + desde, largo_ - desde);
    largo_ = desde;
    for (size_t i = 0; i < orden.size(); ++i) {
        if (i)
            anexar(",\n", 2);
        anexar(copia.constData() + (orden[i].inicio - desde), orden[i].fin - orden[i].inicio);
    }
}

void Escritor::abrirObjeto()
{
    abrir(true, '{');
}

void Escritor::cerrarObjeto()
{
    Q_ASSERT(testigo_ || (!pila_.empty() && pila_.back().esObjeto));
    cerrar('}');
}

void Escritor::abrirLista()
{
    abrir(false, '[');
}

void Escritor::cerrarLista()
{
    Q_ASSERT(testigo_ || (!pila_.empty() && !pila_.back().esObjeto));
    cerrar(']');
}

void Escritor::nulo()
{
    if (alTestigo())
        return;
    antesDeValor();
    anexar("null", 4);
}

void Escritor::booleano(bool valor)
{
    if (alTestigo())
        return;
    antesDeValor();
    if (valor)
        anexar("true", 4);
    else
        anexar("false", 5);
}

void Escritor::entero(qint64 valor)
{
    if (alTestigo())
        return;
    antesDeValor();
    // Room is asked for the longest integer, then largo_ is set back to where the digits really
    // end. numero does the same with 32 bytes.
    char* p = hueco(24);
    largo_ = anexarEntero(p, valor) - base_;
}

void Escritor::numero(double valor)
{
    if (alTestigo())
        return;
    antesDeValor();
    char* p = hueco(32);
    largo_ = anexarNumero(p, valor) - base_;
}

QByteArray Escritor::textoDeNumero(double valor)
{
    char cifras[32];
    return QByteArray(cifras, anexarNumero(cifras, valor) - cifras);
}

void Escritor::texto(QStringView valor)
{
    if (alTestigo())
        return;
    antesDeValor();
    escribirTexto(valor);
}

void Escritor::escribirTexto(QStringView texto)
{
    if (sinEscapes(texto)) {
        char* p = hueco(texto.size() + 2);
        *p++ = '"';
        for (const QChar c : texto)
            *p++ = char(c.unicode());
        *p = '"';
        return;
    }
    anexar('"');
    qsizetype i = 0;
    while (i < texto.size()) {
        // Runs of non-ASCII text go to UTF-8 whole, so surrogate pairs stay together.
        qsizetype j = i;
        while (j < texto.size() && texto[j].unicode() >= 0x80)
            ++j;
        if (j > i) {
            const QByteArray utf8 = texto.mid(i, j - i).toUtf8();
            anexar(utf8.constData(), utf8.size());
            i = j;
            continue;
        }
        const char16_t u = texto[i].unicode();
        switch (u) {
        case '"': anexar("\\\"", 2); break;
        case '\\': anexar("\\\\", 2); break;
        case '/': anexar("\\/", 2); break;
        case '\b': anexar("\\b", 2); break;
        case '\f': anexar("\\f", 2); break;
        case '\n': anexar("\\n", 2); break;
        case '\r': anexar("\\r", 2); break;
        case '\t': anexar("\\t", 2); break;
        default:
            if (u < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                const char escape[] = {'\\', 'u', '0', '0', hex[u >> 4], hex[u & 15]};
                anexar(escape, 6);
            } else {
                anexar(char(u));
            }
        }
        ++i;
    }
    anexar('"');
}

void Escritor::uuid(const QUuid& id)
{
    if (alTestigo())
        return;
    static constexpr char hex[] = "0123456789ABCDEF";
    // 36 characters and two quotes. The fields are written from their numeric value, highest byte
    // first and in capitals, so the text does not depend on the machine's byte order.
    char texto[38];
    char* p = texto;
    *p++ = '"';
    const auto byte = [&p](unsigned b) {
        *p++ = hex[(b >> 4) & 15];
        *p++ = hex[b & 15];
    };
    for (int s = 24; s >= 0; s -= 8)
        byte(id.data1 >> s);
    *p++ = '-';
    byte(id.data2 >> 8);
    byte(id.data2);
    *p++ = '-';
    byte(id.data3 >> 8);
    byte(id.data3);
    *p++ = '-';
    byte(id.data4[0]);
    byte(id.data4[1]);
    *p++ = '-';
    for (int k = 2; k < 8; ++k)
        byte(id.data4[k]);
    *p++ = '"';
    antesDeValor();
    anexar(texto, p - texto);
}

void Escritor::valor(const QJsonValue& valor)
{
    switch (valor.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        nulo();
        break;
    case QJsonValue::Bool:
        booleano(valor.toBool());
        break;
    case QJsonValue::Double: {
        // Integers beyond 2^53 keep their digits when the value was made from an integer.
        const qint64 e = valor.toInteger(std::numeric_limits<qint64>::min());
        // The smallest qint64 stands for "not an integer": 2.5 yields it and goes to numero, while
        // 7 goes to entero. Comparing as doubles confirms that the integer matches the stored
        // value.
        if (e != std::numeric_limits<qint64>::min() && double(e) == valor.toDouble())
            entero(e);
        else
            numero(valor.toDouble());
        break;
    }
    case QJsonValue::String:
        texto(valor.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray lista = valor.toArray();
        abrirLista();
        for (auto it = lista.constBegin(); it != lista.constEnd(); ++it)
            this->valor(*it);
        cerrarLista();
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject objeto = valor.toObject();
        abrirObjeto();
        for (auto it = objeto.constBegin(); it != objeto.constEnd(); ++it) {
            // The order in which the object gives its keys does not matter, as cerrar sorts them
            // if needed.
            clave(it.key());
            this->valor(it.value());
        }
        cerrarObjeto();
        break;
    }
    }
}

namespace {

// A list written element by element; absent elements of optional lists are null.
template <class T, class Escribir>
void enLista(Escritor& e, const std::vector<T>& valores, Escribir escribir)
{
    e.abrirLista();
    for (const auto& v : valores) {
        // Decided at compile time: only element types with has_value, such as std::optional, get
        // the null branch.
        if constexpr (requires { v.has_value(); }) {
            if (v)
                escribir(*v);
            else
                e.nulo();
        } else {
            escribir(v);
        }
    }
    e.cerrarLista();
}

} // namespace

void Escritor::numeros(const std::vector<double>& valores)
{
    // Asked before abrirLista, so when alTestigo() is true the list sends no open, elements or
    // close.
    if (alTestigo())
        return;
    enLista(*this, valores, [this](double v) { numero(v); });
}

void Escritor::numerosOpcionales(const std::vector<std::optional<double>>& valores)
{
    if (alTestigo())
        return;
    enLista(*this, valores, [this](double v) { numero(v); });
}

void Escritor::booleanos(const std::vector<bool>& valores)
{
    if (alTestigo())
        return;
    enLista(*this, valores, [this](bool v) { booleano(v); });
}

void Escritor::textos(const std::vector<QString>& valores)
{
    if (alTestigo())
        return;
    enLista(*this, valores, [this](const QString& v) { texto(v); });
}

void Escritor::textosOpcionales(const std::vector<std::optional<QString>>& valores)
{
    if (alTestigo())
        return;
    enLista(*this, valores, [this](const QString& v) { texto(v); });
}

QJsonObject objetoDeTexto(const QByteArray& texto)
{
    // Text that does not parse, or whose root is not an object, gives an empty object rather than
    // an error.
    return QJsonDocument::fromJson(texto).object();
}

} // namespace Json
