// The pages of the group "Trabajo": general, appearance, projects and templates.

#include "Pantallas/Ajustes/Paginas.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Catalogo/Catalogo.h"
#include "Dominio/Pasos/Plantilla.h"
#include "Negocio/Actualizador/Actualizador.h"
#include "Pantallas/Ajustes/Filas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QDir>
#include <QPainter>

namespace {

// codigo is the value that travels to and from the model, nombre the label shown in the menu. Both
// are UTF-8 bytes, so they are read through QString::fromUtf8, without which the accents and the
// Asian scripts would break.
struct Idioma_ {
    const char* codigo;
    const char* nombre;
};
// "sistema" is no language code but the menu's way to say that none is chosen: general() turns it
// into an empty optional when writing and back when reading.
constexpr Idioma_ idiomas[] = {{"sistema", "Sistema"}, {"es", "Español"}, {"en", "English"}, {"pt-BR", "Português"},
                               {"de", "Deutsch"},      {"ja", "日本語"},   {"ko", "한국어"}};

// caso is the key stored in Ajustes::Datos::primario, so renaming one orphans the choice already
// saved under it; nombre is only the text that gets translated and shown.
struct Acento {
    const char* caso;
    const char* nombre;
    quint32 color;
};
constexpr Acento acentos[] = {{"violeta", "Violeta", 0x8478EC}, {"indigo", "Índigo", 0x5B7CF0},
                              {"cielo", "Cielo", 0x3A9BE0},     {"turquesa", "Turquesa", 0x2FAFB3},
                              {"rosa", "Rosa", 0xDB66A2}};

// One accent's swatch: its base colour in a circle, a check and a ring when chosen.
class MuestraDePrimario : public Pulsable {
public:
    // The chosen state is fixed here and has no setter, so moving the ring to another accent means
    // building the swatches again, as apariencia() does through its Reconstruible.
    MuestraDePrimario(const Acento& acento, bool elegido) : acento_(acento), elegido_(elegido)
    {
        setFixedSize(26, 26);
        cursorDeMano();
        TextoPlano::ponerAyuda(*this, Idioma::traducir(QString::fromUtf8(acento.nombre)));
        setObjectName(QString::fromUtf8(acento.caso));
    }
    bool elegido() const { return elegido_; }

protected:
    void pintar(QPainter& p) override
    {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Fichas::rgb(acento_.color));
        // The disc takes 20 of the 26 pixels and leaves 3 on each side for the ring. The check
        // shares its centre: 7.5 plus half of 11 gives 13, the middle of the box.
        p.drawEllipse(QRectF(3, 3, 20, 20));
        if (elegido_)
            pintarIcono(p, QStringLiteral("check"), QPointF(7.5, 7.5), 11, Qt::white);
        // The chosen swatch keeps its ring at all times, 1.5 wide and in the text colour; another
        // one gets a thinner, fainter ring only while the pointer is over it.
        if (elegido_ || encima()) {
            const double ancho = elegido_ ? 1.5 : 1;
            p.setPen(QPen(elegido_ ? Fichas::texto().actual() : Fichas::filete2().actual(), ancho));
            p.setBrush(Qt::NoBrush);
            // A pen draws half its width on each side of the path, so the ellipse is inset by that
            // half: with 1.5 the path lies 0.75 inside and the stroke ends exactly at the widget's
            // edge instead of being clipped.
            p.drawEllipse(QRectF(rect()).adjusted(ancho / 2, ancho / 2, -ancho / 2, -ancho / 2));
        }
    }
    void alCambiarEncima() override { update(); }
    // Half of the 26-pixel side, which makes the focus outline a circle like the swatch.
    double radioDeFoco() const override { return 13; }

private:
    Acento acento_;
    bool elegido_;
};

// Shortens a path for display only: with /home/u as the home folder, /home/u/Salas reads ~/Salas.
// The parameter is a copy because QString::replace edits in place; a path outside the home folder
// comes back unchanged.
QString conVirgulilla(QString ruta)
{
    return ruta.replace(QDir::homePath(), QStringLiteral("~"));
}

} // namespace

