// The project's data, its background plan and the output channels: a blank name saves
// nothing, another use drops the project's own target, the plan's opacity stays visible,
// and the loudspeakers' channels follow the settings.

#include "Herramientas/Recorridos/RelacionesFases.h"

#include "Herramientas/EditarActivo.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/Datos.h"
#include "Negocio/Estudio/EstudioFacade.h"

namespace Recorridos::Relaciones {

namespace {

// The order matters to otroUso, which takes the first entry that differs from the project's use.
constexpr UsoDelCuarto usos[] = {UsoDelCuarto::salaDeControl, UsoDelCuarto::grabacion, UsoDelCuarto::cineEnCasa,
                                 UsoDelCuarto::aula,          UsoDelCuarto::restaurante, UsoDelCuarto::oficina,
                                 UsoDelCuarto::culto,         UsoDelCuarto::otro};

// Gives a use that is sure to differ from the project's. A project set to salaDeControl gets
// grabacion, the second entry; one with another use gets salaDeControl. With no project there is
// nothing to differ from, and the first entry will do.
UsoDelCuarto otroUso(const Proyecto* p)
{
    if (!p)
        return usos[0];
    for (UsoDelCuarto uso : usos)
        if (uso != p->uso)
            return uso;
    // Not reached in practice: the entries are distinct, so at most one equals the project's use
    // and the loop returns by the second.
    return UsoDelCuarto::otro;
}

PlanoDeFondo fondoDePrueba()
{
    return PlanoDeFondo{.archivo = QStringLiteral("fondo/x.png"), .nombreOriginal = QStringLiteral("x.png"),
                        .puntoA = Punto{0, 0}, .puntoB = Punto{1, 0}, .metros = 5, .giroGrados = 0,
                        .opacidad = 0.4, .anchoImagen = 100, .altoImagen = 100};
}

// Returns none both without a project and without a plan. Comparing that with a number gives
// false, so a missing plan fails a check instead of being dereferenced.
std::optional<double> opacidad(const EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    if (!p || !p->fondo)
        return std::nullopt;
    return p->fondo->opacidad;
}

} // namespace

// Tries a refused edit first and an accepted one after it, because the refusal is judged against
// the project's original values. The new name, client and use remain in the shared sample for the
// phase that follows.
void datosDelProyecto(Corrida& corrida, EstudioFacade& estudio)
{
    const Proyecto* p = estudio.proyecto();
    // Copied out before the call, so the comparison is with the earlier values and not with a
    // project that may have changed behind the pointer.
    const QString nombre = p ? p->nombre : QString();
    const QString cliente = p ? p->cliente : QString();
    const size_t historial = p ? p->historial.size() : 0;
    const UsoDelCuarto uso = p ? p->uso : UsoDelCuarto::otro;

    // The name is two blanks, not an empty string, so the refusal has to come from trimming it.
    // The use is passed unchanged.
    estudio.cambiarDatos(QStringLiteral("  "), QString(), uso, {}, QString());
    p = estudio.proyecto();
    // Nothing at all is stored: neither the blank client nor a history entry.
    corrida.comprobar(QStringLiteral("sin nombre no se guardan los datos"),
                      p && p->nombre == nombre && p->cliente == cliente && p->historial.size() == historial);

    // The project needs a target of its own before the use changes, or finding none afterwards
    // would show nothing.
    Herramientas::editarActivo(estudio, [](Proyecto& q) { q.objetivoPropio = 0.5; });
    const UsoDelCuarto otro = otroUso(estudio.proyecto());
    // The client is given with a blank at each end and must come back without them.
    estudio.cambiarDatos(QStringLiteral("Casa prueba"), QStringLiteral(" Tolu "), otro, {}, QString());
    p = estudio.proyecto();
    corrida.comprobar(QStringLiteral("los datos se guardan limpios"),
                      p && p->nombre == QStringLiteral("Casa prueba") && p->cliente == QStringLiteral("Tolu")
                          && p->uso == otro);
    corrida.comprobar(QStringLiteral("otro uso vuelve al objetivo de Ajustes"), p && !p->objetivoPropio);
}

// Puts a plan straight into the project, without importing an image, then tries an opacity beyond
// each end of the range and finally removes the plan.
void planoDeFondo(Corrida& corrida, EstudioFacade& estudio)
{
    Herramientas::editarActivo(estudio, [](Proyecto& q) { q.fondo = fondoDePrueba(); });

    // 3.0 must be stored as exactly 1.0.
    estudio.cambiarOpacidadDelFondo(3.0);
    corrida.comprobar(QStringLiteral("la opacidad del fondo se acota a 100 %"), opacidad(estudio) == 1.0);

    // An opacity of 0 must end up at 0.05 or more. The check sets a floor and does not pin the
    // exact minimum.
    estudio.cambiarOpacidadDelFondo(0);
    const std::optional<double> minima = opacidad(estudio);
    corrida.comprobar(QStringLiteral("y nunca a invisible"), minima && *minima >= 0.05);

    // Removing a plan that was never there would prove nothing.
    const bool habia = opacidad(estudio).has_value();
    estudio.quitarFondo();
    const Proyecto* p = estudio.proyecto();
    corrida.comprobar(QStringLiteral("«Quitar» el plano de fondo"), habia && p && !p->fondo);
}

// canalDeSalida is called on the class itself, so no project is opened. The shared settings do
// change, and they have to be restored before leaving.
void canalesDeSalida(Corrida& corrida)
{
    // The left and right channels are set apart from the roles' own (1 and 2), so that a
    // channel read from the settings cannot pass for the default.
    Ajustes& ajustes = Ajustes::compartidos();
    const Ajustes::Datos antes = ajustes.d();
    // A second copy is edited so that the first stays intact for the restoration.
    Ajustes::Datos cruzados = antes;
    cruzados.canalBocinaA = 2;
    cruzados.canalBocinaB = 1;
    ajustes.fijarD(cruzados);
    const Ajustes::Datos& d = ajustes.d();

    // A centre loudspeaker whose stored output is the one that now belongs to canalBocinaB: with
    // that channel at 1, the text is "Salida 1". The check below expects 3 all the same, so the
    // stored output must give way.
    const Bocina central{.letra = Bocina::Letra::c, .x = 0, .y = 0, .z = 1.2, .orientacion = 0,
                         .salida = QStringLiteral("Salida ") + QString::number(d.canalBocinaB),
                         .rango = Bocina::Rango::amplio, .corte = std::nullopt};

    using L = Bocina::Letra;
    corrida.comprobar(QStringLiteral("la central sale por el 3"), EstudioFacade::canalDeSalida(L::c, std::nullopt) == 3);
    corrida.comprobar(QStringLiteral("el sub por el 4"), EstudioFacade::canalDeSalida(L::sub, std::nullopt) == 4);
    corrida.comprobar(QStringLiteral("una central guardada en el canal de D vuelve al 3"),
                      EstudioFacade::canalDeSalida(L::c, central) == 3);
    // With the crossed settings this means 2 for letter a and 1 for letter b, the reverse of the
    // usual pair.
    corrida.comprobar(QStringLiteral("I y D van por Ajustes · Audio"),
                      EstudioFacade::canalDeSalida(L::a, std::nullopt) == d.canalBocinaA
                          && EstudioFacade::canalDeSalida(L::b, std::nullopt) == d.canalBocinaB);
    ajustes.fijarD(antes);
}

} // namespace Recorridos::Relaciones
