/*
 * Builds the strip of options above the drawing canvas from the state of the studio model.
 * elementos() turns that state into a flat list of plain descriptions, one per caption, fact,
 * divider or control, and picks plano() or contexto() by what the canvas holds. reconstruir()
 * compares the list with the one on screen, keeps the widgets whose content is unchanged, makes
 * the rest, and connects them to the new actions. acomodar() then gives each element its place and
 * paintEvent() draws those without a widget. User input goes straight to the model, whose signals
 * schedule the next rebuild, so the list in puestos_ must be filled before layout, zones or
 * painting read it.
 */
#include "Pantallas/Estudio/BarraDeOpciones.h"

#include "Dominio/Pasos/Nombres.h"

#include "Pantallas/Inspector/Lecturas.h"
#include "Pantallas/Plano/Plano.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Geometria/Limites.h"
#include "Dominio/Proyecto/NombreDeCanal.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Elision.h"

#include <QFontMetricsF>
#include <QMouseEvent>

using E = BarraDeOpciones::Elemento;
using T = BarraDeOpciones::Elemento::Tipo;
using Opciones = std::vector<std::pair<QString, std::function<void()>>>;

namespace {

constexpr double alto = 38;
// Element i gets the zone id 10 + i, so the fourth element has id 13. The ids of the back and
// forward buttons must stay outside this range, since they share the same list of zones.
constexpr int primerId = 10;

// Not named tr: inside the bar's own members that name is QObject::tr, which translates nothing here.
QString traducido(const char* t) { return Idioma::traducir(QString::fromUtf8(t)); }

// These makers only fill in a description; the widget is attached later by reconstruir().
// Captions, facts, keys and drop-downs expect text that is already translated, while titulo and
// casilla take the Spanish text and translate it themselves.
E divisor() { E e; e.tipo = T::divisor; return e; }
E rotulo(const QString& t, double tamano = 11) { E e; e.tipo = T::rotulo; e.texto = t; e.tamano = tamano; e.color = Fichas::texto3().actual(); return e; }
E hecho(const QString& t, QColor c = Fichas::texto2().actual()) { E e; e.tipo = T::hecho; e.texto = t; e.tamano = 11.5; e.color = c; return e; }
E titulo(const QString& icono, const QString& texto) { E e; e.tipo = T::titulo; e.icono = icono; e.texto = Idioma::traducir(texto); return e; }
// The stored text is the translated one, so control() finds a check box by what the person reads,
// not by the Spanish key.
E casilla(const QString& t, bool v, std::function<void()> a) { E e; e.tipo = T::casilla; e.texto = traducido(t.toUtf8().constData()); e.activo = v; e.accion = std::move(a); return e; }
E tecla(const QString& t, bool v, std::function<void()> a) { E e; e.tipo = T::tecla; e.texto = t; e.activo = v; e.accion = std::move(a); return e; }
// The options are a function that runs several times in one rebuild: for the fingerprint, for the
// widget and for the connections. It must give the same list in the same order each time and
// change nothing.
E desplegable(const QString& valor, std::function<Opciones()> o) { E e; e.tipo = T::desplegable; e.texto = valor; e.opciones = std::move(o); return e; }
// The field shows `valor`; the formatted text is there for textos(), control() and the comparison
// in mismoDibujo().
E numero(double v, std::function<void(double)> w) { E e; e.tipo = T::numero; e.valor = v; e.texto = Formato::m(v, 2); e.escribir = std::move(w); return e; }

QString nombreDeMaterial(const QString& clave)
{
    // In the person's language, as the plan, the cards and the report name it.
    const auto m = Catalogo::material(clave);
    // A key the catalogue does not know is shown as it stands, so a drop-down still has a text to
    // display.
    return m ? Catalogo::nombreMostrado(*m) : clave;
}

// Gives the ids of one class in catalogue order. With sinTrampas, traps and diffusers are left
// out, because the bar treats them as tools of their own beside the piece tool.
std::vector<QString> materiales(Material::Clase clase, bool sinTrampas)
{
    std::vector<QString> r;
    for (const Material& m : Catalogo::fabrica())
        if (m.clase == clase && !(sinTrampas && (m.id == u"trampa" || m.id == u"difusor")))
            r.push_back(m.id);
    return r;
}

// The frequency is added after translating, so only the name has to exist in the translations. The
// empty result after the switch is reached only by a value outside the enum.
QString nombreDeRango(Bocina::Rango r)
{
    switch (r) {
    case Bocina::Rango::amplio: return Idioma::traducir(QStringLiteral("Amplio rango"));
    case Bocina::Rango::satelite: return Idioma::traducir(QStringLiteral("Satélite")) + QStringLiteral(" · 80 Hz");
    case Bocina::Rango::sub: return Idioma::traducir(QStringLiteral("Subwoofer")) + QStringLiteral(" · 120 Hz");
    }
    return {};
}

// Both pointers refer to string literals, which live as long as the program. The name is the
// Spanish key; titulo() translates it.
struct DeVista {
    const char* icono;
    const char* nombre;
};
DeVista deVista(Vista v)
{
    switch (v) {
    case Vista::recinto: return {"casa", "Recinto"};
    case Vista::medicion: return {"mic", "Medición"};
    case Vista::analisis: return {"curve", "Análisis"};
    case Vista::diseno: return {"trazo", "Diseño"};
    case Vista::salidas: return {"export", "Salidas"};
    }
    return {"casa", "Recinto"};
}

} // namespace

BarraDeOpciones::BarraDeOpciones(EstudioFacade& modelo, QWidget* padre)
    : Tablero(padre), modelo(modelo), programador_(new Programador(this, {}, [this] { reconstruir(); }))
{
    // A field being typed in, or a drop-down open, keeps its controls until it ends. A
    // change is drawn once the focus has landed: a commit made as Tab leaves a field must
    // not replace the next one before it takes the focus and selects its text.
    programador_->ponerRaiz([this] { return this; });
    setObjectName(QStringLiteral("BarraDeOpciones"));
    setFixedHeight(int(alto));
    // These are the signals that ask for a rebuild. Whatever elementos() starts to read from the
    // model needs its change signal here too, or the bar would go on showing the old value until
    // something else changed.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::vistaCambio,
           &EstudioFacade::herramientaPorVistaCambio, &EstudioFacade::lugaresCambio, &EstudioFacade::opcionesDeDibujoCambio,
           &EstudioFacade::opcionesDeDisenoCambio, &EstudioFacade::opcionesDeAnalisisCambio,
           &EstudioFacade::pestanaDeAnalisisCambio, &EstudioFacade::pestanaDeDisenoCambio,
           &EstudioFacade::barridoAbiertoCambio, &EstudioFacade::seleccionCambio, &EstudioFacade::verLosDosRecintosCambio,
           &EstudioFacade::mostrandoRuidoCambio, &EstudioFacade::mostrandoHallazgosCambio,
           &EstudioFacade::materialDePiezaCambio, &EstudioFacade::versionActivaIDCambio,
           &EstudioFacade::zoomDelPlanoCambio})
        connect(&modelo, senal, programador_, &Programador::programar);
    // The first build is made at once, so the bar has its elements and widgets before any signal
    // arrives.
    programador_->ahora();
}

