#pragma once
// The editor of one opening in the first tab of its selection card: its wall, kind, width,
// height, material, sill (windows only) and distance to the corner. Every change is one
// call of the study model's opening edit, titled for the history; the model bounds the
// values, and the card is rebuilt with what it kept.

#include "Dominio/Proyecto/Abertura.h"

#include <QWidget>

class EstudioFacade;

class EdicionDeAbertura : public QWidget {
    Q_OBJECT
public:
    EdicionDeAbertura(EstudioFacade& modelo, const Abertura& abertura, QWidget* padre = nullptr);

    // The labels of the rows shown, top to bottom (Spanish source texts).
    QStringList filas() const { return filas_; }

    // The history titles of each edit, as the model records them.
    static QString tituloDeTipo(Abertura::Tipo tipo);
    static QString tituloDeMaterial(const QString& material);

private:
    QStringList filas_;
};
