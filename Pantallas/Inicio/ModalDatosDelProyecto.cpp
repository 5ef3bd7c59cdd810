/*
 * Builds a form from the model's current project and hands the entries back when "Guardar" is
 * pressed. The constructor picks the rows by job: conditioning gets the use list and a target
 * line, another job with two or more rooms gets a field per room, and airborne and impact jobs add
 * requirement checkboxes and one own requirement. Widgets a job does not need stay null, so
 * guardar() tests the job or the pointer before it reads them. guardar() collects all values,
 * checks that they fit, and only then changes the model. The target line alone is rebuilt from the
 * model while the dialog is open.
 */
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Literal.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/Gesto.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Pasos/Nombres.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Only the space and the tab count as blank; a line break or a non-breaking space is kept as text.
bool esBlanco(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Two indexes close in from both ends: i stops at the first character to keep and f one past the
// last. "  a b " has size 6, ends with i = 2 and f = 5, and gives "a b". A text of blanks only
// ends with i == f and gives an empty string. The bounds are tested before each index, so an empty
// text is never read.
QString recortar(const QString& texto)
{
    qsizetype i = 0, f = texto.size();
    while (i < f && esBlanco(texto[i]))
        ++i;
    while (f > i && esBlanco(texto[f - 1]))
        --f;
    return texto.mid(i, f - i);
}

// The order here is the order of the list in the dialog, and a use left out of this table cannot
// be chosen there.
const UsoDelCuarto todosLosUsos[] = {UsoDelCuarto::salaDeControl, UsoDelCuarto::grabacion, UsoDelCuarto::cineEnCasa,
                                     UsoDelCuarto::aula,          UsoDelCuarto::restaurante, UsoDelCuarto::oficina,
                                     UsoDelCuarto::culto,         UsoDelCuarto::otro};

// Stacks a small caption over the control and returns the box that holds both. The box becomes the
// control's parent, which is how fields created without one, such as nombre_, get an owner. The
// caller still has to add the box to its own layout.
QWidget* campo(const QString& titulo, QWidget* control, QWidget* padre)
{
    auto* caja = new QWidget(padre);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(5);
    columna->addWidget(Inicio::versalitas(titulo, 8.5, caja));
    control->setParent(caja);
    columna->addWidget(control);
    return caja;
}

} // namespace

// Turns the one figure that applies into text. An airborne minimum of 50 reads "NNIC ≥ 50" in the
// astm family and "DnT,w ≥ 50" in the other. For impact the upper limit is looked at first, so it
// wins if a requirement carries both figures. A missing figure gives a phrase and never a zero.
QString ModalDatosDelProyecto::pide(const Exigencia& e, bool impacto)
{
    if (impacto) {
        if (e.impactoMaximo)
            return QStringLiteral("L'nT,w ≤ ") + QString::number(*e.impactoMaximo);
        if (e.impactoMinimo)
            return Idioma::formato(QStringLiteral("NISR ≥ %lld"), {qlonglong(*e.impactoMinimo)});
        return Idioma::traducir(QStringLiteral("no lo regula"));
    }
    if (!e.aereoMinimo)
        return Idioma::traducir(QStringLiteral("sin cifra"));
    return Idioma::traducir(e.familia == FamiliaDeNormas::astm ? QStringLiteral("NNIC ≥ ") : QStringLiteral("DnT,w ≥ "))
           + QString::number(*e.aereoMinimo);
}

// Builds the requirement from plain values, with no access to the widgets. A name of blanks only
// becomes the translated "Propio", so the stored requirement has a label to show.
std::optional<Exigencia> ModalDatosDelProyecto::propio(bool conPropio, const QString& nombre, FamiliaDeNormas familia,
                                                       double valor, bool impacto)
{
    if (!conPropio)
        return std::nullopt;
    Exigencia e;
    e.pais = recortar(nombre).isEmpty() ? Idioma::traducir(QStringLiteral("Propio")) : recortar(nombre);
    e.norma = QStringLiteral("Requisito del proyecto");
    e.familia = familia;
    // The value is clamped before it is rounded, so the result is a whole number from 20 to 90:
    // 52.5 becomes 53 and 95 becomes 90.
    const int cifra = int(std::round(std::clamp(valor, 20.0, 90.0)));
    // Exactly one of the three figures is filled, and pide() and the constructor tell the kind of
    // requirement by which one is present. Airborne is a minimum in both families; impact is an
    // upper limit in iso and a minimum otherwise.
    if (!impacto)
        e.aereoMinimo = cifra;
    else if (familia == FamiliaDeNormas::iso)
        e.impactoMaximo = cifra;
    else
        e.impactoMinimo = cifra;
    return e;
}

