#pragma once
// A file of the test's own, written with its folder; the test fails when it cannot be.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

inline void escribir(const QString& ruta, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
