#pragma once
// One recent project in the start window's list: thumbnail, name, details, path, what was
// measured and the status caption. A click, or Space or Return when Tab has reached it,
// opens it; its menu opens, shows in the folder, duplicates or forgets it.

#include "Negocio/Archivo/Recientes.h"
#include "SistemaDeDiseno/Componentes/Componente.h"

class InicioFacade;
class MenuDeRenglon;
class QMenu;

class FilaReciente : public Pulsable {
    Q_OBJECT
public:
    FilaReciente(InicioFacade& modelo, Recientes::Resumen r, QWidget* padre = nullptr);

    const Recientes::Resumen& resumen() const { return r_; }
    // The details line: kind, volume and client, blanks left out.
    static QString detalles(const Proyecto& proyecto);
    // The package path with the home folder as "~".
    static QString ruta(const QString& paquete);
    // "hoy" or the project's status.
    static QString estado(const Recientes::Resumen& r, const QDate& hoy);

    // Shows the package in the file manager, else opens its folder.
    static void mostrarEnLaCarpeta(const QString& paquete);
    // The row menu: a right click, or its dots button (hover or Tab).
    MenuDeRenglon* menu() const { return menu_; }
    // The row's texts whole, one a line, when any of them is shortened at the row's width;
    // empty when everything shows.
    QString ayuda() const;

protected:
    bool event(QEvent* evento) override;
    void pintar(QPainter& p) override;
    double radioDeFoco() const override { return 0; }
    void alCambiarEncima() override;

private:
    struct Textos {
        double x = 0, ancho = 0, derecha = 0;
        QString nombre, detalles, camino;
        QString nombreVisto, detallesVistos, caminoVisto;
    };
    Textos textos() const;
    double anchoDerecho() const;
    void armarMenu(QMenu& menu);

    InicioFacade& modelo;
    Recientes::Resumen r_;
    MenuDeRenglon* menu_;
};
