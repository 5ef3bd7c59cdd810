/*
 * Shows the plan canvas beside four numbered steps: file, distance, rotation and placement. The
 * values live in the InicioFacade, not in the dialog: controls send their changes to it, and its
 * signals for the image, the rotation and the distance run refrescar(), which reads everything
 * back into the widgets. "Poner de fondo" stays disabled until there is an image, and it commits a
 * distance still being typed before it asks the model to place the plan. Cancelling returns to the
 * template step.
 */
#include "Pantallas/Inicio/ModalImportar.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Inicio/LienzoDeImportar.h"
#include "SistemaDeDiseno/BucleAnidado.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// One step of the column: its badge, title, explanation and control.
class FilaDePaso : public QWidget {
public:
    // The left margin of 28 keeps the texts clear of the 18-wide badge painted at the edge. The
    // explanation and the control row start empty, and the dialog fills them through the two
    // public members.
    FilaDePaso(int numero, const QString& titulo, bool conFilete, QWidget* padre)
        : QWidget(padre), numero_(numero), conFilete_(conFilete)
    {
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(28, 10, 0, 10);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(4);
        auto* t = new Inicio::Rotulo(Idioma::traducir(titulo), 12, QFont::Medium, Inicio::de(Fichas::texto()), this);
        t->setWordWrap(true);
        textos->addWidget(t);
        explicacion = new Inicio::Rotulo(QString(), 11, QFont::Normal, Inicio::de(Fichas::texto3()), this);
        explicacion->setWordWrap(true);
        textos->addWidget(explicacion);
        control = new QHBoxLayout;
        control->setContentsMargins(0, 2, 0, 0);
        textos->addLayout(control);
        fila->addLayout(textos, 1);
    }
    void ponerHecho(bool hecho)
    {
        hecho_ = hecho;
        update();
    }
    Inicio::Rotulo* explicacion;
    QHBoxLayout* control;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The badge starts at 10, the same as the layout's top margin, so it lines up with the
        // title.
        Inicio::pintarMarcaDePaso(p, QRectF(0, 10, 18, 18), numero_, hecho_);
        if (conFilete_)
            p.fillRect(QRectF(0, height() - 1, width(), 1), Fichas::filete().actual());
    }

private:
    int numero_;
    bool conFilete_;
    bool hecho_ = false;
};


} // namespace

// The extensions are listed in both cases because a file panel may match them case-sensitively.
// Only the label in front of them is translated.
QString ModalImportar::panelDeImagen(QWidget* sobre)
{
    return BucleAnidado::archivoParaAbrir(
        sobre, Idioma::traducir(QStringLiteral("Un PDF o la foto de un plano")), Pedidos::carpetaDeInicio(),
        QStringLiteral("%1 (*.pdf *.jpg *.jpeg *.png *.heic *.heif *.PDF *.JPG *.JPEG *.PNG *.HEIC)")
            .arg(Idioma::traducir(QStringLiteral("Planos"))));
}

