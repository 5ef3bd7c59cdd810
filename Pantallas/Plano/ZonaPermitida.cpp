#include "Pantallas/Plano/ZonaPermitida.h"

#include "Dominio/Geometria/Limites.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace ZonaPermitida {

std::vector<QRectF> rectangulos(const Recinto& recinto, const Acustica::ReglasDePosicion& reglas)
{
    std::vector<QRectF> hechos;
    const auto& v = recinto.vertices;
    if (v.empty())
        return hechos;
    const auto [izquierda, derecha] =
        std::minmax_element(v.begin(), v.end(), [](const Punto& a, const Punto& b) { return a.x < b.x; });
    const auto [arriba, abajo] =
        std::minmax_element(v.begin(), v.end(), [](const Punto& a, const Punto& b) { return a.y < b.y; });
    const double minX = izquierda->x, maxX = derecha->x, minY = arriba->y, maxY = abajo->y;
    // 10 cm cells, coarser for a room so large that it would hold too many of them (the
    // zone is made once per room and kept, so it may hold more cells than a live grid).
    constexpr qint64 celdasDeLaZona = 250000;
    const double celda = Geometria::pasoLimitado(maxX - minX, maxY - minY, 0.1, celdasDeLaZona);

    // Runs of allowed cells down each column; a run that repeats the previous column's
    // widens that column's rectangle instead of starting one.
    std::map<std::pair<int, int>, size_t> abiertos;  // run (first, last row) → rectangle
    for (double x = minX + celda / 2; x < maxX; x += celda) {
        std::map<std::pair<int, int>, size_t> siguen;
        int fila = 0, desde = -1;
        double arribaDeLaRacha = 0;
        const auto cerrar = [&](int hasta, double yFinal) {
            const std::pair<int, int> racha{desde, hasta};
            const auto abierto = abiertos.find(racha);
            if (abierto != abiertos.end()) {
                QRectF& r = hechos[abierto->second];
                r.setRight(x + celda / 2);
                siguen[racha] = abierto->second;
            } else {
                hechos.emplace_back(QPointF(x - celda / 2, arribaDeLaRacha), QPointF(x + celda / 2, yFinal));
                siguen[racha] = hechos.size() - 1;
            }
            desde = -1;
        };
        double y = minY + celda / 2;
        for (; y < maxY; y += celda, ++fila) {
            if (Acustica::faltas(Punto{x, y}, recinto, reglas).empty()) {
                if (desde < 0) {
                    desde = fila;
                    arribaDeLaRacha = y - celda / 2;
                }
            } else if (desde >= 0) {
                cerrar(fila - 1, y - celda / 2);
            }
        }
        if (desde >= 0)
            cerrar(fila - 1, y - celda / 2);
        abiertos = std::move(siguen);
    }
    return hechos;
}

std::vector<QRectF> guardados(const Recinto& recinto, const Acustica::ReglasDePosicion& reglas)
{
    struct Guardado {
        Recinto recinto;
        Acustica::ReglasDePosicion reglas;
        std::vector<QRectF> rectangulos;
    };
    // A few rooms: the plans of open tabs, thumbnails and the report draw in turn.
    constexpr size_t cuantos = 6;
    static std::mutex cerrojo;
    static std::deque<Guardado> guardados;  // most recent first
    {
        const std::lock_guard<std::mutex> cierre(cerrojo);
        const auto visto = std::find_if(guardados.begin(), guardados.end(), [&](const Guardado& g) {
            return g.reglas == reglas && g.recinto == recinto;
        });
        if (visto != guardados.end()) {
            Guardado g = std::move(*visto);
            guardados.erase(visto);
            guardados.push_front(std::move(g));
            return guardados.front().rectangulos;
        }
    }
    std::vector<QRectF> hechos = rectangulos(recinto, reglas);
    const std::lock_guard<std::mutex> cierre(cerrojo);
    guardados.push_front({recinto, reglas, hechos});
    if (guardados.size() > cuantos)
        guardados.pop_back();
    return hechos;
}

QPainterPath enPantalla(const std::vector<QRectF>& rectangulos, const Transformacion& t)
{
    QPainterPath zona;
    zona.setFillRule(Qt::WindingFill);
    for (const QRectF& r : rectangulos)
        zona.addRect(QRectF(t.enPantalla(r.topLeft()), QSizeF(t.escala * r.width() + 0.5, t.escala * r.height() + 0.5)));
    return zona;
}

} // namespace ZonaPermitida
