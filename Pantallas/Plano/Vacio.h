#pragma once
// An empty-state card: optional icon, title, explanation and up to two buttons, centred
// wherever its owner puts it.

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class Boton;

class Vacio : public QWidget {
    Q_OBJECT

public:
    struct Accion {
        QString titulo;  // Spanish source text
        std::function<void()> hacer;
    };

    Vacio(QString titulo, QString texto, std::optional<QString> icono = std::nullopt,
          std::optional<Accion> accion = std::nullopt, std::optional<Accion> otra = std::nullopt,
          QWidget* padre = nullptr);

    const QString& titulo() const { return titulo_; }
    const QString& texto() const { return texto_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    struct Medidas {
        double ancho = 0;
        QRectF icono, titulo, texto;
        double botones = 0;  // top of the button row
        double alto = 0;
    };
    Medidas medidas() const;

    QString titulo_;
    QString texto_;
    std::optional<QString> icono_;
    Boton* principal_ = nullptr;
    Boton* secundario_ = nullptr;
};
