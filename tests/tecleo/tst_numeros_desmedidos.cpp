// Figures no job has, typed as a person types them into every number field of a project
// and of the settings, in the real windows with the autosave running: 1e308, 1e15, a
// negative, letters, nothing and a decimal comma. Each entry is refused with the field's
// message (and then changes nothing) or taken within the field's range; neither the saved
// project, nor the stored settings, nor the report ever hold an infinity, a NaN or a
// figure beyond what the field takes.

#include "Estudio.h"

#include "../estudio/Diseno.h"
#include "../plano/Sala.h"
#include "Dominio/Catalogo/RangoDeCotizacion.h"
#include "Dominio/Pasos/Ejemplos.h"
#include "Negocio/Ajustes/AjustesFacade.h"
#include "Negocio/Ajustes/Datos.h"
#include "Pantallas/Ajustes/Paginas.h"
#include "Pantallas/Ajustes/VentanaAjustes.h"
#include "Pantallas/Aislamiento/LienzoPro.h"
#include "Pantallas/Catalogo/EditorDeMaterial.h"
#include "Pantallas/Catalogo/FilaDeCatalogo.h"
#include "Pantallas/Diseno/LienzoDiseno.h"
#include "Pantallas/Estudio/BarraDeOpciones.h"
#include "Pantallas/Inicio/ModalDatosDelProyecto.h"
#include "Pantallas/Informe/DelEstudio.h"
#include "Pantallas/Salidas/FilaDePartida.h"
#include "Pantallas/Salidas/LienzoSalidas.h"
#include "Pantallas/Tarjetas/CascaronDeTarjeta.h"
#include "Pantallas/Tarjetas/ColocadorDeTarjeta.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "tests/Pulsar.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaMethod>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolTip>

#include <functional>

using Seleccion = EstudioFacade::Seleccion;
using Preparar = std::function<Proyecto()>;
using Llegar = std::function<QWidget*(Estudio&)>;

Q_DECLARE_METATYPE(Preparar)
Q_DECLARE_METATYPE(Llegar)
Q_DECLARE_METATYPE(AjustesFacade::Seccion)

