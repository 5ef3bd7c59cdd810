#include "SistemaDeDiseno/Componentes/Gesto.h"

#include "Negocio/Ajustes/Ajustes.h"
#include "Negocio/Ajustes/SoloDocumentos.h"
#include "Negocio/Estudio/SenalesSinContenido.h"
#include "SistemaDeDiseno/Componentes/Reconstruccion.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaMethod>

#include <algorithm>
#include <utility>

Gesto& Gesto::compartido()
{
    static Gesto g;
    return g;
}

void Gesto::terminar()
{
    if (!enCurso_)
        return;
    enCurso_ = false;
    emit terminado();
}

Programador::Programador(QObject* dueno, std::initializer_list<QObject*> fuentes, std::function<void()> rehacer)
    : QObject(dueno), rehacer_(std::move(rehacer))
{
    const QMetaMethod programa = metaObject()->method(metaObject()->indexOfSlot("programarPorFuente()"));
    for (QObject* fuente : fuentes) {
        const QMetaObject* meta = fuente->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal && !sinContenido(meta->method(i)))
                connect(fuente, meta->method(i), this, programa);
    }
    connect(&Gesto::compartido(), &Gesto::terminado, this, &Programador::programar);
    // The focus leaving a field ends its edit; a popup closing moves the focus back.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (esperando_)
            programar();
    });
}

bool Programador::sinContenido(const QMetaMethod& senal)
{
    // A method belongs to one class: another source's signal is never on the list.
    const auto& ninguna = Estudio::senalesSinContenido();
    return std::find(ninguna.begin(), ninguna.end(), senal) != ninguna.end();
}

void Programador::programarPorFuente()
{
    if (const QObject* fuente = sender(); fuente && senderSignalIndex() >= 0) {
        const QMetaMethod senal = fuente->metaObject()->method(senderSignalIndex());
        // A setting no window shows (a key typed in the firm's name) redoes nothing.
        if (fuente == &Ajustes::compartidos() && senal == QMetaMethod::fromSignal(&Ajustes::cambio)
            && soloParaDocumentos(Ajustes::compartidos()))
            return;
        if (std::find(causas_.begin(), causas_.end(), senal) == causas_.end())
            causas_.push_back(senal);
    }
    programar();
}

void Programador::programar()
{
    if (pendiente_)
        return;
    pendiente_ = true;
    QMetaObject::invokeMethod(this, [this] {
        if (!pendiente_)
            return;
        pendiente_ = false;
        if (!Gesto::compartido().enCurso())
            ahora();
    }, Qt::QueuedConnection);
}

void Programador::ahora()
{
    pendiente_ = false;
    if (sobra_ && !causas_.empty() && sobra_(causas_)) {
        causas_.clear();
        return;
    }
    QWidget* raiz = raiz_ ? raiz_() : nullptr;
    if (QWidget* quien = Reconstruccion::ocupante(raiz)) {
        esperar(quien);
        return;
    }
    esperando_ = false;
    if (ocupante_) {
        disconnect(ocupante_, nullptr, this, nullptr);
        ocupante_->removeEventFilter(this);
        ocupante_ = nullptr;
    }
    const Reconstruccion::Memoria memoria = Reconstruccion::recordar(raiz);
    ++veces_;
    // Signals the rebuild itself causes ask for the next one.
    causasDelRehacer_ = std::exchange(causas_, {});
    rehacer_();
    causasDelRehacer_.clear();
    if (raiz_)
        Reconstruccion::restaurar(raiz_(), memoria);
}

void Programador::esperar(QWidget* ocupante)
{
    esperando_ = true;
    if (ocupante_ && ocupante_ != ocupante) {
        disconnect(ocupante_, nullptr, this, nullptr);
        ocupante_->removeEventFilter(this);
    }
    ocupante_ = ocupante;
    // A field's entry ends when its text is set again (committed or restored), and a
    // popup ends when it hides; either may leave the focus where it was.
    if (auto* linea = qobject_cast<QLineEdit*>(ocupante))
        connect(linea, &QLineEdit::textChanged, this, &Programador::programar, Qt::UniqueConnection);
    else
        ocupante->installEventFilter(this);
}

bool Programador::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Hide) {
        objeto->removeEventFilter(this);
        if (esperando_)
            programar();
    }
    return QObject::eventFilter(objeto, evento);
}
