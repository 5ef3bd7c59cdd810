#pragma once
// The selection card of the design view: the active proposal's name over the design
// section and footer of the properties panel, docked in the canvas or floating.

class CascaronDeTarjeta;
class EstudioFacade;
class QWidget;

// None when the study model shows no design card now.
CascaronDeTarjeta* tarjetaDeDiseno(EstudioFacade& modelo, double altoMaximo, bool suelta, QWidget* padre);
