/*
 * Shows a fixed message over two buttons and turns clicks and keys into the two callbacks it was
 * given; it never closes itself. The tile, the wash and the focus ring are painted by the panel,
 * while the texts and the footer are child widgets in a layout, so both sides have to agree on the
 * same measures. The static buscarCalibracion is independent of any panel: it picks a file, tries
 * to apply it and reports a refusal.
 */
#include "Pantallas/Inicio/PrimeraVez.h"
#include "SistemaDeDiseno/BucleAnidado.h"
#include "SistemaDeDiseno/Componentes/Accesible.h"

#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Inicio/Piezas.h"
#include "SistemaDeDiseno/Componentes/Componente.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "SistemaDeDiseno/Primario.h"

#include <QAccessibleWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Shared by the layout, the painting and the mouse handlers, so the drawn footer line and the edge
// of the draggable area stay together.
constexpr int altoDelPie = 50;

// The tile's square, centred across: at a width of 520 it starts at (520 - 76) / 2 = 222.
QRectF teja(const QWidget& w)
{
    return {(w.width() - 76) / 2.0, 48, 76, 76};
}

} // namespace

PrimeraVez::PrimeraVez(std::function<void()> buscar, std::function<void()> despues, QWidget* padre)
    : QWidget(padre), buscar_(std::move(buscar)), despues_(std::move(despues))
{
    resize(520, 334);
    // It holds the focus as it opens, so that a first Space or Return chooses nothing;
    // Tab goes to its two buttons only.
    setFocusPolicy(Qt::ClickFocus);
    // Read as what it is, by its heading and its sentence.
    Accesible::leerConLecturas<PrimeraVez, QAccessible::Dialog>();
    auto* capa = new QVBoxLayout(this);
    // The top margin of 48 + 76 + 38 = 162 keeps the heading clear of the tile, which is painted
    // and so unknown to the layout. The 48 and 76 repeat the numbers in teja and must change with
    // them.
    capa->setContentsMargins(34, 48 + 76 + 38, 34, 0);
    capa->setSpacing(0);
    auto* titulo = new Inicio::Rotulo(Idioma::traducir(QStringLiteral("Su archivo de calibración")), 19, QFont::DemiBold,
                                      Inicio::de(Fichas::texto()), this);
    titulo->setAlignment(Qt::AlignHCenter);
    capa->addWidget(titulo);
    // The accessible name and description are taken from the labels, so what is read aloud is the
    // translated text on screen.
    setAccessibleName(titulo->text());
    capa->addSpacing(12);
    auto* texto = new Inicio::Rotulo(
        Idioma::traducir(QStringLiteral("Cada UMIK trae un archivo con su número de serie. Sin él la lectura se corre varios "
                                        "decibeles en los extremos, que es justo donde están los problemas del recinto.")),
        12, QFont::Normal, Inicio::de(Fichas::texto2()), this);
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignHCenter);
    setAccessibleDescription(texto->text());
    capa->addWidget(texto);
    capa->addStretch(1);

    auto* pie = new QWidget(this);
    pie->setFixedHeight(altoDelPie);
    auto* fila = new QHBoxLayout(pie);
    fila->setContentsMargins(0, 0, -20, 0);
    fila->addStretch(1);
    auto* luego = new Inicio::Boton(QStringLiteral("Después"), Inicio::Boton::Estilo::normal, Inicio::Boton::Talla::m,
                                    std::nullopt, pie);
    auto* archivo = new Inicio::Boton(QStringLiteral("Buscar el archivo"), Inicio::Boton::Estilo::acento,
                                      Inicio::Boton::Talla::m, std::nullopt, pie);
    fila->addWidget(luego);
    fila->addWidget(archivo);
    capa->addWidget(pie);
    // Either callback may be empty; its button then does nothing.
    connect(luego, &::Boton::pulsado, this, [this] {
        if (despues_)
            despues_();
    });
    connect(archivo, &::Boton::pulsado, this, [this] {
        if (buscar_)
            buscar_();
    });
}

