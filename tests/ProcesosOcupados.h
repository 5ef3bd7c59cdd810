#pragma once
// Separate busy processes at normal priority, for as long as the object lives: the load
// other work puts on a shared machine. Each one spins in the shell and stops by itself
// once the process that started it is gone, so a test that dies leaves none behind.

#include <QProcess>
#include <QThread>

#include <memory>
#include <vector>

class ProcesosOcupados {
public:
    // Twice as many as the machine has cores unless told otherwise.
    explicit ProcesosOcupados(int cuantos = 2 * QThread::idealThreadCount())
    {
        const QString bucle = QStringLiteral(
            "while kill -0 $PPID 2>/dev/null; do i=0; while [ $i -lt 20000 ]; do i=$((i+1)); done; done");
        for (int i = 0; i < cuantos; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("sh"), {QStringLiteral("-c"), bucle});
            if (p->waitForStarted(5000))
                procesos.push_back(std::move(p));
        }
    }
    ~ProcesosOcupados()
    {
        for (auto& p : procesos)
            p->kill();
        for (auto& p : procesos)
            p->waitForFinished(5000);
    }
    ProcesosOcupados(const ProcesosOcupados&) = delete;
    ProcesosOcupados& operator=(const ProcesosOcupados&) = delete;

    int cuantos() const { return int(procesos.size()); }

private:
    std::vector<std::unique_ptr<QProcess>> procesos;
};
