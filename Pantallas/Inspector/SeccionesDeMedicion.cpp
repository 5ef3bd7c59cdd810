// Measurement sections: the plan with its level and time estimate, and one position.

#include "Pantallas/Inspector/Secciones.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Pantallas/Inspector/Piezas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace Secciones {

namespace {

// The labels come back untranslated. The level selector in plan() and the cards in nivelDelPlan()
// both take them from here, so a level reads the same in both places.
QString nombreDeNivel(NivelISO nivel)
{
    // There is no default branch, so a compiler with switch warnings on can point here when
    // NivelISO gains a value. A value outside the three cases falls through to the empty string
    // below.
    switch (nivel) {
    case NivelISO::control: return QStringLiteral("Control");
    case NivelISO::ingenieria: return QStringLiteral("Ingeniería");
    case NivelISO::precision: return QStringLiteral("Precisión");
    }
    return {};
}

// Each letter's name is translated on its own before joining, so the separator stays out of the
// translations. Order and duplicates are kept as given, and an empty list gives an empty string.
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
    // The order is a contract: the entry is picked by the index of the variant alternative held in
    // falta.caso, so this array must follow the order in which those alternatives are declared and
    // have one text for each. Adding or reordering an alternative means editing this array and the
    // index lists that nivelDelPlan() passes to pasan().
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

// The estimate works from the number of positions proposed for the level, not from those now in
// the plan, which lets nivelDelPlan() price levels that are not chosen. Durations come in as
// seconds and the result is whole minutes.
int minutos(const Proyecto& proyecto, NivelISO nivel, double segundosDeBarrido, double segundosDeRuido)
{
    const double n = posicionesPropuestas(nivel);
    const double s = Bocinas::segundosPorPosicion(proyecto, segundosDeBarrido);
    // Each position costs its sweep time plus a minute and a half; the noise recording and three
    // more minutes are added once. With 6 positions, 30 s per position and 60 s of noise: 6 × (0.5
    // + 1.5) + 1 + 3 = 16 minutes.
    const double total = n * (s / 60 + 1.5) + segundosDeRuido / 60 + 3;
    // Converting a NaN or an infinity to int is undefined behaviour, so a total that is not finite
    // becomes 0 before the cast.
    return std::isfinite(total) ? int(std::round(total)) : 0;
}

// Takes both durations from the shared settings at the moment of the call. A figure already on
// screen does not follow a later settings change until its panel is built again.
int minutos(const Proyecto& proyecto, NivelISO nivel)
{
    const auto& d = Ajustes::compartidos().d();
    return minutos(proyecto, nivel, d.duracionDelBarrido, d.segundosDeRuido);
}

// Builds a column of up to three blocks. Part 1 is the level selector; part 0 is the computed
// summary followed by the position list. Clicks change nothing here directly: they go to the model
// through cambiarNivel() and ponerSeleccion().
QWidget* plan(EstudioFacade& modelo, const Proyecto& proyecto, std::optional<int> parte)
{
    const PlanDeMedicion& plan = proyecto.plan;
    auto* hoja = new Columna;
    if (enParte(parte, 1)) {
        auto* nivel = new Bloque(QStringLiteral("Nivel ISO 3382-2"));
        // The same vector feeds the options and their labels, and the current level goes in as a
        // QVariant so that it can be matched against them. The handler unpacks the same type with
        // value<NivelISO>().
        const std::vector<NivelISO> niveles{NivelISO::control, NivelISO::ingenieria, NivelISO::precision};
        auto* teclas = new Teclas(opcionesDeLista(niveles, nombreDeNivel), QVariant::fromValue(plan.nivel));
        teclas->setObjectName(QStringLiteral("nivel"));
        teclas->setCrece(true);
        // The model is the context object of the connection, so Qt drops it when either the
        // selector or the model is destroyed. That is what makes it valid for the lambda to hold
        // the model by reference.
        QObject::connect(teclas, &Teclas::elegida, &modelo,
                         [&modelo](const QVariant& v) { modelo.cambiarNivel(v.value<NivelISO>()); });
        nivel->agregar(conSangria(teclas));
        nivel->agregar(new Nota(QStringLiteral(
            "**Control** son 2 tomas y vale para un tanteo. **Ingeniería**, 6 —tres lugares del micrófono por dos "
            "bocinas— y es lo que firma un consultor. **Precisión**, 12, para cuando alguien va a comparar tu número "
            "con el suyo.")));
        hoja->agregar(nivel);
    }
    // Everything below belongs to part 0. Without it, the column goes back with just the level
    // block, or empty if part 1 was not asked for either.
    if (!enParte(parte, 0))
        return hoja;

    auto* calculo = new Bloque(QStringLiteral("Lo calculó Quilvano"));
    Filas filas(calculo);
    // The speaker count, the names and the presence of the subwoofer all derive from this one
    // list, so the rows below cannot disagree with each other.
    const auto suenan = Bocinas::bocinasQueSuenan(proyecto);
    // Both counts are widened to 64 bits here, so the product in the takes row is computed in that
    // type and matches what QString::arg and the %lld formats expect.
    const qlonglong posiciones = qlonglong(plan.posiciones.size());
    const qlonglong bocinas = qlonglong(suenan.size());
    const bool conSub = std::find(suenan.begin(), suenan.end(), Bocina::Letra::sub) != suenan.end();
    filas.renglon(new Renglon(QStringLiteral("Posiciones del micrófono"), QString::number(posiciones),
                              Fichas::acentoTexto()));
    filas.renglon(new Renglon(QStringLiteral("Bocinas"), QString::number(bocinas) + QStringLiteral(" · ") + unidos(suenan)));
    // Takes are positions times speakers: 6 positions and 2 speakers read "6 × 2 = 12". The
    // subwoofer remark is translated separately because it is glued to a string already filled
    // with numbers, which could not be looked up as a whole.
    filas.renglon(new Renglon(QStringLiteral("Tomas"),
                              QStringLiteral("%1 × %2 = %3").arg(posiciones).arg(bocinas).arg(posiciones * bocinas)
                                  + (conSub ? Idioma::traducir(QStringLiteral(" · el sub solo graves")) : QString())));
    filas.renglon(new Renglon(QStringLiteral("Tiempo estimado"),
                              Idioma::formato(QStringLiteral("%lld min"), {qlonglong(minutos(proyecto, plan.nivel))})));
    calculo->agregar(new Nota(QStringLiteral("**Tú no eliges dónde medir.** La app lo saca del recinto que dibujaste "
                                             "y de la norma. Tú pones el micrófono donde te dice.")));
    hoja->agregar(calculo);

    // The rows come out in plan order, one per position, each asking the model afresh whether it
    // has been measured and which rules it breaks.
    auto* lista = new Bloque(QStringLiteral("Posiciones"), true);
    Filas filasDePosiciones(lista);
    for (const Posicion& p : plan.posiciones) {
        const bool medida = modelo.medida(p.numero);
        const bool rompe = !modelo.faltas(p.numero).empty();
        auto* fila = new Tocable;
        // The name carries the position number, which gives each row a distinct handle as long as
        // numbers are not repeated in the plan.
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
        // One word has to cover several conditions, so the order sets the priority: measured beats
        // a broken rule, and a broken rule beats having been moved. A moved position that breaks a
        // rule therefore reads "rompe una regla".
        const QString estado = medida ? QStringLiteral("medida")
                               : rompe ? QStringLiteral("rompe una regla")
                               : p.origen == Posicion::Origen::movida ? QStringLiteral("movida")
                                                                      : QStringLiteral("propuesta");
        auto* palabra = new Texto(estado, 12, QFont::Medium);
        // The colour looks at the rules alone, apart from the word. A position that is measured
        // and also breaks a rule reads "medida" in red.
        palabra->setColor(rompe ? Fichas::rojo() : Fichas::texto());
        // The three labels let mouse events through to the row beneath them. Otherwise a press on
        // the text would land on the label and not on the Tocable that emits pulsado. The casts
        // give the list a single element type.
        for (QWidget* w : {static_cast<QWidget*>(numero), static_cast<QWidget*>(lugar), static_cast<QWidget*>(palabra)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        fila->disposicion()->addWidget(numero);
        fila->disposicion()->addWidget(lugar);
        fila->disposicion()->addStretch(1);
        fila->disposicion()->addWidget(palabra);
        // The number is copied for the lambda, which runs long after this loop: p refers into the
        // plan and must not be captured by reference.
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

// Detail panel for one position: nearest walls, nearest neighbour, editable height and, if rules
// are broken, a second block with the consequence. The distances are worked out here from the
// project's geometry, while the verdict comes from modelo.faltas().
QWidget* posicion(EstudioFacade& modelo, const Proyecto& proyecto, int numero)
{
    auto* hoja = new Columna;
    const auto& todas = proyecto.plan.posiciones;
    const auto esta = std::find_if(todas.begin(), todas.end(), [&](const Posicion& p) { return p.numero == numero; });
    // A number that is not in the plan gives an empty column, not a null pointer, so the caller
    // can place the result without checking it.
    if (esta == todas.end())
        return hoja;
    const Posicion p = *esta;
    // This affects the title alone; the rows are computed the same way during a drag.
    const bool arrastrando = modelo.posicionArrastrada() == numero;
    auto* bloque = new Bloque(Idioma::formato(arrastrando ? QStringLiteral("Posición %lld · arrastrando")
                                                          : QStringLiteral("Posición %lld"),
                                              {qlonglong(numero)}));
    Filas filas(bloque);
    // The two nearest walls, by the distance to their segments; equal distances keep the wall order.
    std::vector<std::pair<double, QString>> muros;
    for (const Acustica::Muro& m : Acustica::muros(proyecto.recinto())) {
        // The wall as a vector from its start to its end. Projecting the point onto it gives the
        // fraction t along the wall where the nearest point lies.
        const double ax = m.hasta.x - m.desde.x, ay = m.hasta.y - m.desde.y;
        const double largo2 = ax * ax + ay * ay;
        // Clamping t to 0–1 keeps the nearest point on the wall itself and not on its extension.
        // For a wall from (0, 0) to (4, 0) and a point at (1, 0.5), t = 4 / 16 = 0.25, the foot is
        // (1, 0) and the distance 0.5. A wall of zero length would divide by zero, so it uses t =
        // 0 and measures to its start.
        const double t = largo2 > 0 ? std::clamp(((p.x - m.desde.x) * ax + (p.y - m.desde.y) * ay) / largo2, 0.0, 1.0) : 0.0;
        muros.emplace_back(std::hypot(p.x - (m.desde.x + t * ax), p.y - (m.desde.y + t * ay)), m.cara.nombre);
    }
    // Only the distance is compared. Comparing whole pairs would break ties by wall name, and an
    // unstable sort could swap equal walls between one rebuild and the next.
    std::stable_sort(muros.begin(), muros.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const double aMuro = modelo.reglasDePosicion().aMuro;
    // Checking the size as well as the limit of two covers a room with one wall or none. A wall
    // turns red only when strictly nearer than the minimum, so a distance equal to it keeps the
    // normal colour.
    for (std::size_t i = 0; i < muros.size() && i < 2; ++i)
        filas.renglon(new Renglon(Idioma::formato(QStringLiteral("Del %@"), {Idioma::enMedioDeFrase(Idioma::traducir(muros[i].second))}),
                                  Formato::m(muros[i].first, 2), muros[i].first < aMuro ? Fichas::rojo() : Fichas::texto()));
    // The null pointer doubles as "nothing found yet", so the first other position is accepted
    // whatever its distance. It points into the plan's own vector, which must not change while
    // this function runs.
    const Posicion* cercana = nullptr;
    double distancia = 0;
    for (const Posicion& otra : todas) {
        // Skips the position itself by number; its distance of 0 would otherwise win every time.
        if (otra.numero == p.numero)
            continue;
        const double d = std::hypot(otra.x - p.x, otra.y - p.y);
        // The strict comparison leaves the earlier position in place when two are equally near.
        // The distance is horizontal: heights are ignored.
        if (!cercana || d < distancia) {
            cercana = &otra;
            distancia = d;
        }
    }
    // With a single position in the plan there is no neighbour, and the row is left out.
    if (cercana)
        filas.renglon(new Renglon(Idioma::formato(QStringLiteral("De la posición %lld"), {qlonglong(cercana->numero)}),
                                  Formato::m(distancia, 2)));
    auto* altura = new CampoNumerico(p.z, QStringLiteral("m"), 2, 76);
    altura->setObjectName(QStringLiteral("altura"));
    // Between 10 cm off the floor and the ceiling, as the model keeps it.
    altura->setRango(std::pair{std::min(0.1, p.z), std::max(proyecto.recinto().alto, p.z)});
    // Connected after the initial value and range are set, so nothing emitted during that setup
    // can reach the model as an edit. The lambda keeps the number, not the position, and the model
    // looks it up at edit time.
    QObject::connect(altura, &CampoNumerico::valorCambiado, &modelo,
                     [&modelo, numero](double z) { modelo.cambiarAltura(numero, z); });
    filas.control(QStringLiteral("Altura"), altura);
    // This one list decides the note, the count and whether the second block exists. Both texts
    // describe its first entry only, however many rules are broken.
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

namespace Secciones {

// The target depends on the room's volume as well as on the project, so the volume is computed
// from the current room on each call.
Objetivo objetivoDe(const Proyecto& proyecto)
{
    return Ajustes::compartidos().objetivo(proyecto, Acustica::volumen(proyecto.recinto()));
}

// Background noise panel: a block with the results and one with a single piece of advice. Both
// rest on the latest recordings with and without the climate system running and on the NC the
// room's use asks for.
QWidget* ruido(EstudioFacade& modelo, const Proyecto& proyecto)
{
    // Walks the recordings backwards, so the one added last for a condition wins over earlier
    // repeats. It returns a copy, or nullopt if that condition was never recorded.
    const auto ultimo = [&](RuidoDeFondo::Condicion c) -> std::optional<RuidoDeFondo> {
        for (auto r = proyecto.ruidos.rbegin(); r != proyecto.ruidos.rend(); ++r)
            if (r->condicion == c)
                return *r;
        return std::nullopt;
    };
    const auto conClima = ultimo(RuidoDeFondo::Condicion::conClima);
    const auto sinClima = ultimo(RuidoDeFondo::Condicion::sinClima);
    // The recording with the climate on is preferred, even if the other one was added later. The
    // one without it stands in when it is the only one, and with neither the reference stays
    // empty.
    const auto referencia = conClima ? conClima : sinClima;
    const qint64 pide = objetivoDe(proyecto).nc;
    const QString uso = Idioma::enMedioDeFrase(Idioma::traducir(nombre(proyecto.uso)));
    const auto nc = [](const std::optional<RuidoDeFondo>& r) {
        return r ? QStringLiteral("NC-") + QString::number(r->nc) : Idioma::traducir(QStringLiteral("sin medir"));
    };
    std::vector<int> sinMargen;
    // The model is asked only when there is a recording to judge. An empty list can thus mean
    // "margin everywhere" or "nothing measured", which is why the branches below also test
    // referencia.
    if (referencia)
        sinMargen = modelo.bandasSinMargen(*referencia);
    auto* hoja = new Columna;

    auto* salio = new Bloque(QStringLiteral("Lo que salió"));
    Filas filas(salio);
    // Only the figure with the climate on is highlighted, and only when strictly above the target:
    // NC-30 against a target of 30 keeps the normal colour.
    filas.renglon(new Renglon(QStringLiteral("Con el clima"), nc(conClima),
                              conClima && conClima->nc > pide ? Fichas::acentoTexto() : Fichas::texto()));
    filas.renglon(new Renglon(QStringLiteral("Sin el clima"), nc(sinClima)));
    filas.renglon(new Renglon(Idioma::formato(QStringLiteral("Lo que pide %@"), {uso}), QStringLiteral("NC-") + QString::number(pide)));
    if (!sinMargen.empty()) {
        std::vector<int> bandas;
        // Drops indices outside the known bands before they are turned into names, since
        // Bandas::lista receives them as they are.
        for (int b : sinMargen)
            if (b >= 0 && b < Bandas::cuantas)
                bandas.push_back(b);
        salio->agregar(new Nota(Idioma::formato(
            QStringLiteral("En **%@ no hay margen** para un T20. Se puede medir, pero el informe lo va a decir."),
            {Bandas::lista(bandas)})));
    } else if (referencia) {
        salio->agregar(new Nota(QStringLiteral("Hay margen en todas las bandas para un T20.")));
    }
    hoja->agregar(salio);

    auto* hacer = new Bloque(QStringLiteral("Qué hacer"), true);
    const double segundos = Ajustes::compartidos().d().segundosDeRuido;
    // Shown as whole seconds, cut and not rounded: 30.9 gives 30. A value that is not finite
    // becomes 0, because casting it to an integer is undefined.
    const qlonglong s = std::isfinite(segundos) ? qlonglong(std::trunc(segundos)) : 0;
    const auto& toma = modelo.pantallaDeToma();
    QString consejo;
    // The order of these branches matters. A noise recording in progress comes before any verdict,
    // then the lack of a recording, then the lack of margin. Only after that is the NC compared
    // with the target, so both remaining branches can state that there is margin or that nothing
    // needs doing.
    if (toma && toma->caso == PantallaDeToma::Caso::ruido) {
        consejo = Idioma::formato(QStringLiteral("Espera a que termine: son %lld s sin tocar nada y sin hablar."), {s});
    } else if (!referencia) {
        consejo = Idioma::formato(QStringLiteral("Toca **Medir el ruido**: %lld s en silencio, con el clima como está normalmente."), {s});
    } else if (!sinMargen.empty()) {
        // The level is taken as dB below a maximum of 0, so its negative is the room left to raise
        // it, capped at 6 dB. At -10 the advice is 6 dB, at -3.4 it is 3, and at -0.3 it rounds to
        // 0 and the sweep counts as already at its highest.
        const double k = std::round(std::min(-modelo.tomador().nivelDelBarrido(), 6.0));
        consejo = k < 1 ? QStringLiteral("Apagar el clima durante las tomas: el barrido ya está en su nivel más alto.")
                        : Idioma::formato(QStringLiteral("Apagar el clima durante las tomas. Si no se puede, **subir el "
                                                         "barrido %lld dB** gana %lld dB de margen en todas las bandas."),
                                          {qlonglong(k), qlonglong(k)});
    } else if (referencia->nc <= pide) {
        consejo = QStringLiteral("Nada: el recinto está callado. Sigue con el plan.");
    } else {
        consejo = Idioma::formato(QStringLiteral("Para medir alcanza: hay margen. Pero **NC-%lld está arriba del NC-%lld** "
                                                 "que pide %@: va al informe como hallazgo."),
                                  {qlonglong(referencia->nc), qlonglong(pide), uso});
    }
    auto* nota = new Nota(consejo);
    nota->setObjectName(QStringLiteral("consejo"));
    hacer->agregar(nota);
    hoja->agregar(hacer, 1);
    return hoja;
}

} // namespace Secciones

namespace Secciones {

namespace {

// One numbered rule: the number in a green disc, title and explanation, the value on the right.
QWidget* regla(int numero, const QString& titulo, const QString& explicacion, const QString& valor, bool conFilete)
{
    auto* fila = new QWidget;
    auto* v = new QVBoxLayout(fila);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* dentro = new QWidget;
    auto* h = new QHBoxLayout(dentro);
    h->setContentsMargins(13, 9, 13, 9);
    h->setSpacing(10);
    auto* disco = new Texto(QString::number(numero), 9.5, QFont::DemiBold);
    disco->setColor(Fichas::verde());
    disco->setAlignment(Qt::AlignCenter);
    // The 9 px radius in the style sheet is half of this fixed 18 px side, which is what makes the
    // shape a circle. Change both together.
    disco->setFixedSize(18, 18);
    // HexArgb keeps the alpha channel; the default form of QColor::name() drops it, and a
    // translucent tint would turn opaque.
    disco->setStyleSheet(QStringLiteral("background: %1; border-radius: 9px;").arg(QColor(Fichas::verdeTenue()).name(QColor::HexArgb)));
    h->addWidget(disco, 0, Qt::AlignTop);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto* t = new Texto(titulo, 12, QFont::Medium);
    t->setColor(Fichas::texto());
    auto* e = new Texto(explicacion, 10.5);
    e->setColor(Fichas::texto3());
    e->setWordWrap(true);
    textos->addWidget(t);
    textos->addWidget(e);
    h->addLayout(textos, 1);
    h->addSpacing(6);
    auto* valorTexto = new Texto(valor, 11);
    valorTexto->setColor(Fichas::texto());
    h->addWidget(valorTexto, 0, Qt::AlignTop);
    v->addWidget(dentro);
    if (conFilete)
        v->addWidget(conSangria(new Filete));
    return fila;
}

// Searches the whole list, not just the first broken rule, so a position that fails several rules
// counts against each of them. An empty list never fails.
bool fallaEn(const std::vector<Acustica::Falta>& faltas, std::initializer_list<std::size_t> casos)
{
    return std::any_of(faltas.begin(), faltas.end(), [&](const Acustica::Falta& f) {
        return std::find(casos.begin(), casos.end(), f.caso.index()) != casos.end();
    });
}

} // namespace

// Explains the placement rules with this room's numbers. The minimum distances come from the
// model, the same source posicion() and nivelDelPlan() use, so the figures agree between panels.
QWidget* comoSeEligieron(EstudioFacade& modelo, const Proyecto& proyecto)
{
    const Recinto& r = proyecto.recinto();
    const auto reglas = modelo.reglasDePosicion();
    const auto tiempos = Acustica::reverberacion(r);
    // Averages the fourth and fifth entries, 0.6 and 0.5 giving 0.55. The size check guards both
    // reads; with fewer than five entries the text for rule 2 shows 0.00 s.
    const double t = tiempos.size() > 4 ? (tiempos[3] + tiempos[4]) / 2 : 0.0;
    auto* hoja = new Columna;

    auto* aviso = new QWidget;
    auto* marco = new QVBoxLayout(aviso);
    marco->setContentsMargins(13, 13, 13, 13);
    auto* caja = new Nota(QStringLiteral("**Tú no eliges dónde medir.** Quilvano lo calcula con el recinto que dibujaste "
                                         "y la ISO 3382-2. Tú pones el micrófono donde te dice."));
    caja->setEstilo(11.5);
    caja->setColor(Fichas::texto2());
    caja->setContentsMargins(12, 12, 12, 12);
    const auto base = Fichas::primario().base();
    caja->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 8px;")
                            .arg(Fichas::rgb(base, 0.12).name(QColor::HexArgb), Fichas::rgb(base, 0.38).name(QColor::HexArgb)));
    marco->addWidget(caja);
    hoja->agregar(aviso);
    hoja->agregar(new Filete);

    auto* lasReglas = new Bloque(QStringLiteral("Las reglas, con los números de este recinto"));
    const QString mayorQue = QStringLiteral("≥ ");
    lasReglas->agregar(regla(1, QStringLiteral("Lejos de los muros"), QStringLiteral("Pegado a un muro mides el muro, no el recinto."),
                             mayorQue + Formato::m(reglas.aMuro, 2), true));
    // The explanation is put together from translated pieces around the volume and the time. The
    // second piece serves as a printf format, so any translation of it must keep exactly one %.2f
    // for the double passed in.
    lasReglas->agregar(regla(2, QStringLiteral("Lejos de la bocina"),
                             Idioma::traducir(QStringLiteral("Más cerca oyes la bocina y no el recinto. Sale de "))
                                 + Formato::m3(Acustica::volumen(r), 1)
                                 + QString::asprintf(Idioma::traducir(QStringLiteral(" y %.2f s.")).toUtf8().constData(), t),
                             mayorQue + Formato::m(reglas.aBocina, 2), true));
    lasReglas->agregar(regla(3, QStringLiteral("Separadas entre sí"), QStringLiteral("Si están juntas, miden lo mismo dos veces."),
                             mayorQue + Formato::m(reglas.entrePosiciones, 2), true));
    lasReglas->agregar(regla(4, QStringLiteral("Fuera de los ejes"),
                             QStringLiteral("En el centro los modos se cancelan y el grave se esconde."),
                             mayorQue + Formato::m(reglas.aEje, 2), true));
    // Height is a value to set, not a minimum, so it goes without the "≥" sign. As the last rule
    // it also drops the divider.
    lasReglas->agregar(regla(5, QStringLiteral("A la altura del oído"), QStringLiteral("Sentado. Se pone en el tripié antes de medir."),
                             Formato::m(proyecto.plan.altura, 2), false));
    hoja->agregar(lasReglas);

    auto* sale = new Bloque(QStringLiteral("Lo que sale"), true);
    Filas filas(sale);
    filas.renglon(new Renglon(QStringLiteral("Posiciones del micrófono"), QString::number(proyecto.plan.posiciones.size()),
                              Fichas::acentoTexto()));
    // Taken from the room's own speaker list, one letter for each entry, where plan() asks
    // Bocinas::bocinasQueSuenan instead.
    std::vector<Bocina::Letra> letras;
    for (const Bocina& b : r.bocinas)
        letras.push_back(b.letra);
    filas.renglon(new Renglon(QStringLiteral("Bocinas"), QString::number(letras.size()) + QStringLiteral(" · ") + unidos(letras)));
    hoja->agregar(sale, 1);
    return hoja;
}

// Shows one card per level and then how the current positions stand against the rules. Pressing a
// card only calls the model; the highlighted card reflects plan.nivel as it was when the panel was
// built.
QWidget* nivelDelPlan(EstudioFacade& modelo, const Proyecto& proyecto)
{
    const PlanDeMedicion& plan = proyecto.plan;
    auto* hoja = new Columna;
    auto* rigor = new Bloque(QStringLiteral("Con cuánto rigor"));
    auto* tarjetas = new QWidget;
    auto* pila = new QVBoxLayout(tarjetas);
    pila->setContentsMargins(13, 0, 13, 4);
    pila->setSpacing(7);
    struct Fila {
        NivelISO nivel;
        const char* bandas;
        const char* error;
    };
    // Static and made of plain literals, so the table is built once. The texts are UTF-8 and go
    // through fromUtf8 and the translation when each card is made.
    static const Fila filas[] = {{NivelISO::control, "250 Hz – 2 kHz", "±10 %"},
                                 {NivelISO::ingenieria, "125 Hz – 4 kHz", "mejor que ±5 %"},
                                 {NivelISO::precision, "125 Hz – 4 kHz", "±2.5 %"}};
    for (const Fila& f : filas) {
        const bool elegido = plan.nivel == f.nivel;
        auto* tarjeta = new Tocable(nullptr, QBoxLayout::TopToBottom);
        tarjeta->setObjectName(QStringLiteral("nivel:") + Json::textoDeCaso(f.nivel));
        tarjeta->setRadio(7);
        tarjeta->setFondos(acentoTenue(), Fichas::control());
        tarjeta->setFondoEnReposo(Fichas::inset());
        tarjeta->setBordeActivo(acentoBase());
        tarjeta->setActivo(elegido);
        // One of a set of choices: a screen reader hears which level is the chosen one.
        Accesible::ponerEleccion(tarjeta, Accesible::Eleccion::opcion, elegido);
        tarjeta->cursorDeMano();
        tarjeta->disposicion()->setContentsMargins(11, 9, 11, 9);
        tarjeta->disposicion()->setSpacing(3);
        auto* arriba = new QHBoxLayout;
        arriba->setSpacing(7);
        auto* nombre = new Texto(nombreDeNivel(f.nivel), 13, QFont::DemiBold);
        nombre->setColor(Fichas::texto());
        const qlonglong n = posicionesPropuestas(f.nivel);
        // Count and minutes are for the card's own level, not the chosen one, so the three can be
        // compared before switching. The noun is translated apart, in singular or plural according
        // to n.
        auto* cuanto = new Texto(Idioma::formato(QStringLiteral("%lld %@ · ~%lld min"),
                                                 {n, Idioma::traducir(n == 1 ? QStringLiteral("posición") : QStringLiteral("posiciones")),
                                                  qlonglong(minutos(proyecto, f.nivel))}),
                                 11);
        cuanto->setColor(Fichas::texto3());
        arriba->addWidget(nombre, 0, Qt::AlignBaseline);
        arriba->addStretch(1);
        arriba->addWidget(cuanto, 0, Qt::AlignBaseline);
        tarjeta->disposicion()->addLayout(arriba);
        auto* reporta = new Nota(Idioma::formato(QStringLiteral("Reporta **%@** · error %@"),
                                                 {Idioma::traducir(QString::fromUtf8(f.bandas)),
                                                  Idioma::traducir(QString::fromUtf8(f.error))}));
        reporta->setEstilo(11.5);
        reporta->setColor(Fichas::texto2());
        reporta->setColorDeNegrita(Fichas::texto());
        reporta->setContentsMargins(0, 0, 0, 0);
        tarjeta->disposicion()->addWidget(reporta);
        // As with the rows in plan(), the texts must not take the mouse, or pressing on them would
        // not press the card.
        for (QWidget* w : {static_cast<QWidget*>(nombre), static_cast<QWidget*>(cuanto), static_cast<QWidget*>(reporta)})
            w->setAttribute(Qt::WA_TransparentForMouseEvents);
        const NivelISO nivel = f.nivel;
        QObject::connect(tarjeta, &Tocable::pulsado, &modelo, [&modelo, nivel] { modelo.cambiarNivel(nivel); });
        pila->addWidget(tarjeta);
    }
    rigor->agregar(tarjetas);
    // The same warning in two tenses: a present fact if Control is the chosen level, a
    // hypothetical for the other two.
    rigor->agregar(new Nota(plan.nivel == NivelISO::control
                                ? QStringLiteral("Con **Control** el informe no lleva 125 Hz ni 4 kHz: la norma no los admite "
                                                 "con tan pocas tomas. Y 125 Hz es donde están casi todos los problemas de "
                                                 "un cuarto chico.")
                                : QStringLiteral("Con **Control** el informe no llevaría 125 Hz ni 4 kHz: la norma no los "
                                                 "admite con tan pocas tomas.")));
    hoja->agregar(rigor);

    const auto reglas = modelo.reglasDePosicion();
    const int todas = int(plan.posiciones.size());
    // One list per position, in plan order, gathered once. The counts below reuse it instead of
    // asking the model again for each rule.
    std::vector<std::vector<Acustica::Falta>> faltas;
    for (const Posicion& p : plan.posiciones)
        faltas.push_back(modelo.faltas(p.numero));
    // Indices of Falta::caso: muro, bocina, otraPosicion, eje, fuera.
    const auto pasan = [&](std::initializer_list<std::size_t> casos) {
        return int(std::count_if(faltas.begin(), faltas.end(), [&](const auto& f) { return !fallaEn(f, casos); }));
    };
    // Green requires every position to pass; a single failure turns the row amber. In an empty
    // plan 0 equals 0, so the row reads "0 de 0" in green.
    const auto validada = [&](const QString& etiqueta, int bien) {
        return new Renglon(etiqueta, Idioma::formato(QStringLiteral("%lld de %lld"), {qlonglong(bien), qlonglong(todas)}),
                           bien == todas ? Fichas::verde() : Fichas::ambar());
    };
    auto* validado = new Bloque(QStringLiteral("Lo que ya se validó"), true);
    Filas lista(validado);
    // Being outside the room counts as failing the wall rule, since there is no row of its own for
    // that fault.
    lista.renglon(validada(Idioma::formato(QStringLiteral("A %@ de los muros"), {Formato::m(reglas.aMuro, 2)}), pasan({0, 4})));
    const QString deBocina = Idioma::formato(QStringLiteral("A %@ de cada bocina"), {Formato::m(reglas.aBocina, 2)});
    // With no speakers there is no distance to check, so the row says so in amber instead of
    // showing a count.
    if (proyecto.recinto().bocinas.empty())
        lista.renglon(new Renglon(deBocina, QStringLiteral("sin bocinas"), Fichas::ambar()));
    else
        lista.renglon(validada(deBocina, pasan({1})));
    const int separadas = pasan({2});
    lista.renglon(validada(Idioma::formato(QStringLiteral("A %@ entre posiciones"), {Formato::m(reglas.entrePosiciones, 2)}),
                           separadas));
    lista.renglon(validada(QStringLiteral("Ninguna sobre un eje del cuarto"), pasan({3})));
    // Once any position has been moved by hand, poor separation can no longer be put down to the
    // app's own layout.
    const bool movidas = std::any_of(plan.posiciones.begin(), plan.posiciones.end(),
                                     [](const Posicion& p) { return p.origen == Posicion::Origen::movida; });
    validado->agregar(new Nota(
        todas >= 2 && separadas < todas && !movidas
            ? Idioma::formato(QStringLiteral("**No caben %lld posiciones a %@** con %@ libre a los muros: la app las separó "
                                             "lo más que pudo. Baja el **Radio mínimo** de arriba o mide con **Control** "
                                             "(una posición)."),
                              {qlonglong(todas), Formato::m(reglas.entrePosiciones, 2), Formato::m(reglas.aMuro, 2)})
            : QStringLiteral("Las reglas salen de la norma, no de un criterio. Si arrastras una posición y deja de cumplir, "
                             "**te lo dice con el número**.")));
    hoja->agregar(validado, 1);
    return hoja;
}

} // namespace Secciones
