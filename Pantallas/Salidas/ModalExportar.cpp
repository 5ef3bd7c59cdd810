/*
 * Lets the user choose how the report is exported, see its pages small and save it as a PDF. The
 * model holds the options, the progress and whether the dialog is shown; the controls write to it
 * through cambiarOpcion, and its signals run refrescar, which copies the state back into the
 * controls and brings the thumbnails up to date. Saving asks for a path first and then leaves the
 * work to the model, whose progress returns by the same signals.
 */
#include "Pantallas/Salidas/ModalExportar.h"

#include "Dominio/Pasos/Nombres.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Comun/Pedidos.h"
#include "Pantallas/Salidas/Miniaturas.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/BucleAnidado.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The one path asker shared by every export dialog, built on first use. While it is empty,
// pedirYGuardar falls back to the system's file dialog.
ModalExportar::PedirRuta& pedirRuta()
{
    static ModalExportar::PedirRuta pedir;
    return pedir;
}

QString pedirAlSistema(QWidget* padre, const QString& propuesto)
{
    return BucleAnidado::archivoParaGuardar(padre, Idioma::traducir(QStringLiteral("Guardar el PDF")),
                                            Pedidos::enLaCarpetaDeInicio(propuesto), QStringLiteral("PDF (*.pdf)"));
}

QString nombreDelTrabajo(Trabajo trabajo)
{
    switch (trabajo) {
    case Trabajo::acondicionamiento: return QStringLiteral("Acondicionar un recinto");
    case Trabajo::aislamientoAereo: return QStringLiteral("Aislamiento aéreo");
    case Trabajo::impacto: return QStringLiteral("Ruido de impacto");
    case Trabajo::oficinaAbierta: return QStringLiteral("Oficina abierta");
    case Trabajo::prediccion: return QStringLiteral("Predicción de muro");
    }
    return {};
}

// The options column: the card less its margins, the thumbnails and the gap.
constexpr int anchoDeOpciones = 660 - 2 * 18 - 261 - 20;

// One option row: title and description on the left, the control on the right, a
// hairline below.
QWidget* opcion(const QString& titulo, Texto** descripcion, const QString& texto, QWidget* control)
{
    // The control is called by the option's title.
    control->setAccessibleName(Idioma::traducir(titulo));
    auto* fila = new QWidget;
    auto* exterior = new QVBoxLayout(fila);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->setSpacing(0);
    auto* l = new QHBoxLayout;
    l->setContentsMargins(0, 10, 0, 10);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(3);
    auto* t = new Texto(titulo, 12.5, QFont::Medium);
    t->setColor(Fichas::texto());
    textos->addWidget(t);
    if (!texto.isEmpty()) {
        // The column is 660 - 36 - 261 - 20 = 343 wide, so beside a control 60 wide the
        // description gets 343 - 10 - 60 = 273.
        auto* d = new Texto(texto, 11);
        d->setColor(Fichas::texto2());
        d->setWordWrap(true);
        // A wrapped label in a row takes its height from a fixed width: the column's
        // width less the control and the spacer.
        d->setFixedWidth(anchoDeOpciones - 10 - control->sizeHint().width());
        textos->addWidget(d);
        // Written only when the row has a description: with an empty text no label is made and the
        // caller's pointer stays as it was.
        if (descripcion)
            *descripcion = d;
    }
    l->addLayout(textos, 1);
    l->addSpacing(10);
    l->addWidget(control, 0, Qt::AlignTop);
    exterior->addLayout(l);
    exterior->addWidget(new Filete);
    return fila;
}

} // namespace

// Replaces the asker for all dialogs from the next save on; an empty function brings the system's
// dialog back.
void ModalExportar::ponerPedirRuta(PedirRuta pedir)
{
    pedirRuta() = std::move(pedir);
}

