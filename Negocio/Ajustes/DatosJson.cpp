/*
 * Turns the settings record into JSON and back through one table with a row per field. Each row is
 * built from a member pointer, whose type picks the matching `leer` and `escribir` overloads at
 * compile time. The strict reader fails at the first bad key and checks the finished record once;
 * the tolerant one checks after each key, puts back the factory value of a bad one and then tries
 * to save the elements of a list or dictionary. Readers report trouble by throwing, and both ways
 * of reading rely on that.
 */
#include "Negocio/Ajustes/Datos.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Casos.h"
#include "Dominio/Json/LecturaJson.h"

#include <cmath>
#include <type_traits>

namespace {

using Datos = Ajustes::Datos;
using PlantillaPropia = Ajustes::PlantillaPropia;

// Seconds between the Unix epoch and 1 January 2001, the origin of stored dates.
constexpr qint64 origenDeFechas = 978307200;

// Tells whether a field is a std::optional, which decides if its key may be missing when read and
// is left out when empty.
template <class T>
struct EsOpcional : std::false_type {};
template <class T>
struct EsOpcional<std::optional<T>> : std::true_type {};

// Marks the fields that can be rescued element by element as a JSON array. In Qt 6 QStringList is
// QList<QString>, so the last specialization covers the text lists as well.
template <class T>
struct EsLista : std::false_type {};
template <class T>
struct EsLista<std::vector<T>> : std::true_type {};
template <class T>
struct EsLista<QList<T>> : std::true_type {};

// Matches maps keyed by QString alone, since the keys of a JSON object are text.
template <class T>
struct EsDiccionario : std::false_type {};
template <class T>
struct EsDiccionario<std::map<QString, T>> : std::true_type {};

// Must not return: the readers carry on to their assignment right after calling it, with no else.
// The description is translated apart and then placed in the translated sentence.
[[noreturn]] void noEs(const QString& clave, const char* que)
{
    Json::fallar(Idioma::traducir(QStringLiteral("\"%1\" debía ser %2")).arg(clave, Idioma::traducir(QString::fromUtf8(que))));
}

// Readers: each builds its value apart and assigns it only when the whole value reads.

void leer(const QJsonValue& v, const QString& c, QString& destino)
{
    // Without this test toString() would turn a number or a null into an empty text with no error.
    if (!v.isString())
        noEs(c, "un texto");
    destino = v.toString();
}

void leer(const QJsonValue& v, const QString& c, bool& destino)
{
    if (!v.isBool())
        noEs(c, "un valor lógico");
    destino = v.toBool();
}

void leer(const QJsonValue& v, const QString& c, double& destino)
{
    if (!v.isDouble())
        noEs(c, "un número");
    destino = v.toDouble();
}

void leer(const QJsonValue& v, const QString& c, qint64& destino)
{
    double d = 0;
    leer(v, c, d);
    // JSON numbers arrive as doubles, so a whole number is one equal to its floor: 14.0 passes,
    // 14.5 does not. The bound lies just under 2^53 (about 9.007e15), up to which a double holds
    // every integer exactly, and it also keeps the cast within qint64.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15)
        noEs(c, "un número entero");
    destino = static_cast<qint64>(d);
}

void leer(const QJsonValue& v, const QString& c, QJsonObject& destino)
{
    if (!v.isObject())
        noEs(c, "un objeto");
    destino = v.toObject();
}

void leer(const QJsonValue& v, const QString& c, QStringList& destino)
{
    if (!v.isArray())
        noEs(c, "una lista");
    // Filled apart, so an element that throws leaves `destino` as it was.
    QStringList lista;
    for (const auto& e : v.toArray())
        lista.append(Json::textoEn(e, c));
    destino = lista;
}

void leer(const QJsonValue& v, const QString& c, NivelISO& destino)
{
    QString t;
    leer(v, c, t);
    destino = Json::enumeracion(t, Json::tablaDe<NivelISO>(), c);
}

void leer(const QJsonValue& v, const QString& c, FamiliaDeNormas& destino)
{
    QString t;
    leer(v, c, t);
    destino = Json::enumeracion(t, Json::tablaDe<FamiliaDeNormas>(), c);
}

void leer(const QJsonValue& v, const QString& c, Decaimiento::Exigencia& destino)
{
    QJsonObject o;
    leer(v, c, o);
    destino = Decaimiento::Exigencia::deJson(o);
}

void leer(const QJsonValue& v, const QString& c, Calibracion& destino)
{
    QJsonObject o;
    leer(v, c, o);
    destino = Calibracion::deJson(o);
}

void leer(const QJsonValue& v, const QString& c, QDateTime& destino)
{
    double segundos = 0;
    leer(v, c, segundos);
    // The bound of 1e11 seconds becomes 1e14 milliseconds, far inside qint64, so neither the
    // rounding nor the sum below can overflow.
    if (!std::isfinite(segundos) || std::fabs(segundos) > 1.0e11)
        noEs(c, "una fecha");
    // Rounds to the nearest millisecond, then moves the origin from 2001 to 1970: a stored 1.5
    // gives 1500 + 978307200000 = 978307201500 ms, which is 2001-01-01 00:00:01.5 UTC.
    const auto ms = static_cast<qint64>(std::llround(segundos * 1000.0)) + origenDeFechas * 1000;
    destino = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// Shared by the record lists; `deJson` is the element type's own reader, applied to each entry of
// the array.
template <class T, class F>
void leerLista(const QJsonValue& v, const QString& c, std::vector<T>& destino, F deJson)
{
    if (!v.isArray())
        noEs(c, "una lista");
    destino = Json::registros<T>(v.toArray(), c, deJson);
}

void leer(const QJsonValue& v, const QString& c, std::vector<PlantillaPropia>& d) { leerLista(v, c, d, &PlantillaPropia::deJson); }
void leer(const QJsonValue& v, const QString& c, std::vector<Material>& d) { leerLista(v, c, d, &Material::deJson); }
void leer(const QJsonValue& v, const QString& c, std::vector<Catalogo::Proveedor>& d)
{
    leerLista(v, c, d, &Catalogo::Proveedor::deJson);
}

template <class T, class F>
void leerDiccionario(const QJsonValue& v, const QString& c, std::map<QString, T>& destino, F leerUno)
{
    if (!v.isObject())
        noEs(c, "un objeto");
    std::map<QString, T> mapa;
    const auto o = v.toObject();
    // Each element gets a dotted path for its error message, such as "tiposDeCambio.MXN→USD", so
    // the message points at the entry and not just at the dictionary.
    for (auto it = o.begin(); it != o.end(); ++it)
        mapa.emplace(it.key(), leerUno(it.value(), c + QLatin1Char('.') + it.key()));
    destino = std::move(mapa);
}

void leer(const QJsonValue& v, const QString& c, std::map<QString, Objetivo>& d)
{
    leerDiccionario(v, c, d, [](const QJsonValue& e, const QString& donde) {
        return Objetivo::deJson(Json::objetoEn(e, donde));
    });
}

void leer(const QJsonValue& v, const QString& c, std::map<QString, Catalogo::PrecioPropio>& d)
{
    leerDiccionario(v, c, d, [](const QJsonValue& e, const QString& donde) {
        return Catalogo::PrecioPropio::deJson(Json::objetoEn(e, donde));
    });
}

void leer(const QJsonValue& v, const QString& c, std::map<QString, double>& d)
{
    leerDiccionario(v, c, d, [](const QJsonValue& e, const QString& donde) { return Json::numeroEn(e, donde); });
}

void leer(const QJsonValue& v, const QString& c, std::map<QString, QString>& d)
{
    leerDiccionario(v, c, d, [](const QJsonValue& e, const QString& donde) { return Json::textoEn(e, donde); });
}

template <class T>
void leer(const QJsonValue& v, const QString& c, std::optional<T>& destino)
{
    // A missing key and an explicit null both mean no value. Anything else must read as the inner
    // type, so a wrong type still throws instead of passing for empty.
    if (v.isUndefined() || v.isNull()) {
        destino.reset();
        return;
    }
    T valor{};
    leer(v, c, valor);
    destino = std::move(valor);
}

// Writers.

QJsonValue escribir(const QString& v) { return v; }
QJsonValue escribir(bool v) { return v; }
// Goes through Json::valor because a plain QJsonValue would take a NaN and come out as null in the
// text.
QJsonValue escribir(double v) { return Json::valor(v); }
// The trip through double is exact for whatever the integer reader accepts, as that stays below
// 2^53.
QJsonValue escribir(qint64 v) { return Json::valor(static_cast<double>(v)); }
QJsonValue escribir(const QStringList& v) { return QJsonArray::fromStringList(v); }

QJsonValue escribir(NivelISO v) { return Json::textoDeCaso(v); }
QJsonValue escribir(FamiliaDeNormas v) { return Json::textoDeCaso(v); }
QJsonValue escribir(const Decaimiento::Exigencia& v) { return v.aJson(); }
QJsonValue escribir(const Calibracion& v) { return Calibracion::aJson(v); }

QJsonValue escribir(const QDateTime& v)
{
    // Inverse of the date reader: 978307201500 ms less the origin leaves 1500, and dividing by
    // 1000.0 rather than 1000 keeps the fraction, 1.5.
    return Json::valor(static_cast<double>(v.toMSecsSinceEpoch() - origenDeFechas * 1000) / 1000.0);
}

template <class T>
QJsonValue escribir(const std::vector<T>& v)
{
    return Json::escribirRegistros(v, &T::aJson);
}

template <class T>
QJsonValue escribir(const std::map<QString, T>& v)
{
    QJsonObject o;
    for (const auto& [clave, valor] : v) {
        // Numbers and texts are written directly; any other element type needs a static aJson.
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, QString>)
            o.insert(clave, escribir(valor));
        else
            o.insert(clave, T::aJson(valor));
    }
    return o;
}

// One row of the field table. The members are plain function pointers, so the generated lambdas
// cannot capture anything and get the record and the key as arguments. `leer` either replaces the
// field or throws and leaves it untouched.
struct Campo {
    QString clave;
    bool opcional;
    void (*leer)(Datos&, const QJsonValue&, const QString&);
    void (*escribir)(const Datos&, QJsonObject&, const QString&);
    // Copies this one field from the second record into the first.
    void (*restaurar)(Datos&, const Datos&);
    // Lists and dictionaries only: reads the stored value element by element and keeps
    // every element that reads and leaves the record sound (the factory value when none
    // does).
    void (*rescatar)(Datos&, const QJsonValue&, const QString&) = nullptr;
};

// Reads one element (wrapped as a one-element list or dictionary) into `d`'s field and
// adds it to `guardados` when it reads and the record stays sound.
template <auto miembro, class T>
void rescatarUno(Datos& d, const QJsonValue& uno, const QString& c, T& guardados)
{
    try {
        T valor{};
        ::leer(uno, c, valor);
        // The element is tried alone in a copy of the record. The rest of `d` has to be sound
        // already, or problema() would blame this element for another field's fault. With
        // {"MXN→USD": 0.05, "MXN→EUR": -1} the first rate is kept and the second, being negative,
        // is dropped.
        Datos prueba = d;
        prueba.*miembro = valor;
        if (!prueba.problema().isEmpty())
            return;
        // merge() keeps the entry already present when keys clash, which does not arise here
        // because the keys of one JSON object are distinct.
        if constexpr (EsDiccionario<T>::value)
            guardados.merge(valor);
        else
            for (auto& elemento : valor)
                guardados.push_back(std::move(elemento));
    } catch (...) {
        // this element is lost; the others are kept
    }
}

// Picks the rescue function for a field's type, or null when the field is not a list or
// dictionary. The unary + turns each lambda into a function pointer, the type the table row
// stores.
template <auto miembro>
auto rescatador()
{
    using T = std::remove_cvref_t<decltype(std::declval<Datos&>().*miembro)>;
    if constexpr (EsLista<T>::value) {
        return +[](Datos& d, const QJsonValue& v, const QString& c) {
            T guardados;
            if (v.isArray())
                for (const QJsonValue& e : v.toArray())
                    rescatarUno<miembro>(d, QJsonArray{e}, c, guardados);
            // With nothing rescued the field is left alone, so it keeps the factory value the
            // caller has just put back.
            if (!guardados.empty())
                d.*miembro = std::move(guardados);
        };
    } else if constexpr (EsDiccionario<T>::value) {
        return +[](Datos& d, const QJsonValue& v, const QString& c) {
            T guardados;
            if (v.isObject()) {
                const QJsonObject o = v.toObject();
                for (auto it = o.begin(); it != o.end(); ++it)
                    rescatarUno<miembro>(d, QJsonObject{{it.key(), it.value()}}, c, guardados);
            }
            if (!guardados.empty())
                d.*miembro = std::move(guardados);
        };
    } else {
        return static_cast<void (*)(Datos&, const QJsonValue&, const QString&)>(nullptr);
    }
}

// Builds the row for one member; its type T is deduced from the member pointer. `::leer` and
// `::escribir` find only overloads declared above this point, so those for a new field type must
// go before it.
template <auto miembro>
Campo campo(const char* clave)
{
    using T = std::remove_cvref_t<decltype(std::declval<Datos&>().*miembro)>;
    return Campo{
        QString::fromLatin1(clave),
        EsOpcional<T>::value,
        [](Datos& d, const QJsonValue& v, const QString& c) {
            // Starts from an empty T and not from the field, so a failed read changes nothing and
            // a good one leaves no trace of the earlier value.
            T valor{};
            ::leer(v, c, valor);
            d.*miembro = std::move(valor);
        },
        [](const Datos& d, QJsonObject& o, const QString& c) {
            // An empty optional writes no key, which reads back as empty again.
            if constexpr (EsOpcional<T>::value) {
                if (d.*miembro)
                    o.insert(c, ::escribir(*(d.*miembro)));
            } else {
                o.insert(c, ::escribir(d.*miembro));
            }
        },
        [](Datos& d, const Datos& de) { d.*miembro = de.*miembro; },
        rescatador<miembro>(),
    };
}

// Built once, on the first call. The order of the rows is the order of claves(), of the names in
// `ilegibles` and of the checks in the strict reader. A field added to Datos needs a row here:
// without one it is neither saved nor hashed, although == does compare it. Changing a key's text
// makes values stored under the former one go unread.
const std::vector<Campo>& campos()
{
    static const std::vector<Campo> lista{
        campo<&Datos::unidades>("unidades"),
        campo<&Datos::moneda>("moneda"),
        campo<&Datos::abrirElUltimo>("abrirElUltimo"),
        campo<&Datos::vivirEnLaBarra>("vivirEnLaBarra"),
        campo<&Datos::sonarAlTerminar>("sonarAlTerminar"),
        campo<&Datos::avisarAlTerminar>("avisarAlTerminar"),
        campo<&Datos::tema>("tema"),
        campo<&Datos::primario>("primario"),
        campo<&Datos::carpetaDeProyectos>("carpetaDeProyectos"),
        campo<&Datos::nombreDelArchivo>("nombreDelArchivo"),
        campo<&Datos::versionAlCambiarDeVista>("versionAlCambiarDeVista"),
        campo<&Datos::plantillasPropias>("plantillasPropias"),
        campo<&Datos::entradaNombre>("entradaNombre"),
        campo<&Datos::canalDeEntrada>("canalDeEntrada"),
        campo<&Datos::salidaNombre>("salidaNombre"),
        campo<&Datos::canalBocinaA>("canalBocinaA"),
        campo<&Datos::canalBocinaB>("canalBocinaB"),
        campo<&Datos::topeDeSalida>("topeDeSalida"),
        campo<&Datos::latenciaMedidaMS>("latenciaMedidaMS"),
        campo<&Datos::calibracion>("calibracion"),
        campo<&Datos::calibracion90>("calibracion90"),
        campo<&Datos::orientacion>("orientacion"),
        campo<&Datos::splACeroDBFS>("splACeroDBFS"),
        campo<&Datos::ultimaCalibracion>("ultimaCalibracion"),
        campo<&Datos::nivelISO>("nivelISO"),
        campo<&Datos::exigencia>("exigencia"),
        campo<&Datos::aMuro>("aMuro"),
        campo<&Datos::entrePosiciones>("entrePosiciones"),
        campo<&Datos::alturaDelMicrofono>("alturaDelMicrofono"),
        campo<&Datos::duracionDelBarrido>("duracionDelBarrido"),
        campo<&Datos::senal>("senal"),
        campo<&Datos::nivelDelBarrido>("nivelDelBarrido"),
        campo<&Datos::repetirSola>("repetirSola"),
        campo<&Datos::segundosDeRuido>("segundosDeRuido"),
        campo<&Datos::mostrarLaGuia>("mostrarLaGuia"),
        campo<&Datos::objetivos>("objetivos"),
        campo<&Datos::ajustarAlVolumen>("ajustarAlVolumen"),
        campo<&Datos::noPrometerBajoSchroeder>("noPrometerBajoSchroeder"),
        campo<&Datos::mesesDePrecioViejo>("mesesDePrecioViejo"),
        campo<&Datos::preciosPropios>("preciosPropios"),
        campo<&Datos::tiposDeCambio>("tiposDeCambio"),
        campo<&Datos::materialesPropios>("materialesPropios"),
        campo<&Datos::proveedores>("proveedores"),
        campo<&Datos::margen>("margen"),
        campo<&Datos::manoDeObraPorDia>("manoDeObraPorDia"),
        campo<&Datos::ivaIncluido>("ivaIncluido"),
        campo<&Datos::anticipo>("anticipo"),
        campo<&Datos::vigenciaDias>("vigenciaDias"),
        campo<&Datos::iva>("iva"),
        campo<&Datos::prefijoDeFolio>("prefijoDeFolio"),
        campo<&Datos::siguienteFolio>("siguienteFolio"),
        campo<&Datos::exclusionesPorOmision>("exclusionesPorOmision"),
        campo<&Datos::informeParaQuien>("informeParaQuien"),
        campo<&Datos::papel>("papel"),
        campo<&Datos::seccionesDelInforme>("seccionesDelInforme"),
        campo<&Datos::avisoLegal>("avisoLegal"),
        campo<&Datos::conFirma>("conFirma"),
        campo<&Datos::marcaNombre>("marcaNombre"),
        campo<&Datos::marcaContacto>("marcaContacto"),
        campo<&Datos::marcaCedula>("marcaCedula"),
        campo<&Datos::marcaFirma>("marcaFirma"),
        campo<&Datos::marcaLogo>("marcaLogo"),
        campo<&Datos::marcaLogoOriginal>("marcaLogoOriginal"),
        campo<&Datos::marcaColor>("marcaColor"),
        campo<&Datos::hechoConQuilvano>("hechoConQuilvano"),
        campo<&Datos::teclas>("teclas"),
        campo<&Datos::diasDeAudioCrudo>("diasDeAudioCrudo"),
        campo<&Datos::respaldoEnTimeMachine>("respaldoEnTimeMachine"),
        campo<&Datos::carpetaDeCopia>("carpetaDeCopia"),
        campo<&Datos::familiaDeNormas>("familiaDeNormas"),
    };
    return lista;
}

} // namespace

