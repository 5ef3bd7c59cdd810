// Every text a person types into a project, through the study model, at a line of the
// document and one unit past it, written with characters of one to four UTF-8 bytes: one
// past is refused before the model changes, by a notice that names the field; at the cap it
// is stored, and every text the program puts together around it (history lines, version
// labels, the name of a project written aside) is cut short, so the project saves and
// opens again equal. Then the session ends with a save refused for a conflict, and the
// project is written aside.

#include "Diseno.h"
#include "Entorno.h"

#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Topes.h"
#include "Negocio/Estudio/EnDisco.h"
#include "Negocio/Estudio/EstudioFacade.h"
#include "Negocio/Estudio/Volver.h"

#include <QTest>

namespace {

constexpr qsizetype tope = Archivo::caracteresDeUnaLinea;

// `unidades` UTF-16 units of a character written with `bytes` bytes in UTF-8 ("ñ", "音",
// "𝄞"); a character of four bytes takes two units, and an odd count starts with an "a",
// so that its pairs start at odd places.
QString tecleado(qsizetype unidades, int bytes)
{
    static const char32_t letras[] = {U'a', U'ñ', U'音', U'\U0001D11E'};
    const QString una = QString::fromUcs4(&letras[bytes - 1], 1);
    QString texto = unidades % una.size() ? QStringLiteral("a") : QString();
    while (texto.size() < unidades)
        texto += una;
    return texto;
}

// A room of two rooms with a proposal of one panel, so that every field has a place.
Proyecto conTodo(const QString& nombre)
{
    Proyecto p = Diseno::sala(5, 4, 3);
    p.id = QUuid::createUuid();
    p.nombre = nombre;
    p.cliente = QStringLiteral("Ana");
    Recinto otro = p.recinto();
    otro.nombre = QStringLiteral("Sala 2");
    p.recintos.push_back(otro);
    p.versiones = {Diseno::version(QStringLiteral("v1 · primera"), {Diseno::pieza(Pieza::Tipo::panel, QStringLiteral("sur"), 1, 1.2, 0.6)})};
    return p;
}

// A history entry titled `titulo` holding the room with another height, as a package
// received from elsewhere has it.
EventoDelHistorial entradaRecibida(const Proyecto& p, const QString& titulo)
{
    Recinto antes = p.recinto();
    antes.alto = 2.8;
    EventoDelHistorial e;
    e.titulo = titulo;
    e.detalle = QStringLiteral("recinto");
    e.instantanea = Archivo::textoDeRecinto(antes);
    e.recinto = 0;
    return e;
}

bool valido(const QString& texto)
{
    return QStringView(texto).isValidUtf16();
}

// Equal as the document writes them: dates to the second.
bool igualesEscritos(const Proyecto& a, const Proyecto& b)
{
    return Proyecto::aJson(a) == Proyecto::aJson(b);
}

} // namespace

