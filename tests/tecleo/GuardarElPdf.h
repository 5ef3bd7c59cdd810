#pragma once
// The export card as a person goes through it with the keyboard; only the system's save
// dialog is answered for them.

#include "Programa.h"
#include "Tabular.h"

#include "Pantallas/Salidas/ModalExportar.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

// Answers the save dialog with `ruta` while it lives.
struct RutaDelPdf {
    explicit RutaDelPdf(const QString& ruta)
    {
        ModalExportar::ponerPedirRuta([ruta](QWidget*, const QString&) { return ruta; });
    }
    ~RutaDelPdf() { ModalExportar::ponerPedirRuta({}); }
    RutaDelPdf(const RutaDelPdf&) = delete;
    RutaDelPdf& operator=(const RutaDelPdf&) = delete;
};

// The export card called up over `estudio` takes the keyboard; its own button by Tab, Space,
// and the report is written at `pdf`. `modal` is the card.
inline void guardarElPdf(Programa& programa, QWidget* estudio, const QString& pdf, QPointer<ModalExportar>& modal)
{
    using Tabular::dicho;
    using Tabular::foco;
    QTRY_VERIFY((modal = estudio->findChild<ModalExportar*>()) && modal->isVisible());
    QTRY_VERIFY2(modal->isAncestorOf(foco()), qPrintable(dicho(foco())));
    QVERIFY(Tabular::hasta(QStringLiteral("Guardar el PDF")));
    Tabular::tecla(Qt::Key_Space);
    QVERIFY2(programa.estudio.generandoPDF() || QFileInfo::exists(pdf), qPrintable(dicho(foco())));
    QTRY_VERIFY_WITH_TIMEOUT(!programa.estudio.generandoPDF(), 90000);
    QVERIFY2(!programa.estudio.ultimoError(), qPrintable(programa.estudio.ultimoError().value_or(QString())));
    QFile escrito(pdf);
    QVERIFY(escrito.open(QIODevice::ReadOnly));
    QVERIFY(escrito.read(5) == "%PDF-");
}
