/*
 * Turns the argument list into an Opciones value, keeping nothing between calls but a few constant
 * tables built on first use. leer wraps the list in a Lector, which finds an option by its exact
 * name and converts the argument after it. Values with a grammar of their own (selections, tabs,
 * points, sizes) then go through the free functions. A conversion that fails comes back empty and
 * is not reported: the field stays absent or keeps its default. Package paths are the one thing
 * found by their ending rather than by an option name.
 */
#include "Herramientas/Arranque/Opciones.h"

#include "Dominio/Pasos/Ejemplos.h"

namespace Arranque {

namespace {

// Holds a reference to the list, not a copy, so the list must outlive the reader. Each lookup
// scans it again from the start, so the order in which leer asks does not matter.
class Lector {
public:
    explicit Lector(const QStringList& argumentos) : a(argumentos) {}

    // The search starts at 1 to pass over the program path, so a hit is positive and a miss is -1.
    bool hay(const char* bandera) const { return a.indexOf(QLatin1String(bandera), 1) > 0; }

    std::optional<QString> valor(const char* opcion) const
    {
        const qsizetype i = a.indexOf(QLatin1String(opcion), 1);
        // A name in last place has nothing after it: with four arguments and a hit at 3, i + 1 is
        // 4 and the result is empty. The next argument is taken as it stands, even if it begins
        // with "--".
        if (i < 1 || i + 1 >= a.size())
            return std::nullopt;
        return a.at(i + 1);
    }

    // For types with their own deTexto. An absent option and an unknown text both give an empty
    // result, which is why leer works out temaPedido from the raw values.
    template <class T>
    std::optional<T> caso(const char* opcion) const
    {
        const auto v = valor(opcion);
        return v ? T::deTexto(*v) : std::nullopt;
    }

    // The same for the enums whose texts Json::casoDeTexto knows.
    template <class E>
    std::optional<E> deTabla(const char* opcion) const
    {
        const auto v = valor(opcion);
        return v ? Json::casoDeTexto<E>(*v) : std::nullopt;
    }

    // The whole text has to be a number that fits an int: "12x" or a value too large gives an
    // empty result, not 12 or a clipped number.
    std::optional<int> entero(const char* opcion) const
    {
        const auto v = valor(opcion);
        if (!v)
            return std::nullopt;
        bool bien = false;
        const int n = v->toInt(&bien);
        return bien ? std::optional<int>(n) : std::nullopt;
    }

