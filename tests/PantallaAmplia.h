#pragma once
// A test program that floats panels beside the study window includes this header: the
// offscreen platform's one screen is too narrow to leave them room (the panel would dock
// again), so the program starts on a wide screen, 2560 × 1440, the platform's other
// defaults kept. Set before the application exists; only under the offscreen platform.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace PantallaAmplia {

inline std::string& ruta()
{
    static std::string r;
    return r;
}

inline const bool puesta = [] {
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return false;
    const QString archivo =
        QDir::temp().filePath(QStringLiteral("pantalla-amplia-%1.json").arg(QCoreApplication::applicationPid()));
    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)"
            R"({"name": "amplia", "x": 0, "y": 0, "width": 2560, "height": 1440,)"
            R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})");
    f.close();
    ruta() = QFile::encodeName(archivo).toStdString();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(archivo));
    std::at_quick_exit([] { std::remove(ruta().c_str()); });
    return true;
}();

} // namespace PantallaAmplia
