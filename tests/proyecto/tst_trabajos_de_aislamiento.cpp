#include "Ayudas.h"

#include "Dominio/Proyecto/ElementoSeparador.h"
#include "Dominio/Proyecto/MedicionDeAislamiento.h"
#include "Dominio/Proyecto/MedicionDeImpacto.h"
#include "Dominio/Proyecto/MedicionDeOficina.h"
#include "Dominio/Proyecto/Trabajo.h"

namespace {

const QByteArray kElemento = R"({"nombre":"Muro divisorio","descripcion":"Tabique 14 cm aplanado dos caras",
    "area":10.5,"losaContinua":true,"fachadaContinua":false,"ductoCompartido":false})";

NivelMedido nivel(qint64 posicion)
{
    NivelMedido n;
    n.posicion = posicion;
    n.niveles = std::vector<std::optional<double>>(21, 60.0);
    n.niveles[0].reset();
    n.fecha = QDateTime(QDate(2026, 2, 3), QTime(10, 0, 0), Qt::UTC);
    return n;
}

const std::vector<std::optional<double>> kTercios(21, 0.5);

} // namespace

class AislamientoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void elementoSinMasaNiAlto()
    {
        const auto e = ElementoSeparador::deJson(json(kElemento));
        QVERIFY(!e.masa && !e.alto);
        QVERIFY(e.losaContinua);
        QCOMPARE(texto(ElementoSeparador::aJson(e)), normal(kElemento));
        auto completo = json(kElemento);
        completo.insert("masa", 180);
        completo.insert("alto", 2.6);
        QCOMPARE(texto(ElementoSeparador::aJson(ElementoSeparador::deJson(completo))), texto(completo));
    }

    void nivelMedidoConBandasAusentes()
    {
        const QByteArray escrito = R"({"id":"D0D0D0D0-0000-4000-8000-000000000001","posicion":2,
            "niveles":[61.5,null,58],"fecha":"2026-02-03T10:00:00Z"})";
        const auto n = NivelMedido::deJson(json(escrito));
        QCOMPARE(n.niveles.size(), size_t(3));
        QVERIFY(!n.niveles[1]);
        QCOMPARE(texto(NivelMedido::aJson(n)), normal(escrito));
        auto otro = n;
        otro.niveles[2] = 58.5;
        QVERIFY(!(otro == n));
    }

    void cuantasDeAislamiento_data()
    {
        QTest::addColumn<bool>("emisor");
        QTest::addColumn<bool>("receptor");
        QTest::addColumn<bool>("esquinas");
        QTest::addColumn<bool>("ruido");
        QTest::addColumn<bool>("reverberacion");
        QTest::addColumn<int>("cuantas");
        QTest::newRow("nada") << false << false << false << false << false << 0;
        QTest::newRow("solo esquinas") << false << false << true << false << false << 0;
        QTest::newRow("receptor y ruido") << false << true << false << true << false << 2;
        QTest::newRow("todo") << true << true << true << true << true << 4;
    }
    void cuantasDeAislamiento()
    {
        QFETCH(bool, emisor);
        QFETCH(bool, receptor);
        QFETCH(bool, esquinas);
        QFETCH(bool, ruido);
        QFETCH(bool, reverberacion);
        MedicionDeAislamiento m;
        m.posicionesEmisor = 2;
        m.posicionesReceptor = 3;
        if (emisor)
            m.emisor = {nivel(1), nivel(2)};
        if (receptor)
            m.receptor = {nivel(1)};
        if (esquinas)
            m.esquinas = {nivel(1)};
        if (ruido)
            m.ruido = kTercios;
        if (reverberacion)
            m.reverberacion = kTercios;
        QTEST(m.cuantas(), "cuantas");
        const auto escrito = MedicionDeAislamiento::aJson(m);
        QCOMPARE(escrito.contains("ruido"), ruido);
        QCOMPARE(escrito.contains("reverberacion"), reverberacion);
        QVERIFY(idaYVuelta(m) == m);
        QCOMPARE(qHash(idaYVuelta(m)), qHash(m));
    }

    void cuantasDeImpacto()
    {
        MedicionDeImpacto m;
        m.posicionesDeMaquina = 4;
        QCOMPARE(m.cuantas(), 0);
        m.ruido = kTercios;
        m.reverberacion = kTercios;
        QCOMPARE(m.cuantas(), 2);
        m.golpes = {nivel(1)};
        QCOMPARE(m.cuantas(), 3);
        QVERIFY(idaYVuelta(m) == m);
    }

    void ruidoConTerceraBandaAusente()
    {
        const auto m = MedicionDeImpacto::deJson(
            json(R"({"golpes":[],"posicionesDeMaquina":4,"ruido":[40,41,null,43],"reverberacion":null})"));
        QVERIFY(m.ruido);
        QVERIFY(!(*m.ruido)[2]);
        QCOMPARE((*m.ruido)[3], std::optional(43.0));
        QVERIFY(!m.reverberacion);
        QCOMPARE(texto(MedicionDeImpacto::aJson(m)),
                 normal(R"({"golpes":[],"posicionesDeMaquina":4,"ruido":[40,41,null,43]})"));
    }

    void oficinaConPuntosMedidos()
    {
        MedicionDeOficina m;
        m.recorrido = {{1, 1}, {3, 1}, {5, 1}};
        m.medidos[0] = {2, 0.61, 55.2};
        m.medidos[2] = {6, 0.32, 47.9};
        m.ruidoOctavas = std::vector<double>{45, 42, 40, 38, 35, 31, 28};
        const auto o = MedicionDeOficina::aJson(m);
        QCOMPARE(texto(o.value("medidos").toObject()),
                 normal(R"({"0":{"distancia":2,"sti":0.61,"hablaA":55.2},"2":{"distancia":6,"sti":0.32,"hablaA":47.9}})"));
        QVERIFY(!o.contains("fuente") && !o.contains("ruidoA"));
        QVERIFY(idaYVuelta(m) == m);
        m.fuente = Punto{0, 1};
        m.ruidoA = 38.5;
        QVERIFY(idaYVuelta(m) == m);
        QCOMPARE(qHash(idaYVuelta(m)), qHash(m));
    }

    void fallos_data()
    {
        QTest::addColumn<QString>("registro");
        QTest::addColumn<QByteArray>("entrada");
        QTest::addColumn<QString>("nombrado");
        for (auto clave : {"nombre", "descripcion", "area", "losaContinua", "fachadaContinua", "ductoCompartido"})
            QTest::addRow("elemento sin %s", clave) << "elemento" << texto(sinClave(json(kElemento), clave)) << clave;
        QTest::newRow("elemento con masa de texto")
            << "elemento" << texto(conClave(json(kElemento), "masa", "180")) << "masa";
        const QByteArray nivelMedido =
            R"({"id":"D0D0D0D0-0000-4000-8000-000000000001","posicion":1,"niveles":[],"fecha":"2026-02-03T10:00:00Z"})";
        for (auto clave : {"id", "posicion", "niveles", "fecha"})
            QTest::addRow("nivel sin %s", clave) << "nivel" << texto(sinClave(json(nivelMedido), clave)) << clave;
        const auto aislamiento = QJsonObject{{"emisor", QJsonArray{}}, {"receptor", QJsonArray{}},
                                             {"esquinas", QJsonArray{}}, {"posicionesEmisor", 2},
                                             {"posicionesReceptor", 2}};
        for (auto clave : {"emisor", "receptor", "esquinas", "posicionesEmisor", "posicionesReceptor"})
            QTest::addRow("aislamiento sin %s", clave) << "aislamiento" << texto(sinClave(aislamiento, clave)) << clave;
        QTest::newRow("aislamiento con ruido de textos")
            << "aislamiento" << texto(conClave(aislamiento, "ruido", QJsonArray{"40"})) << "ruido";
        QTest::newRow("aislamiento con un nivel roto")
            << "aislamiento" << texto(conClave(aislamiento, "receptor", QJsonArray{sinClave(json(nivelMedido), "fecha")}))
            << "fecha";
        const auto impacto = QJsonObject{{"golpes", QJsonArray{}}, {"posicionesDeMaquina", 4}};
        for (auto clave : {"golpes", "posicionesDeMaquina"})
            QTest::addRow("impacto sin %s", clave) << "impacto" << texto(sinClave(impacto, clave)) << clave;
        const auto oficina = QJsonObject{{"recorrido", QJsonArray{}}, {"medidos", QJsonObject{}}};
        for (auto clave : {"recorrido", "medidos"})
            QTest::addRow("oficina sin %s", clave) << "oficina" << texto(sinClave(oficina, clave)) << clave;
        const auto punto = QJsonObject{{"distancia", 2}, {"sti", 0.5}, {"hablaA", 50}};
        QTest::newRow("oficina con clave a")
            << "oficina" << texto(conClave(oficina, "medidos", QJsonObject{{"a", punto}})) << "«a»";
        QTest::newRow("oficina con clave fraccionaria")
            << "oficina" << texto(conClave(oficina, "medidos", QJsonObject{{"1.5", punto}})) << "«1.5»";
        QTest::newRow("oficina con punto sin sti")
            << "oficina" << texto(conClave(oficina, "medidos", QJsonObject{{"0", sinClave(punto, "sti")}})) << "sti";
        QTest::newRow("oficina con octavas nulas")
            << "oficina" << texto(conClave(oficina, "ruidoOctavas", QJsonArray{40, QJsonValue::Null})) << "ruidoOctavas";
    }
    void fallos()
    {
        QFETCH(QString, registro);
        QFETCH(QByteArray, entrada);
        QFETCH(QString, nombrado);
        const auto o = json(entrada);
        const auto motivo = motivoDeFallo([&] {
            if (registro == "elemento")
                ElementoSeparador::deJson(o);
            else if (registro == "nivel")
                NivelMedido::deJson(o);
            else if (registro == "aislamiento")
                MedicionDeAislamiento::deJson(o);
            else if (registro == "impacto")
                MedicionDeImpacto::deJson(o);
            else
                MedicionDeOficina::deJson(o);
        });
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    void trabajos_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<Trabajo>>("trabajo");
        QTest::newRow("oficinaAbierta") << "oficinaAbierta" << std::optional(Trabajo::oficinaAbierta);
        QTest::newRow("aislamientoAereo") << "aislamientoAereo" << std::optional(Trabajo::aislamientoAereo);
        QTest::newRow("mayúscula inicial") << "OficinaAbierta" << std::optional<Trabajo>();
        QTest::newRow("vacío") << "" << std::optional<Trabajo>();
    }
    void trabajos()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<Trabajo>, trabajo);
        QCOMPARE(Json::casoDeTexto<Trabajo>(texto), trabajo);
        if (trabajo)
            QCOMPARE(Json::textoDeCaso(*trabajo), texto);
    }

    void todosLosTrabajos()
    {
        const auto todos = Json::todosLosCasos<Trabajo>();
        QCOMPARE(todos.size(), size_t(5));
        QCOMPARE(todos.front(), Trabajo::acondicionamiento);
        QCOMPARE(todos.back(), Trabajo::prediccion);
    }
};

QTEST_GUILESS_MAIN(AislamientoTest)
#include "tst_trabajos_de_aislamiento.moc"
