#pragma once
// Why the last insulation or office step of a project was not measured. The card of the
// measurement plan shows it until the person acts: measuring again (any step) or setting
// it aside. A companion of the study model (made on first use, owned by it), so that the
// screens that show it listen here as well as to the model.

#include "Dominio/Aislamiento/QueSeMide.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

class EstudioFacade;

class FalloPro : public QObject {
    Q_OBJECT
public:
    struct Fallo {
        Aislamiento::QueSeMide que;
        QUuid proyecto;  // the project the step was measured for
        QString motivo;  // the words the person reads, already translated
        bool operator==(const Fallo&) const = default;
    };

    static FalloPro& de(const EstudioFacade& modelo);

    // The failure of the active project's last step; none once the person acted, or when
    // it belongs to another project.
    std::optional<Fallo> delActivo() const;
    const std::optional<Fallo>& ultimo() const { return ultimo_; }
    void poner(std::optional<Fallo> fallo);
    // The person read it and sets it aside.
    void olvidar() { poner(std::nullopt); }

signals:
    void cambio();

private:
    explicit FalloPro(EstudioFacade& modelo);

    const EstudioFacade& modelo_;
    std::optional<Fallo> ultimo_;
};
