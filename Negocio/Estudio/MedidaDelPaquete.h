#pragma once
// The space each open package takes on disk, measured away from the window's thread:
// walking a package of many thousands of files takes seconds. One measurement runs at a
// time; a package asked for again before its measurement started is measured once, as it
// then is. Each figure comes back on the model's thread. One per study model, its child.

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <mutex>
#include <set>

class MedidaDelPaquete : public QObject {
    Q_OBJECT
public:
    explicit MedidaDelPaquete(QObject* modelo);
    // A measurement under way is finished before the model goes.
    ~MedidaDelPaquete() override;

    void pedir(const QString& paquete);

    // Space the package takes on disk, every item at every depth, hidden ones included; a
    // temporary document left by a crash is not the project's.
    static qint64 tamanoEnDisco(const QString& paquete);

Q_SIGNALS:
    void medido(const QString& paquete, qint64 bytes);

private:
    QThreadPool hilos_;
    std::mutex cerrojo_;
    std::set<QString> porEmpezar_;
};
