// The labels of the room plan keep out of each other. First the placement list on its
// own; then the study window at its smallest, where the plan is most crowded, in the
// states that crowd it, painted through the layout check's recorder: every label the
// plan draws is whole, inside the plan and clear of the others, and the no-pieces hint
// crosses no dimension line, loudspeaker name or listening point, nor goes under the card;
// the selection tool's hint covers no loudspeaker, name, listening point or corner.

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/IdiomasEnviados.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Herramientas/Arranque/Arranque.h"
#include "Herramientas/EsperarSimulacion.h"
#include "Herramientas/RevisionDeTextos.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Pantallas/Estudio/VentanaEstudio.h"
#include "Pantallas/Plano/Capas.h"
#include "Pantallas/Plano/Globo.h"
#include "Pantallas/Plano/Plano.h"
#include "Pantallas/Plano/Rotulos.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <iterator>
#include <memory>

Q_DECLARE_METATYPE(std::vector<QRectF>)

namespace {

const QString avisoSinPiezas =
    QStringLiteral("Sin piezas: todos los muros en 0 %. Pon piezas con Pieza (B), Trampa o Difusor.");

struct Texto {
    QString texto;
    QRectF rect;   // inked, in window coordinates
    QString sobre;  // the kind of stroke or symbol of the plan it lies across, if any
    bool tapado = false;  // a shape the plan drew after it lies over it
};

bool seEnciman(const QRectF& a, const QRectF& b)
{
    const QRectF i = a & b;
    return i.width() > 0.5 && i.height() > 0.5;
}

// Whether a segment runs through a rectangle's inside.
bool cruza(const QLineF& l, const QRectF& r)
{
    const QRectF dentro = r.adjusted(1, 1, -1, -1);
    if (dentro.contains(l.p1()) || dentro.contains(l.p2()))
        return true;
    const QLineF lados[] = {{dentro.topLeft(), dentro.topRight()}, {dentro.topRight(), dentro.bottomRight()},
                            {dentro.bottomRight(), dentro.bottomLeft()}, {dentro.bottomLeft(), dentro.topLeft()}};
    return std::any_of(std::begin(lados), std::end(lados),
                       [&](const QLineF& lado) { return lado.intersects(l, nullptr) == QLineF::BoundedIntersection; });
}

QString numeros(const QRectF& r)
{
    return QString::asprintf("(%.1f, %.1f, %.1f × %.1f)", r.x(), r.y(), r.width(), r.height());
}

// The overall dimension lines, 26 pt outside the room's south and west sides, as thin
// rectangles in the window (`origen` is the plan's corner there).
std::pair<QRectF, QRectF> lineasDeCota(const Recinto& r, const Transformacion& t, QPointF origen)
{
    double minX = r.vertices[0].x, maxX = minX, minY = r.vertices[0].y, maxY = minY;
    for (const Punto& q : r.vertices) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    const QPointF so = t.enPantalla(Punto{minX, maxY}) + origen, ne = t.enPantalla(Punto{maxX, minY}) + origen;
    return {QRectF(so.x(), so.y() + 26 - 0.5, ne.x() - so.x(), 1), QRectF(so.x() - 26 - 0.5, ne.y(), 1, so.y() - ne.y())};
}

// The study window over the samples in the state the harness options name, at its
// minimum size, with every file and preference in a temporary folder.
struct Ventana {
    QTemporaryDir carpeta;
    std::unique_ptr<EstudioFacade> modelo;
    std::unique_ptr<VentanaEstudio> ventana;

    explicit Ventana(const QStringList& opciones)
    {
        qputenv("QUILVANO_CARPETA", carpeta.path().toUtf8());
        const QString preferencias = carpeta.filePath(QStringLiteral("preferencias"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, preferencias);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferencias);
        QSettings().clear();
        modelo = std::make_unique<EstudioFacade>();
        const Arranque::Opciones o = Arranque::leer(QStringList{QStringLiteral("quilvano")} + opciones);
        // "--pro" opens that one sample, as the program does; else the three usual ones.
        if (o.pro)
            modelo->abrir(*EjemplosPro::de(*o.pro), std::nullopt);
        else
            for (const Proyecto& p : {Ejemplos::casaReforma(), Ejemplos::aulaTlalpan(), Ejemplos::cafeRoma()})
                modelo->abrir(p, std::nullopt);
        modelo->ponerActivoID(modelo->abiertos().front().proyecto.id);
        // "--medido" measures the first sample, as the program does.
        if (o.medido && !o.pro)
            Herramientas::medirMuestra(*modelo);
        Arranque::aplicar(o, *modelo);
        ventana = std::make_unique<VentanaEstudio>(*modelo);
        ventana->resize(ventana->minimumSize());
        ventana->show();
        (void)QTest::qWaitForWindowExposed(ventana.get());
        // The docked card and the panels settle.
        QTest::qWait(400);
    }
    ~Ventana()
    {
        ventana.reset();
        modelo.reset();
    }

