/*
 * Watches the whole application for file dialogs being shown and gives their tree views a delegate
 * that rewrites the date column. `instalar` puts the filter in place, the filter attaches a
 * `Delegado` to each view, and the delegate formats dates as cells are prepared for painting.
 */
#include "Pantallas/Comun/FechasDeArchivos.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>

namespace FechasDeArchivos {

namespace {

// The date column of QFileSystemModel.
constexpr int columnaDeFecha = 3;

class Vigia : public QObject {
public:
    Vigia(const QLocale& idioma, QObject* padre) : QObject(padre), idioma_(idioma)
    {
        setObjectName(QStringLiteral("fechasDeArchivos"));
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show)
            if (auto* dialogo = qobject_cast<QFileDialog*>(objeto))
                for (QTreeView* vista : dialogo->findChildren<QTreeView*>())
                    if (!qobject_cast<Delegado*>(vista->itemDelegate()))
                        vista->setItemDelegate(new Delegado(idioma_, vista));
        return QObject::eventFilter(objeto, evento);
    }

private:
    QLocale idioma_;
};

} // namespace

Delegado::Delegado(const QLocale& idioma, QObject* padre) : QStyledItemDelegate(padre), idioma_(idioma) {}

QString Delegado::texto(const QModelIndex& indice) const
{
    const QString propio = indice.data(Qt::DisplayRole).toString();
    if (indice.column() != columnaDeFecha)
        return propio;
    // The path is read from the row's first cell; a model that offers none keeps its own text.
    const QString ruta = indice.siblingAtColumn(0).data(QFileSystemModel::FilePathRole).toString();
    if (ruta.isEmpty())
        return propio;
    // The date is read from the file itself, and if it cannot be had the model's text stands.
    const QDateTime fecha = QFileInfo(ruta).lastModified();
    return fecha.isValid() ? idioma_.toString(fecha, QLocale::ShortFormat) : propio;
}

void Delegado::initStyleOption(QStyleOptionViewItem* opcion, const QModelIndex& indice) const
{
    // The base call fills in the model's text, so the replacement has to come after it.
    QStyledItemDelegate::initStyleOption(opcion, indice);
    if (indice.column() == columnaDeFecha)
        opcion->text = texto(indice);
}

void instalar(QApplication& app, const QLocale& idioma)
{
    // Installed again (another language), the new one replaces the old.
    delete app.findChild<QObject*>(QStringLiteral("fechasDeArchivos"), Qt::FindDirectChildrenOnly);
    app.installEventFilter(new Vigia(idioma, &app));
}

} // namespace FechasDeArchivos