// Gives an empty list when there is nothing to choose between: no project, fewer than two rooms,
// or a view other than room and measurement. Otherwise it ends with a divider, so a caller can
// append its own elements straight after it.
std::vector<E> BarraDeOpciones::selectorDeRecinto() const
{
    const Proyecto* p = modelo.proyecto();
    const Vista v = modelo.vista();
    if (!p || p->recintos.size() < 2 || (v != Vista::recinto && v != Vista::medicion))
        return {};
    std::vector<E> r;
    r.push_back(rotulo(traducido("Recinto")));
    // The closure holds the project's pointer and is copied into the drop-down's options, so those
    // may be asked for only while that project is alive. reconstruir() does so right after
    // building the list, and a kept widget is compared by its stored fingerprint instead.
    const auto nombre = [p](size_t i) {
        QString prefijo = QStringLiteral("Recinto");
        if (p->trabajo == Trabajo::impacto)
            prefijo = Idioma::traducir(i == 0 ? QStringLiteral("Arriba") : QStringLiteral("Abajo"));
        else if (p->trabajo == Trabajo::aislamientoAereo)
            prefijo = Idioma::traducir(i == 0 ? QStringLiteral("Emisor") : QStringLiteral("Receptor"));
        // The room by the one name every screen and the report give it.
        const auto n = Nombres::delRecinto(p->recintos[i]);
        // A room without a name is shown by its position counted from one: the second room of an
        // impact job reads "Abajo · 2".
        return prefijo + QStringLiteral(" · ") + (n && !n->isEmpty() ? *n : QString::number(i + 1));
    };
    // Brings the stored index into range: with two rooms, -1 becomes 0 and 5 becomes 1. The
    // subtraction cannot wrap, as at least two rooms exist here.
    const size_t activo = std::min(size_t(std::max<qint64>(0, p->recintoActivo)), p->recintos.size() - 1);
    EstudioFacade* m = &modelo;
    const size_t cuantos = p->recintos.size();
    // Options are in the order of the rooms, and each action carries its own index by value, so
    // picking the second one calls elegirRecinto(1).
    r.push_back(desplegable(nombre(activo), [m, nombre, cuantos] {
        Opciones o;
        for (size_t i = 0; i < cuantos; ++i)
            o.push_back({nombre(i), [m, i] { m->elegirRecinto(qint64(i)); }});
        return o;
    }));
    if (v == Vista::recinto) {
        r.push_back(divisor());
        r.push_back(casilla(QStringLiteral("Ver los dos"), modelo.verLosDosRecintos(),
                            [m] { m->ponerVerLosDosRecintos(!m->verLosDosRecintos()); }));
    }
    r.push_back(divisor());
    return r;
}

