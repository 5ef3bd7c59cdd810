/*
 * Collects the texts held by the open projects, the recents and the settings into one set, and
 * writes them as a sorted list to a file whose path comes from an environment variable. Projects
 * and settings are first turned into JSON, so one recursive walk serves them all. Texts that are
 * composed for display, such as shortened paths, are added by hand, since the JSON does not hold
 * them in that form.
 */
#include "Herramientas/DatosVistos.h"

#include "Dominio/Comun/EscrituraAtomica.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Inicio/InicioFacade.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace DatosVistos {

namespace {

// Only string values are collected: object keys, numbers, booleans and nulls add nothing.
void textosDe(const QJsonValue& valor, QSet<QString>& textos)
{
    if (valor.isString()) {
        textos.insert(valor.toString());
    } else if (valor.isArray()) {
        for (const QJsonValue& v : valor.toArray())
            textosDe(v, textos);
    } else if (valor.isObject()) {
        const QJsonObject objeto = valor.toObject();
        for (auto it = objeto.begin(); it != objeto.end(); ++it)
            textosDe(*it, textos);
    }
}

// A package as the screens show it: whole, under "~", and by its name.
void ruta(const QString& paquete, QSet<QString>& textos)
{
    const QString casa = QDir::homePath();
    // A package Casa.qlv in the home folder adds its full path, "~/Casa.qlv", "Casa" and
    // "Casa.qlv". The replacement works on a copy because QString::replace changes the string in
    // place.
    textos << paquete << QString(paquete).replace(casa, QStringLiteral("~")) << QFileInfo(paquete).completeBaseName()
           << QFileInfo(paquete).fileName();
}

} // namespace

void anotar(const EstudioFacade& estudio, const InicioFacade& inicio)
{
    if (!qEnvironmentVariableIsSet("QUILVANO_FALTAN"))
        return;
    QSet<QString> textos;
    for (const EstudioFacade::Abierto& a : estudio.abiertos()) {
        textosDe(Proyecto::aJson(a.proyecto), textos);
        if (a.archivo)
            ruta(*a.archivo, textos);
    }
    for (const Recientes::Resumen& r : inicio.recientes()) {
        textosDe(Proyecto::aJson(r.proyecto), textos);
        ruta(r.url, textos);
    }
    const Ajustes::Datos& d = Ajustes::compartidos().d();
    textosDe(Ajustes::Datos::aJson(d), textos);
    // The next quotation's folio, shown before any quotation holds it.
    textos << QString::asprintf("%s-%d-%03lld", qUtf8Printable(d.prefijoDeFolio), QDate::currentDate().year(),
                                static_cast<long long>(d.siguienteFolio));
    const QString nombre = QCoreApplication::applicationName();
    textos << nombre << nombre.toUpper() << nombre + QLatin1Char(' ') + QCoreApplication::applicationVersion();

    QStringList lista(textos.begin(), textos.end());
    lista.removeAll(QString());
    // A QSet has no stable order; sorting makes the files of two runs comparable.
    std::sort(lista.begin(), lista.end());
    for (QString& texto : lista)
        texto.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    escribirAtomico(qEnvironmentVariable("QUILVANO_FALTAN") + QStringLiteral(".datos"), lista.join(QLatin1Char('\n')).toUtf8());
}

} // namespace DatosVistos