ModalImportar::ModalImportar(InicioFacade& modelo, QWidget* padre, PedirArchivo pedirArchivo)
    : Inicio::Modal(Icono::edit, QStringLiteral("Importar un plano"),
                    QStringLiteral("Un PDF o una foto: se le da la escala marcando dos puntos."), 680, padre),
      modelo(modelo)
{
    // An empty function is replaced by the real panel, so the click handler below has something to
    // call in either case.
    if (!pedirArchivo)
        pedirArchivo = &ModalImportar::panelDeImagen;
    auto* caja = new QWidget(this);
    auto* fila = new QHBoxLayout(caja);
    fila->setContentsMargins(18, 18, 18, 18);
    fila->setSpacing(18);
    lienzo_ = new LienzoDeImportar(modelo, caja);
    fila->addWidget(lienzo_, 0, Qt::AlignTop);

    auto* pasos = new QVBoxLayout;
    pasos->setSpacing(0);
    const QString titulos[] = {QStringLiteral("Elige el archivo"), QStringLiteral("Marca dos puntos que sepas cuánto miden"),
                               QStringLiteral("Endereza la foto"), QStringLiteral("Queda de fondo")};
    // The real type is kept here while the rows are filled. filas_ holds plain QWidget pointers
    // because FilaDePaso is local to this file and the header cannot name it.
    FilaDePaso* f[4];
    for (int i = 0; i < 4; ++i) {
        // Numbers run from 1 to 4, and the last row gets no separator line.
        f[i] = new FilaDePaso(i + 1, titulos[i], i < 3, caja);
        filas_[i] = f[i];
        pasos->addWidget(f[i]);
    }
    pasos->addStretch(1);
    fila->addLayout(pasos, 1);
    cuerpo()->addWidget(caja);

    elegir_ = new Inicio::Boton(QStringLiteral("Elegir…"), Inicio::Boton::Estilo::normal, Inicio::Boton::Talla::s,
                                std::nullopt, f[0]);
    f[0]->control->addWidget(elegir_);
    f[0]->control->addStretch(1);
    // pedirArchivo is captured by value because the constructor's parameter is gone by the time of
    // the click.
    connect(elegir_, &::Boton::pulsado, this, [this, &modelo, pedirArchivo] {
        const QString ruta = pedirArchivo(this);
        // An empty path means the panel was cancelled, and the image already chosen stays.
        if (!ruta.isEmpty())
            modelo.elegirImagenDelPlano(ruta);
    });

    f[1]->explicacion->setText(Idioma::traducir(QStringLiteral("Una pared o una cota escrita. Arrastra los dos círculos.")));
    f[1]->control->addWidget(new Inicio::Rotulo(Idioma::traducir(QStringLiteral("miden")), 11, QFont::Normal,
                                                Inicio::de(Fichas::texto3()), f[1]));
    f[1]->control->addSpacing(8);
    // A distance is a length above zero a building can have: anything else keeps the
    // previous one.
    distancia_ = new CampoNumerico(modelo.metrosEntrePuntos(), QStringLiteral("m"), 2, 76, f[1]);
    distancia_->setRango(Rangos::distanciaEnElPlano);
    distancia_->edicion()->setAccessibleName(Idioma::traducir(titulos[1]));
    f[1]->control->addWidget(distancia_);
    f[1]->control->addStretch(1);
    connect(distancia_, &CampoNumerico::confirmado, this, &ModalImportar::tomarDistancia);

    // The slider covers -15 to 15 degrees, so a model value of 20 would be shown as 15.
    giro_ = new Deslizador(std::clamp(modelo.giro(), -15.0, 15.0), -15, 15, f[2]);
    giro_->setAccessibleName(Idioma::traducir(titulos[2]));
    f[2]->control->addWidget(giro_);
    connect(giro_, &Deslizador::valorCambiado, this, [&modelo](double grados) {
        // A change under 0.005 degrees is dropped. refrescar() sets the slider from the model, and
        // this test keeps such an update from being sent back as a new rotation: 1.234 against
        // 1.236 differs by 0.002 and stops here.
        if (std::abs(modelo.giro() - grados) >= 0.005)
            modelo.ponerGiro(grados);
    });
    // An empty row would cap the text column's width at nothing.
    f[3]->control->addStretch(1);
    f[3]->explicacion->setText(
        Idioma::traducir(QStringLiteral("En la capa «Plano de fondo», con 40 % de opacidad. Dibujas encima.")));

    ponerNota(Idioma::traducir(QStringLiteral("Formatos: PDF · JPG · PNG · HEIC")));
    connect(agregarBoton(QStringLiteral("Cancelar"), Inicio::Boton::Estilo::normal), &::Boton::pulsado, this,
            [&modelo] { modelo.ponerPaso(InicioFacade::Paso::plantilla); });
    poner_ = agregarBoton(QStringLiteral("Poner de fondo"), Inicio::Boton::Estilo::acento, true);
    connect(poner_, &::Boton::pulsado, this, [this, &modelo] {
        // A distance still being typed is committed as leaving the field does.
        if (distancia_->edicion()->hasFocus())
            distancia_->edicion()->clearFocus();
        // This has to follow the commit above, so that the plan is placed with the distance just
        // typed if the model accepted it.
        modelo.ponerDeFondo();
    });
    alCerrar = [&modelo] { modelo.ponerPaso(InicioFacade::Paso::plantilla); };

    // The three signals share one signature, which lets a single list hold them. Each one
    // refreshes the whole dialog, so no control needs an update path of its own.
    for (auto senal : {&InicioFacade::imagenDelPlanoCambio, &InicioFacade::giroCambio, &InicioFacade::metrosEntrePuntosCambio})
        connect(&modelo, senal, this, &ModalImportar::refrescar);
    // Sets the starting texts, badges and button, since no signal has fired yet.
    refrescar();
}

void ModalImportar::tomarDistancia(double metros)
{
    // The model may still refuse it; the field then shows the distance kept.
    if (!modelo.ponerMetrosEntrePuntos(metros))
        distancia_->setValor(modelo.metrosEntrePuntos());
}

// Copies the model's state into the widgets and keeps none of its own, so it can run again after
// any change.
void ModalImportar::refrescar()
{
    const bool hay = modelo.imagenDelPlano().has_value();
    // The cast holds because the constructor fills all four entries with FilaDePaso objects.
    const auto f = [this](int i) { return static_cast<FilaDePaso*>(filas_[i]); };
    f(0)->ponerHecho(hay);
    // The second step counts as done as soon as there is an image, whether or not the points were
    // moved.
    f(1)->ponerHecho(hay);
    // The path is read only when there is one, and just the file name is shown: "planos/casa.pdf"
    // reads "casa.pdf".
    f(0)->explicacion->setText(hay ? QFileInfo(*modelo.imagenDelPlano()).fileName()
                                   : Idioma::traducir(QStringLiteral("Un PDF o la foto del plano, aunque sea a mano.")));
    // The number replaces the placeholder after translation, so a translation must keep "%.1f" as
    // it is. A rotation of 2.34 reads "2.3".
    f(2)->explicacion->setText(Idioma::traducir(QStringLiteral("Girada %.1f°. Ajústala si salió chueca."))
                                   .replace(QStringLiteral("%.1f"), QString::asprintf("%.1f", modelo.giro())));
    distancia_->setValor(modelo.metrosEntrePuntos());
    giro_->setValor(std::clamp(modelo.giro(), -15.0, 15.0));
    poner_->setEnabled(hay);
}
