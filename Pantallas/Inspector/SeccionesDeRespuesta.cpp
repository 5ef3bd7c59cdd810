// Analysis sections read from the takes' responses: intelligibility, waterfall, response,
// measured modes, reflections and the comparison of two sweep sets.

#include "Pantallas/Analisis/MapaSTI.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Imprimir.h"
#include "Dominio/Comun/Literal.h"
#include "Pantallas/Graficas/Grafica.h"
#include "Pantallas/Inspector/Lecturas.h"
#include "Pantallas/Inspector/Piezas.h"
#include "Pantallas/Inspector/Secciones.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace Secciones {

namespace {

// A translated printf format; a text argument stands as %@ in the Spanish source.
const QString kRaya = QStringLiteral("—");

// Picks the colour of an STI reading with two inclusive lower limits: 0.60 gives green, 0.52 gives
// amber and 0.44 gives red. The legend in inteligibilidad prints the same limits and colours as
// fixed text, so a change here has to be made there too.
ColorDinamico tonoDeSti(double sti)
{
    return sti >= 0.60 ? Fichas::verde() : sti >= 0.45 ? Fichas::ambar() : Fichas::rojo();
}

// Names the surface a reflection comes from, translated and in lower case. The lookup goes by
// r.cara, not by the display name, so a key outside the table falls back to r.nombre.
QString nombreDeCara(const Acustica::Reflexion& r)
{
    // The piso and techo entries look redundant, but without them those two faces would take the
    // fallback and show r.nombre as it is stored.
    static const std::pair<const char*, const char*> nombres[] = {
        {"norte", "frontal"}, {"sur", "trasero"}, {"este", "derecho"}, {"oeste", "izquierdo"}, {"piso", "piso"}, {"techo", "techo"}};
    for (const auto& [clave, nombre] : nombres)
        if (r.cara == QLatin1String(clave))
            return Idioma::traducir(QString::fromUtf8(nombre));
    // The replacement edits a copy, since replace works in place and r is const. It runs before
    // the translation, so the lower-case form is the one looked up.
    return Idioma::traducir(QString(r.nombre).replace(QStringLiteral("Muro "), QStringLiteral("muro ")));
}

} // namespace

