// Sections for what the plan holds: the just-opened project, the dimension lines and the
// list of microphone positions.

#include "Pantallas/Inspector/Secciones.h"
#include "Pantallas/Inspector/Piezas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Anclas.h"
#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Acustica/Modos.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <QHBoxLayout>

#include <cmath>
#include <numeric>

namespace Secciones {

// Tells how far the first mode along a length moves when the length is 10 cm off. That mode lies
// at half the speed of sound over the length, so for 5 m the result is 34.30 - 33.63, shown as
// "0.7 Hz.". The full stop belongs to the text because recienAbierto puts it at the end of its
// sentence.
QString corrimientoDelPrimerModo(double largo)
{
    // Written as a negated comparison so that NaN is caught along with zero and negative lengths;
    // isfinite then stops infinity.
    if (!(largo > 0) || !std::isfinite(largo))
        return QStringLiteral("—");
    return QString::asprintf("%.1f Hz.", 171.5 / largo - 171.5 / (largo + 0.1));
}

// Summarises a project that has just been opened: its dimensions and what still has to be filled
// in. Fewer than three vertices enclose no area, so the dimensions give way to a hint to draw the
// walls, while the second block appears in both cases.
QWidget* recienAbierto(const Proyecto& proyecto)
{
    const Recinto& r = proyecto.recinto();
    auto* hoja = new Columna;
    auto* geometria = new Bloque(QStringLiteral("Geometría"));
    if (r.vertices.size() < 3) {
        geometria->agregar(new Nota(QStringLiteral(
            "El recinto todavía no tiene muros. Trázalo muro por muro con la herramienta **Muro (M)**.")));
    } else {
        Filas filas(geometria);
        filas.renglon(new Renglon(QStringLiteral("Largo"), Formato::m(r.largo(), 2)));
        filas.renglon(new Renglon(QStringLiteral("Ancho"), Formato::m(r.ancho(), 2)));
        filas.renglon(new Renglon(QStringLiteral("Alto"), Formato::m(r.alto, 2)));
        filas.renglon(new Renglon(QStringLiteral("Volumen"), Formato::m3(Acustica::volumen(r), 1), Fichas::acentoTexto()));
        geometria->agregar(new Nota(Idioma::formato(QStringLiteral("Vienen de la plantilla. **Mídelas con cinta antes de "
                                                                   "confiar en ellas** — un error de 10 cm mueve el primer modo %@"),
                                                    {corrimientoDelPrimerModo(r.largo())})));
    }
    hoja->agregar(geometria);

    auto* falta = new Bloque(QStringLiteral("Lo que falta"));
    Filas filas(falta);
    filas.renglon(new Renglon(Idioma::formato(QStringLiteral("Materiales de %lld caras"), {qlonglong(r.caras.size())}),
                              QStringLiteral("plantilla")));
    filas.renglon(new Renglon(QStringLiteral("Aberturas"), QString::number(r.aberturas.size())));
    // The NC figure comes from the last entry of ruidos. The empty test has to come first, since
    // back() needs at least one element.
    filas.renglon(new Renglon(QStringLiteral("Ruido de fondo"),
                              proyecto.ruidos.empty() ? Idioma::traducir(QStringLiteral("sin medir"))
                                                      : QStringLiteral("NC-%1").arg(proyecto.ruidos.back().nc)));
    falta->agregar(new Nota(QStringLiteral("Los materiales son los típicos de la plantilla: el **RT estimado** sale "
                                           "de ellos. Cámbialos cara por cara cuando sepas lo que hay.")));
    hoja->agregar(falta);
    return hoja;
}

// Shows the planned microphone positions, or a note and a button when there are none. The list is
// read while the section is built; the button just asks the model to plan and adds no rows here.
QWidget* posiciones(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* hoja = new Columna;
    auto* bloque = new Bloque(QStringLiteral("Posiciones del micrófono"), true);
    const auto& todas = proyecto.plan.posiciones;
    if (todas.empty()) {
        bloque->agregar(new Nota(QStringLiteral("Todavía no hay posiciones. Se calculan al **planear la medición**.")));
        auto* envoltura = new QWidget;
        auto* h = new QHBoxLayout(envoltura);
        h->setContentsMargins(13, 0, 13, 8);
        auto* b = new Boton(QStringLiteral("Planear la medición"), Boton::Estilo::acento, Boton::Talla::m);
        // With the model as context, Qt drops the connection when the model is destroyed, so the
        // captured reference is not used after that.
        QObject::connect(b, &Boton::pulsado, &modelo, [&modelo] { modelo.planearLaMedicion(); });
        h->addWidget(b);
        h->addStretch(1);
        bloque->agregar(envoltura);
    }
    Filas filas(bloque);
    for (const Posicion& p : todas)
        filas.renglon(new Renglon(Idioma::formato(QStringLiteral("Posición %lld"), {qlonglong(p.numero)}),
                                  Formato::punto(p.x, p.y)));
    hoja->agregar(bloque, 1);
    return hoja;
}

// Describes one dimension line, looked up by id, and the tip chosen in it, if there is one. An id
// that is not in the room gives an empty sheet. punta counts from zero, and a parte of 0 asks for
// the first block alone.
QWidget* cota(const Proyecto& proyecto, const QUuid& id, std::optional<int> punta, std::optional<int> parte)
{
    const Recinto& r = proyecto.recinto();
    auto* hoja = new Columna;
    const auto esta = std::find_if(r.cotas.begin(), r.cotas.end(), [&](const Cota& c) { return c.id == id; });
    if (esta == r.cotas.end())
        return hoja;
    const Cota& c = *esta;
    const std::vector<Punto> puntos = Geometria::resueltos(c, r);
    const std::vector<double> tramos = Geometria::tramos(c, r);

    auto* bloque = new Bloque(QStringLiteral("Cota"));
    Filas filas(bloque);
    filas.renglon(new Renglon(QStringLiteral("Tipo"),
                              c.tipo == Cota::Tipo::encadenada ? QStringLiteral("Encadenada") : QStringLiteral("Lineal")));
    // The start value must be 0.0: accumulate sums in the type of that value, so an integer 0
    // would turn 1.50 + 2.25 into 3 instead of 3.75.
    filas.renglon(new Renglon(QStringLiteral("Mide"), Formato::m(std::accumulate(tramos.begin(), tramos.end(), 0.0), 2),
                              Fichas::acentoTexto()));
    // A single stretch would repeat the total shown above, so the breakdown starts at two.
    if (tramos.size() >= 2) {
        QStringList partes;
        for (double t : tramos)
            partes << Formato::m(t, 2);
        filas.renglon(new Renglon(QStringLiteral("Tramos"), partes.join(QStringLiteral(" + "))));
    }
    if (!puntos.empty()) {
        const auto texto = [](const Punto& q) { return Formato::m(q.x, 2) + QStringLiteral(" · ") + Formato::m(q.y, 2); };
        filas.renglon(new Renglon(QStringLiteral("Desde"), texto(puntos.front())));
        filas.renglon(new Renglon(QStringLiteral("Hasta"), texto(puntos.back())));
    }
    if (const auto pegada = Geometria::pegadaA(c, r)) {
        // Two anchors' names run long in most languages: the row takes a second line.
        auto* renglon = new Renglon(QStringLiteral("Pegada a"), *pegada);
        renglon->setDosLineas(true);
        filas.renglon(renglon);
    }
    // The zero-based index is shown from one: punta 0 on a line with three points reads "1 de 3".
    if (punta)
        filas.renglon(new Renglon(QStringLiteral("Punta elegida"),
                                  Idioma::formato(QStringLiteral("%lld de %lld"), {qlonglong(*punta + 1), qlonglong(c.puntos.size())}), Fichas::acentoTexto()));
    // A dimension line needs two points. With more than two, losing a tip leaves a line and the
    // sentence ends there; with two, the text warns that the whole line goes as well. The two
    // fragments are translated separately and then joined.
    if (punta)
        bloque->agregar(new Nota(
            Idioma::traducir(QStringLiteral("Arrástrala para moverla; se vuelve a pegar a lo que tenga cerca. **Supr** "
                                            "o **Ctrl+clic** la quita"))
            + Idioma::traducir(c.puntos.size() > 2 ? QStringLiteral(".")
                                                   : QStringLiteral(", y con ella la cota, que ya no mediría nada."))));
    else
        bloque->agregar(new Nota(QStringLiteral("Arrastra una punta para moverla; **Ctrl+clic** en una punta la quita. "
                                                "Si mueves lo que mide, la cota va con él. **Supr** la borra; "
                                                "**Ctrl+Z** la regresa.")));
    hoja->agregar(bloque);
    // An empty parte compares unequal to 0, so a call without a part goes on to the layer block.
    if (parte == 0)
        return hoja;

    auto* capa = new Bloque(QStringLiteral("Capa · Cotas"), true);
    Filas filasDeCapa(capa);
    filasDeCapa.renglon(new Renglon(QStringLiteral("Mías"), QString::number(r.cotas.size())));
    // The 2 is a literal for the length and width lines that the note below names; it does not
    // follow from r.cotas.
    filasDeCapa.renglon(new Renglon(QStringLiteral("Del recinto (automáticas)"), QStringLiteral("2")));
    capa->agregar(new Nota(QStringLiteral("Las del recinto (largo y ancho) no se borran: se apagan con la capa.")));
    hoja->agregar(capa, 1);
    return hoja;
}

} // namespace Secciones

