/*
 * Holds two dialogs on a project's proposals: one creates a new proposal or clears out surplus
 * ones, the other confirms a single deletion. Both send their actions to the study model and
 * listen to its signals, and their refrescar builds a new body each time. Because widgets do not
 * survive a refresh, what the user has typed, chosen or marked lives in members, and the forms are
 * filled from those. The number of stored proposals, compared with tope, decides whether the first
 * dialog creates or cleans up.
 */
#include "Pantallas/Diseno/DialogosDePropuesta.h"
#include "Pantallas/Paneles/MarcoDePanel.h"

#include "Dominio/Comun/Escrito.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Diseno/Propuestas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/TextoConMarcas.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QHBoxLayout>
#include <QShortcut>
#include <QScrollArea>

namespace {

QString primeraParte(const std::optional<Version>& v)
{
    return v ? Propuestas::nombreCorto(v->nombre) : QString();
}

// The label comes back without a parent; the layout it is added to gives it one.
Texto* texto(const QString& fuente, double puntos, const ColorDinamico& color, QFont::Weight peso = QFont::Normal)
{
    auto* t = new Texto(fuente, puntos, peso);
    t->setColor(color);
    t->setWordWrap(true);
    return t;
}


} // namespace

// The buttons are made once and kept, while the body is replaced on each refresh. Cancelling and
// closing only withdraw the request in the model. The last call to refrescar puts in the first
// body, so crear_ must exist by then.
ModalOtraVersion::ModalOtraVersion(EstudioFacade& modelo, QWidget* padre)
    : Modal(QStringLiteral("copy"), QStringLiteral("Otra propuesta"),
            QStringLiteral("Otra manera de tratar el recinto, para compararla con las demás y cotizar la que elija el "
                           "cliente."),
            520, true, padre)
    , modelo_(modelo)
{
    auto* cancelar = new Boton(QStringLiteral("Cancelar"), Boton::Estilo::normal, Boton::Talla::s);
    connect(cancelar, &Boton::pulsado, this, [this] { modelo_.ponerPidiendoOtraVersion(false); });
    // One accent button: it creates in the creation form and deletes the marked ones in
    // the clean-up form.
    crear_ = new Boton(tituloDelBoton(), Boton::Estilo::acento, Boton::Talla::s);
    crear_->setObjectName(QStringLiteral("crear"));
    // The form is decided at click time, not when the button was made, since the same button
    // serves both.
    connect(crear_, &Boton::pulsado, this, [this] {
        if (!limpieza()) {
            crearLaNueva();
            return;
        }
        // The marks are copied and cleared before the model is called, so a refresh triggered by
        // its signals during the deletion does not see ids that are on their way out.
        const QSet<QUuid> marcadas = marcadas_;
        marcadas_.clear();
        modelo_.borrarVersiones(marcadas);
        refrescar();
    });
    // Creating is the default action: Return anywhere in the dialog. Deleting never is.
    for (const auto tecla : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* entrar = new QShortcut(QKeySequence(tecla), this);
        // This context lets the shortcut work while the focus is in a child, such as the name
        // field.
        entrar->setContext(Qt::WidgetWithChildrenShortcut);
        connect(entrar, &QShortcut::activated, this, [this] {
            if (!limpieza())
                crearLaNueva();
        });
    }
    agregarBoton(cancelar);
    agregarBoton(crear_);
    connect(this, &Modal::cerrar, this, [this] { modelo_.ponerPidiendoOtraVersion(false); });
    // The count of proposals, the open project and the active proposal all feed the texts and the
    // choice of form, so a change in any of them redraws the dialog.
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio, &EstudioFacade::versionActivaIDCambio})
        connect(&modelo_, senal, this, &ModalOtraVersion::refrescar);
    refrescar();
}

// copiar_ can still be true when there is no active proposal to copy, hence the second condition.
void ModalOtraVersion::crearLaNueva()
{
    modelo_.otraVersion(texto_, copiar_ && modelo_.versionActiva());
}

// Cleaning starts when the count reaches tope, not when it passes it. Without a project the
// creation form is shown.
bool ModalOtraVersion::limpieza() const
{
    const Proyecto* p = modelo_.proyecto();
    return p && int(p->versiones.size()) >= tope;
}

