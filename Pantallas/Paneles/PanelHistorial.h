#pragma once
// The history panel: the active project's history, newest first, under one caption per
// calendar day, with "Volver aquí" on the rows whose snapshot can be brought back.

#include "Pantallas/Paneles/MarcoDePanel.h"

#include <QDate>
#include <QFont>

struct EventoDelHistorial;

class PanelHistorial : public MarcoDePanel {
    Q_OBJECT
public:
    explicit PanelHistorial(EstudioFacade& modelo, QWidget* padre = nullptr);

    // The caption of a day as drawn, before the small caps: "Hoy", "Ayer" or "d MMM".
    static QString dia(const QDate& dia, const QDate& hoy);
    // The "Volver aquí" rectangle of the row of that entry, in the list's coordinates.
    static QRectF rectDeVolver(const QRectF& renglon);

protected:
    std::vector<RenglonDeLista> armar() override;

private:
    static QFont letraDelTitulo(bool primero, bool deshecho);
    // Where a row's title and detail go: between the ring and the button (or the edge).
    static QRectF columnaDeTexto(const QRectF& renglon, bool conVolver);
    RenglonDeLista renglon(const EventoDelHistorial& evento, bool primero, bool conVolver);
};
