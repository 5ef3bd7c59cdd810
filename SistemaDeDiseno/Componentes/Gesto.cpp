#include "SistemaDeDiseno/Componentes/Gesto.h"

#include <QMetaMethod>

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
    const QMetaMethod programa = metaObject()->method(metaObject()->indexOfSlot("programar()"));
    for (QObject* fuente : fuentes) {
        const QMetaObject* meta = fuente->metaObject();
        for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
            if (meta->method(i).methodType() == QMetaMethod::Signal)
                connect(fuente, meta->method(i), this, programa);
    }
    connect(&Gesto::compartido(), &Gesto::terminado, this, &Programador::programar);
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
            rehacer_();
    }, Qt::QueuedConnection);
}