// Builds the speech intelligibility section. With no STI list, the figure of the worst position
// and the rows per position are left out, but the legend and the origin of the number still
// appear, so the caller gets a filled sheet either way.
QWidget* inteligibilidad(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* hoja = new Columna;
    const auto lista = modelo.stiPorPosicion();
    if (!lista.empty()) {
        // Taking the front relies on the empty check above. The strict comparison keeps the
        // earlier position on a tie: with 0.52, 0.47 and 0.47, the second entry is chosen.
        auto peor = lista.front();
        for (const auto& p : lista)
            if (p.sti < peor.sti)
                peor = p;
        const double requerido = MapaSTI::requerido(&proyecto);
        const QString uso = Idioma::traducir(nombre(proyecto.uso));
        // Compares the worst position with the minimum for the room's use. With a minimum of 0.60,
        // an STI of 0.42 reads as one word lost in three, 0.52 as one in five, and 0.63 takes the
        // second wording. The use opens a sentence in the first wording but sits inside one in the
        // second, hence enMedioDeFrase there alone.
        const QString frase =
            peor.sti < requerido
                ? Idioma::formato(QStringLiteral("En esa posición **se pierde una palabra de cada %@**. %@ pide %@ como mínimo."),
                                  {Idioma::traducir(peor.sti < 0.45 ? QStringLiteral("tres") : QStringLiteral("cinco")), uso,
                                   QString::asprintf("%.2f", requerido)})
                : Idioma::formato(QStringLiteral("Hasta la peor posición llega al **%@** que pide %@."),
                                  {QString::asprintf("%.2f", requerido), Idioma::enMedioDeFrase(uso)});
        auto* caja = new QWidget;
        caja->setObjectName(QStringLiteral("peor"));
        auto* v = new QVBoxLayout(caja);
        v->setContentsMargins(13, 13, 13, 13);
        v->setSpacing(4);
        auto* figura = new Texto(traducidoCon("%.2f", peor.sti), 40, QFont::DemiBold);
        figura->setColor(Fichas::texto());
        v->addWidget(figura);
        v->addWidget(new Versalitas(Idioma::formato(QStringLiteral("STI · peor posición (%lld)"), {qlonglong(peor.posicion)}),
                                    9.5, Fichas::texto3(), 0.07));
        auto* nota = new Nota(frase);
        nota->setEstilo(11.5);
        nota->setColor(Fichas::texto2());
        nota->setContentsMargins(0, 0, 0, 0);
        v->addWidget(nota);
        hoja->agregar(caja);

        auto* porPosicion = new Bloque(QStringLiteral("Por posición"));
        Filas filas(porPosicion);
        for (const auto& p : lista)
            filas.renglon(new Renglon(Idioma::formato(QStringLiteral("Posición %lld · %@"),
                                                      {qlonglong(p.posicion), Idioma::traducir(MapaSTI::calidad(p.sti))}),
                                      QString::asprintf("%.2f", p.sti), tonoDeSti(p.sti)));
        hoja->agregar(porPosicion);
    }

    auto* significa = new Bloque(QStringLiteral("Qué significa"));
    Filas filas(significa);
    // The meanings are read whole: a row too narrow for one line takes a second.
    const auto sentido = [&filas](const QString& rango, const QString& texto, const ColorDinamico& tono) {
        // The helper holds filas by reference, so it must not outlive this function.
        auto* renglon = new Renglon(rango, texto, tono);
        renglon->setDosLineas(true);
        filas.renglon(renglon);
    };
    sentido(QStringLiteral("más de 0.75"), QStringLiteral("excelente"), Fichas::texto());
    sentido(QStringLiteral("0.60 – 0.75"), QStringLiteral("bueno"), Fichas::verde());
    sentido(QStringLiteral("0.45 – 0.60"), QStringLiteral("pobre · hay que poner atención"), Fichas::ambar());
    sentido(QStringLiteral("menos de 0.45"), QStringLiteral("malo · se pierden palabras"), Fichas::rojo());
    significa->agregar(new Nota(QStringLiteral(
        "A quien le pega primero: al que **está aprendiendo a leer**, al que oye mal de un oído y al que no tiene el "
        "español de lengua madre. Un adulto sano rellena los huecos sin darse cuenta.")));
    hoja->agregar(significa);

    auto* origen = new Bloque(QStringLiteral("De dónde sale"), true);
    origen->agregar(new Nota(QStringLiteral(
        "De **la misma medición** que ya hiciste, por la función de transferencia de modulación (IEC 60268-16). No hay "
        "que volver al recinto. Todavía no descuenta el ruido de fondo: con ruido, el STI real sale más bajo.")));
    hoja->agregar(origen, 1);
    return hoja;
}

// Shows up to three ridges, ties the first to a room mode and suggests treatment. Nothing here
// sorts, so the order from cascadaCrestas matters: the front one gets the accent colour, the mode
// name and the sentence about the slowest decay.
QWidget* cascada(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto crestas = modelo.cascadaCrestas();
    // Without the size test, resize would pad a shorter list with empty ridges.
    if (crestas.size() > 3)
        crestas.resize(3);
    auto* hoja = new Columna;
    auto* visto = new Bloque(QStringLiteral("Lo que se ve"));
    Filas filas(visto);
    for (std::size_t i = 0; i < crestas.size(); ++i)
        filas.renglon(new Renglon(Idioma::formato(QStringLiteral("Cola en %lld Hz"), {qlonglong(std::llround(crestas[i].f))}),
                                  QString::asprintf("%+.0f dB", crestas[i].cola),
                                  i == 0 ? Fichas::acentoTexto() : Fichas::texto()));
    if (crestas.empty()) {
        visto->agregar(new Nota(QStringLiteral("Nada se queda colgado más que lo demás.")));
    } else {
        const Recinto& r = proyecto.recinto();
        const double f = crestas.front().f;
        QString modo = QStringLiteral("modo");
        const auto modos = Acustica::modos(r.largo(), r.ancho(), r.alto, 220);
        if (!modos.empty()) {
            // Finds the calculated mode nearest to the ridge in hertz: a ridge at 47 Hz beside
            // modes at 43 and 49 Hz takes the one at 49. The pointer leads into modos, so the
            // description is read before that vector goes out of scope.
            const Acustica::Modo* cerca = &modos.front();
            for (const auto& m : modos)
                if (std::abs(m.f - f) < std::abs(cerca->f - f))
                    cerca = &m;
            modo = cerca->descripcion();
        }
        visto->agregar(new Nota(Idioma::formato(
            QStringLiteral("La cresta que más tarda en bajar, la de %lld Hz, es el **%@**. No se quita con paneles "
                           "delgados: pide trampas de esquina."),
            {qlonglong(std::llround(f)), modo})));
    }
    hoja->agregar(visto);

    auto* hacer = new Bloque(QStringLiteral("Qué hacer con esto"), true);
    Filas filasDeHacer(hacer);
    // The amounts depend on how many ridges there are, not on their size or on the room. No ridge
    // gives 0 traps and 4 panels, one ridge gives 4 and 4, and two or more give 4 and 6.
    filasDeHacer.renglon(new Renglon(QStringLiteral("Trampas de esquina"), crestas.empty() ? QStringLiteral("0") : QStringLiteral("4")));
    filasDeHacer.renglon(new Renglon(QStringLiteral("Panel 100 mm"), crestas.size() < 2 ? QStringLiteral("4") : QStringLiteral("6")));
    hoja->agregar(hacer, 1);
    return hoja;
}