namespace {

// What a person's hand can do to a number.
const QStringList desmedidos{QStringLiteral("1e308"), QStringLiteral("1e15"), QStringLiteral("-3"),
                             QStringLiteral("abc"),   QString(),              QStringLiteral("3,2"),
                             QStringLiteral("3,500")};

// Clicks into the field, takes away what it shows, types and commits with Return.
void teclearYConfirmar(CampoNumerico* c, const QString& texto)
{
    c->activateWindow();
    Pulsar::traerALaVista(c);
    c->edicion()->setFocus(Qt::MouseFocusReason);
    c->edicion()->selectAll();
    QTest::keyClick(c->edicion(), Qt::Key_Delete);
    QTest::keyClicks(c->edicion(), texto);
    QTest::keyClick(c->edicion(), Qt::Key_Return);
    Estudio::asentar();
}

CampoNumerico* campo(QWidget* raiz, const QString& nombre)
{
    if (!raiz)
        return nullptr;
    for (CampoNumerico* c : raiz->findChildren<CampoNumerico*>(nombre))
        if (c->isVisible())
            return c;
    return nullptr;
}

// Every number in a JSON document, wherever it stands.
void numerosDe(const QJsonValue& v, std::vector<double>& fuera)
{
    if (v.isDouble())
        fuera.push_back(v.toDouble());
    else if (v.isArray())
        for (const QJsonValue& x : v.toArray())
            numerosDe(x, fuera);
    else if (v.isObject())
        for (const QJsonValue& x : v.toObject())
            numerosDe(x, fuera);
}

// The figures of a text that no field lets through: an infinity, a NaN, or a run of
// digits longer than any amount the ranges allow.
QString figuraAbsurda(const QString& texto)
{
    static const QRegularExpression absurda(
        QStringLiteral(R"((?<![\p{L}])(inf|nan)(?![\p{L}])|\d{13,}|\d{1,3}([,.]\d{3}){4,})"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = absurda.match(texto);
    return m.hasMatch() ? m.captured(0) : QString();
}

QString textoDelPdf(const QByteArray& pdf)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("informe.pdf"));
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return {};
    archivo.write(pdf);
    archivo.close();
    QPdfDocument documento;
    if (documento.load(ruta) != QPdfDocument::Error::None)
        return {};
    QString texto;
    for (int i = 0; i < documento.pageCount(); ++i)
        texto += documento.getAllText(i).text() + QLatin1Char('\n');
    return texto;
}

// --- projects and how a person reaches each field ---------------------------------------

const QUuid kVentana(QStringLiteral("{6d1e0c9a-1111-4a2b-9c3d-000000000001}"));

// The 5.4 × 4.1 × 2.7 m room with a window, a satellite loudspeaker, a measurement
// position 1.2 m up and a proposal with one panel on the first wall.
Proyecto sala()
{
    Proyecto p = Sala::proyecto();
    p.recinto().bocinas.front().rango = Bocina::Rango::satelite;
    Posicion posicion;
    posicion.numero = 1;
    posicion.x = 2;
    posicion.y = 2;
    posicion.z = 1.2;
    p.plan.posiciones = {posicion};
    p.versiones = {Diseno::version(QStringLiteral("v1 · prueba"),
                                   {Diseno::pieza(Pieza::Tipo::panel, p.recinto().caras[1].id, 1, 1.2, 0.6)})};
    return p;
}

Proyecto aereoConRequisitoPropio()
{
    Proyecto p = EjemplosPro::aereo();
    Exigencia propia;
    propia.pais = QStringLiteral("Cliente");
    propia.familia = FamiliaDeNormas::iso;
    propia.aereoMinimo = 50;
    p.requisitoPropio = propia;
    return p;
}

QWidget* tarjeta(Estudio& e, const Seleccion& s)
{
    e.m().ponerVista(Vista::recinto);
    e.m().ponerSeleccion(s);
    e.asentar();
    auto* colocador = e.ventana->findChild<ColocadorDeTarjeta*>();
    return colocador ? colocador->tarjeta() : nullptr;
}

QWidget* barra(Estudio& e)
{
    e.m().ponerVista(Vista::recinto);
    e.m().ponerHerramienta(Herramienta::abertura);
    e.asentar();
    return e.ventana->findChild<BarraDeOpciones*>();
}

// The option bar of the measurement-position tool.
QWidget* barraDePosiciones(Estudio& e)
{
    e.m().ponerVista(Vista::medicion);
    e.m().ponerHerramienta(Herramienta::posicion);
    e.asentar();
    return e.ventana->findChild<BarraDeOpciones*>();
}

QWidget* abertura(Estudio& e) { return tarjeta(e, Seleccion::deAbertura(kVentana)); }
QWidget* geometria(Estudio& e) { return tarjeta(e, Seleccion::de(Seleccion::Caso::geometria)); }
QWidget* bocina(Estudio& e) { return tarjeta(e, Seleccion::deBocina(Bocina::Letra::a)); }

QWidget* diseno(Estudio& e)
{
    e.m().ponerVista(Vista::diseno);
    e.m().ponerPiezaElegida(e.m().versionActiva()->piezas.front().id);
    e.asentar();
    auto* lienzo = e.ventana->findChild<LienzoDiseno*>();
    return lienzo ? lienzo->tarjeta() : nullptr;
}

QWidget* cartaPro(Estudio& e, Vista v, std::optional<Seleccion> s)
{
    e.m().ponerVista(v);
    if (s)
        e.m().ponerSeleccion(*s);
    e.asentar();
    auto* lienzo = e.ventana->findChild<LienzoPro*>();
    return lienzo ? lienzo->tarjeta() : nullptr;
}

QWidget* elemento(Estudio& e) { return cartaPro(e, Vista::recinto, Seleccion::de(Seleccion::Caso::elemento)); }
QWidget* medicionPro(Estudio& e) { return cartaPro(e, Vista::medicion, std::nullopt); }

QWidget* salidas(Estudio& e)
{
    e.m().ponerVista(Vista::salidas);
    e.asentar();
    return e.ventana.get();
}

// The outputs in another currency than the catalogue's: the exchange rate shows.
QWidget* salidasEnDolares(Estudio& e)
{
    salidas(e);
    e.m().cambiarMonedaDeCotizacion(QStringLiteral("USD"));
    e.asentar();
    return e.ventana.get();
}

QWidget* datosDelProyecto(Estudio& e)
{
    e.m().ponerMostrandoDatos(true);
    e.asentar();
    return e.ventana->findChild<ModalDatosDelProyecto*>();
}

// --- the settings window --------------------------------------------------------------

struct Preferencias {
    QTemporaryDir carpeta;
    std::unique_ptr<Ajustes> ajustes;
    std::unique_ptr<AjustesFacade> modelo;
    std::unique_ptr<VentanaAjustes> ventana;

