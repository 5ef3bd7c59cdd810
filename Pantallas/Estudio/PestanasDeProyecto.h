#pragma once
// The tab strip: one tab per open project (colour dot, name renamed in place by a double
// click, close button, or a dot in its place while the project's last changes are not on
// disk), the new-project button and the active package's location.

#include "Pantallas/Estudio/Pintura.h"

#include "Dominio/Proyecto/ColorDeProyecto.h"

#include <QPointer>
#include <QUuid>

#include <functional>
#include <optional>

class EstudioFacade;
class QLineEdit;

class PestanasDeProyecto : public Tablero {
    Q_OBJECT
public:
    explicit PestanasDeProyecto(EstudioFacade& modelo, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {800, 34}; }

    // Zone ids of tab i: the tab, its colour dot and its close button; then the "+" button.
    static int pestana(int i) { return i * 4; }
    static int punto(int i) { return i * 4 + 1; }
    static int cierre(int i) { return i * 4 + 2; }
    static constexpr int nuevo = 100000;

    // The location label of the active tab; empty without one.
    QString ubicacion() const;
    // The rename field while a tab is being renamed.
    QLineEdit* campo() const { return campo_; }
    QWidget* paleta() const { return paleta_; }

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void dobleClic(int id, QMouseEvent* evento) override;
    // A tab lights up as one with its dot and its close button.
    int grupoDeResalte(int id) const override { return id == nuevo ? id : id - id % 4; }
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void editar(int i);
    void terminar(bool aplicar);
    void abrirPaleta(int i);
    double anchoDe(int i) const;

    EstudioFacade& modelo;
    // The project whose name is being edited, and its field.
    std::optional<QUuid> editando_;
    QLineEdit* campo_ = nullptr;
    QPointer<QWidget> paleta_;
};

// The project colour palette under a tab's dot: eight swatches and "Sin color".
class PaletaDeColores : public Tablero {
    Q_OBJECT
public:
    PaletaDeColores(std::optional<ColorDeProyecto> actual, std::function<void(std::optional<ColorDeProyecto>)> elegir,
                    QWidget* padre = nullptr);
    QSize sizeHint() const override;
    static constexpr int sinColor = 100;

protected:
    void colocar() override;
    void clic(int id, QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::optional<ColorDeProyecto> actual_;
    std::function<void(std::optional<ColorDeProyecto>)> elegir_;
};