// Reads flatness, peak and dip from the curve under analysis and, when there is a dip, looks for
// the reflection that could explain it. Both the speaker comparison and the second block hang on
// l.hoyo.
QWidget* respuesta(EstudioFacade& modelo, const Proyecto&)
{
    // The curve the response chart draws, at its smoothing: the card reads out its marks.
    const auto curva = modelo.respuestaEnAnalisis(modelo.suavizadoEnAnalisis());
    // Stays at its defaults when there is no curve or no main trace, and the rows below then show
    // a dash.
    Lecturas::LecturaDeRespuesta l;
    if (curva && curva->principal)
        l = Lecturas::leerRespuesta(curva->f, *curva->principal, modelo.schroederMedido());
    auto* hoja = new Columna;
    auto* esta = new Bloque(QStringLiteral("Esta posición"));
    Filas filas(esta);
    filas.renglon(new Renglon(QStringLiteral("Entre 250 Hz y 4 kHz"), l.planitud ? QString::asprintf("±%.1f dB", *l.planitud) : kRaya));
    filas.renglon(new Renglon(QStringLiteral("Pico"),
                              l.pico ? Resultados::textoDePico({l.pico->second, l.pico->first}) : kRaya,
                              Fichas::acentoTexto()));
    filas.renglon(new Renglon(QStringLiteral("Hoyo"),
                              l.hoyo ? Resultados::textoDeHoyo({l.hoyo->second, l.hoyo->first}) : kRaya));
    // The comparison needs a dip, all speakers selected and at least one other trace. A dip is
    // found only after the main trace was read above, which is what lets the loop dereference
    // principal. Only the first of the other traces is compared.
    if (l.hoyo && modelo.bocinaEnAnalisis().todas && curva && !curva->otras.empty()) {
        const double d = l.hoyo->second;
        const auto& otra = curva->otras.front();
        // Takes the first point at or above the dip's frequency, staying within the shortest of
        // the three arrays. With points at 90, 100 and 112 Hz and a dip at 95 Hz, the levels at
        // 100 Hz are compared; the break keeps later points from adding more rows.
        for (std::size_t i = 0; i < curva->f.size() && i < otra.second.size() && i < curva->principal->size(); ++i)
            if (curva->f[i] >= d) {
                const double diferencia = std::abs((*curva->principal)[i] - otra.second[i]);
                filas.renglon(new Renglon(
                    Idioma::formato(QStringLiteral("%@ contra %@"), {Idioma::traducir(Bocina::nombre(modelo.letraEnAnalisis())),
                                                                     Idioma::traducir(Bocina::nombre(otra.first))}),
                    traducidoCon("%.0f dB en %.0f", diferencia, d)));
                break;
            }
    }
    hoja->agregar(esta);

    if (l.hoyo) {
        const auto reflexiones = modelo.reflexionesEnAnalisis();
        if (reflexiones && !reflexiones->calculadas.empty()) {
            const double d = l.hoyo->second;
            // A reflection first cancels the direct sound where its delay is half a period, so 2.5
            // ms gives 1000 / 5 = 200 Hz. A delay of zero or less returns 0 instead of dividing by
            // zero.
            const auto cancela = [](const Acustica::Reflexion& r) { return r.retrasoMS > 0 ? 1000 / (2 * r.retrasoMS) : 0.0; };
            // Keeps the reflection whose cancellation lies nearest to the dip. For a dip at 190
            // Hz, a delay of 2.5 ms (200 Hz) beats one of 4 ms (125 Hz); on a tie the earlier
            // entry stays.
            const Acustica::Reflexion* elegida = &reflexiones->calculadas.front();
            for (const auto& r : reflexiones->calculadas)
                if (std::abs(cancela(r) - d) < std::abs(cancela(*elegida) - d))
                    elegida = &r;
            auto* rebote = new Bloque(traducidoCon("El hoyo de %.0f Hz no es un modo", d), true);
            rebote->agregar(new Nota(Idioma::imprimir(
                QStringLiteral("Es el rebote del **%@**: llega %.1f ms tarde y se cancela con el directo cerca de %.0f Hz. "
                               "**No se arregla con paneles**: se arregla alejando la bocina del muro, o pegándola."),
                Literal::enMarcas(Idioma::enMedioDeFrase(Idioma::traducir(elegida->nombre))), elegida->retrasoMS, cancela(*elegida))));
            hoja->agregar(rebote, 1);
        }
    }
    return hoja;
}

