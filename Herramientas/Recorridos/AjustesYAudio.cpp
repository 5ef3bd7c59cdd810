/*
 * Walks the settings and the audio devices and records a check for each result. Settings are
 * written through the shared Ajustes object and compared with a second object loaded from storage,
 * so a value that only changed in memory is caught. The walk works on the shared settings
 * themselves: units return to metres at the end, while the other settings keep the last value of
 * their table. Audio only reads the device list and skips its checks when there is no sound
 * server.
 */
#include "Herramientas/Recorridos/Lista.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Nucleo/Audio/Dispositivo.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace Recorridos {

namespace {

// Each value walked, as the record stores it, with the name its check shows.
using Nombrado = std::pair<const char*, const char*>;

// The order matters a little: the last entry of each of these tables is the value left in the
// settings after the walk.
constexpr Nombrado temas[] = {{"sistema", "Sistema"}, {"oscuro", "Oscuro"}, {"claro", "Claro"}};
constexpr Nombrado primarios[] = {
    {"violeta", "Violeta"}, {"indigo", "Índigo"}, {"cielo", "Cielo"}, {"turquesa", "Turquesa"}, {"rosa", "Rosa"}};

const std::pair<NivelISO, const char*> niveles[] = {
    {NivelISO::control, "Control"}, {NivelISO::ingenieria, "Ingeniería"}, {NivelISO::precision, "Precisión"}};

const std::pair<FamiliaDeNormas, const char*> familias[] = {{FamiliaDeNormas::iso, "iso"}, {FamiliaDeNormas::astm, "astm"}};

// These must all be present; further languages do not make the check fail.
const QStringList idiomasRequeridos{QStringLiteral("es"), QStringLiteral("en"), QStringLiteral("pt-BR"),
                                    QStringLiteral("de"), QStringLiteral("ja"), QStringLiteral("ko")};

// The tables hold plain UTF-8 bytes, and names such as "Índigo" would lose their accents under a
// Latin-1 conversion.
QString u8(const char* texto)
{
    return QString::fromUtf8(texto);
}

// What storage holds now, read into a settings object of its own.
Ajustes::Datos leido()
{
    // Returned by value, so the data outlives the temporary settings object it came from.
    return Ajustes::cargar()->d();
}

// Tries all 15 pairs of 3 themes and 5 colours. Both fields are compared each time, so saving one
// at the cost of the other would show.
void temasYColores(Corrida& corrida, Ajustes& ajustes)
{
    for (const auto& [tema, nombreDelTema] : temas)
        for (const auto& [primario, nombreDelPrimario] : primarios) {
            ajustes.asignar(&Ajustes::Datos::tema, u8(tema));
            ajustes.asignar(&Ajustes::Datos::primario, u8(primario));
            const Ajustes::Datos l = leido();
            corrida.comprobar(QStringLiteral("tema ") + u8(nombreDelTema) + QStringLiteral(" · ") + u8(nombreDelPrimario)
                                  + QStringLiteral(" se guarda"),
                              l.tema == u8(tema) && l.primario == u8(primario));
        }
}

void unidades(Corrida& corrida, Ajustes& ajustes)
{
    for (const QString& unidad : {QStringLiteral("Metros"), QStringLiteral("Pies")}) {
        ajustes.asignar(&Ajustes::Datos::unidades, unidad);
        const bool pies = unidad == QStringLiteral("Pies");
        // Two separate effects are needed: the formatter must switch at once, and storage must
        // hold the new unit.
        const bool paso = Formato::enPies() == pies && leido().unidades == unidad;
        corrida.comprobar(QStringLiteral("unidades ") + unidad, paso, Formato::m(2.5, 2));
    }
    // The formatter follows this setting, so leaving it in feet would change the lengths printed
    // by later walks.
    ajustes.asignar(&Ajustes::Datos::unidades, QStringLiteral("Metros"));
}

void idiomas(Corrida& corrida)
{
    QSet<QString> conjunto;
    // "Base" is listed among the localizations but is not a language, so it is left out.
    for (const QString& codigo : Idioma::localizaciones())
        if (codigo != QStringLiteral("Base"))
            conjunto.insert(codigo);
    // A QSet has no fixed order; sorting keeps the detail text the same from run to run.
    QStringList presentes(conjunto.begin(), conjunto.end());
    std::sort(presentes.begin(), presentes.end());
    const bool todos = std::all_of(idiomasRequeridos.begin(), idiomasRequeridos.end(),
                                   [&](const QString& codigo) { return conjunto.contains(codigo); });
    corrida.comprobar(QStringLiteral("idiomas: los seis de Quilvano"), todos, presentes.join(QStringLiteral(", ")));

    // The run speaks the source language, and the English table really translates.
    const QString guardar = QStringLiteral("Guardar");
    // A missing entry gives an empty string, which is why the check tests for emptiness as well as
    // for a text that differs from the source.
    const QString enIngles = Idioma::tablaEnviada(QStringLiteral("en")).value(guardar);
    corrida.comprobar(QStringLiteral("idiomas: el catálogo traduce"),
                      Idioma::traducir(guardar) == guardar && !enIngles.isEmpty() && enIngles != guardar);
}

QString lineaDe(const Dispositivo& d)
{
    return d.nombre + QStringLiteral(" (") + QString::number(d.entradas) + QStringLiteral(" ent · ")
           + QString::number(d.salidas) + QStringLiteral(" sal)");
}

} // namespace

