/*
 * Builds the two confirmations about the room: each counts what would be lost when it is
 * constructed, shows it as a sentence, and passes the decision to the study model. Neither closes
 * itself. Cancelling, closing and confirming all lower the model's request flag, and confirming
 * then makes the change, in that order.
 */
#include "Pantallas/Inspector/DialogosDelRecinto.h"

#include "Dominio/Comun/Idioma.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QVBoxLayout>

namespace {

struct Cuenta {
    int muros = 0;
    int aberturas = 0;
};

// Without a project both counts are 0.
Cuenta cuenta(const EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    if (!p)
        return {};
    const Recinto& r = p->recinto();
    // The outline is closed, so it has as many walls as vertices: four corners, four walls.
    return {int(r.vertices.size()), int(r.aberturas.size())};
}

Texto* textoDePerdida(const QString& markdown)
{
    auto* t = new Nota(markdown);
    t->setEstilo(12);
    t->setColor(Fichas::texto2());
    return t;
}

// Returns the box and hands back its column through the reference, for the caller to fill before
// giving the box to `setCuerpo`.
QWidget* cuerpo(QVBoxLayout*& columna)
{
    auto* caja = new QWidget;
    columna = new QVBoxLayout(caja);
    columna->setContentsMargins(18, 18, 18, 18);
    columna->setSpacing(12);
    return caja;
}

const QString kSeDeshace = QStringLiteral("Se puede deshacer con **Ctrl+Z**.");

} // namespace

// Whole sentences for one and for several openings, because the possessive changes with the
// number: 4 and 1 give "sus **4 muros** y su **1 abertura**". With no openings they are not
// mentioned.
QString ModalNuevaForma::perdida(int muros, int aberturas)
{
    if (aberturas >= 1)
        return Idioma::formato(aberturas == 1 ? QStringLiteral("Se pierden sus **%lld muros** y su **%lld abertura**. Las bocinas y "
                                                               "la escucha se quedan si caben en la forma nueva.")
                                              : QStringLiteral("Se pierden sus **%lld muros** y sus **%lld aberturas**. Las bocinas y "
                                                               "la escucha se quedan si caben en la forma nueva."),
                               {qlonglong(muros), qlonglong(aberturas)});
    return Idioma::formato(
        QStringLiteral("Se pierden sus **%lld muros**. Las bocinas y la escucha se quedan si caben en la forma nueva."),
        {qlonglong(muros)});
}

ModalNuevaForma::ModalNuevaForma(EstudioFacade& modelo, QWidget* padre)
    : Modal(QStringLiteral("casa"), QStringLiteral("Empezar la forma de nuevo"),
            QStringLiteral("El recinto de ahora se reemplaza."), 460, true, padre)
    , modelo_(modelo)
{
    QVBoxLayout* columna = nullptr;
    QWidget* caja = cuerpo(columna);
    const Cuenta c = cuenta(modelo);
    columna->addWidget(textoDePerdida(perdida(c.muros, c.aberturas)));
    const std::vector<FormaDelRecinto> formas{FormaDelRecinto::rectangulo, FormaDelRecinto::enL, FormaDelRecinto::aMano};
    // `forma_` already has its default when the body runs, so the rectangle starts out chosen and
    // the keys agree with what confirming would apply.
    teclas_ = new Teclas(opcionesDeLista(formas, [](FormaDelRecinto f) { return nombre(f); }), QVariant::fromValue(forma_));
    teclas_->setObjectName(QStringLiteral("forma"));
    teclas_->setAccessibleName(Idioma::traducir(QStringLiteral("Empezar la forma de nuevo")));
    teclas_->setCrece(true);
    connect(teclas_, &Teclas::elegida, this, [this](const QVariant& v) { elegir(v.value<FormaDelRecinto>()); });
    columna->addWidget(teclas_);
    setCuerpo(caja);
    setNota(kSeDeshace);

    auto* cancelar = new Boton(QStringLiteral("Cancelar"), Boton::Estilo::normal);
    connect(cancelar, &Boton::pulsado, this, [this] { modelo_.ponerPidiendoNuevaForma(false); });
    agregarBoton(cancelar);
    confirmar_ = new Boton(QStringLiteral("Cambiar la forma"), Boton::Estilo::acento);
    confirmar_->setObjectName(QStringLiteral("confirmar"));
    connect(confirmar_, &Boton::pulsado, this, [this] {
        // The flag first, so the dialog is gone before the room changes.
        const FormaDelRecinto elegida = forma_;
        // The shape and the model are taken into locals before the flag drops: lowering it may
        // destroy the dialog, and `forma_` and `modelo_` with it.
        EstudioFacade& m = modelo_;
        m.ponerPidiendoNuevaForma(false);
        m.aplicarForma(elegida);
    });
    agregarBoton(confirmar_);
    // Closing the dialog means the same as cancelling; without this the request would stay raised
    // in the model.
    connect(this, &Modal::cerrar, this, [this] { modelo_.ponerPidiendoNuevaForma(false); });
}

