#pragma once
// The backup copy that follows each successful save, made on a worker so that a save
// returns at once. Copies run one at a time; a package saved again before its copy started
// is copied once, as it then is. Each outcome comes back on the model's thread as a notice
// ("No se hizo la copia de respaldo" and why, or the files a copy left out), which a later
// whole copy takes away. One per
// study model, living as its child.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <mutex>
#include <optional>
#include <set>

class EstudioFacade;

class CopiaDeRespaldo : public QObject {
    Q_OBJECT
public:
    static CopiaDeRespaldo& de(EstudioFacade& modelo);
    ~CopiaDeRespaldo() override;

    // Copies `paquete` into the backup folder, when one is given.
    void pedir(const QString& paquete, const std::optional<QString>& carpetaDeCopia);

    // Where the copies run: the model's own worker unless a test holds them back.
    using Ejecutor = std::function<void(std::function<void()>)>;
    void ponerEjecutor(Ejecutor ejecutor) { ejecutor_ = std::move(ejecutor); }

Q_SIGNALS:
    // `motivo` is none when the copy was made; `fuera` names the files it left out, and why.
    void terminada(const QString& paquete, const std::optional<QString>& motivo, const QStringList& fuera);

private:
    explicit CopiaDeRespaldo(EstudioFacade& modelo);

    QThreadPool hilos_;
    Ejecutor ejecutor_;
    std::mutex cerrojo_;
    std::set<QString> porEmpezar_;
};
