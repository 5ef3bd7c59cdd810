// The start-window model as the start window, the wizard and the start-up options drive it.

#include "Entorno.h"

#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Archivo/Archivo.h"
#include "Negocio/Archivo/Recientes.h"
#include "Negocio/Inicio/InicioFacade.h"
#include "Pantallas/Inicio/ImagenDelPlano.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

namespace {

// Makes the save number `fallarEn` (from 1) fail as a full disk would.
class InicioQueFalla : public InicioFacade {
public:
    explicit InicioQueFalla(int fallarEn) : fallarEn(fallarEn) {}
    int fallarEn;
    int guardados = 0;

protected:
    void guardar(const Proyecto& proyecto, const QString& paquete) override
    {
        if (++guardados == fallarEn)
            throw Archivo::Error{QStringLiteral("No queda espacio en el disco.")};
        InicioFacade::guardar(proyecto, paquete);
    }
};

Proyecto proyecto(const QString& nombre, const QString& cliente = {})
{
    Proyecto p;
    p.nombre = nombre;
    p.cliente = cliente;
    return p;
}

void escribir(const QString& ruta, const QByteArray& texto)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

const QByteArray cincoPuntos = "20 -1.2\n100 -0.4\n1000 0\n5000 0.6\n10000 1.1\n";

} // namespace

class PruebaInicio : public QObject {
    Q_OBJECT

    QTemporaryDir carpeta;

private slots:
    void initTestCase()
    {
        QVERIFY(carpeta.isValid());
        Entorno::preparar(carpeta);
    }

    void init()
    {
        // A project the last test created may still be being noted: wait for it, or its
        // note lands after the list was cleared.
        Recientes::esperarEscrituras();
        QSettings().remove(Recientes::llave());
    }

    void laBusquedaFiltraPorNombreOCliente_data()
    {
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("vacía: todos en su orden") << QString() << QStringList{"Medición Roma", "Aula", "Casa"};
        QTest::newRow("un blanco filtra por el blanco") << QStringLiteral(" ") << QStringList{"Medición Roma", "Aula"};
        QTest::newRow("sin acento no halla el acento") << QStringLiteral("medicion") << QStringList{};
        QTest::newRow("mayúsculas con acento sí") << QStringLiteral("MEDICIÓN") << QStringList{"Medición Roma"};
        QTest::newRow("por el cliente") << QStringLiteral("tlalpan") << QStringList{"Aula"};
    }

    void laBusquedaFiltraPorNombreOCliente()
    {
        QFETCH(QString, busqueda);
        QFETCH(QStringList, esperados);
        InicioFacade inicio;
        inicio.ponerRecientes({{QStringLiteral("/a.qlv"), proyecto(QStringLiteral("Medición Roma")), {}},
                               {QStringLiteral("/b.qlv"), proyecto(QStringLiteral("Aula"), QStringLiteral("Escuela Tlalpan")), {}},
                               {QStringLiteral("/c.qlv"), proyecto(QStringLiteral("Casa")), {}}});
        inicio.ponerBusqueda(busqueda);
        QStringList nombres;
        for (const auto& r : inicio.filtrados())
            nombres.append(r.proyecto.nombre);
        QCOMPARE(nombres, esperados);
    }

    void duplicarNumeraElPaqueteYCopiaTodo()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        const Proyecto casa = proyecto(QStringLiteral("Casa"), QStringLiteral("Ana"));
        const QString origen = Entorno::paquete(proyectos, casa, QStringLiteral("Casa"));
        escribir(origen + QStringLiteral("/audio/p1-a-1700000000.caf"), "audio");
        escribir(origen + QStringLiteral("/fondo/plano.png"), "png");
        // What an interrupted save left behind is not part of the project.
        escribir(origen + QStringLiteral("/proyecto.json.a1B2c3"), "{}");
        Entorno::paquete(proyectos, proyecto(QStringLiteral("Casa copia")), QStringLiteral("Casa copia"));
        Recientes::anotar(origen);