// Describes the controls of the current tool. The values shown are read now, but the check box
// actions read the model again when clicked and store the opposite, so they do not depend on the
// state the bar was built with. The closures hold the model's pointer, not this list.
std::vector<E> BarraDeOpciones::opcionesDeLaHerramienta() const
{
    EstudioFacade* m = &modelo;
    std::vector<E> r;
    // The caption must come right before its control. crearControl() and reconstruir() look at the
    // element just before to name the field and to give the control its accessible name.
    const auto conRotulo = [&](const char* t, E control) {
        r.push_back(rotulo(traducido(t)));
        r.push_back(std::move(control));
    };
    switch (Herramienta::Caso(modelo.herramienta())) {
    case Herramienta::muro:
        conRotulo("Material", desplegable(nombreDeMaterial(modelo.materialDeMuro()), [m] {
            Opciones o;
            for (const QString& id : materiales(Material::Clase::acabado, false))
                o.push_back({nombreDeMaterial(id), [m, id] { m->ponerMaterialDeMuro(id); }});
            return o;
        }));
        r.push_back(divisor());
        r.push_back(casilla(QStringLiteral("Imán a rejilla 10 cm"), modelo.imanARejilla(), [m] { m->ponerImanARejilla(!m->imanARejilla()); }));
        r.push_back(divisor());
        r.push_back(casilla(QStringLiteral("Ángulos de 15°"), modelo.angulosDe15(), [m] { m->ponerAngulosDe15(!m->angulosDe15()); }));
        break;
    case Herramienta::abertura: {
        // With no divider between them, the four keys become one segmented control; an element put
        // in their midst would split it in two.
        for (auto tipo : {Abertura::Tipo::ventana, Abertura::Tipo::puerta, Abertura::Tipo::vano, Abertura::Tipo::domo})
            r.push_back(tecla(Idioma::traducir(Abertura::nombre(tipo)), modelo.aberturaNueva().tipo == tipo,
                              [m, tipo] { m->elegirTipoDeAbertura(tipo); }));
        // A new opening fits the longest wall and stays under the ceiling; with no room
        // yet, within what any room has.
        const Proyecto* p = modelo.proyecto();
        double muro = Geometria::extensionMaxima, techo = Geometria::alturaMaxima;
        if (p && !p->recintos.empty()) {
            techo = p->recinto().alto;
            const auto muros = Acustica::muros(p->recinto());
            // The search for the longest wall starts from zero only when there are walls: lengths
            // 3 and 4.5 give 4.5. A room without walls keeps the general maximum instead of a
            // limit of zero, which would let no width in.
            if (!muros.empty())
                muro = 0;
            for (const Acustica::Muro& w : muros)
                muro = std::max(muro, Acustica::largoDe(w));
        }
        // Makes one field for one measure of the opening, chosen by a pointer to member. The
        // action takes a fresh copy of the opening when the value is written, changes that measure
        // and puts the whole back, so editing the height keeps a width typed just before.
        const auto campo = [&](const char* t, double Abertura::*miembro, double maximo) {
            r.push_back(divisor());
            E e = numero(modelo.aberturaNueva().*miembro, [m, miembro](double v) {
                Abertura a = m->aberturaNueva();
                a.*miembro = v;
                m->ponerAberturaNueva(a);
            });
            e.rango = {0, maximo};
            conRotulo(t, std::move(e));
        };
        campo("Ancho", &Abertura::ancho, muro);
        campo("Alto", &Abertura::alto, techo);
        campo("Alféizar", &Abertura::alfeizar, techo);
        r.push_back(divisor());
        r.push_back(casilla(QStringLiteral("Imán a la cara"), modelo.imanAMuros(), [m] { m->ponerImanAMuros(!m->imanAMuros()); }));
        break;
    }
    case Herramienta::cota:
        r.push_back(tecla(traducido("Lineal"), modelo.tipoDeCota() == Cota::Tipo::lineal, [m] { m->elegirTipoDeCota(Cota::Tipo::lineal); }));
        r.push_back(tecla(traducido("Encadenada"), modelo.tipoDeCota() == Cota::Tipo::encadenada,
                          [m] { m->elegirTipoDeCota(Cota::Tipo::encadenada); }));
        r.push_back(divisor());
        r.push_back(casilla(QStringLiteral("Imán a esquinas y aberturas"), modelo.imanDeCotas(), [m] { m->ponerImanDeCotas(!m->imanDeCotas()); }));
        r.push_back(divisor());
        // The hint follows the kind of dimension: a linear one takes two clicks, a chained one
        // goes on until the person ends it.
        r.push_back(rotulo(modelo.tipoDeCota() == Cota::Tipo::lineal ? traducido("Clic y clic · Mayús a escuadra")
                                                                     : traducido("Un clic por tramo · Esc o ↩ termina · Mayús a escuadra")));
        break;
    case Herramienta::bocina: {
        const Proyecto* p = modelo.proyecto();
        // Without a project the stereo key is the one lit, and the count of roles further down is
        // taken as zero.
        const SistemaDeBocinas actual = p ? p->recinto().sistema : SistemaDeBocinas::estereo;
        r.push_back(rotulo(traducido("Sistema")));
        const std::pair<SistemaDeBocinas, const char*> sistemas[] = {{SistemaDeBocinas::estereo, "2.0"}, {SistemaDeBocinas::dosUno, "2.1"},
                                                                     {SistemaDeBocinas::cincoUno, "5.1"}, {SistemaDeBocinas::sieteUno, "7.1"}};
        // Each name is a structured binding, which a C++17 lambda cannot capture by itself, so the
        // system is copied into `s` for the action.
        for (const auto& [sistema, nombre] : sistemas)
            r.push_back(tecla(QString::fromUtf8(nombre), sistema == actual, [m, s = sistema] { m->cambiarSistema(s); }));
        r.push_back(divisor());
        const auto elegida = modelo.bocinaElegida();
        // The next role is offered only while no speaker is selected. With one selected, its own
        // name is shown further down instead, so the two captions do not appear together.
        if (const auto sigue = modelo.papelQueSigue(); sigue && !elegida) {
            conRotulo("Sigue", desplegable(Idioma::traducir(nombreDeCanal(*sigue)), [m] {
                Opciones o;
                for (Bocina::Letra l : m->papelesQueFaltan())
                    o.push_back({Idioma::traducir(nombreDeCanal(l)), [m, l] { m->ponerPapelElegido(l); }});
                return o;
            }));
            r.push_back(divisor());
        }
        if (elegida) {
            r.push_back(rotulo(Idioma::traducir(traducido("Bocina ") + Idioma::traducir(Bocina::nombre(elegida->letra)))));
            r.push_back(divisor());
        }
        // The range drop-down depends on its own optional value, not on the selection, so it can
        // appear with or without a selected speaker.
        if (const auto rango = modelo.rangoEnFoco()) {
            conRotulo("Rango", desplegable(nombreDeRango(*rango), [m] {
                Opciones o;
                for (auto x : {Bocina::Rango::amplio, Bocina::Rango::satelite, Bocina::Rango::sub})
                    o.push_back({nombreDeRango(x), [m, x] { m->elegirRangoDeBocina(x); }});
                return o;
            }));
            r.push_back(divisor());
        }
        // With 2 roles still to place out of 6, the caption reads "faltan 2 de 6". Once none is
        // missing, it tells what a click does from then on.
        const int n = int(modelo.papelesQueFaltan().size());
        const int t = p ? int(papeles(actual).size()) : 0;
        r.push_back(rotulo(n > 0 ? Idioma::traducir(traducido("faltan ") + QString::number(n) + traducido(" de ") + QString::number(t))
                                 : traducido("El sistema está completo · un clic mueve la más cercana")));
        break;
    }
    case Herramienta::posicion: {
        const Proyecto* p = modelo.proyecto();
        // Both are typed in: the positions' rules below the plan tell the person to
        // change the minimum distance here.
        E altura = numero(p ? p->plan.altura : 1.2, [m](double v) { m->ponerAlturaDelPlan(v); });
        // The upper end is at least 0.1, equal to the lower one, so a room with a height of 0
        // gives the range 0.1 to 0.1 rather than an inverted one.
        altura.rango = {0.1, p ? std::max(0.1, p->recinto().alto) : Geometria::alturaMaxima};
        conRotulo("Altura", std::move(altura));
        r.push_back(divisor());
        // The distance may be typed from 0 to 10 m whatever the room's size; 1 m is shown while
        // there is no project.
        E radio = numero(p ? p->plan.radioMinimo : 1.0, [m](double v) { m->ponerRadioMinimo(v); });
        radio.rango = {0, 10};
        conRotulo("Radio mínimo", std::move(radio));
        r.push_back(divisor());
        r.push_back(rotulo(traducido("Arrastra una posición: la norma se revisa sola")));
        break;
    }
    case Herramienta::pieza:
    case Herramienta::trampa:
    case Herramienta::difusor:
        // Pieces, traps and diffusers share the gap, the snap and the symmetry below; only the
        // piece tool also chooses a material and a chamber.
        if (modelo.herramienta() == Herramienta::pieza) {
            conRotulo("Pieza", desplegable(nombreDeMaterial(modelo.materialDePieza()), [m] {
                Opciones o;
                for (const QString& id : materiales(Material::Clase::tratamiento, true))
                    o.push_back({nombreDeMaterial(id), [m, id] { m->ponerMaterialDePieza(id); }});
                return o;
            }));
            r.push_back(divisor());
            conRotulo("Cámara", desplegable(QString::number(modelo.camaraDePieza()) + QStringLiteral(" mm"), [m] {
                Opciones o;
                // These are the depths offered, not the only ones that can be shown. A piece with
                // 75 would read "75 mm" with no option marked, as crearControl() does for a value
                // outside the list.
                for (int mm : {0, 25, 50, 100})
                    o.push_back({QString::number(mm) + QStringLiteral(" mm"), [m, mm] { m->ponerCamaraDePieza(mm); }});
                return o;
            }));
            r.push_back(divisor());
        }
        {
            // The same function writes the current value and the options, which matters because
            // the chosen option is found by comparing texts. A gap of exactly 0 reads as a word
            // instead of a length.
            const auto hueco = [](double v) { return v == 0 ? traducido("pegadas") : Formato::m(v, 2); };
            conRotulo("Hueco", desplegable(hueco(modelo.huecoEntrePiezas()), [m, hueco] {
                Opciones o;
                for (double v : {0.0, 0.05, 0.1, 0.2, 0.3})
                    o.push_back({hueco(v), [m, v] { m->ponerHuecoEntrePiezas(v); }});
                return o;
            }));
            // conRotulo adds the control last, so back() is the drop-down and not its caption. The
            // help must be set before anything else is appended.
            r.back().ayuda = traducido("Separadas, las piezas absorben también por sus cantos");
        }
        r.push_back(divisor());
        r.push_back(casilla(QStringLiteral("Imán a la 1.ª reflexión"), modelo.imanALaReflexion(),
                            [m] { m->ponerImanALaReflexion(!m->imanALaReflexion()); }));
        r.push_back(divisor());
        r.push_back(casilla(QStringLiteral("Simétrico"), modelo.simetrico(), [m] { m->ponerSimetrico(!m->simetrico()); }));
        break;
    case Herramienta::sonda: {
        // The plan draws, and the probe's card describes, a mode of the floor plan: the
        // choice offers those same modes and names the one drawn as the card does, so
        // the two never speak of different modes.
        const Proyecto* p = modelo.proyecto();
        // With no project, or no mode to choose, the tool leaves its part of the bar empty.
        if (!p)
            break;
        const Recinto& recinto = p->recinto();
        std::vector<Acustica::Modo> enPlanta = Lecturas::modosEnPlanta(recinto.largo(), recinto.ancho(), recinto.alto);
        // The chosen mode is looked up in the full list, before it is cut to eight. One further
        // along is still named in the drop-down, though with no option marked.
        const std::optional<Acustica::Modo> elegido = Lecturas::modoElegido(enPlanta, modelo.modoEnPlano());
        if (!elegido)
            break;
        if (enPlanta.size() > 8)
            enPlanta.resize(8);
        // The label is rounded but the action passes the exact frequency: a mode at 42.875 Hz
        // reads "42.9 Hz" and ponerModoEnPlano() receives 42.875.
        conRotulo("Modo", desplegable(QString::asprintf("%.1f Hz", elegido->f), [m, enPlanta] {
            Opciones o;
            for (const Acustica::Modo& modo : enPlanta)
                o.push_back({QString::asprintf("%.1f Hz", modo.f), [m, f = modo.f] { m->ponerModoEnPlano(f); }});
            return o;
        }));
        break;
    }
    // Tools without options of their own show the two snaps, and only in the room view; in other
    // views they add nothing.
    default:
        if (modelo.vista() == Vista::recinto) {
            r.push_back(casilla(QStringLiteral("Imán a rejilla"), modelo.imanARejilla(), [m] { m->ponerImanARejilla(!m->imanARejilla()); }));
            r.push_back(divisor());
            r.push_back(casilla(QStringLiteral("Imán a muros"), modelo.imanAMuros(), [m] { m->ponerImanAMuros(!m->imanAMuros()); }));
        }
        break;
    }
    return r;
}

