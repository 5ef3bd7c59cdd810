// A name is shown in the language in use only when the program wrote it; what the person
// typed is shown as typed, whatever it says. Which is which is stored with the project and
// read back; a document written before it was stored reads the program's names by where
// the program writes them.

#include "Dominio/Comun/Idioma.h"
#include "Dominio/Json/Escritor.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Dominio/Pasos/Nombres.h"
#include "Dominio/Pasos/Plantilla.h"

#include <QJsonDocument>
#include <QTest>

namespace {

// The insulation sample as the person renamed everything to texts of the program's tables.
Proyecto renombrado()
{
    Proyecto p = EjemplosPro::aereo();
    p.nombre = QStringLiteral("Depto 201 → 202");
    p.cliente = QStringLiteral("Estudio Acústico");
    p.nombreDelPrograma = p.clienteDelPrograma = false;
    p.recintos[0].nombre = QStringLiteral("Planta abierta");
    p.recintos[1].nombre = QStringLiteral("Depto 201");
    p.recintos[0].nombreDelPrograma = p.recintos[1].nombreDelPrograma = false;
    p.elemento->nombre = QStringLiteral("Losa");
    p.elemento->descripcion = QStringLiteral("Muro doble de yeso");
    p.elemento->nombreDelPrograma = p.elemento->descripcionDelPrograma = false;
    return p;
}

QStringList mostrados(const Proyecto& p)
{
    return {Nombres::delProyecto(p), Nombres::delCliente(p), Nombres::delRecinto(p, 0), Nombres::delRecinto(p, 1),
            Nombres::delElemento(*p.elemento), Nombres::descripcionDelElemento(*p.elemento)};
}

// The document as stored, without the marks: what an older version wrote.
Proyecto sinMarcas(const Proyecto& p)
{
    QJsonObject o = Proyecto::aJson(p);
    o.remove(QStringLiteral("nombreDelPrograma"));
    o.remove(QStringLiteral("clienteDelPrograma"));
    QJsonArray recintos = o.value(QStringLiteral("recintos")).toArray();
    for (qsizetype i = 0; i < recintos.size(); ++i) {
        QJsonObject r = recintos[i].toObject();
        r.remove(QStringLiteral("nombreDelPrograma"));
        recintos[i] = r;
    }
    o[QStringLiteral("recintos")] = recintos;
    QJsonObject e = o.value(QStringLiteral("elemento")).toObject();
    e.remove(QStringLiteral("nombreDelPrograma"));
    e.remove(QStringLiteral("descripcionDelPrograma"));
    o[QStringLiteral("elemento")] = e;
    return Proyecto::deJson(o);
}

} // namespace

class PruebaNombres : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { Idioma::ponerTabla({}); }

    // The program's names read in the language in use; the same words typed by the person
    // stay as typed, also read back from the stored document.
    void loEscritoNoSeTraduce_data()
    {
        QTest::addColumn<QString>("idioma");
        for (const char* idioma : {"en", "de", "ja"})
            QTest::newRow(idioma) << idioma;
    }

    void loEscritoNoSeTraduce()
    {
        QFETCH(QString, idioma);
        Idioma::ponerIdioma(idioma);
        const Proyecto muestra = EjemplosPro::aereo();
        const Proyecto escrito = renombrado();
        QStringList delPrograma;
        for (const char* clave : {"Depto 201 → 202", "Vevozidiruzu Divav", "Sala 201", "Sala 202", "Muro divisorio",
                                  "Tabique 14 cm aplanado dos caras"})
            delPrograma << Idioma::traducir(QString::fromUtf8(clave));
        QVERIFY(delPrograma.contains(Idioma::traducir(QStringLiteral("Sala 201"))));
        QVERIFY(Idioma::traducir(QStringLiteral("Sala 201")) != QStringLiteral("Sala 201"));
        QCOMPARE(mostrados(muestra), delPrograma);
        const QStringList escritos{"Depto 201 → 202", "Estudio Acústico", "Planta abierta", "Depto 201", "Losa",
                                   "Muro doble de yeso"};
        QCOMPARE(mostrados(escrito), escritos);
        // Read back from its document, each keeps what it is.
        QCOMPARE(mostrados(Proyecto::deJson(Proyecto::aJson(muestra))), delPrograma);
        QCOMPARE(mostrados(Proyecto::deJson(Proyecto::aJson(escrito))), escritos);
    }

    // A document without the marks: a name is the program's where it is one the program
    // writes in that place (a sample's, a template's), else the person's.
    void unDocumentoSinMarcas()
    {
        Idioma::ponerIdioma(QStringLiteral("en"));
        const Proyecto viejo = sinMarcas(EjemplosPro::aereo());
        QVERIFY(!viejo.nombreDelPrograma && !viejo.recintos[0].nombreDelPrograma && !viejo.elemento->nombreDelPrograma);
        QCOMPARE(Nombres::delRecinto(viejo, 0), QStringLiteral("Room 201"));
        QCOMPARE(Nombres::delElemento(*viejo.elemento), QStringLiteral("Partition wall"));
        // A room typed with a sample's project name is not where the program writes it.
        Proyecto otro = sinMarcas(EjemplosPro::aereo());
        otro.recintos[0].nombre = QStringLiteral("Estudio Acústico");
        otro.nombre = QStringLiteral("Planta abierta");
        QCOMPARE(Nombres::delRecinto(otro, 0), QStringLiteral("Estudio Acústico"));
        QCOMPARE(Nombres::delProyecto(otro), QStringLiteral("Planta abierta"));
        // Its document is written back as it was read: no mark is added.
        QCOMPARE(Json::textoDeRegistro(viejo), Json::textoDeRegistro(sinMarcas(viejo)));
        QVERIFY(!Json::textoDeRegistro(viejo).contains("DelPrograma"));
    }

    // The marks are part of the document.
    void lasMarcasSeGuardan()
    {
        const QByteArray texto = Json::textoDeRegistro(renombrado());
        for (const char* clave : {"\"nombreDelPrograma\" : false", "\"clienteDelPrograma\" : false",
                                  "\"descripcionDelPrograma\" : false"})
            QVERIFY2(texto.contains(clave), clave);
        QVERIFY(Json::textoDeRegistro(EjemplosPro::aereo()).contains("\"nombreDelPrograma\" : true"));
        const Proyecto p = renombrado();
        QCOMPARE(Proyecto::deJson(Proyecto::aJson(p)), p);
    }

    // A room without a name is called by its number, in the language in use.
    void unRecintoSinNombre()
    {
        Idioma::ponerIdioma(QStringLiteral("en"));
        Proyecto p = EjemplosPro::aereo();
        p.recintos[1].nombre.reset();
        QCOMPARE(Nombres::delRecinto(p, 1), QStringLiteral("Room 2"));
        QCOMPARE(Nombres::delRecinto(p.recintos[1]), std::nullopt);
    }
};

QTEST_MAIN(PruebaNombres)
#include "tst_nombres.moc"
