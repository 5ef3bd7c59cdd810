#pragma once
// The settings window's model: sections, search, and the operations of every section.

#include <QObject>

class AjustesFacade : public QObject {
    Q_OBJECT
public:
    explicit AjustesFacade(QObject* padre = nullptr) : QObject(padre) {}
};
