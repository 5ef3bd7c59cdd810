// The pages of the group "Sistema": shortcuts, data and backup.

#include "Pantallas/Ajustes/Paginas.h"

#include "Dominio/Comun/Formato.h"
#include "Dominio/Comun/Idioma.h"
#include "Dominio/Comun/Vocabulario.h"
#include "Pantallas/Ajustes/Filas.h"
#include "Pantallas/Inicio/FilaReciente.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Interruptor.h"
#include "SistemaDeDiseno/Componentes/Rotulos.h"
#include "SistemaDeDiseno/Componentes/Teclas.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>

namespace {

// The key cell of a shortcut row: key caps; a double click on a tool's key opens a field
// whose first typed letter is offered to the model.
class CeldaDeTecla : public QWidget {
public:
    // Each key gets its own cap, and the edit field follows them in the same row, hidden until
    // mouseDoubleClickEvent shows it. An empty cambiar makes a read-only cell.
    CeldaDeTecla(const QStringList& teclas, std::function<void(const QString&)> cambiar)
        : cambiar_(std::move(cambiar)), campo_(new QLineEdit(this))
    {
        // Equal to the 130 of the key column in atajos(), so caps and heading stay aligned; change
        // both together.
        setFixedWidth(130);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(0, 0, 0, 0);
        fila->setSpacing(3);
        for (const QString& t : teclas)
            fila->addWidget(new Tecla(t));
        fila->addWidget(campo_);
        fila->addStretch(1);
        campo_->setFixedWidth(40);
        campo_->hide();
        Dibujo::temaDeEdicion(campo_);
        // textEdited reports only edits by the user, so the clear() made on opening does not land
        // here. Deleting back to nothing is ignored and leaves the field open. Otherwise the last
        // character counts: typing "m" offers "m", pasting "abc" offers "c".
        QObject::connect(campo_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (t.isEmpty())
                return;
            // The field is hidden before the letter is handed over, because a changed setting can
            // emit Ajustes::cambio, and atajos() answers that by rebuilding the table this cell
            // sits in. Nothing here touches the cell after cambiar_.
            terminar();
            cambiar_(t.right(1));
        });
        // Enter closes the field without offering a letter. It is the way to leave without a
        // change, since a typed letter has already closed it.
        QObject::connect(campo_, &QLineEdit::returnPressed, this, [this] { terminar(); });
    }
    QLineEdit* campo() const { return campo_; }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        // Rows for fixed shortcuts pass an empty function, so a double click on them must do
        // nothing.
        if (!cambiar_)
            return;
        // terminar() only hides the field, so the letter from the last edit would still be there
        // when it opens again.
        campo_->clear();
        campo_->show();
        campo_->setFocus();
    }

private:
    void terminar() { campo_->hide(); }

    // May be empty. The textEdited handler calls it without a test and relies on the field being
    // shown only after mouseDoubleClickEvent has checked it.
    std::function<void(const QString&)> cambiar_;
    QLineEdit* campo_;
};

QString tamano(qint64 bytes)
{
    return Formato::bytes(bytes);
}

} // namespace

