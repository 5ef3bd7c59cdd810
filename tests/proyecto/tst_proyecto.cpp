/*
 * Checks how a whole Proyecto is read, defaulted, compared, hashed and written. Two builders feed
 * the tests: documento gives the smallest JSON used as a valid project, and completo gives a
 * project with its optional parts filled. Tests alter one of them, pass it through
 * Proyecto::deJson or aJson, and look at the values, the keys written or the failure text. Other
 * cases cover the older form with a single room, the choice of the active room, and the scale of a
 * background plan.
 */
#include "Ayudas.h"

#include "Dominio/Proyecto/Proyecto.h"

#include <QSet>

namespace {

// The room has no nombre, so tests that must tell rooms apart add one or use kCabina, which has a
// name and no vertices.
const QByteArray kSala = R"({"forma":"rectangulo","vertices":[{"x":0,"y":0},{"x":4,"y":0},{"x":4,"y":3},{"x":0,"y":3}],
    "alto":2.6,"caras":[]})";
const QByteArray kCabina = R"({"forma":"aMano","vertices":[],"alto":2.2,"caras":[],"nombre":"Cabina"})";

QJsonObject documento(const QJsonArray& recintos)
{
    // Holds just five keys. What else a project contains after reading this must come from
    // defaults, which is what several tests rely on.
    return {{"id", "9E8D7C6B-5A49-4838-A726-150493827160"}, {"nombre", "Estudio Norte"}, {"uso", "salaDeControl"},
            {"creado", "2026-01-15T09:30:00Z"}, {"recintos", recintos}};
}

QJsonObject documento() { return documento(QJsonArray{json(kSala)}); }

// The fifteen keys written whether or not the input had them. The null test also uses this list to
// decide which keys may reappear after a null.
const QStringList kSiempre = {"id", "nombre", "cliente", "uso", "creado", "recintos", "recintoActivo", "trabajo",
                              "plan", "ruidos", "barridos", "hallazgos", "versiones", "instalado", "historial"};

