#pragma once
// The take window's screens, always dark: the take header, the sweep in progress with its
// live curve, the take result with its margins per band, the failure card and the field
// mode. Each reads the study model and calls its verbs; none keeps model state.

#include "Negocio/Estudio/EstudioFacade.h"
#include "Nucleo/Analisis/Decaimiento.h"
#include "Pantallas/Graficas/Grafica.h"

#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Componentes/Dialogo.h"

#include <QAbstractButton>
#include <QRegion>
#include <QWidget>

// A widget painted over the take window's dark tokens, whatever the theme.
class SuperficieOscura : public QWidget {
    Q_OBJECT
public:
    // It fills all it paints with the dark surface: what lies under it never repaints
    // for it (a meter's read-out that moves repaints the meter alone).
    explicit SuperficieOscura(QWidget* padre = nullptr) : QWidget(padre) { setAttribute(Qt::WA_OpaquePaintEvent); }
    // What the screen is there for, where the keyboard starts when it shows; none leaves
    // it to the screen's first control.
    virtual QWidget* accionPrincipal() const { return nullptr; }

protected:
    void paintEvent(QPaintEvent* evento) final;
    virtual void pintar(QPainter& p) = 0;
    // While painting: whether the paint reaches into `r`. A piece out of it is neither laid
    // out nor drawn (a meter's tick repaints the meter's strip alone).
    bool porPintar(const QRect& r) const { return zona_.intersects(r); }

private:
    QRegion zona_;
};

// Makes a design-system component drawn inside the take window paint dark too, with the
// widgets it holds.
void pintarOscuro(QWidget* componente);

// A footer button of the take screens: the shared button, dark like its screen.
Boton* botonDeToma(const QString& titulo, Boton::Estilo estilo, QWidget* padre);

// The header of the take screens: the shared title bar, its text split at the first " · "
// into title and context, the data at the right, the recording mark while `rojo`, and the
// close circle (also Esc). Dragging it moves the window.
class CabeceraDeToma : public BarraDeTitulo {
    Q_OBJECT
public:
    CabeceraDeToma(QString titulo, QString derecha, bool rojo, std::function<void()> cerrar, QWidget* padre = nullptr);
    struct Partes {
        QString titulo;
        std::optional<QString> contexto;
        bool operator==(const Partes&) const = default;
    };
    static Partes partir(const QString& texto);
    void ponerTextos(const QString& titulo, const QString& derecha);
    QWidget* cerrar() const { return botonDeCierre(); }
    // Its title and context as a window's title: "Antes de medir · Sala".
    QString rotuloDeVentana() const { return rotuloDeVentana_; }

private:
    QString rotuloDeVentana_;
};

// The live response while the sweep rises.
class BarridoEnVivo : public LienzoDeGrafica {
    Q_OBJECT
public:
    BarridoEnVivo(std::function<double()> frecuencia, std::function<std::vector<std::pair<double, double>>()> curva,
                  QWidget* padre = nullptr);
    static void pintar(QPainter& p, QSizeF tamano, double frecuencia, const std::vector<std::pair<double, double>>& curva);
    // The frame, the grid and the axis texts, which a sweep never moves; and the rest.
    static void pintarFondo(QPainter& p, QSizeF tamano);
    static void pintarCurva(QPainter& p, QSizeF tamano, double frecuencia, const std::vector<std::pair<double, double>>& curva);
    static std::optional<LecturaDeGrafica> leer(QPointF punto, QSizeF tamano, const std::vector<std::pair<double, double>>& curva);
    static double x(double f, double ancho) { return 40 + (ancho - 60) * std::log10(f / 20) / 3; }
    // How many times the widget has drawn its frame, grid and axis texts.
    int fondosPintados() const { return fondosPintados_; }

private:
    // Draws the kept picture of the frame, grid and texts, made again only when the size,
    // the pixel ratio or the texts change, and over it what the sweep moves.
    void pintarConFondo(QPainter& p, QSizeF tamano, double frecuencia, const std::vector<std::pair<double, double>>& curva);
    QImage fondo_;
    QStringList textosDelFondo_;
    int fondosPintados_ = 0;
};

// What a sounding take shows: the law and length of the excitation actually played.
struct ExcitacionTocada {
    double duracion = 8;  // s, the sweep
    double cola = 2;      // s, recorded after it
    double desde = 20, hasta = 20000;
    double frecuencia(double t) const;
};
ExcitacionTocada excitacionDe(const EstudioFacade& modelo, Bocina::Letra bocina);

class MedidorConRotulo;

class Sonando : public SuperficieOscura {
    Q_OBJECT
public:
    Sonando(EstudioFacade& modelo, QWidget* padre = nullptr);
    CabeceraDeToma* cabecera() const { return cabecera_; }
    Boton* parar() const { return parar_; }
    QWidget* accionPrincipal() const override { return parar_; }
    PieDeDialogo* pie() const { return pie_; }
    BarridoEnVivo* curva() const { return curva_; }
    QString textoDeToma() const;
    // The input meter and the background-noise meter, labelled, with their notes.
    MedidorConRotulo* entrada() const;
    MedidorConRotulo* ruido() const;
    QSize sizeHint() const override;

protected:
    void pintar(QPainter& p) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // What the phase row and the reminder say at the sweep's progress, made when it moves.
    struct Fase {
        QString titulo, detalle, avance, cuanto, aviso;
        double fraccion = 0;
        bool operator==(const Fase&) const = default;
    };
    int altoDeLosMedidores(int ancho) const;
    void colocarMedidores();
    QRect filaDeFase() const;
    QRect filaDelAviso() const;
    void detener();
    void ponerCabecera();
    void ponerFase();
    EstudioFacade& modelo_;
    // The excitation of the take on screen, worked out once as its screen comes.
    ExcitacionTocada excitacion_;
    Fase fase_;
    CabeceraDeToma* cabecera_;
    BarridoEnVivo* curva_;
    Boton* parar_;
    PieDeDialogo* pie_;
};