namespace Paginas {

// Rows whose setting is a plain field of Ajustes::Datos are bound to it with Enlace. Language and
// currency go through the facade instead, with controls wired by hand, so a new row should follow
// whichever of the two ways its setting needs.
QWidget* general(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Idioma"));
    QList<Opcion> opciones;
    for (const Idioma_& i : idiomas)
        opciones.append({QString::fromUtf8(i.codigo), QString::fromUtf8(i.nombre)});
    const QString elegido = modelo.idioma().value_or(QStringLiteral("sistema"));
    // A stored code that the table lacks gets an entry of its own, labelled with the bare code.
    // With "fr" saved, the menu gains "fr" as its last option and can still show the current value
    // instead of having none to match.
    if (std::none_of(std::begin(idiomas), std::end(idiomas), [&](const Idioma_& i) { return elegido == QString::fromUtf8(i.codigo); }))
        opciones.append({elegido, elegido});
    auto* menu = new Desplegable(opciones, elegido);
    menu->setObjectName(QStringLiteral("idioma"));
    menu->setAccessibleName(Idioma::traducir(QStringLiteral("Idioma")));
    QObject::connect(menu, &Desplegable::elegida, &modelo, [&modelo](const QVariant& v) {
        const QString codigo = v.toString();
        // The reverse of the value_or above: "sistema" is written as an empty optional, while "de"
        // is written as "de".
        modelo.cambiarIdioma(codigo == QStringLiteral("sistema") ? std::nullopt : std::optional(codigo));
    });
    auto* reabrir = new Boton(QStringLiteral("Reabrir"), Boton::Estilo::acento, Boton::Talla::m);
    reabrir->setObjectName(QStringLiteral("reabrir"));
    QObject::connect(reabrir, &Boton::pulsado, &modelo, &AjustesFacade::reabrir);
    auto* idioma = p->fila(QStringLiteral("Idioma"), QString(), juntos({reabrir, menu}));
    // Puts the three parts that depend on the language in step: the reopen button, the menu's
    // value and the explanation under the row. It runs once by hand for the first state, and then
    // at each idiomaCambio.
    const auto seguirIdioma = [&modelo, idioma, reabrir, menu] {
        reabrir->setVisible(modelo.idiomaCambiado());
        menu->setValor(modelo.idioma().value_or(QStringLiteral("sistema")));
        idioma->detalle()->setTexto(modelo.idiomaCambiado() ? QStringLiteral("Se aplica al volver a abrir Quilvano")
                                                            : QStringLiteral("El del sistema si está entre estos; si no, inglés"));
    };
    seguirIdioma();
    // The row is the context object, so the connection ends when the row is destroyed. Without
    // that, a language change after leaving the page would run the lambda on widgets that are
    // gone.
    QObject::connect(&modelo, &AjustesFacade::idiomaCambio, idioma, seguirIdioma);

    p->grupo(QStringLiteral("Unidades"));
    p->fila(QStringLiteral("Medidas del recinto"), QStringLiteral("Los proyectos guardan metros; esto solo cambia cómo se leen."),
            Enlace::teclas(a, &Ajustes::Datos::unidades, opcionesDeTexto({QStringLiteral("Metros"), QStringLiteral("Pies")})));
    // Built by hand rather than with Enlace::teclas because a click has to go through
    // cambiarMoneda and not straight into the field; the follower below then brings the keys in
    // line with the stored value.
    auto* moneda = new Teclas(opcionesDeTexto({QStringLiteral("MXN"), QStringLiteral("USD"), QStringLiteral("EUR")}),
                              a.d().moneda);
    moneda->setObjectName(QStringLiteral("moneda"));
    Enlace::seguir(a, moneda, [moneda, &a] { moneda->setValor(a.d().moneda); });
    QObject::connect(moneda, &Teclas::elegida, &modelo, [&modelo](const QVariant& v) { modelo.cambiarMoneda(v.toString()); });
    p->fila(QStringLiteral("Moneda"),
            QStringLiteral("El símbolo de la cotización y el catálogo. Los precios no se convierten: cámbialos en el catálogo."),
            moneda);

    p->grupo(QStringLiteral("Al arrancar"));
    p->fila(QStringLiteral("Abrir el último proyecto"), QStringLiteral("En vez de la ventana de recientes."),
            Enlace::interruptor(a, &Ajustes::Datos::abrirElUltimo));
    auto* barra = p->fila(QStringLiteral("Vivir en la barra de menú"), QString(),
                          Enlace::interruptor(a, &Ajustes::Datos::vivirEnLaBarra));
    barra->setObjectName(QStringLiteral("vivirEnLaBarra"));
    // Asked again at every change of the settings: a tray may have started meanwhile.
    const auto seguirBandeja = [&modelo, barra] {
        barra->detalle()->setTexto(modelo.hayBandeja()
                                       ? QStringLiteral("Para ver una medición en curso sin traer la ventana.")
                                       : QStringLiteral("Este escritorio no tiene bandeja de íconos: el interruptor no cambia "
                                                        "nada hasta que aparezca una."));
    };
    seguirBandeja();
    Enlace::seguir(a, barra, seguirBandeja);
    p->grupo(QStringLiteral("Avisos"));
    p->fila(QStringLiteral("Sonar al terminar cada toma"), QStringLiteral("Para cuando estás lejos de la pantalla, junto al micrófono."),
            Enlace::interruptor(a, &Ajustes::Datos::sonarAlTerminar));
    p->fila(QStringLiteral("Avisar cuando termina la medición"), QStringLiteral("Un aviso del sistema, aunque la ventana esté detrás."),
            Enlace::interruptor(a, &Ajustes::Datos::avisarAlTerminar));
    p->grupo(QStringLiteral("Versiones"));
    auto* buscar = new Boton(QStringLiteral("Buscar ahora"), Boton::Estilo::normal, Boton::Talla::s);
    // buscarAhora returns the text to show, and fijarAviso hands it to the window's banner, so
    // this page needs no place of its own for the result.
    QObject::connect(buscar, &Boton::pulsado, &modelo, [&modelo] {
        modelo.fijarAviso(Actualizador::compartido().buscarAhora(), Aviso::Tono::bien);
    });
    auto* version = p->fila(QString(), QStringLiteral("Busca versiones nuevas sola, una vez al día."), buscar);
    // The title is set after the row is made because it is put together at run time from the
    // version number; the row is created with an empty one.
    version->titulo()->setTexto(QStringLiteral("Quilvano ") + Actualizador::compartido().version());
    return p;
}

QWidget* apariencia(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Tema"));
    auto* tema = p->fila(QStringLiteral("Claro u oscuro"), QString(),
                         Enlace::teclas(a, &Ajustes::Datos::tema,
                                        {{QStringLiteral("sistema"), QStringLiteral("Sistema")},
                                         {QStringLiteral("oscuro"), QStringLiteral("Oscuro")},
                                         {QStringLiteral("claro"), QStringLiteral("Claro")}}));
    // The explanation depends on the value: "sistema" gets the sentence about following the
    // computer, and both fixed themes share the other one.
    Enlace::seguir(a, tema, [tema, &a] {
        tema->detalle()->setTexto(a.d().tema == QStringLiteral("sistema")
                                      ? QStringLiteral("Sigue al sistema: cambia solo cuando la computadora cambia.")
                                      : QStringLiteral("El Modo campo se queda oscuro: se lee de lejos."));
    });
    p->grupo(QStringLiteral("Color primario"));
    // The lambda is kept and run again at each rehacer(), so it reads the current accent from the
    // settings each time and must not hold on to swatches of an earlier run.
    auto* muestras = new Reconstruible([&a](QVBoxLayout* capa) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(8);
        for (const Acento& acento : acentos) {
            auto* m = new MuestraDePrimario(acento, a.d().primario == QString::fromUtf8(acento.caso));
            // A click only writes the setting. The ring moves afterwards, when the follower at the
            // end of this page sees the change and rebuilds the swatches.
            QObject::connect(m, &Pulsable::pulsado, m, [&a, caso = QString::fromUtf8(acento.caso)] {
                a.asignar(&Ajustes::Datos::primario, caso);
            });
            fila->addWidget(m);
        }
        capa->addLayout(fila);
    });
    auto* color = p->fila(QStringLiteral("Lo elegido y lo que se puede tocar"), QString(), muestras);
    Enlace::seguir(a, color, [color, muestras, &a] {
        // Starts as the raw key, so that a stored accent that matches no entry of the table still
        // gives the sentence a name to show.
        QString nombre = a.d().primario;
        for (const Acento& acento : acentos)
            if (a.d().primario == QString::fromUtf8(acento.caso))
                nombre = QString::fromUtf8(acento.nombre);
        // The pattern is translated first and filled in afterwards: the lookup needs the fixed
        // text with its %1, which would no longer be found once the name was inside. The name gets
        // its own translation.
        color->detalle()->setTexto(Idioma::traducir(QStringLiteral("%1. El verde, el ámbar y el rojo no cambian: dicen cómo va la medición."))
                                      .arg(Idioma::traducir(nombre)));
        muestras->rehacer();
    });
    return p;
}