    Preferencias()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, carpeta.path());
        qputenv("QUILVANO_CARPETA", carpeta.filePath(QStringLiteral("datos")).toUtf8());
        QSettings().clear();
        ajustes = Ajustes::cargar(llave());
        modelo = std::make_unique<AjustesFacade>(*ajustes);
        ventana = std::make_unique<VentanaAjustes>(*modelo);
        ventana->resize(900, 640);
        ventana->show();
        (void)QTest::qWaitForWindowExposed(ventana.get());
    }
    ~Preferencias()
    {
        ventana.reset();
        modelo.reset();
        ajustes.reset();
    }
    static QString llave() { return QStringLiteral("ajustes.v2"); }
    void ir(AjustesFacade::Seccion s)
    {
        Tocable* fila = ventana->fila(AjustesFacade::id(s));
        Pulsar::traerALaVista(fila);
        PULSAR(fila);
        Estudio::asentar();
    }
};

// Every number field the settings window shows now, in its order.
QList<CampoNumerico*> camposVisibles(QWidget* raiz)
{
    QList<CampoNumerico*> visibles;
    for (CampoNumerico* c : raiz->findChildren<CampoNumerico*>())
        if (c->isVisible())
            visibles << c;
    return visibles;
}

} // namespace

class PruebaNumerosDesmedidos : public QObject {
    Q_OBJECT

    // One table over every number field of a project: how to get the project, how a
    // person reaches the field, and the field's name there.
    void camposDelProyecto(const QString& grupo)
    {
        QTest::addColumn<Preparar>("proyecto");
        QTest::addColumn<Llegar>("llegar");
        QTest::addColumn<QString>("nombre");
        const Preparar enSala = sala;
        const Preparar aereo = [] { return EjemplosPro::aereo(); };
        const Preparar impacto = [] { return EjemplosPro::impacto(); };
        const Preparar conRequisito = aereoConRequisitoPropio;
        const struct {
            const char* grupo;
            const char* fila;
            Preparar proyecto;
            Llegar llegar;
            const char* nombre;
        } filas[] = {
            {"recinto", "abertura nueva · ancho", enSala, barra, "Ancho"},
            {"recinto", "abertura nueva · alto", enSala, barra, "Alto"},
            {"recinto", "abertura nueva · alféizar", enSala, barra, "Alféizar"},
            {"recinto", "plan · altura del micrófono", enSala, barraDePosiciones, "Altura"},
            {"recinto", "plan · radio mínimo", enSala, barraDePosiciones, "Radio mínimo"},
            {"recinto", "abertura · ancho", enSala, abertura, "Ancho"},
            {"recinto", "abertura · alto", enSala, abertura, "Alto"},
            {"recinto", "abertura · alféizar", enSala, abertura, "Alféizar"},
            {"recinto", "abertura · a la esquina", enSala, abertura, "A la esquina"},
            {"recinto", "alto del recinto", enSala, geometria, "alto"},
            {"recinto", "corte de la bocina", enSala, bocina, "corte"},
            {"diseno", "pieza · largo", enSala, diseno, "largo"},
            {"diseno", "pieza · alto", enSala, diseno, "alto"},
            {"diseno", "pieza · desde el piso", enSala, diseno, "desdeElPiso"},
            {"aislamiento", "elemento · superficie", aereo, elemento, "superficie"},
            {"aislamiento", "elemento · masa", aereo, elemento, "masa"},
            {"aislamiento", "posiciones en el emisor", aereo, medicionPro, "En el emisor"},
            {"aislamiento", "posiciones en el receptor", aereo, medicionPro, "En el receptor"},
            {"aislamiento", "posiciones de la máquina", impacto, medicionPro, "Arriba"},
            {"aislamiento", "requisito propio", conRequisito, datosDelProyecto, "propioValor"},
            {"salidas", "cantidad de una partida", enSala, salidas, "cantidad"},
            {"salidas", "anticipo", enSala, salidas, "anticipo"},
            {"salidas", "vigencia", enSala, salidas, "vigencia"},
            {"salidas", "tipo de cambio", enSala, salidasEnDolares, "tipoDeCambio"},
        };
        for (const auto& f : filas)
            if (grupo == QLatin1String(f.grupo))
                QTest::newRow(f.fila) << f.proyecto << f.llegar << QString::fromUtf8(f.nombre);
    }

