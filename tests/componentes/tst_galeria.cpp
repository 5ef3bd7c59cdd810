// Renders every component in the light and the dark theme and checks that each draws
// itself on the theme's background. With QUILVANO_GALERIA set to a folder it writes
// "galeria-claro.png" and "galeria-oscuro.png" there to be looked at.

#include "SistemaDeDiseno/Apariencia.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/CampoDeTexto.h"
#include "SistemaDeDiseno/Componentes/CampoNumerico.h"
#include "SistemaDeDiseno/Componentes/CasillaYDesplegable.h"
#include "SistemaDeDiseno/Componentes/CierreYRotuloDeCampo.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"
#include "SistemaDeDiseno/Componentes/Medidores.h"
#include "SistemaDeDiseno/Componentes/MenuDeRenglon.h"
#include "SistemaDeDiseno/Componentes/Superficie.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/VIcono.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTest>

namespace {

// A sheet of three columns. Widgets placed through its layouts become direct children of the
// sheet, and that is how the test finds the pieces it must examine.
class Lamina : public QWidget {
public:
    Lamina()
    {
        auto* columnas = new QHBoxLayout(this);
        columnas->setContentsMargins(16, 16, 16, 16);
        columnas->setSpacing(20);
        // The position in columnas_ is the column number taken by fila() and poner(), so only 0, 1
        // and 2 are valid.
        for (int i = 0; i < 3; ++i) {
            auto* columna = new QVBoxLayout;
            columna->setSpacing(10);
            columnas->addLayout(columna);
            columnas_.push_back(columna);
        }
    }

