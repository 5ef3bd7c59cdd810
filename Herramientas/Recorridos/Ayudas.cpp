/*
 * Shared helpers for the walkthroughs: creating a project through the start screen's model,
 * opening it in the study, adding a simulated sweep, and proving that a saved project reads back
 * the same. The proof turns projects into JSON trees and looks for the first difference between
 * them. Helpers that receive a Corrida record failures there as checks, while the others report
 * through an empty result or false. The study's open project is changed by copying it, editing the
 * copy and setting it active again.
 */
#include "Herramientas/Recorridos/Ayudas.h"

#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Nucleo/Simulador/Simulador.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Recorridos {

namespace {

// The switch has no default, so a compiler can warn when a step is added without a name. The empty
// return after it covers a value outside the enumeration.
QString nombreDelPaso(InicioFacade::Paso paso)
{
    switch (paso) {
    case InicioFacade::Paso::nada: return QStringLiteral("nada");
    case InicioFacade::Paso::trabajo: return QStringLiteral("trabajo");
    case InicioFacade::Paso::nuevo: return QStringLiteral("nuevo");
    case InicioFacade::Paso::plantilla: return QStringLiteral("plantilla");
    case InicioFacade::Paso::importar: return QStringLiteral("importar");
    }
    return {};
}

// A project as a plain tree, encoded and parsed back, as the comparison wants it. The
// document's own form writes dates to the second, so a date read back without its
// fraction compares equal to the one in memory.
std::optional<QJsonObject> arbol(const Proyecto& proyecto)
{
    const QByteArray texto = QJsonDocument(Proyecto::aJson(proyecto)).toJson(QJsonDocument::Compact);
    QJsonParseError error{};
    const QJsonDocument leido = QJsonDocument::fromJson(texto, &error);
    // A parse error or a root that is not an object gives nullopt, which the callers report as a
    // failure to encode.
    if (error.error != QJsonParseError::NoError || !leido.isObject())
        return std::nullopt;
    return leido.object();
}

// Booleans count as numbers, so true and 1 compare as equal instead of as different types.
bool esNumero(const QJsonValue& v)
{
    return v.isDouble() || v.isBool();
}

double numero(const QJsonValue& v)
{
    return v.isBool() ? (v.toBool() ? 1.0 : 0.0) : v.toDouble();
}

// Text for the difference messages. Whole numbers lose their decimals through cifra, and arrays
// and objects are written as compact JSON.
QString texto(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::String: return v.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined: return QStringLiteral("null");
    case QJsonValue::Bool:
    case QJsonValue::Double: return cifra(numero(v));
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    }
    return {};
}

// The tolerance is relative from 1 upwards and a fixed 1e-9 below. At 1000 it is 1e-6, so
// 1000.0000005 is equal; 0.5 against 0.500000002 is not, because the gap of 2e-9 exceeds 1e-9.
bool iguales(double x, double y)
{
    const double tolerancia = std::abs(x) >= 1 ? 1e-9 * std::abs(x) : 1e-9;
    return std::abs(x - y) <= tolerancia;
}

// Walks both trees together and stops at the first difference, returning its path and both values;
// nullopt means they match. The path grows on the way down: a difference in the second element of
// a root list x starts with ".x[1]".
std::optional<QString> dif(const QJsonValue& a, const QJsonValue& b, const QString& ruta)
{
    if (a.isObject() && b.isObject()) {
        const QJsonObject oa = a.toObject(), ob = b.toObject();
        QStringList claves = oa.keys() + ob.keys();
        // The keys of both sides are merged so that one missing on either side is noticed. Sorting
        // must come first, since unique removes only neighbouring duplicates; it also makes the
        // reported difference the same each time.
        std::sort(claves.begin(), claves.end());
        claves.erase(std::unique(claves.begin(), claves.end()), claves.end());
        for (const QString& clave : claves) {
            const QString aqui = ruta + QLatin1Char('.') + clave;
            if (!oa.contains(clave))
                return aqui + QStringLiteral(" falta al leer");
            if (!ob.contains(clave))
                return aqui + QStringLiteral(" sobra al leer");
            if (auto d = dif(oa.value(clave), ob.value(clave), aqui))
                return d;
        }
        return std::nullopt;
    }
    if (a.isArray() && b.isArray()) {
        const QJsonArray la = a.toArray(), lb = b.toArray();
        // Lengths are compared first, so the index below is valid in both lists. An inserted
        // element is thus reported as a count and not as a string of shifted values.
        if (la.size() != lb.size())
            return ruta + QStringLiteral(" %1 contra %2 elementos").arg(la.size()).arg(lb.size());
        for (qsizetype i = 0; i < la.size(); ++i)
            if (auto d = dif(la.at(i), lb.at(i), ruta + QStringLiteral("[%1]").arg(i)))
                return d;
        return std::nullopt;
    }
    if (esNumero(a) && esNumero(b)) {
        if (iguales(numero(a), numero(b)))
            return std::nullopt;
        return ruta + QLatin1Char(' ') + texto(a) + QStringLiteral(" contra ") + texto(b);
    }
    // The type is compared along with the text, because a null and the string "null" read the
    // same.
    const QString ta = texto(a), tb = texto(b);
    if (ta == tb && a.type() == b.type())
        return std::nullopt;
    return ruta + QStringLiteral(" \u00AB") + ta + QStringLiteral("\u00BB contra \u00AB") + tb + QStringLiteral("\u00BB");
}

} // namespace