    Plano* plano() const
    {
        for (Plano* p : ventana->findChildren<Plano*>())
            if (p->isVisible())
                return p;
        return nullptr;
    }

    // What the plan itself drew (not its view controls), as the layout check records it.
    QList<Texto> textosDelPlano() const
    {
        const QString ruta = carpeta.filePath(QStringLiteral("revision.jsonl"));
        RevisionDeTextos::empezar();
        if (!RevisionDeTextos::anotar(*ventana, QStringLiteral("rotulos"), ruta))
            return {};
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QJsonObject linea = QJsonDocument::fromJson(f.readAll().trimmed().split('\n').last()).object();
        QList<Texto> r;
        for (const QJsonValue& v : linea.value(QStringLiteral("textos")).toArray()) {
            const QJsonObject o = v.toObject();
            if (!o.value(QStringLiteral("ruta")).toString().endsWith(QLatin1String("/Plano")))
                continue;
            const QJsonArray a = o.value(QStringLiteral("rect")).toArray();
            r << Texto{o.value(QStringLiteral("texto")).toString(),
                       QRectF(a.at(0).toDouble(), a.at(1).toDouble(), a.at(2).toDouble(), a.at(3).toDouble()),
                       o.value(QStringLiteral("sobre")).toString(), o.contains(QStringLiteral("encima"))};
        }
        return r;
    }
};

} // namespace

class PruebaRotulos : public QObject {
    Q_OBJECT

private slots:
    void elLugarLibreMasCercano_data()
    {
        QTest::addColumn<std::vector<QRectF>>("ocupados");
        QTest::addColumn<QRectF>("preferido");
        QTest::addColumn<QRectF>("dentro");
        QTest::addColumn<QRectF>("esperado");  // empty: no place
        const QRectF lienzo(0, 0, 400, 300);
        const QRectF rotulo(100, 100, 60, 16);
        QTest::newRow("clear: stays") << std::vector<QRectF>{QRectF(200, 100, 40, 16)} << rotulo << lienzo << rotulo;
        QTest::newRow("touching is apart")
            << std::vector<QRectF>{QRectF(160, 100, 40, 16)} << rotulo << lienzo << rotulo;
        QTest::newRow("covered by a name above: one step down")
            << std::vector<QRectF>{QRectF(120, 90, 20, 12)} << rotulo << lienzo << rotulo.translated(0, 4);
        QTest::newRow("covered by a name below: up, as far as it takes")
            << std::vector<QRectF>{QRectF(120, 110, 20, 12)} << rotulo << lienzo << rotulo.translated(0, -8);
        QTest::newRow("a wall of labels: to the nearer side")
            << std::vector<QRectF>{QRectF(90, 60, 40, 100)} << rotulo << lienzo << rotulo.translated(32, 0);
        QTest::newRow("the canvas edge counts")
            << std::vector<QRectF>{QRectF(120, 4, 20, 12)} << QRectF(100, 0, 60, 16) << lienzo
            << QRectF(100, 16, 60, 16);
        QTest::newRow("no room within reach") << std::vector<QRectF>{lienzo} << rotulo << lienzo << QRectF();
    }

    void elLugarLibreMasCercano()
    {
        QFETCH(std::vector<QRectF>, ocupados);
        QFETCH(QRectF, preferido);
        QFETCH(QRectF, dentro);
        QFETCH(QRectF, esperado);
        Rotulos r;
        for (const QRectF& c : ocupados)
            r.ocupar(c);
        const auto lugar = r.cerca(preferido, dentro, 120);
        QCOMPARE(lugar.has_value(), !esperado.isNull());
        if (lugar)
            QCOMPARE(*lugar, esperado);
    }

