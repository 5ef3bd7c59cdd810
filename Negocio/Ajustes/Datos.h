#pragma once
// The settings record: every user preference and the user's own catalogue data,
// stored as one JSON object (see DatosJson.cpp for its form).

#include "Negocio/Ajustes/Ajustes.h"

#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Catalogo/Material.h"
#include "Dominio/Catalogo/Objetivo.h"
#include "Dominio/Aislamiento/FamiliaDeNormas.h"
#include "Dominio/Proyecto/NivelISO.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Nucleo/Audio/Calibracion.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

// A room the user saved as a template.
struct Ajustes::PlantillaPropia {
    QUuid id = QUuid::createUuid();
    QString nombre;
    Recinto recinto;

    bool operator==(const PlantillaPropia&) const = default;

    static QJsonObject aJson(const PlantillaPropia& p);
    static PlantillaPropia deJson(const QJsonObject& objeto);
};

struct Ajustes::Datos {
    QString unidades = QStringLiteral("Metros");
    QString moneda = QStringLiteral("MXN");
    bool abrirElUltimo = false;
    bool vivirEnLaBarra = true;
    bool sonarAlTerminar = true;
    bool avisarAlTerminar = true;
    QString tema = QStringLiteral("oscuro");       // case name: sistema, oscuro, claro
    QString primario = QStringLiteral("violeta");  // case name: violeta, indigo, cielo, turquesa, rosa
    std::optional<QString> carpetaDeProyectos;
    QString nombreDelArchivo = QStringLiteral("{recinto}");
    bool versionAlCambiarDeVista = false;
    std::vector<PlantillaPropia> plantillasPropias;
    std::optional<QString> entradaNombre;
    qint64 canalDeEntrada = 1;
    std::optional<QString> salidaNombre;
    qint64 canalBocinaA = 1;
    qint64 canalBocinaB = 2;
    double topeDeSalida = -12;  // dBFS
    std::optional<double> latenciaMedidaMS;
    std::optional<Calibracion> calibracion;    // orientation "0°"
    std::optional<Calibracion> calibracion90;  // orientation "90°"
    QString orientacion = QStringLiteral("0°");
    double splACeroDBFS = 112;
    std::optional<QDateTime> ultimaCalibracion;
    NivelISO nivelISO = NivelISO::ingenieria;
    Decaimiento::Exigencia exigencia;
    double aMuro = 1.0;
    double entrePosiciones = 2.0;
    double alturaDelMicrofono = 1.2;
    double duracionDelBarrido = 8;
    QString senal = QStringLiteral("Barrido");
    double nivelDelBarrido = 94;
    qint64 repetirSola = 2;
    double segundosDeRuido = 30;
    bool mostrarLaGuia = true;
    std::map<QString, Objetivo> objetivos;
    bool ajustarAlVolumen = true;
    bool noPrometerBajoSchroeder = true;
    qint64 mesesDePrecioViejo = 12;
    std::map<QString, Catalogo::PrecioPropio> preciosPropios;
    std::map<QString, double> tiposDeCambio;  // "MXN→USD"
    std::vector<Material> materialesPropios;
    std::vector<Catalogo::Proveedor> proveedores;
    double margen = 0.18;
    double manoDeObraPorDia = 3000;
    bool ivaIncluido = false;
    double anticipo = 0.5;
    qint64 vigenciaDias = 30;
    double iva = 0.16;
    QString prefijoDeFolio = QStringLiteral("ACU");
    qint64 siguienteFolio = 14;
    QStringList exclusionesPorOmision{QStringLiteral("Obra eléctrica"), QStringLiteral("Pintura y acabados"),
                                      QStringLiteral("Aislamiento entre cuartos"), QStringLiteral("Muebles y cortinas")};
    QString informeParaQuien = QStringLiteral("Cliente");
    QString papel = QStringLiteral("Carta");
    QStringList seccionesDelInforme{QStringLiteral("Portada"), QStringLiteral("Resumen"), QStringLiteral("Plano"),
                                    QStringLiteral("Mediciones"), QStringLiteral("Propuesta"),
                                    QStringLiteral("Cotización")};
    // The factory notice is the program's text, shown in the language in use; one the
    // person wrote is shown as written (`avisoLegalMostrado`).
    QString avisoLegal = avisoLegalDeFabrica();
    bool conFirma = true;
    QString marcaNombre;
    QString marcaContacto;
    QString marcaCedula;
    QString marcaFirma;
    std::optional<QString> marcaLogo;
    std::optional<QString> marcaLogoOriginal;
    QString marcaColor = QStringLiteral("5A4DCF");
    bool hechoConQuilvano = false;
    std::map<QString, QString> teclas;
    qint64 diasDeAudioCrudo = 30;
    bool respaldoEnTimeMachine = true;
    std::optional<QString> carpetaDeCopia;
    FamiliaDeNormas familiaDeNormas = FamiliaDeNormas::iso;

    bool operator==(const Datos&) const = default;

    // Compact-ready object with every required key; absent optional fields are left out.
    // Throws Json::ErrorDeEscritura on a number that is not finite.
    static QJsonObject aJson(const Datos& datos);
    // Strict: every required key present, every value of its type; unknown keys ignored.
    static Datos deJson(const QJsonObject& objeto);
    // Tolerant: starts from the factory record and reads each known key on its own; a key
    // that cannot be read (or holds a value the record refuses) keeps its factory value
    // and is named in `ilegibles`; a list or dictionary keeps instead every element that
    // reads on its own, and is named too.
    static Datos deJsonCampoACampo(const QJsonObject& objeto, QStringList* ilegibles);

    // Why the record cannot be kept: a number that is not finite, a negative price or an
    // enumeration text that names no case.
    // Empty when the record is sound.
    QString problema() const;

    // Applies the bounds of each field that differs from `antes` (an out-of-range value of
    // a field left alone stays as it was stored).
    void limitarCambiosDesde(const Datos& antes);

    // The case names a field stored as text may hold ("tema", "primario"); empty for any
    // other key.
    static QStringList casos(const char* clave);

    // The keys of the record, in declaration order.
    static QStringList claves();
    // The notice every new installation prints under the report's pages, as its Spanish key.
    static QString avisoLegalDeFabrica();
    // The notice as the report and the settings show it.
    QString avisoLegalMostrado() const;
};

// Equal records hash equal: the hash of the record's JSON form, whose keys are sorted.
size_t qHash(const Ajustes::Datos& datos, size_t semilla = 0);
size_t qHash(const Ajustes::PlantillaPropia& plantilla, size_t semilla = 0);

// Defined here rather than in Ajustes.h: it needs the record complete, whichever of the
// two headers is included first.
template <class T, class V>
bool Ajustes::asignar(T Datos::*campo, V&& valor)
{
    Datos nuevo = *datos_;
    nuevo.*campo = std::forward<V>(valor);
    return asignarRegistro(std::move(nuevo));
}

template <class T, class V>
bool Ajustes::asignarAlTeclear(T Datos::*campo, V&& valor)
{
    Datos nuevo = *datos_;
    nuevo.*campo = std::forward<V>(valor);
    return asignarRegistro(std::move(nuevo), false);
}

template <class T>
bool Ajustes::cambiado(T Datos::*campo) const
{
    return !anterior_ || !((*anterior_).*campo == (*datos_).*campo);
}

template <class... T>
bool Ajustes::soloCambiaron(T Datos::*... campos) const
{
    if (!anterior_)
        return false;
    Datos antes = *anterior_;
    ((antes.*campos = (*datos_).*campos), ...);
    return antes == *datos_;
}
