#include "SistemaDeDiseno/Componentes/TextoPlano.h"

#include "SistemaDeDiseno/Componentes/TextoConMarcas.h"

#include <QLabel>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QWidget>

namespace TextoPlano {

QString comoEscrito(const QString& texto)
{
    if (!Qt::mightBeRichText(texto))
        return texto;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + texto.toHtmlEscaped() + QStringLiteral("</p>");
}

QString leido(const QString& mostrado)
{
    if (!Qt::mightBeRichText(mostrado))
        return mostrado;
    return QTextDocumentFragment::fromHtml(mostrado).toPlainText();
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

void ponerConMarcas(QLabel& etiqueta, const QString& traducida)
{
    etiqueta.setTextFormat(Qt::RichText);
    etiqueta.setText(TextoConMarcas::leer(traducida).html());
}

void ponerConMarcas(QTextDocument& documento, const QString& traducida)
{
    documento.setHtml(TextoConMarcas::leer(traducida).html());
}

void ponerAyuda(QWidget& widget, const QString& texto)
{
    widget.setToolTip(comoEscrito(texto));
}

void ponerAyuda(QSystemTrayIcon& icono, const QString& texto)
{
    icono.setToolTip(comoEscrito(texto));
}

void mostrarAyuda(const QPoint& global, const QString& texto, QWidget* widget, const QRect& zona)
{
    QToolTip::showText(global, comoEscrito(texto), widget, zona);
}

void mostrarAyudaConMarcas(const QPoint& global, const QString& marcas, QWidget* widget, const QRect& zona)
{
    // Always wrapped: a text with no markup would otherwise show its escapes.
    QToolTip::showText(global,
                       QStringLiteral("<p style=\"white-space:pre-wrap\">") + TextoConMarcas::leer(marcas).html()
                           + QStringLiteral("</p>"),
                       widget, zona);
}

} // namespace TextoPlano
