// With "--con-sonido", takes through the sound server PULSE_SERVER names (a test server
// of scripts/sonido.sh): the walk asks for takes at the plan's positions, presses the
// take window's buttons, and while a sweep sounds clicks and types in the take window and
// presses Esc, its close circle, Ctrl+W, a project tab and now and then Ctrl+Q.

#include "Herramientas/Explorador/Caminante.h"

#include "Herramientas/Explorador/Controles.h"
#include "Herramientas/FotoDeVentana.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Audio/Dispositivo.h"
#include "Pantallas/Medicion/Tomas.h"
#include "Pantallas/Medicion/VentanaDeToma.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"

#include <QApplication>

#include <functional>
#include <utility>
#include <vector>

namespace Explorador {

void Caminante::prepararElSonido()
{
    const std::vector<Dispositivo> todos = Dispositivo::todos();
    if (Dispositivo::entradasDe(todos).empty() || Dispositivo::salidasDe(todos).empty()) {
        decir(QStringLiteral("--con-sonido pide un servidor de sonido con entrada y salida (PULSE_SERVER=%1)")
                  .arg(qEnvironmentVariable("PULSE_SERVER")));
        terminado_ = true;
        std::fflush(stdout);
        std::_Exit(2);
    }
    // Short sweeps, one attempt, no chime or desktop notice: more takes in a walk.
    Ajustes& a = Ajustes::compartidos();
    a.asignar(&Ajustes::Datos::duracionDelBarrido, 2.0);
    a.asignar(&Ajustes::Datos::repetirSola, qint64(0));
    a.asignar(&Ajustes::Datos::segundosDeRuido, 1.0);
    a.asignar(&Ajustes::Datos::sonarAlTerminar, false);
    a.asignar(&Ajustes::Datos::avisarAlTerminar, false);
    decir(QStringLiteral("sonido: %1, barridos de 2 s").arg(qEnvironmentVariable("PULSE_SERVER")));
}

bool Caminante::sonando() const
{
    const std::optional<PantallaDeToma>& p = estudio_.pantallaDeToma();
    return estudio_.tomaEnCurso() || (p && (p->caso == PantallaDeToma::Caso::sonando || p->caso == PantallaDeToma::Caso::ruido));
}

QWidget* Caminante::ventanaDeToma() const
{
    for (QWidget* w : ventanas())
        if (FotoDeVentana::tipo(*w) == FotoDeVentana::toma)
            return w;
    return nullptr;
}

// As a person measures: the position's take asked for in the measurement view, then the
// take window's main button (the checks' "start", the field's "measure here") until a
// sweep sounds.
void Caminante::tomar()
{
    if (QWidget* ventana = ventanaDeToma()) {
        auto* vista = ventana->findChild<VentanaDeToma*>();
        auto* pantalla = vista ? qobject_cast<SuperficieOscura*>(vista->pantalla()) : nullptr;
        QWidget* principal = pantalla ? pantalla->accionPrincipal() : nullptr;
        if (sonando())
            return duranteElBarrido();
        if (!principal || !seVe(principal))
            return clicEnControl();
        anotar(QStringLiteral("pulsa %1").arg(nombreDe(principal)));
        return clicEnMedio(principal);
    }
    const Proyecto* p = estudio_.proyecto();
    if (!libre() || estudio_.midiendoAlgo() || !p || p->trabajo != Trabajo::acondicionamiento || p->recintos.empty())
        return pestanaDeProyecto();
    // A room not planned yet gets its positions first, as its step's button does.
    if (p->plan.posiciones.empty()) {
        anotar(QStringLiteral("pide planear la medición de \u00AB%1\u00BB").arg(p->nombre));
        return estudio_.planearLaMedicion();
    }
    // Planned without a loudspeaker (one taken away): the plan keeps its positions, so
    // planning again adds none; it goes where the plan says. A room with no such place
    // (a quick measurement's) is measured as it is.
    if (p->recinto().bocinas.empty()) {
        const std::vector<Bocina::Letra> faltan = estudio_.papelesQueFaltan();
        if (!faltan.empty()) {
            estudio_.ponerEnSuLugar(faltan.front());
            p = estudio_.proyecto();
            if (p && !p->recinto().bocinas.empty())
                return anotar(QStringLiteral("pone la bocina %1 en su lugar en \u00AB%2\u00BB").arg(Bocina::nombre(faltan.front()), p->nombre));
        }
        if (!p)
            return pestanaDeProyecto();
    }
    const qint64 posicion = p->plan.posiciones[size_t(al(int(p->plan.posiciones.size())))].numero;
    anotar(QStringLiteral("pide medir en la posición %1 de \u00AB%2\u00BB (vista de medición)").arg(posicion).arg(p->nombre));
    estudio_.ponerVista(Vista(Vista::medicion));
    estudio_.medirEn(posicion);
}

void Caminante::duranteElBarrido()
{
    QWidget* ventana = ventanaDeToma();
    QWidget* circulo = nullptr;
    if (ventana)
        for (BarraDeTitulo* barra : ventana->findChildren<BarraDeTitulo*>())
            if (QWidget* c = barra->botonDeCierre(); c && seVe(c))
                circulo = c;
    const std::vector<QWidget*> controles = ventana ? controlesDe(ventana, false) : std::vector<QWidget*>{};
    const auto en = [this](const QString& que) { anotar(QStringLiteral("durante el barrido, ") + que); };
    // What a person may do while it sounds, by weight; what the take window lacks drops out.
    const std::vector<std::pair<int, std::function<void()>>> opciones{
        {controles.empty() ? 0 : 25,
         [&] {
             QWidget* w = controles[size_t(al(int(controles.size())))];
             const QPoint p = puntoEn(w);
             en(QStringLiteral("clic en %1 (%2, %3)").arg(nombreDe(w)).arg(p.x()).arg(p.y()));
             clic(w, p, Qt::LeftButton, {});
         }},
        {ventana ? 10 : 0,
         [&] {
             const QString texto = textos()[al(int(textos().size()))];
             en(QStringLiteral("escribe \u00AB%1\u00BB en la ventana de la toma").arg(recortado(texto, 40)));
             traerAlFrente(ventana);
             teclear(texto);
         }},
        {circulo ? 12 : 0,
         [&] {
             en(QStringLiteral("cierra la ventana de la toma con su círculo"));
             clicEnMedio(circulo);
         }},
        {12,
         [&] {
             en(QStringLiteral("tecla Esc"));
             tecla(Qt::Key_Escape, {});
         }},
        {12,
         [&] {
             en(QStringLiteral("atajo Ctrl+W"));
             tecla(Qt::Key_W, Qt::ControlModifier);
         }},
        {12,
         [&] {
             decir(QStringLiteral("   (durante el barrido)"));
             pestanaDeProyecto();
         }},
        {QApplication::activeModalWidget() ? 0 : 4,
         [&] {
             en(QStringLiteral("atajo Ctrl+Q"));
             // The program may end now, or once its question is answered (Caminante::paso).
             salidaPedida_ = true;
             tecla(Qt::Key_Q, Qt::ControlModifier);
         }},
        {13, [&] { actuar(); }},
    };
    int suma = 0;
    for (const auto& o : opciones)
        suma += o.first;
    int r = al(suma);
    for (const auto& o : opciones) {
        if (r < o.first)
            return o.second();
        r -= o.first;
    }
}

} // namespace Explorador
