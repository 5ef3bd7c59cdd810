// The settings model's page operations, headless: own materials and suppliers, templates,
// shortcuts, the audio checks' signals and arithmetic, the backup copy and the logo store.
// Every test works in a private settings folder and private files, never the user's.

#include "Negocio/Ajustes/AjustesFacade.h"

#include "Escribir.h"

#include "Dominio/Comun/Vocabulario.h"
#include "Dominio/Proyecto/Proyecto.h"
#include "Negocio/Ajustes/Ajustes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A file that can't be opened and an empty one both give an empty array, so a comparison with
// non-empty bytes also proves that the file exists.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A listening local socket at a path, for an entry of a folder that no one can read.
class EnchufeDePrueba {
public:
    // The descriptor is opened in the initialiser and every early exit leaves listo_ false, so a
    // test asks listo() before it relies on the entry being there.
    explicit EnchufeDePrueba(const QString& ruta) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        const QByteArray bytes = QFile::encodeName(ruta);
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        // The path must be strictly shorter than sun_path: the address was zeroed above, and the
        // bytes left over are what end the string. A path that filled the array exactly would have
        // no terminator.
        if (fd_ < 0 || size_t(bytes.size()) >= sizeof(direccion.sun_path))
            return;
        std::memcpy(direccion.sun_path, bytes.constData(), size_t(bytes.size()));
        // It is bind that makes the entry appear in the folder. It fails if something already
        // exists at that path.
        listo_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&direccion), sizeof(direccion)) == 0;
    }
    // Closing the descriptor doesn't delete the entry from the folder; that goes when the
    // temporary folder around it is removed.
    ~EnchufeDePrueba()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // The object owns its descriptor, and a copy would close the same number twice.
    EnchufeDePrueba(const EnchufeDePrueba&) = delete;
    EnchufeDePrueba& operator=(const EnchufeDePrueba&) = delete;
    bool listo() const { return listo_; }

private:
    int fd_;
    bool listo_ = false;
};

} // namespace

