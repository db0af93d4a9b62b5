/*
 * Presents the dialog's entries as a flat two-column table and as text for dragging. SetEntries
 * fills the rows of the base class, and the view's queries are answered from them by row number.
 * Pictures come from a list held by reference, and the tip function runs at each tooltip request.
 */
#include "console/display/SelEntriesModel.h"

#include "console/ui/core/ItemRoles.h"

#include <QMimeData>
#include <QTextDocument>

#include <set>

namespace tw::display {

SelEntriesModel::SelEntriesModel(
    QString heading, const QList<QIcon>& images, std::function<QString(const SelEntry&)> tip, QObject* parent)
    : RowListModel(parent)
    , m_heading(std::move(heading))
    , m_images(images)
    , m_tip(std::move(tip))
{
}

QString SelEntriesModel::SelectionText(const QStringList& names)
{
    QString text;
    for (const QString& name : names)
        text += name + QStringLiteral("\r\n");
    return text;
}

int SelEntriesModel::columnCount(const QModelIndex& parent) const
{
    // A valid parent is a cell of this table, and cells have no children.
    return parent.isValid() ? 0 : 2;
}

QVariant SelEntriesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SelEntry& entry = rows()[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case ui::RawValueRole:
        return index.column() == 1 ? QVariant(entry.name) : QVariant(QString());
    // The number is passed on as stored, even when the image list has no such picture; only the
    // decoration below checks the range.
    case ui::ImageIndexRole:
        return index.column() == 0 ? QVariant(entry.image) : QVariant();
    case Qt::DecorationRole:
        return index.column() == 0 && entry.image >= 0 && entry.image < m_images.size()
            ? QVariant(m_images[entry.image])
            : QVariant();
    case GroupRole:
        return entry.group ? 1 : 0;
    case Qt::ToolTipRole: {
        const QString tip = m_tip ? m_tip(entry) : QString();
        // The conversion escapes markup characters, so a tip containing "<" is shown literally. An
        // empty tip gives an invalid value, and no tooltip appears.
        return tip.isEmpty() ? QVariant() : QVariant(Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
    }
    default:
        return {};
    }
}

QVariant SelEntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // The picture column's heading shows no text; a screen reader still
    // needs a name for it.
    if (role == Qt::AccessibleTextRole)
        return section == 0 ? QStringLiteral("Picture") : m_heading;
    if (role != Qt::DisplayRole)
        return {};
    return section == 1 ? m_heading : QString();
}

Qt::ItemFlags SelEntriesModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

QStringList SelEntriesModel::mimeTypes() const
{
    return { QStringLiteral("text/plain") };
}

QMimeData* SelEntriesModel::mimeData(const QModelIndexList& indexes) const
{
    // A selected row arrives once for each of its cells. The set merges these and sorts the rows,
    // so the names follow the list's order and not the order of selection.
    std::set<int> dragged;
    for (const QModelIndex& index : indexes)
        dragged.insert(index.row());
    QStringList names;
    for (const int row : dragged)
        if (row < rowCount())
            names << rows()[row].name;
    // The caller takes ownership of the returned object.
    auto* data = new QMimeData;
    data->setText(SelectionText(names));
    return data;
}

} // namespace tw::display
