#include "Dominio/Proyecto/Recinto.h"

#include <QHashFunctions>
#include <QJsonArray>

#include <algorithm>

namespace {

double extension(const std::vector<Punto>& puntos, double Punto::*eje)
{
    if (puntos.empty())
        return 0;
    const auto [menor, mayor] = std::minmax_element(puntos.begin(), puntos.end(),
                                                    [eje](const Punto& a, const Punto& b) { return a.*eje < b.*eje; });
    return (*mayor).*eje - (*menor).*eje;
}

template <class T>
std::vector<T> listaOpcional(const QJsonObject& o, const QString& clave)
{
    if (auto l = Json::listaOpcional(o, clave))
        return Json::registros<T>(*l, clave, &T::deJson);
    return {};
}

template <class T>
size_t hashDeLista(const std::vector<T>& l, size_t semilla)
{
    return qHashRange(l.begin(), l.end(), semilla);
}

} // namespace

double Recinto::largo() const { return extension(vertices, &Punto::x); }
double Recinto::ancho() const { return extension(vertices, &Punto::y); }
bool Recinto::cerrado() const { return vertices.size() > 2; }

QJsonObject Recinto::aJson(const Recinto& r)
{
    QJsonObject o{
        {QStringLiteral("forma"), Json::textoDeCaso(r.forma)},
        {QStringLiteral("vertices"), Json::escribirRegistros(r.vertices, &Punto::aJson)},
        {QStringLiteral("alto"), Json::valor(r.alto)},
        {QStringLiteral("caras"), Json::escribirRegistros(r.caras, &Cara::aJson)},
        {QStringLiteral("aberturas"), Json::escribirRegistros(r.aberturas, &Abertura::aJson)},
        {QStringLiteral("bocinas"), Json::escribirRegistros(r.bocinas, &Bocina::aJson)},
        {QStringLiteral("sistema"), Json::textoDeCaso(r.sistema)},
        {QStringLiteral("cotas"), Json::escribirRegistros(r.cotas, &Cota::aJson)},
    };
    if (r.escucha)
        o.insert(QStringLiteral("escucha"), Punto::aJson(*r.escucha));
    if (r.nombre)
        o.insert(QStringLiteral("nombre"), *r.nombre);
    return o;
}

Recinto Recinto::deJson(const QJsonObject& o)
{
    Recinto r;
    r.forma = Json::caso<FormaDelRecinto>(o, QStringLiteral("forma"));
    r.vertices = Json::registros<Punto>(Json::lista(o, QStringLiteral("vertices")), QStringLiteral("vertices"),
                                        &Punto::deJson);
    r.alto = Json::numero(o, QStringLiteral("alto"));
    r.caras = Json::registros<Cara>(Json::lista(o, QStringLiteral("caras")), QStringLiteral("caras"), &Cara::deJson);
    r.aberturas = listaOpcional<Abertura>(o, QStringLiteral("aberturas"));
    r.bocinas = listaOpcional<Bocina>(o, QStringLiteral("bocinas"));
    if (auto e = Json::objetoOpcional(o, QStringLiteral("escucha")))
        r.escucha = Punto::deJson(*e);
    r.sistema = Json::casoOpcional<SistemaDeBocinas>(o, QStringLiteral("sistema")).value_or(SistemaDeBocinas::estereo);
    r.cotas = listaOpcional<Cota>(o, QStringLiteral("cotas"));
    r.nombre = Json::textoOpcional(o, QStringLiteral("nombre"));
    return r;
}

size_t qHash(const Recinto& r, size_t semilla)
{
    return qHashMulti(semilla, qToUnderlying(r.forma), hashDeLista(r.vertices, 0), r.alto, hashDeLista(r.caras, 0),
                      hashDeLista(r.aberturas, 0), hashDeLista(r.bocinas, 0), r.escucha.has_value(),
                      r.escucha.value_or(Punto{}), qToUnderlying(r.sistema), hashDeLista(r.cotas, 0), r.nombre.has_value(),
                      r.nombre.value_or(QString()));
}
