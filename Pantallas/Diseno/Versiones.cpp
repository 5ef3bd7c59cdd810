// The proposals against the target, and what the active proposal promises.

#include "Pantallas/Diseno/SeccionesDeDiseno.h"

#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Tratamiento/Resultado.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/Propuestas.h"
#include "Pantallas/Inspector/Piezas.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"

#include <cmath>

namespace SeccionesDeDiseno {

// The total that both the comparison rows and the promise divide by. Taking it from one place
// keeps the "de" figures of the two columns equal.
int bandasPrometidas(const EstudioFacade& modelo)
{
    return int(Cifras::bandasQueCuentan(modelo));
}

// Sets today beside the active proposal's prediction, as a mean time and as a count of bands
// within the target. The means use the fourth and fifth bands, so the estimate must hold at least
// five values: 0.80 s and 0.60 s there give 0.70 s.
Promesa promesa(const EstudioFacade& modelo, const Proyecto& proyecto)
{
    Promesa r;
    r.de = bandasPrometidas(modelo);
    const std::vector<double> estimado = Propuestas::estimado(proyecto);
    // Today is the measurement the promise stands on, each band by its T20, else its T30.
    const auto medido = modelo.medidoDeLaPromesa();
    // Today's band count runs over the same eight bands as the promise: a band the
    // measurement lacks counts as 0 s, never as a band left out of the count.
    std::vector<double> hoy(Bandas::cuantas, 0.0);
    if (medido) {
        // Bounded by both lengths, so a shorter measurement leaves the remaining bands at 0.
        for (size_t i = 0; i < hoy.size() && i < medido->tiempo.size(); ++i)
            hoy[i] = medido->tiempo[i].value_or(0.0);
    } else {
        // Without a measurement, the project's estimate stands in for today in the band count too.
        hoy = estimado;
    }
    const Tratamiento::Titular titular = Tratamiento::titular(medido);
    // The estimate's mean takes over whenever titular yields no seconds.
    r.mediaHoy = titular.segundos.value_or((estimado[3] + estimado[4]) / 2);
    r.hoyConT30 = titular.conT30;
    std::vector<double> prometido = modelo.prediccion();
    // A missing or short prediction is padded with zeros. Without this, reading entries 3 and 4
    // below would run past the end of an empty vector.
    prometido.resize(Bandas::cuantas, 0.0);
    r.mediaPrometida = (prometido[3] + prometido[4]) / 2;
    r.antes = modelo.bandasDentro(hoy);
    r.despues = modelo.bandasDentro(prometido);
    return r;
}

// Builds two blocks over the same list of proposals: first the selectable rows with their cost,
// then how many bands each one brings within the target. The column is created without a parent,
// so the caller has to place it in one.
QWidget* lasVersiones(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* columna = new Columna;
    columna->setObjectName(QStringLiteral("lasVersiones"));
    const auto activa = modelo.versionActiva();
    // Compared by id, so two proposals with the same name are not both marked. With no active
    // proposal, no row is marked.
    auto esActiva = [&](const Version& v) { return activa && activa->id == v.id; };
    auto* lista = new Bloque(Idioma::traducir(QStringLiteral("Las %1")).arg(proyecto.versiones.size()));
    Filas filas(lista);
    for (const Version& v : proyecto.versiones) {
        auto* fila = new Tocable;
        fila->setObjectName(QStringLiteral("version ") + v.id.toString(QUuid::WithoutBraces));
        fila->setRadio(0);
        fila->setActivo(esActiva(v));
        // One of a set of choices: a screen reader hears which is the active proposal.
        Accesible::ponerEleccion(fila, Accesible::Eleccion::opcion, esActiva(v));
        fila->setFondos(acentoTenue(), Fichas::resalte());
        fila->disposicion()->addWidget(new Renglon(v.nombre, Formato::pesos(modelo.costo(v)),
                                                   esActiva(v) ? Fichas::acentoTexto() : Fichas::texto()));
        // The click comes long after this loop, so the id is copied rather than keeping a
        // reference into the project's list. The model is held by reference and must outlive the
        // row; the connection itself ends with the row.
        const QUuid id = v.id;
        QObject::connect(fila, &Tocable::pulsado, fila, [&modelo, id] { modelo.ponerVersionActivaID(id); });
        filas.renglon(fila);
    }
    columna->agregar(lista);
    auto* contra = new Bloque(QStringLiteral("Contra el objetivo"), true);
    Filas otras(contra);
    const int m = bandasPrometidas(modelo);
    for (const Version& v : proyecto.versiones) {
        // Each proposal is counted on its own prediction, whichever one is active: 5 bands within
        // the target out of 7 read "5 de 7 bandas".
        const int n = modelo.bandasDentro(modelo.prediccion(v));
        otras.renglon(new Renglon(Propuestas::nombreCorto(v.nombre),
                                  Idioma::traducir(QStringLiteral("%1 de %2 bandas")).arg(n).arg(m),
                                  esActiva(v) ? Fichas::acentoTexto() : Fichas::texto()));
    }
    columna->agregar(contra, 1);
    return columna;
}

// Shows the figures of promesa for the active proposal and, if the model reports peaks tied to a
// mode, a second block on what treatment leaves in place. Like lasVersiones, it returns a column
// with no parent.
QWidget* loQuePromete(EstudioFacade& modelo, const Proyecto& proyecto)
{
    auto* columna = new Columna;
    columna->setObjectName(QStringLiteral("loQuePromete"));
    const auto activa = modelo.versionActiva();
    // With no active proposal the title falls back on a generic word, so the sentence stays whole.
    const QString nombre = activa ? Propuestas::nombreCorto(activa->nombre) : Idioma::traducir(QStringLiteral("versión"));
    const Promesa pr = promesa(modelo, proyecto);
    auto* bloque = new Bloque(Idioma::traducir(QStringLiteral("Lo que promete la %1")).arg(nombre));
    Filas filas(bloque);
    // Two decimals on both sides: 0.84 and 0.6 read "0.84 → 0.60 s". The T30 mark is added only
    // when today's headline figure rests on T30.
    filas.renglon(new Renglon(QStringLiteral("Reverberación media"),
                              QString::asprintf("%.2f → %.2f s", pr.mediaHoy, pr.mediaPrometida)
                                  + (pr.hoyConT30 ? QStringLiteral(" · T30") : QString()),
                              Fichas::acentoTexto()));
    filas.renglon(new Renglon(QStringLiteral("Bandas dentro"),
                              Idioma::traducir(QStringLiteral("%1 → %2 de %3")).arg(pr.antes).arg(pr.despues).arg(pr.de)));
    auto* schroeder = new Renglon(QStringLiteral("Debajo de Schroeder"), QStringLiteral("no se promete"));
    // A longer translation wraps beside its value.
    schroeder->setDosLineas(true);
    filas.renglon(schroeder);
    bloque->agregar(new Nota(QStringLiteral("Es una **predicción** con Sabine y el catálogo. Se vuelve promesa cuando se "
                                            "firma, y se comprueba midiendo otra vez al terminar.")));
    const auto picos = modelo.picosConModo();
    // The 1 goes to whichever block closes the column: this one when there are no peaks, the next
    // one otherwise.
    columna->agregar(bloque, picos.empty() ? 1 : 0);
    if (!picos.empty()) {
        const double f = picos.front().f;
        // Converting a double that is not finite or does not fit the integer is undefined
        // behaviour, so such values become 0 first. A peak at 43.6 Hz is shown as 44.
        const qint64 hz = std::isfinite(f) && std::abs(f) < 1e12 ? qint64(std::round(f)) : 0;
        auto* nocambia = new Bloque(QStringLiteral("Lo que no cambia"), true);
        nocambia->agregar(new Nota(Idioma::traducir(QStringLiteral("El pico de %1 Hz baja con las trampas, pero **no "
                                                                   "desaparece**: es la forma del recinto. El informe "
                                                                   "lo dice así."))
                                       .arg(hz)));
        columna->agregar(nocambia, 1);
    }
    return columna;
}

} // namespace SeccionesDeDiseno