    // The row is a layout, not a widget, so what is added to it still has the sheet as parent and
    // is examined piece by piece.
    QHBoxLayout* fila(int columna)
    {
        auto* f = new QHBoxLayout;
        f->setSpacing(8);
        columnas_[columna]->addLayout(f);
        return f;
    }
    void poner(int columna, QWidget* w) { columnas_[columna]->addWidget(w); }
    // The stretch takes the spare height below the last item and keeps the pieces at the top. Call
    // it once, after everything is placed, or later pieces would end up under the gap.
    void cerrar()
    {
        for (QVBoxLayout* c : columnas_)
            c->addStretch(1);
    }

protected:
    // Reads the region colour at paint time. The test takes this same colour as the background
    // that each piece has to differ from.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Fichas::region().actual()); }

private:
    // Borrowed pointers: the layouts belong to the outer layout, and through it to the sheet.
    std::vector<QVBoxLayout*> columnas_;
};

// Fills the three columns and returns a sheet without a parent, which the caller must own. What is
// added as a direct child has to leave at least one pixel unlike the background, or the test
// fails.
Lamina* armar()
{
    auto* l = new Lamina;
    // Buttons.
    {
        auto* f = l->fila(0);
        for (auto [titulo, estilo] : std::vector<std::pair<const char*, Boton::Estilo>>{
                 {"Normal", Boton::Estilo::normal}, {"Acento", Boton::Estilo::acento},
                 {"Fantasma", Boton::Estilo::fantasma}, {"Peligro", Boton::Estilo::peligro}})
            f->addWidget(new Boton(QString::fromUtf8(titulo), estilo));
        // The stretch absorbs the rest of the row, so the buttons are not widened to fill the
        // column.
        f->addStretch(1);
    }
    {
        auto* f = l->fila(0);
        auto* conIcono = new Boton(QStringLiteral("Importar"), Boton::Estilo::linea, Boton::Talla::m);
        conIcono->setIcono(QStringLiteral("import"));
        f->addWidget(conIcono);
        auto* inactivo = new Boton(QStringLiteral("Inactivo"), Boton::Estilo::acento, Boton::Talla::m);
        inactivo->setActivo(false);
        f->addWidget(inactivo);
        f->addWidget(new BotonDeGrabar(QStringLiteral("Grabar")));
        f->addStretch(1);
    }
    {
        auto* ancho = new Boton(QStringLiteral("Ancho, a la izquierda"), Boton::Estilo::normal);
        ancho->setIcono(QStringLiteral("plus"));
        ancho->setAncho(Boton::estirar);
        ancho->setAlIzquierda(true);
        l->poner(0, ancho);
    }
    {
        auto* tile = new Tocable;
        tile->setActivo(true);
        tile->disposicion()->setContentsMargins(10, 6, 10, 6);
        tile->disposicion()->addWidget(new VIcono(QStringLiteral("mic"), 16));
        tile->disposicion()->addWidget(new Texto(QStringLiteral("Tocable elegido")));
        l->poner(0, tile);
    }
    {
        auto* f = l->fila(0);
        f->addWidget(new VIcono(QStringLiteral("gear"), 20));
        auto* acento = new VIcono(QStringLiteral("sun"), 20);
        // The colour is given as a function whose bool is ignored: the accent is asked of Dibujo
        // whichever value is passed.
        acento->setColor(Fichas::dinamico([](bool) { return Dibujo::acento(); }));
        f->addWidget(acento);
        // Even with a name that announces a missing icon, this widget is a direct child of the
        // sheet, so it too must draw something.
        f->addWidget(new VIcono(QStringLiteral("no-existe"), 20));
        f->addWidget(new MarcaQuilvano(20));
        f->addStretch(1);
    }
    // Texts.
    {
        auto* bloque = new Bloque(QStringLiteral("Datos del recinto"));
        bloque->agregar(new Renglon(QStringLiteral("Volumen"), QStringLiteral("182.4 m³")));
        bloque->agregar(new Renglon(QStringLiteral("Tiempo medio"), QStringLiteral("0.62 s"), Fichas::verde()));
        // A long label and a long value share one row, so that both compete for a width that
        // cannot hold them.
        bloque->agregar(new Renglon(QStringLiteral("Una etiqueta larguísima que no cabe"),
                                    QStringLiteral("un valor que es muy largo también")));
        bloque->agregar(new Nota(QStringLiteral("Faltan **3 tomas** en la posición *2*; repite el barrido.")));
        l->poner(1, bloque);
    }
    {
        auto* f = l->fila(1);
        f->addWidget(new Estampa(QStringLiteral("VIGENTE"), Fichas::verde()));
        f->addWidget(new Estampa(QStringLiteral("REVISAR"), Fichas::ambar()));
        f->addWidget(new Tecla(QStringLiteral("Ctrl+K"), true));
        f->addWidget(new Tecla(QStringLiteral("Esc")));
        f->addWidget(new CajaNumero(QStringLiteral("7")));
        f->addStretch(1);
    }
    l->poner(1, new Versalitas(QStringLiteral("Δt de la señal β")));
    l->poner(1, new Filete);
    {
        // Two fields side by side in state: the first keeps only its constructor text, the second
        // is filled with setTexto().
        auto* campo = new CampoDeTexto(QStringLiteral("Nombre del proyecto"));
        l->poner(1, campo);
        auto* lleno = new CampoDeTexto(QStringLiteral("Cliente"));
        lleno->setTexto(QStringLiteral("Estudio Marengo"));
        l->poner(1, lleno);
    }
    // Inputs.
    {
        auto* f = l->fila(1);
        f->addWidget(new RotuloDeCampo(QStringLiteral("Nombre"), true));
        f->addWidget(new RotuloDeCampo(QStringLiteral("Notas")));
        f->addStretch(1);
    }
    {
        auto* f = l->fila(1);
        f->addWidget(new CampoNumerico(2.75, QStringLiteral("m"), 2, 90));
        f->addWidget(new CampoNumerico(48, QStringLiteral("dB"), 0, 70));
        f->addWidget(new CampoNumerico(12, {}, 1, 60));
        auto* busca = new CampoDeTexto(QStringLiteral("Buscar"));
        busca->setTexto(QStringLiteral("lana"));
        auto* borrar = new BorrarBusqueda(10);
        // The search field already has its text when the clear button starts following its editor,
        // so the button is pictured next to a field that is not empty.
        borrar->seguir(busca->edicion());
        f->addWidget(busca);
        f->addWidget(borrar);
        f->addWidget(new BotonDeCierre(10, 22));
    }
    l->poner(1, new Deslizador(0.3, 0, 1));
    {
        auto* tarjeta = new Superficie(Fichas::control());
        tarjeta->setRadio(8);
        tarjeta->setBorde(Fichas::filete());
        // The layout is installed on the surface, so the row inside is the surface's child and not
        // the sheet's. The test examines the surface as a single piece.
        auto* dentro = new QVBoxLayout(tarjeta);
        dentro->addWidget(new Renglon(QStringLiteral("Superficie"), QStringLiteral("control")));
        l->poner(1, tarjeta);
    }
    {
        auto* teclas = new Teclas({{1, QStringLiteral("Claro")}, {2, QStringLiteral("Oscuro")},
                                   {3, QStringLiteral("Sistema")}}, 2);
        auto* f = l->fila(2);
        f->addWidget(teclas);
        f->addStretch(1);
        auto* crece = new Teclas({{1, QStringLiteral("Control")}, {2, QStringLiteral("Ingeniería")},
                                  {3, QStringLiteral("Precisión")}}, 3);
        // The same control appears twice: the first shares its row with a stretch, while this one
        // is told to grow and takes the column directly.
        crece->setCrece(true);
        l->poner(2, crece);
    }
    {
        auto* f = l->fila(2);
        f->addWidget(new Casilla(QStringLiteral("Con firma"), true));
        f->addWidget(new Casilla(QStringLiteral("Anexo ISO")));
        f->addWidget(new Desplegable({{1, QStringLiteral("Carta")}, {2, QStringLiteral("A4")}}, 1));
        f->addStretch(1);
    }
    {
        auto* renglon = new Renglon(QStringLiteral("Renglón con menú"), QString());
        new MenuDeRenglon(renglon, [](QMenu&) {}, true);
        l->poner(2, renglon);
    }
    // Gauges.
    {
        auto* continuo = new MedidorDeNivel;
        continuo->setNivel(-20);
        // The peak is set above the level, -14 against -20, so the two can be told apart in the
        // picture.
        continuo->setPico(-14);
        continuo->setAlto(8);
        l->poner(2, continuo);
        auto* segmentado = new MedidorDeNivel;
        segmentado->setNivel(-10);
        segmentado->setPico(-8);
        segmentado->setSegmentos(48);
        segmentado->setAlto(12);
        segmentado->setConEscala(true);
        l->poner(2, segmentado);
        // Three cases of the same bar: a first number above the second (14 against 10), one below
        // it (6 against 10), and that last pair again with the final argument at 0.
        l->poner(2, new BarraDeMargen(QStringLiteral("125"), 14, 10, 60));
        l->poner(2, new BarraDeMargen(QStringLiteral("1k"), 6, 10, 60));
        l->poner(2, new BarraDeMargen(QStringLiteral("4k"), 6, 10, 0));
        l->poner(2, new BarraDeAvance(0.6));
        // With a value of zero there is no progress to show, yet the bar must still leave a mark
        // on the background.
        l->poner(2, new BarraDeAvance(0));
    }
    // A dialog over a veil.
    {
        auto* velo = new ConVelo;
        // Gives the veil enough height in the column for the card that is laid over its content.
        velo->setMinimumHeight(250);
        auto* fondo = new QWidget;
        auto* columna = new QVBoxLayout(fondo);
        columna->addWidget(new Boton(QStringLiteral("Contenido de la ventana")));
        columna->addStretch(1);
        velo->setFondo(fondo);
        auto* modal = new Modal(QStringLiteral("plus"), QStringLiteral("Nueva versión"),
                                QStringLiteral("Una copia de la versión activa con otro nombre."), 360);
        modal->setDato(QStringLiteral("v2"));
        modal->setNota(QStringLiteral("Quedan **6** de 8"));
        modal->agregarBoton(new Boton(QStringLiteral("Cancelar")));
        modal->agregarBoton(new Boton(QStringLiteral("Crear"), Boton::Estilo::acento));
        // The card is complete, with its note and buttons, before it is shown. This happens while
        // the sheet itself is still hidden, so the test has to wait after showing it.
        velo->mostrar(QStringLiteral("version"), modal);
        // Built last but placed in the first column, under the buttons and icons.
        l->poner(0, velo);
    }
    // Has to stay last, because the veil above is still a widget added to a column.
    l->cerrar();
    return l;
}

} // namespace

class GaleriaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dibujaEnAmbosTemas_data()
    {
        QTest::addColumn<int>("tema");
        QTest::addColumn<QString>("archivo");
        // The theme travels as an int, a type the data table already knows, and is cast back when
        // it is applied.
        QTest::newRow("claro") << int(Tema::claro) << QStringLiteral("galeria-claro.png");
        QTest::newRow("oscuro") << int(Tema::oscuro) << QStringLiteral("galeria-oscuro.png");
    }
    void dibujaEnAmbosTemas()
    {
        QFETCH(int, tema);
        QFETCH(QString, archivo);
        // Applied before the sheet is built, so that components are created and painted under the
        // theme being checked.
        Apariencia::compartida().aplicar(Tema::Caso(tema), Primario::violeta);
        // The check macros return from the function on failure; the unique_ptr then still deletes
        // the sheet with its children.
        std::unique_ptr<Lamina> lamina(armar());
        lamina->resize(1380, 640);
        lamina->show();
        QVERIFY(QTest::qWaitForWindowExposed(lamina.get()));
        // Let the veil finish fading in.
        QTest::qWait(300);
        const QPixmap foto = lamina->grab();
        QVERIFY(!foto.isNull());
        // The sheet takes the theme's region colour, and every component on it draws over it.
        const QImage imagen = foto.toImage().scaled(lamina->size());
        const QRgb fondo = QColor(Fichas::region().actual()).rgb();
        // Pixel (2, 2) lies inside the 16 pixel margin, where no component is placed, so it shows
        // the bare sheet.
        QCOMPARE(imagen.pixel(2, 2), fondo);
        const auto piezas = lamina->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Without a minimum, an empty list would pass the loop below with nothing examined.
        QVERIFY(piezas.size() > 20);
        for (QWidget* pieza : piezas) {
            // Clipping to the image keeps pixel() within range. A piece wholly outside, or without
            // size, gives an empty rectangle: the loops do not run and the piece is reported as
            // drawing nothing.
            const QRect r = pieza->geometry() & imagen.rect();
            bool dibujo = false;
            // Both loops also test dibujo, so the search ends at the first pixel that differs from
            // the background.
            for (int y = r.top(); y <= r.bottom() && !dibujo; ++y)
                for (int x = r.left(); x <= r.right() && !dibujo; ++x)
                    dibujo = imagen.pixel(x, y) != fondo;
            QVERIFY2(dibujo, qPrintable(QString::fromLatin1(pieza->metaObject()->className()) + QStringLiteral(" draws nothing")));
        }
        const QString carpeta = qEnvironmentVariable("QUILVANO_GALERIA");
        // Unset and empty are treated alike: nothing is written. The pixel checks have run by
        // then, so they do not depend on the variable.
        if (!carpeta.isEmpty()) {
            QDir().mkpath(carpeta);
            // Saves the picture as grabbed, at full resolution, not the scaled copy used for the
            // checks. A failed write fails the test.
            QVERIFY(foto.save(QDir(carpeta).filePath(archivo)));
        }
    }
};

QTEST_MAIN(GaleriaTest)
#include "tst_galeria.moc"