QJsonObject PlantillaPropia::aJson(const PlantillaPropia& p)
{
    return {
        {QStringLiteral("id"), Json::textoDeUuid(p.id)},
        {QStringLiteral("nombre"), p.nombre},
        {QStringLiteral("recinto"), Recinto::aJson(p.recinto)},
    };
}

PlantillaPropia PlantillaPropia::deJson(const QJsonObject& o)
{
    PlantillaPropia p;
    // Replaces the random id that the default initializer has just made, so a template keeps its
    // identity when it is read back.
    p.id = Json::uuid(o, QStringLiteral("id"));
    p.nombre = Json::texto(o, QStringLiteral("nombre"));
    p.recinto = Recinto::deJson(Json::objeto(o, QStringLiteral("recinto")));
    return p;
}

QStringList Datos::claves()
{
    QStringList lista;
    for (const auto& c : campos())
        lista.append(c.clave);
    return lista;
}

QJsonObject Datos::aJson(const Datos& d)
{
    QJsonObject o;
    // QJsonObject keeps its keys sorted, so the order of the table does not affect the output or
    // the hash made from it.
    for (const auto& c : campos())
        c.escribir(d, o, c.clave);
    return o;
}

Datos Datos::deJson(const QJsonObject& o)
{
    Datos d;
    for (const auto& c : campos()) {
        const auto v = o.value(c.clave);
        // A null counts as missing for a required key. Optional fields skip this test and reach
        // their reader, which clears them.
        if (!c.opcional && (v.isUndefined() || v.isNull()))
            Json::fallar(Idioma::traducir(QStringLiteral("falta \"%1\"")).arg(c.clave));
        c.leer(d, v, c.clave);
    }
    // Types alone do not make a record valid: the text "azul" reads well as `tema` but names no
    // case. One check at the end is enough here, because any fault rejects the whole record.
    if (const auto p = d.problema(); !p.isEmpty())
        Json::fallar(p);
    return d;
}