// Whole numbers print without decimals or exponent, so 3.0 gives "3", and other values use the
// shortest text that reads back to the same number. The finite test and the 1e15 bound come before
// the cast because converting NaN, infinity or a value too large for qint64 is undefined.
QString cifra(double valor)
{
    if (std::isfinite(valor) && valor == std::trunc(valor) && std::abs(valor) < 1e15)
        return QString::number(static_cast<qint64>(valor));
    return QString::number(valor, 'g', QLocale::FloatingPointShortest);
}

// Finds the button by object name among the descendants of raiz and emits its signal directly,
// without any mouse event. Returns false for a null root, an unknown name or a disabled button, so
// a walk cannot press what a user could not.
bool pulsar(QWidget* raiz, const QString& nombre)
{
    Pulsable* boton = raiz ? raiz->findChild<Pulsable*>(nombre) : nullptr;
    if (!boton || !boton->isEnabled())
        return false;
    emit boton->pulsado();
    return true;
}

// One job has its own title here; the rest take the name the start screen gives them.
QString tituloDelTrabajo(Trabajo trabajo)
{
    if (trabajo == Trabajo::acondicionamiento)
        return QStringLiteral("Acondicionar un recinto");
    return InicioFacade::nombreDelTrabajo(trabajo);
}

// Goes through the start screen's steps in order: job, optional use, name and client, then a
// template where that step appears. It returns the path announced at birth, or nullopt if none
// was. The path is returned even when the file is not on disk, so a caller that needs the file
// must look at the check too.
std::optional<QString> nacer(Corrida& corrida, const QString& etiqueta, Trabajo trabajo,
                             std::optional<UsoDelCuarto> uso, std::optional<Plantilla> plantilla)
{
    InicioFacade inicio;
    std::optional<QString> nacido;
    // The path arrives by signal and not as a return value, so the connection must exist before
    // any step that can create the project.
    QObject::connect(&inicio, &InicioFacade::alNacer, [&nacido](const QString& paquete) { nacido = paquete; });

    inicio.empezarNuevo();
    corrida.comprobar(etiqueta + QStringLiteral(": Proyecto nuevo abre en \u00ABel trabajo\u00BB"),
                      inicio.paso() == InicioFacade::Paso::trabajo);
    inicio.elegir(trabajo);
    if (uso)
        inicio.elegir(*uso);
    corrida.comprobar(etiqueta + QStringLiteral(": elige ") + tituloDelTrabajo(trabajo), inicio.trabajo() == trabajo,
                      QStringLiteral("paso ") + nombreDelPaso(inicio.paso()));

    inicio.ponerNombre(etiqueta);
    inicio.ponerCliente(QStringLiteral("Pruebas"));
    corrida.comprobar(etiqueta + QStringLiteral(": con nombre se puede crear"), inicio.puedeCrear());

    // The conditioning job goes straight to the templates; for the others the model decides which
    // step follows.
    if (trabajo == Trabajo::acondicionamiento)
        inicio.aPlantillas();
    else
        inicio.trasQuienYDonde();
    // The template is set before it is used, and both happen only if the flow really stopped at
    // that step. Without a requested template, the one already selected is used.
    if (plantilla && inicio.paso() == InicioFacade::Paso::plantilla)
        inicio.ponerPlantilla(*plantilla);
    if (inicio.paso() == InicioFacade::Paso::plantilla)
        inicio.usarPlantilla();

    const bool existe = nacido && QFileInfo::exists(*nacido);
    QString detalle;
    if (nacido)
        detalle = QFileInfo(*nacido).fileName();
    else
        detalle = inicio.error().value_or(QStringLiteral("sin archivo"));
    corrida.comprobar(etiqueta + QStringLiteral(": nace el archivo"), existe, detalle);
    return nacido;
}

