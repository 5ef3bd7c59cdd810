#pragma once
// The settings window: the sections on the left (searchable), the chosen section's page on
// the right under its header, a notice banner at the foot of the page, and the catalogue
// overlays over everything under a veil. Everything it shows lives in the model, so closing
// and reopening the window shows the same section, search, overlay and notice.

#include <QWidget>

class AjustesFacade;
class ConVelo;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class Tocable;
class Texto;

class VentanaAjustes : public QWidget {
    Q_OBJECT
public:
    explicit VentanaAjustes(AjustesFacade& modelo, QWidget* padre = nullptr);

    AjustesFacade& modelo() const { return modelo_; }
    QLineEdit* busqueda() const { return busqueda_; }
    // The sidebar row of a section's case name, while the filter shows it.
    Tocable* fila(const QString& seccion) const;
    // The page shown now.
    QWidget* pagina() const { return pagina_; }
    QWidget* banner() const { return banner_; }
    ConVelo* velo() const { return velo_; }

    // Esc: closes the innermost overlay, else the window (not while a field is being edited).
    // Answers whether the key was used.
    bool alPulsarEsc();

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QWidget* crearLista();
    QWidget* crearColumna();
    void rehacerLista();
    void marcarFila();
    void centrarFila();
    void mostrarPagina();
    void mostrarAviso();
    void mostrarOverlay();
    void alCambiarSeccion();

    AjustesFacade& modelo_;
    ConVelo* velo_ = nullptr;
    QLineEdit* busqueda_ = nullptr;
    QScrollArea* desplazableLista_ = nullptr;
    QVBoxLayout* grupos_ = nullptr;
    std::vector<std::pair<QString, Tocable*>> filas_;
    Texto* nombre_ = nullptr;
    Texto* subtitulo_ = nullptr;
    QScrollArea* desplazablePagina_ = nullptr;
    QWidget* pagina_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* fileteDelBanner_ = nullptr;
    Texto* textoDelAviso_ = nullptr;
    class VIcono* iconoDelAviso_ = nullptr;
};