// Works out the name shown in the preview. With 4 as the next number and "económica" typed, it
// gives "v4 · económica"; with nothing typed, the second part tells whether it is a copy or empty.
QString ModalOtraVersion::nombreQueQueda() const
{
    const auto activa = modelo_.versionActiva();
    QString parte = Escrito::recortar(texto_);
    if (parte.isEmpty())
        parte = copiar_ && activa ? Idioma::formato(QStringLiteral("copia de %@"), {primeraParte(activa)})
                                  : Idioma::traducir(QStringLiteral("vacía"));
    // Named as the new version will be: in the interface language, and then kept as data.
    return Idioma::formato(QStringLiteral("v%lld · "), {qlonglong(modelo_.siguienteNumeroDeVersion())}) + parte;
}

QString ModalOtraVersion::tituloDelBoton() const
{
    const int k = int(marcadas_.size());
    return !limpieza() ? Idioma::traducir(QStringLiteral("Crear la v%1")).arg(modelo_.siguienteNumeroDeVersion())
           : k > 0     ? Idioma::traducir(QStringLiteral("Borrar %1")).arg(k)
                       : QStringLiteral("Borrar las marcadas");
}

// The full refresh is needed because the accent button's title and enabled state depend on how
// many are marked: the first mark turns it on and gives it the count.
void ModalOtraVersion::marcar(const QUuid& id, bool si)
{
    if (si)
        marcadas_.insert(id);
    else
        marcadas_.remove(id);
    refrescar();
}

// Brings note, button and body in line with the model and the members. Runs after model signals,
// marks and a change of starting point, so it must not rely on widgets of the previous body.
void ModalOtraVersion::refrescar()
{
    const Proyecto* p = modelo_.proyecto();
    const int t = p ? int(p->versiones.size()) : 0;
    // The test holds up to and including tope. With two proposals above it, the other text says 2
    // over the limit.
    setNota(t < tope + 1 ? Idioma::traducir(QStringLiteral("Llevas **%1 de %2**. **Comparar** las pone lado a lado.")).arg(t).arg(tope)
                         : Idioma::traducir(QStringLiteral("Llevas **%1**: %2 más que el tope.")).arg(t).arg(t - tope));
    const bool limpiar = limpieza();
    crear_->setTitulo(tituloDelBoton());
    // Deleting needs at least one mark; creating needs nothing, since an empty name has a
    // fallback.
    crear_->setActivo(!limpiar || !marcadas_.isEmpty());
    setCuerpo(limpiar ? formaDeLimpiar() : formaDeCrear());
    formaMostrada_ = limpiar;
}

QWidget* ModalOtraVersion::formaDeCrear()
{
    const auto activa = modelo_.versionActiva();
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(18, 18, 18, 18);
    col->setSpacing(14);

    auto* nombre = new QVBoxLayout;
    nombre->setSpacing(6);
    nombre->addWidget(texto(QStringLiteral("Cómo se llama"), 12, Fichas::texto(), QFont::Medium));
    nombre_ = new CampoDeTexto(QStringLiteral("por ejemplo: con difusión, económica, sin tocar el techo"));
    nombre_->setObjectName(QStringLiteral("nombre"));
    // The text typed so far is put back before the signal is connected, so restoring it does not
    // run the handler below.
    nombre_->setTexto(texto_);
    nombre_->setEnfocarAlAbrir(true);
    nombre->addWidget(nombre_);
    auto* queda = texto({}, 11, Fichas::texto3());
    auto mostrarQueda = [this, queda] {
        TextoPlano::ponerConMarcas(*queda, Idioma::traducir(Idioma::formato(QStringLiteral("Queda como **%@**"),
                                                                            {Literal::enMarcas(nombreQueQueda())})));
    };
    mostrarQueda();
    // Typing updates only the preview line. A full refresh here would replace the field under the
    // user's cursor. The label is the connection's context, so the link ends when the label is
    // destroyed.
    connect(nombre_, &CampoDeTexto::textoCambiado, queda, [this, mostrarQueda](const QString& s) {
        texto_ = s;
        mostrarQueda();
    });
    nombre->addWidget(queda);
    col->addLayout(nombre);

    auto* parte = new QVBoxLayout;
    parte->setSpacing(6);
    parte->addWidget(texto(QStringLiteral("De dónde parte"), 12, Fichas::texto(), QFont::Medium));
    QList<Opcion> opciones;
    // Copying is offered only when there is an active proposal; otherwise the empty start is the
    // single option.
    if (activa)
        opciones.append({true, Idioma::traducir(QStringLiteral("Copia de la %1 · %2 piezas"))
                                   .arg(primeraParte(activa), QString::number(activa->piezas.size()))});
    opciones.append({false, QStringLiteral("Vacía")});
    // The selected value takes the active proposal into account, so it matches an option in the
    // list even if copiar_ is still true.
    auto* teclas = new Teclas(opciones, copiar_ && activa);
    teclas->setObjectName(QStringLiteral("deDondeParte"));
    teclas->setCrece(true);
    connect(teclas, &Teclas::elegida, this, [this](const QVariant& v) {
        copiar_ = v.toBool();
        // The hint under the keys and the previewed name both depend on this choice, so the form
        // is rebuilt.
        refrescar();
    });
    parte->addWidget(teclas);
    parte->addWidget(texto(copiar_ && activa ? Idioma::traducir(QStringLiteral("Para cambiarle algo a la %1 sin perderla."))
                                                   .arg(primeraParte(activa))
                                             : QStringLiteral("Para probar otra idea desde cero."),
                           11, Fichas::texto3()));
    col->addLayout(parte);
    setFocusProxy(nombre_);
    return cuerpo;
}