ModalDatosDelProyecto::ModalDatosDelProyecto(EstudioFacade& modelo, QWidget* padre)
    : Inicio::Modal(Icono::gear, QStringLiteral("Datos del proyecto"),
                    QStringLiteral("Lo que sale en la portada del informe y en la ventana de recientes."), 560, padre),
      modelo(modelo)
{
    alCerrar = [&modelo] { modelo.ponerMostrandoDatos(false); };
    auto* caja = new QWidget(this);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(18, 18, 18, 18);
    columna->setSpacing(12);
    cuerpo()->addWidget(caja);

    const Proyecto* p = modelo.proyecto();
    nombre_ = new CampoDeTexto(QStringLiteral("Casa Reforma"));
    cliente_ = new CampoDeTexto(QStringLiteral("Quién paga el trabajo"));
    columna->addWidget(campo(QStringLiteral("Nombre"), nombre_, caja));
    columna->addWidget(campo(QStringLiteral("Cliente"), cliente_, caja));
    // Focus given to the dialog goes to the name field, so typing can start there.
    setFocusProxy(nombre_);

    connect(agregarBoton(QStringLiteral("Cancelar"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&modelo] { modelo.ponerMostrandoDatos(false); });
    guardar_ = agregarBoton(QStringLiteral("Guardar"), Inicio::Boton::Estilo::acento, true);
    connect(guardar_, &::Boton::pulsado, this, &ModalDatosDelProyecto::guardar);
    // The name must hold something besides spaces and tabs, the same test guardar() makes. The
    // member is reached through this->modelo because the constructor's parameter has the same name
    // and is not captured here.
    const auto habilitar = [this] { guardar_->setEnabled(this->modelo.proyecto() && !recortar(nombre_->edicion()->text()).isEmpty()); };
    connect(nombre_->edicion(), &QLineEdit::textChanged, this, habilitar);
    // Without a project the button ends up disabled, and the rows below are not built because they
    // all read from p.
    if (!p) {
        habilitar();
        return;
    }
    nombre_->setTexto(Nombres::delProyecto(*p));
    cliente_->setTexto(Nombres::delCliente(*p));

    const Trabajo trabajo = p->trabajo;
    if (trabajo == Trabajo::acondicionamiento) {
        QList<Opcion> usos;
        for (UsoDelCuarto u : todosLosUsos)
            usos.append(Opcion{int(u), nombre(u)});
        uso_ = new Desplegable(usos, int(p->uso));
        // The choice is only kept in the list itself; guardar() reads it later with valor() and
        // casts the number back to the enum.
        connect(uso_, &Desplegable::elegida, uso_, [d = uso_](const QVariant& valor) { d->setValor(valor); });
        auto* caja2 = campo(QStringLiteral("Uso del cuarto"), uso_, caja);
        // The target row follows the project while the dialog is open: "Volver al de
        // Ajustes" or a change of the settings' targets shows at once.
        objetivo_ = new QWidget(caja2);
        // This layout outlives the rows placed in it. rehacerObjetivo() fetches it again with a
        // static_cast to QVBoxLayout, so a change of layout type here must be made there too.
        auto* capa = new QVBoxLayout(objetivo_);
        capa->setContentsMargins(0, 0, 0, 0);
        capa->setSpacing(0);
        caja2->layout()->addWidget(objetivo_);
        auto* programador = new Programador(this, {&modelo, &Ajustes::compartidos()}, [this] { rehacerObjetivo(); });
        programador->ponerRaiz([this] { return objetivo_; });
        // The first fill is made by hand, and not before objetivo_ has its layout, since
        // rehacerObjetivo() uses both.
        rehacerObjetivo();
        columna->addWidget(caja2);
    } else if (p->recintos.size() >= 2) {
        // Fields are added in the project's room order, and guardar() matches them to rooms by
        // index. With fewer than two rooms recintos_ stays empty.
        for (size_t i = 0; i < p->recintos.size(); ++i) {
            const QString titulo = EstudioFacade::campoDelRecinto(trabajo, i);
            auto* c = new CampoDeTexto(Idioma::formato(QStringLiteral("Sala %lld"), {qlonglong(i + 201)}));
            c->setTexto(Nombres::delRecinto(p->recintos[i]).value_or(QString()));
            recintos_.push_back(c);
            columna->addWidget(campo(titulo, c, caja));
        }
    }
    if (p->elemento) {
        elemento_ = new CampoDeTexto(QStringLiteral("Muro divisorio"));
        elemento_->setTexto(Nombres::delElemento(*p->elemento));
        columna->addWidget(campo(EstudioFacade::campoDelElemento(trabajo), elemento_, caja));
    }
    if (trabajo == Trabajo::aislamientoAereo || trabajo == Trabajo::impacto) {
        const bool impacto = trabajo == Trabajo::impacto;
        columna->addWidget(Inicio::versalitas(QStringLiteral("Contra qué se compara"), 8.5, caja));
        auto* filas = new QVBoxLayout;
        filas->setSpacing(0);
        const auto& tabla = Exigencia::todas();
        // casillas_ gets one checkbox per table entry in table order; guardar() pairs them again
        // by index, so no entry may be skipped here.
        for (const Exigencia& e : tabla) {
            auto* fila = new QHBoxLayout;
            // A project with no stored list has every requirement ticked, while a stored but empty
            // list has none ticked. The two cases must not be merged.
            auto* casilla = new Casilla(e.nombreCompleto(), !p->requisitos || std::find(p->requisitos->begin(), p->requisitos->end(),
                                                                                          e.clave()) != p->requisitos->end(),
                                        caja);
            casillas_.push_back(casilla);
            fila->addWidget(casilla);
            fila->addStretch(1);
            fila->addWidget(new Inicio::Rotulo(Idioma::traducir(pide(e, impacto)), 10.5, QFont::Normal,
                                               Inicio::de(Fichas::texto3()), caja));
            filas->addLayout(fila);
        }
        filas->addSpacing(4);
        auto* fila = new QHBoxLayout;
        fila->setSpacing(8);
        conPropio_ = new Casilla(QStringLiteral("Propio"), false, caja);
        propioNombre_ = new CampoDeTexto(QStringLiteral("Cliente, reglamento…"), caja);
        propioNombre_->setFixedWidth(170);
        propioFamilia_ = new Teclas({{int(FamiliaDeNormas::iso), QStringLiteral("ISO")},
                                     {int(FamiliaDeNormas::astm), QStringLiteral("ASTM")}},
                                    int(FamiliaDeNormas::iso), caja);
        auto* comparacion = new Inicio::Rotulo(QString(), 11, QFont::Normal, Inicio::de(Fichas::texto2()), caja);
        propioValor_ = new CampoNumerico(valorPropio_, QStringLiteral("dB"), 0, 70, caja);
        propioValor_->setObjectName(QStringLiteral("propioValor"));
        propioValor_->setRango(Rango{20, 90}, CampoNumerico::Fuera::acotar);
        // Refills the controls from a stored own requirement, the reverse of propio(): the name
        // comes back from pais, where propio() put it.
        if (p->requisitoPropio) {
            const Exigencia& e = *p->requisitoPropio;
            conPropio_->setEncendida(true);
            propioNombre_->setTexto(e.pais);
            propioFamilia_->setValor(int(e.familia));
            // Takes the first figure present, since only one is expected: airborne, then the
            // impact upper limit, then the impact minimum, with 50 if there is none.
            valorPropio_ = e.aereoMinimo.value_or(e.impactoMaximo.value_or(e.impactoMinimo.value_or(50)));
            propioValor_->setValor(valorPropio_);
        }
        // Brings the comparison sign and the visibility in line with the checkbox and the family.
        // Airborne shows "≥" in both families; impact shows "≤" for iso and "NISR ≥" for astm. The
        // widgets are hidden, not cleared, so unticking and ticking again keeps what was typed.
        const auto refrescar = [=, this] {
            const bool iso = FamiliaDeNormas(propioFamilia_->valor().toInt()) == FamiliaDeNormas::iso;
            comparacion->setText(Idioma::traducir(!impacto ? QStringLiteral("≥") : iso ? QStringLiteral("≤") : QStringLiteral("NISR ≥")));
            for (QWidget* w : std::initializer_list<QWidget*>{propioNombre_, propioFamilia_, comparacion, propioValor_})
                w->setVisible(conPropio_->encendida());
        };
        connect(conPropio_, &Casilla::encendidaCambiada, this, refrescar);
        connect(propioFamilia_, &Teclas::elegida, this, [this, refrescar](const QVariant& valor) {
            // The new family has to be set first, because refrescar() reads it back from the
            // control.
            propioFamilia_->setValor(valor);
            refrescar();
        });
        // Every figure written is held to 20 … 90 dB.
        connect(propioValor_, &CampoNumerico::confirmado, this, [this](double valor) {
            // valorPropio_ is what guardar() passes on, so it and the field are set together: a 12
            // becomes 20 in both.
            valorPropio_ = std::clamp(valor, 20.0, 90.0);
            propioValor_->setValor(valorPropio_);
        });
        fila->addWidget(conPropio_);
        fila->addWidget(propioNombre_);
        fila->addWidget(propioFamilia_);
        fila->addWidget(comparacion);
        fila->addWidget(propioValor_);
        fila->addStretch(1);
        filas->addLayout(fila);
        columna->addLayout(filas);
        // No signal has fired for the starting state, so the sign and the visibility are set once
        // by hand.
        refrescar();
    }
    habilitar();
}

// Empties the target row and fills it again from the current project, with a note for the target
// from the settings or a line with a button for the project's own.
void ModalDatosDelProyecto::rehacerObjetivo()
{
    const Proyecto* p = modelo.proyecto();
    for (QWidget* viejo : objetivo_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Hiding takes the old widgets out of the layout at once, while deleteLater() puts off
        // their destruction. That matters if the rebuild starts from a click on the row's own
        // button, which must outlive its signal.
        viejo->hide();
        viejo->deleteLater();
    }
    if (!p)
        return;
    auto* capa = static_cast<QVBoxLayout*>(objetivo_->layout());
    if (!p->objetivoPropio) {
        const double volumen = Acustica::volumen(p->recinto());
        // A volume of zero or less is passed as no volume at all, not as a number.
        const Objetivo o = Ajustes::compartidos().objetivo(*p, volumen > 0 ? std::optional(volumen) : std::nullopt);
        auto* nota = new Inicio::Rotulo(QString(), 11.5, QFont::Normal, Inicio::de(Fichas::texto3()), objetivo_);
        nota->setObjectName(QStringLiteral("objetivoDeAjustes"));
        nota->setWordWrap(true);
        const bool ajustado = Cifras::objetivoAjustado(*p);
        // The figures go in after translation, so the lookup key stays fixed and a translation
        // must keep "%.2f ± %.2f" and "%@" intact. With 0.4 and 0.05 the text reads "0.40 ± 0.05".
        // The use name goes in last, so it is not searched for the other placeholder.
        TextoPlano::ponerConMarcas(*nota, Idioma::traducir(ajustado ? QStringLiteral("El objetivo sale de Ajustes · Objetivos por uso, "
                                                                                     "ajustado al volumen: %.2f ± %.2f s para %@.")
                                                                    : QStringLiteral("El objetivo sale de Ajustes · Objetivos por uso: "
                                                                                     "%.2f ± %.2f s para %@."))
                          .replace(QStringLiteral("%.2f ± %.2f"), QString::asprintf("%.2f ± %.2f", o.t, o.tolerancia))
                          .replace(QStringLiteral("%@"), Literal::enMarcas(Idioma::enMedioDeFrase(Idioma::traducir(nombre(p->uso))))));
        capa->addWidget(nota);
        return;
    }
    auto* fila = new QWidget(objetivo_);
    fila->setObjectName(QStringLiteral("objetivoPropio"));
    auto* h = new QHBoxLayout(fila);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new Inicio::Rotulo(
        Idioma::traducir(QStringLiteral("Este proyecto usa un objetivo propio de %.2f s (se aflojó desde Diseño)."))
            .replace(QStringLiteral("%.2f"), QString::asprintf("%.2f", *p->objetivoPropio)),
        11.5, QFont::Normal, Inicio::de(Fichas::ambar()), fila));
    h->addStretch(1);
    auto* volver = new Inicio::Boton(QStringLiteral("Volver al de Ajustes"), Inicio::Boton::Estilo::fantasma,
                                     Inicio::Boton::Talla::m, std::nullopt, fila);
    // The click goes straight to the model and does not wait for "Guardar".
    connect(volver, &::Boton::pulsado, &modelo, &EstudioFacade::quitarObjetivoPropio);
    h->addWidget(volver);
    capa->addWidget(fila);
}

