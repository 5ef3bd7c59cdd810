// Room sections: no project, the loudspeaker and the surfaces.

#include "Pantallas/Inspector/Secciones.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Imprimir.h"
#include "Pantallas/Inspector/Piezas.h"

#include "Dominio/Acustica/Absorcion.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Bocinas/Bocinas.h"
#include "Dominio/Bocinas/Colocacion.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Proyecto/NombreDeCanal.h"
#include "Negocio/Medicion/BocinasYEscucha.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace Secciones {

namespace {

QString etiqueta(Bocina::Letra letra)
{
    return Idioma::traducir(Bocina::nombre(letra));
}

QString textoDeAngulo(double grados)
{
    // Negative angles are to the left and positive ones to the right, the sign that bocina
    // computes. Within half a degree of the front no side is named: -30 reads "30° izq." and -0.4
    // reads "0°".
    const QString lado = grados < -0.5 ? QStringLiteral(" izq.") : grados > 0.5 ? QStringLiteral(" der.") : QString();
    return QString::asprintf("%.0f°", std::abs(grados)) + Idioma::traducir(lado);
}

QString notaDeBocina(const Bocina& b, const Recinto& recinto, EstudioFacade& modelo)
{
    switch (b.rango) {
    case Bocina::Rango::satelite: {
        const double corte = b.corte.value_or(80);
        // Converting a non-finite number to an integer is undefined, so such a crossover reads as
        // 80. Fractions are cut, not rounded: 80.9 shows 80.
        return Idioma::formato(QStringLiteral("Debajo de %lld Hz **no se mide con esta bocina**: esas bandas las da el sub."),
                               {qlonglong(std::isfinite(corte) ? std::trunc(corte) : 80)});
    }
    case Bocina::Rango::sub: {
        const auto dB = [](std::optional<double> v) {
            return v ? QString::asprintf("±%.0f dB", *v) : QStringLiteral("—");
        };
        // There may be no suggested place; the note still appears, with a dash for that figure.
        const auto sugerido = modelo.subSugerido();
        return Idioma::formato(
            QStringLiteral("Graves en la escucha: **%@** aquí, **%@** en el lugar sugerido. **Es una cuenta con los "
                           "modos, no una medición**: al medir, el número medido la reemplaza."),
            {dB(modelo.gravesEnLaEscucha()), dB(sugerido ? std::optional<double>(sugerido->graves) : std::nullopt)});
    }
    // Only a full-range loudspeaker leaves the switch; the note on its angle follows.
    case Bocina::Rango::amplio: break;
    }
    const auto angulo = Bocinas::angulo(b.letra, recinto.sistema);
    // A letter with no angle range in this system gets an empty text.
    if (!angulo)
        return {};
    // Signs are dropped and the two ends put in order, so a range from -22 to -30 reads as between
    // 22 and 30 degrees.
    const double a = std::abs(angulo->desde), z = std::abs(angulo->hasta);
    // The translated sentence is itself the printf format, so every translation has to keep
    // exactly two floating-point placeholders, the smaller angle first. The UTF-8 buffer is a
    // temporary that lasts until the call ends.
    return QString::asprintf(
        Idioma::traducir(QStringLiteral("La norma la quiere entre %.0f° y %.0f°. Arrástrala con **Elegir (V)**."))
            .toUtf8()
            .constData(),
        std::min(a, z), std::max(a, z));
}

QString nombreDeSistema(SistemaDeBocinas sistema)
{
    return Json::textoDeCaso(sistema);
}

// The channels of the room's system, placed or missing, and the delays that align them.
QWidget* sistema(const Recinto& recinto)
{
    auto* bloque = new Bloque(Idioma::formato(QStringLiteral("El sistema · %@"),
                                              {Idioma::traducir(nombreDeSistema(recinto.sistema))}),
                              true);
    bloque->setObjectName(QStringLiteral("sistema"));
    Filas filas(bloque);
    // The loop follows the roles the system calls for, not the loudspeakers present, which is how
    // a missing channel gets its amber row.
    for (Bocina::Letra l : papeles(recinto.sistema)) {
        const bool puesta = std::any_of(recinto.bocinas.begin(), recinto.bocinas.end(),
                                        [l](const Bocina& x) { return x.letra == l; });
        filas.renglon(new Renglon(nombreDeCanal(l), puesta ? QStringLiteral("puesta") : QStringLiteral("falta"),
                                  puesta ? Fichas::texto() : Fichas::ambar()));
    }
    const auto retrasos = Colocacion::retrasos(recinto);
    QStringList partes;
    // The sub's delay is left out of the note even when one is computed; if no other channel has a
    // delay, no note is added.
    for (const auto& [l, ms] : retrasos)
        if (l != Bocina::Letra::sub)
            partes << Idioma::imprimir(QStringLiteral("La %@ lleva **%.1f ms** de retraso"), Idioma::traducir(Bocina::nombre(l)), ms);
    if (!partes.isEmpty())
        bloque->agregar(new Nota(Idioma::traducir(QStringLiteral("A la misma distancia, ±0.30 m. "))
                                 + partes.join(QStringLiteral("; ")) + QStringLiteral(".")));
    return bloque;
}

} // namespace

