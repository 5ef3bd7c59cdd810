// The pages of the insulation report: result, curve (with the flanking note) and annex.

#include "Pantallas/Informe/Contenidos.h"
#include "Dominio/Pasos/Nombres.h"
#include "Dominio/Comun/ListaDeBandas.h"
#include "Dominio/Aislamiento/NombreDelNumero.h"

#include "Dominio/Aislamiento/Resultados.h"
#include "Dominio/Comun/Bandas.h"
#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Pantallas/Informe/BarrasDePapel.h"
#include "SistemaDeDiseno/Fichas.h"

#include <QPainter>

#include <cmath>
#include <set>

using namespace Papeleria;

namespace Contenidos {

namespace {

constexpr double espacioSobreLasExigencias = 8;

// A missing number prints as a dash. The callers ask for the unit on the ISO numbers and omit it
// on the ASTM ones, which are plain ratings.
QString valorDe(const std::optional<NumeroUnico>& n, bool conUnidad)
{
    if (!n)
        return QStringLiteral("—");
    return QString::number(n->valor) + (conUnidad ? QStringLiteral(" dB") : QString());
}

// Keeps a missing number missing instead of turning it into 0, which would be judged as a real
// result.
std::optional<int> valorO(const std::optional<NumeroUnico>& n)
{
    return n ? std::optional<int>(n->valor) : std::nullopt;
}

// Falls back to `falta` when the project has no room at that index, or when the room's name is
// absent or empty. Only the fallback is translated here; a room's name is returned as Nombres
// gives it.
QString nombreDe(const Proyecto& p, size_t i, const QString& falta)
{
    const auto nombre = i < p.recintos.size() ? Nombres::delRecinto(p.recintos[i]) : std::nullopt;
    return nombre && !nombre->isEmpty() ? *nombre : Idioma::traducir(falta);
}

// Room 0 is named before the arrow and room 1 after it, so the order of the project's rooms
// decides which is shown as source or upper room and which as receiver or lower one.
QString segundaLinea(const Proyecto& p, const QString& primero, const QString& flecha, const QString& segundo)
{
    // The element's description is the person's own text, or a template's in the report's language.
    return Idioma::hecho(nombreDe(p, 0, primero) + flecha + nombreDe(p, 1, segundo) + QStringLiteral(" · ")
                         + (p.elemento ? Nombres::descripcionDelElemento(*p.elemento) : QString()));
}

// `preliminar`: the numbers lack something (a reverberation, positions); each verdict says so.
void exigencias(Hoja& h, std::optional<int> aereo, std::optional<int> stc, std::optional<int> impacto,
                std::optional<int> iic, bool preliminar)
{
    h.c.texto(Idioma::traducir(QStringLiteral("CONTRA LO QUE SE PIDE")), sistema(9, QFont::DemiBold),
              Fichas::Papel::tinta2());
    h.c.espacio(4);
    for (const Exigencia& x : h.e.exigencias) {
        // An ISO requirement is judged on the first number of each pair and the others on the ASTM
        // number. The caller fills only the airborne or only the impact pair and leaves the other
        // absent.
        const bool iso = x.familia == FamiliaDeNormas::iso;
        const auto veredicto = Exigencia::cumple(x, iso ? aereo : stc, iso ? impacto : iic);
        // Without a verdict the requirement gets no row, so a missing number is not shown as a
        // failure.
        if (!veredicto)
            continue;
        QString etiqueta = Idioma::formato(QStringLiteral("%@ · %@"), {Idioma::traducir(x.pais), Idioma::traducir(x.norma)});
        // The level is put in lower case before translation, so its entry in the translations has
        // to be in lower case as well.
        if (x.nivel)
            etiqueta = Idioma::formato(QStringLiteral("%@ %@"), {etiqueta, Idioma::traducir(x.nivel->toLower())});
        QString valor = veredicto->cumple ? Idioma::traducir(QStringLiteral("cumple"))
                                          : Idioma::formato(QStringLiteral("faltan %lld dB"), {qlonglong(veredicto->faltan)});
        // Added to both outcomes: neither a pass nor a shortfall is final while the measurement
        // lacks something.
        if (preliminar)
            valor = Idioma::formato(QStringLiteral("%@ · preliminar"), {valor});
        h.c.fila(etiqueta, valor, !veredicto->cumple);
    }
    h.c.espacio(10);
}

// Adds a note only when the element exists and has at least one flanking path marked. Each path is
// translated before joining, since the joined list varies: a continuous slab and a shared duct
// give "losa continua, ducto compartido".
void flancos(Hoja& h)
{
    const auto& el = h.e.proyecto.elemento;
    if (!el)
        return;
    QStringList presentes;
    if (el->losaContinua)
        presentes << Idioma::traducir(QStringLiteral("losa continua"));
    if (el->fachadaContinua)
        presentes << Idioma::traducir(QStringLiteral("fachada continua"));
    if (el->ductoCompartido)
        presentes << Idioma::traducir(QStringLiteral("ducto compartido"));
    if (presentes.isEmpty())
        return;
    h.c.nota(Idioma::formato(QStringLiteral("Flancos presentes: %@. El resultado medido incluye lo que se cuela por "
                                            "ellos; no es solo el del muro."),
                             {presentes.join(QStringLiteral(", "))}));
}

// The reason passed in must come without a final full stop, because the sentence added here begins
// with one.
QString preliminar(const QString& texto)
{
    return texto + Idioma::traducir(QStringLiteral(". No es un resultado para entregar como definitivo."));
}

// Writes the result page for the project's job. The measured jobs put their title first and then,
// if there is no result, one note before returning, so an unfinished project still gets a page
// that says what it is. Numbers are worked out from the project on the spot, except for the open
// office, whose result arrives already computed in the report's input.
void resultado(Hoja& h)
{
    const Proyecto& p = h.e.proyecto;
    const QString sinMedicion = QStringLiteral("Sin medición completa todavía.");
    switch (p.trabajo) {
    case Trabajo::aislamientoAereo: {
        h.c.titulo(QStringLiteral("Aislamiento aéreo"),
                   TalCual{segundaLinea(p, QStringLiteral("Emisor"), QStringLiteral(" → "), QStringLiteral("Receptor"))}, 3);
        const auto r = Aislamiento::resultadoAereo(p);
        // DnT,w decides whether there is a result at all. A missing ASTM number alone does not
        // stop the page; it shows as a dash.
        if (!r || !r->dntw) {
            h.c.nota(sinMedicion);
            return;
        }
        // The optional holds the reason as text. Its mere presence also marks each verdict further
        // down as preliminary.
        if (r->preliminar)
            h.c.nota(preliminar(*r->preliminar));
        h.c.cifras({{QStringLiteral("ISO 717-1"), valorDe(r->dntw, true), Aislamiento::nombreDelNumero(*r)},
                    {QStringLiteral("ASTM E413"), valorDe(r->stc, false), QStringLiteral("NNIC")}});
        exigencias(h, valorO(r->dntw), valorO(r->stc), std::nullopt, std::nullopt, r->preliminar.has_value());
        h.c.nota(QStringLiteral("Los dos números salen de la misma curva medida. NNIC (E413 sobre DnT, como pide el "
                                "IBC en obra) no mira debajo de 125 Hz; DnT,w baja hasta 100 Hz, donde están las "
                                "quejas reales de música y voces."));
        flancos(h);
        return;
    }
    case Trabajo::impacto: {
        h.c.titulo(QStringLiteral("Ruido de impacto"),
                   TalCual{segundaLinea(p, QStringLiteral("Arriba"), QStringLiteral(" ↓ "), QStringLiteral("Abajo"))}, 3);
        const auto r = Aislamiento::resultadoImpacto(p);
        // As on the airborne page, the ISO number is the one required; the ASTM one may be
        // missing.
        if (!r || !r->lntw) {
            h.c.nota(sinMedicion);
            return;
        }
        if (r->preliminar)
            h.c.nota(preliminar(*r->preliminar));
        h.c.cifras({{QStringLiteral("ISO 717-2"), valorDe(r->lntw, true), Aislamiento::nombreDelNumero(*r)},
                    {QStringLiteral("ASTM E989"), valorDe(r->iic, false), QStringLiteral("NISR")}});
        h.c.nota(QStringLiteral("En L'nT,w más bajo es mejor; en NISR, más alto es mejor. Son la misma medición dicha "
                                "al revés."));
        h.c.espacio(espacioSobreLasExigencias);  // the heading would touch the note
        // Only the impact pair is passed, so a requirement is judged here on L'nT,w or on the ASTM
        // impact number, not on an airborne one.
        exigencias(h, std::nullopt, std::nullopt, valorO(r->lntw), valorO(r->iic), r->preliminar.has_value());
        return;
    }
    case Trabajo::oficinaAbierta: {
        const Recinto& r = p.recinto();
        const auto delRecinto = Nombres::delRecinto(r);
        // An unnamed room gives way to the project's name, so the subtitle does not open with an
        // empty text.
        const QString nombre = delRecinto && !delRecinto->isEmpty() ? *delRecinto : Nombres::delProyecto(p);
        h.c.titulo(QStringLiteral("Oficina abierta"), TalCual{Idioma::formato(QStringLiteral("%@ · ISO 3382-3"), {nombre})}, 3);
        if (!h.e.resultadoOficina) {
            h.c.nota(QStringLiteral("Sin puntos medidos todavía."));
            return;
        }
        const auto& o = *h.e.resultadoOficina;
        // Absent and non-finite distances both print as a dash; the others carry one decimal.
        const auto metros = [](std::optional<double> v) {
            return v && std::isfinite(*v) ? Formato::m(*v, 1) : QStringLiteral("—");
        };
        h.c.cifras({{QStringLiteral("DISTRACCIÓN"), metros(o.rD), QStringLiteral("r_D")},
                    {QStringLiteral("PRIVACIDAD"), metros(o.rP), QStringLiteral("r_P")},
                    {QStringLiteral("CAÍDA"), numeroO(o.d2S, "%.1f dB"), QStringLiteral("D2,S")}});
        // The sentence is split around the distance so that Formato::m writes the figure as in the
        // rest of the page. The two halves are translated separately, and the spaces at the joins
        // belong to the texts.
        h.c.nota(Idioma::traducir(QStringLiteral("r_D es la distancia a la que el STI baja de 0.50: hasta ahí se "
                                                 "entiende lo que dice el de al lado. Una oficina bien tratada lo "
                                                 "deja en "))
                 + Formato::m(5, 0) + Idioma::traducir(QStringLiteral(" o menos.")));
        return;
    }
    case Trabajo::prediccion: {
        // The wall's name serves as the title when there is a wall, with a general title
        // otherwise.
        const auto muro = Aislamiento::muroDe(p);
        h.c.titulo(muro ? muro->nombre : QStringLiteral("Predicción"), QStringLiteral("Predicción ISO 12354 · sin medir"), 3);
        const auto r = Aislamiento::resultadoPrediccion(p);
        // Without a predicted R_w the page keeps its title alone, since each row below is derived
        // from that number.
        if (!r || !r->rw)
            return;
        const int rw = r->rw->valor;
        h.c.cifras({{QStringLiteral("ISO 717-1"), valorDe(r->rw, true), QStringLiteral("R_w previsto")},
                    {QStringLiteral("ASTM E413"), valorDe(r->stc, false), QStringLiteral("STC previsto")}});
        h.c.fila(QStringLiteral("Previsto en laboratorio"), QString::number(rw) + QStringLiteral(" dB"));
        h.c.fila(QStringLiteral("Pérdida por flancos"), QStringLiteral("3 a 8 dB"));
        // The larger loss gives the lower end, hence 8 before 3: a laboratory value of 50 dB reads
        // "42 a 47 dB". The two figures must stay in step with the "3 a 8 dB" of the row above.
        h.c.fila(QStringLiteral("Esperable medido en obra"),
                 Idioma::formato(QStringLiteral("%lld a %lld dB"), {qlonglong(rw - 8), qlonglong(rw - 3)}), true);
        h.c.nota(QStringLiteral("El número de laboratorio supone el muro solo. En obra la losa y la fachada rodean el "
                                "muro y se llevan varios dB."));
        return;
    }
    case Trabajo::acondicionamiento: return;
    }
}

// Lists the third-octave bands that have a value, in two halves side by side. The values decide
// which bands appear; the reference is only added to a row where it exists, and may be shorter or
// empty.
void tabla(Hoja& h, const std::vector<std::optional<double>>& valores, const std::vector<std::optional<double>>& referencia)
{
    std::vector<int> bandas;
    // The size is checked first because the list can be shorter than the set of bands, or empty
    // when there is no result.
    for (int i = 0; i < Tercios::cuantos; ++i)
        if (size_t(i) < valores.size() && valores[size_t(i)] && std::isfinite(*valores[size_t(i)]))
            bandas.push_back(i);
    // Rounded up so that the left half takes the odd band: 16 bands split 8 and 8, 15 split 8 and
    // 7.
    const size_t izquierda = (bandas.size() + 1) / 2;
    // The 28 points are the gutter between the halves: a column 500 points wide gives two of 236.
    const double ancho = (h.c.ancho() - 28) / 2;
    // The two halves stay side by side on one sheet: laid out once to be measured.
    const auto escribir = [&](QPainter& pintor, QPointF esquina, int hoja) {
        double fondo = esquina.y();
        for (int lado = 0; lado < 2; ++lado) {
            // The height is practically unlimited, so a half does not run out of room by itself;
            // fitting the table on the sheet is left to the enclosing block.
            Columna col(pintor, QRectF(esquina.x() + lado * (ancho + 28), esquina.y(), ancho, 1e6), hoja);
            const size_t desde = lado == 0 ? 0 : izquierda;
            const size_t hasta = lado == 0 ? izquierda : bandas.size();
            for (size_t k = desde; k < hasta; ++k) {
                const int i = bandas[k];
                QString valor = rellenar(QStringLiteral("%.1f dB"), {numero(valores[size_t(i)])});
                if (size_t(i) < referencia.size() && referencia[size_t(i)] && std::isfinite(*referencia[size_t(i)]))
                    valor += conValores(QStringLiteral(" · ref %.0f"), {numero(referencia[size_t(i)])});
                col.fila(Tercios::nombre(i), valor);
            }
            // The block is as tall as its longer half.
            fondo = std::max(fondo, col.y());
        }
        return fondo - esquina.y();
    };
    // First pass, for the height alone. The second pass runs the same lambda at the corner the
    // block hands over, so measured and drawn heights come from one layout; a change to the rows
    // belongs inside the lambda.
    const double alto = escribir(h.c.pintor(), QPointF(h.c.izquierda(), h.c.y()), Columna::soloMedir);
    h.c.bloque(alto, [&](QPainter& pintor, QPointF esquina) { escribir(pintor, esquina, 0); });
}

// Gathers the bars for the job, writes the title, and then draws the chart with a table of the
// same figures under it. The open office leaves earlier, with one row per measured point in place
// of the chart.
void curva(Hoja& h)
{
    const Proyecto& p = h.e.proyecto;
    // The family of standards changes the reference contour, not the measured values: the same
    // bars are set against the ISO or the ASTM curve.
    const bool astm = h.e.ajustes.familiaDeNormas == FamiliaDeNormas::astm;
    BarrasDePapel barras;
    QString titulo = QStringLiteral("STI por punto");
    // Without a single number there is no shifted reference; the empty list leaves the bars and
    // the table rows without one.
    const auto referenciaDe = [](const std::optional<NumeroUnico>& n) {
        return n ? n->referenciaDesplazada : std::vector<std::optional<double>>{};
    };
    switch (p.trabajo) {
    case Trabajo::aislamientoAereo:
        titulo = QStringLiteral("DnT por tercio");
        if (const auto r = Aislamiento::resultadoAereo(p)) {
            barras.valores = r->dnt;
            barras.referencia = referenciaDe(astm ? r->stc : r->dntw);
            barras.alLimite.assign(r->alLimite.begin(), r->alLimite.end());
        }
        break;
    case Trabajo::impacto:
        titulo = QStringLiteral("L'nT por tercio");
        // A high impact level is the unfavourable side, the opposite of the insulation curves,
        // where falling below the reference counts against the wall.
        barras.malasArriba = true;
        if (const auto r = Aislamiento::resultadoImpacto(p)) {
            barras.valores = r->lnt;
            barras.referencia = referenciaDe(astm ? r->iic : r->lntw);
            barras.alLimite.assign(r->alLimite.begin(), r->alLimite.end());
        }
        break;
    case Trabajo::prediccion:
        titulo = QStringLiteral("R previsto por tercio");
        if (const auto r = Aislamiento::resultadoPrediccion(p)) {
            barras.valores = r->r;
            barras.referencia = referenciaDe(astm ? r->stc : r->rw);
        }
        break;
    default: break;
    }
    // ASTM E413 rates from 125 to 4000 Hz. Impact is left out because E989 covers 100 to 3150 Hz,
    // as ISO 717-2 does.
    if (astm && p.trabajo != Trabajo::impacto) {
        barras.desde = 125;
        barras.hasta = 4000;
    }
    // The office's page is a table of its points: no curve, no single number.
    h.c.titulo(titulo, p.trabajo == Trabajo::oficinaAbierta
                           ? QStringLiteral("El STI y el habla medidos en cada punto del recorrido")
                           : QStringLiteral("La curva de donde sale el número único, con la referencia desplazada"),
               3);
    if (p.trabajo == Trabajo::oficinaAbierta && p.oficina) {
        // Indices start at 0 and the reader counts from 1, so index 0 is shown as "Punto 1".
        for (const auto& [indice, punto] : p.oficina->medidos)
            h.c.fila(Idioma::formato(QStringLiteral("Punto %lld · "), {qlonglong(indice + 1)}) + Formato::m(punto.distancia, 1),
                     conValores(QStringLiteral("STI %.2f · %.0f dB(A)"), {numero(punto.sti), numero(punto.hablaA)}));
        return;
    }
    h.c.dibujo(210, [&](QPainter& pintor, QSizeF t) { barras.dibujar(pintor, t); });
    h.c.espacio(18);
    // The table does not receive the range set for ASTM: a measured 100 Hz band still gets its row
    // there.
    tabla(h, barras.valores, barras.referencia);
}

// Names the standard for measuring or predicting, which the annex uses as its subtitle, not the
// one that rates the single number. With no default branch, the compiler can warn when a new job
// is added without its standard.
QString normaDe(Trabajo t)
{
    switch (t) {
    case Trabajo::acondicionamiento: return QStringLiteral("ISO 3382-2");
    case Trabajo::aislamientoAereo: return QStringLiteral("ISO 16283-1");
    case Trabajo::impacto: return QStringLiteral("ISO 16283-2");
    case Trabajo::oficinaAbierta: return QStringLiteral("ISO 3382-3");
    case Trabajo::prediccion: return QStringLiteral("ISO 12354");
    }
    return {};
}

// Describes how the data were obtained, mostly from the project's own records and not from the
// computed results. A job whose record is absent skips its rows, and the title remains.
void anexo(Hoja& h)
{
    const Proyecto& p = h.e.proyecto;
    h.c.titulo(QStringLiteral("Anexo · cómo se midió"), normaDe(p.trabajo), 3);
    const QString sinMedir = QStringLiteral("sin medir");
    // T0 is the reference time in the definitions of DnT and L'nT: their term 10·log10(T/T0) is 0
    // dB when T equals 0.5 s.
    const QString sinReverberacion = QStringLiteral("sin medir · T0 = 0.5 s");
    switch (p.trabajo) {
    case Trabajo::aislamientoAereo:
        if (const auto& m = p.aislamiento) {
            h.c.fila(QStringLiteral("Posiciones en el emisor"), QString::number(m->emisor.size()));
            h.c.fila(QStringLiteral("Posiciones en el receptor"), QString::number(m->receptor.size()));
            // The result is consulted because recorded corners alone do not mean the procedure was
            // applied; the row reports corners only when the calculation says it used them.
            const auto r = Aislamiento::resultadoAereo(p);
            h.c.fila(QStringLiteral("Procedimiento de esquinas (50–80 Hz)"),
                     r && r->conEsquinas ? Idioma::formato(QStringLiteral("sí · %lld esquinas"), {qlonglong(m->esquinas.size())})
                                         : QStringLiteral("no aplica"));
            h.c.fila(QStringLiteral("Ruido de fondo del receptor"),
                     m->ruido ? QStringLiteral("descontado (ISO 16283-1 §9.3)") : sinMedir);
            h.c.fila(QStringLiteral("Reverberación del receptor"),
                     m->reverberacion ? QStringLiteral("medida, por octava") : sinReverberacion);
        }
        break;
    case Trabajo::impacto:
        if (const auto& m = p.impacto) {
            // Several readings can share one position of the tapping machine, so distinct
            // positions are counted: readings at 1, 1 and 2 give 2.
            std::set<qint64> posiciones;
            for (const NivelMedido& n : m->golpes)
                posiciones.insert(n.posicion);
            h.c.fila(QStringLiteral("Posiciones de la máquina de golpeteo"), QString::number(posiciones.size()));
            h.c.fila(QStringLiteral("Ruido de fondo abajo"), m->ruido ? QStringLiteral("descontado") : sinMedir);
            h.c.fila(QStringLiteral("Reverberación abajo"),
                     m->reverberacion ? QStringLiteral("medida, por octava") : sinReverberacion);
        }
        break;
    case Trabajo::oficinaAbierta:
        if (const auto& m = p.oficina) {
            h.c.fila(QStringLiteral("Puntos del recorrido"), QString::number(m->recorrido.size()));
            // The measured level takes the place of the usual "descontado", because here the
            // figure itself is reported.
            h.c.fila(QStringLiteral("Ruido de fondo"), m->ruidoA ? numeroO(m->ruidoA, "%.0f dB(A)") : sinMedir);
            h.c.fila(QStringLiteral("STI"), QStringLiteral("método indirecto IEC 60268-16, desde la respuesta al impulso"));
        }
        break;
    case Trabajo::prediccion: {
        const auto& muro = p.muro;
        if (muro)
            for (const Prediccion::Capa& capa : muro->capas)
                h.c.fila(capa.nombre, capa.masaSuperficial > 0 && std::isfinite(capa.masaSuperficial)
                                          ? QString::asprintf("%.1f kg/m²", capa.masaSuperficial)
                                          : QStringLiteral("—"));
        // "desacoplados" needs both a wall and its flag; the pointer-like check comes first so
        // that an absent wall is not read.
        h.c.fila(QStringLiteral("Bastidores"),
                 muro && muro->bastidoresDesacoplados ? QStringLiteral("desacoplados") : QStringLiteral("compartidos"));
        h.c.nota(QStringLiteral("Modelo de Sharp: ley de masa con coincidencia, masa-aire-masa y puenteo por bastidor."));
        break;
    }
    case Trabajo::acondicionamiento: break;
    }
    // For technical readers only. The 32 dB limit is a sum over the 16 bands from 100 to 3150 Hz,
    // an average of 2 dB per band, whereas the 8 dB rule limits a single band.
    if (h.tecnico)
        h.c.nota(QStringLiteral("Números únicos por ISO 717-1/-2 (100–3150 Hz, suma desfavorable ≤ 32 dB) y ASTM "
                                "E413/E989 (regla de los 8 dB)."));
}

} // namespace

// Pages are chosen by exact, case-sensitive name, in Spanish whatever the report's language. A
// name other than the first two produces the annex, so renaming a page in the caller without
// changing it here would silently print the annex instead.
void pro(Hoja& h, const QString& pagina)
{
    if (pagina == QStringLiteral("Resultado"))
        resultado(h);
    else if (pagina == QStringLiteral("Curva"))
        curva(h);
    else
        anexo(h);
}

} // namespace Contenidos
