// The airborne and impact result cards: both rating families side by side, what the
// number means, the requirements, the per-band list and how the measurement was made.

#include "Pantallas/Aislamiento/FilasPro.h"
#include "Dominio/Aislamiento/NombreDelNumero.h"
#include "SistemaDeDiseno/Componentes/TextoPlano.h"
#include "Pantallas/Aislamiento/TarjetasPro.h"

#include "Dominio/Aislamiento/QueFalta.h"
#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Idioma.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Aislamiento/ExigenciasPro.h"
#include "Pantallas/Aislamiento/GraficaPro.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace TarjetasPro {

namespace {

// Read from the shared settings each time a card is built, so a card follows the family in force
// at that moment and doesn't store it.
bool esAstm()
{
    return Ajustes::compartidos().d().familiaDeNormas == FamiliaDeNormas::astm;
}

// Puts the two figures side by side with a rule between them. Both get stretch 1, so they share
// the fixed 96 px row evenly whatever the length of their numbers. The layout reparents both
// widgets and the rule to the returned row, which has no parent itself until the caller places it.
QWidget* cifras(QWidget* iso, QWidget* astm)
{
    auto* w = new QWidget;
    w->setFixedHeight(96);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(iso, 1, Qt::AlignVCenter);
    h->addWidget(new Filete(true));
    h->addWidget(astm, 1, Qt::AlignVCenter);
    return w;
}

// A missing rating becomes a dash, not a zero, because 0 would read as a real result.
QString figura(const std::optional<NumeroUnico>& n)
{
    return n ? QString::number(n->valor) : QStringLiteral("—");
}

// What a result card shows while there is no rating: the sentence saying what is missing and a
// button to the measurement view. The button's action holds the model by reference, so the model
// has to outlive the widget.
QWidget* vacio(EstudioFacade& modelo, const QString& nota)
{
    auto* b = new Bloque(QStringLiteral("Resultado"), true);
    b->agregar(new Nota(nota));
    b->agregar(botonDeVacio(QStringLiteral("Ir a medir"), [&modelo] { modelo.irAlPaso(Vista(Vista::medicion)); }));
    return b;
}

// The 13 px at the sides match the left and right margins of the band rows in curva, so text and
// rows line up. The caller picks the space above and below.
QWidget* nota(const QString& texto, int margen)
{
    auto* n = new Nota(texto);
    n->setContentsMargins(13, margen, 13, margen);
    return n;
}

// Returns null when the result carries no warning, so callers test the pointer before placing it
// in the column.
QWidget* preliminar(const std::optional<QString>& texto)
{
    if (!texto)
        return nullptr;
    auto* n = new Nota(*texto);
    n->setColor(Fichas::ambar());
    return n;
}

// Explains why the two airborne ratings differ, with d as DnT,w and n as NNIC. With d = 50 and n =
// 52 it says 2 points higher and adds the warning about contracts that quote NNIC or STC; with n =
// 49 it says 1 point lower and ends in a full stop.
QString comparacion(int d, int n)
{
    if (d == n)
        return QStringLiteral("Los dos salen de la misma curva y coinciden.");
    const int diferencia = std::abs(n - d);
    // The words for the unit and the direction are translated on their own before being inserted,
    // so a new language needs them as separate entries. The singular is used for a difference of
    // exactly 1.
    QString t = Idioma::formato(QStringLiteral("Los dos salen de **la misma curva**. NNIC sale %lld %@ %@ porque no mira "
                                               "debajo de 125 Hz"),
                                {qint64(diferencia), Idioma::traducir(diferencia == 1 ? QStringLiteral("punto") : QStringLiteral("puntos")),
                                 Idioma::traducir(n > d ? QStringLiteral("más alto") : QStringLiteral("más bajo"))});
    // The warning belongs to n > d alone: a lower NNIC does not make the wall look better than it
    // is.
    t += n > d ? Idioma::traducir(QStringLiteral(" — justo donde este muro peor se porta. Si el contrato dice NNIC o STC, el "
                                                 "muro parece mejor de lo que es."))
               : QStringLiteral(".");
    return t;
}

// Levels measured with no wall between them: the difference is shown as measured and no
// rating is given, since a single number here would read like a wall that is not there.
QWidget* sinMuro(const ResultadoAereo& r, const Proyecto& p, int pestana);

} // namespace