// Plain stereo shows the system block only for the sub; any other system shows it for every
// letter.
bool bocinaConSistema(const Proyecto& proyecto, Bocina::Letra letra)
{
    return proyecto.recinto().sistema != SistemaDeBocinas::estereo || letra == Bocina::Letra::sub;
}

QString tituloDeCorte(Bocina::Letra letra, double hz)
{
    // The model keeps the crossover within its range; the entry names what is kept.
    Bocina guardada;
    // A throwaway loudspeaker goes through the same setter as the real one, so the title quotes
    // the stored figure and not the typed one. If the setter leaves no crossover, the requested
    // value is used.
    Medicion::ponerCorte(guardada, hz);
    const double kept = guardada.corte.value_or(hz);
    return Idioma::formato(QStringLiteral("Corte de la bocina %@ a %lld Hz"), {etiqueta(letra), qlonglong(std::trunc(kept))});
}

bool enParte(std::optional<int> parte, int grupo)
{
    // Sections can be built whole or split into parts 0 and 1. No part, or a number other than
    // those two, means everything: part 1 hides group 0, while part 2 shows both groups.
    return !parte || (*parte != 0 && *parte != 1) || *parte == grupo;
}

QWidget* sinProyecto()
{
    auto* b = new Bloque(QStringLiteral("Sin proyecto"));
    b->agregar(new Nota(QStringLiteral("Abre un proyecto o crea uno nuevo desde **Archivo**.")));
    return b;
}

QWidget* pendiente(const QString& rotulo)
{
    return new Bloque(rotulo);
}

