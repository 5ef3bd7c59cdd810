#pragma once
// The main function of tests that play and record through the test sound server.

#include <QCoreApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// Qt's own audio engine can abort while it is torn down at process exit (its sound
// server loop races its destructor). The verdict is printed by then, so live tests
// leave without running static destructors.
#define QUILVANO_VIVO_MAIN(Clase)                                 \
    int main(int argc, char* argv[])                              \
    {                                                             \
        QCoreApplication app(argc, argv);                         \
        Clase prueba;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                \
        const int resultado = QTest::qExec(&prueba, argc, argv);  \
        std::fflush(stdout);                                      \
        std::fflush(stderr);                                      \
        std::_Exit(resultado);                                    \
    }