namespace Secciones {

namespace {

QString nombreDeForma(FormaDelRecinto forma)
{
    switch (forma) {
    case FormaDelRecinto::rectangulo: return QStringLiteral("Rectángulo");
    case FormaDelRecinto::enL: return QStringLiteral("En L");
    case FormaDelRecinto::aMano: return QStringLiteral("A mano");
    }
    // Reached for a value outside the three named shapes, which gets an empty label.
    return {};
}

} // namespace

// Shows one vertex of the outline, its angle and a button to remove it. i counts from zero, while
// the title counts from one; an index outside the outline gives an empty sheet, not null.
QWidget* punto(EstudioFacade& modelo, const Proyecto& proyecto, int i)
{
    const Recinto& r = proyecto.recinto();
    auto* hoja = new Columna;
    const int n = int(r.vertices.size());
    if (i < 0 || i >= n)
        return hoja;
    const Punto p = r.vertices[std::size_t(i)];
    auto* bloque = new Bloque(Idioma::formato(QStringLiteral("Punto %lld de %lld"), {qlonglong(i + 1), qlonglong(n)}));
    Filas filas(bloque);
    filas.renglon(new Renglon(QStringLiteral("En planta"), Formato::m(p.x, 2) + QStringLiteral(" · ") + Formato::m(p.y, 2),
                              Fichas::acentoTexto()));
    // The outline is closed, so the neighbours wrap around: with four vertices, point 0 uses 3 and
    // 1, and point 3 uses 2 and 0. Adding n before subtracting 1 keeps the left side of % from
    // going negative at point 0.
    const double angulo = Geometria::angulo(r.vertices[std::size_t((i + n - 1) % n)], p, r.vertices[std::size_t((i + 1) % n)]);
    filas.renglon(new Renglon(QStringLiteral("Ángulo"), QString::asprintf("%.0f°", angulo)));
    hoja->agregar(bloque);

    auto* editar = new Bloque(QStringLiteral("Editar la forma"));
    editar->agregar(new Nota(QStringLiteral("Arrastra el punto para moverlo. Con **Puntos (P)** un clic en un muro agrega "
                                            "uno donde sale el **+**, y un clic en un punto lo quita. **Borrar** también "
                                            "quita el elegido.")));
    // The index is captured by value and refers to the vertex order at the time the section was
    // built, so the sheet has to be built again once vertices are added or removed.
    Boton* quitar = botonEstirado(editar->contenido(), QStringLiteral("Quitar este punto"), Boton::Estilo::linea,
                                  [&modelo, i] { modelo.quitarPunto(i); });
    hoja->agregar(editar);
    quitar->setIcono(QStringLiteral("trash"));
    // Three vertices are the fewest that enclose an area, so the button is enabled from four up.
    quitar->setActivo(n > 3);
    return hoja;
}

// Builds the block of dimensions used both by the geometry section and by alSoltar. The model
// pointer decides whether the height can be edited: with a model, a number field writes back to
// it; with null, the height is a plain row. The volume is computed from r when the block is built.
Bloque* medidasDelRecinto(const Recinto& r, bool volumenEnAcento, EstudioFacade* modelo)
{
    auto* recinto = new Bloque(QStringLiteral("Recinto"));
    Filas filas(recinto);
    filas.renglon(new Renglon(QStringLiteral("Largo"), Formato::m(r.largo(), 2), Fichas::acentoTexto()));
    filas.renglon(new Renglon(QStringLiteral("Ancho"), Formato::m(r.ancho(), 2)));
    if (modelo) {
        // Length and width come from the plan; the height has no drawing to drag, so it is typed.
        auto* alto = new CampoNumerico(r.alto, QStringLiteral("m"), 2, 76);
        alto->setObjectName(QStringLiteral("alto"));
        // The range is set before the signal is connected, so nothing emitted during this
        // preparation reaches the model.
        alto->setRango(std::pair{Geometria::altoMinimo, Geometria::altoMaximo});
        QObject::connect(alto, &CampoNumerico::valorCambiado, modelo,
                         [modelo](double v) { modelo->cambiarAltoDelRecinto(v); });
        filas.control(QStringLiteral("Alto"), alto);
    } else {
        filas.renglon(new Renglon(QStringLiteral("Alto"), Formato::m(r.alto, 2)));
    }
    filas.renglon(new Renglon(QStringLiteral("Volumen"), Formato::m3(Acustica::volumen(r), 1),
                              volumenEnAcento ? Fichas::acentoTexto() : Fichas::texto()));
    return recinto;
}

namespace {

// The blocks "Recinto" and "Forma", with the button that starts the shape again.
void formaDelRecinto(EstudioFacade& modelo, const Recinto& r, Columna* hoja)
{
    hoja->agregar(medidasDelRecinto(r, false, &modelo));
    auto* forma = new Bloque(QStringLiteral("Forma"));
    hoja->agregar(forma);
    // When cambiarDeFormaPierde is true, the shape keys give way to a button that raises a request
    // in the model and does not apply a shape itself. Otherwise, choosing a key applies that shape
    // at once.
    if (modelo.cambiarDeFormaPierde()) {
        // A closed outline has as many walls as vertices, which is why the vertex count is printed
        // as walls.
        forma->agregar(new Renglon(nombreDeForma(r.forma),
                                   Idioma::formato(QStringLiteral("%lld muros"), {qlonglong(r.vertices.size())})));
        botonEstirado(forma->contenido(), QStringLiteral("Empezar la forma de nuevo…"), Boton::Estilo::linea,
                      [&modelo] { modelo.ponerPidiendoNuevaForma(true); });
    } else {
        const std::vector<FormaDelRecinto> formas{FormaDelRecinto::rectangulo, FormaDelRecinto::enL, FormaDelRecinto::aMano};
        auto* teclas = new Teclas(opcionesDeLista(formas, nombreDeForma), QVariant::fromValue(r.forma));
        teclas->setObjectName(QStringLiteral("forma"));
        teclas->setCrece(true);
        QObject::connect(teclas, &Teclas::elegida, &modelo,
                         [&modelo](const QVariant& v) { modelo.aplicarForma(v.value<FormaDelRecinto>()); });
        forma->agregar(conSangria(teclas));
        forma->agregar(new Nota(QStringLiteral("«A mano» te deja trazar muro por muro, para recintos que no son cajas.")));
    }
}

} // namespace

// Joins the dimensions and shape, which are part 0, with the modes that follow from them, which
// are part 1. When part 1 is not wanted, the function returns before it asks the model for modes.
QWidget* geometria(EstudioFacade& modelo, const Proyecto& proyecto, std::optional<int> parte)
{
    const Recinto& r = proyecto.recinto();
    auto* hoja = new Columna;
    if (enParte(parte, 0))
        formaDelRecinto(modelo, r, hoja);
    if (!enParte(parte, 1))
        return hoja;

    auto* modos = new Bloque(QStringLiteral("Modos que salen de esta forma"), true);
    Filas filasDeModos(modos);
    const auto renglones = Acustica::renglonesDeModos(modelo.modos(), 4);
    std::optional<double> doble;
    for (const auto& m : renglones) {
        filasDeModos.renglon(new Renglon(QString::asprintf("%.1f Hz", m.f), m.texto, m.doble ? Fichas::acentoTexto() : Fichas::texto()));
        // Keeps the first doubled row, so with doubles at 57.2 and 68.6 Hz the note names 57.2.
        if (m.doble && !doble)
            doble = m.f;
    }
    modos->agregar(new Nota(
        doble ? Idioma::formato(QStringLiteral("Se recalculan **mientras jalas**. En %@ Hz caen **dos modos encima**: "),
                                {QString::asprintf("%.1f", *doble)})
                    + Idioma::traducir(QStringLiteral("ahí el recinto va a tener un pico; conviene mover una medida antes "
                                                      "de construir."))
              : QStringLiteral("Se recalculan **mientras jalas**. Ningún par de modos cae encima de otro.")));
    hoja->agregar(modos, 1);
    return hoja;
}

} // namespace Secciones
