#include "Nucleo/Audio/Dispositivo.h"

#include "Dominio/Comun/Idioma.h"
#include "Nucleo/Audio/Pulso.h"
#include "Nucleo/Audio/VigiaDePulso.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace {

// The pointer returned points into estado, so it is good only while that state lives unchanged.
const Pulso::Aparato* buscar(const std::optional<Pulso::Estado>& estado, const QString& nombre, bool salida)
{
    if (!estado)
        return nullptr;
    for (const auto& a : estado->aparatos)
        if (a.nombre == nombre && a.esSalida == salida)
            return &a;
    return nullptr;
}

std::optional<Dispositivo> deQt(const QAudioDevice& qt, bool salida, const std::optional<Pulso::Estado>& estado)
{
    const QString id = QString::fromUtf8(qt.id());
    const Pulso::Aparato* aparato = buscar(estado, id, salida);
    // Monitor sources, which replay an output, are left out. Pulso's own flag decides when it
    // knows the device; otherwise the name's ending does, for inputs only.
    if (aparato ? aparato->esMonitor : (!salida && id.endsWith(QLatin1String(".monitor"))))
        return std::nullopt;
    Dispositivo d;
    d.id = id;
    d.nombre = qt.description();
    if (d.nombre.isEmpty())
        d.nombre = aparato && !aparato->descripcion.isEmpty() ? aparato->descripcion
                                                              : Idioma::traducir(QStringLiteral("Sin nombre"));
    // Only the side asked for gets channels, so hardware that both plays and records yields two
    // entries. A negative count becomes 0, and an entry with no channels is dropped.
    const int canales = aparato ? aparato->canales : qt.maximumChannelCount();
    (salida ? d.salidas : d.entradas) = std::max(canales, 0);
    if (d.entradas + d.salidas <= 0)
        return std::nullopt;
    d.frecuencia = aparato ? aparato->frecuencia : qt.preferredFormat().sampleRate();
    if (!(d.frecuencia > 0))
        d.frecuencia = 48000;
    d.transporte = aparato ? aparato->transporte : QStringLiteral("otro");
    return d;
}

// The watcher is never deleted, so the connections made on it end with their context object.
QMediaDevices* vigia()
{
    // One watcher for the whole process, made on first use on the GUI thread.
    static QMediaDevices* unico = new QMediaDevices;
    return unico;
}


std::vector<Dispositivo> todosSegun(const std::optional<Pulso::Estado>& estado)
{
    // Without a Pulso state the list is empty, even if Qt sees devices.
    if (!estado)
        return {};
    std::vector<Dispositivo> lista;
    for (const QAudioDevice& qt : QMediaDevices::audioOutputs())
        if (auto d = deQt(qt, true, estado))
            lista.push_back(*d);
    for (const QAudioDevice& qt : QMediaDevices::audioInputs())
        if (auto d = deQt(qt, false, estado))
            lista.push_back(*d);
    return lista;
}

} // namespace

std::vector<Dispositivo> Dispositivo::todos()
{
    return todosSegun(Pulso::consultar());
}

std::vector<Dispositivo> Dispositivo::entradasDe(const std::vector<Dispositivo>& lista)
{
    std::vector<Dispositivo> r;
    std::copy_if(lista.begin(), lista.end(), std::back_inserter(r), [](const auto& d) { return d.entradas > 0; });
    return r;
}

std::vector<Dispositivo> Dispositivo::salidasDe(const std::vector<Dispositivo>& lista)
{
    std::vector<Dispositivo> r;
    std::copy_if(lista.begin(), lista.end(), std::back_inserter(r), [](const auto& d) { return d.salidas > 0; });
    return r;
}

// Three passes in order of preference: a known name anywhere in the list beats an earlier USB
// device, and USB beats the system default. If none matches there is no answer, rather than an
// arbitrary input.
std::optional<Dispositivo> Dispositivo::microfonoDeMedicion(const std::vector<Dispositivo>& entre,
                                                            const QString& porOmision)
{
    for (const auto& d : entre)
        if (d.nombre.contains(QLatin1String("UMIK"), Qt::CaseInsensitive)
            || d.nombre.contains(QLatin1String("miniDSP"), Qt::CaseInsensitive))
            return d;
    for (const auto& d : entre)
        if (d.transporte == QLatin1String("USB"))
            return d;
    if (!porOmision.isEmpty())
        for (const auto& d : entre)
            if (d.id == porOmision)
                return d;
    return std::nullopt;
}

std::optional<Dispositivo> Dispositivo::microfonoDeMedicion()
{
    const auto estado = Pulso::consultar();
    const auto lista = entradasDe(todosSegun(estado));
    if (lista.empty())
        return std::nullopt;
    // Reading estado unchecked is sound here: a list with entries can only come from a state that
    // has a value.
    return microfonoDeMedicion(lista, estado->entradaPorOmision);
}

std::optional<QString> Dispositivo::salidaPorOmision()
{
    const auto estado = Pulso::consultar();
    if (!estado || estado->salidaPorOmision.isEmpty())
        return std::nullopt;
    return estado->salidaPorOmision;
}

std::optional<QString> Dispositivo::entradaPorOmision()
{
    const auto estado = Pulso::consultar();
    if (!estado || estado->entradaPorOmision.isEmpty())
        return std::nullopt;
    return estado->entradaPorOmision;
}

// Asks Pulso again on each call, so the volume is the current one; a device without output
// channels gives nothing.
std::optional<double> Dispositivo::volumenDeSalida() const
{
    if (salidas <= 0)
        return std::nullopt;
    const auto estado = Pulso::consultar();
    const Pulso::Aparato* aparato = buscar(estado, id, true);
    return aparato ? aparato->volumen : std::nullopt;
}

// The connections last as long as contexto. One change may raise more than one of the three
// signals, so accion must bear running several times in a row, and calling this twice connects it
// twice.
void Dispositivo::vigilar(QObject* contexto, std::function<void()> accion)
{
    QMediaDevices* m = vigia();
    QObject::connect(m, &QMediaDevices::audioInputsChanged, contexto, accion);
    QObject::connect(m, &QMediaDevices::audioOutputsChanged, contexto, accion);
    QObject::connect(VigiaDePulso::instancia(), &VigiaDePulso::cambio, contexto, accion);
}