// With a version to quote, only the part of its name before the first " · " is used: "A · doble
// placa" gives "A", and a name without the separator is kept whole. Otherwise the kind of work is
// named. It reads its argument because the constructor calls it for the base class, before modelo_
// is set.
QString ModalExportar::subtitulo(const EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    const QString nombre = p ? Nombres::delProyecto(*p) : QString();
    if (const std::optional<Version> version = modelo.versionACotizar())
        return Idioma::formato(QStringLiteral("%@ · cotización %@ y todo lo que la sostiene."),
                               {nombre, version->nombre.section(QStringLiteral(" · "), 0, 0)});
    const QString trabajo = p ? Idioma::enMedioDeFrase(Idioma::traducir(nombreDelTrabajo(p->trabajo))) : QStringLiteral("informe");
    return Idioma::formato(QStringLiteral("%@ · %@ y cómo se midió."), {nombre, trabajo});
}

// The count is asked of Cifras and not taken from the thumbnails, which leave out the later sheets
// of a page.
QString ModalExportar::nota() const
{
    return Idioma::formato(QStringLiteral("%lld páginas"), {qlonglong(Cifras::hojasDelInforme(modelo_))});
}

ModalExportar::ModalExportar(EstudioFacade& modelo, QWidget* padre)
    : Inicio::Modal(Icono::export_, QStringLiteral("Exportar el informe"), subtitulo(modelo), 660, padre),
      modelo_(modelo)
{
    setObjectName(QStringLiteral("exportar"));
    // Closing only clears the model's flag, the same as the Cancelar button does, so both ways out
    // leave the same state.
    alCerrar = [this] { modelo_.ponerMostrandoExportar(false); };

    auto* cuerpo = new QWidget;
    auto* fila = new QHBoxLayout(cuerpo);
    fila->setContentsMargins(18, 18, 18, 18);
    fila->setSpacing(20);

    miniaturas_ = new QWidget;
    miniaturas_->setObjectName(QStringLiteral("miniaturas"));
    // Exactly three thumbnails of 81 with two gaps of 9: 243 + 18 = 261. The same 261 is
    // subtracted in anchoDeOpciones, so the two must change together.
    miniaturas_->setFixedWidth(261);
    auto* rejilla = new QGridLayout(miniaturas_);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setHorizontalSpacing(9);
    rejilla->setVerticalSpacing(12);
    fila->addWidget(miniaturas_, 0, Qt::AlignTop);

    auto* opciones = new QVBoxLayout;
    opciones->setSpacing(0);
    opciones->addWidget(new Versalitas(QStringLiteral("Opciones"), 10, Fichas::texto3(), 0.07));
    opciones->addSpacing(10);

    // These strings are stored in the options as they are and compared literally when the
    // thumbnails are drawn; changing "Técnico" here alone would leave the previews in the client
    // variant.
    const QStringList paraQuien{QStringLiteral("Cliente"), QStringLiteral("Técnico")};
    QList<Opcion> quien;
    for (const QString& s : paraQuien)
        quien << Opcion{s, s};
    paraQuien_ = new Teclas(quien, modelo_.opcionesDelInforme().paraQuien);
    paraQuien_->setObjectName(QStringLiteral("paraQuien"));
    connect(paraQuien_, &Teclas::elegida, this,
            [this](const QVariant& v) { cambiarOpcion([&](auto& o) { o.paraQuien = v.toString(); }); });
    opciones->addWidget(opcion(QStringLiteral("Para quién"), nullptr,
                               QStringLiteral("El del cliente quita las fórmulas y deja las conclusiones."), paraQuien_));

    anexo_ = new Interruptor(modelo_.opcionesDelInforme().anexo);
    anexo_->setObjectName(QStringLiteral("anexo"));
    connect(anexo_, &Interruptor::encendidoCambiado, this,
            [this](bool si) { cambiarOpcion([&](auto& o) { o.anexo = si; }); });
    opciones->addWidget(opcion(QStringLiteral("Anexo con la norma"), nullptr,
                               QStringLiteral("Las tomas, sus márgenes y cómo se midió. Para un perito."), anexo_));

    firma_ = new Interruptor(modelo_.opcionesDelInforme().firma);
    firma_->setObjectName(QStringLiteral("firma"));
    connect(firma_, &Interruptor::encendidoCambiado, this,
            [this](bool si) { cambiarOpcion([&](auto& o) { o.firma = si; }); });
    // The row hands back its description label, since refrescar rewrites that text depending on
    // whether there is a quotation.
    opciones->addWidget(opcion(QStringLiteral("Tu firma"), &descripcionDeFirma_, QStringLiteral("Al pie del informe."), firma_));

    QList<Opcion> papeles;
    for (const QString& s : {QStringLiteral("Carta"), QStringLiteral("A4")})
        papeles << Opcion{s, s};
    papel_ = new Teclas(papeles, modelo_.opcionesDelInforme().papel);
    papel_->setObjectName(QStringLiteral("papel"));
    connect(papel_, &Teclas::elegida, this,
            [this](const QVariant& v) { cambiarOpcion([&](auto& o) { o.papel = v.toString(); }); });
    opciones->addWidget(opcion(QStringLiteral("Papel"), nullptr, {}, papel_));

    barra_ = new BarraDeAvance(0);
    barra_->setObjectName(QStringLiteral("avance"));
    opciones->addSpacing(12);
    opciones->addWidget(barra_);
    opciones->addStretch(1);
    fila->addLayout(opciones, 1);
    // Needs this-> because the local widget cuerpo hides the method of the same name.
    this->cuerpo()->addWidget(cuerpo);

    connect(agregarBoton(QStringLiteral("Cancelar"), ::Boton::Estilo::normal), &::Boton::pulsado, this,
            [this] { modelo_.ponerMostrandoExportar(false); });
    guardar_ = agregarBoton(QStringLiteral("Guardar el PDF"), ::Boton::Estilo::acento, true);
    guardar_->setObjectName(QStringLiteral("guardar"));
    connect(guardar_, &::Boton::pulsado, this, [this] { pedirYGuardar(); });

    for (auto senal : {&EstudioFacade::opcionesDelInformeCambio, &EstudioFacade::generandoPDFCambio,
                       &EstudioFacade::avanceDelPDFCambio, &EstudioFacade::abiertosCambio,
                       &EstudioFacade::activoIDCambio})
        connect(&modelo_, senal, this, &ModalExportar::refrescar);
    // Comes last because it touches the controls, the bar and the save button, all of which must
    // exist by now.
    refrescar();
}