// Lays out the bar for the floor plan: tool title, room choice, tool options, a stretch of free
// space and the scale. The scale has to stay last, because acomodar() looks for it at the end when
// room runs short.
std::vector<E> BarraDeOpciones::plano() const
{
    const Herramienta h = modelo.herramienta();
    std::vector<E> r;
    E t = titulo(h.icono(), h.nombre());
    r.push_back(t);
    for (E& e : selectorDeRecinto())
        r.push_back(std::move(e));
    for (E& e : opcionesDeLaHerramienta())
        r.push_back(std::move(e));
    // The spacer has no width of its own. acomodar() gives it what the row leaves over, which
    // pushes the scale to the right edge.
    E espacio;
    espacio.tipo = T::espacio;
    r.push_back(espacio);
    E lectura;
    lectura.tipo = T::lectura;
    // The drawing step and the ratio to paper come from the plan's real scale on its canvas.
    const QSizeF tamano = lienzo_ ? QSizeF(lienzo_->size()) : QSizeF();
    // With no canvas, or one that has no size yet, the scale passed is 0 instead of one worked out
    // from an empty area.
    lectura.texto = Plano::lecturaDeEscala(tamano.isEmpty() ? 0 : Plano::transformacion(modelo, tamano).escala);
    r.push_back(lectura);
    return r;
}

// Describes the bar when the canvas holds something other than the plan. It is mostly a title and
// one or two facts; the only controls are the position keys of a sweep and the room choice of the
// scheme.
std::vector<E> BarraDeOpciones::contexto() const
{
    const Proyecto* p = modelo.proyecto();
    const Vista v = modelo.vista();
    std::vector<E> r;
    switch (modelo.contenidoDelLienzo()) {
    case EstudioFacade::ContenidoDelLienzo::documento: {
        const auto c = modelo.cotizacion();
        // The order of the tests decides the title: a quote wins when there is one; without it, a
        // project that is not acoustic treatment shows its report, and the remaining cases show
        // the plain outputs title.
        if (p && p->trabajo != Trabajo::acondicionamiento && !c) {
            r.push_back(titulo(QStringLiteral("export"), QStringLiteral("Informe")));
            r.push_back(divisor());
            r.push_back(hecho(p->informeEntregado ? Idioma::formato(QStringLiteral("entregado · %@"), {Formato::fechaCorta(*p->informeEntregado)}) : traducido("sin entregar")));
        } else if (!c) {
            r.push_back(titulo(QStringLiteral("export"), QStringLiteral("Salidas")));
        } else {
            r.push_back(titulo(QStringLiteral("export"), Idioma::formato(QStringLiteral("%@ · %@"), {traducido("Cotización"), c->folio})));
            r.push_back(divisor());
            if (c->enviada)
                r.push_back(hecho(Idioma::formato(QStringLiteral("mandada · %@"), {Formato::fechaCorta(*c->enviada)}), Fichas::verde().actual()));
            else
                r.push_back(hecho(traducido("borrador")));
        }
        break;
    }
    case EstudioFacade::ContenidoDelLienzo::grafica:
        // The branches go from the particular to the general: measurement first, then design for
        // treatment jobs or no project, then analysis for the same. The last one takes the other
        // kinds of job.
        if (v == Vista::medicion) {
            r.push_back(titulo(QStringLiteral("mic"), QStringLiteral("Ruido de fondo")));
            r.push_back(divisor());
            if (p && !p->ruidos.empty()) {
                // Takes the last entry of the list, not the one with the greatest date, so the
                // text "última" relies on new readings being added at the end.
                const auto& u = p->ruidos.back();
                r.push_back(hecho(Idioma::formato(QStringLiteral("última: NC-%lld · %@"), {qlonglong(u.nc), Formato::haceCuanto(u.fecha)})));
            } else {
                r.push_back(hecho(traducido("sin medir")));
            }
        } else if (v == Vista::diseno && (!p || p->trabajo == Trabajo::acondicionamiento)) {
            // Indexed by the tab's enum value, so the names must follow its order, and a tab added
            // there needs its name here.
            const char* nombres[] = {"Plano", "Comparar", "Antes y después"};
            r.push_back(titulo(QStringLiteral("curve"), QString::fromUtf8(nombres[int(modelo.pestanaDeDiseno())])));
            r.push_back(divisor());
            const auto version = modelo.versionActiva();
            // A name the program gave (the examples' "v3 · con difusión") reads in the interface's language.
            r.push_back(hecho(version ? Idioma::buscar(version->nombre).value_or(version->nombre) : traducido("sin versión")));
        } else if (!p || p->trabajo == Trabajo::acondicionamiento) {
            // Without a sweep nothing is added, not even a title, and the bar shows only its place
            // buttons.
            const auto s = modelo.barridoEnAnalisis();
            if (!s)
                break;
            r.push_back(titulo(QStringLiteral("curve"), Idioma::formato(QStringLiteral("Barrido · %@"), {Formato::fechaCorta(s->fecha)})));
            r.push_back(divisor());
            // Collects each position once and sorts them: takes at 2, 1, 2 give the keys 1 and 2.
            std::vector<qint64> posiciones;
            for (const Toma& t : s->tomas)
                if (std::find(posiciones.begin(), posiciones.end(), t.posicion) == posiciones.end())
                    posiciones.push_back(t.posicion);
            std::sort(posiciones.begin(), posiciones.end());
            // Keys are of use only with two positions or more, and the comparison tab shows none.
            if (posiciones.size() > 1 && modelo.pestanaDeAnalisis() != EstudioFacade::PestanaDeAnalisis::comparar) {
                r.push_back(rotulo(traducido("Posición")));
                // With no position chosen, the lowest one is lit, since the list is already
                // sorted.
                const qint64 actual = modelo.posicionEnAnalisis().value_or(int(posiciones.front()));
                EstudioFacade* m = &modelo;
                for (qint64 pos : posiciones)
                    r.push_back(tecla(QString::number(pos), pos == actual, [m, pos] { m->ponerPosicionEnAnalisis(int(pos)); }));
                r.push_back(divisor());
            }
            // The count covers all the takes, but only the first one is looked at to say that the
            // sweep is simulated.
            QString cuenta = Idioma::traducir(QString::number(s->tomas.size()) + traducido(" tomas"));
            if (!s->tomas.empty() && s->tomas.front().audio == QStringLiteral("simulado"))
                cuenta += traducido(" · simulado");
            r.push_back(hecho(cuenta, Fichas::texto3().actual()));
        } else {
            r.push_back(titulo(QStringLiteral("curve"), v == Vista::diseno ? QStringLiteral("Predicción") : QStringLiteral("Resultado")));
            r.push_back(divisor());
            // Indexed by the kind of job, so the order must follow that enum. The project exists
            // here, because the branch before this one took the case without it.
            const char* normas[] = {"", "ISO 16283-1", "ISO 16283-2", "ISO 3382-3", "ISO 12354"};
            r.push_back(hecho(QString::fromUtf8(normas[int(p->trabajo)])));
        }
        break;
    case EstudioFacade::ContenidoDelLienzo::esquema:
        r.push_back(titulo(QString::fromUtf8(deVista(v).icono), v == Vista::medicion ? QStringLiteral("Medición") : QStringLiteral("Recintos")));
        r.push_back(divisor());
        // The room choice brings its own closing divider, so the hint can follow directly; with
        // nothing to choose, it adds no elements.
        for (E& e : selectorDeRecinto())
            r.push_back(std::move(e));
        r.push_back(rotulo(traducido("Clic en un recinto lo elige; doble clic lo abre en el plano")));
        break;
    // elementos() sends the plan to plano(), so in practice this serves the empty canvas; the case
    // is named to keep the switch complete.
    case EstudioFacade::ContenidoDelLienzo::plano:
    case EstudioFacade::ContenidoDelLienzo::vacio:
        r.push_back(titulo(QString::fromUtf8(deVista(v).icono), QString::fromUtf8(deVista(v).nombre)));
        break;
    }
    return r;
}