QWidget* ModalOtraVersion::formaDeLimpiar()
{
    // This form has no name field, and the pointer must not outlast the creation form's body.
    nombre_ = nullptr;
    const Proyecto* p = modelo_.proyecto();
    const int t = p ? int(p->versiones.size()) : 0;
    auto* cuerpo = new QWidget;
    auto* col = new QVBoxLayout(cuerpo);
    col->setContentsMargins(18, 18, 18, 18);
    col->setSpacing(14);
    QString explica = Idioma::traducir(QStringLiteral("Ya tienes **%1 propuestas** y el tope es %2: más ya no se comparan, se "
                                                      "acumulan. **Marca las que sobran y bórralas** para hacer otra"))
                          .arg(t)
                          .arg(tope);
    // Creating needs fewer than tope proposals, so the number to remove is one more than the
    // excess: at two above the limit, three must go. Exactly at the limit the sentence ends
    // without a count.
    explica += t < tope + 1 ? QStringLiteral(".") : Idioma::traducir(QStringLiteral(" (hacen falta %1 menos).")).arg(t - tope + 1);
    auto* parrafo = new Nota(explica);
    parrafo->setObjectName(QStringLiteral("explicacion"));
    parrafo->setEstilo(12);
    col->addWidget(parrafo);

    const QSet<QUuid> copias = modelo_.copiasIdenticas();
    if (!copias.isEmpty()) {
        auto* fila = new QHBoxLayout;
        fila->addWidget(texto(Idioma::traducir(QStringLiteral("%1 son copias sin cambios")).arg(copias.size()), 11.5,
                              Fichas::ambar()));
        fila->addStretch(1);
        auto* marcarlas = new Boton(QStringLiteral("Marcarlas"), Boton::Estilo::fantasma, Boton::Talla::m);
        marcarlas->setObjectName(QStringLiteral("marcarlas"));
        // The set of copies is captured by value as it was when the form was built. It is added to
        // the marks already made, not put in their place.
        connect(marcarlas, &Boton::pulsado, this, [this, copias] {
            marcadas_.unite(copias);
            refrescar();
        });
        fila->addWidget(marcarlas);
        col->addLayout(fila);
    }

    auto* lista = new QWidget;
    auto* filas = new QVBoxLayout(lista);
    filas->setContentsMargins(0, 0, 0, 0);
    filas->setSpacing(0);
    if (p)
        for (auto v = p->versiones.rbegin(); v != p->versiones.rend(); ++v) {
            auto* fila = new QWidget;
            fila->setFixedHeight(28);
            auto* h = new QHBoxLayout(fila);
            h->setContentsMargins(0, 0, 0, 0);
            auto* casilla = new Casilla(v->nombre, marcadas_.contains(v->id));
            casilla->setObjectName(QStringLiteral("marca ") + v->id.toString(QUuid::WithoutBraces));
            // When there are several proposals, one the model refuses to delete is labelled as
            // quoted and its checkbox is locked, so it cannot be marked by hand.
            const bool cotizada = modelo_.porQueNoSeBorra(v->id).has_value() && p->versiones.size() > 1;
            casilla->setEnabled(!cotizada);
            // The handler runs long after this loop, so it keeps the id and not the iterator,
            // which a change in the project would leave invalid.
            const QUuid id = v->id;
            connect(casilla, &Casilla::encendidaCambiada, this, [this, id](bool si) { marcar(id, si); });
            h->addWidget(casilla);
            h->addStretch(1);
            auto* derecha = texto(cotizada ? QStringLiteral("cotizada")
                                           : Idioma::traducir(QStringLiteral("%1 piezas · ")).arg(v->piezas.size())
                                                 + Formato::pesos(modelo_.costo(*v)),
                                  10.5, Fichas::texto3());
            derecha->setWordWrap(false);
            h->addWidget(derecha);
            filas->addWidget(fila);
        }
    auto* desplazable = Paneles::areaDesplazable(nullptr, Paneles::Barra::fina);
    desplazable->setWidget(lista);
    // Must come after setWidget, because QScrollArea turns on the background fill of the widget it
    // receives.
    lista->setAutoFillBackground(false);
    // The 28 is the fixed row height set above, and both must change together. Five rows give 140;
    // ten would need 280, so the area stays at 260 and scrolls.
    desplazable->setFixedHeight(std::min(260, int(p ? p->versiones.size() : 0) * 28));
    col->addWidget(desplazable);
    return cuerpo;
}

