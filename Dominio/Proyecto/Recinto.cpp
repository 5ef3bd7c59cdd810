#include "Dominio/Proyecto/Recinto.h"

#include "Dominio/Json/Listas.h"
#include "Dominio/Proyecto/Hash.h"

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

} // namespace

double Recinto::largo() const { return extension(vertices, &Punto::x); }
double Recinto::ancho() const { return extension(vertices, &Punto::y); }
bool Recinto::cerrado() const { return vertices.size() > 2; }

QJsonObject Recinto::aJson(const Recinto& r)
{
    QJsonObject o{
        {QStringLiteral("forma"), Json::textoDeCaso(r.forma)},
        {QStringLiteral("vertices"), Json::aLista(r.vertices)},
        {QStringLiteral("alto"), Json::valor(r.alto)},
        {QStringLiteral("caras"), Json::aLista(r.caras)},
        {QStringLiteral("aberturas"), Json::aLista(r.aberturas)},
        {QStringLiteral("bocinas"), Json::aLista(r.bocinas)},
        {QStringLiteral("sistema"), Json::textoDeCaso(r.sistema)},
        {QStringLiteral("cotas"), Json::aLista(r.cotas)},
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
    r.vertices = Json::registrosDe<Punto>(o, QStringLiteral("vertices"));
    r.alto = Json::numero(o, QStringLiteral("alto"));
    r.caras = Json::registrosDe<Cara>(o, QStringLiteral("caras"));
    r.aberturas = Json::registrosOpcionalesDe<Abertura>(o, QStringLiteral("aberturas"));
    r.bocinas = Json::registrosOpcionalesDe<Bocina>(o, QStringLiteral("bocinas"));
    r.escucha = Json::registroOpcional<Punto>(o, QStringLiteral("escucha"));
    r.sistema = Json::casoOpcional<SistemaDeBocinas>(o, QStringLiteral("sistema")).value_or(SistemaDeBocinas::estereo);
    r.cotas = Json::registrosOpcionalesDe<Cota>(o, QStringLiteral("cotas"));
    r.nombre = Json::textoOpcional(o, QStringLiteral("nombre"));
    return r;
}

size_t qHash(const Recinto& r, size_t semilla)
{
    return Hash::campos(semilla, r.forma, r.vertices, r.alto, r.caras, r.aberturas, r.bocinas, r.escucha, r.sistema,
                        r.cotas, r.nombre);
}
