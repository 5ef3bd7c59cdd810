/*
 * Holds the window state of the settings and the fixed table that describes its sections. Names,
 * search words and ids are read from that table; the sidebar is built by running the fixed groups
 * through the current search. Setters store a value and signal only when it differs from the one
 * held, so views can write back what they read without a loop. Callbacks handed in from outside
 * answer about the open project, the microphone and the tray, each with a default while unset.
 * Refused or failed saves in `Ajustes` come back as a signal and end in the single notice.
 */
#include "Negocio/Ajustes/AjustesFacade.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"

#include <QFileInfo>
#include <QSettings>

#include <array>

namespace {

using Seccion = AjustesFacade::Seccion;

// One section's row of texts, as UTF-8 literals in Spanish. `ficha` uses the enum value as index
// into the table, so the rows must keep the order of `Seccion`: `audio` has value 3 and must be
// the fourth row. A new section needs its row at the same position and a larger array size.
struct Ficha {
    Seccion seccion;
    const char* id;
    const char* nombre;
    const char* icono;
    const char* subtitulo;
    const char* palabras;
};

// clang-format off
const std::array<Ficha, 14> fichas{{
    {Seccion::general, "general", "General", "sliders", "Lo que vale para todos los proyectos.",
     "idioma language inglés english unidades metros pies moneda pesos dólares arrancar último proyecto barra de menú sonar avisar"},
    {Seccion::apariencia, "apariencia", "Apariencia", "pincel",
     "Claro u oscuro, y el color que marca lo elegido. El informe no cambia: sale con el color de tu marca.",
     "tema claro oscuro modo noche día sistema color primario acento violeta azul"},
    {Seccion::proyectos, "proyectos", "Proyectos y plantillas", "copy",
     "Dónde viven los archivos y de qué recinto se parte.", "carpeta archivo nombre versión plantilla"},
    {Seccion::audio, "audio", "Audio", "spk", "Por dónde entra el micrófono y por dónde salen las bocinas.",
     "dispositivo entrada salida canal bocina tope probar tono frecuencia muestreo latencia reloj"},
    {Seccion::microfono, "microfono", "Micrófono", "mic", "Sin calibración, la medición es una opinión.",
     "calibración archivo orientación sensibilidad calibrador 94"},
    {Seccion::medicion, "medicion", "Medición", "bars",
     "Lo que la app exige en cada toma. Son los valores de la ISO 3382-2; bajarlos se puede, pero el informe lo dice.",
     "norma iso nivel control ingeniería precisión barrido ruido rosa duración distancia muro altura margen t20 t30 repetir"},
    {Seccion::objetivos, "objetivos", "Objetivos por uso", "curve",
     "Contra qué se compara cada recinto. Los valores son tuyos: la app trae unos de partida y dice de dónde salen.",
     "reverberación tolerancia ruido nc volumen schroeder"},
    {Seccion::normas, "normas", "Normas y región", "shield",
     "ISO o ASTM: qué número único se enseña y cómo se llama. Cambiarla no vuelve a medir nada.",
     "normas iso astm stc rw dntw iic región país nbr nch nsr unidades pies"},
    {Seccion::catalogo, "catalogo", "Catálogo y precios", "grid", "Los coeficientes no caducan; los precios sí.",
     "materiales precios importar proveedores meses"},
    {Seccion::cotizacion, "cotizacion", "Cotización", "edit",
     "Con qué números nace cada cotización. Todo se puede cambiar en la cotización misma.",
     "margen mano de obra iva anticipo vigencia folio excluye"},
    {Seccion::informe, "informe", "Informe", "export", "Cómo sale el documento que recibe el cliente.",
     "cliente técnico papel carta a4 secciones aviso legal firma"},
    {Seccion::marca, "marca", "Tu marca", "pin", "El informe sale con TU logotipo y tus datos, no con los nuestros.",
     "nombre despacho contacto cédula logotipo color hecho con quilvano"},
    {Seccion::atajos, "atajos", "Atajos", "kbd",
     "Las teclas de siempre. Se ven también con la caja de herramientas abierta.", "teclas atajos"},
    {Seccion::datos, "datos", "Datos y respaldo", "shield",
     "Todo vive en esta computadora. Nada sale de aquí si tú no lo mandas.",
     "espacio audio crudo respaldo time machine copia exportar zip"},
}};
// clang-format on

const Ficha& ficha(Seccion s) { return fichas[static_cast<size_t>(s)]; }

// The space category takes in the no-break space too; a tab is a control character and has to be
// named apart. Line feeds are control characters as well and do not count as blank.
bool esBlanco(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// Spaces and tabs off both ends, line breaks kept; then locale-independent lower case.
QString consulta(const QString& texto)
{
    // The text kept is the half-open range from `inicio` to `fin`. With blanks alone the first
    // loop runs up to `fin`, the second does not start, and the result is empty.
    qsizetype inicio = 0, fin = texto.size();
    while (inicio < fin && esBlanco(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && esBlanco(texto.at(fin - 1)))
        --fin;
    // Composed form makes an "é" typed as "e" plus a combining accent equal to the single
    // character; `coincide` treats the section's text the same way.
    return texto.mid(inicio, fin - inicio).toLower().normalized(QString::NormalizationForm_C);
}

} // namespace

const std::vector<Seccion>& AjustesFacade::todas()
{
    // Built once, on the first call, so the returned reference stays valid for the rest of the
    // run.
    static const std::vector<Seccion> v = [] {
        std::vector<Seccion> r;
        for (const Ficha& f : fichas)
            r.push_back(f.seccion);
        return r;
    }();
    return v;
}

// These readers decode as UTF-8 because the table has accented letters, and give the Spanish text
// untranslated, which is also what the search looks through.
QString AjustesFacade::id(Seccion s) { return QString::fromUtf8(ficha(s).id); }
QString AjustesFacade::nombre(Seccion s) { return QString::fromUtf8(ficha(s).nombre); }
QString AjustesFacade::subtitulo(Seccion s) { return QString::fromUtf8(ficha(s).subtitulo); }
QString AjustesFacade::icono(Seccion s) { return QString::fromUtf8(ficha(s).icono); }
QString AjustesFacade::palabras(Seccion s) { return QString::fromUtf8(ficha(s).palabras); }

std::optional<Seccion> AjustesFacade::seccionDe(const QString& texto)
{
    // The Latin-1 comparison is enough because the ids are plain ASCII.
    for (const Ficha& f : fichas)
        if (texto == QLatin1String(f.id))
            return f.seccion;
    return std::nullopt;
}

const std::vector<AjustesFacade::Grupo>& AjustesFacade::gruposFijos()
{
    // This list is kept by hand apart from the table: a section left out here would never reach
    // the sidebar, even though `todas` returns it.
    static const std::vector<Grupo> g{
        {QStringLiteral("Trabajo"), {Seccion::general, Seccion::apariencia, Seccion::proyectos}},
        {QStringLiteral("Medir"),
         {Seccion::audio, Seccion::microfono, Seccion::medicion, Seccion::objetivos, Seccion::normas}},
        {QStringLiteral("Cobrar y entregar"), {Seccion::catalogo, Seccion::cotizacion, Seccion::informe, Seccion::marca}},
        {QStringLiteral("Sistema"), {Seccion::atajos, Seccion::datos}},
    };
    return g;
}

bool AjustesFacade::coincide(Seccion s, const QString& busqueda)
{
    const QString q = consulta(busqueda);
    // An empty or blank search matches every section, which is how the sidebar shows whole when
    // nobody searches.
    if (q.isEmpty())
        return true;
    // The space keeps the end of the name and the first search word from running together into a
    // false match.
    const QString texto =
        (nombre(s) + u' ' + palabras(s)).toLower().normalized(QString::NormalizationForm_C);
    // Matches inside words as well: "ISO " becomes "iso", which finds the standards section and
    // also the report section, through "aviso".
    return texto.contains(q);
}

std::vector<AjustesFacade::Grupo> AjustesFacade::grupos() const
{
    std::vector<Grupo> r;
    for (const Grupo& g : gruposFijos()) {
        // Filters into a new group, leaving the shared fixed list intact; order is kept, and a
        // group with no match is dropped with its title.
        Grupo filtrado{g.titulo, {}};
        for (Seccion s : g.secciones)
            if (coincide(s, busqueda_))
                filtrado.secciones.push_back(s);
        if (!filtrado.secciones.empty())
            r.push_back(std::move(filtrado));
    }
    return r;
}

AjustesFacade::AjustesFacade(QObject* padre) : AjustesFacade(Ajustes::compartidos(), padre) {}

AjustesFacade::AjustesFacade(Ajustes& ajustes, QObject* padre) : QObject(padre), ajustes_(ajustes)
{
    // A missing key yields an invalid variant, not a string, so `idioma_` stays empty, which
    // stands for the system's language.
    const QVariant guardado = QSettings().value(QStringLiteral("quilvano.idioma"));
    if (guardado.typeId() == QMetaType::QString)
        idioma_ = guardado.toString();
    // A refused value or a failed save must reach the user, never pass silently.
    connect(&ajustes_, &Ajustes::errorCambio, this, &AjustesFacade::alFallarElGuardado);
    // A logo an earlier version left outside the brand folder is taken in, quietly.
    const auto logo = ajustes_.d().marcaLogo;
    // Only a logo that still exists as a file outside the brand folder is taken in; a path already
    // inside is left alone, so later starts do not copy it again.
    if (logo && !logo->startsWith(carpetaDeLaMarca()) && QFileInfo(*logo).isFile()) {
        guardarLogotipo(*logo);
        // Clears whatever notice the copy raised. It has to run before the warning below is set:
        // `quitarAviso` would otherwise take that warning as seen and discard it.
        quitarAviso();
    }
    // Stored settings that could not be read are told until the user has seen it.
    if (!ajustes_.aviso().isEmpty()) {
        // Written straight to the fields, without a signal: nobody can be connected while the
        // object is still being built.
        aviso_ = ajustes_.aviso();
        tonoDelAviso_ = Aviso::Tono::cuidado;
    }
}

void AjustesFacade::alFallarElGuardado()
{
    // The signal carries no text, so the reason is read from `Ajustes`; an empty one raises no
    // notice.
    const QString motivo = ajustes_.error();
    if (!motivo.isEmpty())
        fijarAviso(Idioma::traducir(QStringLiteral("No se pudo guardar el ajuste: %1")).arg(motivo), Aviso::Tono::mal);
}

// An unset callback counts as no open project. The pointer is asked for afresh at each call and
// should not be kept, since the project may change.
const Proyecto* AjustesFacade::proyectoAbierto() const { return proyectoAbierto_ ? proyectoAbierto_() : nullptr; }
void AjustesFacade::fijarProyectoAbierto(ProyectoAbierto f) { proyectoAbierto_ = std::move(f); }
void AjustesFacade::fijarAlSoltarMicrofono(std::function<void()> f) { alSoltarMicrofono_ = std::move(f); }
void AjustesFacade::soltarMicrofono() const
{
    if (alSoltarMicrofono_)
        alSoltarMicrofono_();
}

void AjustesFacade::fijarMicrofonoOcupado(std::function<bool()> f) { microfonoOcupado_ = std::move(f); }
void AjustesFacade::fijarHayBandeja(std::function<bool()> f) { hayBandeja_ = std::move(f); }
bool AjustesFacade::hayBandeja() const
{
    // Unset means yes here, while `microfonoOcupado` takes unset as no: without a callback neither
    // one holds anything back.
    return !hayBandeja_ || hayBandeja_();
}
bool AjustesFacade::microfonoOcupado() const
{
    return microfonoOcupado_ && microfonoOcupado_();
}

void AjustesFacade::fijarSeccion(Seccion s)
{
    if (s == seccion_)
        return;
    seccion_ = s;
    emit seccionCambio();
}

void AjustesFacade::fijarBusqueda(const QString& texto)
{
    if (texto == busqueda_)
        return;
    busqueda_ = texto;
    emit busquedaCambio();
}

void AjustesFacade::fijarOcupado(const std::optional<QString>& texto)
{
    // Two empty optionals compare equal, so clearing an idle state signals nothing. The text
    // doubles as a lock, since `calibrarCon94` does not start while it is set.
    if (texto == ocupado_)
        return;
    ocupado_ = texto;
    emit ocupadoCambio();
}

void AjustesFacade::fijarAviso(const QString& texto, Aviso::Tono tono)
{
    // The tone is compared too: the same words turning from a warning into a failure still signal.
    if (aviso_ == texto && tonoDelAviso_ == tono)
        return;
    aviso_ = texto;
    tonoDelAviso_ = tono;
    emit avisoCambio();
}

void AjustesFacade::quitarAviso()
{
    // With no notice there is nothing to dismiss, and the stored-settings warning is not marked as
    // seen by accident.
    if (!aviso_)
        return;
    // Dismissing the notice about unreadable stored settings is what counts as seen.
    if (*aviso_ == ajustes_.aviso())
        ajustes_.descartarAviso();
    // Reset comes after the comparison above, which still needs the text; the tone goes back to
    // its initial value with it.
    aviso_.reset();
    tonoDelAviso_ = Aviso::Tono::bien;
    emit avisoCambio();
}

void AjustesFacade::fijarProveedorAbierto(const std::optional<Catalogo::Proveedor>& p)
{
    if (p == proveedorAbierto_)
        return;
    proveedorAbierto_ = p;
    // The supplier card, the material editor and the catalogue share this one signal, so a
    // listener has to read all three again to learn which changed.
    emit overlaysCambio();
}

void AjustesFacade::fijarMaterialAbierto(const std::optional<Material>& m)
{
    if (m == materialAbierto_)
        return;
    materialAbierto_ = m;
    emit overlaysCambio();
}

void AjustesFacade::fijarMostrandoCatalogo(bool si)
{
    if (si == mostrandoCatalogo_)
        return;
    mostrandoCatalogo_ = si;
    emit overlaysCambio();
}