// Works through three cases in order: nothing measured on either side, named quantities or bands
// missing, and levels that are complete but give no curve to rate. A project without a measurement
// is treated as an empty one, so it lands in the first case.
QString faltaAerea(const Proyecto& p)
{
    const MedicionDeAislamiento m = p.aislamiento.value_or(MedicionDeAislamiento{});
    // Both lists have to be empty for this general message. With one side measured, the code goes
    // on to the detailed list, which can name what is still lacking.
    if (m.emisor.empty() && m.receptor.empty())
        return Idioma::traducir(QStringLiteral("Falta medir: el nivel en el emisor y en el receptor. El número sale solo "
                                               "cuando están las dos."));
    const std::vector<Aislamiento::FaltaParaCalificar> faltas = Aislamiento::faltaParaAereo(p);
    if (faltas.empty())
        return Idioma::traducir(QStringLiteral("Los niveles medidos no dan una curva que se pueda calificar."));
    // Without a reverberation the rating would be D_w; with one, DnT,w is what is missing.
    return Aislamiento::textoDeFalta(Idioma::traducir(m.reverberacion ? QStringLiteral("DnT,w") : QStringLiteral("D_w")),
                                     faltas);
}

// Same order of cases as faltaAerea, except that a single list of tapping levels decides whether
// anything has been measured.
QString faltaDeImpacto(const Proyecto& p)
{
    const MedicionDeImpacto m = p.impacto.value_or(MedicionDeImpacto{});
    if (m.golpes.empty())
        return Idioma::traducir(QStringLiteral("Falta medir el golpeteo abajo. El número sale en cuanto hay una posición "
                                               "de máquina."));
    const std::vector<Aislamiento::FaltaParaCalificar> faltas = Aislamiento::faltaParaImpacto(p);
    if (faltas.empty())
        return Idioma::traducir(QStringLiteral("Los niveles medidos no dan una curva que se pueda calificar."));
    // The symbol follows the data: with a reverberation the rating sought is the standardized
    // L'nT,w, without one it is L_i,w.
    return Aislamiento::textoDeFalta(
        Idioma::traducir(m.reverberacion ? QStringLiteral("L'nT,w") : QStringLiteral("L_i,w")), faltas);
}

// Lower is better here. 55 falls in the quiet group, 56 to 60 in the middle one, and from 61 up
// the sentence quotes the number itself.
QString veredictoDeImpacto(int l)
{
    if (l < 56)
        return Idioma::traducir(QStringLiteral("Las pisadas casi no llegan abajo."));
    if (l <= 60)
        return Idioma::traducir(QStringLiteral("Las pisadas se oyen abajo."));
    return Idioma::formato(QStringLiteral("%lld dB es mucho: las pisadas se oyen claro abajo."), {qint64(l)});
}

// Public door to comparacion, which lives in the unnamed namespace and can't be called from other
// source files.
QString comparacionAerea(int dntw, int nnic)
{
    return comparacion(dntw, nnic);
}