// Copies the whole set of options, changes one and writes the set back, so the other choices are
// kept. The change runs before this returns, which is why the callers' lambdas may capture by
// reference.
void ModalExportar::cambiarOpcion(const std::function<void(EstudioFacade::OpcionesDelInforme&)>& cambio)
{
    EstudioFacade::OpcionesDelInforme o = modelo_.opcionesDelInforme();
    cambio(o);
    modelo_.ponerOpcionesDelInforme(o);
}

// Does nothing while a PDF is being made or without a project, whatever the button's state. An
// empty path means that no file was chosen, and nothing is saved.
void ModalExportar::pedirYGuardar()
{
    if (modelo_.generandoPDF() || !modelo_.proyecto())
        return;
    const PedirRuta& pedir = pedirRuta();
    const QString ruta = pedir ? pedir(this, modelo_.nombreDelInforme()) : pedirAlSistema(this, modelo_.nombreDelInforme());
    if (ruta.isEmpty())
        return;
    modelo_.guardarInforme(ruta);
}

// Runs on each connected signal, progress included, so it must stay cheap: the costly part,
// drawing the pages, is skipped in refrescarMiniaturas when names and variant are the same.
void ModalExportar::refrescar()
{
    const EstudioFacade::OpcionesDelInforme& o = modelo_.opcionesDelInforme();
    paraQuien_->setValor(o.paraQuien);
    anexo_->setEncendido(o.anexo);
    firma_->setEncendido(o.firma);
    papel_->setValor(o.papel);
    if (descripcionDeFirma_)
        descripcionDeFirma_->setTexto(modelo_.cotizacion() ? QStringLiteral("Al pie de la cotización.")
                                                          : QStringLiteral("Al pie del informe."));
    const bool generando = modelo_.generandoPDF();
    guardar_->setTitulo(generando ? QStringLiteral("Generando…") : QStringLiteral("Guardar el PDF"));
    guardar_->setActivo(!generando);
    const auto [hechas, total] = modelo_.avanceDelPDF();
    barra_->setVisible(generando);
    // 3 sheets done of 12 give 0.25; the cast avoids whole-number division, and a total of zero
    // shows an empty bar instead of dividing by it.
    barra_->setAvance(total > 0 ? double(hechas) / total : 0);
    setNota(nota());
    refrescarMiniaturas();
}

