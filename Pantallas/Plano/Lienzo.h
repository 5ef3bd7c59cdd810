#pragma once
// The study window's canvas area: from the study model it picks the one canvas that fills
// it (the insulation canvas, the room plan, the background noise, the analysis, the
// design, the outputs) or an empty state, and swaps it when the model's state asks.

#include <QWidget>

#include <functional>
#include <optional>

class EstudioFacade;
struct Barrido;
struct Proyecto;
class Vista;

class Lienzo : public QWidget {
    Q_OBJECT

public:
    enum class Contenido { nada, pro, ruido, plano, analisis, abrirMedicion, sinMediciones, diseno, salidas };

    explicit Lienzo(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The canvas the model's state calls for; the order of the rules is binding.
    static Contenido elegir(const EstudioFacade& modelo);
    // Whether the insulation canvas replaces every other one.
    static bool tocaPro(const Proyecto* proyecto, Vista vista);
    // The sweep set the empty analysis state offers: the last current one, else the last.
    static std::optional<Barrido> barridoQueSeOfrece(const Proyecto& proyecto);

    Contenido contenido() const { return contenido_; }
    QWidget* actual() const { return actual_; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void revisar();
    QWidget* crear(Contenido contenido);
    void colocar();

    EstudioFacade& modelo;
    Contenido contenido_ = Contenido::nada;
    QWidget* actual_ = nullptr;
    bool centrado_ = false;  // empty states keep their own size, centred
};