// Builds one row per third-octave band that has a value. Reference and limits may be empty, as
// sinMuro passes them: the rows then show the bare value, with no reference and no bound sign.
QWidget* curva(const Aislamiento::ListaDeTercios& valores, const Aislamiento::ListaDeTercios& referencia,
               const Aislamiento::Limites& limite, const QString& cota, const QString& textoDeNota)
{
    auto* b = new Bloque(QStringLiteral("Por tercio de octava"), true);
    b->contenido()->setSpacing(0);
    b->agregar(new Nota(textoDeNota));
    for (int i = 0; i < Tercios::cuantos; ++i) {
        // A band without a value gets no row at all. The object name below still uses the band
        // index, so names can skip numbers but keep pointing to the same band.
        const auto v = Aislamiento::enBanda(valores, i);
        if (!v)
            continue;
        auto* f = new QWidget;
        f->setObjectName(QStringLiteral("banda%1").arg(i));
        f->setFixedHeight(24);
        auto* h = new QHBoxLayout(f);
        h->setContentsMargins(13, 0, 13, 0);
        QWidget* rotulo = texto(Tercios::rotulo(i), 11, QFont::Normal, Fichas::texto2());
        rotulo->setFixedWidth(44);
        h->addWidget(rotulo);
        QString valor = QString::asprintf("%.1f", *v);
        // The size is checked first because the limits list can be shorter than the number of
        // bands. The sign comes from the caller: ≥ for airborne insulation, ≤ for impact level.
        if (size_t(i) < limite.size() && limite[size_t(i)])
            valor += QStringLiteral(" ") + cota;
        h->addWidget(texto(valor, 11, QFont::Medium, Fichas::texto()));
        h->addStretch();
        // The translated text is itself the printf format, so a translation has to keep exactly
        // one floating-point conversion such as %.0f. The temporary UTF-8 buffer lives until the
        // end of this expression, long enough for the call.
        if (const auto r = Aislamiento::enBanda(referencia, i))
            h->addWidget(texto(QString::asprintf(Idioma::traducir(QStringLiteral("ref %.0f")).toUtf8().constData(), *r),
                               10.5, QFont::Normal, Fichas::texto3()));
        // Bands from 100 to 3150 Hz, both ends included, count toward the single number. A row at
        // 80 or 4000 Hz is still listed but gets a help text saying it lies outside.
        const double fc = Tercios::centros[size_t(i)];
        if (fc < 100 || fc > 3150)
            TextoPlano::ponerAyuda(*f, Idioma::traducir(QStringLiteral("Fuera del rango del número único")));
        b->agregar(f);
    }
    return b;
}

// Lists what went into the measurement and which corrections were applied. It computes the result
// again from the project, because two details, the use of corners and the bands at the limit, are
// known to the result and not to the raw data.
QWidget* comoSeMidio(const Proyecto& p)
{
    auto* b = new Bloque(QStringLiteral("Cómo se midió"), true);
    b->contenido()->setSpacing(0);
    // Draws a rule before every row but the first, so the list neither starts nor ends with one.
    const auto filas = [b](std::initializer_list<std::pair<QString, QString>> lista) {
        bool primera = true;
        for (const auto& [etiqueta, valor] : lista) {
            if (!primera)
                b->agregar(new Filete);
            primera = false;
            b->agregar(new Renglon(etiqueta, valor, Fichas::texto()));
        }
    };
    const QString descontado = QStringLiteral("descontado"), sinDescontar = QStringLiteral("sin medir · sin descontar");
    const QString medida = QStringLiteral("medida"), sinMedir = QStringLiteral("sin medir · T0 = 0.5 s");
    // An empty limits list gives false, so the note about bound signs appears only when at least
    // one band carries one.
    const auto algunoAlLimite = [](const Aislamiento::Limites& l) { return std::any_of(l.begin(), l.end(), [](bool x) { return x; }); };
    // The kind of job is tested as well as the data, so a measurement of the other kind held by
    // the same project is not described here.
    if (p.trabajo == Trabajo::aislamientoAereo && p.aislamiento) {
        const MedicionDeAislamiento& m = *p.aislamiento;
        const auto r = Aislamiento::resultadoAereo(p);
        filas({{QStringLiteral("Posiciones en el emisor"), QString::number(m.emisor.size())},
               {QStringLiteral("Posiciones en el receptor"), QString::number(m.receptor.size())},
               {QStringLiteral("Esquinas (50–80 Hz)"),
                r && r->conEsquinas ? QString::number(m.esquinas.size()) : QStringLiteral("no hizo falta")},
               {QStringLiteral("Ruido de fondo"), m.ruido ? descontado : sinDescontar},
               {QStringLiteral("Reverberación del receptor"), m.reverberacion ? medida : sinMedir}});
        if (r && algunoAlLimite(r->alLimite))
            b->agregar(new Nota(QStringLiteral("Las bandas con **≥** quedaron a menos de 6 dB del ruido de fondo: el "
                                               "aislamiento real es igual o mayor, como pide la norma.")));
    }
    if (p.trabajo == Trabajo::impacto && p.impacto) {
        const MedicionDeImpacto& m = *p.impacto;
        // Several levels can share one machine position, so distinct positions are counted: levels
        // at 1, 1 and 2 make two positions.
        std::set<qint64> posiciones;
        for (const NivelMedido& n : m.golpes)
            posiciones.insert(n.posicion);
        const auto r = Aislamiento::resultadoImpacto(p);
        filas({{QStringLiteral("Posiciones de máquina"), QString::number(posiciones.size())},
               {QStringLiteral("Ruido de fondo"), m.ruido ? descontado : sinDescontar},
               {QStringLiteral("Reverberación abajo"), m.reverberacion ? medida : sinMedir}});
        if (r && algunoAlLimite(r->alLimite))
            b->agregar(new Nota(QStringLiteral("Las bandas con **≤** quedaron a menos de 6 dB del ruido de fondo: el nivel "
                                               "real es igual o menor, como pide la norma.")));
    }
    b->agregar(new Nota(QStringLiteral("La reverberación se mide por octava con el barrido de siempre; cada tercio toma la de "
                                       "su octava.")));
    return b;
}