Datos Datos::deJsonCampoACampo(const QJsonObject& o, QStringList* ilegibles)
{
    // A second, untouched copy, because `d` changes as the keys are read.
    const Datos fabrica;
    Datos d;
    for (const auto& c : campos()) {
        const auto v = o.value(c.clave);
        // Skipped without being named in `ilegibles`: a missing key is not a damaged one.
        if (!c.opcional && (v.isUndefined() || v.isNull()))
            continue;  // a key an older record did not have keeps its default
        bool bien = true;
        try {
            c.leer(d, v, c.clave);
            // The record was sound before this key, so a complaint now can only come from it. That
            // is why the check runs after each field: a `manoDeObraPorDia` of -5 reads as a
            // number, fails here and goes back to 3000.
            bien = d.problema().isEmpty();
        } catch (...) {
            bien = false;  // whatever a field's reader throws, the other fields are kept
        }
        if (!bien) {
            // A list or dictionary loses only its unreadable elements, never the whole.
            c.restaurar(d, fabrica);
            // Must follow the restore, since each element is tested against `d` and the bad value
            // would make them all fail.
            if (c.rescatar)
                c.rescatar(d, v, c.clave);
            // The key is named even when some of its elements were rescued. A caller with no use
            // for the names may pass null.
            if (ilegibles)
                ilegibles->append(c.clave);
        }
    }
    return d;
}