// Sets measured peaks beside the modes calculated from the room's dimensions. The first three
// peaks are taken in the order picosConModo gives them, and the first is presented as the dominant
// one, so that order carries meaning.
QWidget* modosMedidos(EstudioFacade& modelo, const Proyecto& proyecto)
{
    const auto picos = modelo.picosConModo();
    auto* hoja = new Columna;
    auto* medidos = new Bloque(QStringLiteral("Picos medidos y su modo"));
    Filas filas(medidos);
    for (std::size_t i = 0; i < picos.size() && i < 3; ++i)
        filas.renglon(new Renglon(QString::number(std::llround(picos[i].f)) + QStringLiteral(" Hz"),
                                  picos[i].modo ? picos[i].modo->descripcion()
                                                : Idioma::traducir(QStringLiteral("sin modo cerca")),
                                  i == 0 ? Fichas::acentoTexto() : Fichas::texto()));
    if (!picos.empty() && picos.front().modo)
        medidos->agregar(new Nota(Idioma::formato(
            QStringLiteral("El de %lld Hz es el que manda: **%@**. Se ataca en las esquinas de los muros de ese eje."),
            {qlonglong(std::llround(picos.front().f)), picos.front().modo->descripcion()})));
    hoja->agregar(medidos);

    const Recinto& r = proyecto.recinto();
    auto* calculados = new Bloque(QStringLiteral("Calculados hasta 110 Hz"), true);
    Filas filasCalculadas(calculados);
    // The 110 here and the one in the block's title are separate literals and have to change
    // together.
    for (const auto& renglon : Acustica::renglonesDeModos(Acustica::modos(r.largo(), r.ancho(), r.alto, 110), 12))
        filasCalculadas.renglon(new Renglon(QString::asprintf("%.1f", renglon.f), renglon.texto,
                                            renglon.doble ? Fichas::acentoTexto() : Fichas::texto()));
    hoja->agregar(calculados, 1);
    return hoja;
}