// Turns an exception on opening into a failed check and false, so the caller can skip the project
// and go on with the run. Success records no check.
bool abrirEnElEstudio(Corrida& corrida, EstudioFacade& estudio, const QString& paquete, const QString& etiqueta)
{
    try {
        estudio.abrirArchivo(paquete);
        return true;
    } catch (const Archivo::Error& e) {
        corrida.comprobar(etiqueta + QStringLiteral(": abrir"), false, e.motivo);
    } catch (const std::exception& e) {
        corrida.comprobar(etiqueta + QStringLiteral(": abrir"), false, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Saves the open project and compares three forms of it: the document on disk, the project read
// from that document, and the one in memory. It needs paquete to be the file of the active
// project.
void reabrir(Corrida& corrida, EstudioFacade& estudio, const QString& paquete, const QString& etiqueta)
{
    if (const EstudioFacade::Abierto* activo = estudio.activo()) {
        EstudioFacade::Abierto cambiado = *activo;
        // Marked as changed so that the save has something to write even if the project was
        // already saved.
        cambiado.sucio = true;
        estudio.ponerActivo(cambiado);
    }
    estudio.guardarAhora(false);
    const std::optional<QString> error = estudio.ultimoError();
    corrida.comprobar(etiqueta + QStringLiteral(": guardar sin error"), !error, error.value_or(QString()));

    // Asked for again because the active entry was replaced above; the earlier pointer is not
    // reused.
    const EstudioFacade::Abierto* activo = estudio.activo();
    if (!activo)
        return;
    std::optional<Proyecto> leido;
    QJsonObject enDisco;
    try {
        // The raw document is kept beside the parsed project, since anything the reader drops can
        // only be seen in the former.
        enDisco = Archivo::leerDocumento(paquete);
        leido = Archivo::abrir(paquete);
    } catch (const Archivo::Error& e) {
        corrida.comprobar(etiqueta + QStringLiteral(": lo guardado se puede abrir"), false, e.motivo);
        return;
    }
    // The document as the program wrote it to disk against the project read back from it
    // (what the reader drops or changes) and against the project in memory (what was not
    // written, or written from a stale copy).
    const std::optional<QJsonObject> deLoLeido = arbol(*leido);
    const std::optional<QJsonObject> deLaMemoria = arbol(activo->proyecto);
    // Holds the first mismatch only. The disk is compared with the project read back before it is
    // compared with memory, so a reading fault is named ahead of a writing one.
    std::optional<QString> distinto;
    if (!deLoLeido || !deLaMemoria)
        distinto = QStringLiteral("no se pudo codificar");
    else if (auto d = dif(enDisco, *deLoLeido, QString()))
        distinto = QStringLiteral("al leer: ") + *d;
    else if (auto d = dif(enDisco, *deLaMemoria, QString()))
        distinto = QStringLiteral("al escribir: ") + *d;
    // Shown when everything matches, so that a pass on an almost empty project can be told from
    // one with real content.
    const QString cuentas = QStringLiteral("%1 barridos \u00B7 %2 versiones \u00B7 %3 recintos")
                                .arg(leido->barridos.size())
                                .arg(leido->versiones.size())
                                .arg(leido->recintos.size());
    corrida.comprobar(etiqueta + QStringLiteral(": lo guardado se lee idéntico"), !distinto, distinto.value_or(cuentas));
}

// Returns nullopt when both projects match. A failure to encode comes back as a difference, so it
// cannot be mistaken for a match.
std::optional<QString> diferencia(const Proyecto& leido, const Proyecto& enMemoria)
{
    const std::optional<QJsonObject> a = arbol(leido);
    const std::optional<QJsonObject> b = arbol(enMemoria);
    if (!a || !b)
        return QStringLiteral("no se pudo codificar");
    return dif(*a, *b, QString());
}

// Simulates a sweep of the open project, stores it as the last one and returns a copy. The project
// is left marked as changed; nothing is saved here.
std::optional<Barrido> medirSimulado(EstudioFacade& estudio)
{
    const EstudioFacade::Abierto* abierto = estudio.activo();
    if (!abierto)
        return std::nullopt;
    Simulador::Respuestas respuestas;
    Barrido barrido = Simulador::barrido(abierto->proyecto, QDateTime::currentDateTimeUtc(), std::nullopt, respuestas);
    // The simulator fills the responses apart from the sweep. They are handed over before the
    // project that contains the sweep becomes active, so nothing finds the sweep without them.
    for (auto it = respuestas.cbegin(); it != respuestas.cend(); ++it)
        estudio.ponerIr(it.key(), it.value());
    // The active entry is only readable through its pointer, so a copy is edited and set in its
    // place.
    EstudioFacade::Abierto tab = *abierto;
    tab.proyecto.barridos.push_back(barrido);
    tab.sucio = true;
    estudio.ponerActivo(tab);
    return barrido;
}

// The mean of the corners, not the centroid of the area; a room without corners gives nullopt. A 4
// by 2 rectangle from the origin gives (2, 1). In an L-shaped room the result can fall on the
// inner corner or outside the floor, so it should not be taken as a point inside.
std::optional<Punto> centro(const Recinto& recinto)
{
    if (recinto.vertices.empty())
        return std::nullopt;
    Punto suma{};
    for (const Punto& v : recinto.vertices) {
        suma.x += v.x;
        suma.y += v.y;
    }
    const double n = static_cast<double>(recinto.vertices.size());
    suma.x /= n;
    suma.y /= n;
    return suma;
}

} // namespace Recorridos
