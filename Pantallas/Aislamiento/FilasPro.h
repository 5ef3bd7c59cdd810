#pragma once
// The rows the insulation cards are made of: a label with a control (`fila`), a switch
// row (`interruptor`), a numbered measurement step (`PasoPro`) and a large rating figure
// (`cifra`). They keep nothing: the card rebuilds them from the project.

#include "Dominio/Comun/TalCual.h"
#include "SistemaDeDiseno/Componentes/Boton.h"
#include "SistemaDeDiseno/Fichas.h"

#include <functional>

class QWidget;

namespace TarjetasPro {

// A column without margins or spacing, and adding to it.
QWidget* columna(std::initializer_list<QWidget*> hijos = {});
void poner(QWidget* columna, QWidget* hijo);

QWidget* fila(const QString& etiqueta, QWidget* control);
QWidget* interruptor(const QString& titulo, bool valor, std::function<void(bool)> cambiar);
QWidget* cifra(const QString& norma, const QString& figura, const QString& nombre, bool principal);
// A text in the card's style, translated; or shown as it is.
QWidget* texto(const QString& fuente, double puntos, QFont::Weight peso, const ColorDinamico& color);
QWidget* texto(const TalCual& tal, double puntos, QFont::Weight peso, const ColorDinamico& color);
// A button row with the card's margins: 13 pt at the sides, 8 pt below.
QWidget* botonDeVacio(const QString& titulo, std::function<void()> accion);

// One measurement step: badge, title and Markdown detail. It starts its measurement on a
// click when nothing measures and it is not done, or done and repeatable.
class PasoPro : public Tocable {
    Q_OBJECT
public:
    PasoPro(int numero, const QString& titulo, const QString& detalle, bool hecho, bool repetible, bool ocupado,
            std::function<void()> medir, QWidget* padre = nullptr);

    bool sePuedeMedir() const { return puede_; }
    // Ticked: its own measurements are complete.
    bool hecho() const { return hecho_; }
    static QString ayuda(const QString& titulo, bool hecho, bool repetible, bool ocupado);

protected:
    void pintar(QPainter& pintor) override;

private:
    int numero_;
    bool hecho_;
    bool puede_;
};

} // namespace TarjetasPro
