#pragma once
// Typing into a number field as a user does: focus, select what is there, type, Return.

#include "SistemaDeDiseno/Componentes/CampoNumerico.h"

#include <QLineEdit>
#include <QTest>

inline void teclear(CampoNumerico* campo, const QString& texto)
{
    campo->edicion()->setFocus();
    campo->edicion()->selectAll();
    QTest::keyClicks(campo->edicion(), texto);
    QTest::keyClick(campo->edicion(), Qt::Key_Return);
}