QWidget* bocina(EstudioFacade& modelo, const Proyecto& proyecto, Bocina::Letra letra, std::optional<int> parte)
{
    const Recinto& recinto = proyecto.recinto();
    const auto encontrada = Bocinas::bocina(proyecto, letra);
    auto* hoja = new Columna;
    // An unknown letter gives an empty column, never null, so callers can place the result without
    // a check.
    if (!encontrada)
        return hoja;
    // The handlers below capture the model and the letter, not this copy or the room: they run
    // later, when the project may already have changed.
    const Bocina b = *encontrada;
    auto* bloque = new Bloque(Idioma::formato(QStringLiteral("Bocina %@"), {etiqueta(letra)}));
    Filas filas(bloque);

    auto* sistemas = new Teclas(
        {Opcion{int(SistemaDeBocinas::estereo), QStringLiteral("2.0")}, Opcion{int(SistemaDeBocinas::dosUno), QStringLiteral("2.1")},
         Opcion{int(SistemaDeBocinas::cincoUno), QStringLiteral("5.1")}, Opcion{int(SistemaDeBocinas::sieteUno), QStringLiteral("7.1")}},
        int(recinto.sistema));
    // With the model as context, the connection ends when either the keys or the model goes away.
    // The integer that comes back is the enumerator given to the option above.
    QObject::connect(sistemas, &Teclas::elegida, &modelo,
                     [&modelo](const QVariant& v) { modelo.cambiarSistema(SistemaDeBocinas(v.toInt())); });
    filas.control(QStringLiteral("Sistema"), sistemas);
    // Its role in the system, a key of its own: "Papel" is also the report's paper size.
    filas.renglon(new Renglon(QStringLiteral("Función"), Idioma::traducir(nombreDeCanal(letra))));

    auto* rangos = new Teclas({Opcion{int(Bocina::Rango::amplio), QStringLiteral("Amplio")},
                               Opcion{int(Bocina::Rango::satelite), QStringLiteral("Satélite")},
                               Opcion{int(Bocina::Rango::sub), QStringLiteral("Sub")}},
                              int(b.rango));
    rangos->setObjectName(QStringLiteral("rango"));
    QObject::connect(rangos, &Teclas::elegida, &modelo,
                     [&modelo](const QVariant& v) { modelo.elegirRangoDeBocina(Bocina::Rango(v.toInt())); });
    filas.control(QStringLiteral("Rango"), rangos);

    if (b.rango != Bocina::Rango::amplio) {
        // These defaults only fill the field when no crossover is stored; the loudspeaker is not
        // changed until the user edits the value.
        const double porOmision = b.rango == Bocina::Rango::sub ? 120 : 80;
        auto* corte = new CampoNumerico(b.corte.value_or(porOmision), QStringLiteral("Hz"), 0, 76);
        corte->setObjectName(QStringLiteral("corte"));
        // The crossover the model keeps: a figure beyond it is held at the nearer end.
        corte->setRango(Rango{30, 250}, CampoNumerico::Fuera::acotar);
        QObject::connect(corte, &CampoNumerico::valorCambiado, &modelo, [&modelo, letra](double hz) {
            modelo.cambiarBocina(letra, tituloDeCorte(letra, hz), [hz](Bocina& x) { Medicion::ponerCorte(x, hz); });
        });
        filas.control(b.rango == Bocina::Rango::sub ? QStringLiteral("Sube hasta") : QStringLiteral("Baja hasta"), corte);
    }

    // Used twice: it colours the angle row, and further down it decides whether the button that
    // moves the loudspeaker is offered.
    const auto desviacion = Colocacion::desviacion(b, recinto);
    if (recinto.escucha) {
        const Punto e = *recinto.escucha;
        // The angle needs a listening position and a front direction, and it is not shown for a
        // sub; the distance row below needs only the listening position.
        if (const auto f = Colocacion::frente(recinto); f && letra != Bocina::Letra::sub) {
            const double dx = b.x - e.x, dy = b.y - e.y;
            // Cross and dot product give the signed angle from the front to the loudspeaker as
            // seen from the listener; the length of the front vector cancels out. With the front
            // at (0, -1) and the loudspeaker 1 m left and 1.73 m ahead, dx = -1 and dy = -1.73, so
            // atan2(-1, 1.73) gives -30 degrees, shown as "30° izq.".
            const double grados = std::atan2(dy * f->x - dx * f->y, dx * f->x + dy * f->y) * 180 / M_PI;
            // Amber starts at the same 0.5 that brings up the button below, so a warned angle
            // comes with its remedy when the loudspeaker's own part is shown.
            filas.renglon(new Renglon(QStringLiteral("Ángulo desde la escucha"), textoDeAngulo(grados),
                                      desviacion && *desviacion > 0.5 ? Fichas::ambar() : Fichas::texto()));
        }
        filas.renglon(new Renglon(QStringLiteral("A la escucha"), Formato::m(std::hypot(b.x - e.x, b.y - e.y), 2)));
    }
    filas.renglon(new Renglon(QStringLiteral("En planta"), Formato::m(b.x, 2) + QStringLiteral(" · ") + Formato::m(b.y, 2),
                              Fichas::acentoTexto()));
    // The front pair's outputs are set in the settings; every other letter picks one of eight.
    const qlonglong canal = EstudioFacade::canalDeSalida(letra, b);
    if (letra == Bocina::Letra::a || letra == Bocina::Letra::b) {
        auto* salida = new Renglon(QStringLiteral("Salida de audio"),
                                   Idioma::formato(QStringLiteral("Salida %lld · Ajustes › Audio"), {canal}));
        // Where a translation runs longer than the card is wide, the value takes a line of its own.
        salida->setDosLineas(true);
        filas.renglon(salida);
    } else {
        QList<Opcion> canales;
        for (qlonglong n = 1; n <= 8; ++n)
            canales.append(Opcion{n, Idioma::formato(QStringLiteral("Salida %lld"), {n})});
        auto* salida = new Desplegable(canales, canal);
        salida->setObjectName(QStringLiteral("salida"));
        QObject::connect(salida, &Desplegable::elegida, &modelo, [&modelo, letra](const QVariant& v) {
            const qlonglong n = v.toLongLong();
            modelo.cambiarBocina(letra, Idioma::formato(QStringLiteral("Salida de %@ a la %lld"), {etiqueta(letra), n}),
                                 [n](Bocina& x) { x.salida = Idioma::formato(QStringLiteral("Salida %lld"), {n}); });
        });
        filas.control(QStringLiteral("Salida de audio"), salida);
    }
    bloque->agregar(new Nota(notaDeBocina(b, recinto, modelo)));
    // The block is filled before the part is checked. If it is not wanted it has no parent to free
    // it, so it is deleted here along with its rows.
    if (enParte(parte, 0))
        hoja->agregar(bloque);
    else
        delete bloque;

    // The stretch hands the spare height of the column to this block.
    if (enParte(parte, 1) && bocinaConSistema(proyecto, letra))
        hoja->agregar(sistema(recinto), 1);

    // The place button goes with the loudspeaker's block.
    if (!enParte(parte, 0))
        return hoja;
    if (letra == Bocina::Letra::sub) {
        const auto sugerido = modelo.subSugerido();
        // A sub closer than 20 cm to the suggested spot counts as already there: offsets of 0.10
        // and 0.10 m make 0.14 and no button, while 0.30 and 0.40 m make 0.50 and the button
        // appears.
        if (sugerido && std::hypot(b.x - sugerido->punto.x, b.y - sugerido->punto.y) >= 0.2)
            hoja->boton(QStringLiteral("Mover el sub ahí"), Boton::Estilo::acento,
                        [&modelo, letra] { modelo.ponerEnSuLugar(letra); });
    } else if (desviacion && *desviacion > 0.5) {
        hoja->boton(QStringLiteral("Llevarla a su ángulo"), Boton::Estilo::linea,
                    [&modelo, letra] { modelo.ponerEnSuLugar(letra); });
    }
    return hoja;
}