        InicioFacade inicio;
        inicio.duplicar(origen);

        QVERIFY(!inicio.error());
        const QString copia = proyectos + QStringLiteral("/Casa copia 2.qlv");
        const Proyecto leido = Archivo::abrir(copia);
        QCOMPARE(leido.nombre, QStringLiteral("Casa copia"));
        QCOMPARE(leido.cliente, QStringLiteral("Ana"));
        QVERIFY(leido.id != casa.id);
        QVERIFY(QFile::exists(copia + QStringLiteral("/audio/p1-a-1700000000.caf")));
        QVERIFY(QFile::exists(copia + QStringLiteral("/fondo/plano.png")));
        QVERIFY(!QFile::exists(copia + QStringLiteral("/proyecto.json.a1B2c3")));
        QCOMPARE(inicio.recientes().front().url, copia);
        QCOMPARE(Archivo::abrir(origen), casa);
        // Nothing else appeared: no leftover work folder beside the copy.
        QCOMPARE(QDir(proyectos).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"Casa copia 2.qlv", "Casa copia.qlv", "Casa.qlv"}));
    }

    void duplicarFallaSinDejarNada_data()
    {
        QTest::addColumn<bool>("documentoRoto");
        QTest::addColumn<QString>("error");
        QTest::newRow("documento ilegible") << true << QStringLiteral("No se pudo leer Roto.qlv.");
        QTest::newRow("falla al guardar la copia") << false << QStringLiteral("No se pudo duplicar: No queda espacio en el disco.");
    }

    void duplicarFallaSinDejarNada()
    {
        QFETCH(bool, documentoRoto);
        QFETCH(QString, error);
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        const QString origen = Entorno::paquete(proyectos, proyecto(QStringLiteral("Roto")), QStringLiteral("Roto"));
        if (documentoRoto)
            escribir(origen + QStringLiteral("/proyecto.json"), "{ no es json");
        Recientes::anotar(origen);
        const QStringList antes = Entorno::contenido(proyectos);
        const QStringList recientes = Recientes::guardadas();

        InicioQueFalla inicio(1);
        inicio.duplicar(origen);

        QCOMPARE(inicio.error(), std::optional<QString>(error));
        QCOMPARE(Entorno::contenido(proyectos), antes);
        QCOMPARE(Recientes::guardadas(), recientes);
    }

    void crearUnProyectoDesdeUnaPlantilla()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        QSignalSpy nacio(&inicio, &InicioFacade::alNacer);
        inicio.empezarNuevo();
        inicio.elegir(UsoDelCuarto::aula);
        inicio.ponerPaso(InicioFacade::Paso::nuevo);
        inicio.ponerNombre(QStringLiteral("  Aula 5\t"));
        inicio.ponerCliente(QStringLiteral(" Escuela "));
        inicio.trasQuienYDonde();
        QCOMPARE(inicio.paso(), InicioFacade::Paso::plantilla);
        QCOMPARE(inicio.plantilla().id, QStringLiteral("aula"));
        inicio.usarPlantilla();

        const QString ruta = proyectos + QStringLiteral("/Aula 5.qlv");
        QCOMPARE(nacio.size(), 1);
        QCOMPARE(nacio.at(0).at(0).toString(), ruta);
        QCOMPARE(inicio.paso(), InicioFacade::Paso::nada);
        QCOMPARE(Recientes::guardadas().value(0), ruta);
        const Proyecto p = Archivo::abrir(ruta);
        QCOMPARE(p.nombre, QStringLiteral("Aula 5"));
        QCOMPARE(p.cliente, QStringLiteral("Escuela"));
        QCOMPARE(p.uso, UsoDelCuarto::aula);
        QCOMPARE(p.recinto(), inicio.plantilla().recinto());
        for (const QString& sub : Archivo::subcarpetas)
            QVERIFY(QFileInfo(ruta + QLatin1Char('/') + sub).isDir());
        QCOMPARE(QFileInfo(ruta).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);

        // The same name again gets " 2"; the proposal never shows it.
        inicio.usarPlantilla();
        QVERIFY(QFileInfo(proyectos + QStringLiteral("/Aula 5 2.qlv")).isDir());
        inicio.ponerNombre(QStringLiteral("Aula 5"));
        inicio.ponerCliente({});
        QCOMPARE(inicio.rutaPropuesta(), proyectos + QStringLiteral("/Aula 5.qlv"));
    }

    void laRutaPropuestaAbreviaLaCasa()
    {
        const QByteArray casaAntes = qgetenv("HOME");
        const QString casa = carpeta.filePath(QStringLiteral("casa"));
        qputenv("HOME", casa.toUtf8());
        qputenv("QUILVANO_CARPETA", (casa + QStringLiteral("/Quilvano")).toUtf8());
        InicioFacade inicio;
        const QString sinNombre = inicio.rutaPropuesta();
        inicio.ponerNombre(QStringLiteral("Sala"));
        const QString conNombre = inicio.rutaPropuesta();
        qputenv("HOME", casaAntes);
        QCOMPARE(sinNombre, QStringLiteral("~/Quilvano/Sin nombre.qlv"));
        QCOMPARE(conNombre, QStringLiteral("~/Quilvano/Sala.qlv"));
    }

    void puedeCrearPideUnNombreNoBlanco_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("puede");
        QTest::newRow("vacío") << QString() << false;
        QTest::newRow("espacios y tabuladores") << QStringLiteral(" \t ") << false;
        QTest::newRow("una letra") << QStringLiteral(" a") << true;
    }

    void puedeCrearPideUnNombreNoBlanco()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, puede);
        InicioFacade inicio;
        inicio.ponerNombre(nombre);
        QCOMPARE(inicio.puedeCrear(), puede);
    }

    void unNombreVacioCreaSinNombre()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        QVERIFY(inicio.usarPlantilla());
        QCOMPARE(Archivo::abrir(proyectos + QStringLiteral("/Sin nombre.qlv")).nombre, QString());
    }

    void laPlantillaSeEligePorElUso_data()
    {
        QTest::addColumn<UsoDelCuarto>("uso");
        QTest::addColumn<QString>("plantilla");
        QTest::newRow("sala de control") << UsoDelCuarto::salaDeControl << QStringLiteral("Sala de control");
        QTest::newRow("grabación") << UsoDelCuarto::grabacion << QStringLiteral("Estudio de grabación");
        QTest::newRow("cine") << UsoDelCuarto::cineEnCasa << QStringLiteral("Cine en casa");
        QTest::newRow("aula") << UsoDelCuarto::aula << QStringLiteral("Aula");
        QTest::newRow("restaurante") << UsoDelCuarto::restaurante << QStringLiteral("Restaurante");
        QTest::newRow("oficina") << UsoDelCuarto::oficina << QStringLiteral("Sala de control");
        QTest::newRow("culto") << UsoDelCuarto::culto << QStringLiteral("Sala de control");
        QTest::newRow("otro") << UsoDelCuarto::otro << QStringLiteral("Sala de control");
    }

    void laPlantillaSeEligePorElUso()
    {
        QFETCH(UsoDelCuarto, uso);
        QFETCH(QString, plantilla);
        Recinto mio;
        mio.alto = 3;
        Plantilla::ponerPropias({Plantilla::dePropia(QUuid::createUuid(), QStringLiteral("Mía"), mio)});
        InicioFacade inicio;
        inicio.elegir(Trabajo::impacto);
        inicio.elegir(uso);
        inicio.aPlantillas();
        Plantilla::ponerPropias({});
        QCOMPARE(inicio.trabajo(), Trabajo::acondicionamiento);
        QCOMPARE(inicio.plantilla().nombre, plantilla);
        QCOMPARE(inicio.paso(), InicioFacade::Paso::plantilla);
    }

    void laListaDePlantillasPoneLasPropiasAntesDeLaDeAMano()
    {
        Recinto mio;
        Plantilla::ponerPropias({Plantilla::dePropia(QUuid::createUuid(), QStringLiteral("Mía"), mio)});
        QStringList nombres;
        for (const auto& p : InicioFacade::plantillas())
            nombres.append(p.nombre);
        Plantilla::ponerPropias({});
        QCOMPARE(nombres, (QStringList{"Sala de control", "Aula", "Restaurante", "Cine en casa",
                                       "Estudio de grabación", "Mía", "Recinto a mano"}));
    }

    void empezarNuevoLimpiaLasRespuestasPeroNoLaImportacion()
    {
        InicioFacade inicio;
        inicio.ponerNombre(QStringLiteral("x"));
        inicio.ponerCliente(QStringLiteral("y"));
        inicio.elegir(UsoDelCuarto::culto);
        inicio.elegir(Trabajo::impacto);
        inicio.ponerError(QStringLiteral("antes"));
        inicio.elegirImagenDelPlano(QStringLiteral("/planos/a.png"));
        inicio.ponerPuntoA({0.3, 0.4});
        inicio.ponerMetrosEntrePuntos(3.5);
        inicio.ponerGiro(-4);
        inicio.ponerPlantilla(InicioFacade::plantillaAMano());
        inicio.empezarNuevo();
        QCOMPARE(inicio.nombre(), QString());
        QCOMPARE(inicio.cliente(), QString());
        QCOMPARE(inicio.uso(), UsoDelCuarto::salaDeControl);
        QCOMPARE(inicio.trabajo(), Trabajo::acondicionamiento);
        QVERIFY(!inicio.error());
        QCOMPARE(inicio.paso(), InicioFacade::Paso::trabajo);
        QCOMPARE(inicio.imagenDelPlano(), std::optional<QString>(QStringLiteral("/planos/a.png")));
        QCOMPARE(inicio.puntoA(), (Punto{0.3, 0.4}));
        QCOMPARE(inicio.metrosEntrePuntos(), 3.5);
        QCOMPARE(inicio.giro(), -4.0);
        QCOMPARE(inicio.plantilla(), InicioFacade::plantillaAMano());
    }

    void unaPrediccionSeCreaSinPasarPorLasPlantillas()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        QSignalSpy paso(&inicio, &InicioFacade::pasoCambio);
        inicio.ponerNombre(QStringLiteral("Muro"));
        inicio.elegir(Trabajo::prediccion);
        inicio.ponerPaso(InicioFacade::Paso::nuevo);
        paso.clear();
        inicio.trasQuienYDonde();
        QCOMPARE(paso.size(), 1);
        QCOMPARE(inicio.paso(), InicioFacade::Paso::nada);
        const Proyecto p = Archivo::abrir(proyectos + QStringLiteral("/Muro.qlv"));
        QCOMPARE(p.trabajo, Trabajo::prediccion);
        QVERIFY(p.muro.has_value());
    }

    void asignarLoMismoNoAvisa()
    {
        InicioFacade inicio;
        QSignalSpy nombre(&inicio, &InicioFacade::nombreCambio);
        QSignalSpy puntos(&inicio, &InicioFacade::puntosCambio);
        QSignalSpy recientes(&inicio, &InicioFacade::recientesCambio);
        inicio.ponerNombre(QString());
        inicio.ponerPuntoA({0.18, 0.85});
        inicio.ponerRecientes({});
        QCOMPARE(nombre.size(), 0);
        QCOMPARE(puntos.size(), 0);
        QCOMPARE(recientes.size(), 1);
    }

    void importarUnPlanoLoCopiaAlFondo()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        const QString plano = Entorno::imagen(carpeta.path(), QStringLiteral("plano casa.png"), 800, 400);
        InicioFacade inicio;
        inicio.ponerMedirImagen(ImagenDelPlano::medir);
        QSignalSpy nacio(&inicio, &InicioFacade::alNacer);
        inicio.ponerNombre(QStringLiteral("Casa"));
        inicio.ponerPaso(InicioFacade::Paso::importar);
        inicio.elegirImagenDelPlano(plano);
        inicio.ponerPuntoB({0.5, 0.25});
        inicio.ponerMetrosEntrePuntos(4);
        inicio.ponerGiro(2.5);
        inicio.ponerDeFondo();

        QVERIFY2(!inicio.error(), qPrintable(inicio.error().value_or(QString())));
        QCOMPARE(nacio.size(), 1);
        QCOMPARE(inicio.paso(), InicioFacade::Paso::nada);
        const QString ruta = proyectos + QStringLiteral("/Casa.qlv");
        const Proyecto p = Archivo::abrir(ruta);
        QVERIFY(p.fondo.has_value());
        const PlanoDeFondo& f = *p.fondo;
        QCOMPARE(f.archivo, QStringLiteral("fondo/plano casa.png"));
        QCOMPARE(f.nombreOriginal, QStringLiteral("plano casa.png"));
        QCOMPARE(f.opacidad, 0.4);
        QCOMPARE(f.anchoImagen, 800.0);
        QCOMPARE(f.altoImagen, 400.0);
        QCOMPARE(f.puntoA, (Punto{0.18, 0.85}));
        QCOMPARE(f.puntoB, (Punto{0.5, 0.25}));
        QCOMPARE(f.metros, 4.0);
        QCOMPARE(f.giroGrados, 2.5);
        QVERIFY(QFile::exists(ruta + QStringLiteral("/fondo/plano casa.png")));
        const Recinto& r = p.recinto();
        QCOMPARE(r.forma, FormaDelRecinto::aMano);
        QVERIFY(r.vertices.empty());
        QCOMPARE(r.alto, 2.7);
        QCOMPARE(r.caras.size(), size_t(2));
        QCOMPARE(r.caras[0].id, QStringLiteral("piso"));
        QCOMPARE(r.caras[0].material, QStringLiteral("duela"));
        QCOMPARE(r.caras[1].id, QStringLiteral("techo"));
        QCOMPARE(r.caras[1].material, QStringLiteral("tablaroca-13"));
        QVERIFY(!r.nombre);
        QCOMPARE(inicio.plantilla(), InicioFacade::plantillaAMano());
    }

    void importarRehusaLoQueNoDaEscala_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<Punto>("b");
        QTest::addColumn<QString>("error");
        QTest::newRow("sin archivo") << QString() << Punto{0.59, 0.85}
                                     << QStringLiteral("Primero elige la imagen del plano.");
        QTest::newRow("no es imagen") << QStringLiteral("nota.png") << Punto{0.59, 0.85}
                                      << QStringLiteral("No se pudo leer nota.png. Prueba con un PDF, JPG o PNG.");
        QTest::newRow("puntos encimados") << QStringLiteral("plano.png") << Punto{0.18, 0.85}
                                          << QStringLiteral("Los dos puntos tienen que estar separados y medir más de cero. Arrastra uno de los círculos.");
    }

    void importarRehusaLoQueNoDaEscala()
    {
        QFETCH(QString, archivo);
        QFETCH(Punto, b);
        QFETCH(QString, error);
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        Entorno::imagen(carpeta.path(), QStringLiteral("plano.png"), 300, 200);
        escribir(carpeta.filePath(QStringLiteral("nota.png")), "no soy una imagen");
        InicioFacade inicio;
        inicio.ponerMedirImagen(ImagenDelPlano::medir);
        inicio.ponerPaso(InicioFacade::Paso::importar);
        if (!archivo.isEmpty())
            inicio.elegirImagenDelPlano(carpeta.filePath(archivo));
        inicio.ponerPuntoB(b);
        QVERIFY(!inicio.ponerDeFondo());
        QCOMPARE(inicio.error(), std::optional<QString>(error));
        QCOMPARE(inicio.paso(), InicioFacade::Paso::importar);
        QCOMPARE(Entorno::contenido(proyectos), QStringList());
    }

    void laDistanciaDebeSerPositivaYFinita_data()
    {
        QTest::addColumn<double>("metros");
        QTest::addColumn<bool>("aceptada");
        QTest::newRow("3.5") << 3.5 << true;
        QTest::newRow("cero") << 0.0 << false;
        QTest::newRow("negativa") << -2.0 << false;
        QTest::newRow("infinita") << qInf() << false;
        QTest::newRow("NaN") << qQNaN() << false;
        QTest::newRow("lo que mide un edificio") << 1000.0 << true;
        QTest::newRow("más que cualquier edificio") << 1e9 << false;
    }

    void laDistanciaDebeSerPositivaYFinita()
    {
        QFETCH(double, metros);
        QFETCH(bool, aceptada);
        InicioFacade inicio;
        QCOMPARE(inicio.ponerMetrosEntrePuntos(metros), aceptada);
        QCOMPARE(inicio.metrosEntrePuntos(), aceptada ? metros : 2.0);
    }

    void losPuntosQuedanEntreCeroYUno_data()
    {
        QTest::addColumn<Punto>("dado");
        QTest::addColumn<Punto>("guardado");
        QTest::newRow("dentro") << Punto{0.25, 0.75} << Punto{0.25, 0.75};
        QTest::newRow("fuera por ambos lados") << Punto{-0.5, 1.7} << Punto{0, 1};
        QTest::newRow("NaN") << Punto{qQNaN(), 0.5} << Punto{0, 0.5};
    }

    void losPuntosQuedanEntreCeroYUno()
    {
        QFETCH(Punto, dado);
        QFETCH(Punto, guardado);
        InicioFacade inicio;
        inicio.ponerPuntoB(dado);
        QCOMPARE(inicio.puntoB(), guardado);
    }

    // A failed save at any point leaves no package, no work folder and no recent entry.
    void unaCreacionFallidaNoDejaNada_data()
    {
        QTest::addColumn<int>("fallarEn");
        QTest::addColumn<bool>("conPlano");
        QTest::newRow("primer guardado") << 1 << false;
        QTest::newRow("primer guardado con plano") << 1 << true;
        QTest::newRow("segundo guardado con plano") << 2 << true;
    }

    void unaCreacionFallidaNoDejaNada()
    {
        QFETCH(int, fallarEn);
        QFETCH(bool, conPlano);
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        const QString plano = Entorno::imagen(carpeta.path(), QStringLiteral("plano.png"), 300, 200);
        InicioQueFalla inicio(fallarEn);
        inicio.ponerMedirImagen(ImagenDelPlano::medir);
        QSignalSpy nacio(&inicio, &InicioFacade::alNacer);
        inicio.ponerNombre(QStringLiteral("Casa"));
        inicio.ponerPaso(conPlano ? InicioFacade::Paso::importar : InicioFacade::Paso::plantilla);
        if (conPlano) {
            inicio.elegirImagenDelPlano(plano);
            inicio.ponerDeFondo();
        } else {
            inicio.usarPlantilla();
        }
        QCOMPARE(inicio.error(), std::optional<QString>(QStringLiteral("No se pudo crear Casa.qlv: No queda espacio en el disco.")));
        QCOMPARE(inicio.paso(), conPlano ? InicioFacade::Paso::importar : InicioFacade::Paso::plantilla);
        QCOMPARE(nacio.size(), 0);
        QCOMPARE(Entorno::contenido(proyectos), QStringList());
        QVERIFY(Recientes::guardadas().isEmpty());
    }

    void unaCarpetaDeProyectosImposibleDaUnError()
    {
        // Root ignores permissions, so the folder is made impossible: it lies under a file.
        escribir(carpeta.filePath(QStringLiteral("archivo")), "x");
        qputenv("QUILVANO_CARPETA", carpeta.filePath(QStringLiteral("archivo/proyectos")).toUtf8());
        InicioFacade inicio;
        inicio.ponerNombre(QStringLiteral("Casa"));
        QVERIFY(!inicio.usarPlantilla());
        QVERIFY(inicio.error()->startsWith(QStringLiteral("No se pudo crear Casa.qlv: ")));
        QVERIFY(Recientes::guardadas().isEmpty());
        QCOMPARE(Entorno::contenido(carpeta.filePath(QStringLiteral("archivo"))), QStringList());
    }

    void nacerDePruebaEscribeCasaReforma()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        QSignalSpy nacio(&inicio, &InicioFacade::alNacer);
        QVERIFY(inicio.irAlPaso(QStringLiteral("nacer")));
        const QString ruta = proyectos + QStringLiteral("/Casa Reforma.qlv");
        QCOMPARE(nacio.size(), 1);
        const Proyecto p = Archivo::abrir(ruta);
        QCOMPARE(p.nombre, QStringLiteral("Casa Reforma"));
        QCOMPARE(p.cliente, QStringLiteral("Estudio Acústico"));
        QCOMPARE(Recientes::guardadas(), QStringList{ruta});
    }

    void losPasosDeArranque_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<InicioFacade::Paso>("paso");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("busqueda");
        QTest::newRow("nuevo") << "nuevo" << InicioFacade::Paso::nuevo << "Casa Reforma" << "";
        QTest::newRow("plantilla") << "plantilla" << InicioFacade::Paso::plantilla << "Casa Reforma" << "";
        QTest::newRow("importar") << "importar" << InicioFacade::Paso::importar << "" << "";
        QTest::newRow("vacio") << "vacio" << InicioFacade::Paso::trabajo << "" << "";
        QTest::newRow("trabajo") << "trabajo" << InicioFacade::Paso::trabajo << "" << "";
        QTest::newRow("buscar") << "buscar" << InicioFacade::Paso::nada << "" << "asd";
        QTest::newRow("otro") << "otro" << InicioFacade::Paso::nada << "" << "";
    }

    void losPasosDeArranque()
    {
        QFETCH(QString, valor);
        QFETCH(InicioFacade::Paso, paso);
        QFETCH(QString, nombre);
        QFETCH(QString, busqueda);
        InicioFacade inicio;
        QCOMPARE(inicio.irAlPaso(valor), valor != QLatin1String("otro"));
        QCOMPARE(inicio.paso(), paso);
        QCOMPARE(inicio.nombre(), nombre);
        QCOMPARE(inicio.busqueda(), busqueda);
    }

    void sembrarEscribeLosTresEjemplos()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        QSettings().setValue(QStringLiteral("recientes"), QStringList{QStringLiteral("/del/usuario.qlv")});
        InicioFacade::sembrar();
        // Read from the preferences themselves: the recent list's notes in first.
        Recientes::esperarEscrituras();
        const QStringList esperados{proyectos + QStringLiteral("/Casa Reforma.qlv"),
                                    proyectos + QStringLiteral("/Aula 4 · Prepa Tlalpan.qlv"),
                                    proyectos + QStringLiteral("/Café Roma.qlv")};
        QCOMPARE(QSettings().value(QStringLiteral("recientes.pruebas")).toStringList(), esperados);
        QCOMPARE(QSettings().value(QStringLiteral("recientes")).toStringList(), QStringList{"/del/usuario.qlv"});
        for (const QString& ruta : esperados)
            QVERIFY(QFileInfo(ruta + QStringLiteral("/proyecto.json")).isFile());
        QCOMPARE(Archivo::abrir(esperados.front()).cliente, QStringLiteral("Estudio Acústico"));
    }

    void medirSinProyectoCreaSinAvisarAlNacer()
    {
        const QString proyectos = Entorno::carpetaDeProyectos(carpeta);
        InicioFacade inicio;
        QSignalSpy nacio(&inicio, &InicioFacade::alNacer);
        const auto ruta = inicio.medirSinProyecto(QDateTime(QDate(2026, 3, 7), QTime(10, 0)));
        QVERIFY(ruta);
        QCOMPARE(nacio.size(), 0);
        const Proyecto p = Archivo::abrir(*ruta);
        QVERIFY(p.nombre.startsWith(QStringLiteral("Medición del 7 ")));
        QVERIFY(!p.nombre.contains(QLatin1Char('.')));
        QCOMPARE(p.uso, UsoDelCuarto::otro);
        QCOMPARE(p.trabajo, Trabajo::acondicionamiento);
        QCOMPARE(inicio.plantilla().nombre, QStringLiteral("Sala de control"));
        QCOMPARE(Recientes::guardadas().value(0), *ruta);
    }

    void laCalibracionFijaElNivelAPlenaEscala_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("orientacion");
        QTest::addColumn<bool>("aceptada");
        QTest::addColumn<double>("spl");
        QTest::newRow("sensibilidad -1.5") << QByteArray("\"Sens Factor =-1.5dB, SERNO: 702-3456\"\n") + cincoPuntos
                                           << "0°" << true << 113.5;
        QTest::newRow("sin sensibilidad") << cincoPuntos << "0°" << true << 100.0;
        QTest::newRow("a 90°") << QByteArray("Sens Factor =-2dB\n") + cincoPuntos << "90°" << true << 114.0;
        QTest::newRow("pocas líneas") << QByteArray("Sens Factor =-1.5dB\n100 0\n1000 0\n") << "0°" << false << 100.0;
    }

    void laCalibracionFijaElNivelAPlenaEscala()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, orientacion);
        QFETCH(bool, aceptada);
        QFETCH(double, spl);
        QSettings().remove(QStringLiteral("yaVioLaPrimeraVez"));
        QSettings().remove(QStringLiteral("archivoDeCalibracion"));
        Ajustes& ajustes = Ajustes::compartidos();
        QVERIFY(ajustes.asignar(&Ajustes::Datos::splACeroDBFS, 100.0));
        QVERIFY(ajustes.asignar(&Ajustes::Datos::calibracion, std::optional<Calibracion>()));
        QVERIFY(ajustes.asignar(&Ajustes::Datos::calibracion90, std::optional<Calibracion>()));
        QVERIFY(ajustes.asignar(&Ajustes::Datos::orientacion, orientacion));
        const QString ruta = carpeta.filePath(QStringLiteral("7023456.txt"));
        escribir(ruta, texto);

        QCOMPARE(InicioFacade::usarCalibracion(ruta, ajustes), aceptada);
        QCOMPARE(ajustes.d().splACeroDBFS, spl);
        QCOMPARE(InicioFacade::yaVioLaPrimeraVez(), aceptada);
        QCOMPARE(QSettings().contains(QStringLiteral("archivoDeCalibracion")), aceptada);
        const auto& enUso = orientacion == QStringLiteral("90°") ? ajustes.d().calibracion90 : ajustes.d().calibracion;
        const auto& laOtra = orientacion == QStringLiteral("90°") ? ajustes.d().calibracion : ajustes.d().calibracion90;
        QCOMPARE(enUso.has_value(), aceptada);
        QVERIFY(!laOtra);
        if (aceptada) {
            QCOMPARE(enUso->archivo, ruta);
            QCOMPARE(enUso->puntos.size(), size_t(5));
        }
    }

    void despuesMarcaLaPrimeraVezComoVista()
    {
        QSettings().remove(QStringLiteral("yaVioLaPrimeraVez"));
        QVERIFY(!InicioFacade::yaVioLaPrimeraVez());
        InicioFacade::despuesDeLaPrimeraVez();
        QVERIFY(InicioFacade::yaVioLaPrimeraVez());
    }
};

QTEST_MAIN(PruebaInicio)
#include "tst_inicio.moc"