namespace {

// Follows the same tab numbers as aereo: 1 is the curve, 0 the result, anything else how it was
// measured. The curve uses the uncorrected differences r.d, with no reference contour, since there
// is no rating to derive one from.
QWidget* sinMuro(const ResultadoAereo& r, const Proyecto& p, int pestana)
{
    QWidget* w = columna();
    if (pestana == 1) {
        poner(w, curva(r.d, {}, {}, QString(), QStringLiteral("D por tercio, sin corregir: no hay un muro que calificar.")));
        return w;
    }
    if (pestana != 0) {
        poner(w, comoSeMidio(p));
        return w;
    }
    auto* b = new Bloque(QStringLiteral("Resultado"), true);
    b->agregar(new Renglon(QStringLiteral("D promedio"),
                           QString::asprintf("%.1f dB", Aislamiento::diferenciaMedia(r).value_or(0)),
                           Fichas::acentoTexto()));
    b->agregar(new Nota(QStringLiteral("Medido, sin número único: los dos cuartos casi no se separan (¿no hay muro entre "
                                       "el emisor y el receptor, o el micrófono quedó del mismo lado?). Un DnT,w aquí se "
                                       "leería como un muro que no está.")));
    poner(w, b);
    return w;
}

} // namespace

// The checks run in a fixed order. Without a rating the card says what is missing; then the case
// with no wall takes over all tabs; only after that are the warning and the normal tabs built.
// Everything below the first check reads r and r->dntw without testing them again.
QWidget* aereo(EstudioFacade& modelo, const Proyecto& p, int pestana)
{
    const auto r = Aislamiento::resultadoAereo(p);
    if (!r || !r->dntw)
        return vacio(modelo, faltaAerea(p));
    if (Aislamiento::sinMuroEntreMedio(*r))
        return sinMuro(*r, p, pestana);
    QWidget* w = columna();
    if (QWidget* pre = preliminar(r->preliminar))
        poner(w, pre);
    if (pestana == 1) {
        // The note names only the corrections made, as the chart's subtitle does.
        const bool ruido = p.aislamiento && p.aislamiento->ruido;
        const bool tiempo = p.aislamiento && p.aislamiento->reverberacion;
        // The fixed sentence claims both corrections, so it is used only when background noise and
        // reverberation were both measured. Otherwise the text comes from the chart's own
        // explanation, which keeps card and chart in agreement.
        poner(w, curva(r->dnt, r->dntw->referenciaDesplazada, r->alLimite, QStringLiteral("≥"),
                       ruido && tiempo ? QStringLiteral("DnT por tercio: ruido de fondo descontado y corregido por la "
                                                        "reverberación del receptor.")
                                       : GraficaPro::bandas(p, Ajustes::compartidos().d().familiaDeNormas).explicacion));
        return w;
    }
    if (pestana != 0) {
        poner(w, comoSeMidio(p));
        return w;
    }
    const bool astm = esAstm();
    const QString nombre = Idioma::traducir(Aislamiento::nombreDelNumero(*r)) + QStringLiteral(" (dB)");
    // The last argument is true for exactly one of the two figures, the one of the chosen family.
    // Both are shown in either case.
    poner(w, cifras(cifra(QStringLiteral("ISO 717-1"), QString::number(r->dntw->valor), nombre, !astm),
                    cifra(QStringLiteral("ASTM E413"), figura(r->stc), QStringLiteral("NNIC"), astm)));
    poner(w, new Filete);
    // The comparison needs both numbers. Without the ASTM one the figure above shows a dash and
    // this sentence is left out.
    if (r->stc)
        poner(w, nota(comparacion(r->dntw->valor, r->stc->valor), 8));
    // The requirements receive the ASTM number only if it exists; otherwise the field keeps its
    // default, so no made-up value is compared.
    ExigenciasPro::Numeros n;
    n.aereo = r->dntw->valor;
    n.preliminar = r->preliminar.has_value();
    if (r->stc)
        n.stc = r->stc->valor;
    poner(w, new ExigenciasPro(modelo, n));
    return w;
}

