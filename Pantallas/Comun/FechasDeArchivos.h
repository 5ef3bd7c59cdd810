#pragma once
// Qt's own file dialog writes its "Date Modified" column in the system's locale, which
// on a machine left in the C locale reads "13 Dec" in a Spanish program. Every file
// dialog the program opens gets a delegate that writes those dates in the interface
// language instead.

#include <QLocale>
#include <QStyledItemDelegate>

class QApplication;

namespace FechasDeArchivos {

class Delegado : public QStyledItemDelegate {
    Q_OBJECT
public:
    Delegado(const QLocale& idioma, QObject* padre);
    // The text shown for `indice`: the modification date in the interface language for
    // the date column of a file system model, the model's own text otherwise.
    QString texto(const QModelIndex& indice) const;

protected:
    void initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const override;

private:
    QLocale idioma_;
};

// From now on, each file dialog shown in `app` writes its dates in `idioma`.
void instalar(QApplication& app, const QLocale& idioma);

} // namespace FechasDeArchivos
