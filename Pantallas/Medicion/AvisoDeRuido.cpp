/*
 * Predicts for each band how far the sweep would stand above the last measured noise, and offers
 * the ways on. margenesDe feeds cortasDe, which feeds subtituloDe, and each reads the model and
 * the settings anew, so no margin is kept outside the bars. Changes in the study, the sweep level
 * or the settings run refrescar, which rewrites the texts and brings the bars into line. Going on,
 * raising the level and closing all end in seguirConLaToma, while repeating starts a new noise
 * measurement.
 */
#include "Pantallas/Medicion/AvisoDeRuido.h"

#include "Dominio/Comun/Bandas.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Nucleo/Audio/Tomador.h"
#include "Pantallas/Medicion/Tomas.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QVBoxLayout>

#include <cmath>

namespace {

double requerido()
{
    return Ajustes::compartidos().d().exigencia.margenT20;
}

const QString explicacion = QStringLiteral(
    "La rayita vertical es el **mínimo de la ISO 3382-2 para T20**. Donde no llega, seguramente es el aire acondicionado o "
    "la calle. Tienes tres salidas y ninguna invalida el trabajo — solo hay que decirlo en el informe.");

std::vector<double> margenesDe(EstudioFacade& modelo)
{
    const Proyecto* p = modelo.proyecto();
    std::vector<double> m;
    // Without a project or a noise the list is empty, and so there are no short bands and no bars.
    if (!p || p->ruidos.empty())
        return m;
    const double S = Ajustes::compartidos().d().nivelDelBarrido, L = modelo.tomador().nivelDelBarrido();
    // With S = 75, L = -12 and a noise of 30 dB the margin is 75 - 12 + 3 - 30 = 36 dB. The loop
    // also stops at the number of known bands, since the index later picks a label.
    for (size_t i = 0; i < p->ruidos.back().dB.size() && i < size_t(Bandas::cuantas); ++i)
        m.push_back(S + L + 3 - p->ruidos.back().dB[i]);
    return m;
}

std::vector<int> cortasDe(EstudioFacade& modelo)
{
    std::vector<int> c;
    const auto m = margenesDe(modelo);
    // Gives band indices, not frequencies. A band that just meets the minimum is not short: for a
    // minimum of 35, margins of 36, 35 and 34 give only index 2.
    for (size_t i = 0; i < m.size(); ++i)
        if (m[i] < requerido())
            c.push_back(int(i));
    return c;
}

QString subtituloDe(EstudioFacade& modelo)
{
    const auto c = cortasDe(modelo);
    // The labels carry their own unit ("8 kHz"); with no short band the sentence names none.
    return Idioma::formato(QStringLiteral("A %@ no se llega a los %lld dB de margen que pide la norma."),
                           {c.empty() ? QStringLiteral(" Hz") : listaDeBandas(c), qint64(requerido())});
}

} // namespace

