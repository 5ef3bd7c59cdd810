/*
 * Turns SVG path text into a QPainterPath in one left-to-right pass. path() hands the text to
 * construir(), whose loop takes a command letter, or repeats the last one, and pulls its numbers
 * through a Lector, which owns the read position. The current point, the subpath start and the
 * last control point carry over between commands, so relative coordinates, Z, S and T depend on
 * what came before. Elliptical arcs go through arco(), which appends cubics to the same path.
 */
#include "SistemaDeDiseno/RutaSVG.h"

#include <QString>
#include <QTransform>

#include <cmath>
#include <numbers>
#include <optional>

namespace RutaSVG {

namespace {

// Only views the text, so the characters must outlive it. actual() does not check the end: callers
// test alFinal() first.
class Lector {
public:
    explicit Lector(QStringView texto) : texto_(texto) {}

    bool alFinal() const { return pos_ >= texto_.size(); }
    QChar actual() const { return texto_[pos_]; }
    qsizetype posicion() const { return pos_; }
    void avanzar() { ++pos_; }

    void saltarSeparadores()
    {
        while (!alFinal()) {
            const QChar c = actual();
            if (c != u' ' && c != u',' && c != u'\n' && c != u'\t' && c != u'\r')
                return;
            ++pos_;
        }
    }

    // Takes the longest run that can be one number: "1.5.5" reads as 1.5 then .5, and "10-5" as 10
    // then -5. A failure does not rewind pos_.
    std::optional<double> numero()
    {
        saltarSeparadores();
        QString tomado;
        if (!alFinal() && (actual() == u'+' || actual() == u'-')) {
            tomado += actual();
            ++pos_;
        }
        bool hayPunto = false;
        bool hayExponente = false;
        bool trasExponente = false;
        while (!alFinal()) {
            const QChar c = actual();
            // isNumber() also accepts digits of other scripts; they are taken here so that the
            // check after the loop rejects the whole number.
            if (c.isNumber()) {
                trasExponente = false;
            } else if (c == u'.' && !hayPunto && !hayExponente) {
                hayPunto = true;
                trasExponente = false;
            } else if ((c == u'e' || c == u'E') && !hayExponente && !tomado.isEmpty()) {
                hayExponente = true;
                hayPunto = true;
                // A sign may follow only directly after the e: "1e-3" is one number, "1e3-3" is
                // two.
                trasExponente = true;
            } else if ((c == u'+' || c == u'-') && trasExponente) {
                trasExponente = false;
            } else {
                break;
            }
            tomado += c;
            ++pos_;
        }
        for (const QChar c : std::as_const(tomado))
            if (c.unicode() > 0x7F)
                return std::nullopt;  // a numeric character other than 0–9
        bool ok = false;
        // An empty run, a lone sign or an exponent without digits fails here.
        const double valor = tomado.toDouble(&ok);
        if (!ok || !std::isfinite(valor))
            return std::nullopt;
        return valor;
    }

