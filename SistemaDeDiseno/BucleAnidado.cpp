#include "SistemaDeDiseno/BucleAnidado.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace BucleAnidado {

namespace {

// Sees every event of the window's thread: a deferred deletion is kept instead of done.
class FiltroDeBorrados : public QObject {
public:
    FiltroDeBorrados() { qApp->installEventFilter(this); }
    ~FiltroDeBorrados() override
    {
        qApp->removeEventFilter(this);
        // Asked again from the frame that ran the loop: they happen once control is back in
        // the loop outside it (and an outer nested loop, if any, holds them in turn).
        for (const QPointer<QObject>& objeto : aplazados_)
            if (objeto)
                objeto->deleteLater();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() != QEvent::DeferredDelete)
            return false;
        // A tooltip owns nothing, and Qt tracks the one showing by a pointer that the old
        // one's destructor clears: held back, it would drop the next one.
        if (const auto* w = qobject_cast<const QWidget*>(objeto); w && w->windowType() == Qt::ToolTip)
            return false;
        if (std::find(aplazados_.begin(), aplazados_.end(), objeto) == aplazados_.end())
            aplazados_.emplace_back(objeto);
        return true;
    }

private:
    std::vector<QPointer<QObject>> aplazados_;
};

QString unaRuta(QFileDialog& dialogo)
{
    if (ejecutar(dialogo) != QDialog::Accepted)
        return {};
    const QStringList elegidos = dialogo.selectedFiles();
    return elegidos.isEmpty() ? QString() : elegidos.constFirst();
}

} // namespace

Aplazamiento::Aplazamiento() : filtro_(std::make_unique<FiltroDeBorrados>()) {}

Aplazamiento::~Aplazamiento() = default;

int ejecutar(QDialog& dialogo)
{
    const Aplazamiento aplazamiento;
    QPointer<QDialog> vivo(&dialogo);
    if (dialogo.windowModality() == Qt::NonModal)
        dialogo.setWindowModality(Qt::ApplicationModal);
    const int resultado = dialogo.exec();
    return vivo ? resultado : int(QDialog::Rejected);
}

QWidget* ventanaDe(const QWidget* sobre)
{
    // The program's windows are only hidden when closed: one outlives any dialog over it.
    return sobre ? sobre->window() : QApplication::activeWindow();
}

QString archivoParaAbrir(const QWidget* sobre, const QString& titulo, const QString& carpeta, const QString& filtro)
{
    Vigilado<QFileDialog> dialogo(new QFileDialog(ventanaDe(sobre), titulo, carpeta, filtro));
    dialogo->setAcceptMode(QFileDialog::AcceptOpen);
    dialogo->setFileMode(QFileDialog::ExistingFile);
    return unaRuta(*dialogo);
}

QString archivoParaGuardar(const QWidget* sobre, const QString& titulo, const QString& propuesto, const QString& filtro)
{
    Vigilado<QFileDialog> dialogo(new QFileDialog(ventanaDe(sobre), titulo, propuesto, filtro));
    dialogo->setAcceptMode(QFileDialog::AcceptSave);
    dialogo->setFileMode(QFileDialog::AnyFile);
    return unaRuta(*dialogo);
}

QString carpetaExistente(const QWidget* sobre, const QString& titulo, const QString& carpeta)
{
    Vigilado<QFileDialog> dialogo(new QFileDialog(ventanaDe(sobre), titulo, carpeta));
    dialogo->setFileMode(QFileDialog::Directory);
    dialogo->setOption(QFileDialog::ShowDirsOnly, true);
    return unaRuta(*dialogo);
}

void sinDialogoModal(QObject* contexto, std::function<void()> accion)
{
    if (!QApplication::activeModalWidget()) {
        accion();
        return;
    }
    // Looked at again a few times a second: a dialog can be answered, or give way to another.
    auto* espera = new QTimer(contexto);
    espera->setInterval(100);
    QObject::connect(espera, &QTimer::timeout, contexto, [espera, accion = std::move(accion)] {
        if (QApplication::activeModalWidget())
            return;
        espera->stop();
        espera->deleteLater();
        accion();
    });
    espera->start();
}

} // namespace BucleAnidado
