// Room-view sections: tracing an outline, after a drop, and the room summary.

#include "Pantallas/Inspector/Piezas.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Inspector/Secciones.h"

#include "Dominio/Tratamiento/Schroeder.h"
#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Acustica/Modos.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/Cifras.h"
#include "Dominio/Geometria/Edicion.h"
#include "SistemaDeDiseno/Componentes/Anillo.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>

#include <cmath>

namespace Secciones {

namespace {

// Mean of the bare room's 500 Hz and 1 kHz times.
double tMedio(const Recinto& r)
{
    // Entries 3 and 4 hold the two bands, so at least five values are needed; 0.6 s and 0.8 s give
    // 0.7 s. A shorter list returns 0.
    const auto t = Acustica::reverberacion(r);
    return t.size() > 4 ? (t[3] + t[4]) / 2 : 0.0;
}

} // namespace

// Writes an angle in whole degrees and marks it as square when it lies less than half a degree
// from 90 or 180: 89.7 reads "90°" with the mark, 88.9 reads "89°" without it. Two walls in a
// straight line get the mark too.
QString textoDeEsquina(double grados)
{
    QString texto = QString::asprintf("%.0f°", grados);
    if (std::abs(grados - 90) < 0.5 || std::abs(grados - 180) < 0.5)
        texto += Idioma::traducir(QStringLiteral(" · a escuadra"));
    return texto;
}

// Follows an outline while it is being drawn. The points are still open, so the closing wall is
// not counted, and the rows for the newest wall and its angle show a dash until there are two and
// three points.
QWidget* trazando(EstudioFacade& modelo, const std::vector<Punto>& puntos)
{
    const std::size_t n = puntos.size();
    auto* hoja = new Columna;
    auto* forma = new Bloque(QStringLiteral("Forma"));
    const std::vector<FormaDelRecinto> formas{FormaDelRecinto::rectangulo, FormaDelRecinto::enL, FormaDelRecinto::aMano};
    // The keys show the hand-drawn shape as chosen without asking the project, since this section
    // is about tracing; choosing a key calls aplicarForma on the model.
    auto* teclas = new Teclas(opcionesDeLista(formas, [](FormaDelRecinto f) { return nombre(f); }),
                              QVariant::fromValue(FormaDelRecinto::aMano));
    teclas->setCrece(true);
    QObject::connect(teclas, &Teclas::elegida, &modelo,
                     [&modelo](const QVariant& v) { modelo.aplicarForma(v.value<FormaDelRecinto>()); });
    forma->agregar(conSangria(teclas));
    hoja->agregar(forma);

    auto* bloque = new Bloque(QStringLiteral("Trazando"), true);
    Filas filas(bloque);
    // Open points make one wall fewer than their number, so 4 points read as 3. The guard is
    // needed because n is unsigned, and 0 - 1 would wrap to a huge value.
    filas.renglon(new Renglon(QStringLiteral("Muros"), Idioma::formato(QStringLiteral("%lld · falta cerrar"),
                                                                       {qlonglong(n >= 1 ? n - 1 : 0)})));
    // Distance between the last two points: from (0, 0) to (3, 4) it gives 5 m.
    filas.renglon(new Renglon(QStringLiteral("Este muro"),
                              n >= 2 ? Formato::m(std::hypot(puntos[n - 1].x - puntos[n - 2].x, puntos[n - 1].y - puntos[n - 2].y), 2)
                                     : QStringLiteral("—"),
                              Fichas::acentoTexto()));
    // The angle is taken at the middle one of the last three points, the corner where the newest
    // wall begins.
    filas.renglon(new Renglon(QStringLiteral("Ángulo"),
                              n >= 3 ? textoDeEsquina(Geometria::angulo(puntos[n - 3], puntos[n - 2], puntos[n - 1]))
                                     : QStringLiteral("—")));
    filas.renglon(new Renglon(QStringLiteral("Área hasta ahora"), Formato::m2(Acustica::areaEnPlanta(puntos), 1)));
    bloque->agregar(new Nota(QStringLiteral("Clic pone un vértice; **Mayús** lo fuerza a 90°; clic en el primero cierra. "
                                            "Con un recinto que no es caja **los modos ya no se calculan con fórmula**: se "
                                            "estiman y se dice.")));
    hoja->agregar(bloque, 1);
    return hoja;
}

// Reports what a drag did to the room: its new dimensions, its modes and, if an earlier room is
// known, how the first mode moved.
QWidget* alSoltar(EstudioFacade& modelo, const Proyecto& proyecto)
{
    const Recinto& r = proyecto.recinto();
    // The room saved before the drag is preferred. Without one, the last entry of the undo stack
    // stands in, and if that is empty too, the comparison note is left out.
    std::optional<Recinto> antes = modelo.recintoAntesDelArrastre();
    if (!antes && !modelo.pilaDeDeshacer().empty())
        antes = modelo.pilaDeDeshacer().back().recinto;
    auto* hoja = new Columna;

    hoja->agregar(medidasDelRecinto(r, true));

    auto* soltar = new Bloque(QStringLiteral("Al soltar"));
    soltar->agregar(new Nota(QStringLiteral("Los materiales de las caras **se conservan** y sus áreas se recalculan solas. "
                                            "Lo único que se pierde es el RT estimado, que se vuelve a sacar.")));
    hoja->agregar(soltar);

    auto* modos = new Bloque(QStringLiteral("Modos que salen de esta forma"), true);
    Filas filasDeModos(modos);
    const auto todos = modelo.modos();
    const auto renglones = Acustica::renglonesDeModos(todos, 4);
    // The first row is accented even when it is not doubled, because its frequency is the one the
    // note below compares with the earlier room.
    for (std::size_t i = 0; i < renglones.size(); ++i)
        filasDeModos.renglon(new Renglon(QString::asprintf("%.1f Hz", renglones[i].f), renglones[i].texto,
                                         i == 0 || renglones[i].doble ? Fichas::acentoTexto() : Fichas::texto()));
    if (antes && !renglones.empty()) {
        const auto previos = Acustica::modos(antes->largo(), antes->ancho(), antes->alto, 120);
        QString nota = Idioma::traducir(QStringLiteral("Con ")) + Formato::medidas({r.largo(), r.ancho()}, 2)
                       + traducidoCon(" el primer modo pasa de %.1f a **%.1f Hz**. ", previos.empty() ? 0.0 : previos.front().f,
                                   renglones.front().f);
        std::optional<double> doble;
        // The search uses a limit of 6, not the 4 of the rows above, so the note can name a
        // doubled mode that has no row in the block.
        for (const auto& renglon : Acustica::renglonesDeModos(todos, 6))
            if (renglon.doble) {
                doble = renglon.f;
                break;
            }
        nota += doble ? traducidoCon("Todavía caen dos modos encima en %.1f Hz.", *doble)
                      : Idioma::traducir(QStringLiteral("Ya no caen dos modos encima: eso es una decisión de obra, no un detalle."));
        modos->agregar(new Nota(nota));
    }
    hoja->agregar(modos, 1);
    return hoja;
}

// Puts the estimated reverberation time beside its target, then gives the Schroeder frequency and
// the steps that follow. The model is only read here, as its const reference requires.
QWidget* resumen(const EstudioFacade& modelo, const Proyecto& proyecto)
{
    const Recinto& r = proyecto.recinto();
    const double t = tMedio(r);
    const double t0 = objetivoDe(proyecto).t;
    // The figure the analysis and the status bar read, named for what it is.
    const double fs = modelo.schroederMedido();
    auto* hoja = new Columna;

    auto* sabine = new Bloque(QStringLiteral("Estimado por Sabine"));
    auto* anillos = new QWidget;
    auto* h = new QHBoxLayout(anillos);
    h->setContentsMargins(0, 6, 0, 6);
    h->setSpacing(0);
    // Both rings share one scale, a quarter above the larger value, so they can be compared by
    // eye: 0.8 s and 0.6 s both get a top of 1.0.
    const double tope = std::max(t, t0) * 1.25;
    h->addWidget(new Anillo(t, tope, QStringLiteral("RT medio"), acentoBase()), 1);
    h->addWidget(new Anillo(t0, tope,
                            Cifras::objetivoAjustado(proyecto) ? QStringLiteral("Objetivo por volumen")
                                                               : QStringLiteral("Objetivo"),
                            Fichas::texto3()),
                 1);
    sabine->agregar(anillos);
    sabine->agregar(new Nota(QStringLiteral("**Es una cuenta, no una medición.** Sirve para saber si el recinto está lejos "
                                            "o cerca; el número real sale del barrido.")));
    hoja->agregar(sabine);

    // The same figure may be estimated or measured, and the title is what tells the reader which.
    auto* schroeder = new Bloque(Cifras::schroederEsEstimado(modelo) ? QStringLiteral("Schroeder · estimada")
                                                              : QStringLiteral("Schroeder · medida"));
    auto* linea = new QWidget;
    auto* l = new QHBoxLayout(linea);
    l->setContentsMargins(13, 0, 13, 0);
    l->setSpacing(5);
    auto* cifra = new Texto(QString::number(Tratamiento::schroederEnHercios(fs)), 28, QFont::Medium);
    cifra->setColor(acentoBase());
    l->addWidget(cifra, 0, Qt::AlignBaseline);
    l->addWidget(new Versalitas(QStringLiteral("Hz"), 9, Fichas::texto3(), 0.07), 0, Qt::AlignBaseline);
    l->addStretch(1);
    schroeder->agregar(linea);
    schroeder->agregar(new Nota(QStringLiteral("Debajo de aquí **el RT no significa nada** y mandan los modos.")));
    hoja->agregar(schroeder);

    auto* sigue = new Bloque(QStringLiteral("Lo que sigue"), true);
    Filas filas(sigue);
    // A step without data is put into words; otherwise this row shows the NC of the last noise
    // entry and the next one the number of sweeps.
    filas.renglon(new Renglon(QStringLiteral("Ruido de fondo"),
                              proyecto.ruidos.empty() ? Idioma::traducir(QStringLiteral("sin medir"))
                                                      : QStringLiteral("NC-") + QString::number(proyecto.ruidos.back().nc)));
    filas.renglon(new Renglon(QStringLiteral("Barrido"), proyecto.barridos.empty()
                                                             ? Idioma::traducir(QStringLiteral("sin hacer"))
                                                             : QString::number(proyecto.barridos.size())));
    hoja->agregar(sigue, 1);
    return hoja;
}

} // namespace Secciones