class PruebaTextosTecleados : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void cadaCampoHastaElTope_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("rotulo"); // the field's name in the notice
        QTest::addColumn<qsizetype>("unidades");
        QTest::addColumn<int>("bytes");
        const std::pair<const char*, const char*> campos[] = {
            {"pestaña", "Nombre"},   {"nombre", "Nombre"},         {"cliente", "Cliente"},
            {"recinto", "Recinto"},  {"partida", "Concepto"},      {"exclusión", "Exclusión"},
            {"versión", "Nombre"},   {"etiqueta", "Nombre"},       {"etiqueta nueva", "Nombre"},
            {"volver", "Nombre"},    {"volver recibido", nullptr},
        };
        for (const auto& [campo, rotulo] : campos) {
            for (const qsizetype unidades : {tope, tope + 1}) {
                // No project read from disk holds a title past the cap.
                if (!rotulo && unidades > tope)
                    continue;
                for (int bytes = 1; bytes <= 4; ++bytes)
                    QTest::addRow("%s · %s · %d bytes", campo, unidades > tope ? "uno de más" : "al tope", bytes)
                        << QString::fromUtf8(campo) << QString::fromUtf8(rotulo) << unidades << bytes;
            }
        }
    }

    void cadaCampoHastaElTope()
    {
        QFETCH(QString, campo);
        QFETCH(QString, rotulo);
        QFETCH(qsizetype, unidades);
        QFETCH(int, bytes);
        const QString texto = tecleado(unidades, bytes);
        QCOMPARE(texto.size(), unidades);

        Proyecto inicial = conTodo(QStringLiteral("Casa"));
        if (campo == QStringLiteral("volver recibido"))
            inicial.historial.push_back(entradaRecibida(inicial, texto));
        const QString ruta = Entorno::paquete(carpeta, inicial, QStringLiteral("p-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        EstudioFacade e;
        e.abrirArchivo(ruta);
        QVERIFY(e.proyecto());
        const Proyecto antes = *e.proyecto();
        const size_t avisosAntes = e.avisos().size();
        const QUuid version = antes.versiones.front().id;

        // What the person does, as the field's dialog or card hands it to the model.
        if (campo == QStringLiteral("pestaña")) {
            e.renombrar(antes.id, texto);
        } else if (campo == QStringLiteral("nombre")) {
            e.cambiarDatos(texto, antes.cliente, antes.uso, {}, {});
        } else if (campo == QStringLiteral("cliente")) {
            e.cambiarDatos(antes.nombre, texto, antes.uso, {}, {});
        } else if (campo == QStringLiteral("recinto")) {
            e.cambiarDatos(antes.nombre, antes.cliente, antes.uso, {texto, QStringLiteral("Sala 2")}, {});
        } else if (campo == QStringLiteral("partida")) {
            e.agregarPartida(texto, 2, QStringLiteral("pza"), 150);
        } else if (campo == QStringLiteral("exclusión")) {
            e.agregarExclusion(texto);
        } else if (campo == QStringLiteral("versión") || campo == QStringLiteral("volver")) {
            e.guardarVersion(texto);
        } else if (campo == QStringLiteral("etiqueta")) {
            e.renombrarVersion(version, texto);
        } else if (campo == QStringLiteral("etiqueta nueva")) {
            e.otraVersion(texto, true);
        }

        if (unidades > tope) {
            // Refused before anything changed, by a notice that names the field and the cap.
            QVERIFY(*e.proyecto() == antes);
            QVERIFY(!e.activo()->sucio);
            QVERIFY(!e.guardadoPendiente());
            QCOMPARE(e.avisos().size(), avisosAntes + 1);
            const Aviso& aviso = e.avisos().back();
            QCOMPARE(aviso.tono, Aviso::Tono::mal);
            QVERIFY2(aviso.cuerpo.startsWith(rotulo + QStringLiteral(": ")) && aviso.cuerpo.contains(QStringLiteral("4096"))
                         && aviso.cuerpo.contains(QString::number(unidades)),
                     qPrintable(aviso.cuerpo));
            QVERIFY(!aviso.titulo.startsWith(QStringLiteral("Datos guardados")));
        } else {
            const Proyecto& p = *e.proyecto();
            // The text is stored as typed where the person typed it.
            if (campo == QStringLiteral("pestaña") || campo == QStringLiteral("nombre"))
                QCOMPARE(p.nombre, texto);
            else if (campo == QStringLiteral("cliente"))
                QCOMPARE(p.cliente, texto);
            else if (campo == QStringLiteral("recinto"))
                QCOMPARE(p.recintos[0].nombre, std::optional<QString>(texto));
            else if (campo == QStringLiteral("partida"))
                QCOMPARE(p.cotizacion->partidas.back().concepto, texto);
            else if (campo == QStringLiteral("exclusión"))
                QVERIFY(p.cotizacion->exclusiones.count(texto));
            // What the program put around it is cut short within a line, with "…".
            if (campo == QStringLiteral("versión") || campo == QStringLiteral("volver")) {
                const QString titulo = p.historial.back().titulo;
                QVERIFY(titulo.startsWith(QStringLiteral("Versión guardada · «")));
                QVERIFY2(titulo.endsWith(QStringLiteral("…»")), qPrintable(titulo.right(8)));
            }
            if (campo == QStringLiteral("etiqueta") || campo == QStringLiteral("etiqueta nueva")) {
                const QString nombre = p.versiones.back().nombre;
                QVERIFY(nombre.startsWith(campo == QStringLiteral("etiqueta") ? QStringLiteral("v1 · ") : QStringLiteral("v2 · ")));
                QVERIFY(nombre.endsWith(QStringLiteral("…")));
                QVERIFY(nombre.size() <= tope && valido(nombre));
            }
            // The data dialog says it stored the data only when it did.
            if (campo == QStringLiteral("nombre") || campo == QStringLiteral("cliente") || campo == QStringLiteral("recinto"))
                QVERIFY(std::any_of(e.avisos().begin(), e.avisos().end(),
                                    [](const Aviso& a) { return a.titulo == QStringLiteral("Datos guardados"); }));
            // "Volver aquí" on a title at the cap: the entry the version left, or the one received.
            if (campo.startsWith(QStringLiteral("volver"))) {
                if (campo == QStringLiteral("volver"))
                    e.cambiarRecinto(QStringLiteral("Subió el techo"), QStringLiteral("techo"), [](Recinto& r) { r.alto = 3.3; });
                const auto entrada = std::find_if(e.proyecto()->historial.begin(), e.proyecto()->historial.end(),
                                                  [](const EventoDelHistorial& h) { return h.instantanea && h.titulo.size() >= 4000; });
                QVERIFY(entrada != e.proyecto()->historial.end());
                QVERIFY(entrada->titulo.size() <= tope);
                const EventoDelHistorial vuelta = *entrada;
                QVERIFY(Historial::sePuedeVolver(*e.proyecto(), vuelta));
                Historial::volver(e, vuelta);
                const QString titulo = e.proyecto()->historial.back().titulo;
                QVERIFY2(titulo.startsWith(QStringLiteral("Volvió a «")) && titulo.endsWith(QStringLiteral("…»")),
                         qPrintable(titulo.left(20)));
                QCOMPARE(e.proyecto()->recinto().alto, campo == QStringLiteral("volver") ? 3.0 : 2.8);
            }
            for (const EventoDelHistorial& h : e.proyecto()->historial)
                QVERIFY(h.titulo.size() <= tope && valido(h.titulo) && h.detalle.size() <= tope);

            // Saved and opened again equal.
            e.guardarAhora(false);
            QVERIFY2(!e.ultimoError(), qPrintable(e.ultimoError().value_or(QString())));
            QVERIFY(!e.activo()->sucio);
            QVERIFY(igualesEscritos(Archivo::abrir(ruta), *e.proyecto()));
        }

        // Another program saves the package; the next change cannot go there, and the
        // session ends: the project goes into a package of its own, named after it.
        Proyecto suyo = Archivo::abrir(ruta);
        suyo.cliente = QStringLiteral("Cliente de allá");
        Archivo::guardar(suyo, ruta, Archivo::Paquete::existente);
        e.cambiarRecinto(QStringLiteral("Bajó el techo"), QStringLiteral("techo"), [](Recinto& r) { r.alto = 2.9; });
        e.guardarAhora(false);
        QVERIFY(e.activo()->sucio);
        const std::vector<EnDisco::Apartado> apartados = EnDisco::apartarLoNoGuardado(e);
        QCOMPARE(apartados.size(), size_t(1));
        QVERIFY2(apartados.front().paquete, qPrintable(apartados.front().motivo));
        const Proyecto aparte = Archivo::abrir(*apartados.front().paquete);
        QVERIFY(aparte.nombre.size() <= tope && valido(aparte.nombre));
        QVERIFY(aparte.nombre.endsWith(QStringLiteral(" (cambios sin guardar)")));
        QVERIFY(aparte.nombre.startsWith(e.proyecto()->nombre.left(100)));
        Proyecto esperado = *e.proyecto();
        esperado.id = aparte.id;
        esperado.nombre = aparte.nombre;
        // The copy's name is written out whole, so it is shown as stored in any language.
        QCOMPARE(aparte.nombreDelPrograma, std::optional(false));
        esperado.nombreDelPrograma = aparte.nombreDelPrograma;
        QVERIFY(igualesEscritos(aparte, esperado));
    }
};

QTEST_MAIN(PruebaTextosTecleados)
#include "tst_estudio_textos_tecleados.moc"