    // A label may sit on a dimension line; a block of text may not cross one.
    void lasLineasSoloCuentanParaUnBloque()
    {
        Rotulos r;
        r.ocupar(QLineF(0, 50, 400, 50));
        const QRectF sobreLaLinea(100, 42, 60, 16);
        QVERIFY(r.libre(sobreLaLinea));
        QVERIFY(!r.libre(sobreLaLinea, true));
        QCOMPARE(r.cerca(sobreLaLinea, QRectF(0, 0, 400, 300), 120, true), sobreLaLinea.translated(0, -8));
        QCOMPARE(r.primero({sobreLaLinea, QRectF(100, 60, 60, 16)}, QRectF(0, 0, 400, 300), true),
                 QRectF(100, 60, 60, 16));
    }

    // A stroke of the drawing (a wall, a circle, an axis) keeps every label off it, its
    // plate or its ink would hide it; only a label's own line may run under its plate.
    void unTrazoApartaATodoRotulo()
    {
        Rotulos r;
        const QLineF muro(0, 50, 400, 50);
        r.trazar(muro.p1(), muro.p2());
        const QRectF sobreElMuro(100, 42, 60, 16);
        QVERIFY(!r.libre(sobreElMuro));
        QVERIFY(r.libre(sobreElMuro, false, muro));
        QVERIFY(!r.libre(sobreElMuro, false, QLineF(100, 40, 160, 60)));
        QCOMPARE(r.cerca(sobreElMuro, QRectF(0, 0, 400, 300), 120), sobreElMuro.translated(0, -8));
        // A curve counts along its whole length.
        Rotulos circulo;
        QPainterPath c;
        c.addEllipse(QPointF(200, 150), 60, 60);
        circulo.trazar(c);
        QVERIFY(!circulo.libre(QRectF(250, 140, 30, 16)));
        QVERIFY(circulo.libre(QRectF(180, 140, 40, 16)));
    }

    void losRotulosDelPlanoChicoNoSeEnciman_data()
    {
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<QStringList>("rotulos");  // drawn whole, each once
        QTest::newRow("tracing: lengths at an inner corner")
            << QStringList{"--vista", "recinto", "--simular", "trazo"}
            << QStringList{"5.40 m", "2.60 m", "2.00 m", "1.50 m"};
        QTest::newRow("measurement view")
            << QStringList{"--vista", "medicion"} << QStringList{"Izq", "Der", "5.40 m", "4.10 m"};
        QTest::newRow("plan to accept: zone captions")
            << QStringList{"--vista", "medicion", "--simular", "plan"}
            << QStringList{"a menos de 1.00 m del muro", "eje del recinto", "cerca de la bocina Izq", "Izq", "Der"};
        QTest::newRow("plan accepted: position numbers")
            << QStringList{"--vista", "medicion", "--simular", "plan-listo"}
            << QStringList{"Izq", "Der", "1", "2", "3"};
        QTest::newRow("coverage without pieces")
            << QStringList{"--diseno", "cobertura"}
            << QStringList{"Izq", "Der", "5.40 m", "4.10 m", "norte 0 %", "sur 0 %", "este 0 %", "oeste 0 %"};
        QTest::newRow("open-office walk: a value under or over each point")
            << QStringList{"--pro", "oficina", "--vista", "medicion"}
            << QStringList{"habla", "0.68", "0.61", "0.55", "0.48", "0.41", "0.34", "0.27", "0.21"};
        QTest::newRow("piece to place: its chip beside the loudspeakers")
            << QStringList{"--diseno", "pieza"} << QStringList{"Panel 100 mm · 1.ª reflexión", "Izq", "Der"};
    }

    void losRotulosDelPlanoChicoNoSeEnciman()
    {
        QFETCH(QStringList, opciones);
        QFETCH(QStringList, rotulos);
        Ventana v(opciones);
        QCOMPARE(v.ventana->size(), v.ventana->minimumSize());
        const Plano* plano = v.plano();
        QVERIFY(plano);
        const QRectF enVentana(plano->mapTo(v.ventana.get(), QPoint(0, 0)), QSizeF(plano->size()));
        const QList<Texto> textos = v.textosDelPlano();
        QVERIFY(!textos.isEmpty());

        for (const QString& rotulo : rotulos)
            QVERIFY2(std::count_if(textos.begin(), textos.end(), [&](const Texto& t) { return t.texto == rotulo; })
                         == 1,
                     qPrintable(QStringLiteral("«%1» is not drawn once").arg(rotulo)));
        for (const Texto& t : textos)
            QVERIFY2(enVentana.adjusted(-1, -1, 1, 1).contains(t.rect),
                     qPrintable(QStringLiteral("«%1» %2 runs off the plan").arg(t.texto, numeros(t.rect))));
        for (qsizetype i = 0; i < textos.size(); ++i)
            for (qsizetype j = i + 1; j < textos.size(); ++j)
                QVERIFY2(!seEnciman(textos[i].rect, textos[j].rect),
                         qPrintable(QStringLiteral("«%1» %2 lies on «%3» %4")
                                        .arg(textos[i].texto, numeros(textos[i].rect), textos[j].texto,
                                             numeros(textos[j].rect))));
    }