namespace {

// Gives an empty name when there is no project or the id is not in it.
QString nombreDe(const EstudioFacade& modelo, const QUuid& id)
{
    if (const Proyecto* p = modelo.proyecto())
        for (const Version& v : p->versiones)
            if (v.id == id)
                return v.nombre;
    return {};
}

} // namespace

// The subtitle is looked up once, here, and refrescar does not touch it. Cancelling and closing
// both withdraw the request, while confirming hands the stored id to the model.
ModalBorrarVersion::ModalBorrarVersion(EstudioFacade& modelo, QUuid id, QWidget* padre)
    : Modal(QStringLiteral("trash"), QStringLiteral("Borrar la propuesta"), nombreDe(modelo, id), 440, true, padre)
    , modelo_(modelo)
    , id_(id)
{
    setNota(QStringLiteral("Queda anotado en el **Historial**."));
    cancelar_ = new Boton(QString(), Boton::Estilo::normal, Boton::Talla::s);
    connect(cancelar_, &Boton::pulsado, this, [this] { modelo_.ponerPidiendoBorrarVersion(std::nullopt); });
    confirmar_ = new Boton(QStringLiteral("Borrar la propuesta"), Boton::Estilo::peligro, Boton::Talla::s);
    confirmar_->setObjectName(QStringLiteral("confirmar"));
    connect(confirmar_, &Boton::pulsado, this, [this] { modelo_.borrarVersion(id_); });
    agregarBoton(cancelar_);
    agregarBoton(confirmar_);
    connect(this, &Modal::cerrar, this, [this] { modelo_.ponerPidiendoBorrarVersion(std::nullopt); });
    // Whether deletion is allowed, and the pieces and cost shown, can change while the dialog is
    // open.
    connect(&modelo_, &EstudioFacade::abiertosCambio, this, &ModalBorrarVersion::refrescar);
    refrescar();
}

// One answer from the model drives the whole dialog. With a reason not to delete, the body
// explains it, the confirm button disappears and the other button only acknowledges; without one,
// the body tells what will be lost.
void ModalBorrarVersion::refrescar()
{
    const Proyecto* p = modelo_.proyecto();
    // Stays empty when the project or the proposal is gone, and the text then counts 0 pieces.
    std::optional<Version> version;
    if (p)
        for (const Version& v : p->versiones)
            if (v.id == id_)
                version = v;
    const auto razon = modelo_.porQueNoSeBorra(id_);
    cancelar_->setTitulo(razon ? QStringLiteral("Entendido") : QStringLiteral("Cancelar"));
    confirmar_->setVisible(!razon);
    auto* cuerpo = new QWidget;
    auto* v = new QVBoxLayout(cuerpo);
    v->setContentsMargins(18, 18, 18, 18);
    auto* parrafo = new Nota(
        razon ? Idioma::traducir(QStringLiteral("No se puede: %1")).arg(*razon)
              : Idioma::traducir(QStringLiteral("Se van sus **%1 piezas** y su costo de **%2**. Las demás propuestas no se "
                                                "tocan."))
                    .arg(version ? version->piezas.size() : 0)
                    .arg(Formato::pesos(modelo_.costo(version))));
    parrafo->setObjectName(QStringLiteral("cuerpo"));
    parrafo->setEstilo(12);
    v->addWidget(parrafo);
    setCuerpo(cuerpo);
}
