// Cover and summary pages.

#include "Pantallas/Informe/Contenidos.h"
#include "Dominio/Pasos/Nombres.h"
#include "Negocio/Estudio/Cifras.h"
#include "Negocio/Resultados/Hallazgos.h"

#include "Dominio/Comun/EnMedioDeFrase.h"
#include "Dominio/Tratamiento/Schroeder.h"
#include "Dominio/Acustica/Medidas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Informe/PaginaDelInforme.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

using namespace Papeleria;

namespace Contenidos {

namespace {

// Returns the Spanish text untranslated; the cover translates it. The switch has no default, and a
// value outside the enumerators falls through to the empty string.
QString lineaDelTrabajo(Trabajo trabajo)
{
    switch (trabajo) {
    case Trabajo::acondicionamiento: return QStringLiteral("Acondicionamiento acústico");
    case Trabajo::aislamientoAereo: return QStringLiteral("Aislamiento aéreo · ISO 16283-1");
    case Trabajo::impacto: return QStringLiteral("Ruido de impacto · ISO 16283-2");
    case Trabajo::oficinaAbierta: return QStringLiteral("Oficina abierta · ISO 3382-3");
    case Trabajo::prediccion: return QStringLiteral("Predicción de muro · ISO 12354");
    }
    return {};
}

} // namespace

// Writes the cover from top to bottom: kind of job, project name, use and volume, then the client,
// folio, date and author rows. Each call moves on from where the column stands, so the order of
// the calls is the layout.
void portada(Hoja& h)
{
    Columna& c = h.c;
    const Proyecto& p = h.e.proyecto;
    c.espacio(120);
    c.espacio(10);
    c.texto(Idioma::traducir(lineaDelTrabajo(p.trabajo)), sistema(12), Fichas::Papel::tinta2());
    c.espacio(10);
    c.texto(Nombres::delProyecto(p), sistema(34, QFont::DemiBold), Fichas::Papel::tinta());
    c.espacio(10);
    c.texto(Idioma::formato(QStringLiteral("%@ · %@"),
                            {Idioma::traducir(nombreDeUso(p.uso)), Formato::m3(Acustica::volumen(p.recinto()), 1)}),
            sistema(13), Fichas::Papel::tinta2());
    c.espacio(10 + 60 + 10);
    // A project without a client shows a dash, as does the folio row below when there is no
    // quotation.
    c.fila(QStringLiteral("Cliente"), TalCual{p.cliente.isEmpty() ? QStringLiteral("—") : Nombres::delCliente(p)});
    c.espacio(10);
    c.fila(QStringLiteral("Folio"), TalCual{h.e.cotizacion ? h.e.cotizacion->folio : QStringLiteral("—")});
    c.espacio(10);
    c.fila(QStringLiteral("Fecha"), Formato::fechaConAno(h.e.hoy));
    c.espacio(10);
    // An empty signature in the settings falls back to the brand the page carries.
    c.fila(QStringLiteral("Preparó"), TalCual{h.e.ajustes.marcaFirma.isEmpty() ? h.pagina.marca() : h.e.ajustes.marcaFirma});
}

namespace {

// A finding keeps its cause and action as the analysis wrote them; they are shown in the
// interface language where the tables hold them or their format.
QString enElIdioma(const QString& guardado)
{
    return Resultados::enElIdioma(guardado);
}

} // namespace

// Turns a finding into one sentence for the client, in the interface language. Values are passed
// in the order of the placeholders, so a reworded sentence must keep that order.
QString fraseCliente(const Hallazgo& hallazgo)
{
    const QString causa = enElIdioma(hallazgo.causa);
    // Only the `modo` and `rebote` sentences use the frequency; the other types may leave it
    // empty.
    const double f = hallazgo.frecuencia.value_or(0);
    switch (hallazgo.tipo) {
    case Hallazgo::Tipo::modo:
        // The unit of `magnitud` depends on the type: decibels here, written with their sign (8
        // gives +8), and centimetres for `escuchaFueraDeEje`.
        return conValores(QStringLiteral("El cuarto retumba en %.0f Hz (%+.0f dB): %@."),
                          {numero(f), numero(hallazgo.magnitud), causa});
    case Hallazgo::Tipo::rebote:
        return conValores(QStringLiteral("En %.0f Hz se pierde el sonido: %@."), {numero(f), causa});
    case Hallazgo::Tipo::ecoFlotante:
        return Idioma::formato(QStringLiteral("Hay eco entre los muros de los lados: %@."), {causa});
    case Hallazgo::Tipo::escuchaFueraDeEje:
        return conValores(QStringLiteral("La silla está %.0f cm fuera del centro de las bocinas."),
                          {numero(hallazgo.magnitud)});
    case Hallazgo::Tipo::ruido:
        return Idioma::formato(QStringLiteral("El cuarto tiene ruido de fondo: %@."), {causa});
    }
    return {};
}

// Opens with one sentence comparing the measured time with the goal, lists each finding with its
// action, and closes with the low-frequency note.
void resumen(Hoja& h)
{
    Columna& c = h.c;
    const Proyecto& p = h.e.proyecto;
    c.titulo(QStringLiteral("Lo que encontramos"), QStringLiteral("De la medición a lo que se hace"));

    // This sentence stays unless bands 3 and 4 both have a value; one of them alone is not enough
    // for a headline figure.
    QString frase = Idioma::traducir(QStringLiteral("El cuarto todavía no se mide."));
    if (h.e.medido && h.e.medido->size() > 4 && (*h.e.medido)[3] && (*h.e.medido)[4]) {
        // The headline is the plain mean of the two bands: 0.5 s and 0.7 s give 0.60 s.
        const double media = (*(*h.e.medido)[3] + *(*h.e.medido)[4]) / 2;
        // One of the two bands read by its T30 is enough to mark the whole mean.
        const bool conT30 = h.e.medidoConT30.size() > 4 && (h.e.medidoConT30[3] || h.e.medidoConT30[4]);
        // Both texts take the same three values in the same order, so only the wording changes
        // with `objetivoAjustado`.
        frase = conValores(Cifras::objetivoAjustado(p, h.e.ajustes)
                               ? QStringLiteral("El cuarto tarda %.2f s en apagarse; para una %@ de su volumen se busca %.2f s.")
                               : QStringLiteral("El cuarto tarda %.2f s en apagarse; para una %@ se busca %.2f s."),
                           {numero(media), Idioma::enMedioDeFrase(Idioma::traducir(nombreDeUso(p.uso))), numero(h.e.objetivo.t)});
        // A mid band read by its T30 is said, as every headline says it.
        if (conT30)
            frase = Idioma::hecho(frase + QStringLiteral(" (T30)"));
    }
    c.texto(Idioma::traducir(frase), sistema(11), Fichas::Papel::tinta());

    for (const Hallazgo& hallazgo : p.hallazgos) {
        c.espacio(8);
        // A finding stays whole on one sheet: its text is laid out once to be measured.
        const auto escribir = [&](QPainter& pintor, QPointF esquina, int hoja) {
            // The 13 points on the left leave room for the dot. The area is made 1e6 high so that
            // the text finds no sheet end inside it, and the width is held at zero or more.
            Columna texto(pintor, QRectF(esquina.x() + 13, esquina.y(), std::max(0.0, c.ancho() - 13), 1e6), hoja);
            texto.texto(Idioma::traducir(fraseCliente(hallazgo)), sistema(11, QFont::Medium), Fichas::Papel::tinta());
            texto.espacio(2);
            texto.texto(Idioma::formato(QStringLiteral("Qué se hace: %@."), {enElIdioma(hallazgo.accion)}), sistema(10),
                        Fichas::Papel::tinta2());
            // The height used, which is what the measuring pass needs.
            return texto.y() - esquina.y();
        };
        // Measuring pass at the current position; nothing is meant to be drawn yet.
        const double alto = escribir(c.pintor(), QPointF(c.izquierda(), c.y()), Columna::soloMedir);
        // The block is given the measured height and draws at the corner it receives, which need
        // not be the one measured at.
        c.bloque(alto, [&](QPainter& pintor, QPointF esquina) {
            // The dot changes pen and brush, so the painter's state is put back before the text is
            // written.
            pintor.save();
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(marca());
            pintor.drawEllipse(QRectF(esquina.x(), esquina.y() + 5, 5, 5));
            pintor.restore();
            // The same lambda writes and measures, so a change to the text or its spacing changes
            // the reserved height too.
            escribir(pintor, esquina, 0);
        });
    }

    c.espacio(8);
    // A Schroeder limit that is not finite is passed as an empty value and never reaches
    // `schroederEnHercios`.
    c.nota(conValores(QStringLiteral("Debajo de %.0f Hz mandan los modos del cuarto: ahí no se promete una cifra."),
                      {numero(std::isfinite(h.e.schroeder)
                                  ? std::optional(double(Tratamiento::schroederEnHercios(h.e.schroeder)))
                                  : std::nullopt)}),
           8);
}

} // namespace Contenidos
