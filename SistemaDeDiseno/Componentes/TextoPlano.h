#pragma once
// Texts that come from a project, the settings, a file or the user are shown as written.
// Qt reads a label, a tooltip or an alert as HTML when its first line looks like markup,
// and HTML may name local files (an image source) that Qt then reads whole; these
// helpers keep such texts plain wherever Qt would guess.

#include <QRect>
#include <QString>

class QLabel;
class QMessageBox;
class QPoint;
class QSystemTrayIcon;
class QTextDocument;
class QWidget;

namespace TextoPlano {

// For a place where Qt guesses the format (a tooltip): `texto` unchanged unless Qt would
// take it for rich text, else escaped inside a paragraph that keeps its line breaks.
QString comoEscrito(const QString& texto);

// What a person reads of a label's or a tooltip's text (a screen reader's name): the
// markup these helpers put in is dropped. The markup is only parsed, never laid out, so
// nothing it names is loaded.
QString leido(const QString& mostrado);

// An alert's message and informative text, both plain. The alert is built without
// texts, so that none is read as HTML before it is plain.
void ponerTextos(QMessageBox& alerta, const QString& texto, const QString& informativo = {});

// The one way a label shows the program's own Markdown subset (see TextoConMarcas): an
// already translated text whose values went through Literal::enMarcas.
void ponerConMarcas(QLabel& etiqueta, const QString& traducida);
void ponerConMarcas(QTextDocument& documento, const QString& traducida);

// The only ways a tooltip is given or shown: `texto` is shown as written, whatever it holds.
void ponerAyuda(QWidget& widget, const QString& texto);
void ponerAyuda(QSystemTrayIcon& icono, const QString& texto);
void mostrarAyuda(const QPoint& global, const QString& texto, QWidget* widget, const QRect& zona = {});
// A tooltip in the program's own Markdown subset; values placed in it go through
// Literal::enMarcas, and the markup it yields is escaped run by run.
void mostrarAyudaConMarcas(const QPoint& global, const QString& marcas, QWidget* widget, const QRect& zona = {});

} // namespace TextoPlano
