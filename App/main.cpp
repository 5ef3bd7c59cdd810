#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilvano"));
    QApplication::setApplicationVersion(QStringLiteral(QUILVANO_VERSION));

    QLabel ventana(QStringLiteral("Quilvano"));
    ventana.setWindowTitle(QStringLiteral("Quilvano"));
    ventana.resize(640, 400);
    ventana.show();
    return app.exec();
}