    // Arc flags may be packed without separators, so a 0 or 1 is taken as a single character:
    // "0110" gives false, true, and leaves 10 for the next number.
    bool bandera()
    {
        saltarSeparadores();
        if (alFinal())
            return false;
        if (actual() == u'0' || actual() == u'1') {
            const bool valor = actual() == u'1';
            ++pos_;
            return valor;
        }
        const std::optional<double> valor = numero();
        return valor && *valor != 0;
    }

private:
    QStringView texto_;
    qsizetype pos_ = 0;
};

// Signed angle from u to v in radians, between -π and π: (1,0) to (0,1) gives π/2, the reverse
// -π/2. A zero-length vector gives 0.
double angulo(QPointF u, QPointF v)
{
    const double normas = std::hypot(u.x(), u.y()) * std::hypot(v.x(), v.y());
    if (normas == 0)
        return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double coseno = std::clamp((u.x() * v.x() + u.y() * v.y()) / normas, -1.0, 1.0);
    const double a = std::acos(coseno);
    return u.x() * v.y() < u.y() * v.x() ? -a : a;
}

// Endpoint-to-centre conversion, then cubic pieces of at most 90°.
void arco(QPainterPath& ruta, QPointF desde, QPointF a, double rx, double ry, double giro, bool grande, bool barrido)
{
    if (desde == a)
        return;
    if (rx == 0 || ry == 0) {
        ruta.lineTo(a);
        return;
    }
    const double phi = giro * std::numbers::pi / 180;
    const double s = std::sin(phi), c = std::cos(phi);
    const double dx = (desde.x() - a.x()) / 2, dy = (desde.y() - a.y()) / 2;
    // Half the chord, turned into the ellipse's own axes.
    const double xp = c * dx + s * dy;
    const double yp = -s * dx + c * dy;
    const double lambda = xp * xp / (rx * rx) + yp * yp / (ry * ry);
    rx = std::abs(rx);
    ry = std::abs(ry);
    // Above 1 the ellipse is too small to reach both ends, so it grows until it just does: ends 10
    // apart with radii 2 give lambda 6.25, a factor of 2.5 and radii 5.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double q = yp * yp * rx * rx, r = xp * xp * ry * ry;
    // After that growth the numerator is about zero and may round below it; max() keeps the root
    // real.
    double f = q + r == 0 ? 0 : std::sqrt(std::max(rx * rx * ry * ry - q - r, 0.0) / (q + r));
    // Two centres fit the same ends and radii; the sign of f picks the one that matches the flags.
    if (grande == barrido)
        f = -f;
    const double cxp = f * rx * yp / ry, cyp = -f * ry * xp / rx;
    const double cx = c * cxp - s * cyp + (desde.x() + a.x()) / 2;
    const double cy = s * cxp + c * cyp + (desde.y() + a.y()) / 2;
    // Both ends as seen from the centre, with the ellipse reduced to a unit circle.
    const QPointF u((xp - cxp) / rx, (yp - cyp) / ry);
    const QPointF v((-xp - cxp) / rx, (-yp - cyp) / ry);
    double theta1 = 0;
    const double normaU = std::hypot(u.x(), u.y());
    if (normaU != 0) {
        theta1 = std::acos(std::clamp(u.x() / normaU, -1.0, 1.0));
        if (u.y() < 0)
            theta1 = -theta1;
    }
    // angulo() gives the shorter turn; barrido needs a positive sweep and its absence a negative
    // one, so a wrong sign is corrected by a full turn: π/2 without barrido becomes -3π/2.
    double delta = angulo(u, v);
    if (!barrido && delta > 0)
        delta -= 2 * std::numbers::pi;
    else if (barrido && delta < 0)
        delta += 2 * std::numbers::pi;
    // Radii so large that their squares overflow (or infinite ones) leave no centre to
    // speak of: at that size the arc is its chord.
    if (!std::isfinite(delta) || !std::isfinite(theta1) || !std::isfinite(cx) || !std::isfinite(cy)
        || !std::isfinite(rx) || !std::isfinite(ry)) {
        ruta.lineTo(a);
        return;
    }
    // A sweep of 200° gives three pieces; the minimum of one avoids dividing by zero when delta is
    // 0.
    const int piezas = std::max(1, int(std::ceil(std::abs(delta) / (std::numbers::pi / 2))));
    const double paso = delta / piezas;
    // Handle length for a cubic that follows an arc of paso, about 0.552 for 90°. It is negative
    // for a negative sweep, which turns the handles along the direction of travel.
    const double k = 4.0 / 3.0 * std::tan(paso / 4);
    // Derivative of the ellipse point computed as fin below; the two formulas must change
    // together.
    const auto tangente = [&](double t) {
        return QPointF(-rx * c * std::sin(t) - ry * s * std::cos(t), -rx * s * std::sin(t) + ry * c * std::cos(t));
    };
    QPointF inicio = desde;
    double ta = theta1;
    for (int i = 0; i < piezas; ++i) {
        const double tb = ta + paso;
        const QPointF fin(cx + rx * c * std::cos(tb) - ry * s * std::sin(tb),
                          cy + rx * s * std::cos(tb) + ry * c * std::sin(tb));
        ruta.cubicTo(inicio + k * tangente(ta), fin - k * tangente(tb), fin);
        inicio = fin;
        ta = tb;
    }
}

// Each command reads all its numbers before touching the path, so an incomplete one adds nothing.
QPainterPath construir(QStringView datos)
{
    QPainterPath ruta;
    Lector lector(datos);
    // Text that starts with numbers is read as an absolute M.
    QChar comando = u'M';
    QPointF punto(0, 0), inicioDeSubruta(0, 0);
    QPointF controlCubico, controlCuadratico;
    bool previoCubico = false, previoCuadratico = false;

    while (true) {
        lector.saltarSeparadores();
        if (lector.alFinal())
            break;
        const qsizetype antes = lector.posicion();
        if (lector.actual().isLetter()) {
            comando = lector.actual();
            lector.avanzar();
        } else if (comando == u'Z' || comando == u'z') {
            // Z reads no numbers: repeating it would never move past the text.
            break;
        }
        const bool relativo = comando.isLower();
        const QChar tipo = comando.toUpper();
        // Fixed before any number is read, so both control points and the end of a relative c are
        // measured from the segment's start.
        const QPointF base = relativo ? punto : QPointF(0, 0);
        const auto par = [&]() -> std::optional<QPointF> {
            const auto x = lector.numero();
            if (!x)
                return std::nullopt;
            const auto y = lector.numero();
            if (!y)
                return std::nullopt;
            return QPointF(*x, *y) + base;
        };

        bool cubico = false, cuadratico = false;
        if (tipo == u'M') {
            const auto p = par();
            if (!p)
                break;
            ruta.moveTo(*p);
            punto = inicioDeSubruta = *p;
            // Further pairs after a move are lines: "M0 0 10 0" draws a line to (10, 0).
            comando = relativo ? u'l' : u'L';
        } else if (tipo == u'L') {
            const auto p = par();
            if (!p)
                break;
            ruta.lineTo(*p);
            punto = *p;
        } else if (tipo == u'H') {
            const auto x = lector.numero();
            if (!x)
                break;
            punto = QPointF(*x + base.x(), punto.y());
            ruta.lineTo(punto);
        } else if (tipo == u'V') {
            const auto y = lector.numero();
            if (!y)
                break;
            punto = QPointF(punto.x(), *y + base.y());
            ruta.lineTo(punto);
        } else if (tipo == u'C') {
            const auto c1 = par();
            const auto c2 = c1 ? par() : std::nullopt;
            const auto p = c2 ? par() : std::nullopt;
            if (!p)
                break;
            ruta.cubicTo(*c1, *c2, *p);
            controlCubico = *c2;
            punto = *p;
            cubico = true;
        } else if (tipo == u'S') {
            const auto c2 = par();
            const auto p = c2 ? par() : std::nullopt;
            if (!p)
                break;
            // Mirrors the last control about the current point: from (10, 0) with control (8, 3)
            // it is (12, -3). Without a cubic just before, it is the current point.
            const QPointF c1 = previoCubico ? 2 * punto - controlCubico : punto;
            ruta.cubicTo(c1, *c2, *p);
            controlCubico = *c2;
            punto = *p;
            cubico = true;
        } else if (tipo == u'Q') {
            const auto c = par();
            const auto p = c ? par() : std::nullopt;
            if (!p)
                break;
            ruta.quadTo(*c, *p);
            controlCuadratico = *c;
            punto = *p;
            cuadratico = true;
        } else if (tipo == u'T') {
            const auto p = par();
            if (!p)
                break;
            const QPointF c = previoCuadratico ? 2 * punto - controlCuadratico : punto;
            ruta.quadTo(c, *p);
            // Keeps the mirrored control, so a chain of T commands mirrors each one from the last.
            controlCuadratico = c;
            punto = *p;
            cuadratico = true;
        } else if (tipo == u'A') {
            const auto rx = lector.numero();
            const auto ry = rx ? lector.numero() : std::nullopt;
            const auto giro = ry ? lector.numero() : std::nullopt;
            if (!giro)
                break;
            const bool grande = lector.bandera();
            const bool barrido = lector.bandera();
            const auto p = par();
            if (!p)
                break;
            arco(ruta, punto, *p, *rx, *ry, *giro, grande, barrido);
            punto = *p;
        } else if (tipo == u'Z') {
            ruta.closeSubpath();
            // A relative command after Z measures from the subpath's start.
            punto = inicioDeSubruta;
        } else {
            break;
        }
        // Replaced after each command, so a line between two curves stops S or T from mirroring an
        // old control.
        previoCubico = cubico;
        previoCuadratico = cuadratico;
        if (lector.posicion() == antes)
            break;  // nothing consumed: stop rather than loop
    }
    return ruta;
}

} // namespace

QPainterPath path(QStringView datos, double escala)
{
    QPainterPath ruta = construir(datos);
    if (escala == 1.0)
        return ruta;
    // Scaling the finished path leaves the parse and the arc conversion in the text's own units.
    return QTransform::fromScale(escala, escala).map(ruta);
}

} // namespace RutaSVG
