// Measurement sections: the plan with its level and time estimate, and one position.

#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Inspector/Piezas.h"

#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QHBoxLayout>

#include <cmath>

namespace Secciones {

namespace {

QString nombreDeNivel(NivelISO nivel)
{
    switch (nivel) {
    case NivelISO::control: return QStringLiteral("Control");
    case NivelISO::ingenieria: return QStringLiteral("Ingeniería");
    case NivelISO::precision: return QStringLiteral("Precisión");
    }
    return {};
}

QString unidos(const std::vector<Bocina::Letra>& letras)
{
    QStringList partes;
    for (Bocina::Letra l : letras)
        partes << Idioma::traducir(Bocina::nombre(l));
    return partes.join(QStringLiteral(" · "));
}

// What staying at a position costs, by the kind of its first broken rule.
QString consecuencia(const Acustica::Falta& falta)
{
    static const char* const textos[] = {
        "Pegado a una superficie se mide **la presión del muro**, que en graves siempre es mayor. El promedio sale "
        "largo y el cliente acaba pagando paneles que no hacían falta.",
        "Tan cerca, el micrófono oye **más bocina que recinto**: el directo tapa la cola y la reverberación sale corta.",
        "Dos posiciones juntas **miden lo mismo dos veces**: el promedio pesa un solo punto del recinto.",
        "En los ejes **los modos se cancelan**: el grave se esconde y el recinto parece mejor de lo que es.",
        "Fuera del recinto no hay nada que medir.",
    };
    return QString::fromUtf8(textos[falta.caso.index()]);
}

} // namespace

int minutos(const Proyecto& proyecto, NivelISO nivel, double segundosDeBarrido, double segundosDeRuido)
{
    const double n = posicionesPropuestas(nivel);
    const double s = Bocinas::segundosPorPosicion(proyecto, segundosDeBarrido);
    const double total = n * (s / 60 + 1.5) + segundosDeRuido / 60 + 3;
    return std::isfinite(total) ? int(std::round(total)) : 0;
}

int minutos(const Proyecto& proyecto, NivelISO nivel)
{
    const auto& d = Ajustes::compartidos().d();
    return minutos(proyecto, nivel, d.duracionDelBarrido, d.segundosDeRuido);
}

QWidget* plan(EstudioFacade& modelo, const Proyecto& proyecto)
{
    const PlanDeMedicion& plan = proyecto.plan;
    auto* hoja = new Columna;

    auto* nivel = new Bloque(QStringLiteral("Nivel ISO 3382-2"));
    const std::vector<NivelISO> niveles{NivelISO::control, NivelISO::ingenieria, NivelISO::precision};
    auto* teclas = new Teclas(opcionesDeLista(niveles, nombreDeNivel), QVariant::fromValue(plan.nivel));
    teclas->setObjectName(QStringLiteral("nivel"));
    teclas->setCrece(true);
    QObject::connect(teclas, &Teclas::elegida, &modelo,
                     [&modelo](const QVariant& v) { modelo.cambiarNivel(v.value<NivelISO>()); });
    nivel->agregar(conSangria(teclas));
    nivel->agregar(new Nota(QStringLiteral(
        "**Control** son 2 tomas y vale para un tanteo. **Ingeniería**, 6 —tres lugares del micrófono por dos "
        "bocinas— y es lo que firma un consultor. **Precisión**, 12, para cuando alguien va a comparar tu número "
        "con el suyo.")));
    hoja->agregar(nivel);

    auto* calculo = new Bloque(QStringLiteral("Lo calculó Quilvano"));
    Filas filas(calculo);
    const auto suenan = Bocinas::bocinasQueSuenan(proyecto);
    const qlonglong posiciones = qlonglong(plan.posiciones.size());
    const qlonglong bocinas = qlonglong(suenan.size());
    const bool conSub = std::find(suenan.begin(), suenan.end(), Bocina::Letra::sub) != suenan.end();
    filas.renglon(new Renglon(QStringLiteral("Posiciones del micrófono"), QString::number(posiciones),
                              acentoBase()));
    filas.renglon(new Renglon(QStringLiteral("Bocinas"), QString::number(bocinas) + QStringLiteral(" · ") + unidos(suenan)));
    filas.renglon(new Renglon(QStringLiteral("Tomas"),
                              QStringLiteral("%1 × %2 = %3").arg(posiciones).arg(bocinas).arg(posiciones * bocinas)
                                  + (conSub ? Idioma::traducir(QStringLiteral(" · el sub solo graves")) : QString())));
    filas.renglon(new Renglon(QStringLiteral("Tiempo estimado"),
                              Idioma::formato(QStringLiteral("%lld min"), {qlonglong(minutos(proyecto, plan.nivel))})));
    calculo->agregar(new Nota(QStringLiteral("**Tú no eliges dónde medir.** La app lo saca del recinto que dibujaste "
                                             "y de la norma. Tú pones el micrófono donde te dice.")));
    hoja->agregar(calculo);

    auto* lista = new Bloque(QStringLiteral("Posiciones"), true);
    Filas filasDePosiciones(lista);
    for (const Posicion& p : plan.posiciones) {
        const bool medida = modelo.medida(p.numero);
        const bool rompe = !modelo.faltas(p.numero).empty();
        auto* fila = new Tocable;
        fila->setObjectName(QStringLiteral("posicion:%1").arg(p.numero));
        fila->setRadio(0);
        fila->setFondos(acentoTenue(), Fichas::resalte());
        fila->setFixedHeight(32);
        fila->disposicion()->setContentsMargins(13, 0, 13, 0);
        fila->disposicion()->setSpacing(10);
        auto* numero = new Texto(QString::number(p.numero), 10.5, QFont::DemiBold);
        numero->setColor(medida ? Fichas::acentoTexto() : Fichas::texto3());
        numero->setFixedWidth(16);
        numero->setAlignment(Qt::AlignCenter);
        auto* lugar = new Texto(Idioma::formato(QStringLiteral("%lld · %@"), {qlonglong(p.numero), modelo.lugar(p)}), 12);
        lugar->setColor(Fichas::texto2());
        const QString estado = medida ? QStringLiteral("medida")
                               : rompe ? QStringLiteral("rompe una regla")
                               : p.origen == Posicion::Origen::movida ? QStringLiteral("movida")
                                                                      : QStringLiteral("propuesta");
        auto* palabra = new Texto(estado, 12, QFont::Medium);
        palabra->setColor(rompe ? Fichas::rojo() : Fichas::texto());
        for (QWidget* w : {static_cast<QWidget*>(numero), static_cast<QWidget*>(lugar), static_cast<QWidget*>(palabra)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->disposicion()->addWidget(numero);
        fila->disposicion()->addWidget(lugar);
        fila->disposicion()->addStretch(1);
        fila->disposicion()->addWidget(palabra);
        const int n = int(p.numero);
        QObject::connect(fila, &Tocable::pulsado, &modelo,
                         [&modelo, n] { modelo.ponerSeleccion(EstudioFacade::Seleccion::dePosicion(n)); });
        filasDePosiciones.renglon(fila);
    }
    lista->agregar(new Nota(QStringLiteral("Si un mueble estorba, **arrastra la posición**: la app te dice si rompe "
                                           "una regla y cuánto le cuesta al resultado.")));
    hoja->agregar(lista, 1);
    return hoja;
}

QWidget* posicion(EstudioFacade& modelo, const Proyecto& proyecto, int numero)
{
    auto* hoja = new Columna;
    const auto& todas = proyecto.plan.posiciones;
    const auto esta = std::find_if(todas.begin(), todas.end(), [&](const Posicion& p) { return p.numero == numero; });
    if (esta == todas.end())
        return hoja;
    const Posicion p = *esta;
    const bool arrastrando = modelo.posicionArrastrada() == numero;
    auto* bloque = new Bloque(Idioma::formato(arrastrando ? QStringLiteral("Posición %lld · arrastrando")
                                                          : QStringLiteral("Posición %lld"),
                                              {qlonglong(numero)}));
    Filas filas(bloque);
    const Posicion* cercana = nullptr;
    double distancia = 0;
    for (const Posicion& otra : todas) {
        if (otra.numero == p.numero)
            continue;
        const double d = std::hypot(otra.x - p.x, otra.y - p.y);
        if (!cercana || d < distancia) {
            cercana = &otra;
            distancia = d;
        }
    }
    if (cercana)
        filas.renglon(new Renglon(Idioma::formato(QStringLiteral("De la posición %lld"), {qlonglong(cercana->numero)}),
                                  Formato::m(distancia, 2)));
    filas.renglon(new Renglon(QStringLiteral("Altura"), Formato::m(p.z, 2)));
    const auto faltas = modelo.faltas(numero);
    bloque->agregar(new Nota(
        faltas.empty() ? QStringLiteral("Cumple las cinco reglas. Se puede medir aquí.")
                       : Idioma::formato(QStringLiteral("La app **no te lo impide**: te dice que ahí el resultado va a "
                                                        "traer %@ y que el informe lo va a anotar."),
                                         {faltas.front().texto()})));
    hoja->agregar(bloque);
    if (!faltas.empty()) {
        auto* que = new Bloque(QStringLiteral("Qué pasa si la dejas ahí"), true);
        Filas filasDeQue(que);
        filasDeQue.renglon(new Renglon(QStringLiteral("Reglas que rompe"), QString::number(faltas.size()), Fichas::rojo()));
        filasDeQue.renglon(new Renglon(QStringLiteral("Se marca en el informe"), QStringLiteral("sí")));
        que->agregar(new Nota(consecuencia(faltas.front())));
        hoja->agregar(que, 1);
    }
    return hoja;
}

} // namespace Secciones