QWidget* superficies(EstudioFacade& modelo, const Proyecto& proyecto, std::optional<int> parte)
{
    const Recinto& recinto = proyecto.recinto();
    auto* hoja = new Columna;
    // Part 0 holds the faces and openings, part 1 the estimated reverberation.
    if (enParte(parte, 0)) {
        auto* caras = new Bloque(QStringLiteral("Caras"));
        Filas filasDeCaras(caras);
        const auto sel = modelo.seleccion();
        for (const Cara& cara : recinto.caras) {
            const auto material = Catalogo::material(cara.material);
            auto* fila = new Tocable;
            fila->setObjectName(QStringLiteral("cara:") + cara.id);
            fila->setRadio(0);
            fila->setFondos(acentoTenue(), Fichas::resalte());
            // The identifier counts only while the selection is a face, so both are compared.
            fila->setActivo(sel.caso == EstudioFacade::Seleccion::Caso::cara && sel.cara == cara.id);
            fila->disposicion()->setContentsMargins(0, 0, 0, 0);
            // A material of the user's own keeps its name as written; a catalogue one is
            // translated and adapted to mid-sentence use. A key the catalogue does not know is
            // shown in amber.
            auto* r = material ? new Renglon(cara.nombre, material->propio ? material->nombre : Idioma::enMedioDeFrase(Idioma::traducir(material->nombre)))
                               : new Renglon(cara.nombre, Catalogo::nombre(cara.material), Fichas::ambar());
            // The text row covers the whole touchable row, so it has to let the mouse through for
            // the click to reach the row beneath.
            r->setAttribute(Qt::WA_TransparentForMouseEvents);
            fila->disposicion()->addWidget(r);
            // The handler outlives this loop and perhaps the project's list of faces, so it takes
            // a copy of the identifier instead of a reference.
            const QString clave = cara.id;
            QObject::connect(fila, &Tocable::pulsado, &modelo, [&modelo, clave] {
                // One click does two things: it selects the face and also points the catalogue at
                // it, so the next material choice has its target.
                modelo.ponerSeleccion(EstudioFacade::Seleccion::deCara(clave));
                modelo.ponerCaraEnCatalogo(clave);
            });
            filasDeCaras.renglon(fila);
        }
        hoja->agregar(caras);

        if (!recinto.aberturas.empty()) {
            auto* aberturas = new Bloque(QStringLiteral("Aberturas"));
            Filas filas(aberturas);
            // The wall's name is looked up in the translations, and its raw identifier is shown
            // when there is no entry.
            for (const Abertura& a : recinto.aberturas)
                filas.renglon(new Renglon(Idioma::traducir(Abertura::nombre(a.tipo)) + QStringLiteral(" · ") + Idioma::buscar(a.cara).value_or(a.cara),
                                          Formato::medidas({a.ancho, a.alto}, 2)));
            hoja->agregar(aberturas);
        }
    }
    if (!enParte(parte, 1))
        return hoja;

    auto* estimada = new Bloque(QStringLiteral("Reverberación estimada"), true);
    Filas filas(estimada);
    const std::vector<double> tiempos = Acustica::reverberacion(recinto);
    // Both limits are needed: the list may hold fewer values than there are bands, and a band name
    // exists only below Bandas::cuantas.
    for (int i = 0; i < int(tiempos.size()) && i < Bandas::cuantas; ++i)
        filas.renglon(new Renglon(Bandas::nombre(i),
                                  QString::asprintf("%.2f s", tiempos[i])));
    estimada->agregar(new Nota(QStringLiteral("Sabine con los α del catálogo. Clic en una cara para cambiar su material.")));
    hoja->agregar(estimada, 1);
    return hoja;
}