void ModalExportar::refrescarMiniaturas()
{
    const QStringList nombres = modelo_.paginasDelInforme();
    const bool tecnico = modelo_.opcionesDelInforme().paraQuien == QStringLiteral("Técnico");
    // Drawn again only when what they show changes, never in a paint.
    if (nombres == paginasMostradas_ && tecnico == tecnicoMostrado_ && !miniaturas_->findChildren<QWidget*>().isEmpty())
        return;
    paginasMostradas_ = nombres;
    tecnicoMostrado_ = tecnico;
    // The cast relies on the constructor having given miniaturas_ a QGridLayout.
    auto* rejilla = static_cast<QGridLayout*>(miniaturas_->layout());
    // takeAt hands over the layout item but not its widget, so each is disposed of separately. The
    // widget is hidden at once because deleteLater only acts back in the event loop, and the old
    // pictures would show among the new ones until then.
    while (QLayoutItem* item = rejilla->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const std::vector<QImage> imagenes =
        Miniaturas::dibujar(modelo_, nombres, tecnico, 81, std::max(1.0, devicePixelRatioF()));
    int altoDeFila = 0;
    for (size_t i = 0; i < imagenes.size(); ++i) {
        // Image and name are matched by position, which holds as long as dibujar returns one image
        // per name in the same order.
        auto* miniatura = new Miniaturas::Miniatura(imagenes[i], nombres[int(i)], {81, 105}, 10.5, 6, miniaturas_);
        altoDeFila = std::max(altoDeFila, miniatura->sizeHint().height());
        // Three to a row: the fifth picture, i = 4, goes to row 1, column 1.
        rejilla->addWidget(miniatura, int(i / 3), int(i % 3), Qt::AlignTop | Qt::AlignHCenter);
    }
    // The grid keeps room for the annex's page whether it is on or not: the dialog keeps
    // its height, so the switch just pressed and the save button stay under the pointer.
    const Proyecto* p = modelo_.proyecto();
    // True only while the annex is missing from the list; once its page is there it is already
    // counted in nombres.
    const bool anexoSumaPagina = p && p->trabajo == Trabajo::acondicionamiento
                              && !nombres.contains(QStringLiteral("Anexo ISO"));
    // Division rounded up. Three pages plus the reserved one give (3 + 1 + 2) / 3 = 2 rows, and
    // with the annex on, four pages give (4 + 0 + 2) / 3 = 2 as well.
    const int filas = (int(nombres.size()) + (anexoSumaPagina ? 1 : 0) + 2) / 3;
    // The empty row after the last takes the spare height, so the pictures stay together at the
    // top. Writing 0 to the rows before it clears the stretch left by an earlier, shorter grid.
    for (int f = 0; f <= filas; ++f)
        rejilla->setRowStretch(f, f == filas ? 1 : 0);
    // Two rows of 130 need 2 * 130 + 12 = 272. With no rows the height is 0, as the formula would
    // otherwise subtract a gap.
    miniaturas_->setMinimumHeight(filas > 0 ? filas * altoDeFila + (filas - 1) * rejilla->verticalSpacing() : 0);
}