// Only describes; it makes no widget and touches none. That is why textos() can call it at any
// moment and why reconstruir() can compare its result with what is on screen.
std::vector<E> BarraDeOpciones::elementos() const
{
    return modelo.contenidoDelLienzo() == EstudioFacade::ContenidoDelLienzo::plano ? plano() : contexto();
}

// Read afresh from the model, not from the laid-out bar, so it can be ahead of the screen while a
// rebuild is pending. For a drop-down or a field it gives the current value, not the options.
QStringList BarraDeOpciones::textos() const
{
    QStringList r;
    for (const E& e : elementos())
        if (!e.texto.isEmpty())
            r << e.texto;
    return r;
}

// Gives the width of painted elements, with the gap that follows them. Controls give 0: acomodar()
// measures the widget for the first element that holds it, and the other keys of a set must add
// nothing.
double BarraDeOpciones::medir(E& e) const
{
    switch (e.tipo) {
    // Icon of 14, gap of 8, text and 12 of air after it: a text 60 wide takes 94. paintEvent()
    // uses the same 14 and 8 to place the text.
    case T::titulo: return 14 + 8 + Pintura::ancho(Dibujo::fuente(12, QFont::DemiBold), e.texto) + 12;
    case T::rotulo: return Pintura::ancho(Dibujo::fuente(e.tamano), e.texto) + 7;
    case T::hecho: return Pintura::ancho(Dibujo::fuente(e.tamano), e.texto) + 7;
    // Ten on each side of a line one wide, which is where paintEvent() draws it.
    case T::divisor: return 21;
    case T::lectura: return Pintura::ancho(Dibujo::fuente(10.5, QFont::Medium), e.texto);
    case T::tecla:
    case T::casilla:
    case T::desplegable:
    case T::caja:
    case T::numero: return 0;
    case T::espacio:
    case T::icono: return 0;
    }
    return 0;
}

namespace {

// Consecutive keys are one set of segmented keys: the control of the first stands for them all.
bool primeroDeSuControl(const std::vector<E>& puestos, size_t i)
{
    // In a divider followed by three keys, the first key gives true and the next two false.
    // Elements that are not keys give true as well, so callers also check for a control.
    return puestos[i].tipo != T::tecla || i == 0 || puestos[i - 1].tipo != T::tecla;
}

// The property a control keeps its `huellaDelControl` in.
const char* const kHuella = "huellaDelControl";

// reconstruir() uses what crearControl() returns without testing it, so a type listed here must
// have its own case there.
bool conControl(T tipo)
{
    return tipo == T::tecla || tipo == T::casilla || tipo == T::desplegable || tipo == T::caja || tipo == T::numero;
}

// Everything the control made for element `i` shows or is named by (its keys or options
// with the chosen one, its help, the caption before it): two equal ones make equal controls.
QString huellaDelControl(const std::vector<E>& puestos, size_t i)
{
    // A control character that labels do not contain keeps the parts apart: "ab" with "c" and "a"
    // with "bc" would otherwise join into the same text.
    const QChar corte(0x1f);
    const E& e = puestos[i];
    // The caption before it counts too, because it gives the control its name; the same drop-down
    // under another caption has to be made again.
    QStringList partes{QString::number(int(e.tipo)), e.ayuda, i > 0 && puestos[i - 1].tipo == T::rotulo ? puestos[i - 1].texto : QString()};
    switch (e.tipo) {
    case T::tecla:
        // The fingerprint of a set takes in the text and state of all its keys, so lighting
        // another key makes a new set.
        for (size_t k = i; k < puestos.size() && puestos[k].tipo == T::tecla; ++k)
            partes << puestos[k].texto << QString::number(puestos[k].activo);
        break;
    case T::desplegable:
        partes << e.texto;
        // Only the labels count, not the actions, since conectar() renews the actions on each
        // rebuild even for a control that stays.
        for (const auto& opcion : e.opciones())
            partes << opcion.first;
        break;
    case T::numero:
        // Seventeen significant digits tell any two different doubles apart, where the text with
        // two decimals would take 1.201 and 1.204 for the same.
        partes << QString::number(e.valor, 'g', 17) << QString::number(e.rango.first, 'g', 17)
               << QString::number(e.rango.second, 'g', 17);
        break;
    default:
        partes << e.texto << QString::number(e.activo);
        break;
    }
    return partes.join(corte);
}

// What the bar paints of an element that has no control of its own (a caption's help is
// its whole text, set as it is laid out).
bool mismoDibujo(const E& a, const E& b)
{
    // State, options, value and range are not compared here; for elements with a control, the
    // fingerprint covers them.
    return a.tipo == b.tipo && a.texto == b.texto && a.icono == b.icono && a.color == b.color && a.tamano == b.tamano;
}

} // namespace