// Same sequence as aereo without the no-wall case: missing rating, warning, then the tab. The
// first check is what allows the later reads of r->lntw.
QWidget* impacto(EstudioFacade& modelo, const Proyecto& p, int pestana)
{
    const auto r = Aislamiento::resultadoImpacto(p);
    if (!r || !r->lntw)
        return vacio(modelo, faltaDeImpacto(p));
    QWidget* w = columna();
    if (QWidget* pre = preliminar(r->preliminar))
        poner(w, pre);
    if (pestana == 1) {
        poner(w, curva(r->lnt, r->lntw->referenciaDesplazada, r->alLimite, QStringLiteral("≤"),
                       QStringLiteral("L'nT por tercio. Aquí las barras altas son malas: los graves son los que pasan.")));
        return w;
    }
    if (pestana != 0) {
        poner(w, comoSeMidio(p));
        return w;
    }
    const bool astm = esAstm();
    const int l = r->lntw->valor;
    const QString nombre = Idioma::traducir(Aislamiento::nombreDelNumero(*r)) + QStringLiteral(" (dB)");
    poner(w, cifras(cifra(QStringLiteral("ISO 717-2"), QString::number(l), nombre, !astm),
                    cifra(QStringLiteral("ASTM E989"), figura(r->iic), QStringLiteral("NISR"), astm)));
    poner(w, new Filete);
    // The two ratings on this card run in opposite directions: a lower L'nT,w is better and a
    // higher IIC is better. The sentence states both around the verdict because the figures stand
    // side by side.
    poner(w, nota(Idioma::traducir(QStringLiteral("**Aquí más bajo es mejor.** Al revés que en aislamiento aéreo. "))
                      + veredictoDeImpacto(l)
                      + Idioma::traducir(QStringLiteral(" Y el IIC va al derecho: ahí más alto es mejor.")),
                  8));
    // The preliminary mark travels with the number, so the requirements list knows that the rating
    // may still change.
    ExigenciasPro::Numeros n;
    n.impacto = l;
    n.preliminar = r->preliminar.has_value();
    if (r->iic)
        n.iic = r->iic->valor;
    poner(w, new ExigenciasPro(modelo, n));
    // This advice is fixed text and does not depend on the measured value; it closes the result
    // tab whether the floor did well or badly.
    auto* ayuda = new Bloque(QStringLiteral("Lo que más ayuda"), true);
    ayuda->agregar(new Nota(QStringLiteral("La alfombra le gana a cualquier panel. Un **piso flotante con manta elástica** es lo "
                                           "que de verdad baja el golpeteo; forrar el techo de abajo, casi nada. Es la "
                                           "recomendación que más dinero le ahorra al cliente.")));
    poner(w, ayuda);
    return w;
}

} // namespace TarjetasPro