Proyecto completo()
{
    // Two rooms are needed so that recintoActivo can be 1, an index that differs from the default
    // 0 and is still in range.
    auto p = Proyecto::deJson(documento(QJsonArray{json(kSala), json(kCabina)}));
    p.cliente = QStringLiteral("Grupo Ñandú");
    p.recintoActivo = 1;
    p.trabajo = Trabajo::aislamientoAereo;
    // Filled by position, like the other braced records here, so a change in the order of the
    // fields would silently shift the values.
    p.elemento = ElementoSeparador{"Muro", "Block 15", 9.5, 210, 2.6, true, false, true};
    MedicionDeAislamiento aislamiento;
    aislamiento.posicionesEmisor = 2;
    aislamiento.posicionesReceptor = 2;
    // The empty middle entry is written as null inside a list, which tieneClaveNula must let
    // through.
    aislamiento.ruido = std::vector<std::optional<double>>{30, std::nullopt, 28};
    p.aislamiento = aislamiento;
    p.impacto = MedicionDeImpacto{{}, std::nullopt, std::vector<std::optional<double>>{0.5, 0.6}, 4};
    MedicionDeOficina oficina;
    oficina.recorrido = {{0, 0}, {2, 0}};
    oficina.medidos[1] = {2, 0.5, 52};
    p.oficina = oficina;
    p.muro = Prediccion::Elemento{"Muro doble", {}, true};
    p.plan.nivel = NivelISO::precision;
    p.plan.posiciones = {Posicion{1, 1, 1, 1.2, Posicion::Origen::movida}};
    p.ruidos = {RuidoDeFondo{QDateTime(QDate(2026, 1, 16), QTime(8, 0), Qt::UTC), {50, 45, 40, 35, 30, 25, 20, 15},
                             25, RuidoDeFondo::Condicion::sinClima}};
    Barrido barrido;
    barrido.fecha = QDateTime(QDate(2026, 1, 16), QTime(9, 0), Qt::UTC);
    barrido.vigente = true;
    barrido.cerrado = true;
    // barrido is copied into the list, but its id is used again for hallazgosDelBarrido and for
    // the verification, so the three refer to the same sweep.
    p.barridos = {barrido};
    Hallazgo h;
    h.tipo = Hallazgo::Tipo::ecoFlotante;
    h.magnitud = 6;
    h.causa = "los muros laterales son paralelos y lisos";
    h.accion = "panel en el punto de la primera reflexión";
    p.hallazgos = {h};
    p.hallazgosDelBarrido = barrido.id;
    Version v;
    v.nombre = "Propuesta A";
    p.versiones = {v};
    // v.id is used here and again in the quotation and the promise, keeping the references in the
    // sample consistent.
    p.versionCotizada = v.id;
    p.instalado = true;
    EventoDelHistorial e;
    e.titulo = "Recinto dibujado";
    e.fecha = QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC);
    p.historial = {e};
    p.fondo = PlanoDeFondo{"fondo/plano.png", "plano.png", {0.1, 0.2}, {0.9, 0.2}, 8, 90, 0.4, 1600, 1200};
    Cotizacion cotizacion;
    cotizacion.folio = "Q-001";
    cotizacion.version = v.id;
    cotizacion.vigenciaDias = 15;
    cotizacion.enviada = QDateTime(QDate(2026, 1, 20), QTime(12, 0), Qt::UTC);
    p.cotizacion = cotizacion;
    Promesa promesa;
    promesa.version = v.id;
    promesa.fecha = QDateTime(QDate(2026, 1, 19), QTime(12, 0), Qt::UTC);
    // Eight values, one of which the hash test changes: index 3 goes from 0.5 to 0.51.
    promesa.prometido = {0.9, 0.8, 0.6, 0.5, 0.45, 0.42, 0.4, 0.38};
    promesa.schroeder = 98.5;
    promesa.desde = 98.5;
    // Must follow the assignments of recintos and recintoActivo: recinto() picks the room at index
    // 1, Cabina, and a copy of it goes into the promise.
    promesa.recinto = p.recinto();
    p.promesa = promesa;
    p.fechaDeInstalacion = QDateTime(QDate(2026, 2, 1), QTime(12, 0), Qt::UTC);
    Verificacion verificacion;
    verificacion.fecha = QDateTime(QDate(2026, 2, 1), QTime(13, 0), Qt::UTC);
    verificacion.barrido = barrido.id;
    // Mixes a measured band with an empty one, so the round trip covers both kinds of entry.
    verificacion.medido = {0.41, std::nullopt};
    verificacion.prometido = {0.4, 0.4};
    verificacion.dentro = {true, false};
    p.verificacion = verificacion;
    p.informeEntregado = QDateTime(QDate(2026, 2, 2), QTime(12, 0), Qt::UTC);
    p.color = ColorDeProyecto::ambar;
    p.objetivoPropio = 0.35;
    p.requisitos = std::vector<QString>{"México|NMX-AA-062|"};
    Exigencia propia;
    propia.pais = "Otro";
    propia.norma = "Propia";
    propia.aereoMinimo = 50;
    p.requisitoPropio = propia;
    return p;
}

// A key holding null anywhere; entries of per-band lists may be null, keys never.
bool tieneClaveNula(const QJsonValue& v)
{
    // A null member is reported at once; other members are searched in depth. For {"a":{"b":null}}
    // the outer call recurses into a, finds b null and returns true.
    if (v.isObject()) {
        for (const auto& e : v.toObject())
            if (e.isNull() || tieneClaveNula(e))
                return true;
    }
    // Entries are not tested for null themselves. For [30,null,28] the call on null is neither
    // object nor array and returns false, while [{"a":null}] is still caught.
    if (v.isArray()) {
        for (const auto& e : v.toArray())
            if (tieneClaveNula(e))
                return true;
    }
    // Numbers, texts, booleans and a bare null end here, which stops the recursion.
    return false;
}

} // namespace