// Makes the widget for element i as a child of the bar, which owns it. For keys, i must be the
// first of its run, as the one widget stands for all of them. Types that are only painted give
// null.
QWidget* BarraDeOpciones::crearControl(size_t i)
{
    E& e = puestos_[i];
    switch (e.tipo) {
    case T::tecla: {
        QList<Opcion> opciones;
        int elegida = -1;
        // Options are numbered from the start of the run, the same count conectar() uses for the
        // actions, so number 2 is the third key in both. With no key active, -1 leaves the set
        // without a choice.
        for (size_t k = i; k < puestos_.size() && puestos_[k].tipo == T::tecla; ++k) {
            if (puestos_[k].activo)
                elegida = int(k - i);
            opciones.append(Opcion{int(k - i), puestos_[k].texto});
        }
        return new Teclas(opciones, elegida, this);
    }
    case T::casilla:
        return new Casilla(e.texto, e.activo, this);
    case T::desplegable: {
        QList<Opcion> lista;
        int actual = -1;
        const auto opciones = e.opciones();
        for (int k = 0; k < int(opciones.size()); ++k) {
            lista.append(Opcion{k, opciones[size_t(k)].first});
            // The current option is found by its text, as the element holds no index. If two
            // options read the same, the later one is marked.
            if (opciones[size_t(k)].first == e.texto)
                actual = k;
        }
        auto* desplegable = new Desplegable(lista, actual, this);
        // A value outside the options is still shown, as text with index -1: a mode past the
        // eighth, for instance.
        if (actual < 0)
            desplegable->setValor(-1, e.texto);
        return desplegable;
    }
    case T::caja:
        return new CajaNumero(e.texto, this);
    case T::numero: {
        auto* campo = new CampoNumerico(e.valor, QStringLiteral("m"), 2, 72, this);
        campo->setRango(e.rango, true);
        // Named after its label, so a rebuild finds the field the user was in.
        if (i > 0 && puestos_[i - 1].tipo == T::rotulo)
            campo->setObjectName(puestos_[i - 1].texto);
        return campo;
    }
    default:
        return nullptr;
    }
}

// Ties the widget to the actions of its current element. It runs for kept widgets as well as new
// ones, and needs e.control to be set already.
void BarraDeOpciones::conectar(size_t i)
{
    E& e = puestos_[i];
    // A control kept from the last rebuild drops what it did then.
    disconnect(e.control, nullptr, this, nullptr);
    // The actions are moved into the slot, so it does not read puestos_, which a rebuild may have
    // replaced by the time the signal comes. An index outside the list, such as -1 for no choice,
    // does nothing.
    const auto porIndice = [this](std::vector<std::function<void()>> acciones) {
        return [acciones = std::move(acciones)](const QVariant& v) {
            const int k = v.toInt();
            if (k >= 0 && k < int(acciones.size()))
                acciones[size_t(k)]();
        };
    };
    switch (e.tipo) {
    case T::tecla: {
        std::vector<std::function<void()>> acciones;
        for (size_t k = i; k < puestos_.size() && puestos_[k].tipo == T::tecla; ++k)
            acciones.push_back(puestos_[k].accion);
        connect(static_cast<Teclas*>(e.control), &Teclas::elegida, this, porIndice(std::move(acciones)));
        break;
    }
    case T::casilla:
        // The new state from the signal is ignored, because the action itself turns over the
        // model's value.
        connect(static_cast<Casilla*>(e.control), &Casilla::encendidaCambiada, this, [accion = e.accion](bool) { accion(); });
        break;
    case T::desplegable: {
        std::vector<std::function<void()>> acciones;
        for (const auto& o : e.opciones())
            acciones.push_back(o.second);
        connect(static_cast<Desplegable*>(e.control), &Desplegable::elegida, this, porIndice(std::move(acciones)));
        break;
    }
    case T::numero:
        connect(static_cast<CampoNumerico*>(e.control), &CampoNumerico::valorCambiado, this,
                [escribir = e.escribir](double v) { escribir(v); });
        break;
    default:
        break;
    }
}

