#pragma once
// The timers the main thread holds started and not yet fired: a deferred rebuild, a fade to
// come, an autosave. No public call lists a thread's timers, only an object's, and many
// timers belong to objects no parent leads to (members, single shots): every object is
// followed from its construction to its destruction through the hook Qt keeps for
// debugging tools, which `seguirObjetos` sets before the application object is made.

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QStringList>

#include <mutex>
#include <typeinfo>
#include <unordered_set>

// Qt's table of hooks for debugging tools, exported by QtCore (qhooks_p.h).
extern quintptr Q_CORE_EXPORT qtHookData[];

namespace TemporizadoresPendientes {

namespace detalle {

enum Gancho { version = 0, versionDeQt = 2, alCrear = 3, alDestruir = 4 };

// Objects are made on every thread; the set is shared.
struct Objetos {
    std::mutex cerrojo;
    std::unordered_set<QObject*> vivos;
    quintptr crearAntes = 0, destruirAntes = 0;
};
inline Objetos& objetos()
{
    static Objetos o;
    return o;
}

// Notes an object made (`vive`) or going, then calls the hook that was there before.
inline void anotar(QObject* o, bool vive)
{
    Objetos& t = objetos();
    {
        const std::lock_guard cerrado(t.cerrojo);
        if (vive)
            t.vivos.insert(o);
        else
            t.vivos.erase(o);
    }
    if (const quintptr antes = vive ? t.crearAntes : t.destruirAntes)
        reinterpret_cast<void (*)(QObject*)>(antes)(o);
}
inline void alCrearse(QObject* o) { anotar(o, true); }
inline void alDestruirse(QObject* o) { anotar(o, false); }

} // namespace detalle

// Follows every object made from now on; call it before the application object. False
// when this Qt keeps no hooks of the layout known here.
inline bool seguirObjetos()
{
    using namespace detalle;
    if (qtHookData[version] < 1 || qtHookData[versionDeQt] >> 8 != QT_VERSION >> 8)
        return false;
    Objetos& t = objetos();
    if (qtHookData[alCrear] == reinterpret_cast<quintptr>(&alCrearse))
        return true;
    t.crearAntes = qtHookData[alCrear];
    t.destruirAntes = qtHookData[alDestruir];
    qtHookData[alCrear] = reinterpret_cast<quintptr>(&alCrearse);
    qtHookData[alDestruir] = reinterpret_cast<quintptr>(&alDestruirse);
    return true;
}

inline bool siguiendo()
{
    return qtHookData[detalle::alCrear] == reinterpret_cast<quintptr>(&detalle::alCrearse);
}

// The timers of the calling thread's event dispatcher that will fire within `topeMs` of
// their start, but those of `aparte`: each as its object's class and the interval. Qt's own
// housekeeping (its font and pixmap caches trim themselves every 10 s and more) waits
// longer than any tope given here.
inline QStringList pendientes(const QObject* aparte, int topeMs = 5000)
{
    QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance();
    if (!despachador || !siguiendo())
        return {};
    QStringList lista;
    detalle::Objetos& t = detalle::objetos();
    const std::lock_guard cerrado(t.cerrojo);
    for (QObject* o : t.vivos) {
        if (o == aparte)
            continue;
        // The dispatcher compares the pointer with its timers' objects and never follows it:
        // an object of another thread is never among them, and one of this thread is alive.
        for (const QAbstractEventDispatcher::TimerInfo& info : despachador->registeredTimers(o)) {
            if (info.interval >= topeMs)
                continue;
            QString quien = QString::fromLatin1(typeid(*o).name());
            if (o->parent())
                quien += QLatin1Char('<') + QString::fromLatin1(typeid(*o->parent()).name());
            lista << quien + QStringLiteral(" %1 ms").arg(info.interval);
        }
    }
    return lista;
}

} // namespace TemporizadoresPendientes