// Sums up a template's walls, floor and ceiling, in that order, as the first word of each
// material, in lower case and without repeats. Were the names "Madera de pino", "Concreto pulido"
// and "Madera clara", the result would be "madera, concreto".
QString materiales(const Plantilla& plantilla)
{
    // Kept in a local variable because the iterator found below points into it.
    const auto fabrica = Catalogo::fabrica();
    QStringList palabras;
    for (const QString& clave : {plantilla.muros, plantilla.piso, plantilla.techo}) {
        const auto m = std::find_if(fabrica.begin(), fabrica.end(), [&](const Material& x) { return x.id == clave; });
        // A key absent from the factory catalogue adds no word; when none of the three is found,
        // the result is an empty string.
        if (m == fabrica.end())
            continue;
        const QString palabra = m->nombre.split(u' ').value(0).toLower();
        if (!palabras.contains(palabra))
            palabras.append(palabra);
    }
    return palabras.join(QStringLiteral(", "));
}

QWidget* proyectos(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Archivos"));
    auto* cambiar = new Boton(QStringLiteral("Cambiar…"), Boton::Estilo::normal, Boton::Talla::s);
    cambiar->setObjectName(QStringLiteral("cambiarCarpeta"));
    auto* carpeta = p->fila(QStringLiteral("Carpeta de proyectos"), QString(), cambiar);
    carpeta->detalle()->setObjectName(QStringLiteral("carpeta"));
    // The stored value is passed through carpetaDeProyectos both here and in the dialog below, so
    // the folder shown is also the one where the dialog starts.
    Enlace::seguir(a, carpeta, [carpeta, &a] {
        // A path is no text to translate.
        carpeta->detalle()->setTexto(Idioma::hecho(conVirgulilla(AjustesFacade::carpetaDeProyectos(a.d().carpetaDeProyectos))));
    });
    QObject::connect(cambiar, &Boton::pulsado, &modelo, [&modelo, &a] {
        // An empty optional means that no folder was picked, and the setting then stays as it is.
        if (const auto elegida = dialogos().carpeta(AjustesFacade::carpetaDeProyectos(a.d().carpetaDeProyectos)))
            modelo.cambiarCarpetaA(*elegida);
    });
    const QStringList patrones{QStringLiteral("{recinto}"), QStringLiteral("{cliente} · {recinto}")};
    QList<Opcion> opciones;
    // The pattern itself is what gets stored; the extension belongs to the label alone, so
    // "{recinto}" is listed as "{recinto}.qlv".
    for (const QString& patron : patrones)
        opciones.append({patron, patron + QStringLiteral(".qlv")});
    p->fila(QStringLiteral("Nombre del archivo"), QStringLiteral("Se arma solo al crear el proyecto."),
            Enlace::desplegable(a, &Ajustes::Datos::nombreDelArchivo, opciones));
    p->fila(QStringLiteral("Guardar una versión al cambiar de vista"), QStringLiteral("Aparecen en el Historial como puntos a los que volver."),
            Enlace::interruptor(a, &Ajustes::Datos::versionAlCambiarDeVista));

    p->grupo(QStringLiteral("Plantillas de recinto"));
    // One width for each of the four columns, the first without a fixed one. The header and the
    // rows take the same list, which is what keeps the cells under their titles.
    const Anchos anchos{std::nullopt, 120, 170, 90};
    auto* tabla = new Reconstruible([&modelo, anchos](QVBoxLayout* capa) {
        auto* t = new TablaDeAjustes({QStringLiteral("Plantilla"), QStringLiteral("Medidas"), QStringLiteral("Materiales"), QString()},
                                     anchos);
        // The factory template with the id "mano" is left out of the table.
        for (const Plantilla& pl : Plantilla::deFabrica())
            if (pl.id != QStringLiteral("mano"))
                t->agregar(new FilaDeTabla({pl.nombre, pl.medidas(), materiales(pl), QStringLiteral("de fábrica")}, anchos));
        for (const Plantilla& pl : Plantilla::propias()) {
            // An id that does not parse as a UUID gives a null QUuid. Such a template is still
            // listed, but without its two buttons, since both actions need an id to name their
            // target.
            const QUuid id(pl.id);
            QWidget* cola = nullptr;
            if (!id.isNull()) {
                auto* renombrar = new Boton(QString(), Boton::Estilo::fantasma, Boton::Talla::s);
                renombrar->setIcono(QStringLiteral("edit"));
                TextoPlano::ponerAyuda(*renombrar, Idioma::traducir(QStringLiteral("Renombrar")));
                renombrar->setObjectName(QStringLiteral("renombrar"));
                auto* quitar = new Boton(QString(), Boton::Estilo::fantasma, Boton::Talla::s);
                quitar->setIcono(QStringLiteral("trash"));
                TextoPlano::ponerAyuda(*quitar, Idioma::traducir(QStringLiteral("Quitar")));
                quitar->setObjectName(QStringLiteral("quitar"));
                // The id is captured by value: pl is only the loop's variable and is gone by the
                // time the button is pressed.
                QObject::connect(quitar, &Boton::pulsado, &modelo, [&modelo, id] { modelo.quitarPlantilla(id); });
                QObject::connect(renombrar, &Boton::pulsado, &modelo, [&modelo, id] {
                    // The slot is looked up at the click and not when the row is built, so a
                    // function installed later is still used; while it is empty the button does
                    // nothing.
                    if (const auto& pedir = renombrarPlantilla())
                        pedir(id);
                });
                cola = juntos({renombrar, quitar}, 0);
            }
            t->agregar(new FilaDeTabla({pl.nombre, pl.medidas(), materiales(pl), QStringLiteral("tuya")}, anchos, true,
                                       false, cola));
        }
        capa->addWidget(t);
    });
    p->agregar(tabla);
    // Rebuilds the whole table at each change of the settings, so the rows are read again from
    // Plantilla and not patched one by one.
    QObject::connect(&a, &Ajustes::cambio, tabla, &Reconstruible::rehacer);
    auto* guardar = new Boton(QStringLiteral("Guardar como plantilla"), Boton::Estilo::normal, Boton::Talla::s);
    guardar->setObjectName(QStringLiteral("guardarPlantilla"));
    guardar->setActivo(modelo.hayProyectoAbierto());
    QObject::connect(guardar, &Boton::pulsado, &modelo, [&modelo] { modelo.guardarComoPlantilla(QString()); });
    p->fila(QStringLiteral("Guardar el recinto abierto como plantilla"), QStringLiteral("Con sus medidas y sus materiales, sin mediciones."),
            guardar);
    return p;
}

// A single slot for the whole program, created empty on the first call. It is returned by
// reference so that other code can assign the function that asks for the new name; whoever calls
// it has to check first that it is set, because calling an empty std::function throws.
std::function<void(const QUuid&)>& renombrarPlantilla()
{
    static std::function<void(const QUuid&)> f;
    return f;
}

} // namespace Paginas