    // No label of the crowded plan lies across a line, curve or symbol the plan drew, nor
    // does its plate hide one, nor is anything drawn over it: the cloud's caption between
    // the loudspeakers, a dimension figure in the gap of its own diagonal line, the
    // distances between positions by the listening point, a loudspeaker's angle by a
    // corner, a stacked piece's heights by the cloud, the office walk over the plan's zones.
    void ningunRotuloSobreUnTrazo_data()
    {
        QTest::addColumn<QStringList>("opciones");
        QTest::addColumn<QString>("rotulo");  // one that must be there, in Spanish
        QTest::addColumn<QString>("idioma");
        QTest::newRow("cloud between the loudspeakers")
            << QStringList{"--medido", "--vista", "diseno", "--panel", "capas"} << "NUBE · TECHO" << "es";
        // Longer than the Spanish: no place beside the cloud is free, and a plate over the
        // loudspeakers would hide them.
        for (const char* idioma : {"en", "de"})
            QTest::addRow("cloud between the loudspeakers, %s", idioma)
                << QStringList{"--medido", "--vista", "diseno", "--panel", "capas"} << "NUBE · TECHO"
                << QString::fromLatin1(idioma);
        QTest::newRow("dimension from a loudspeaker to the listener")
            << QStringList{"--vista", "recinto", "--cotas"} << "2.18 m" << "es";
        QTest::newRow("plan to accept: distances and captions")
            << QStringList{"--vista", "medicion", "--simular", "plan"} << "2.79 m" << "es";
        QTest::newRow("piece to place") << QStringList{"--diseno", "pieza"} << "Izq" << "es";
        QTest::newRow("selected loudspeaker's name under its ring")
            << QStringList{"--medido", "--vista", "recinto", "--seleccion", "bocina-A"} << "Izq" << "es";
        QTest::newRow("the other loudspeaker selected")
            << QStringList{"--medido", "--vista", "recinto", "--seleccion", "bocina-B"} << "Der" << "es";
        for (const char* idioma : {"es", "de", "ja"}) {
            QTest::addRow("distances between positions, %s", idioma)
                << QStringList{"--vista", "medicion", "--simular", "plan"} << "2.79 m" << QString::fromLatin1(idioma);
            QTest::addRow("a loudspeaker off its angle, %s", idioma)
                << QStringList{"--vista", "recinto", "--seleccion", "bocina-A"} << "Izq" << QString::fromLatin1(idioma);
        }
        QTest::newRow("plan accepted") << QStringList{"--vista", "medicion", "--simular", "plan-listo"} << "1" << "es";
        QTest::newRow("a stacked piece selected")
            << QStringList{"--medido", "--vista", "diseno", "--pieza"} << "NUBE · TECHO" << "es";
        QTest::newRow("the office walk over the plan's zones")
            << QStringList{"--pro", "oficina", "--vista", "medicion"} << "habla" << "es";
    }
    void ningunRotuloSobreUnTrazo()
    {
        QFETCH(QStringList, opciones);
        QFETCH(QString, rotulo);
        QFETCH(QString, idioma);
        struct Restaurar {
            ~Restaurar() { Idioma::ponerTabla({}); }
        } restaurar;
        if (idioma != QLatin1String("es"))
            Idioma::ponerTabla(Idioma::tablaEnviada(idioma));
        Ventana v(opciones);
        const QList<Texto> textos = v.textosDelPlano();
        const QString buscado = Idioma::traducir(rotulo);
        QVERIFY(std::any_of(textos.begin(), textos.end(), [&](const Texto& t) { return t.texto == buscado; }));
        for (const Texto& t : textos) {
            QVERIFY2(t.sobre.isEmpty(),
                     qPrintable(QStringLiteral("«%1» %2 lies on a %3").arg(t.texto, numeros(t.rect), t.sobre)));
            QVERIFY2(!t.tapado, qPrintable(QStringLiteral("«%1» %2 is drawn over").arg(t.texto, numeros(t.rect))));
        }
    }