    // Types each absurd entry into the field and checks what the program kept.
    void teclearLoDesmedido()
    {
        QFETCH(Preparar, proyecto);
        QFETCH(Llegar, llegar);
        QFETCH(QString, nombre);

        Estudio e(proyecto());
        QVERIFY(llegar(e));
        QTest::qWait(100);
        for (const QString& entrada : desmedidos) {
            QPointer<CampoNumerico> c = campo(llegar(e), nombre);
            QVERIFY2(c, qPrintable(nombre));
            QVERIFY2(c->rango(), "a number field without a range");
            const Proyecto antes = e.p();
            const Abertura nueva = e.m().aberturaNueva();

            teclearYConfirmar(c, entrada);

            const QString que = nombre + QStringLiteral(" ← «") + entrada + QStringLiteral("»");
            const bool conMensaje = c && !c->mensaje().isEmpty();
            if (!CampoNumerico::leer(entrada))
                QVERIFY2(conMensaje, qPrintable(que + QStringLiteral(": refused without a sign")));
            if (conMensaje) {
                QVERIFY2(e.p() == antes, qPrintable(que + QStringLiteral(": refused, yet the project changed")));
                QCOMPARE(e.m().aberturaNueva(), nueva);
            } else {
                CampoNumerico* ahora = campo(llegar(e), nombre);
                QVERIFY(ahora && ahora->rango());
                QVERIFY2(ahora->rango()->admite(ahora->valor()),
                         qPrintable(que + QStringLiteral(": kept ") + QString::number(ahora->valor())));
            }
            if (const auto& q = e.p().cotizacion) {
                QVERIFY2(!Rangos::fueraDeRango(*q), qPrintable(que));
                QVERIFY(std::isfinite(q->total()));
            }
            // Typing again takes the message away; leaving the field commits nothing more.
            e.ventana->setFocus();
            e.asentar();
        }

        // What the autosave wrote opens again and holds nothing absurd.
        const QString paquete = e.m().activo()->archivo.value_or(QString());
        QTRY_VERIFY_WITH_TIMEOUT(!e.m().activo()->sucio && !e.m().guardadoPendiente(), 5000);
        QFile documento(paquete + QStringLiteral("/proyecto.json"));
        QVERIFY(documento.open(QIODevice::ReadOnly));
        const QByteArray texto = documento.readAll();
        std::vector<double> numeros;
        numerosDe(QJsonDocument::fromJson(texto).object(), numeros);
        // No field takes anything near this; a figure typed past its range would show here.
        for (double x : numeros)
            QVERIFY2(std::isfinite(x) && std::abs(x) < 1e14, qPrintable(QString::number(x)));
        Proyecto guardado;
        try {
            guardado = Archivo::abrir(paquete);
        } catch (const Archivo::Error& error) {
            QFAIL(qPrintable(error.motivo));
        }

        // And so does its report.
        QByteArray pdf;
        try {
            pdf = Informe::pdf(e.m(), guardado);
        } catch (...) {
            QFAIL("the report could not be drawn");
        }
        const QString informe = textoDelPdf(pdf);
        QVERIFY(!informe.isEmpty());
        QVERIFY2(figuraAbsurda(informe).isEmpty(), qPrintable(figuraAbsurda(informe)));
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QCoreApplication::setOrganizationName(QStringLiteral("QuilvanoPruebas"));
        QCoreApplication::setApplicationName(QStringLiteral("numerosDesmedidos"));
    }