QWidget* caraElegida(const Proyecto& proyecto, const QString& clave)
{
    const Recinto& r = proyecto.recinto();
    auto* hoja = new Columna;
    const auto cara = std::find_if(r.caras.begin(), r.caras.end(), [&](const Cara& c) { return c.id == clave; });
    // A key that no longer matches any face gives an empty column.
    if (cara == r.caras.end())
        return hoja;
    const auto material = Catalogo::material(cara->material);
    auto* bloque = new Bloque(QStringLiteral("Material"));
    Filas filas(bloque);
    filas.renglon(new Renglon(QStringLiteral("Acabado"), material ? material->nombre : Catalogo::nombre(cara->material),
                              material ? Fichas::acentoTexto() : Fichas::ambar()));
    // With an unknown material, or a band beyond its list, the coefficient reads 0.00.
    const auto alfa = [&](std::size_t banda) {
        return QString::asprintf("%.2f", material && banda < material->alfa.size() ? material->alfa[banda] : 0.0);
    };
    // The index is the octave band's position: 1 is 125 Hz and 4 is 1 kHz.
    filas.renglon(new Renglon(QStringLiteral("α a 125 Hz"), alfa(1)));
    filas.renglon(new Renglon(QStringLiteral("α a 1 kHz"), alfa(4)));
    bloque->agregar(new Nota(QStringLiteral("Doble clic en la cara también abre el catálogo.")));
    hoja->agregar(bloque);

    auto* medidas = new Bloque(QStringLiteral("Medidas"), true);
    Filas filasDeMedidas(medidas);
    filasDeMedidas.renglon(new Renglon(QStringLiteral("Área"), Formato::m2(Acustica::areaBruta(*cara, r), 2)));
    filasDeMedidas.renglon(new Renglon(QStringLiteral("Sin aberturas"), Formato::m2(Acustica::areaNeta(*cara, r), 2)));
    QStringList tipos;
    // Each opening adds its type, so two windows in the same face are listed twice.
    for (const Abertura& a : r.aberturas)
        if (a.cara == clave)
            tipos << Idioma::enMedioDeFrase(Idioma::traducir(Abertura::nombre(a.tipo)));
    if (!tipos.isEmpty())
        filasDeMedidas.renglon(new Renglon(QStringLiteral("Aberturas"), tipos.join(QStringLiteral(" · "))));
    hoja->agregar(medidas, 1);
    return hoja;
}

} // namespace Secciones