// Runs the settings checks one group at a time, each writing a value and reading it back from
// storage before the next is written.
void ajustes(Corrida& corrida)
{
    corrida.imprimir(QString());
    corrida.imprimir(QStringLiteral("Ajustes"));
    Ajustes& ajustes = Ajustes::compartidos();

    temasYColores(corrida, ajustes);
    unidades(corrida, ajustes);

    for (const auto& [familia, nombre] : familias) {
        ajustes.asignar(&Ajustes::Datos::familiaDeNormas, familia);
        corrida.comprobar(QStringLiteral("normas ") + u8(nombre), leido().familiaDeNormas == familia);
    }
    for (const auto& [nivel, nombre] : niveles) {
        ajustes.asignar(&Ajustes::Datos::nivelISO, nivel);
        corrida.comprobar(QStringLiteral("nivel ISO por omisión ") + u8(nombre), leido().nivelISO == nivel);
    }

    QStringList nombres;
    // One section with an empty name turns this off for good; the joined names in the detail then
    // show where the gap is.
    bool conNombre = true;
    for (AjustesFacade::Seccion seccion : AjustesFacade::todas()) {
        nombres << AjustesFacade::nombre(seccion);
        conNombre = conNombre && !nombres.back().isEmpty();
    }
    corrida.comprobar(QStringLiteral("las %1 secciones de Ajustes tienen nombre").arg(nombres.size()), conNombre,
                      nombres.join(QStringLiteral(" · ")));

    idiomas(corrida);
}

void audio(Corrida& corrida)
{
    corrida.imprimir(QString());
    corrida.imprimir(QStringLiteral("Audio"));
    const QString seListan = QStringLiteral("se listan los aparatos de audio");
    const QString escuchar = QStringLiteral("hay de dónde escuchar");
    const QString sonar = QStringLiteral("hay a dónde sonar");
    const QString elige = QStringLiteral("elige un micrófono de medición o el primero");
    // The device list comes from the sound server itself: it needs no running engine, so
    // it answers with the engine switched off.
    const std::vector<Dispositivo> todos = Dispositivo::todos();
    // The server is taken as absent only if there are no devices and no default in either
    // direction. An empty list with a default present goes on to the checks and fails the first
    // one.
    if (todos.empty() && !Dispositivo::salidaPorOmision() && !Dispositivo::entradaPorOmision()) {
        // Without a server these checks would say nothing about the program.
        for (const QString& nombre : {seListan, escuchar, sonar, elige})
            corrida.sinCorrer(nombre, QStringLiteral("no hay servidor de sonido"));
        return;
    }
    // Each device gives one entry with its name and its input and output channel counts.
    QStringList lineas;
    for (const Dispositivo& d : todos)
        lineas << lineaDe(d);
    corrida.comprobar(seListan, !todos.empty(), lineas.join(QStringLiteral(" · ")));
    corrida.comprobar(escuchar,
                      std::any_of(todos.begin(), todos.end(), [](const Dispositivo& d) { return d.entradas > 0; }));
    corrida.comprobar(sonar,
                      std::any_of(todos.begin(), todos.end(), [](const Dispositivo& d) { return d.salidas > 0; }));
    // Having no microphone at all is a failure here, shown as "ninguno".
    const auto microfono = Dispositivo::microfonoDeMedicion();
    corrida.comprobar(elige, microfono.has_value(), microfono ? microfono->nombre : QStringLiteral("ninguno"));
}

} // namespace Recorridos