// Keeps the stored shape, the marked key and the confirm title in step. Tracing by hand gets its
// own title because confirming then starts a trace instead of applying a template.
void ModalNuevaForma::elegir(FormaDelRecinto forma)
{
    forma_ = forma;
    teclas_->setValor(QVariant::fromValue(forma));
    confirmar_->setTitulo(forma == FormaDelRecinto::aMano ? QStringLiteral("Trazar a mano")
                                                          : QStringLiteral("Cambiar la forma"));
}

// Joined from pieces that bring their own commas and spaces: 6 and 2 give "Se van sus **6 muros**,
// sus **2 aberturas** y las bocinas.", and with 0 openings the middle piece drops out.
QString ModalBorrarRecinto::perdida(int muros, int aberturas)
{
    QString texto = Idioma::formato(QStringLiteral("Se van sus **%lld muros**"), {qlonglong(muros)});
    if (aberturas >= 1)
        texto += Idioma::contar(aberturas, QStringLiteral(", su **%lld abertura**"), QStringLiteral(", sus **%lld aberturas**"));
    return texto + Idioma::traducir(QStringLiteral(" y las bocinas. Las mediciones ya hechas no se tocan."));
}

ModalBorrarRecinto::ModalBorrarRecinto(EstudioFacade& modelo, QWidget* padre)
    : Modal(QStringLiteral("trash"), QStringLiteral("Borrar el recinto"), QStringLiteral("Se queda el proyecto, sin forma."),
            440, true, padre)
{
    QVBoxLayout* columna = nullptr;
    QWidget* caja = cuerpo(columna);
    const Cuenta c = cuenta(modelo);
    columna->addWidget(textoDePerdida(perdida(c.muros, c.aberturas)));
    setCuerpo(caja);
    setNota(kSeDeshace);

    auto* cancelar = new Boton(QStringLiteral("Cancelar"), Boton::Estilo::normal);
    connect(cancelar, &Boton::pulsado, this, [&modelo] { modelo.ponerPidiendoBorrarRecinto(false); });
    agregarBoton(cancelar);
    confirmar_ = new Boton(QStringLiteral("Borrar el recinto"), Boton::Estilo::peligro);
    confirmar_->setObjectName(QStringLiteral("confirmar"));
    // Captures the model and nothing of the dialog, so the second call reads no member after the
    // flag has been lowered. The capture refers to the model itself and not to the constructor's
    // parameter, so it holds after the constructor returns.
    connect(confirmar_, &Boton::pulsado, this, [&modelo] {
        modelo.ponerPidiendoBorrarRecinto(false);
        modelo.borrarRecinto();
    });
    agregarBoton(confirmar_);
    connect(this, &Modal::cerrar, this, [&modelo] { modelo.ponerPidiendoBorrarRecinto(false); });
}