bool PrimeraVez::buscarCalibracion(QWidget* sobre, Ajustes& ajustes, const std::function<QString(QWidget*)>& elegir)
{
    // The extensions are listed in both cases for file systems and dialogs that tell them apart.
    // The second filter admits any file, so the choice still has to be checked below. An empty
    // path means that nothing was chosen.
    const QString ruta =
        elegir ? elegir(sobre)
               : BucleAnidado::archivoParaAbrir(
                   sobre, Idioma::traducir(QStringLiteral("El archivo de calibración de tu micrófono (viene con su número de serie)")),
                   Pedidos::carpetaDeInicio(), QStringLiteral("%1 (*.txt *.cal *.frd *.TXT *.CAL *.FRD);;%2 (*)")
                                  .arg(Idioma::traducir(QStringLiteral("Calibración")), Idioma::traducir(QStringLiteral("Todo"))));
    if (ruta.isEmpty())
        return false;
    // This one call both judges the file and puts it in force; the alert below is reached only
    // when it answers false.
    if (InicioFacade::usarCalibracion(ruta, ajustes))
        return true;
    // Created without texts, which are set afterwards through TextoPlano: by default QMessageBox
    // may read a text as markup, and this one includes a file name.
    BucleAnidado::Vigilado<QMessageBox> alerta(
        new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok, BucleAnidado::ventanaDe(sobre)));
    TextoPlano::ponerTextos(
        *alerta, Idioma::formato(QStringLiteral("%@ no parece un archivo de calibración"), {QFileInfo(ruta).fileName()}),
        Idioma::traducir(
            QStringLiteral("Debe traer una línea por frecuencia con su corrección en dB, como el .txt que viene con el UMIK. "
                           "Puedes buscar otro o seguir sin él.")));
    alerta.ejecutar();
    // The caller gets the same answer as for a cancelled choice; the user has already been told
    // why.
    return false;
}

void PrimeraVez::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // A focus already placed in the window is left alone, so showing the panel again does not
    // steal it.
    if (!window()->focusWidget())
        setFocus(Qt::OtherFocusReason);
}

void PrimeraVez::focusInEvent(QFocusEvent* evento)
{
    // Remembers how the focus arrived. It need not be cleared when the focus leaves, because
    // conAnillo also asks hasFocus; focusOutEvent only repaints to remove the ring.
    anillo_ = Dibujo::focoDelTeclado(evento);
    update();
    QWidget::focusInEvent(evento);
}

void PrimeraVez::focusOutEvent(QFocusEvent* evento)
{
    update();
    QWidget::focusOutEvent(evento);
}

void PrimeraVez::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Fichas::panel().actual());
    // The wash ends where the footer begins: at a height of 334 it fades out at 284.
    QLinearGradient lavado(0, 0, 0, height() - altoDelPie);
    lavado.setColorAt(0, Fichas::tinta(0.035).actual());
    lavado.setColorAt(1, Qt::transparent);
    p.fillRect(QRectF(0, 0, width(), height() - altoDelPie), lavado);
    p.fillRect(QRectF(0, height() - altoDelPie, width(), 1), Fichas::filete().actual());

    const quint32 base = Fichas::primario().base();
    // The lambda holds `base` by reference, which is valid because actual() resolves the colour
    // within this same statement.
    const QColor relleno = Fichas::dinamico([&](bool claro) {
                               return Fichas::rgb(claro ? Primario::mezclar(base, 0xFFFFFF, 0.88) : Fichas::primario().hondo());
                           }).actual();
    const QRectF caja = teja(*this);
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawRoundedRect(caja, 17, 17);
    p.setPen(QPen(Fichas::rgb(base, 0.38), 1));
    p.setBrush(Qt::NoBrush);
    // The outline is inset by half its pen width and its radius shrinks by the same 0.5, from 17
    // to 16.5, so its curve stays parallel to the tile's edge.
    p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), 16.5, 16.5);
    Inicio::pintarIcono(p, Icono::importar, caja, 34, Fichas::rgb(base));
    // The focus is the panel's own: the ring goes round what it says, above the footer.
    if (conAnillo())
        Dibujo::pintarFoco(p, QRectF(6, 6, width() - 12, height() - altoDelPie - 12), 10);
}

// At a height of 334, presses above y 284 start a move and the footer is left out. The native
// handle belongs to the top-level window and may be null before that window is created, hence the
// test.
void PrimeraVez::mousePressEvent(QMouseEvent* evento)
{
    // The upper area moves the window, as a title bar would.
    if (evento->button() == Qt::LeftButton && evento->position().y() < height() - altoDelPie)
        if (QWindow* ventana = window()->windowHandle())
            ventana->startSystemMove();
}

void PrimeraVez::mouseDoubleClickEvent(QMouseEvent* evento)
{
    // The same boundary as for dragging, so a double click in the footer changes nothing.
    if (evento->position().y() >= height() - altoDelPie)
        return;
    QWidget* ventana = window();
    ventana->isMaximized() ? ventana->showNormal() : ventana->showMaximized();
}

void PrimeraVez::keyPressEvent(QKeyEvent* evento)
{
    // Escape does what the skip button does, and Return or Enter what the file button does. When
    // the matching callback is empty, the key falls through to the base class like any other, so
    // the parent can have it.
    if (evento->key() == Qt::Key_Escape && despues_)
        despues_();
    else if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && buscar_)
        buscar_();
    else
        QWidget::keyPressEvent(evento);
}
