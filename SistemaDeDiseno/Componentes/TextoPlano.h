#pragma once
// Texts that come from a project, the settings, a file or the user are shown as written.
// Qt reads a label, a tooltip or an alert as HTML when its first line looks like markup,
// and HTML may name local files (an image source) that Qt then reads whole; these
// helpers keep such texts plain wherever Qt would guess.

#include <QString>

class QMessageBox;

namespace TextoPlano {

// For a place where Qt guesses the format (a tooltip): `texto` unchanged unless Qt would
// take it for rich text, else escaped inside a paragraph that keeps its line breaks.
QString comoEscrito(const QString& texto);

// An alert's message and informative text, both plain. The alert is built without
// texts, so that none is read as HTML before it is plain.
void ponerTextos(QMessageBox& alerta, const QString& texto, const QString& informativo = {});

} // namespace TextoPlano