    // A position selected outside the measurement view is drawn, its number on its disc,
    // just where the card's arrow points.
    void laPosicionElegidaSeVeDondeApuntaLaTarjeta()
    {
        Ventana v({QStringLiteral("--medido"), QStringLiteral("--vista"), QStringLiteral("recinto"),
                   QStringLiteral("--seleccion"), QStringLiteral("posicion1")});
        const Plano* plano = v.plano();
        QVERIFY(plano);
        const auto& posiciones = v.modelo->proyecto()->plan.posiciones;
        const auto uno = std::find_if(posiciones.begin(), posiciones.end(), [](const Posicion& p) { return p.numero == 1; });
        QVERIFY(uno != posiciones.end());
        const QPointF donde = plano->transformacion().enPantalla(QPointF(uno->x, uno->y));
        const auto ancla = plano->anclaDelObjeto();
        QVERIFY(ancla);
        QCOMPARE(*ancla, donde);
        const QPointF enVentana = donde + plano->mapTo(v.ventana.get(), QPoint(0, 0));
        const QList<Texto> textos = v.textosDelPlano();
        QVERIFY2(std::any_of(textos.begin(), textos.end(),
                             [&](const Texto& t) { return t.texto == QLatin1String("1") && QLineF(t.rect.center(), enVentana).length() < 3; }),
                 "position 1 is not drawn where the card points");
    }

