#include "Ayudas.h"

#include "Dominio/Geometria/Edicion.h"
#include "Dominio/Proyecto/Recinto.h"
#include "Dominio/Proyecto/UsoDelCuarto.h"

namespace {

const QByteArray kMinimo = R"({"forma":"rectangulo","vertices":[{"x":0,"y":0},{"x":4,"y":0},{"x":4,"y":3}],
    "alto":2.5,"caras":[{"id":"muro-1","nombre":"Muro norte","tipo":"muro","material":"concreto",
    "montaje":{"directo":{}}}]})";

const QByteArray kMinimoEscrito = R"({"forma":"rectangulo","vertices":[{"x":0,"y":0},{"x":4,"y":0},{"x":4,"y":3}],
    "alto":2.5,"caras":[{"id":"muro-1","nombre":"Muro norte","tipo":"muro","material":"concreto",
    "montaje":{"directo":{}}}],"aberturas":[],"bocinas":[],"sistema":"2.0","cotas":[]})";

Recinto recintoCompleto()
{
    Recinto r;
    r.forma = FormaDelRecinto::enL;
    r.vertices = {{0, 0}, {5.25, 0}, {5.25, 3.1}, {2, 3.1}, {2, 4.4}, {0, 4.4}};
    r.alto = 2.7;
    r.caras = {{"m1", "Muro 1", Cara::Tipo::muro, "block-aplanado", Montaje::directo()},
               {"techo", "Techo", Cara::Tipo::techo, "tablaroca-13", Montaje::camara(200)}};
    Abertura a;
    a.tipo = Abertura::Tipo::puerta;
    a.cara = "m1";
    a.material = "puerta-madera";
    r.aberturas = {a};
    Bocina b;
    b.letra = Bocina::Letra::sub;
    b.x = 1.5;
    b.corte = 80;
    r.bocinas = {b};
    r.escucha = Punto{2.62, 1.9};
    r.sistema = SistemaDeBocinas::dosUno;
    Cota c;
    c.tipo = Cota::Tipo::encadenada;
    c.puntos = {Cota::Ancla::vertice(0), Cota::Ancla::libre({1, 1}), Cota::Ancla::bocina(Bocina::Letra::sub)};
    r.cotas = {c};
    r.nombre = QStringLiteral("Estudio A");
    return r;
}

} // namespace

class RecintoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lecturaTolerante_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QByteArray>("escrito");
        QTest::newRow("solo lo requerido") << kMinimo << kMinimoEscrito;
        auto nulos = json(kMinimo);
        for (auto clave : {"aberturas", "bocinas", "escucha", "sistema", "cotas", "nombre"})
            nulos.insert(QLatin1String(clave), QJsonValue::Null);
        QTest::newRow("nulos como ausentes") << texto(nulos) << kMinimoEscrito;
        QTest::newRow("claves ajenas ignoradas")
            << texto(conClave(json(kMinimo), "recinto", QJsonObject{{"x", 1}})) << kMinimoEscrito;
        auto conEscucha = conClave(json(kMinimo), "escucha", QJsonObject{{"x", 1.5}, {"y", 2}});
        conEscucha.insert("nombre", "Sala");
        conEscucha.insert("sistema", "5.1");
        auto escritoConEscucha = conClave(json(kMinimoEscrito), "escucha", QJsonObject{{"x", 1.5}, {"y", 2}});
        escritoConEscucha.insert("nombre", "Sala");
        escritoConEscucha.insert("sistema", "5.1");
        QTest::newRow("escucha, nombre y sistema") << texto(conEscucha) << texto(escritoConEscucha);
    }
    void lecturaTolerante()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QByteArray, escrito);
        QCOMPARE(texto(Recinto::aJson(Recinto::deJson(json(entrada)))), normal(escrito));
    }

    void minimoLeeLosValoresPorOmision()
    {
        const auto r = Recinto::deJson(json(kMinimo));
        QVERIFY(r.aberturas.empty());
        QVERIFY(r.bocinas.empty());
        QVERIFY(r.cotas.empty());
        QVERIFY(!r.escucha);
        QVERIFY(!r.nombre);
        QCOMPARE(r.sistema, SistemaDeBocinas::estereo);
        QCOMPARE(r.alto, 2.5);
        QCOMPARE(r.caras.at(0).montaje, Montaje::directo());
    }

    void fallos_data()
    {
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        const auto base = json(kMinimo);
        for (auto clave : {"forma", "vertices", "alto", "caras"}) {
            QTest::addRow("sin %s", clave) << texto(sinClave(base, clave)) << QString(clave);
            QTest::addRow("%s nulo", clave) << texto(conClave(base, clave, QJsonValue::Null)) << QString(clave);
        }
        QTest::newRow("sistema 3.0") << texto(conClave(base, "sistema", "3.0")) << "sistema";
        QTest::newRow("forma desconocida") << texto(conClave(base, "forma", "circulo")) << "forma";
        QTest::newRow("alto como texto") << texto(conClave(base, "alto", "2.5")) << "alto";
        QTest::newRow("aberturas no es lista") << texto(conClave(base, "aberturas", QJsonObject{})) << "aberturas";
        QTest::newRow("abertura sin aLaEsquina")
            << texto(conClave(base, "aberturas",
                              QJsonArray{QJsonObject{{"id", "6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B"},
                                                     {"tipo", "ventana"}, {"cara", "m1"}, {"ancho", 1},
                                                     {"alto", 1}, {"alfeizar", 1}, {"material", "vidrio"}}}))
            << "aLaEsquina";
        QTest::newRow("vertice sin y") << texto(conClave(base, "vertices", QJsonArray{QJsonObject{{"x", 1}}})) << "y";
        QTest::newRow("vértice a 1e30 m") << texto(conClave(base, "vertices", QJsonArray{QJsonObject{{"x", 0}, {"y", 0}},
                                                                                  QJsonObject{{"x", 1e30}, {"y", 0}},
                                                                                  QJsonObject{{"x", 4}, {"y", 3}}}))
                                           << "ninguna sala tiene: 1e+30 m en «vertices»";
        QTest::newRow("alto de 2 km") << texto(conClave(base, "alto", 2000)) << "2000 m en «alto»";
        QTest::newRow("bocina a -1e20 m")
            << texto(conClave(base, "bocinas", QJsonArray{QJsonObject{{"letra", "A"}, {"x", -1e20}, {"y", 1}}}))
            << "«bocinas»";
        QTest::newRow("escucha a 1e300 m")
            << texto(conClave(base, "escucha", QJsonObject{{"x", 1}, {"y", 1e300}})) << "«escucha»";
        QTest::newRow("escucha como lista") << texto(conClave(base, "escucha", QJsonArray{1, 2})) << "escucha";
        QTest::newRow("nombre como número") << texto(conClave(base, "nombre", 3)) << "nombre";
        QTest::newRow("bocina con letra minúscula")
            << texto(conClave(base, "bocinas", QJsonArray{QJsonObject{{"letra", "a"}, {"x", 1}, {"y", 1}}}))
            << "letra";
        QTest::newRow("cara con tipo desconocido")
            << texto(conClave(base, "caras",
                              QJsonArray{QJsonObject{{"id", "p"}, {"nombre", "Piso"}, {"tipo", "suelo"},
                                                     {"material", "loseta"}, {"montaje", QJsonObject{{"directo", QJsonObject{}}}}}}))
            << "tipo";
    }
    void fallos()
    {
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto motivo = motivoDeFallo([&] { Recinto::deJson(json(entrada)); });
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    // The heights a file may hold: every one the editor sets, the templates' and the blank
    // room's, and none that no room has, however the outline looks.
    void alturasQueSeLeen_data()
    {
        QTest::addColumn<bool>("conContorno");
        QTest::addColumn<double>("alto");
        QTest::addColumn<bool>("leido");
        QTest::newRow("la sala en blanco") << false << 0.0 << true;
        QTest::newRow("un nanómetro") << true << 1e-9 << false;
        QTest::newRow("un nanómetro, sin contorno") << false << 1e-9 << false;
        QTest::newRow("medio metro") << true << 0.5 << false;
        QTest::newRow("casi un metro") << true << 0.999 << false;
        QTest::newRow("un metro") << true << 1.0 << true;
        QTest::newRow("lo menos que pone el editor") << true << Geometria::altoMinimo << true;
        QTest::newRow("la plantilla a mano, sin contorno") << false << 2.7 << true;
        QTest::newRow("lo más que pone el editor") << true << Geometria::altoMaximo << true;
        QTest::newRow("una nave de 100 m") << true << 100.0 << true;
        QTest::newRow("pasado de 100 m") << true << 100.5 << false;
        QTest::newRow("negativo") << true << -2.5 << false;
        QTest::newRow("cero con contorno") << true << 0.0 << false;
    }
    void alturasQueSeLeen()
    {
        QFETCH(bool, conContorno);
        QFETCH(double, alto);
        QFETCH(bool, leido);
        auto objeto = conClave(json(kMinimo), "alto", alto);
        if (!conContorno)
            objeto = conClave(objeto, "vertices", QJsonArray{});
        const auto motivo = motivoDeFallo([&] { Recinto::deJson(objeto); });
        if (leido) {
            QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
            QCOMPARE(Recinto::deJson(objeto).alto, alto);
        } else {
            QVERIFY2(motivo.contains(QStringLiteral("ninguna sala tiene: %1 m en «alto»").arg(QString::asprintf("%g", alto))),
                     qPrintable(motivo));
        }
    }

    void derivados_data()
    {
        QTest::addColumn<std::vector<Punto>>("vertices");
        QTest::addColumn<double>("largo");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<bool>("cerrado");
        QTest::newRow("sin vértices") << std::vector<Punto>{} << 0.0 << 0.0 << false;
        QTest::newRow("dos vértices") << std::vector<Punto>{{-1, 2}, {3, 5}} << 4.0 << 3.0 << false;
        QTest::newRow("tres vértices") << std::vector<Punto>{{0, 0}, {4, 0}, {4, 3}} << 4.0 << 3.0 << true;
        QTest::newRow("rectángulo en otro orden")
            << std::vector<Punto>{{4, 3}, {0, 0}, {0, 3}, {4, 0}} << 4.0 << 3.0 << true;
    }
    void derivados()
    {
        QFETCH(std::vector<Punto>, vertices);
        Recinto r;
        r.vertices = vertices;
        QTEST(r.largo(), "largo");
        QTEST(r.ancho(), "ancho");
        QTEST(r.cerrado(), "cerrado");
    }

    void completoVuelveIgualYHashIgual()
    {
        const auto r = recintoCompleto();
        const auto leido = idaYVuelta(r);
        QVERIFY(leido == r);
        QCOMPARE(qHash(leido), qHash(r));
    }

    void igualdadDistingueElNombre()
    {
        auto a = recintoCompleto();
        auto b = a;
        b.nombre.reset();
        QVERIFY(!(a == b));
        b.nombre = QString();
        QVERIFY(!(a == b));
        b.nombre = a.nombre;
        QVERIFY(a == b);
    }

    void noEscribeNumerosNoFinitos()
    {
        auto r = recintoCompleto();
        r.alto = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Recinto::aJson(r));
        r = recintoCompleto();
        r.escucha->x = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Recinto::aJson(r));
    }

    void formasYUsos()
    {
        QCOMPARE(Json::todosLosCasos<FormaDelRecinto>(),
                 (std::vector{FormaDelRecinto::rectangulo, FormaDelRecinto::enL, FormaDelRecinto::aMano}));
        QCOMPARE(nombre(FormaDelRecinto::enL), QStringLiteral("En L"));
        QCOMPARE(nombre(FormaDelRecinto::rectangulo), QStringLiteral("Rectángulo"));
        const auto usos = Json::todosLosCasos<UsoDelCuarto>();
        QCOMPARE(usos.size(), size_t(8));
        QCOMPARE(usos.front(), UsoDelCuarto::salaDeControl);
        QCOMPARE(usos.back(), UsoDelCuarto::otro);
        QCOMPARE(Json::textoDeCaso(UsoDelCuarto::cineEnCasa), QStringLiteral("cineEnCasa"));
        QCOMPARE(nombre(UsoDelCuarto::grabacion), QStringLiteral("Grabación"));
        QCOMPARE(Json::casoDeTexto<UsoDelCuarto>("aula"), std::optional(UsoDelCuarto::aula));
        QCOMPARE(Json::casoDeTexto<UsoDelCuarto>("Aula"), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(RecintoTest)
#include "tst_recinto.moc"