// Rows come from the _data slots; rows and tests build their own projects, so changing one cannot
// affect another.
class ProyectoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sinOpcionalesSeEscribenQuinceClaves()
    {
        // Five keys go in and fifteen must come out, so ten of them are filled in by defaults.
        const auto p = Proyecto::deJson(documento());
        const auto escrito = Proyecto::aJson(p);
        auto claves = escrito.keys();
        // Both lists are sorted so that only the set of keys counts, not the order in which
        // kSiempre lists them.
        claves.sort();
        auto esperadas = kSiempre;
        esperadas.sort();
        QCOMPARE(claves, esperadas);
        QCOMPARE(escrito.value("cliente"), QJsonValue(""));
        QCOMPARE(escrito.value("instalado"), QJsonValue(false));
        QCOMPARE(escrito.value("trabajo"), QJsonValue("acondicionamiento"));
        QCOMPARE(escrito.value("recintoActivo"), QJsonValue(0));
        // plan was absent from the input, yet it is written in full with its default height,
        // minimum radius and empty lists.
        QCOMPARE(texto(escrito.value("plan").toObject()),
                 normal(R"({"nivel":"ingenieria","posiciones":[],"altura":1.2,"radioMinimo":1,"aceptado":false,"propuestas":[]})"));
    }

    void conTodoSeEscribenTreintaYDosClaves()
    {
        const auto p = completo();
        const auto escrito = Proyecto::aJson(p);
        auto claves = escrito.keys();
        claves.sort();
        // The fifteen constant keys plus seventeen optional ones make the 32 checked below. A new
        // project field needs an entry in one of the two lists.
        auto esperadas = kSiempre + QStringList{"elemento", "aislamiento", "impacto", "oficina", "muro",
                                                "hallazgosDelBarrido", "versionCotizada", "fondo", "cotizacion",
                                                "promesa", "fechaDeInstalacion", "verificacion", "informeEntregado",
                                                "color", "objetivoPropio", "requisitos", "requisitoPropio"};
        esperadas.sort();
        QCOMPARE(claves, esperadas);
        QCOMPARE(escrito.size(), 32);
        QCOMPARE(escrito.value("color"), QJsonValue("ambar"));
        QCOMPARE(escrito.value("fechaDeInstalacion"), QJsonValue("2026-02-01T12:00:00Z"));
        QCOMPARE(escrito.value("versionCotizada"), QJsonValue(Json::textoDeUuid(*p.versionCotizada)));
        QCOMPARE(escrito.value("requisitos"), QJsonValue(QJsonArray{"México|NMX-AA-062|"}));
        // contains looks at the top level only, so the room held by the promise does not matter
        // here.
        QVERIFY(!escrito.contains("recinto"));
        // Empty optionals must disappear from the output at any depth, not turn into null keys.
        QVERIFY(!tieneClaveNula(escrito));
        const auto leido = idaYVuelta(p);
        QVERIFY(leido == p);
        QCOMPARE(qHash(leido), qHash(p));

        // The hash covers every field, the quotation and verification too.
        auto otraCotizacion = p;
        // Each check changes one field of a fresh copy. Unequal values may share a hash in
        // principle, so these checks also rely on the chosen values not colliding.
        otraCotizacion.cotizacion->margen += 1;
        QVERIFY(qHash(otraCotizacion) != qHash(p));
        auto sinVerificacion = p;
        sinVerificacion.verificacion.reset();
        QVERIFY(qHash(sinVerificacion) != qHash(p));
        auto otraPromesa = p;
        otraPromesa.promesa->prometido[3] += 0.01;
        QVERIFY(qHash(otraPromesa) != qHash(p));
    }

    void nulosSonAusentesSalvoLosRequeridos_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("falla");
        // Gives 15 rows, of which three fail: nombre, uso and creado. A null id does not fail,
        // since a project without one receives a new one.
        for (const auto& clave : kSiempre)
            QTest::newRow(qPrintable(clave)) << clave << (clave == "nombre" || clave == "uso" || clave == "creado");
        for (auto clave : {"elemento", "aislamiento", "impacto", "oficina", "muro", "hallazgosDelBarrido",
                           "versionCotizada", "fondo", "cotizacion", "promesa", "fechaDeInstalacion", "verificacion",
                           "informeEntregado", "color", "objetivoPropio", "requisitos", "requisitoPropio"})
            QTest::newRow(clave) << QString(clave) << false;
    }
    void nulosSonAusentesSalvoLosRequeridos()
    {
        QFETCH(QString, clave);
        QFETCH(bool, falla);
        // "recintos": null falls back to the older single room.
        auto o = conClave(documento(), clave, QJsonValue::Null);
        // Present in all rows, but it matters just when recintos is null; otherwise the list holds
        // a room and the single one is ignored.
        o.insert("recinto", json(kSala));
        Proyecto p;
        const auto motivo = motivoDeFallo([&] { p = Proyecto::deJson(o); });
        QCOMPARE(!motivo.isEmpty(), falla);
        // A failure must name the key. After a success, an optional key must be gone from the
        // output, while a key of kSiempre may return with its default value.
        if (falla)
            QVERIFY2(motivo.contains(clave), qPrintable(motivo));
        else
            QVERIFY(!Proyecto::aJson(p).contains(clave) || kSiempre.contains(clave));
    }

    void sinIdSeLeeConUnoNuevoCadaVez()
    {
        // Each read without an id makes up its own, so reading the same document twice gives two
        // different projects.
        const auto o = sinClave(documento(), "id");
        const auto a = Proyecto::deJson(o);
        auto b = Proyecto::deJson(o);
        QVERIFY(a.id != b.id);
        QVERIFY(!a.id.isNull());
        // With the ids made equal the projects must match, which shows that the id was the only
        // difference.
        b.id = a.id;
        QVERIFY(a == b);
    }

    void formaAntigua_data()
    {
        QTest::addColumn<QJsonValue>("recintos");
        QTest::addColumn<QJsonValue>("recinto");
        QTest::addColumn<QStringList>("nombres");  // names of the rooms read; empty: fails
        // Undefined marks a key to leave out altogether, as distinct from Null, which is inserted
        // as a real null.
        const QJsonValue nada(QJsonValue::Undefined);
        QTest::newRow("lista vacía y un recinto")
            << QJsonValue(QJsonArray{}) << QJsonValue(json(kCabina)) << QStringList{"Cabina"};
        QTest::newRow("sin lista y un recinto") << nada << QJsonValue(json(kCabina)) << QStringList{"Cabina"};
        QTest::newRow("lista nula y un recinto")
            << QJsonValue(QJsonValue::Null) << QJsonValue(json(kCabina)) << QStringList{"Cabina"};
        QTest::newRow("lista vacía sin recinto") << QJsonValue(QJsonArray{}) << nada << QStringList{};
        QTest::newRow("lista vacía y recinto nulo") << QJsonValue(QJsonArray{}) << QJsonValue(QJsonValue::Null)
                                                    << QStringList{};
        // With an empty list the single room is needed, so an empty object in its place makes the
        // read fail.
        QTest::newRow("lista vacía y recinto roto") << QJsonValue(QJsonArray{}) << QJsonValue(QJsonObject{})
                                                    << QStringList{};
        // Once the list has rooms the single one is not read at all: the same broken object that
        // fails above does no harm here.
        QTest::newRow("lista con recintos ignora el recinto roto")
            << QJsonValue(QJsonArray{json(kCabina), json(kCabina)}) << QJsonValue(QJsonObject{})
            << QStringList{"Cabina", "Cabina"};
        // A recintos of the wrong type fails even though a valid single room is available; the
        // fallback covers only an absent, null or empty list.
        QTest::newRow("lista que no es lista") << QJsonValue(json(kCabina)) << QJsonValue(json(kCabina))
                                               << QStringList{};
    }
    void formaAntigua()
    {
        QFETCH(QJsonValue, recintos);
        QFETCH(QJsonValue, recinto);
        QFETCH(QStringList, nombres);
        // Starts without either room key, so that the row alone decides which of them the document
        // has.
        auto o = sinClave(documento(), "recintos");
        if (!recintos.isUndefined())
            o.insert("recintos", recintos);
        if (!recinto.isUndefined())
            o.insert("recinto", recinto);
        Proyecto p;
        const auto motivo = motivoDeFallo([&] { p = Proyecto::deJson(o); });
        // An empty list of names means the read must fail. Returning here matters, because p is
        // still a default project and the checks below would be meaningless.
        if (nombres.isEmpty()) {
            QVERIFY(!motivo.isEmpty());
            return;
        }
        QCOMPARE(motivo, QString());
        QStringList leidos;
        for (const auto& r : p.recintos)
            leidos << r.nombre.value_or(QString());
        QCOMPARE(leidos, nombres);
        const auto escrito = Proyecto::aJson(p);
        // A document in the older form is written back in the list form, so the single room has
        // become a list of one.
        QVERIFY(!escrito.contains("recinto"));
        QCOMPARE(escrito.value("recintos").toArray().size(), nombres.size());
    }

    void recintoActivo_data()
    {
        // 0 selects the older form with the single room Cabina; other values build the list with
        // two rooms.
        QTest::addColumn<int>("recintos");
        QTest::addColumn<QJsonValue>("activo");
        QTest::addColumn<qint64>("guardado");
        QTest::addColumn<QString>("nombreDelActivo");
        // An index past the end is lowered to the last room on reading: 2 with one room becomes 0,
        // and 5 with two rooms becomes 1.
        QTest::newRow("antiguo con 2") << 0 << QJsonValue(2) << qint64(0) << "Cabina";
        QTest::newRow("dos recintos y 5") << 2 << QJsonValue(5) << qint64(1) << "Segunda";
        // A negative index is not corrected when read or written: -3 stays -3, but the active room
        // it yields is the first.
        QTest::newRow("negativo se guarda") << 2 << QJsonValue(-3) << qint64(-3) << "Primera";
        QTest::newRow("sin clave") << 2 << QJsonValue(QJsonValue::Undefined) << qint64(0) << "Primera";
        QTest::newRow("dentro") << 2 << QJsonValue(1) << qint64(1) << "Segunda";
    }
    void recintoActivo()
    {
        QFETCH(int, recintos);
        QFETCH(QJsonValue, activo);
        QFETCH(qint64, guardado);
        QFETCH(QString, nombreDelActivo);
        QJsonObject o;
        if (recintos == 0) {
            o = sinClave(documento(), "recintos");
            o.insert("recinto", json(kCabina));
        } else {
            o = documento(QJsonArray{conClave(json(kSala), "nombre", "Primera"), conClave(json(kSala), "nombre", "Segunda")});
        }
        if (!activo.isUndefined())
            o.insert("recintoActivo", activo);
        const auto p = Proyecto::deJson(o);
        // Three things are checked apart: the index kept in memory, the room that recinto() picks
        // with it, and the index written back.
        QCOMPARE(p.recintoActivo, guardado);
        QCOMPARE(p.recinto().nombre.value_or(QString()), nombreDelActivo);
        QCOMPARE(Proyecto::aJson(p).value("recintoActivo"), QJsonValue(guardado));
    }

    void escribirElActivoConIndiceNegativo()
    {
        auto p = Proyecto::deJson(documento(QJsonArray{json(kSala), json(kCabina)}));
        p.recintoActivo = -1;
        Recinto nuevo;
        nuevo.nombre = QStringLiteral("Nueva");
        // Writes through the reference that recinto() returns. With -1 that is the first room, so
        // Nueva must replace it without adding a room, changing the index or touching Cabina.
        p.recinto() = nuevo;
        QCOMPARE(p.recintoActivo, qint64(-1));
        QCOMPARE(p.recintos.size(), size_t(2));
        QVERIFY(p.recintos[0] == nuevo);
        QCOMPARE(p.recintos[1].nombre, std::optional(QStringLiteral("Cabina")));
    }

    void valoresPorOmision()
    {
        const auto p = Proyecto::deJson(documento());
        // Comparing with a default PlanDeMedicion ties the reader's defaults to those of the type;
        // the two values after it pin the actual numbers.
        QVERIFY(p.plan == PlanDeMedicion{});
        QCOMPARE(p.plan.altura, 1.2);
        QCOMPARE(p.plan.radioMinimo, 1.0);
        QVERIFY(!p.instalado);
        QCOMPARE(p.trabajo, Trabajo::acondicionamiento);
        QCOMPARE(p.cliente, QString());
        QVERIFY(!p.color);
        // An absent list of requirements stays an empty optional, unlike ruidos, barridos and the
        // other lists, which become empty vectors.
        QVERIFY(!p.requisitos);
        QVERIFY(p.ruidos.empty() && p.barridos.empty() && p.hallazgos.empty() && p.versiones.empty()
                && p.historial.empty());
    }

    void requisitosVaciosNoSonAusentes()
    {
        // An empty list and no list are different states: the first is kept, written as [] and
        // makes the project unequal to one without the key.
        const auto p = Proyecto::deJson(conClave(documento(), "requisitos", QJsonArray{}));
        QVERIFY(p.requisitos);
        QVERIFY(p.requisitos->empty());
        QCOMPARE(Proyecto::aJson(p).value("requisitos"), QJsonValue(QJsonArray{}));
        QVERIFY(!(p == Proyecto::deJson(documento())));
    }

    void fallos_data()
    {
        QTest::addColumn<QJsonObject>("entrada");
        // The text that the error must contain. For nested records it is the inner key, such as
        // vigente for a sweep or nivel for the plan.
        QTest::addColumn<QString>("nombrado");
        QTest::newRow("sin nombre") << sinClave(documento(), "nombre") << "nombre";
        QTest::newRow("sin uso") << sinClave(documento(), "uso") << "uso";
        QTest::newRow("sin creado") << sinClave(documento(), "creado") << "creado";
        QTest::newRow("uso desconocido") << conClave(documento(), "uso", "bodega") << "uso";
        QTest::newRow("color naranja") << conClave(documento(), "color", "naranja") << "color";
        QTest::newRow("trabajo desconocido") << conClave(documento(), "trabajo", "OficinaAbierta") << "trabajo";
        QTest::newRow("instalado como texto") << conClave(documento(), "instalado", "no") << "instalado";
        QTest::newRow("fecha de instalación que no es fecha")
            << conClave(documento(), "fechaDeInstalacion", "mañana") << "fechaDeInstalacion";
        QTest::newRow("versión cotizada que no es identificador")
            << conClave(documento(), "versionCotizada", "A") << "versionCotizada";
        // The list itself is well formed; its entry is a number where a text is expected, and the
        // error names the list.
        QTest::newRow("requisitos con números") << conClave(documento(), "requisitos", QJsonArray{1}) << "requisitos";
        QTest::newRow("un barrido sin vigente")
            << conClave(documento(), "barridos",
                        QJsonArray{QJsonObject{{"id", "9E8D7C6B-5A49-4838-A726-150493827161"},
                                               {"fecha", "2026-01-15T09:30:00Z"}, {"tomas", QJsonArray{}}}})
            << "vigente";
        QTest::newRow("plan con nivel desconocido")
            << conClave(documento(), "plan", QJsonObject{{"nivel", "experto"}}) << "nivel";
        // Starts from a default plan written by the program and removes one key, so opacidad is
        // the only thing wrong with it.
        QTest::newRow("fondo sin opacidad")
            << conClave(documento(), "fondo", sinClave(PlanoDeFondo::aJson(PlanoDeFondo{}), "opacidad")) << "opacidad";
        // nombre is given, so the reader gets past it and must complain about descripcion.
        QTest::newRow("elemento roto") << conClave(documento(), "elemento", QJsonObject{{"nombre", "Muro"}})
                                       << "descripcion";
        QTest::newRow("cotización que no es objeto") << conClave(documento(), "cotizacion", "Q-1") << "cotizacion";
        QTest::newRow("recinto sin alto")
            << documento(QJsonArray{sinClave(json(kSala), "alto")}) << "alto";
    }
    void fallos()
    {
        QFETCH(QJsonObject, entrada);
        QFETCH(QString, nombrado);
        const auto motivo = motivoDeFallo([&] { Proyecto::deJson(entrada); });
        // An unexpected success leaves motivo empty and fails as well, since no row expects an
        // empty name.
        QVERIFY2(motivo.contains(nombrado), qPrintable(motivo));
    }

    // A neighbour's record that fails its own reading fails the whole document.
    void registrosVecinosRotosFallanElDocumento_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::newRow("cotizacion") << "cotizacion";
        QTest::newRow("verificacion") << "verificacion";
        QTest::newRow("muro") << "muro";
        QTest::newRow("requisitoPropio") << "requisitoPropio";
    }
    void registrosVecinosRotosFallanElDocumento()
    {
        QFETCH(QString, clave);
        // The unchanged document is read first. Without that check, a failure after swapping one
        // record for {} could come from somewhere else in the document.
        const auto bien = Proyecto::aJson(completo());
        QVERIFY(motivoDeFallo([&] { Proyecto::deJson(bien); }).isEmpty());
        const auto motivo = motivoDeFallo([&] { Proyecto::deJson(conClave(bien, clave, QJsonObject{})); });
        QVERIFY(!motivo.isEmpty());
    }

    void ordenDeLosHallazgosCuenta()
    {
        auto a = completo();
        Hallazgo otro;
        otro.tipo = Hallazgo::Tipo::ruido;
        otro.magnitud = 35;
        // completo has one finding, and reversing a list of one changes nothing, so a second,
        // different finding is needed.
        a.hallazgos.push_back(otro);
        auto b = a;
        std::reverse(b.hallazgos.begin(), b.hallazgos.end());
        QVERIFY(!(a == b));
    }

    void noEscribeUnObjetivoNoFinito()
    {
        auto p = completo();
        // JSON has no way to write NaN as a number, so the writer must throw instead of letting a
        // damaged value into the document.
        p.objetivoPropio = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(Json::ErrorDeEscritura, Proyecto::aJson(p));
    }

    void colores()
    {
        // Fixes both the set of colours and their order. naranja, which the failure rows also use,
        // must give no case.
        QCOMPARE(Json::todosLosCasos<ColorDeProyecto>(),
                 (std::vector{ColorDeProyecto::violeta, ColorDeProyecto::azul, ColorDeProyecto::turquesa,
                              ColorDeProyecto::verde, ColorDeProyecto::ambar, ColorDeProyecto::rojo,
                              ColorDeProyecto::rosa, ColorDeProyecto::gris}));
        QCOMPARE(Json::casoDeTexto<ColorDeProyecto>("naranja"), std::nullopt);
        QCOMPARE(Json::textoDeCaso(ColorDeProyecto::ambar), QStringLiteral("ambar"));
    }

    void planoDeFondo_data()
    {
        QTest::addColumn<PlanoDeFondo>("plano");
        QTest::addColumn<std::optional<double>>("metrosPorPixel");
        // The points are fractions of the image size: (0.6 - 0.1) * 1000 is 500 pixels across and
        // 0 down, and 5 metres over 500 pixels give 0.01.
        QTest::newRow("horizontal") << PlanoDeFondo{"fondo/a.png", "a.png", {0.1, 0.5}, {0.6, 0.5}, 5, 0, 0.4, 1000, 800}
                                    << std::optional(0.01);
        // Coinciding points span 0 pixels, so there is nothing to divide by and no scale.
        QTest::newRow("puntos que coinciden")
            << PlanoDeFondo{"fondo/a.png", "a.png", {0.3, 0.3}, {0.3, 0.3}, 5, 0, 0.4, 1000, 800}
            << std::optional<double>();
        // Here the points are apart but the distance is 0 metres, which would give a useless scale
        // of 0; the result must be empty instead.
        QTest::newRow("distancia cero") << PlanoDeFondo{"", "a.png", {0, 0}, {1, 1}, 0, 0, 0.4, 300, 400}
                                        << std::optional<double>();
        // With an image of 0 by 0 the fractions map to 0 pixels, however far apart the points are.
        QTest::newRow("imagen sin tamaño") << PlanoDeFondo{"", "a.pdf", {0, 0}, {1, 1}, 3, 0, 0.4, 0, 0}
                                           << std::optional<double>();
    }
    void planoDeFondo()
    {
        QFETCH(PlanoDeFondo, plano);
        QFETCH(std::optional<double>, metrosPorPixel);
        QCOMPARE(plano.metrosPorPixel(), metrosPorPixel);
        // A plan that cannot be placed still stays in the document.
        auto p = Proyecto::deJson(documento());
        // Set directly on the project, so what is tested is that writing and reading keep the plan
        // even when it has no scale.
        p.fondo = plano;
        QVERIFY(idaYVuelta(p).fondo == plano);
    }

    void planoDeFondoRequiereSusNueveClaves_data()
    {
        QTest::addColumn<QString>("clave");
        for (auto clave : {"archivo", "nombreOriginal", "puntoA", "puntoB", "metros", "giroGrados", "opacidad",
                           "anchoImagen", "altoImagen"})
            QTest::newRow(clave) << QString(clave);
    }
    void planoDeFondoRequiereSusNueveClaves()
    {
        QFETCH(QString, clave);
        // A default plan still writes its nine keys, so removing one leaves eight valid ones and
        // the error must name the one taken away.
        const auto escrito = PlanoDeFondo::aJson(PlanoDeFondo{});
        QCOMPARE(escrito.size(), 9);
        const auto motivo = motivoDeFallo([&] { PlanoDeFondo::deJson(sinClave(escrito, clave)); });
        QVERIFY2(motivo.contains(clave), qPrintable(motivo));
    }
};

// The .moc include below has to stay in this source file, because ProyectoTest is declared here
// and not in a header.
QTEST_GUILESS_MAIN(ProyectoTest)
#include "tst_proyecto.moc"
