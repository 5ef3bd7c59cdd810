// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows an empty
// window of the study window's size, draws it once into a PNG and ends, as the program
// does for its snapshot.

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    ventana.setWindowFlag(Qt::FramelessWindowHint);
    ventana.resize(1180, 760);
    ventana.show();
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("vacia.png");
    QTimer::singleShot(0, &app, [&] {
        ventana.grab().save(destino, "png");
        QCoreApplication::exit(0);
    });
    return app.exec();
}