void ModalDatosDelProyecto::guardar()
{
    const Proyecto* p = modelo.proyecto();
    // Repeats the test that enables the button, because p is dereferenced from here on.
    if (!p || recortar(nombre_->edicion()->text()).isEmpty())
        return;
    // The program's names are stored in Spanish and shown in the person's language; a field
    // left as shown keeps what is stored, so the next reader sees it in theirs. What the
    // person changed is theirs and stays as typed.
    const auto comoSeGuardo = [](const QString& escrito, const QString& guardado, const QString& mostrado) {
        // If a name is stored as "Sala" and shown as "Room", an untouched "Room" returns "Sala",
        // and a typed "Studio" returns "Studio".
        return escrito == mostrado ? guardado : escrito;
    };
    std::vector<QString> recintos;
    for (size_t i = 0; i < recintos_.size(); ++i) {
        // If the project now has fewer rooms than the dialog has fields, the extra fields have
        // nothing to compare with and pass on as typed.
        const QString guardado = i < p->recintos.size() ? p->recintos[i].nombre.value_or(QString()) : QString();
        const QString mostrado = i < p->recintos.size() ? Nombres::delRecinto(p->recintos[i]).value_or(QString()) : QString();
        recintos.push_back(comoSeGuardo(recintos_[i]->edicion()->text(), guardado, mostrado));
    }
    const QString elemento = elemento_ && p->elemento
        ? comoSeGuardo(elemento_->edicion()->text(), p->elemento->nombre, Nombres::delElemento(*p->elemento))
        : QString();
    // Without the use list, the project's current use is handed back unchanged.
    const UsoDelCuarto uso = uso_ ? UsoDelCuarto(uso_->valor().toInt()) : p->uso;
    const QString nombre = comoSeGuardo(nombre_->edicion()->text(), p->nombre, Nombres::delProyecto(*p));
    const QString cliente = comoSeGuardo(cliente_->edicion()->text(), p->cliente, Nombres::delCliente(*p));

    // A text too long for the project keeps the dialog open with all that was typed, and
    // nothing is stored: the notice names the field.
    const Trabajo trabajo = p->trabajo;
    // These must be the same two jobs for which the constructor builds the requirement rows; for
    // others conPropio_ and its companions are null.
    const bool conRequisitos = trabajo == Trabajo::aislamientoAereo || trabajo == Trabajo::impacto;
    const std::optional<Exigencia> requisitoPropio =
        conRequisitos ? propio(conPropio_->encendida(), propioNombre_->edicion()->text(),
                               FamiliaDeNormas(propioFamilia_->valor().toInt()), valorPropio_, trabajo == Trabajo::impacto)
                      : std::nullopt;
    if (!modelo.datosQueCaben(nombre, cliente, recintos, elemento)
        || (requisitoPropio
            && !modelo.cabeEnUnaLinea(QStringLiteral("No se guardaron los datos"), QStringLiteral("Propio"), requisitoPropio->pais)))
        return;
    // Nothing has been stored before this point. Unticking every box sends an empty list, which
    // the constructor later reads as none ticked.
    if (conRequisitos) {
        std::vector<QString> claves;
        const auto& tabla = Exigencia::todas();
        for (size_t i = 0; i < tabla.size(); ++i)
            if (casillas_[i]->encendida())
                claves.push_back(tabla[i].clave());
        modelo.cambiarRequisitos(claves, requisitoPropio);
    }
    // All these values were copied out before cambiarRequisitos(), so p is not read again once the
    // model starts to change.
    modelo.cambiarDatos(nombre, cliente, uso, recintos, elemento);
}
