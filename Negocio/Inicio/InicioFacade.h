#pragma once
// The start window's model: recent projects, samples, and creating a project.

#include <QObject>

class InicioFacade : public QObject {
    Q_OBJECT
public:
    explicit InicioFacade(QObject* padre = nullptr) : QObject(padre) {}
};
