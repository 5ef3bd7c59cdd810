/*
 * Builds the wizard step that asks for the project's name and client, and keeps it in step with
 * the facade. The constructor lays out the rows and wires the signals. Edits go from the fields to
 * the facade, whose change signals run one refresh that rewrites the fields, the job label, the
 * button and the note. The dialog holds no project data of its own, so buttons and links only ask
 * the facade to move on or back.
 */
#include "Pantallas/Inicio/ModalProyectoNuevo.h"

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Literal.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Returns the row widget and hands its layout back through `capa`, so the caller adds the row to
// the column and then fills it.
QWidget* fila(QWidget* padre, int alto, QHBoxLayout*& capa)
{
    auto* w = new QWidget(padre);
    w->setFixedHeight(alto);
    capa = new QHBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    return w;
}

} // namespace

ModalProyectoNuevo::ModalProyectoNuevo(InicioFacade& modelo, QWidget* padre)
    : Inicio::Modal(Icono::plus, QStringLiteral("Proyecto nuevo"),
                    QStringLiteral("Paso 2 de 3 · quién y dónde. El resto se llena midiendo."), 744, padre),
      modelo(modelo)
{
    auto* caja = new QWidget(this);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(18, 16, 18, 0);
    columna->setSpacing(0);
    columna->addWidget(Inicio::versalitas(QStringLiteral("Quién y dónde"), 10, caja));
    columna->addSpacing(8);

    // One pointer serves all three rows: each call to fila repoints it, so a row must be filled
    // before the next is made.
    QHBoxLayout* capa = nullptr;
    columna->addWidget(fila(caja, 48, capa));
    capa->addWidget(new RotuloDeCampo(QStringLiteral("Nombre del proyecto"), true, caja), 0, Qt::AlignVCenter);
    capa->addStretch(1);
    nombre_ = new CampoDeTexto(QStringLiteral("Casa Reforma"), caja);
    nombre_->setFixedWidth(230);
    // Called by its caption, not by the example it shows while empty.
    nombre_->edicion()->setAccessibleName(Idioma::traducir(QStringLiteral("Nombre del proyecto")));
    capa->addWidget(nombre_);
    columna->addWidget(Inicio::filete(caja));

    columna->addWidget(fila(caja, 56, capa));
    auto* textos = new QVBoxLayout;
    textos->setSpacing(3);
    textos->addWidget(new RotuloDeCampo(QStringLiteral("Cliente"), false, caja));
    textos->addWidget(new Inicio::Rotulo(Idioma::traducir(QStringLiteral("Sale en la portada del informe y en la cotización.")),
                                         11, QFont::Normal, Inicio::de(Fichas::texto2()), caja));
    capa->addLayout(textos);
    capa->addStretch(1);
    cliente_ = new CampoDeTexto(QStringLiteral("Estudio Acústico"), caja);
    cliente_->setFixedWidth(230);
    cliente_->edicion()->setAccessibleName(Idioma::traducir(QStringLiteral("Cliente")));
    capa->addWidget(cliente_);

    columna->addWidget(fila(caja, 44, capa));
    capa->addWidget(new Inicio::Rotulo(Idioma::traducir(QStringLiteral("Trabajo")), 12, QFont::Normal,
                                       Inicio::de(Fichas::texto2()), caja));
    capa->addStretch(1);
    trabajo_ = new Inicio::Rotulo(QString(), 12, QFont::Medium, Inicio::de(Fichas::texto()), caja);
    capa->addWidget(trabajo_);
    auto* cambiar = new Inicio::Enlace(QStringLiteral("Cambiar"), caja);
    capa->addWidget(cambiar);
    columna->addSpacing(12);
    cuerpo()->addWidget(caja);

    connect(cambiar, &Pulsable::pulsado, this, [&modelo] { modelo.ponerPaso(InicioFacade::Paso::trabajo); });
    connect(agregarBoton(QStringLiteral("Atrás"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&modelo] { modelo.ponerPaso(InicioFacade::Paso::trabajo); });
    // Created without a title because refrescar sets it from the chosen job.
    siguiente_ = agregarBoton(QString(), Inicio::Boton::Estilo::acento, true);
    // Asks again at the moment of the press, so moving on does not rest only on the enabled state
    // left by the last refresh.
    connect(siguiente_, &::Boton::pulsado, this, [&modelo] {
        if (modelo.puedeCrear())
            modelo.trasQuienYDonde();
    });
    alCerrar = [&modelo] { modelo.ponerPaso(InicioFacade::Paso::nada); };

    // textEdited fires for the user's edits but not for QLineEdit::setText, unlike textChanged, so
    // text set by code is not reported as an edit.
    connect(nombre_->edicion(), &QLineEdit::textEdited, &modelo, &InicioFacade::ponerNombre);
    connect(cliente_->edicion(), &QLineEdit::textEdited, &modelo, &InicioFacade::ponerCliente);
    for (auto senal : {&InicioFacade::nombreCambio, &InicioFacade::clienteCambio, &InicioFacade::usoCambio,
                       &InicioFacade::trabajoCambio})
        connect(&modelo, senal, this, &ModalProyectoNuevo::refrescar);
    // Needs all four member widgets to exist, and fills them before any signal has arrived.
    refrescar();
    setFocusProxy(nombre_);
}

void ModalProyectoNuevo::refrescar()
{
    nombre_->setTexto(modelo.nombre());
    cliente_->setTexto(modelo.cliente());
    // Room conditioning is named by its use; another job, such as prediccion, by its own name.
    const bool acondicionar = modelo.trabajo() == Trabajo::acondicionamiento;
    trabajo_->setText(Idioma::traducir(acondicionar ? nombre(modelo.uso()) : InicioFacade::nombreDelTrabajo(modelo.trabajo())));
    // The title follows the job: prediccion offers to create the project here, while the others
    // announce the shape step.
    siguiente_->setTitulo(modelo.trabajo() == Trabajo::prediccion ? QStringLiteral("Crear el proyecto")
                                                                   : QStringLiteral("Siguiente: la forma"));
    siguiente_->setEnabled(modelo.puedeCrear());
    // The new title may need another width, so the layout is told to ask for the size again.
    siguiente_->updateGeometry();
    ponerNota(Idioma::formato(QStringLiteral("Se guarda en %@"), {Literal::enMarcas(modelo.rutaPropuesta())}), true);
}