AvisoDeRuido::AvisoDeRuido(EstudioFacade& modelo, QWidget* padre)
    : Modal(QStringLiteral("info"), QStringLiteral("Hay demasiado ruido para medir"), subtituloDe(modelo), 620, true, padre),
      modelo_(modelo), seguir_(new Boton(QStringLiteral("Medir de todas formas"), Boton::Estilo::normal)),
      subir_(new Boton(QString(), Boton::Estilo::normal)),
      repetir_(new Boton(QStringLiteral("Apagar el clima y repetir"), Boton::Estilo::acento)),
      rotulo_(new Versalitas(QString(), 9.5, Fichas::texto3(), 0.07))
{
    // The heading's subtitle follows the bands and the levels.
    for (Texto* t : findChildren<Texto*>())
        if (!subtitulo_ && t->fuente() == subtituloDe(modelo))
            subtitulo_ = t;

    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(18, 18, 18, 18);
    columna->setSpacing(4);
    columna->addWidget(rotulo_);
    columna->addSpacing(8);
    // A nested layout holds the place between the label and the note, so bars added later land
    // there.
    lista_ = new QVBoxLayout;
    lista_->setSpacing(4);
    columna->addLayout(lista_);
    auto* nota = new Nota(explicacion);
    nota->setEstilo(11.5);
    nota->setColor(Fichas::texto2());
    nota->setWordWrap(true);
    columna->addSpacing(10);
    columna->addWidget(nota);
    setCuerpo(cuerpo);

    for (Boton* b : {seguir_, subir_, repetir_})
        agregarBoton(b);
    // Three small buttons, whole: the card is a little wider than the text alone needs
    // so that none of their labels is cut.
    forzarTallaDeBoton(pie(), Boton::Talla::s);
    connect(seguir_, &Boton::pulsado, this, [this] { modelo_.seguirConLaToma(); });
    // Closing the dialog counts as measuring anyway.
    connect(this, &Modal::cerrar, this, [this] { modelo_.seguirConLaToma(); });
    connect(subir_, &Boton::pulsado, this, [this] {
        Tomador& t = modelo_.tomador();
        // Capped at 0: from -12 the level goes to -6, from -4 only to 0. subida announces the same
        // step.
        t.setNivelDelBarrido(std::min(t.nivelDelBarrido() + 6, 0.0));
        modelo_.seguirConLaToma();
    });
    connect(repetir_, &Boton::pulsado, this, [this] {
        // The current take screen is cleared before the measurement without air conditioning
        // begins.
        modelo_.ponerPantallaDeToma(std::nullopt);
        modelo_.empezarRuido(RuidoDeFondo::Condicion::sinClima);
    });
    // Esc is the study window's: it clears the take state without going on.
    barra()->setAtajoEsc(false);
    for (auto senal : {&EstudioFacade::abiertosCambio, &EstudioFacade::activoIDCambio})
        connect(&modelo, senal, this, &AvisoDeRuido::refrescar);
    connect(&modelo.tomador(), &Tomador::nivelDelBarridoCambio, this, &AvisoDeRuido::refrescar);
    connect(&Ajustes::compartidos(), &Ajustes::cambio, this, &AvisoDeRuido::refrescar);
    refrescar();
}

std::vector<double> AvisoDeRuido::margenes() const
{
    return margenesDe(modelo_);
}

std::vector<int> AvisoDeRuido::cortas() const
{
    return cortasDe(modelo_);
}

QString AvisoDeRuido::titulo() const
{
    return Idioma::traducir(QStringLiteral("Hay demasiado ruido para medir"));
}

QString AvisoDeRuido::subtitulo() const
{
    return subtituloDe(modelo_);
}

qint64 AvisoDeRuido::subida() const
{
    // At -12 it offers 6, at -4 it offers 4. At 0 there is nothing left to raise, and refrescar
    // disables the button.
    return qint64(std::round(std::min(-modelo_.tomador().nivelDelBarrido(), 6.0)));
}

void AvisoDeRuido::refrescar()
{
    if (subtitulo_)
        subtitulo_->setTexto(subtitulo());
    const Proyecto* p = modelo_.proyecto();
    const qint64 nc = p && !p->ruidos.empty() ? p->ruidos.back().nc : 0;
    rotulo_->setTexto(Idioma::formato(QStringLiteral("Margen sobre el ruido, por banda · medido ahora mismo · NC-%lld"), {nc}));
    const auto m = margenes();
    // Rows are kept and updated in place; only a change in the number of bands adds or drops some.
    while (barras_.size() > m.size()) {
        // Deleting a widget also takes it out of its layout and its parent.
        delete barras_.back();
        barras_.pop_back();
    }
    for (size_t i = 0; i < m.size(); ++i) {
        if (i == barras_.size()) {
            barras_.push_back(new BarraDeMargen(Bandas::rotulo(int(i)), m[i], requerido(), 60));
            lista_->addWidget(barras_.back());
        }
        // Runs for old and new bars alike, as both the margin and the minimum can change while the
        // number of bands stays the same.
        barras_[i]->setValor(m[i]);
        barras_[i]->setMinimo(requerido());
    }
    subir_->setTitulo(Idioma::formato(QStringLiteral("Subir el nivel %lld dB"), {subida()}));
    subir_->setEnabled(modelo_.tomador().nivelDelBarrido() < 0);
    // The number of bars and the length of the texts may have changed the size the card needs.
    adjustSize();
}