namespace Paginas {

// One shared instance, built on the first call. It is returned by reference so that callbacks set
// on it elsewhere are the ones datos() finds; any of them may be unset, and datos() tests each
// before calling it.
Presencia& presencia()
{
    static Presencia p;
    return p;
}

// The table is made inside a Reconstruible, whose builder reads the keys from the tools each time
// it runs. The builder and the cells keep a reference to modelo, so it must outlive the page.
QWidget* atajos(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->capa()->addSpacing(16);
    auto* tabla = new Reconstruible([&modelo](QVBoxLayout* capa) {
        // The first column has no fixed width. The 130 and 120 are repeated in CeldaDeTecla and in
        // the lugar label below, and rows line up with the headings only while they agree.
        const Anchos anchos{std::nullopt, 130, 120};
        auto* t = new TablaDeAjustes({QStringLiteral("Qué hace"), QStringLiteral("Tecla"), QStringLiteral("Dónde")}, anchos);
        // Adds one row to t. The optional tool decides whether the key can be edited: with a tool
        // the cell gets a change function and an object name, with nullopt it gets neither.
        const auto fila = [&](const QString& que, const QStringList& teclas, const QString& donde,
                              std::optional<Herramienta> herramienta) {
            auto* f = new QWidget;
            f->setFixedHeight(35);
            auto* v = new QVBoxLayout(f);
            v->setContentsMargins(0, 0, 0, 0);
            v->setSpacing(0);
            auto* h = new QHBoxLayout;
            h->setContentsMargins(12, 0, 12, 0);
            h->setSpacing(0);
            auto* nombre = new Texto(que, 12);
            nombre->setColor(Fichas::texto());
            h->addWidget(nombre, 1);
            std::function<void(const QString&)> cambiar;
            // The tool's value is captured by copy because the cell keeps this function long after
            // the builder and its arguments are gone.
            if (herramienta)
                cambiar = [&modelo, valor = herramienta->valor()](const QString& letra) { modelo.cambiarTecla(valor, letra); };
            auto* celda = new CeldaDeTecla(teclas, cambiar);
            if (herramienta)
                celda->setObjectName(herramienta->valor());
            h->addWidget(celda);
            auto* lugar = new Texto(donde, 11);
            lugar->setColor(Fichas::texto2());
            lugar->setFixedWidth(120);
            h->addWidget(lugar);
            v->addLayout(h, 1);
            v->addWidget(new Filete);
            t->agregar(f);
        };
        // Fills a row from the tool itself, so a changed key shows after the next rebuild. An
        // empty que falls back to the tool's own name.
        const auto herramienta = [&](Herramienta h, const QString& donde, const QString& que = {}) {
            fila(que.isEmpty() ? h.nombre() : que, {h.tecla()}, donde, h);
        };
        herramienta(Herramienta::elegir, QStringLiteral("herramientas"));
        herramienta(Herramienta::mano, QStringLiteral("herramientas"));
        herramienta(Herramienta::muro, QStringLiteral("recinto"));
        herramienta(Herramienta::abertura, QStringLiteral("recinto"));
        // The tool's own name is too short out of the tool box.
        herramienta(Herramienta::posicion, QStringLiteral("medición"), QStringLiteral("Posición del micrófono"));
        const QString ctrl = QStringLiteral("Ctrl");
        fila(QStringLiteral("Parar"), {QStringLiteral("Esc")}, QStringLiteral("medición"), std::nullopt);
        // One row can stand for several shortcuts: the four caps Ctrl, 1, 2, 3 mean Ctrl+1, Ctrl+2
        // and Ctrl+3, in the order of the names on the left.
        fila(QStringLiteral("Recinto · Medición · Análisis"), {ctrl, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
             QStringLiteral("vistas"), std::nullopt);
        fila(QStringLiteral("Diseño · Salidas"), {ctrl, QStringLiteral("4"), QStringLiteral("5")}, QStringLiteral("vistas"), std::nullopt);
        fila(QStringLiteral("Buscar"), {ctrl, QStringLiteral("K")}, QStringLiteral("todo"), std::nullopt);
        fila(QStringLiteral("Proyecto nuevo"), {ctrl, QStringLiteral("N")}, QStringLiteral("todo"), std::nullopt);
        fila(QStringLiteral("Exportar"), {ctrl, QStringLiteral("E")}, QStringLiteral("todo"), std::nullopt);
        capa->addWidget(t);
    });
    // Connected to the general change signal, so a change to another setting that emits it
    // rebuilds the table too.
    QObject::connect(&a, &Ajustes::cambio, tabla, &Reconstruible::rehacer);
    p->agregar(tabla);
    auto* fabrica = new Boton(QStringLiteral("Volver a las de fábrica"), Boton::Estilo::normal, Boton::Talla::s);
    fabrica->setObjectName(QStringLiteral("deFabrica"));
    // An empty teclas map means factory keys. The button is active only while the map has entries,
    // and pressing it assigns an empty map, which drops every changed key at once.
    Enlace::seguir(a, fabrica, [fabrica, &a] { fabrica->setActivo(!a.d().teclas.empty()); });
    QObject::connect(fabrica, &Boton::pulsado, fabrica, [&a] { a.asignar(&Ajustes::Datos::teclas, std::map<QString, QString>{}); });
    p->fila(QStringLiteral("Cambiar una tecla"), QStringLiteral("Doble clic en la tecla de la tabla y escribe la letra nueva."), fabrica);
    return p;
}

QWidget* datos(AjustesFacade& modelo)
{
    Ajustes& a = modelo.ajustes();
    auto* p = new Pagina;
    p->grupo(QStringLiteral("Espacio"));
    auto* mostrar = new Boton(QStringLiteral("Mostrar en la carpeta"), Boton::Estilo::normal, Boton::Talla::s);
    // The folder is worked out at the click, not when the page is built, so a folder changed in
    // between is respected.
    QObject::connect(mostrar, &Boton::pulsado, &modelo, [&a] {
        const QString carpeta = AjustesFacade::carpetaDeProyectos(a.d().carpetaDeProyectos);
        // Creates the folder and its missing parents, so there is something to show even before a
        // project exists; an existing folder is left as it is.
        QDir().mkpath(carpeta);
        FilaReciente::mostrarEnLaCarpeta(carpeta);
    });
    // Read once while the page is built; the count and size in this row do not follow later
    // changes.
    const auto espacio = modelo.espacio();
    // The text is translated while it still holds %1 and %2, because the translation is looked up
    // by the fixed sentence. With the numbers already in, each count would be a different text.
    p->fila(QStringLiteral("Proyectos"),
            Idioma::hecho(Idioma::traducir(QStringLiteral("%1 proyectos · %2.")).arg(espacio.proyectos).arg(tamano(espacio.bytes))),
            mostrar);
    // The values are days, and 0 stands for keeping the audio for good. They are wrapped as qint64
    // and read back with toLongLong.
    auto* audio = new Teclas({{QVariant::fromValue(qint64(30)), QStringLiteral("30 días")},
                              {QVariant::fromValue(qint64(365)), QStringLiteral("1 año")},
                              {QVariant::fromValue(qint64(0)), QStringLiteral("Siempre")}},
                             QVariant::fromValue(a.d().diasDeAudioCrudo));
    Enlace::seguir(a, audio, [audio, &a] { audio->setValor(QVariant::fromValue(a.d().diasDeAudioCrudo)); });
    QObject::connect(audio, &Teclas::elegida, audio, [&a](const QVariant& v) { a.asignar(&Ajustes::Datos::diasDeAudioCrudo, v.toLongLong()); });
    p->fila(QStringLiteral("Audio crudo de cada toma"),
            QStringLiteral("Pesa mucho. Sin él se conservan los resultados pero no se puede volver a analizar."), audio);

    p->grupo(QStringLiteral("Respaldo"));
    auto* respaldo = new Interruptor(a.d().respaldoEnTimeMachine);
    Enlace::seguir(a, respaldo, [respaldo, &a] { respaldo->setEncendido(a.d().respaldoEnTimeMachine); });
    QObject::connect(respaldo, &Interruptor::encendidoCambiado, &modelo, &AjustesFacade::cambiarTimeMachine);
    p->fila(QStringLiteral("Time Machine"),
            QStringLiteral("Los proyectos entran en tu respaldo normal. En este sistema el interruptor no cambia nada."), respaldo);
    // This label and the button beside it start without text; estado, at the end of the function,
    // fills them in.
    auto* copia = lectura(QString(), 11.5, Fichas::texto3());
    copia->setObjectName(QStringLiteral("carpetaDeCopia"));
    auto* elegir = new Boton(QString(), Boton::Estilo::normal, Boton::Talla::s);
    elegir->setObjectName(QStringLiteral("elegirCopia"));
    // The dialog opens at the current copy folder, or at the home folder if none is set. Without a
    // chosen folder the setting stays untouched.
    QObject::connect(elegir, &Boton::pulsado, &modelo, [&modelo, &a] {
        if (const auto carpeta = dialogos().carpeta(a.d().carpetaDeCopia.value_or(QDir::homePath())))
            modelo.elegirCarpetaDeCopiaA(*carpeta);
    });
    p->fila(QStringLiteral("Copia en otra carpeta"), QStringLiteral("Un disco externo o una carpeta compartida. Se copia al guardar."),
            juntos({copia, elegir}, 10));

    p->grupo(QStringLiteral("Llevártelo"));
    auto* exportar = new Boton(QString(), Boton::Estilo::normal, Boton::Talla::s);
    exportar->setObjectName(QStringLiteral("exportar"));
    QObject::connect(exportar, &Boton::pulsado, &modelo, [&modelo] {
        if (const auto destino = dialogos().guardar(QStringLiteral("Quilvano · todo.zip")))
            modelo.exportarA(*destino);
    });
    p->fila(QStringLiteral("Exportar todo"), QStringLiteral("Un ZIP con todos los proyectos, el catálogo y tus ajustes."), exportar);

    p->grupo(QStringLiteral("Conteo de uso"));
    // A key that was never written reads as false, so counting is off until the user turns it on.
    auto* contar = new Interruptor(QSettings().value(QStringLiteral("quilvano.presencia.activo")).toBool());
    contar->setObjectName(QStringLiteral("contar"));
    auto* filaContar = p->fila(QStringLiteral("Contar esta computadora"), QString(), contar);
    // Takes the wording from the switch's present state, so it has to run after the switch is
    // updated.
    const auto explicar = [filaContar, contar] {
        filaContar->detalle()->setTexto(contar->encendido()
                                            ? QStringLiteral("Encendido. Una vez al día sale un número al azar y la versión; nada más.")
                                            : QStringLiteral("Apagado. No sale nada."));
    };
    explicar();
    // The order matters: the choice is stored first, so that a callback reading the settings finds
    // the new value, and the switch is set before explicar() reads it. Turning it off ends there;
    // only turning it on goes on to avisarSiToca.
    QObject::connect(contar, &Interruptor::encendidoCambiado, contar, [contar, explicar](bool si) {
        QSettings s;
        s.setValue(QStringLiteral("quilvano.presencia.activo"), si);
        // Set for either answer: using this switch counts as having been asked, also when it is
        // turned off.
        s.setValue(QStringLiteral("quilvano.presencia.preguntado"), true);
        contar->setEncendido(si);
        explicar();
        if (si && presencia().avisarSiToca)
            presencia().avisarSiToca();
    });
    auto* olvidar = new Boton(QStringLiteral("Olvidar"), Boton::Estilo::fantasma, Boton::Talla::s);
    QObject::connect(olvidar, &Boton::pulsado, olvidar, [] {
        if (presencia().olvidar)
            presencia().olvidar();
    });
    auto* ver = new Boton(QStringLiteral("Ver"), Boton::Estilo::normal, Boton::Talla::s);
    ver->setObjectName(QStringLiteral("ver"));
    p->fila(QStringLiteral("Lo que se mandaría"),
            QStringLiteral("El texto exacto antes de que salga · «Olvidar» borra lo que ya llegó y tira el número al azar."),
            juntos({olvidar, ver}));
    auto* vista = new QWidget;
    auto* margen = new QVBoxLayout(vista);
    margen->setContentsMargins(20, 6, 20, 0);
    auto* texto = new Texto(QString(), 11);
    texto->setObjectName(QStringLiteral("loQueSeEnviaria"));
    texto->setColor(Fichas::texto2());
    texto->setWordWrap(true);
    texto->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texto->setContentsMargins(12, 12, 12, 12);
    texto->setAutoFillBackground(false);
    margen->addWidget(texto);
    vista->hide();
    p->agregar(vista);
    // The text is fetched anew each time the panel opens, so it reflects the state at that moment;
    // closing asks for nothing. mostrar is taken before the panel is toggled, as text, visibility
    // and button title all depend on it.
    QObject::connect(ver, &Boton::pulsado, ver, [ver, vista, texto] {
        const bool mostrar = !vista->isVisible();
        if (mostrar && presencia().loQueSeEnviaria)
            texto->setTexto(Idioma::traducir(presencia().loQueSeEnviaria()));
        vista->setVisible(mostrar);
        ver->setTitulo(mostrar ? QStringLiteral("Ocultar") : QStringLiteral("Ver"));
    });

    // Brings the copy label and both buttons in line with settings and model. Of the copy folder
    // only the last part is shown: "/discos/externo/Copias" reads "Copias".
    const auto estado = [&modelo, &a, copia, elegir, exportar] {
        const auto carpeta = a.d().carpetaDeCopia;
        copia->setTexto(carpeta ? QFileInfo(*carpeta).fileName() : Idioma::traducir(QStringLiteral("sin configurar")));
        // ocupado() is compared with the bare word, while the title adds the ellipsis; the word
        // must match the model's exactly or the title stays at its idle form.
        elegir->setTitulo(modelo.ocupado() == QStringLiteral("Copiando") ? QStringLiteral("Copiando…") : QStringLiteral("Elegir…"));
        exportar->setTitulo(modelo.ocupado() == QStringLiteral("Exportando") ? QStringLiteral("Exportando…")
                                                                             : QStringLiteral("Exportar…"));
        // Either task blocks both buttons. During an export this one still reads "Elegir…" but is
        // inactive, and the other reads "Exportando…".
        elegir->setActivo(!modelo.ocupado());
        exportar->setActivo(!modelo.ocupado());
    };
    // Two sources are needed: the folder name comes from the settings, the busy state from the
    // model. With p as the receiver, the connection below ends with the page, and so do the
    // widgets estado points to.
    Enlace::seguir(a, p, estado);
    QObject::connect(&modelo, &AjustesFacade::ocupadoCambio, p, estado);
    return p;
}

} // namespace Paginas
