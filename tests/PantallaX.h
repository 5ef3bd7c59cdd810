#pragma once
// A private X server for a test or a benchmark that needs a real window.

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QVariant>

#include <memory>

// A private X server (Xvfb) on a display of its own choosing, its name in the property
// "pantalla"; null where Xvfb is not installed or does not come up.
inline std::unique_ptr<QProcess> pantallaX()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return nullptr;
    auto x = std::make_unique<QProcess>();
    x->setProcessChannelMode(QProcess::SeparateChannels);
    // Xvfb writes the display number it took to the descriptor given, here its stdout.
    x->start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
    if (!x->waitForStarted(10000))
        return nullptr;
    QByteArray numero;
    QElapsedTimer reloj;
    reloj.start();
    while (!numero.contains('\n') && reloj.elapsed() < 20000 && x->state() == QProcess::Running)
        if (x->waitForReadyRead(500))
            numero += x->readAllStandardOutput();
    if (!numero.contains('\n')) {
        x->kill();
        x->waitForFinished();
        return nullptr;
    }
    x->setProperty("pantalla", QStringLiteral(":") + QString::fromLatin1(numero.trimmed()));
    return x;
}