void BarraDeOpciones::reconstruir()
{
    // A control showing just what its element asks for stays, with what it does now; the
    // rest are made anew, and the old ones, which may be those whose signal brought us
    // here, go later.
    std::vector<E> nuevos = elementos();
    // What each control shows, as taken when it was made (a drop-down's options then, not
    // those its element would offer now).
    std::vector<std::pair<QString, QWidget*>> viejos;
    // A set of keys is recorded once, by its first element, though all its elements point to the
    // same widget.
    for (size_t i = 0; i < puestos_.size(); ++i)
        if (puestos_[i].control && primeroDeSuControl(puestos_, i))
            viejos.push_back({puestos_[i].control->property(kHuella).toString(), puestos_[i].control});
    bool igual = nuevos.size() == puestos_.size();
    // The search only moves forward, so kept widgets stay in their order and two equal
    // fingerprints do not share one. With old A, B, C and new B, A, the B is kept, A is not found
    // after it and is made again, and the old A and C go.
    size_t siguiente = 0;
    for (size_t i = 0; i < nuevos.size(); ++i) {
        E& e = nuevos[i];
        // The size test comes first: if the lists differ in length, `igual` is already false and
        // puestos_[i] is not read, which could be past the end.
        igual = igual && mismoDibujo(e, puestos_[i]);
        if (!conControl(e.tipo))
            continue;
        if (!primeroDeSuControl(nuevos, i))
            continue;
        const QString huella = huellaDelControl(nuevos, i);
        const auto hallado = std::find_if(viejos.begin() + std::ptrdiff_t(siguiente), viejos.end(),
                                          [&huella](const auto& v) { return v.first == huella; });
        if (hallado != viejos.end()) {
            e.control = hallado->second;
            // Emptying the entry marks the widget as taken; whatever still holds a pointer after
            // the loop has no element any more.
            hallado->second = nullptr;
            siguiente = size_t(hallado - viejos.begin()) + 1;
        } else {
            igual = false;
        }
    }
    for (const auto& [huella, control] : viejos)
        if (control) {
            igual = false;
            // Hidden at once because the deletion waits for the event loop, and the old widget
            // would meanwhile cover the new ones.
            control->hide();
            control->deleteLater();
        }
    // The same controls in the same places: the laid-out bar stands as it is.
    if (igual)
        for (size_t i = 0; i < nuevos.size(); ++i) {
            // New descriptions come without a layout, so the old one is copied. The help goes with
            // it, since acomodar() may have put a shortened caption's full text there.
            nuevos[i].x = puestos_[i].x;
            nuevos[i].ancho = puestos_[i].ancho;
            nuevos[i].lineas = puestos_[i].lineas;
            nuevos[i].ayuda = puestos_[i].ayuda;
            nuevos[i].id = puestos_[i].id;
        }
    puestos_ = std::move(nuevos);
    for (size_t i = 0; i < puestos_.size(); ++i) {
        E& e = puestos_[i];
        if (!conControl(e.tipo))
            continue;
        if (!primeroDeSuControl(puestos_, i)) {
            // Going from left to right, each further key takes the pointer from the one before, so
            // the whole run shares the first key's widget.
            e.control = puestos_[i - 1].control;
            continue;
        }
        // Noted before the widget is made, as afterwards a kept one and a new one look alike.
        const bool nuevo = !e.control;
        if (nuevo) {
            e.control = crearControl(i);
            // Stored when the widget is made and compared on later rebuilds. Turning "Simétrico"
            // on changes the state part from 0 to 1, so that box is replaced, while its neighbours
            // stay.
            e.control->setProperty(kHuella, huellaDelControl(puestos_, i));
        }
        // Done for kept widgets too: their old actions may hold values or pointers from the
        // previous list.
        conectar(i);
        if (!nuevo)
            continue;
        if (!e.ayuda.isEmpty())
            TextoPlano::ponerAyuda(*e.control, e.ayuda);
        // A caption just before a control is its label ("Posición", "Recinto").
        if (i > 0 && puestos_[i - 1].tipo == T::rotulo)
            Accesible::nombrar(e.control, puestos_[i - 1].texto);
    }
    if (igual)
        return;
    // Placed first and shown afterwards, so a new widget does not appear for a moment at its
    // default position.
    acomodar();
    for (const E& e : puestos_)
        if (e.control)
            e.control->show();
    refrescar();
}

namespace {

// The size a control takes: its preferred size within its own limits (a number field of
// fixed width prefers far more than it is).
QSize tamanoReal(const QWidget* control)
{
    // For a field fixed at 72 that prefers 200, both limits are 72 and so is the result.
    return control->sizeHint().expandedTo(control->minimumSize()).boundedTo(control->maximumSize());
}

} // namespace

// Shares out the row in steps. It measures everything at natural size, then gives up space in a
// fixed order until the row fits: the scale, the check box titles, one hint. `fijo` is kept up to
// date as the width in use, without the spacer. Each call measures again from the start, so
// widening the bar brings back what was given up.
void BarraDeOpciones::acomodar()
{
    double fijo = 0;
    for (size_t i = 0; i < puestos_.size(); ++i) {
        E& e = puestos_[i];
        // Keys of one set share a pointer, so only the first takes the widget's width plus a gap
        // of 4; the others take 0 from medir().
        const bool primero = e.control && (i == 0 || puestos_[i - 1].control != e.control);
        e.ancho = primero ? tamanoReal(e.control).width() + 4 : medir(e);
        e.lineas.clear();
        fijo += e.ancho;
    }
    // The content starts at 79: the place buttons end at 62, then come a gap of 6, the line of 1
    // and a gap of 10. colocar() and paintEvent() use the same measures.
    double x = 62 + 6 + 1 + 10;
    // Short of room, the scale read-out at the end gives way before the controls do.
    if (!puestos_.empty() && puestos_.back().tipo == T::lectura && width() - 10 - x - fijo < 12) {
        // In a bar 800 wide with 705 in use, 6 are left, less than the 12 the spacer needs, so the
        // scale goes. Its width of 0 is also the sign for paintEvent() not to draw it.
        fijo -= puestos_.back().ancho;
        puestos_.back().ancho = 0;
    }
    // Then a check box's title goes on two lines, the last box first, until the row fits
    // (a longer translation).
    std::vector<std::optional<QSize>> enDosLineas(puestos_.size());
    for (size_t i = puestos_.size(); i-- > 0 && width() - 10 - x - fijo < 0;)
        if (auto* casilla = qobject_cast<Casilla*>(puestos_[i].control)) {
            enDosLineas[i] = casilla->tamanoEnDosLineas();
            // A box of 150 whose two-line size is 86 becomes 90 with its gap, and the row gains
            // 60.
            fijo -= puestos_[i].ancho - (enDosLineas[i]->width() + 4);
            puestos_[i].ancho = enDosLineas[i]->width() + 4;
        }
    // Then the last hint goes on two lines, down to half its width; what two lines still
    // cannot hold ends in "…" and reads whole in its tooltip.
    for (size_t i = puestos_.size(); i-- > 0 && width() - 10 - x - fijo < 0;) {
        E& e = puestos_[i];
        if (e.tipo != T::rotulo)
            continue;
        const QFont letra = Dibujo::fuente(e.tamano);
        // Takes off the gap of 7 that medir() added, to work with the text alone; it is put back
        // once the lines are known.
        const double natural = e.ancho - 7;
        // The sum in brackets is negative here, being what the row lacks. A text of 200 that is 60
        // over gets 140; one that is 130 over gets 100, the half, and not 70.
        const double cabe = std::max(natural / 2, natural + (width() - 10 - x - fijo));
        e.lineas = Elision::enLineas(e.texto, letra, cabe, 2);
        double ancho = 0;
        for (const QString& l : std::as_const(e.lineas))
            ancho = std::max(ancho, Pintura::ancho(letra, l));
        // If the lines joined by spaces do not give back the text, something was cut, and the
        // whole text becomes the help that colocar() offers.
        if (e.lineas.join(QLatin1Char(' ')) != e.texto)
            e.ayuda = e.texto;
        fijo -= e.ancho - (ancho + 7);
        e.ancho = ancho + 7;
        break;
    }
    // At least 12 for the spacer, even when the row still does not fit; what follows then runs
    // past the edge.
    const double libre = std::max(12.0, width() - 10 - x - fijo);
    for (size_t i = 0; i < puestos_.size(); ++i) {
        E& e = puestos_[i];
        if (e.tipo == T::espacio)
            e.ancho = libre;
        // The id follows the position in the row, so it holds only until the next rebuild that
        // changes the elements.
        e.id = primerId + int(i);
        e.x = x;
        // Further keys of a set have a width of 0 and are skipped here, which leaves the geometry
        // set by the first one in place.
        if (e.control && e.ancho > 0) {
            const QSize h = enDosLineas[i].value_or(tamanoReal(e.control));
            // Centred by height: a control 26 high in the bar of 38 sits at 6. A box on two lines
            // uses the taller size measured for it.
            e.control->setGeometry(QRect(int(x), int((alto - h.height()) / 2), h.width(), h.height()));
        }
        x += e.ancho;
    }
}