    // A chip is as wide as its text in any script: wide glyphs do not run off it.
    void elChipCabeSuTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("latin") << "cerca de la bocina Izq";
        QTest::newRow("japanese") << "スピーカー 左 の近く";
        QTest::newRow("digits") << "2.79 m";
    }
    void elChipCabeSuTexto()
    {
        QFETCH(QString, texto);
        const QFont f = Capas::letra(10.5);
        const QRectF chip = Capas::cajaDeChip(QPointF(100, 50), texto);
        const QRectF tinta = Capas::cajaDeTexto(QPointF(100, 50), texto, f);
        QVERIFY2(chip.adjusted(4, 0, -4, 0).contains(QRectF(tinta.left(), chip.top() + 1, tinta.width(), 1)),
                 qPrintable(numeros(tinta) + QStringLiteral(" in ") + numeros(chip)));
        QCOMPARE(chip.center(), QPointF(100, 50));
    }

    // The hint leaves a floor too small for it, and wherever it goes it crosses neither
    // dimension line, nor a loudspeaker's name or the listening point, nor the card.
    void elAvisoSinPiezasNoCruzaNada()
    {
        Ventana v({QStringLiteral("--diseno"), QStringLiteral("cobertura")});
        const Plano* plano = v.plano();
        QVERIFY(plano);
        const QPointF origen = plano->mapTo(v.ventana.get(), QPoint(0, 0));
        const QList<Texto> textos = v.textosDelPlano();

        QList<QRectF> aviso;
        QStringList lineas;
        for (const Texto& t : textos)
            if (t.texto.trimmed().size() > 3 && avisoSinPiezas.contains(t.texto.trimmed())) {
                aviso << t.rect;
                lineas << t.texto.trimmed();
            }
        QCOMPARE(lineas.join(QLatin1Char(' ')), avisoSinPiezas);

        const Recinto& r = v.modelo->proyecto()->recinto();
        const Transformacion t = plano->transformacion();
        const auto [sur, oeste] = lineasDeCota(r, t, origen);
        QVERIFY(r.escucha);
        const QPointF L = t.enPantalla(*r.escucha) + origen;
        const QRectF escucha(L.x() - 18, L.y() - 18, 36, 36);
        const double libre = origen.x() + Plano::libre(*v.modelo, plano->size()).width();

        for (const QRectF& renglon : aviso) {
            QVERIFY2(!seEnciman(renglon, sur) && !seEnciman(renglon, oeste),
                     qPrintable(numeros(renglon) + QStringLiteral(" crosses a dimension line")));
            QVERIFY2(!seEnciman(renglon, escucha),
                     qPrintable(numeros(renglon) + QStringLiteral(" crosses the listening point")));
            QVERIFY2(renglon.right() <= libre, qPrintable(numeros(renglon) + QStringLiteral(" runs under the card")));
            for (const Texto& otro : textos)
                if (otro.texto == QLatin1String("Izq") || otro.texto == QLatin1String("Der"))
                    QVERIFY2(!seEnciman(renglon, otro.rect),
                             qPrintable(numeros(renglon) + QStringLiteral(" crosses ") + otro.texto));
        }
    }

    // The selection tool's first-use hint, with a card over the plan at its smallest, lies
    // wherever it fits near the room's top right corner but never on a loudspeaker, the
    // listening point, a loudspeaker's name, a corner handle, a dimension line, a wall or an
    // opening; nor does its balloon hide any symbol the recorder sees under it.
    void elGloboNoTapaLosObjetos_data()
    {
        QTest::addColumn<QStringList>("opciones");
        QTest::newRow("the window's card") << QStringList{"--vista", "recinto", "--abertura"};
        QTest::newRow("the geometry card") << QStringList{"--vista", "recinto", "--seleccion", "geometria"};
        QTest::newRow("a corner selected") << QStringList{"--vista", "recinto", "--seleccion", "vertice1"};
        QTest::newRow("the north wall selected") << QStringList{"--vista", "recinto", "--seleccion", "cara-norte"};
        QTest::newRow("a dimension selected") << QStringList{"--vista", "recinto", "--seleccion", "cota"};
        QTest::newRow("the office job's dimension selected")
            << QStringList{"--pro", "oficina", "--vista", "recinto", "--seleccion", "cota"};
    }
    void elGloboNoTapaLosObjetos()
    {
        QFETCH(QStringList, opciones);
        Ventana v(opciones);
        QCOMPARE(v.ventana->size(), v.ventana->minimumSize());
        const Plano* plano = v.plano();
        QVERIFY(plano);
        const QPointF origen = plano->mapTo(v.ventana.get(), QPoint(0, 0));
        const QList<Texto> textos = v.textosDelPlano();
        const Globo globo{QStringLiteral("Jala una esquina y se mueven dos muros")};
        QList<Texto> hint;
        std::copy_if(textos.begin(), textos.end(), std::back_inserter(hint),
                     [&](const Texto& t) { return t.texto == globo.texto; });
        QCOMPARE(hint.size(), 1);
        QVERIFY2(hint.front().sobre.isEmpty(), qPrintable(QStringLiteral("the hint lies on a ") + hint.front().sobre));
        // The balloon around the text, as the plan draws it.
        const QSizeF tamano = globo.tamano();
        const QPointF centro = hint.front().rect.center();
        const QRectF balon(centro.x() - tamano.width() / 2, centro.y() - tamano.height() / 2, tamano.width(),
                           tamano.height());

        const Recinto& r = v.modelo->proyecto()->recinto();
        const Transformacion t = plano->transformacion();
        std::vector<std::pair<QString, QRectF>> objetos;
        for (const Bocina& b : r.bocinas) {
            // The box turned toward the listener stays within this square at any angle.
            const QPointF P = t.enPantalla(Punto{b.x, b.y}) + origen;
            objetos.emplace_back(QStringLiteral("a loudspeaker"), QRectF(P.x() - 16.5, P.y() - 16.5, 33, 33));
        }
        if (r.escucha) {
            const QPointF L = t.enPantalla(*r.escucha) + origen;
            objetos.emplace_back(QStringLiteral("the listening point"), QRectF(L.x() - 18, L.y() - 18, 36, 36));
        }
        for (size_t i = 0; i < r.vertices.size(); ++i) {
            const QPointF c = t.enPantalla(r.vertices[i]) + origen;
            objetos.emplace_back(QStringLiteral("corner %1").arg(i), QRectF(c.x() - 5, c.y() - 5, 10, 10));
        }
        for (const Texto& otro : textos)
            if (otro.texto == QLatin1String("Izq") || otro.texto == QLatin1String("Der"))
                objetos.emplace_back(otro.texto, otro.rect);
        const auto [sur, oeste] = lineasDeCota(r, t, origen);
        objetos.emplace_back(QStringLiteral("the south dimension line"), sur);
        objetos.emplace_back(QStringLiteral("the west dimension line"), oeste);
        for (const auto& [nombre, caja] : objetos)
            QVERIFY2(!seEnciman(balon, caja),
                     qPrintable(QStringLiteral("the hint %1 covers %2 %3").arg(numeros(balon), nombre, numeros(caja))));
        // Openings lie on the walls' middle lines.
        const size_t n = r.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const QLineF muro(t.enPantalla(r.vertices[i]) + origen, t.enPantalla(r.vertices[(i + 1) % n]) + origen);
            QVERIFY2(!cruza(muro, balon), qPrintable(QStringLiteral("the hint %1 lies across wall %2").arg(numeros(balon)).arg(i)));
        }
    }
};

QTEST_MAIN(PruebaRotulos)
#include "tst_plano_rotulos.moc"
