#pragma once
// A quotation of one treatment proposal and its items.

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

struct Version;

namespace Json {
class Escritor;
}

struct Cotizacion {
    struct Partida {
        QString id;  // material key, or "bastidor", "herrajes", "instalacion"
        QString concepto;
        double cantidad = 0;
        QString unidad;
        double unitario = 0;  // in the quotation's currency
        bool tocada = false;
        std::optional<double> base;  // unit price in the catalogue currency, once converted

        bool operator==(const Partida&) const = default;

        static QJsonObject aJson(const Partida& p);
        static void escribir(Json::Escritor& e, const Partida& p);
        static Partida deJson(const QJsonObject& objeto);
    };

    QString folio;
    QUuid version;
    std::vector<Partida> partidas;
    double margen = 0;
    double anticipo = 0;
    qint64 vigenciaDias = 0;
    bool porEtapas = false;
    double iva = 0;
    std::map<QString, bool> exclusiones;
    // The exclusions the person typed, shown as typed; the others are the program's
    // standard ones, shown in the language in use.
    std::vector<QString> exclusionesEscritas;
    std::optional<QDateTime> enviada;
    std::optional<bool> ivaIncluido;
    std::optional<QString> moneda;
    std::optional<double> tipoDeCambio;

    bool operator==(const Cotizacion&) const = default;

    // Sum of the items, plus VAT unless the prices already include it.
    double total() const;

    static QJsonObject aJson(const Cotizacion& c);
    static void escribir(Json::Escritor& e, const Cotizacion& c);
    static Cotizacion deJson(const QJsonObject& objeto);

    // A new quotation of a proposal, priced from the catalogue in force.
    static Cotizacion desde(const Version& version, const QString& folio, double margen,
                            double manoDeObraPorDia, double anticipo, qint64 vigencia, double iva,
                            bool ivaIncluido, const QStringList& excluir);

    // Quantity per material key, as the material items of `desde` count it.
    static std::map<QString, double> cantidades(const Version& version);

    // The exclusions every new quotation lists, in the order they are shown.
    static QStringList exclusionesEstandar();
};

size_t qHash(const Cotizacion::Partida& partida, size_t semilla = 0);
size_t qHash(const Cotizacion& cotizacion, size_t semilla = 0);
