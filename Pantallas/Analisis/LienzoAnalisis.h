#pragma once
// The analysis view's canvas: a strip of eight tabs, the graph of the chosen tab, and a
// banner over it while the study model reports that the graph lacks something, with the
// button that goes and gets it. The chosen tab lives in the study model.

#include "Negocio/Estudio/EstudioFacade.h"

#include "SistemaDeDiseno/Componentes/Componente.h"

#include <QFont>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <utility>

class Boton;
#include <map>

class QLabel;

class PestanaDeAnalisis : public Pulsable {
    Q_OBJECT
public:
    PestanaDeAnalisis(EstudioFacade& modelo, EstudioFacade::PestanaDeAnalisis pestana, QWidget* padre = nullptr);
    QSize sizeHint() const override;
    bool marcada() const;
    QString texto() const { return texto_; }
    // Draws it chosen or not as the model says, and tells a screen reader.
    void marcar();

protected:
    void pintar(QPainter& p) override;

private:
    EstudioFacade& modelo_;
    EstudioFacade::PestanaDeAnalisis pestana_;
    QString texto_;
    // The font the width was measured in, and the width.
    mutable std::optional<std::pair<QFont, int>> medida_;
};

// The missing-data banner; its button runs the lack's action.
class AvisoDeFalta : public QWidget {
    Q_OBJECT
public:
    explicit AvisoDeFalta(QWidget* padre = nullptr);
    void poner(const EstudioFacade::Falta& falta);
    QString texto() const;
    Boton* boton() const { return boton_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* texto_;
    Boton* boton_;
    std::function<void()> hacer_;
};

class LienzoAnalisis : public QWidget {
    Q_OBJECT
public:
    explicit LienzoAnalisis(EstudioFacade& modelo, QWidget* padre = nullptr);
    const std::vector<PestanaDeAnalisis*>& pestanas() const { return pestanas_; }
    // The graph on show (a `Grafica`).
    QWidget* grafica() const { return grafica_; }
    AvisoDeFalta* aviso() const { return aviso_; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* crearGrafica(EstudioFacade::PestanaDeAnalisis pestana);
    void colocarAviso();
    void mostrarGrafica();
    void ponerAviso();
    void disponer();
    QRect areaDeGrafica() const;

    EstudioFacade& modelo_;
    std::vector<PestanaDeAnalisis*> pestanas_;
    std::map<EstudioFacade::PestanaDeAnalisis, QWidget*> graficas_;
    // Each hidden graph's wait before it lets go: the graph's own child, stopped when it
    // shows again and gone with it, so that it never wakes the program for nothing.
    std::map<EstudioFacade::PestanaDeAnalisis, QTimer*> esperas_;
    void soltarSiSigueOculta(EstudioFacade::PestanaDeAnalisis pestana);
    QWidget* grafica_ = nullptr;
    std::optional<EstudioFacade::PestanaDeAnalisis> mostrada_;
    AvisoDeFalta* aviso_;
};