// The band labels of a list of bands: "63 y 125 Hz", "4 y 8 kHz", "500 Hz y 1 kHz".
QString listaDeBandas(const std::vector<int>& bandas);
// The rejected bands grouped by reason, in order of first appearance: each group's bands
// and its text (one for every margin reason, else the reason up to its first " · ").
struct GrupoDeRechazo {
    std::vector<int> bandas;
    QString motivo;
};
std::vector<GrupoDeRechazo> gruposDeRechazo(const std::vector<Decaimiento::Banda>& bandas, double pide);
// The same, each group's bands as its label list.
std::vector<std::pair<QString, QString>> rechazos(const std::vector<Decaimiento::Banda>& bandas, double pide);
// Per-band margins of a take against the required one.
void pintarMargenes(QPainter& p, const QRectF& marco, const std::vector<Decaimiento::Banda>& bandas, double pide);

class TomaTerminada : public SuperficieOscura {
    Q_OBJECT
public:
    TomaTerminada(EstudioFacade& modelo, qint64 posicion, QWidget* padre = nullptr);
    Boton* repetir() const { return repetir_; }
    Boton* seguir() const { return seguir_; }
    QWidget* accionPrincipal() const override { return seguir_; }
    PieDeDialogo* pie() const { return pie_; }
    // Mean over the valid bands, "%.2f s", or "—".
    static QString medio(const std::vector<Decaimiento::Banda>& bandas, std::optional<double> Decaimiento::Banda::*campo);
    QString nota() const;
    QSize sizeHint() const override { return {660, 420}; }

protected:
    void pintar(QPainter& p) override;
    void resizeEvent(QResizeEvent*) override;

private:
    EstudioFacade& modelo_;
    qint64 posicion_;
    bool habiaSiguiente_ = false;
    Boton* repetir_;
    Boton* seguir_;
    PieDeDialogo* pie_;
    CabeceraDeToma* cabecera_ = nullptr;
};

class FallaDeToma : public SuperficieOscura {
    Q_OBJECT
public:
    FallaDeToma(EstudioFacade& modelo, QString texto, QWidget* padre = nullptr);
    Boton* cerrar() const { return cerrar_; }
    Boton* revisar() const { return revisar_; }
    QWidget* accionPrincipal() const override { return revisar_; }
    PieDeDialogo* pie() const { return pie_; }
    QSize sizeHint() const override { return {620, 200}; }

protected:
    void pintar(QPainter& p) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QString texto_;
    Boton* cerrar_;
    Boton* revisar_;
    PieDeDialogo* pie_;
    CabeceraDeToma* cabecera_ = nullptr;
};

class MedidorConRotulo;

// The seconds a position's turn takes, as the field screen promises them: every sounding
// loudspeaker's signal and recorded tail, plus the opening and the queue ahead of the sound.
double segundosDelTurno(const Proyecto& proyecto, double barrido, double cola);

// Where the microphone goes at a plan position, its live level, the margins of the
// previous take, and the button that starts the take there.
class ModoCampo : public SuperficieOscura {
    Q_OBJECT
public:
    ModoCampo(EstudioFacade& modelo, qint64 posicion, QWidget* padre = nullptr);
    Boton* medir() const { return medir_; }
    QWidget* accionPrincipal() const override { return medir_; }
    Boton* repetir() const { return repetir_; }
    MedidorConRotulo* medidor() const { return medidor_; }
    CabeceraDeToma* cabecera() const { return cabecera_; }
    PieDeDialogo* pie() const { return pie_; }
    // "Modo campo · precisión " and the plan's grade in lower case.
    QString titulo() const;
    // "posición n de N" and the numbers of the takes this position makes.
    QString derecha() const;
    QString lugar() const;
    QString nota() const;
    QSize sizeHint() const override;

protected:
    void pintar(QPainter& p) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refrescar();
    double altoDeColumna() const;

    EstudioFacade& modelo_;
    qint64 posicion_;
    CabeceraDeToma* cabecera_;
    MedidorConRotulo* medidor_;
    Boton* repetir_;
    Boton* medir_;
    PieDeDialogo* pie_;
};

// Where a meter's scale label for v dBFS stands on a meter w wide: at its value on the
// −60 … 0 scale, kept 8 pt from the left and 4 pt from the right end.
double xDeRotuloDelMedidor(double v, double ancho);
// The scale labels of a level meter.
inline constexpr double rotulosDelMedidor[] = {-60, -48, -36, -24, -12, -6, 0};

// A take screen's footer: the shared dialog footer, 44 pt high over the screen's dark
// surface, with `botones` at its right in the order given (the last rightmost).
inline constexpr int altoDelPieDeToma = 44;
PieDeDialogo* pieDeToma(QWidget* pantalla, std::initializer_list<Boton*> botones);
// Lays the footer along the bottom edge of the screen that holds it.
void colocarPieDeToma(PieDeDialogo* pie);

// Closing a take screen: no screen, then the microphone goes when nothing needs it.
void cerrarPantallaDeToma(EstudioFacade& modelo);