namespace Secciones {

QString nombreDelMuro(const QString& cara)
{
    if (cara == QLatin1String("norte"))
        return QStringLiteral("norte (frente)");
    if (cara == QLatin1String("sur"))
        return QStringLiteral("sur (fondo)");
    if (cara == QLatin1String("este"))
        return QStringLiteral("este (der)");
    if (cara == QLatin1String("oeste"))
        return QStringLiteral("oeste (izq)");
    // Identifiers other than the four compass walls are shown with spaces for hyphens: "muro-2"
    // becomes "muro 2". The replacement works on a copy, so the caller's key stays intact.
    return QString(cara).replace(QLatin1Char('-'), QLatin1Char(' '));
}

namespace {

QString alfa(const std::optional<Material>& m, int banda)
{
    // The band is compared as a signed number against the list's length; an absent material or a
    // band past the end counts as 0.
    const double a = m && banda < int(m->alfa.size()) ? m->alfa[std::size_t(banda)] : 0.0;
    return QString::asprintf("%.2f", a);
}

} // namespace

QWidget* abertura(EstudioFacade& modelo, const Proyecto& proyecto, bool nueva, const QUuid& id, std::optional<int> parte)
{
    const Recinto& r = proyecto.recinto();
    auto* hoja = new Columna;
    std::optional<Abertura> a;
    // A new opening comes from the model and the identifier is ignored; an existing one is found
    // by its identifier and copied out of the room.
    if (nueva) {
        a = modelo.aberturaNueva();
    } else {
        const auto esta = std::find_if(r.aberturas.begin(), r.aberturas.end(), [&](const Abertura& x) { return x.id == id; });
        if (esta != r.aberturas.end())
            a = *esta;
    }
    // Either route can come back with nothing, and the section is then an empty column.
    if (!a)
        return hoja;
    std::optional<Geometria::Imantada> iman;
    // The snap is worked out only for a new opening with a known cursor position. When it finds no
    // wall, the rows below fall back on the wall and corner distance held by the opening itself.
    if (nueva && modelo.cursor())
        iman = Geometria::imantarAbertura(*modelo.cursor(), a->ancho, r, 0.1);
    const QString tipo = Idioma::traducir(Abertura::nombre(a->tipo));
    const ColorDinamico acento = Fichas::acentoTexto();

    auto* lugar = new Bloque(nueva ? Idioma::formato(QStringLiteral("%@ · arrastrando"), {tipo}) : tipo);
    Filas filas(lugar);
    filas.renglon(new Renglon(QStringLiteral("Muro"), nombreDelMuro(iman ? iman->cara : a->cara)));
    filas.renglon(new Renglon(QStringLiteral("Ancho"), Formato::m(a->ancho, 2), acento));
    filas.renglon(new Renglon(QStringLiteral("Alto"), Formato::m(a->alto, 2)));
    filas.renglon(new Renglon(QStringLiteral("A la esquina"), Formato::m(iman ? iman->aLaEsquina : a->aLaEsquina, 2), acento));
    lugar->agregar(new Nota(nueva ? QStringLiteral("Se pega a la cara más cercana sola. Apaga **Imán a la cara** y la "
                                                   "pones donde quieras.")
                                  : QStringLiteral("Arrástrala por el muro para moverla; con **Abertura (A)** pones otra.")));
    // As in bocina, the finished block has no parent yet, so an unwanted one must be deleted here.
    if (enParte(parte, 0))
        hoja->agregar(lugar);
    else
        delete lugar;
    if (!enParte(parte, 1))
        return hoja;

    const auto material = Catalogo::material(a->material);
    auto* porQue = new Bloque(Idioma::formato(QStringLiteral("Por qué importa una %@"), {Idioma::enMedioDeFrase(tipo)}), true);
    Filas filasDePorQue(porQue);
    filasDePorQue.renglon(new Renglon(QStringLiteral("α a 125 Hz"), alfa(material, 1)));
    filasDePorQue.renglon(new Renglon(QStringLiteral("α a 1 kHz"), alfa(material, 4)));
    // The area is the plain product of the sides: 1.20 by 1.50 m gives 1.80 m².
    filasDePorQue.renglon(new Renglon(QStringLiteral("Área"), Formato::m2(a->ancho * a->alto, 2)));
    // The glass text is the default; a door or an open gap replaces it below, and any other type
    // keeps it.
    const char* nota = "El vidrio **absorbe grave y refleja agudo**: justo al revés que una cortina. Un ventanal grande "
                       "cambia el RT de las bandas bajas y no toca las altas.";
    if (a->tipo == Abertura::Tipo::puerta)
        nota = "Una puerta de madera **vibra en graves** y refleja lo demás. Pesa poco en el RT, pero es la primera fuga "
               "de ruido.";
    else if (a->tipo == Abertura::Tipo::vano)
        nota = "Un hueco es un paso abierto a otro cuarto, sin puerta ni vidrio. **No refleja nada**: todo lo que llega se "
               "va, como una ventana abierta.";
    // The texts are plain char literals with accented letters, so they are decoded as UTF-8
    // explicitly.
    porQue->agregar(new Nota(QString::fromUtf8(nota)));
    hoja->agregar(porQue, 1);
    return hoja;
}

} // namespace Secciones
