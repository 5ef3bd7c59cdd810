#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include <QLabel>
#include <QMessageBox>
#include <QTextDocument>

namespace TextoPlano {

QString comoEscrito(const QString& texto)
{
    if (!Qt::mightBeRichText(texto))
        return texto;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + texto.toHtmlEscaped() + QStringLiteral("</p>");
}

void ponerTextos(QMessageBox& alerta, const QString& texto, const QString& informativo)
{
    alerta.setTextFormat(Qt::PlainText);
    alerta.setText(texto);
    if (informativo.isEmpty())
        return;
    // The informative text's label is made when it is first set, and not every Qt version
    // gives it the alert's format: make it with a blank, make it plain, then fill it.
    alerta.setInformativeText(QStringLiteral(" "));
    for (QLabel* etiqueta : alerta.findChildren<QLabel*>())
        etiqueta->setTextFormat(Qt::PlainText);
    alerta.setInformativeText(informativo);
}

} // namespace TextoPlano