    void enElRecinto_data() { camposDelProyecto(QStringLiteral("recinto")); }
    void enElRecinto() { teclearLoDesmedido(); }
    void enElDiseno_data() { camposDelProyecto(QStringLiteral("diseno")); }
    void enElDiseno() { teclearLoDesmedido(); }
    void enElAislamiento_data() { camposDelProyecto(QStringLiteral("aislamiento")); }
    void enElAislamiento() { teclearLoDesmedido(); }
    void enLasSalidas_data() { camposDelProyecto(QStringLiteral("salidas")); }
    void enLasSalidas() { teclearLoDesmedido(); }

    // The unit price of a quotation line, typed after a double click: refused in red with
    // why, or stored within what a price can be; the totals stay figures.
    void elPrecioDeUnaPartida_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<std::optional<double>>("guardado");
        const std::optional<double> nada;
        QTest::newRow("1e308") << "1e308" << nada;
        QTest::newRow("1e15") << "1e15" << nada;
        QTest::newRow("negativo") << "-3" << nada;
        QTest::newRow("letras") << "abc" << nada;
        QTest::newRow("nada") << "" << nada;
        QTest::newRow("coma que se lee de dos maneras") << "3,500" << nada;
        QTest::newRow("coma decimal") << "3,2" << std::optional<double>(3.2);
        QTest::newRow("coma de miles con decimales") << "3,500.00" << std::optional<double>(3500);
        QTest::newRow("punto decimal") << "3.5" << std::optional<double>(3.5);
    }
    void elPrecioDeUnaPartida()
    {
        QFETCH(QString, entrada);
        QFETCH(std::optional<double>, guardado);
        Estudio e(sala());
        salidas(e);
        auto* lienzo = e.ventana->findChild<LienzoSalidas*>();
        QVERIFY(lienzo && !lienzo->filas().empty());
        FilaDePartida* fila = lienzo->filas().front();
        const QString id = fila->partida().id;
        const double antes = fila->partida().unitario;
        Texto* mostrado = fila->precio()->findChild<Texto*>();
        QVERIFY(mostrado);
        Pulsar::traerALaVista(mostrado);
        QTest::mouseDClick(mostrado, Qt::LeftButton);
        QVERIFY(fila->editor());
        fila->editor()->selectAll();
        QTest::keyClick(fila->editor(), Qt::Key_Delete);
        QTest::keyClicks(fila->editor(), entrada);
        QTest::keyClick(fila->editor(), Qt::Key_Return);
        e.asentar();

        const auto unitario = [&e, &id]() -> std::optional<double> {
            if (const auto& q = e.p().cotizacion)
                for (const Cotizacion::Partida& p : q->partidas)
                    if (p.id == id)
                        return p.unitario;
            return std::nullopt;
        };
        if (guardado) {
            QCOMPARE(unitario(), guardado);
        } else {
            QVERIFY(fila->editor());
            QVERIFY(fila->invalido());
            QVERIFY(!fila->editor()->toolTip().isEmpty());
            QCOMPARE(unitario().value_or(antes), antes);
        }
        const std::optional<Cotizacion> q = e.m().cotizacion();
        QVERIFY(q && !Rangos::fueraDeRango(*q));
        QVERIFY(std::isfinite(q->total()));
    }

    // Every number field of every settings page that holds any: each absurd entry is
    // refused with the field's message (the settings stay as they were) or stored within
    // the field's range; what is stored reads back the same.
    void enLosAjustes_data()
    {
        QTest::addColumn<AjustesFacade::Seccion>("seccion");
        using S = AjustesFacade::Seccion;
        QTest::newRow("audio") << S::audio;
        QTest::newRow("medición") << S::medicion;
        QTest::newRow("objetivos") << S::objetivos;
        QTest::newRow("cotización") << S::cotizacion;
    }
    void enLosAjustes()
    {
        QFETCH(AjustesFacade::Seccion, seccion);
        Preferencias v;
        v.ir(seccion);
        const int cuantos = int(camposVisibles(v.ventana->pagina()).size());
        QVERIFY(cuantos > 0);
        for (int i = 0; i < cuantos; ++i) {
            for (const QString& entrada : desmedidos) {
                const QList<CampoNumerico*> visibles = camposVisibles(v.ventana->pagina());
                QCOMPARE(int(visibles.size()), cuantos);
                QPointer<CampoNumerico> c = visibles[i];
                QVERIFY2(c->rango(), "a number field without a range");
                const Ajustes::Datos antes = v.ajustes->d();
                teclearYConfirmar(c, entrada);
                const QString que = QStringLiteral("#%1 ← «%2»").arg(i).arg(entrada);
                const bool conMensaje = c && !c->mensaje().isEmpty();
                if (!CampoNumerico::leer(entrada))
                    QVERIFY2(conMensaje, qPrintable(que + QStringLiteral(": refused without a sign")));
                if (conMensaje)
                    QVERIFY2(v.ajustes->d() == antes, qPrintable(que + QStringLiteral(": refused, yet stored")));
                else
                    QVERIFY2(c && c->rango()->admite(c->valor()), qPrintable(que));
                QVERIFY(v.ajustes->d().problema().isEmpty());
                v.ventana->setFocus();
                Estudio::asentar();
            }
        }
        QCOMPARE(Ajustes::cargar(Preferencias::llave())->d(), v.ajustes->d());
    }

    // The catalogue's price list and the material editor: a price no job has is refused
    // with the field's message; the settings keep none.
    void enElCatalogo()
    {
        Preferencias v;
        v.ir(AjustesFacade::Seccion::catalogo);
        v.modelo->fijarMostrandoCatalogo(true);
        Estudio::asentar();
        for (const QString& entrada : desmedidos) {
            FilaDeCatalogo* fila = v.ventana->findChild<FilaDeCatalogo*>(QStringLiteral("panel-50"));
            QVERIFY(fila);
            QPointer<CampoNumerico> c = fila->precio();
            QVERIFY(c->rango());
            const Ajustes::Datos antes = v.ajustes->d();
            teclearYConfirmar(c, entrada);
            const bool conMensaje = c && !c->mensaje().isEmpty();
            if (!CampoNumerico::leer(entrada) || entrada != QLatin1String("3,2"))
                QVERIFY2(conMensaje, qPrintable(entrada));
            if (conMensaje)
                QVERIFY(v.ajustes->d() == antes);
            for (const auto& [clave, precio] : v.ajustes->d().preciosPropios)
                QVERIFY2(Rangos::importe.admite(precio.precio), qPrintable(clave));
        }
        QCOMPARE(Ajustes::cargar(Preferencias::llave())->d(), v.ajustes->d());

        // A new material of one's own: its bands, mounting, thickness and price.
        v.modelo->fijarMostrandoCatalogo(false);
        v.modelo->nuevoMaterial();
        Estudio::asentar();
        auto* editor = v.ventana->findChild<EditorDeMaterial*>();
        QVERIFY(editor);
        const QList<CampoNumerico*> campos = camposVisibles(editor);
        QVERIFY(campos.size() >= 10);
        for (CampoNumerico* c : campos) {
            QVERIFY2(c->rango(), qPrintable(c->objectName()));
            for (const QString& entrada : desmedidos) {
                teclearYConfirmar(c, entrada);
                QVERIFY2(!c->mensaje().isEmpty() || c->rango()->admite(c->valor()), qPrintable(entrada));
                if (!CampoNumerico::leer(entrada))
                    QVERIFY(!c->mensaje().isEmpty());
            }
        }
        const Material m = editor->copia();
        for (double a : m.alfa)
            QVERIFY(a >= 0 && a <= 1.3);
        QVERIFY(!m.precio || Rangos::importe.admite(*m.precio));
    }

    // A sum of money typed into each money field of the settings reads one way: a figure
    // that one language's habit reads a thousand times another's is refused with why, and
    // nothing is stored; one with a single reading is stored. (The quotation's price editor reads the same
    // figures in `elPrecioDeUnaPartida`.)
    void unImporteSeLeeIgualEnCadaCampo_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<std::optional<double>>("guardado");
        QTest::addColumn<QString>("mensaje");
        for (const char* campo : {"mano de obra", "precio del catálogo", "material propio"}) {
            QTest::addRow("%s · 3,500", campo) << QString::fromUtf8(campo) << "3,500" << std::optional<double>()
                                               << "Puede ser 3500 o 3.5: escribe 3500 o 3.5";
            QTest::addRow("%s · $1,250", campo) << QString::fromUtf8(campo) << "$1,250" << std::optional<double>()
                                                << "Puede ser 1250 o 1.25: escribe 1250 o 1.25";
            QTest::addRow("%s · $1,250.00", campo) << QString::fromUtf8(campo) << "$1,250.00"
                                                   << std::optional<double>(1250) << QString();
            QTest::addRow("%s · 1.250,00", campo) << QString::fromUtf8(campo) << "1.250,00" << std::optional<double>(1250)
                                                  << QString();
        }
    }
    void unImporteSeLeeIgualEnCadaCampo()
    {
        QFETCH(QString, campo);
        QFETCH(QString, entrada);
        QFETCH(std::optional<double>, guardado);
        QFETCH(QString, mensaje);
        Preferencias v;
        // The field as it stands now: a list rebuilt after a stored price has a new one.
        std::function<CampoNumerico*()> hallar;
        std::function<std::optional<double>()> leido;
        if (campo == QStringLiteral("mano de obra")) {
            v.ir(AjustesFacade::Seccion::cotizacion);
            hallar = [&v] { return v.ventana->findChild<CampoNumerico*>(QStringLiteral("manoDeObraPorDia")); };
            leido = [&v] { return std::optional<double>(v.ajustes->d().manoDeObraPorDia); };
        } else if (campo == QStringLiteral("precio del catálogo")) {
            v.ir(AjustesFacade::Seccion::catalogo);
            v.modelo->fijarMostrandoCatalogo(true);
            Estudio::asentar();
            hallar = [&v]() -> CampoNumerico* {
                auto* fila = v.ventana->findChild<FilaDeCatalogo*>(QStringLiteral("panel-50"));
                return fila ? fila->precio() : nullptr;
            };
            leido = [&v]() -> std::optional<double> {
                const auto& propios = v.ajustes->d().preciosPropios;
                const auto it = propios.find(QStringLiteral("panel-50"));
                return it == propios.end() ? std::nullopt : std::optional<double>(it->second.precio);
            };
        } else {
            v.ir(AjustesFacade::Seccion::catalogo);
            v.modelo->nuevoMaterial();
            Estudio::asentar();
            QPointer<EditorDeMaterial> editor = v.ventana->findChild<EditorDeMaterial*>();
            QVERIFY(editor);
            hallar = [editor] { return editor ? editor->precio() : nullptr; };
            leido = [editor] { return editor ? editor->copia().precio : std::nullopt; };
        }
        QPointer<CampoNumerico> c = hallar();
        QVERIFY(c && c->isVisible());
        const std::optional<double> antes = leido();
        teclearYConfirmar(c, entrada);
        Estudio::asentar();
        if (!c)
            c = hallar();
        QVERIFY(c);
        if (guardado) {
            QVERIFY2(c->mensaje().isEmpty(), qPrintable(c->mensaje()));
            QCOMPARE(leido(), guardado);
            QCOMPARE(c->textoMostrado(), QString::number(*guardado));
        } else {
            QCOMPARE(c->mensaje(), mensaje);
            QCOMPARE(leido(), antes);
        }
    }

    // A figure refused as the person tabs on to the next field: the field says why where
    // it can still be read once the focus has moved, not only with a red border.
    void unRechazoAlSalirConTabSeDice_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("mensaje");
        const QString rango = QStringLiteral("Tiene que estar entre 0 y 100000000 $");
        QTest::newRow("negativo") << "-3" << rango;
        QTest::newRow("enorme") << "1e12" << QStringLiteral("Escribe solo el número, sin letras: 1250 o 12.5");
        QTest::newRow("fuera del rango") << "200000000" << rango;
        QTest::newRow("dos maneras") << "3,500" << QStringLiteral("Puede ser 3500 o 3.5: escribe 3500 o 3.5");
    }
    void unRechazoAlSalirConTabSeDice()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, mensaje);
        Preferencias v;
        v.ir(AjustesFacade::Seccion::cotizacion);
        auto* c = v.ventana->findChild<CampoNumerico*>(QStringLiteral("manoDeObraPorDia"));
        QVERIFY(c && c->isVisible());
        const double antes = v.ajustes->d().manoDeObraPorDia;
        v.ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(v.ventana.get()));
        PULSAR(c->edicion());
        c->edicion()->selectAll();
        QTest::keyClick(c->edicion(), Qt::Key_Delete);
        QTest::keyClicks(c->edicion(), entrada);
        QTest::keyClick(c->edicion(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != c->edicion());
        QCOMPARE(c->mensaje(), mensaje);
        QCOMPARE(v.ajustes->d().manoDeObraPorDia, antes);
        // Said after the focus moved on, and still there once the next field has it.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), mensaje);
        Estudio::asentar();
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(c->edicion()->toolTip(), mensaje);
        QToolTip::hideText();
    }

    // The option bar's microphone height and minimum distance to the walls take what is
    // typed, as the positions' rules below the plan tell the person to do.
    void elPlanSeTecleaEnLaBarra()
    {
        Estudio e(sala());
        QWidget* barra = barraDePosiciones(e);
        QVERIFY(barra);
        QPointer<CampoNumerico> radio = campo(barra, QStringLiteral("Radio mínimo"));
        QVERIFY(radio);
        QCOMPARE(radio->edicion()->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
        teclearYConfirmar(radio, QStringLiteral("0.75"));
        QCOMPARE(e.p().plan.radioMinimo, 0.75);
        QCOMPARE(e.m().reglasDePosicion().aMuro, 0.75);
        QPointer<CampoNumerico> altura = campo(barraDePosiciones(e), QStringLiteral("Altura"));
        QVERIFY(altura);
        teclearYConfirmar(altura, QStringLiteral("1.5"));
        QCOMPARE(e.p().plan.altura, 1.5);
        QCOMPARE(e.p().plan.radioMinimo, 0.75);
        // The bar built anew shows what was stored.
        QPointer<CampoNumerico> otra = campo(barraDePosiciones(e), QStringLiteral("Radio mínimo"));
        QVERIFY(otra);
        QCOMPARE(otra->valor(), 0.75);
    }

    // CTest runs this program once per part, so that each stays well under a minute.
    void cadaParteTieneSuEntrada()
    {
#ifdef QUILVANO_PARTES
        const QStringList partes = QStringLiteral(QUILVANO_PARTES).split(QLatin1Char(','));
        const QMetaObject* meta = metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod metodo = meta->method(i);
            const QString nombre = QString::fromLatin1(metodo.name());
            if (metodo.methodType() != QMetaMethod::Slot || nombre.endsWith(QLatin1String("_data"))
                || nombre == QLatin1String("initTestCase"))
                continue;
            QVERIFY2(partes.contains(nombre), qPrintable(nombre));
        }
#else
        QSKIP("Sin lista de partes: el programa corre entero");
#endif
    }
};

QTEST_MAIN(PruebaNumerosDesmedidos)
#include "tst_numeros_desmedidos.moc"