// Lists the calculated reflections of the speaker under analysis and judges them by one rule on
// delay and level. Without data it returns an empty sheet, not null.
QWidget* reflexiones(EstudioFacade& modelo, const Proyecto&)
{
    const auto medidas = modelo.reflexionesEnAnalisis();
    auto* hoja = new Columna;
    if (!medidas)
        return hoja;
    auto* lista = new Bloque(Idioma::formato(QStringLiteral("Rebotes de la bocina %@ · ms y dB"),
                                             {Idioma::traducir(Bocina::nombre(modelo.letraEnAnalisis()))}));
    Filas filas(lista);
    int fallan = 0;
    int numero = 0;
    for (const Acustica::Reflexion& r : medidas->calculadas) {
        // A reflection fails when it is both early and strong: 5 ms at -8 dB counts, while 25 ms
        // at -8 dB or 5 ms at -24 dB does not. Both limits are strict, so exactly 20 ms or exactly
        // -20 dB passes.
        if (r.retrasoMS < 20 && r.nivelDB > -20)
            ++fallan;
        auto* fila = new QWidget;
        fila->setFixedHeight(32);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(13, 0, 13, 0);
        h->setSpacing(10);
        auto* n = new Texto(QString::number(++numero), 10.5);
        n->setColor(Fichas::texto3());
        n->setFixedWidth(14);
        h->addWidget(n);
        auto* cara = new Texto(nombreDeCara(r), 12);
        cara->setColor(Fichas::texto2());
        h->addWidget(cara);
        h->addStretch(1);
        auto* valor = new Texto(traducidoCon("%.1f ms · %.1f", r.retrasoMS, r.nivelDB), 12, QFont::Medium);
        valor->setColor(Fichas::texto());
        h->addWidget(valor);
        filas.renglon(fila);
    }
    const int todas = int(medidas->calculadas.size());
    // Zero failures are tested before the comparison with the total. Out of 6 reflections, 6
    // failures read "Ninguno cumple" and 2 read "2 no cumplen".
    QString juicio;
    if (fallan == 0)
        juicio = Idioma::traducir(QStringLiteral("**Todos cumplen**: llegan tarde o débiles."));
    else
        juicio = Idioma::formato(QStringLiteral("**%@**: llegan antes de 20 ms y a menos de 20 dB."),
                                 {fallan == todas ? Idioma::traducir(QStringLiteral("Ninguno cumple"))
                                                  : Idioma::formato(QStringLiteral("%lld no cumplen"), {qlonglong(fallan)})});
    // The verdict is already translated when it is joined, because the combined text contains a
    // measured distance and could not serve as one translation key.
    lista->agregar(new Nota(traducidoCon("El directo recorre %.2f m. ", medidas->directo) + juicio));
    hoja->agregar(lista);

    auto* hacer = new Bloque(QStringLiteral("Qué se hace con cada uno"), true);
    hacer->agregar(new Nota(QStringLiteral(
        "**Piso**: un tapete entre la bocina y tú. **Muro frontal**: separar la bocina o absorber detrás. **Techo**: "
        "nube. **Muros laterales**: panel en el punto de la primera reflexión.")));
    hoja->agregar(hacer, 1);
    return hoja;
}

// Compares the T20 of the sweep under analysis with that of the previous sweep, band by band.
// Either result may be absent, which leads to dashes in the rows and not to an early return.
QWidget* comparar(EstudioFacade& modelo, const Proyecto&)
{
    const auto ahora = modelo.resultado(modelo.barridoEnAnalisis());
    const auto anterior = modelo.barridoAnterior();
    const auto antes = modelo.resultado(anterior);
    // The fallback holds one empty value per band, so the lookups of bands 2 to 4 below find an
    // entry and print a dash.
    const auto dif = ahora && antes ? Lecturas::diferencias(ahora->t20, antes->t20)
                                    : std::vector<std::optional<double>>(Bandas::cuantas);
    const auto mayor = Lecturas::mayorDiferencia(dif, modelo.schroederMedido());
    auto* hoja = new Columna;
    auto* diferencia = new Bloque(QStringLiteral("La diferencia"));
    Filas filas(diferencia);
    for (int banda : {2, 3, 4})
        filas.renglon(new Renglon(Bandas::nombre(banda),
                                  dif[std::size_t(banda)] ? QString::asprintf("%+.2f s", *dif[std::size_t(banda)]) : kRaya));
    filas.renglon(new Renglon(QStringLiteral("Mayor diferencia"), mayor ? QString::asprintf("%.2f s", *mayor) : kRaya,
                              Fichas::acentoTexto()));
    // The 1e-12 absorbs binary rounding: 0.55 - 0.50 comes out slightly above 0.05 and still
    // counts as unchanged. When a previous sweep exists but there is no difference to report, no
    // note is added.
    if (mayor && *mayor <= 0.05 + 1e-12)
        diferencia->agregar(new Nota(QStringLiteral("Menos de 0.05 s en todas las bandas: **el recinto no cambió**.")));
    else if (mayor)
        diferencia->agregar(new Nota(traducidoCon("Hasta %.2f s: **algo cambió**, en el recinto o en la toma.", *mayor)));
    else if (!anterior)
        diferencia->agregar(new Nota(QStringLiteral("Solo hay un barrido. Con otro se puede comparar.")));
    hoja->agregar(diferencia);

    auto* cual = new Bloque(QStringLiteral("Cuál se usa"), true);
    cual->agregar(new Nota(QStringLiteral("El informe usa el barrido que marques como **vigente**. Los demás se guardan en "
                                          "el proyecto y se pueden volver a abrir.")));
    hoja->agregar(cual, 1);
    return hoja;
}

} // namespace Secciones
