// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows an empty
// window of the study window's size and, once that window has painted its first frame,
// draws it once into a PNG and ends, as the program does for its snapshot. Asked as the
// program is (QUILVANO_AVISAR_PRIMER_CUADRO), it says when that first frame was painted,
// found the same way: once the window's first paint pass is over.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>

namespace {

class TrasElPrimerCuadro : public QObject {
public:
    explicit TrasElPrimerCuadro(std::function<void()> hacer) : hacer_(std::move(hacer)) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Paint && objeto->isWidgetType() && static_cast<QWidget*>(objeto)->isWindow()) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, hacer_);
        }
        return false;
    }

private:
    std::function<void()> hacer_;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget ventana;
    const QString destino = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("vacia.png");
    TrasElPrimerCuadro despues([&] {
        if (qEnvironmentVariableIsSet("QUILVANO_AVISAR_PRIMER_CUADRO")) {
            const auto ahora = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("primer cuadro: %lld\n", static_cast<long long>(std::chrono::nanoseconds(ahora).count()));
            std::fflush(stdout);
        }
        ventana.grab().save(destino, "png");
        QCoreApplication::exit(0);
    });
    app.installEventFilter(&despues);
    ventana.setWindowFlag(Qt::FramelessWindowHint);
    ventana.resize(1180, 760);
    ventana.show();
    return app.exec();
}
