#pragma once
// The check that a program CTest runs once per part (`partes_<program>` in
// tests/CMakeLists.txt) leaves none of its test functions out.

#include <QMetaMethod>
#include <QObject>
#include <QStringList>
#include <QTest>

namespace PartesDelPrograma {

// The test functions of `prueba`: its slots but the test-case ones and the data tables,
// sorted.
inline QStringList funciones(const QObject& prueba)
{
    const QMetaObject* meta = prueba.metaObject();
    QStringList nombres;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        const QString nombre = QString::fromLatin1(m.name());
        if (m.methodType() == QMetaMethod::Slot && !nombre.endsWith(QLatin1String("TestCase"))
            && !nombre.endsWith(QLatin1String("_data")))
            nombres << nombre;
    }
    nombres.sort();
    return nombres;
}

// Every test function has its entry in `lista` (the test's QUILVANO_PARTES_O_NADA, read
// where the test calls this: several tests are compiled in one source, each with its own
// list); skipped when the program runs whole.
inline void comprobar(const QObject& prueba, const char* lista)
{
    if (!lista)
        QSKIP("Sin lista de partes: el programa corre entero");
    QStringList partes = QString::fromUtf8(lista).split(QLatin1Char(','));
    partes.sort();
    QCOMPARE(partes, funciones(prueba));
}

} // namespace PartesDelPrograma