// Only the layout depends on the bar's width, so the widgets stay and no rebuild is needed.
void BarraDeOpciones::resizeEvent(QResizeEvent* e)
{
    Tablero::resizeEvent(e);
    acomodar();
}

// Finds a control by its element's text: a key or check box by its label, a drop-down or field by
// its current value. The first match wins, any key gives the widget of its whole set, and null
// means none matched.
QWidget* BarraDeOpciones::control(const QString& texto) const
{
    for (const E& e : puestos_)
        if (e.control && e.texto == texto)
            return e.control;
    return nullptr;
}

// Renews the zones from the current layout. The two place buttons fill x from 10 to 36 and from 36
// to 62; their help adds where the next step leads, taken from the last entry of each list, and
// they are enabled only when that list has entries.
void BarraDeOpciones::colocar()
{
    zonas_.clear();
    zonas_.push_back({atras, QRectF(10, 6, 26, 26),
                      modelo.lugaresAtras().empty()
                          ? traducido("Atrás (Ctrl+[)")
                          : Idioma::formato(QStringLiteral("%@ · %@"), {traducido("Atrás (Ctrl+[)"),
                                                                        modelo.descripcion(modelo.lugaresAtras().back())}),
                      true, {}, true, !modelo.lugaresAtras().empty(), 7});
    zonas_.push_back({adelante, QRectF(36, 6, 26, 26),
                      modelo.lugaresAdelante().empty()
                          ? traducido("Adelante (Ctrl+])")
                          : Idioma::formato(QStringLiteral("%@ · %@"), {traducido("Adelante (Ctrl+])"),
                                                                        modelo.descripcion(modelo.lugaresAdelante().back())}),
                      true, {}, true, !modelo.lugaresAdelante().empty(), 7});
    for (const E& e : puestos_) {
        if (e.control) {
            // The bar's own components keep their place in the Tab order, after back and forward.
            Zona z{e.id, QRectF(e.x, 0, e.ancho, alto), {}, false, {}, false};
            z.control = e.control;
            zonas_.push_back(z);
        } else if (!e.ayuda.isEmpty()) {
            // A painted element needs a zone only for its help, which is how a shortened caption
            // can be read whole.
            zonas_.push_back({e.id, QRectF(e.x, 0, e.ancho, alto), e.ayuda, false, {}, false});
        }
    }
}

// Only the place buttons act here, as the controls receive their own clicks. The lists are tested
// again because a place may have gone since the zones were made.
void BarraDeOpciones::clic(int id, QMouseEvent*)
{
    if (id == atras && !modelo.lugaresAtras().empty())
        modelo.irAtras();
    else if (id == adelante && !modelo.lugaresAdelante().empty())
        modelo.irAdelante();
}

void BarraDeOpciones::paintEvent(QPaintEvent*)
{
    // The zones come first, so the buttons below are drawn from the present layout and the present
    // history.
    colocar();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::region().actual());

    // Place buttons.
    for (int id : {atras, adelante}) {
        const QRectF r = ya(id);
        const bool activo = !(id == atras ? modelo.lugaresAtras() : modelo.lugaresAdelante()).empty();
        const bool sobre = encima_ == id && activo;
        // A button with nowhere to go gets no highlight, even with the pointer over it.
        if (const double f = activo ? resalte(id) : 0; f > 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(Dibujo::conOpacidad(Fichas::control().actual(), f));
            p.drawRoundedRect(r, 7, 7);
        }
        const QColor c = !activo ? Dibujo::conOpacidad(Fichas::texto3().actual(), 0.45)
                         : sobre ? QColor(Fichas::texto().actual())
                                 : QColor(Fichas::texto2().actual());
        Pintura::icono(p, id == atras ? Icono::chevl : Icono::chevr, r.center(), 13, c);
    }
    // The line stands at 68, eleven before the first element at 79.
    p.fillRect(QRectF(62 + 6, alto / 2 - 9, 1, 18), Fichas::filete().actual());

    for (const E& e : puestos_) {
        const QRectF r(e.x, 0, e.ancho, alto);
        switch (e.tipo) {
        case T::titulo:
            Pintura::icono(p, e.icono, QPointF(r.left() + 7, alto / 2), 14, Dibujo::acento());
            p.setFont(Dibujo::fuente(12, QFont::DemiBold));
            p.setPen(Fichas::texto().actual());
            p.drawText(r.adjusted(14 + 8, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, e.texto);
            break;
        case T::rotulo:
        case T::hecho:
            p.setFont(Dibujo::fuente(e.tamano));
            p.setPen(e.color);
            // `lineas` is filled only when acomodar() has wrapped the caption; otherwise the text
            // is drawn on a single line.
            if (e.lineas.size() < 2) {
                p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, e.texto);
                break;
            }
            for (qsizetype k = 0; k < e.lineas.size(); ++k) {
                const double renglon = QFontMetricsF(p.font()).lineSpacing();
                // Centres the block of lines: two of 14 make 28, so they start at 5 and 19 in the
                // bar of 38.
                const double arriba = alto / 2 - renglon * double(e.lineas.size()) / 2;
                p.drawText(QRectF(r.left(), arriba + double(k) * renglon, r.width(), renglon),
                           Qt::AlignVCenter | Qt::AlignLeft, e.lineas[k]);
            }
            break;
        case T::divisor:
            p.fillRect(QRectF(r.left() + 10, alto / 2 - 9, 1, 18), Fichas::filete().actual());
            break;
        case T::lectura:
            if (e.ancho <= 0)
                break;
            p.setFont(Dibujo::fuente(10.5, QFont::Medium));
            p.setPen(Fichas::texto3().actual());
            p.drawText(r, Qt::AlignVCenter | Qt::AlignLeft, e.texto);
            break;
        // Controls draw themselves as child widgets, and the spacer has nothing to draw.
        default:
            break;
        }
    }
    Pintura::filete(p, rect(), Qt::BottomEdge, Fichas::filete2().actual());
}

// Follows the canvas whose size the scale depends on; null leaves the bar without one. The filter
// is taken off the old canvas first, so its resizes no longer reach the bar, and the rebuild
// brings the scale up to date at once.
void BarraDeOpciones::ponerLienzo(QWidget* lienzo)
{
    if (lienzo_)
        lienzo_->removeEventFilter(this);
    lienzo_ = lienzo;
    if (lienzo_)
        lienzo_->installEventFilter(this);
    programador_->ahora();
}

// A resized canvas changes the plan's scale without any signal from the model, so the rebuild is
// asked for here. The event is only watched: the base class decides the result, and the canvas
// still handles its own resize.
bool BarraDeOpciones::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == lienzo_ && evento->type() == QEvent::Resize)
        programador_->ahora();
    return Tablero::eventFilter(objeto, evento);
}