// The private folder lasts for the whole run, while the settings and the model are built anew for
// each test by init and dropped by cleanup. Files under the folder therefore survive from one test
// or data row to the next, and a test that needs an empty place has to clear it itself.
class PruebaOperaciones : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta_;
    // Declared before the model, which is built from it, so that even without cleanup the model
    // would be destroyed first.
    std::unique_ptr<Ajustes> ajustes_;
    std::unique_ptr<AjustesFacade> modelo_;

    Ajustes& ajustes() { return *ajustes_; }
    AjustesFacade& modelo() { return *modelo_; }
    // No message and an empty message both read as an empty string here, so comparing with
    // QString() means that there is nothing to tell the user.
    QString aviso() { return modelo().aviso().value_or(QString()); }

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta_.isValid());
        // The tests and init build QSettings without arguments, which takes its names from the
        // application, so both names must be set before the first one is made.
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("ajustesOperaciones"));
        // Qt applies a new path only to QSettings objects made afterwards, so this has to run
        // before init makes the first one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta_.path());
        // The model's data folders are expected to fall under this one. The tests that delete or
        // list files check that with startsWith before they go on.
        qputenv("QUILVANO_CARPETA", carpeta_.filePath(QStringLiteral("datos")).toUtf8());
    }

    void init()
    {
        // The stored values are cleared before loading; otherwise the settings would start with
        // what the previous test saved.
        QSettings().clear();
        ajustes_ = Ajustes::cargar(QStringLiteral("ajustes.v2"));
        modelo_ = std::make_unique<AjustesFacade>(*ajustes_);
    }

    void cleanup()
    {
        // The model goes before the settings it was built from. The catalogue isn't owned by
        // either, so its own prices, materials and suppliers are emptied by hand; left in place,
        // they would show up in the next test's lookups.
        modelo_.reset();
        ajustes_.reset();
        Catalogo::fijarPreciosPropios({});
        Catalogo::fijarMaterialesPropios({});
        Catalogo::fijarProveedores({});
    }

    void unPrecioQueNoEsUnNumeroValidoNoSeGuarda_data()
    {
        QTest::addColumn<double>("precio");
        QTest::newRow("negativo") << -1.0;
        // NaN compares false with everything and infinity is above zero, so a bare "less than
        // zero" check would let both of these rows through.
        QTest::newRow("no es un número") << std::nan("");
        QTest::newRow("infinito") << std::numeric_limits<double>::infinity();
    }

    void unPrecioQueNoEsUnNumeroValidoNoSeGuarda()
    {
        QFETCH(double, precio);
        modelo().cambiarPrecio(QStringLiteral("panel-50"), precio);
        // All three rows get the same message, including the two values that are not negative.
        QCOMPARE(aviso(), QStringLiteral("El precio no puede ser negativo."));
        QVERIFY(ajustes().d().preciosPropios.empty());
        // A refused price is a notice to the user and not a settings error, so error() must stay
        // empty.
        QCOMPARE(ajustes().error(), QString());
    }

    void cambiarPrecioDeFabricaLoFechaHoyYConservaSuProveedor()
    {
        // The supplier is assigned first so that the material already has an entry of its own. The
        // price change must then update that entry, and one that replaced it whole would lose the
        // supplier.
        modelo().asignar(QStringLiteral("panel-50"), QStringLiteral("Acústica Norte"));
        modelo().cambiarPrecio(QStringLiteral("panel-50"), 800);
        const auto& p = ajustes().d().preciosPropios.at(QStringLiteral("panel-50"));
        QCOMPARE(p.precio, 800.0);
        QCOMPARE(p.proveedor, std::optional<QString>(QStringLiteral("Acústica Norte")));
        QCOMPARE(p.fecha, Catalogo::fechaDeHoy(QDate::currentDate()));
    }

    void asignarProveedorNoCambiaElPrecioQueSeVe()
    {
        // Read before the assignment, when init has left no own prices, so this is the factory
        // price. Assigning a supplier creates an own entry, and that entry must not hide the price
        // or set it to zero.
        const double antes = *Catalogo::material(QStringLiteral("nube"))->precio;
        modelo().asignar(QStringLiteral("nube"), QStringLiteral("Acústica Norte"));
        QCOMPARE(*Catalogo::material(QStringLiteral("nube"))->precio, antes);
        QCOMPARE(Catalogo::material(QStringLiteral("nube"))->proveedor, std::optional<QString>(QStringLiteral("Acústica Norte")));
    }

    void dosMaterialesPropiosDelMismoNombreTomanClavesDistintas()
    {
        Material m = AjustesFacade::materialNuevo();
        // The outer blanks are there on purpose: they must be gone from the stored name and leave
        // no stray hyphens in the key.
        m.nombre = QStringLiteral("  Panel prueba 75 ");
        QVERIFY(modelo().guardarMaterial(m));
        QVERIFY(modelo().guardarMaterial(m));
        const auto& propios = ajustes().d().materialesPropios;
        QCOMPARE(propios.size(), size_t(2));
        // The key is "propio-" plus the trimmed name in lower case with hyphens for spaces. Saving
        // the same material again finds that key taken and adds "-2", so projects that refer to
        // the first one by key still find it.
        QCOMPARE(propios[0].id, QStringLiteral("propio-panel-prueba-75"));
        QCOMPARE(propios[1].id, QStringLiteral("propio-panel-prueba-75-2"));
        QCOMPARE(propios[0].nombre, QStringLiteral("Panel prueba 75"));
        QCOMPARE(aviso(), QStringLiteral("«Panel prueba 75» está en el catálogo (clave propio-panel-prueba-75-2)."));
    }

    void unMaterialMalFormadoSeRechaza_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<std::vector<double>>("alfa");
        QTest::addColumn<QString>("aviso");
        const QString sinNombre = QStringLiteral("El material necesita un nombre.");
        const QString alfaMal = QStringLiteral("Cada α va de 0 a 1 (hasta 1.3 si el fabricante lo publica así).");
        // Each row breaks one rule only. Here the eight bands are valid, so the refusal can come
        // only from a name made of a space and a tab.
        QTest::newRow("nombre de blancos") << QStringLiteral(" \t ") << std::vector<double>(8, 0.5) << sinNombre;
        QTest::newRow("siete bandas") << QStringLiteral("Panel") << std::vector<double>(7, 0.5) << alfaMal;
        // Seven valid bands and a last one of 1.4, just over the 1.3 limit, so a check that
        // stopped before the final band would miss it.
        QTest::newRow("α de 1.4") << QStringLiteral("Panel") << std::vector<double>{0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 1.4} << alfaMal;
        // NaN fails every comparison, so a check written as "below 0 or above 1.3" would accept
        // it; the range has to be tested so that NaN falls outside.
        QTest::newRow("α que no es número") << QStringLiteral("Panel")
                                              << std::vector<double>{0.1, 0.2, 0.3, std::nan(""), 0.5, 0.6, 0.7, 0.8} << alfaMal;
    }

    void unMaterialMalFormadoSeRechaza()
    {
        QFETCH(QString, nombre);
        QFETCH(std::vector<double>, alfa);
        QFETCH(QString, aviso);
        Material m = AjustesFacade::materialNuevo();
        m.nombre = nombre;
        m.alfa = alfa;
        // Puts the material in the open form, as when a person is editing it, so that the last
        // check can tell whether the refused save closed it.
        modelo().fijarMaterialAbierto(m);
        QVERIFY(!modelo().guardarMaterial(m));
        // The fetched column hides the method of the same name, hence the explicit this.
        QCOMPARE(this->aviso(), aviso);
        QVERIFY(ajustes().d().materialesPropios.empty());
        // The form stays open after a refusal, so what the person typed is not lost.
        QVERIFY(modelo().materialAbierto());
    }

    void unMaterialEnUsoPideConfirmacionAntesDeQuitarse()
    {
        Material m = AjustesFacade::materialNuevo();
        m.nombre = QStringLiteral("Corcho");
        QVERIFY(modelo().guardarMaterial(m));
        const QString clave = ajustes().d().materialesPropios.front().id;
        Proyecto abierto;
        abierto.nombre = QStringLiteral("Estudio Roma");
        abierto.recintos.front().caras.push_back(Cara{});
        // The material is used by one surface of the open project, which is what makes the removal
        // ask first.
        abierto.recintos.front().caras.back().material = clave;
        modelo().fijarProyectoAbierto([&abierto] { return &abierto; });

        // The first call only asks: it names the project, remembers the key in quitarConfirmado
        // and removes nothing. The second call with the same key finds it remembered, removes the
        // material and clears the mark.
        modelo().quitarMaterial(clave);
        QCOMPARE(modelo().quitarConfirmado(), std::optional<QString>(clave));
        QVERIFY(aviso().startsWith(QStringLiteral("Se usa en Estudio Roma. ")));
        QCOMPARE(ajustes().d().materialesPropios.size(), size_t(1));

        modelo().quitarMaterial(clave);
        QVERIFY(ajustes().d().materialesPropios.empty());
        QCOMPARE(modelo().quitarConfirmado(), std::nullopt);
        QCOMPARE(aviso(), QStringLiteral("Se quitó «Corcho» del catálogo."));
    }

    void losMaterialesDeFabricaNoSeQuitan()
    {
        modelo().quitarMaterial(QStringLiteral("panel-50"));
        QCOMPARE(aviso(), QStringLiteral("Los materiales de fábrica no se quitan."));
        // The notice alone would not prove the refusal, so the catalogue is asked for the material
        // again.
        QVERIFY(Catalogo::material(QStringLiteral("panel-50")));
    }

    void unaFichaDeProveedorSeGuardaConNombreUnico_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("guardado");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("vacío") << QStringLiteral("  ") << false << QStringLiteral("El proveedor necesita un nombre.");
        QTest::newRow("reservado") << QStringLiteral("Sin proveedor") << false << QStringLiteral("«Sin proveedor» está reservado.");
        // Names are compared without regard to case, so this clashes with "Acústica Prueba", saved
        // first in each row. The message repeats the name as typed, not as stored.
        QTest::newRow("otra ficha, otras mayúsculas") << QStringLiteral("acústica prueba") << false
                                                     << QStringLiteral("Ya hay un proveedor «acústica prueba».");
        QTest::newRow("nuevo") << QStringLiteral(" Paneles del Sur ") << true << QStringLiteral("Proveedor «Paneles del Sur» guardado.");
    }

    void unaFichaDeProveedorSeGuardaConNombreUnico()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, guardado);
        QFETCH(QString, aviso);
        QVERIFY(modelo().guardarProveedor({QUuid::createUuid(), QStringLiteral("Acústica Prueba"), {}, {}, {}, {}}));
        // A fresh identifier makes this a second record and not an edit of the first, which is why
        // a repeated name is refused here while a rename is accepted in the next test.
        QCOMPARE(modelo().guardarProveedor({QUuid::createUuid(), nombre, {}, {}, {}, {}}), guardado);
        QCOMPARE(this->aviso(), aviso);
        QCOMPARE(int(ajustes().d().proveedores.size()), guardado ? 2 : 1);
    }

    void renombrarUnaFichaRenombraSusMateriales()
    {
        const Catalogo::Proveedor ficha{QUuid::createUuid(), QStringLiteral("Viejo"), {}, {}, {}, {}};
        QVERIFY(modelo().guardarProveedor(ficha));
        modelo().asignar(QStringLiteral("panel-50"), QStringLiteral("Viejo"));
        // The copy keeps the identifier, and that is how the save knows that it is a rename.
        // Materials refer to their supplier by name, so the save must also rewrite the name they
        // carry.
        Catalogo::Proveedor nueva = ficha;
        nueva.nombre = QStringLiteral("Nuevo");
        QVERIFY(modelo().guardarProveedor(nueva));
        QCOMPARE(Catalogo::material(QStringLiteral("panel-50"))->proveedor, std::optional<QString>(QStringLiteral("Nuevo")));
        const auto filas = modelo().proveedores();
        QCOMPARE(filas.front().nombre, QStringLiteral("Nuevo"));
        QCOMPARE(filas.front().materiales, 1);
    }

    void quitarUnProveedorCuentaSoloLosMaterialesQueCambio()
    {
        QVERIFY(modelo().guardarProveedor({QUuid::createUuid(), QStringLiteral("Bajío"), {}, {}, {}, {}}));
        modelo().asignar(QStringLiteral("panel-50"), QStringLiteral("Bajío"));
        modelo().asignar(QStringLiteral("nube"), QStringLiteral("Bajío"));
        // A price entry of a key the catalogue does not have carries the name but changes nothing shown.
        ajustes().cambiar([](Ajustes::Datos& d) {
            // Three entries now carry the supplier's name, but only two belong to materials in the
            // catalogue, so the notice below must say 2 and not 3.
            d.preciosPropios[QStringLiteral("ya-no-existe")] = {10, QStringLiteral("ene 2026"), QStringLiteral("Bajío"), std::nullopt};
        });
        modelo().quitarProveedor(QStringLiteral("Bajío"));
        QCOMPARE(aviso(), QStringLiteral("Se quitó «Bajío». Sus 2 materiales quedan sin proveedor."));
        QVERIFY(Catalogo::materiales(QStringLiteral("Bajío")).empty());
        QVERIFY(ajustes().d().proveedores.empty());

        // A supplier with no materials gets only the first sentence, with no count of zero.
        QVERIFY(modelo().guardarProveedor({QUuid::createUuid(), QStringLiteral("Solo ficha"), {}, {}, {}, {}}));
        modelo().quitarProveedor(QStringLiteral("Solo ficha"));
        QCOMPARE(aviso(), QStringLiteral("Se quitó «Solo ficha»."));

        // A single material is said in the singular.
        QVERIFY(modelo().guardarProveedor({QUuid::createUuid(), QStringLiteral("Uno solo"), {}, {}, {}, {}}));
        modelo().asignar(QStringLiteral("nube"), QStringLiteral("Uno solo"));
        modelo().quitarProveedor(QStringLiteral("Uno solo"));
        QCOMPARE(aviso(), QStringLiteral("Se quitó «Uno solo». Su material queda sin proveedor."));
    }

    void lasFilasDeProveedoresVanFichasSueltosYSinProveedor()
    {
        QVERIFY(modelo().guardarProveedor({QUuid::createUuid(), QStringLiteral("Zeta"), {}, {}, {}, {}}));
        // Neither "Beta" nor "Alfa" has a record; they exist only because a material names them.
        // They are assigned in reverse order so that the sorting below is seen to happen.
        modelo().asignar(QStringLiteral("panel-50"), QStringLiteral("Beta"));
        modelo().asignar(QStringLiteral("nube"), QStringLiteral("Alfa"));
        const auto filas = modelo().proveedores();
        QStringList nombres;
        for (const auto& f : filas)
            nombres.append(f.nombre);
        // Records come first, so "Zeta" leads in spite of its letter; then the names without a
        // record in alphabetical order; and materials with no supplier close the list.
        QCOMPARE(nombres, (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Sin proveedor")}));
        QCOMPARE(filas[0].materiales, 0);
        // With no materials there is no price date to show, so the row has a dash.
        QCOMPARE(filas[0].fecha, QStringLiteral("—"));
        QVERIFY(filas[1].ficha == std::nullopt);
    }

    void unaTeclaEsUnaLetraLibre_data()
    {
        QTest::addColumn<QString>("herramienta");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("aviso");
        QTest::addColumn<QString>("guardada");
        const Herramienta muro = Herramienta::muro;
        const Herramienta mano = Herramienta::mano;
        // Taken from the tool itself, so the row still tests a clash if the factory letter
        // changes.
        const QChar letraDeMano = mano.teclaDeFabrica();
        QTest::newRow("dos letras") << muro.valor() << QStringLiteral("ab") << QStringLiteral("Un atajo es una sola letra.") << QString();
        QTest::newRow("un dígito") << muro.valor() << QStringLiteral("7") << QStringLiteral("Un atajo es una sola letra.") << QString();
        // Typed in lower case and still recognised as taken: the letter is compared, and shown in
        // the message, in upper case.
        QTest::newRow("la de otra herramienta") << muro.valor() << QString(letraDeMano).toLower()
                                                << QStringLiteral("La «%1» ya es de Mano. Elige otra letra o cambia primero la de Mano.")
                                                       .arg(QString(letraDeMano).toUpper())
                                                << QString();
        // A letter outside ASCII is accepted and stored in upper case, so the check can't be
        // limited to A to Z.
        QTest::newRow("libre") << muro.valor() << QStringLiteral("ñ") << QString() << QStringLiteral("Ñ");
    }

    void unaTeclaEsUnaLetraLibre()
    {
        QFETCH(QString, herramienta);
        QFETCH(QString, texto);
        QFETCH(QString, aviso);
        QFETCH(QString, guardada);
        modelo().cambiarTecla(herramienta, texto);
        QCOMPARE(this->aviso(), aviso);
        const auto it = ajustes().d().teclas.find(herramienta);
        // A tool with no entry reads as an empty string, which is what the refused rows expect: a
        // refusal must leave the map without an entry for that tool.
        QCOMPARE(it == ajustes().d().teclas.end() ? QString() : it->second, guardada);
    }

    void laLetraDeFabricaBorraLaPropia()
    {
        const Herramienta muro = Herramienta::muro;
        modelo().cambiarTecla(muro.valor(), QStringLiteral("ñ"));
        QCOMPARE(ajustes().d().teclas.size(), size_t(1));
        // The map holds only letters that differ from the factory's, so going back to the factory
        // letter removes the entry and doesn't store a copy of it.
        modelo().cambiarTecla(muro.valor(), QString(muro.teclaDeFabrica()));
        QVERIFY(ajustes().d().teclas.empty());
    }

    void lasPlantillasPropiasSeGuardanRenombranYQuitan()
    {
        Proyecto p;
        p.nombre = QStringLiteral("Sala Uno");
        // The speaker is added to show that a template leaves speakers out: the stored room must
        // have none.
        p.recintos.front().bocinas.push_back(Bocina{});
        modelo().fijarProyectoAbierto([&p] { return &p; });
        QVERIFY(modelo().hayProyectoAbierto());
        // An empty name takes the project's, "Sala Uno". The second call finds a template of that
        // name and updates it, so there is still one and the notice changes.
        modelo().guardarComoPlantilla(QString());
        QCOMPARE(aviso(), QStringLiteral("Plantilla «Sala Uno» guardada: sale al crear un proyecto."));
        modelo().guardarComoPlantilla(QString());
        QCOMPARE(aviso(), QStringLiteral("Plantilla «Sala Uno» actualizada con el recinto de ahora."));
        QCOMPARE(ajustes().d().plantillasPropias.size(), size_t(1));
        // A copy and not a reference: the list is changed below and finally emptied, while the
        // identifier is still being used.
        const auto plantilla = ajustes().d().plantillasPropias.front();
        QVERIFY(plantilla.recinto.bocinas.empty());

        // A name of blanks only is ignored and the old one stays; the next call shows that a valid
        // name is trimmed.
        modelo().renombrarPlantilla(plantilla.id, QStringLiteral(" \t"));
        QCOMPARE(ajustes().d().plantillasPropias.front().nombre, QStringLiteral("Sala Uno"));
        modelo().renombrarPlantilla(plantilla.id, QStringLiteral("  Cabina  "));
        QCOMPARE(ajustes().d().plantillasPropias.front().nombre, QStringLiteral("Cabina"));
        modelo().quitarPlantilla(plantilla.id);
        QVERIFY(ajustes().d().plantillasPropias.empty());
        QCOMPARE(aviso(), QStringLiteral("Se quitó la plantilla «Cabina»."));
    }

    void laLatenciaSaleDelRetrasoDelSonidoDirecto_data()
    {
        QTest::addColumn<int>("retraso");
        QTest::addColumn<QString>("ms");
        // At 48000 samples a second, 12480 samples are 260 ms, and the expected 60.0 leaves 200
        // ms, or 9600 samples, for the wait before the sound.
        QTest::newRow("12480 muestras") << 12480 << QStringLiteral("60.0");
        // 9000 samples are 187.5 ms, which less the 200 ms wait would be -12.5; the result stops
        // at zero and is not negative.
        QTest::newRow("antes de la espera") << 9000 << QStringLiteral("0.0");
    }

    void laLatenciaSaleDelRetrasoDelSonidoDirecto()
    {
        QFETCH(int, retraso);
        QFETCH(QString, ms);
        QCOMPARE(QString::asprintf("%.1f", AjustesFacade::latenciaDe(retraso, 48000)), ms);
    }

    void elTonoYElBarridoTienenSuLargoYSusRampas()
    {
        const auto tono = AjustesFacade::tonoDePrueba(48000);
        // One second of sound at this rate. The first sample is zero because the tone rises from
        // silence.
        QCOMPARE(tono.size(), size_t(48000));
        QCOMPARE(tono[0], 0.0f);
        float pico = 0;
        // Skips 960 samples, or 20 ms, at each end, so the peak is measured where the ramps no
        // longer matter and must be 0.5 within a thousandth.
        for (size_t i = 960; i < 48000 - 960; ++i)
            pico = std::max(pico, std::abs(tono[i]));
        QVERIFY(std::abs(pico - 0.5f) < 1e-3f);
        const auto barrido = AjustesFacade::barridoDeLatencia(48000);
        // The sweep lasts 1.5 seconds: 72000 samples at 48000 a second.
        QCOMPARE(barrido.size(), size_t(72000));
        QCOMPARE(barrido[0], 0.0f);
    }

    void unCalibradorMudoNoDaNivel()
    {
        // Silence has a mean square of zero, whose logarithm is minus infinity, so the answer is
        // no level and not a number.
        QCOMPARE(AjustesFacade::nivelDelCalibrador(std::vector<float>(48000 * 3, 0.0f), 48000), std::nullopt);
        std::vector<float> tono(48000 * 3);
        // Three seconds of a 1000 Hz sine, 48 samples to a cycle, the same length as the silence
        // above, so only the content differs.
        for (size_t i = 0; i < tono.size(); ++i)
            tono[i] = float(0.1 * std::sin(2 * M_PI * 1000 * double(i) / 48000));
        const auto nivel = AjustesFacade::nivelDelCalibrador(tono, 48000);
        QVERIFY(nivel);
        // A sine of peak 0.1 has a mean square of 0.005: −23 dBFS.
        QVERIFY(std::abs(*nivel - 10 * std::log10(0.005)) < 0.5);
    }

    void laCopiaSoloLlevaLoCambiadoYNoPierdeLaBuena()
    {
        QTemporaryDir dir;
        const QString proyectos = dir.filePath(QStringLiteral("proyectos"));
        const QString copia = dir.filePath(QStringLiteral("copia"));
        QDir().mkpath(copia);
        // A package is a folder ending in .qlv, and the loose text file beside it must be left
        // behind.
        escribir(proyectos + QStringLiteral("/Sala.qlv/proyecto.json"), "nuevo");
        escribir(proyectos + QStringLiteral("/notas.txt"), "no es un paquete");
        auto r = AjustesFacade::copiar(proyectos, copia);
        QCOMPARE(r.copiados, 1);
        QVERIFY(r.fallidos.isEmpty());
        QCOMPARE(leer(copia + QStringLiteral("/Sala.qlv/proyecto.json")), QByteArray("nuevo"));
        QVERIFY(!QFile::exists(copia + QStringLiteral("/notas.txt")));
        // Hidden entries are listed too, so a working folder left over from the copy would make
        // this fail.
        QCOMPARE(QDir(copia).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Sala.qlv")});

        // Nothing has changed since the first run, so the package is skipped and not copied again.
        r = AjustesFacade::copiar(proyectos, copia);
        QCOMPARE(r.copiados, 0);

        // An unreadable file in the new version is left out; the rest of it is copied.
        QTest::qWait(1100);
        // The pause just above puts over a second between the two writes, so the times differ even
        // where a file system keeps them in whole seconds.
        escribir(proyectos + QStringLiteral("/Sala.qlv/proyecto.json"), "más nuevo");
        // A socket cannot be opened as a file, not even by the super-user.
        const QString ilegible = proyectos + QStringLiteral("/Sala.qlv/bloqueado.sock");
        const EnchufeDePrueba enchufe(ilegible);
        QVERIFY2(enchufe.listo(), qPrintable(ilegible));
        // Confirms the condition the test depends on: if the entry could be opened, the checks
        // below would prove nothing about unreadable files.
        QVERIFY(!QFile(ilegible).open(QIODevice::ReadOnly));
        r = AjustesFacade::copiar(proyectos, copia);
        // An unreadable entry doesn't make the package count as failed: it is still copied, with
        // the new project file and without the socket.
        QCOMPARE(r.fallidos, QStringList{});
        QCOMPARE(r.copiados, 1);
        QCOMPARE(leer(copia + QStringLiteral("/Sala.qlv/proyecto.json")), QByteArray("más nuevo"));
        QVERIFY(!QFileInfo::exists(copia + QStringLiteral("/Sala.qlv/bloqueado.sock")));
        QCOMPARE(QDir(copia).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("Sala.qlv")});
    }

    // The data page's copy takes the run's projects folder, runs in the background and says
    // what happened: failures win, then the count, then "up to date".
    void copiarAhoraDiceLoQuePaso_data()
    {
        QTest::addColumn<QStringList>("paquetes"); // in the projects folder
        QTest::addColumn<bool>("hayCarpeta");      // the copy folder exists
        QTest::addColumn<QString>("esperado");
        QTest::newRow("nada que copiar") << QStringList{} << true << "La copia ya estaba al día.";
        QTest::newRow("dos nuevos") << QStringList{"Uno", "Dos"} << true << "Se copiaron 2 proyectos.";
        QTest::newRow("uno nuevo") << QStringList{"Uno"} << true << "Se copió 1 proyecto.";
        // All four fail because the destination doesn't exist. The message counts 4 but names only
        // the first three in alphabetical order, so "Uno" is left out.
        QTest::newRow("sin la carpeta de copia") << QStringList{"Uno", "Dos", "Tres", "Cuatro"} << false
                                                 << "No se pudieron copiar 4: Cuatro, Dos, Tres.";
    }

    void copiarAhoraDiceLoQuePaso()
    {
        QFETCH(QStringList, paquetes);
        QFETCH(bool, hayCarpeta);
        QFETCH(QString, esperado);
        const QString proyectos = AjustesFacade::carpetaDeProyectos(std::nullopt);
        // Must come before the removal below: it makes sure that the folder about to be deleted is
        // inside the run's private one.
        QVERIFY(proyectos.startsWith(carpeta_.path()));
        // The projects folder is shared by all the rows, so packages from the previous row would
        // spoil the count.
        QVERIFY(QDir(proyectos).removeRecursively());
        QVERIFY(QDir().mkpath(proyectos));
        for (const QString& nombre : paquetes)
            escribir(proyectos + u'/' + nombre + QStringLiteral(".qlv/proyecto.json"), "{}");
        QTemporaryDir dir;
        const QString copias = dir.filePath(QStringLiteral("copias"));
        if (hayCarpeta)
            QVERIFY(QDir().mkpath(copias));

        // Choosing the folder is enough to start the copy; no second call is needed. The setting
        // is stored and the model is busy by the time this returns.
        modelo().elegirCarpetaDeCopiaA(copias);
        QCOMPARE(ajustes().d().carpetaDeCopia, std::optional<QString>(copias));
        QCOMPARE(modelo().ocupado(), std::optional<QString>(QStringLiteral("Copiando")));
        // This wait runs the event loop, through which the background result can reach the model;
        // a plain sleep here would block it.
        QTRY_VERIFY_WITH_TIMEOUT(!modelo().ocupado(), 20000);
        QCOMPARE(aviso(), esperado);
        if (hayCarpeta) {
            QStringList copiados = paquetes;
            for (QString& nombre : copiados)
                nombre += QStringLiteral(".qlv");
            // The rows list packages in any order, while the folder is read sorted by name, so
            // "Uno, Dos" must become "Dos, Uno" before comparing.
            copiados.sort();
            QCOMPARE(QDir(copias).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), copiados);
        }
    }

    void sinCarpetaDeDestinoCadaPaqueteFalla()
    {
        QTemporaryDir dir;
        escribir(dir.filePath(QStringLiteral("p/Uno.qlv/proyecto.json")), "{}");
        const auto r = AjustesFacade::copiar(dir.filePath(QStringLiteral("p")), dir.filePath(QStringLiteral("no-existe")));
        // The failed package is given by its name without the .qlv ending, and the copy must not
        // create the missing destination.
        QCOMPARE(r.fallidos, QStringList{QStringLiteral("Uno")});
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("no-existe"))));
    }

    void elLogotipoSeGuardaComoCopiaUnica()
    {
        QTemporaryDir dir;
        // The ending is in capitals to show that the stored copy is named in lower case,
        // logotipo.png, while the original name is kept as it was.
        const QString png = dir.filePath(QStringLiteral("Marca.PNG"));
        const QString svg = dir.filePath(QStringLiteral("marca.svg"));
        escribir(png, "png");
        escribir(svg, "<svg/>");
        modelo().guardarLogotipo(png);
        const QString carpeta = AjustesFacade::carpetaDeLaMarca();
        QVERIFY(carpeta.startsWith(carpeta_.path()));
        QCOMPARE(ajustes().d().marcaLogo, std::optional<QString>(QDir(carpeta).filePath(QStringLiteral("logotipo.png"))));
        QCOMPARE(ajustes().d().marcaLogoOriginal, std::optional<QString>(QStringLiteral("Marca.PNG")));
        QCOMPARE(aviso(), QStringLiteral("Logotipo guardado: se usa una copia, puedes mover o borrar el original."));

        modelo().guardarLogotipo(svg);
        // The new logo has another ending and so another file name; the old PNG must be deleted
        // for the folder to hold a single logo.
        QCOMPARE(QDir(carpeta).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("logotipo.svg")});

        // Choosing the stored copy itself keeps it.
        modelo().guardarLogotipo(*ajustes().d().marcaLogo);
        // Source and destination are the same file here. Deleting the old logo before copying
        // would destroy the only copy, so the contents are checked and not just the name.
        QCOMPARE(leer(QDir(carpeta).filePath(QStringLiteral("logotipo.svg"))), QByteArray("<svg/>"));

        // A failed copy leaves the stored logo in place.
        modelo().guardarLogotipo(dir.filePath(QStringLiteral("no-existe.png")));
        QVERIFY(aviso().startsWith(QStringLiteral("No se pudo copiar el logotipo: ")));
        QVERIFY(QFile::exists(QDir(carpeta).filePath(QStringLiteral("logotipo.svg"))));
        // The recorded original name must not move to the file that failed, or it would no longer
        // match the logo in the folder.
        QCOMPARE(ajustes().d().marcaLogoOriginal, std::optional<QString>(QStringLiteral("marca.svg")));

        modelo().quitarLogotipo();
        QCOMPARE(ajustes().d().marcaLogo, std::nullopt);
        // Clearing the setting is not enough; the stored file must go too.
        QVERIFY(QDir(carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void elEspacioCuentaSoloPaquetes()
    {
        QTemporaryDir dir;
        escribir(dir.filePath(QStringLiteral("A.qlv/proyecto.json")), QByteArray(100, 'a'));
        escribir(dir.filePath(QStringLiteral("A.qlv/audio/toma.wav")), QByteArray(50, 'b'));
        escribir(dir.filePath(QStringLiteral("suelto.json")), QByteArray(1000, 'c'));
        const auto e = AjustesFacade::espacioEn(dir.path());
        QCOMPARE(e.proyectos, 1);
        // 100 bytes of the project file plus 50 of the recording in its subfolder; the 1000 bytes
        // of the loose file are not counted.
        QCOMPARE(e.bytes, qint64(150));
        // A folder that doesn't exist gives the same result as an empty one, not an error.
        QCOMPARE(AjustesFacade::espacioEn(dir.filePath(QStringLiteral("no-existe"))), AjustesFacade::Espacio{});
    }

    // A calibration file goes to the orientation in use, and its sensitivity sets the level
    // of 0 dBFS; a file that is not one says so and changes nothing.
    void laCalibracionVaALaOrientacionVigente_data()
    {
        QTest::addColumn<QString>("orientacion");
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("leida");
        const QByteArray buena = "\"Sens Factor =-.8479dB, SERNO: 7023456\"\n20 -1.2\n100 -0.3\n1000 0\n5000 0.4\n10000 1.1\n";
        QTest::newRow("0°") << QStringLiteral("0°") << buena << true;
        QTest::newRow("90°") << QStringLiteral("90°") << buena << true;
        // The second line does look like a pair of frequency and dB, and the file is still
        // refused.
        QTest::newRow("no es de calibración") << QStringLiteral("0°") << QByteArray("hola\n20 -1\n") << false;
    }

    void laCalibracionVaALaOrientacionVigente()
    {
        QFETCH(QString, orientacion);
        QFETCH(QByteArray, contenido);
        QFETCH(bool, leida);
        QVERIFY(ajustes().asignar(&Ajustes::Datos::orientacion, orientacion));
        // Copied after the orientation is set, so a refused file can be checked by comparing the
        // whole data and an accepted one by its untouched slot.
        const Ajustes::Datos antes = ajustes().d();
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("mic.txt"));
        escribir(ruta, contenido);

        modelo().cargarCalibracion(ruta);
        if (!leida) {
            QCOMPARE(aviso(), QStringLiteral("mic.txt no parece un archivo de calibración: no trae pares de frecuencia y dB."));
            QCOMPARE(ajustes().d(), antes);
            return;
        }
        const bool a90 = orientacion == QStringLiteral("90°");
        const auto& vigente = a90 ? ajustes().d().calibracion90 : ajustes().d().calibracion;
        const auto& otra = a90 ? ajustes().d().calibracion : ajustes().d().calibracion90;
        QVERIFY(vigente);
        QCOMPARE(vigente->sensibilidad, std::optional<double>(-0.8479));
        QCOMPARE(vigente->puntos.size(), size_t(5));
        // Only the slot of the orientation in use is written; the other must be exactly as it was
        // before loading.
        QCOMPARE(otra, a90 ? antes.calibracion : antes.calibracion90);
        // The sensitivity is subtracted from 112, so -0.8479 raises the level to 112.8479.
        QCOMPARE(ajustes().d().splACeroDBFS, 112 + 0.8479);
        QCOMPARE(aviso(), QString());
    }

    // What a test tone leaves beside its buttons: the output, and the peak the microphone
    // heard of it in whole dBFS, or that it heard nothing.
    void resultadoDePrueba_data()
    {
        QTest::addColumn<qint64>("canal");
        QTest::addColumn<std::vector<float>>("grabacion");
        QTest::addColumn<QString>("texto");
        // The peak is taken without its sign: the largest sample is -0.5, and 20·log10(0.5) is
        // -6.02, shown as -6.
        QTest::newRow("pico 0.5") << qint64(1) << std::vector<float>{0.1f, -0.5f, 0.2f}
                                  << "Sonó por la salida 1 · al micrófono llegó a -6 dBFS";
        // 20·log10(0.05) is -26.02, shown as -26.
        QTest::newRow("pico 0.05") << qint64(2) << std::vector<float>{0.05f, 0.0f}
                                   << "Sonó por la salida 2 · al micrófono llegó a -26 dBFS";
        QTest::newRow("silencio") << qint64(2) << std::vector<float>(480, 0.0f)
                                  << "Sonó por la salida 2 · el micrófono no lo oyó";
        // An empty recording must be answered like silence, without looking for a peak among no
        // samples.
        QTest::newRow("sin grabación") << qint64(3) << std::vector<float>{} << "Sonó por la salida 3 · el micrófono no lo oyó";
        // The NaN comes first, where a running maximum that started from it would keep it; it must
        // end as "not heard" and not as a number in the text.
        QTest::newRow("no finito") << qint64(1) << std::vector<float>{std::nanf(""), 0.0f}
                                   << "Sonó por la salida 1 · el micrófono no lo oyó";
    }
    void resultadoDePrueba()
    {
        QFETCH(qint64, canal);
        QFETCH(std::vector<float>, grabacion);
        QFETCH(QString, texto);
        QCOMPARE(AjustesFacade::resultadoDePrueba(canal, grabacion), texto);
    }

    void sinMicrofonoNoHayFrecuenciaQueCambiar()
    {
        // No sound server to ask: whatever this machine has, there is no device.
        const QByteArray servidor = qgetenv("PULSE_SERVER");
        // The address points to a socket that nothing creates in the private folder, so the
        // connection fails whatever sound server the machine runs.
        qputenv("PULSE_SERVER", QByteArray("unix:") + carpeta_.filePath(QStringLiteral("sin-servidor")).toUtf8());
        modelo().recargarDispositivos();
        // Kept in a variable and checked only after the environment is restored: a failed check
        // returns at once and would leave the false server in place for the tests that follow.
        const bool hayEntrada = modelo().entrada().has_value();
        modelo().cambiarFrecuencia(96000);
        // A null array means that the variable was not set at all, which differs from set but
        // empty; each case is put back as it was.
        if (servidor.isNull())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", servidor);
        QVERIFY(!hayEntrada);
        QCOMPARE(aviso(), QStringLiteral("No hay micrófono conectado para cambiarle la frecuencia."));
    }
};

// Runs with a core application and no window system. There is still an event loop, which the
// background copy test needs.
QTEST_GUILESS_MAIN(PruebaOperaciones)
#include "tst_ajustes_operaciones.moc"
