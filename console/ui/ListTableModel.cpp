/*
 * Extends QStandardItemModel with fallbacks worked out at read time: data() looks for the cell's
 * own value first and only then derives one from the text, the heading, the check-box setting or
 * the image list. Nothing derived is written back to the items, so a changed heading or image list
 * takes effect at the next read.
 */
#include "console/ui/ListTableModel.h"

#include "console/ui/core/ItemRoles.h"

namespace tw::ui {

ListTableModel::ListTableModel(QObject* parent)
    : QStandardItemModel(parent)
{
}

void ListTableModel::SetImageList(const QList<QIcon>& images)
{
    m_images = images;
    // With no rows the last index would be invalid, so nothing is announced.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0), { Qt::DecorationRole });
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const
{
    if (role == RawValueRole) {
        const QVariant raw = QStandardItemModel::data(index, role);
        return raw.isValid() ? raw : QStandardItemModel::data(index, Qt::DisplayRole);
    }
    if (role == Qt::TextAlignmentRole) {
        const QVariant own = QStandardItemModel::data(index, role);
        return own.isValid() ? own : headerData(index.column(), Qt::Horizontal, role);
    }
    if (role == Qt::CheckStateRole && m_checkable && index.column() == 0) {
        const QVariant state = QStandardItemModel::data(index, role);
        return state.isValid() ? state : QVariant(Qt::Unchecked);
    }
    if (role == Qt::DecorationRole && index.column() == 0) {
        const QVariant image = QStandardItemModel::data(index, ImageIndexRole);
        if (image.isValid()) {
            const int at = image.toInt();
            // With 3 images, indexes 0 to 2 give an icon, while -1 or 3 gives none. A cell with no
            // image index falls through to its own stored decoration.
            return at >= 0 && at < m_images.size() ? QVariant(m_images.at(at)) : QVariant();
        }
    }
    return QStandardItemModel::data(index, role);
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const
{
    // The user edits nothing in place: the owner's dialogs change the rows.
    const Qt::ItemFlags own = QStandardItemModel::flags(index) & ~Qt::ItemIsEditable;
    return m_checkable && index.column() == 0 ? own | Qt::ItemIsUserCheckable : own;
}

} // namespace tw::ui