    const QStringList& a;
};

// The conversion of Lector::entero, for text already cut out of a longer value.
std::optional<int> enteroDe(const QString& texto)
{
    bool bien = false;
    const int n = texto.toInt(&bien);
    return bien ? std::optional<int>(n) : std::nullopt;
}

// Tries the exact names first, then a prefix with a number, then "bocina-" and "cara-". So
// "vertice12" gives the case vertice with numero 12, while "posiciones" is settled by the table
// before the prefix "posicion" is looked at. A prefix whose rest does not convert falls through to
// the later tests.
std::optional<SeleccionPedida> seleccionDe(const QString& v)
{
    using C = SeleccionPedida::Caso;
    SeleccionPedida s;
    static const std::pair<const char*, C> fijas[] = {
        {"resumen", C::resumen},     {"superficies", C::superficies}, {"geometria", C::geometria},
        {"posiciones", C::posiciones}, {"abertura", C::abertura},      {"cota", C::cota},
        {"elemento", C::elemento}};
    for (const auto& [nombre, caso] : fijas)
        if (v == QLatin1String(nombre)) {
            s.caso = caso;
            return s;
        }
    for (const auto& [prefijo, caso] : {std::pair{"posicion", C::posicion}, std::pair{"vertice", C::vertice}})
        if (v.startsWith(QLatin1String(prefijo)))
            if (const auto n = enteroDe(v.mid(int(std::strlen(prefijo))))) {
                s.caso = caso;
                s.numero = *n;
                return s;
            }
    if (v.startsWith(QLatin1String("bocina-")))
        if (const auto letra = Json::casoDeTexto<Bocina::Letra>(v.mid(7))) {
            s.caso = C::bocina;
            s.letra = *letra;
            return s;
        }
    // The rest of the text is kept as written; whether such a face exists is not checked here.
    if (v.startsWith(QLatin1String("cara-"))) {
        s.caso = C::cara;
        s.cara = v.mid(5);
        return s;
    }
    return std::nullopt;
}

std::optional<EstudioFacade::PestanaDeAnalisis> pestanaDe(const QString& v)
{
    // The value is compared with the lower-cased case name and is not itself lowered.
    for (int i = 0; i <= int(EstudioFacade::PestanaDeAnalisis::comparar); ++i) {
        const auto p = EstudioFacade::PestanaDeAnalisis(i);
        if (EstudioFacade::valor(p).toLower() == v)
            return p;
    }
    return std::nullopt;
}

std::optional<EstudioFacade::EstadoDeMezcladora> mezcladoraDe(const QString& v)
{
    using E = EstudioFacade::EstadoDeMezcladora;
    if (v == QLatin1String("tira"))
        return E::tira;
    if (v == QLatin1String("abierta"))
        return E::abierta;
    if (v == QLatin1String("suelta"))
        return E::suelta;
    return std::nullopt;
}

// The option names that take a value, so a package path is not mistaken for one's value.
const QStringList& conValor()
{
    // An option newly read with a value must be added here as well; otherwise a ".qlv" argument
    // after it would count both as its value and as a package to open.
    static const QStringList lista{
        "--pro", "--ejemplo", "--inicio-paso", "--ajustes", "--vista", "--distribucion", "--herramienta",
        "--panel", "--objetivo", "--mezcladora", "--cursor", "--sistema", "--sin", "--bocina", "--pestana",
        "--normas", "--banda", "--buscar", "--tema", "--primario", "--modal-ajustes", "--pdf", "--modal",
        "--posicion-analisis", "--salidas", "--diseno", "--seleccion", "--simular", "--foto", "--esperar",
        "--pestana-tarjeta", "--tamano", "--explorar", "--acciones", "--seguir-en"};
    return lista;
}

} // namespace

std::optional<QSize> tamanoDe(const QString& texto)
{
    // Only a lower-case x separates: "1180x760" gives two parts and passes, "1180x760x2" gives
    // three and is refused.
    const QStringList partes = texto.split(QLatin1Char('x'));
    if (partes.size() != 2)
        return std::nullopt;
    const auto ancho = enteroDe(partes[0]), alto = enteroDe(partes[1]);
    if (!ancho || !alto || *ancho < 100 || *alto < 100 || *ancho > 10000 || *alto > 10000)
        return std::nullopt;
    return QSize(*ancho, *alto);
}

const QStringList& secciones()
{
    static const QStringList lista{"general", "apariencia", "proyectos", "audio",     "microfono",
                                   "medicion", "objetivos", "normas",   "catalogo", "cotizacion",
                                   "informe", "marca",      "atajos",   "datos"};
    return lista;
}

const QStringList& pasosDeInicio()
{
    static const QStringList lista{"nuevo", "plantilla", "importar", "vacio", "trabajo", "buscar", "nacer"};
    return lista;
}

std::optional<Punto> puntoDe(const QString& texto)
{
    // Dropping pieces makes "3,,4" and "3,a,4" both the point (3, 4), while "3" and "1,2,3" give
    // none.
    std::vector<double> numeros;
    for (const QString& pieza : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool bien = false;
        const double n = pieza.toDouble(&bien);
        if (bien && std::isfinite(n))
            numeros.push_back(n);
    }
    if (numeros.size() != 2)
        return std::nullopt;
    return Punto{numeros[0], numeros[1]};
}

Opciones leer(const QStringList& argumentos)
{
    const Lector l(argumentos);
    Opciones o;

    // A path is taken unless the argument just before it is an option that takes a value: "--cotas
    // a.qlv" adds the package, "--pdf a.qlv" does not. At i = 1 the argument before is the program
    // path, so the index stays valid.
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a.startsWith(QLatin1String("--")))
            o.algunGuion = true;
        else if (a.endsWith(QLatin1String(".qlv")) || a.endsWith(QLatin1String(".qlv/")))
            if (!conValor().contains(argumentos.at(i - 1)))
                o.paquetes << a;
    }
    o.pruebas = l.hay("--pruebas");
    o.recorridos = l.hay("--recorridos");
    if (const auto v = l.valor("--explorar")) {
        bool bien = false;
        // The seed may use the full unsigned 64-bit range, which entero could not hold.
        const quint64 semilla = v->toULongLong(&bien);
        if (bien)
            o.explorar = semilla;
    }
    if (const auto n = l.entero("--acciones"); n && *n >= 1)
        o.acciones = *n;
    o.conSonido = l.hay("--con-sonido");
    if (const auto n = l.entero("--seguir-en"); n && *n >= 2)
        o.seguirEn = *n;
    o.sembrar = l.hay("--sembrar");
    o.sembrarLargos = l.hay("--sembrar-largos");
    if (const auto v = l.valor("--pro"); v && EjemplosPro::de(*v))
        o.pro = *v;
    o.ejemplos = l.hay("--ejemplos");
    if (const auto n = l.entero("--ejemplo"); n && *n >= 0)
        o.ejemplo = *n;
    o.medido = l.hay("--medido");
    o.primeraVez = l.hay("--primera-vez");
    o.inicioPaso = l.valor("--inicio-paso");
    if (const auto v = l.valor("--ajustes"); v && secciones().contains(*v))
        o.ajustes = *v;

    o.vista = l.caso<Vista>("--vista");
    o.distribucion = l.caso<Distribucion>("--distribucion");
    // Three outcomes: neither flag leaves caja absent, "--sin-caja" alone stores false, and
    // "--caja" stores true with or without the other.
    if (l.hay("--caja") || l.hay("--sin-caja"))
        o.caja = l.hay("--caja");
    o.herramienta = l.caso<Herramienta>("--herramienta");
    o.panel = l.caso<Panel>("--panel");
    o.pasosPlegados = l.hay("--pasos-plegados");
    if (const auto v = l.valor("--objetivo")) {
        bool bien = false;
        const double s = v->toDouble(&bien);
        if (bien && std::isfinite(s))
            o.objetivo = s;
    }
    if (const auto v = l.valor("--mezcladora"))
        o.mezcladora = mezcladoraDe(*v);
    if (const auto v = l.valor("--cursor"))
        o.cursor = puntoDe(*v);
    o.sistema = l.deTabla<SistemaDeBocinas>("--sistema");
    o.sin = l.deTabla<Bocina::Letra>("--sin");
    o.bocina = l.deTabla<Bocina::Letra>("--bocina");
    o.cotas = l.hay("--cotas");
    o.historialLargo = l.hay("--historial-largo");
    o.punta = l.hay("--punta");
    o.variantes = l.hay("--variantes");
    o.borrarRecinto = l.hay("--borrar-recinto");
    o.abertura = l.hay("--abertura");
    if (const auto v = l.valor("--pestana"))
        o.pestana = pestanaDe(*v);
    o.normas = l.valor("--normas");
    // Both branches give an optional<int>, which is stored as the inner value: "todas" leaves the
    // outer one present and the inner one empty, and "500" holds 500.
    if (const auto v = l.valor("--banda"))
        o.banda = *v == QLatin1String("todas") ? std::nullopt : enteroDe(*v);
    o.hallazgos = l.hay("--hallazgos");
    o.catalogo = l.hay("--catalogo");
    if (const auto v = l.valor("--buscar"))
        o.buscar = *v == QLatin1String("-") ? QString() : *v;
    o.avisos = l.hay("--avisos");
    o.error = l.hay("--error");
    o.tema = l.caso<Tema>("--tema");
    o.primario = l.caso<Primario>("--primario");
    o.temaPedido = l.valor("--tema") || l.valor("--primario");
    o.modalAjustes = l.valor("--modal-ajustes");
    o.pdf = l.valor("--pdf");
    o.pieza = l.hay("--pieza");
    o.modal = l.valor("--modal");
    o.sinMuro = l.hay("--sin-muro");
    o.reabrir = l.hay("--reabrir");
    o.posicionAnalisis = l.entero("--posicion-analisis");
    o.salidas = l.valor("--salidas");
    o.diseno = l.valor("--diseno");
    o.sonda = l.hay("--sonda");
    if (const auto v = l.valor("--seleccion"))
        o.seleccion = seleccionDe(*v);
    if (const auto v = l.valor("--pestana-tarjeta"))
        o.pestanaDeTarjeta = enteroDe(*v);
    o.simular = l.valor("--simular");
    o.margenCorto = l.hay("--margen-corto");
    o.tarjetaSuelta = l.hay("--tarjeta-suelta");

    o.foto = l.valor("--foto");
    if (const auto v = l.valor("--esperar")) {
        bool bien = false;
        const double s = v->toDouble(&bien);
        // A refused value leaves the default in place: "--esperar 90000" still gives 2.0. Both
        // ends of the range are accepted.
        if (bien && std::isfinite(s) && s >= 0 && s <= 86400)
            o.esperar = s;
    }
    if (const auto v = l.valor("--tamano"))
        o.tamano = tamanoDe(*v);
    o.ventanas = l.hay("--ventanas");
    o.toma = l.hay("--toma");
    // The same option was read above as a value; here its mere presence counts, so an unknown
    // section name still sets this flag.
    o.fotoDeAjustes = l.hay("--ajustes");
    return o;
}

} // namespace Arranque
