/*
 * Shows include files as rows of title and line count, copied out of the entries, so later changes
 * to a store appear only after another setEntries call. The rows keep the order of the entries,
 * which lets a row number serve as the entry index.
 */
#include "console/definitions/IncludeFilesModel.h"

namespace tw::definitions {

IncludeFilesModel::IncludeFilesModel(QObject* parent)
    : RowListModel(parent)
{
}

void IncludeFilesModel::setEntries(const std::vector<CIncludeFile>& entries)
{
    QList<IncludeFileRow> fresh;
    fresh.reserve(qsizetype(entries.size()));
    for (const CIncludeFile& entry : entries)
        fresh.append({ entry.GetTitle(), entry.GetLines().size() });
    refill(fresh);
}

int IncludeFilesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant IncludeFilesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const IncludeFileRow& row = rows().at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == TitleColumn ? row.title : QStringLiteral("%1 lines").arg(row.lines);
    // The count goes out as a number so that 9 sorts before 10; as text, "10 lines" would come
    // before "9 lines".
    case ui::RawValueRole:
        return index.column() == TitleColumn ? QVariant(row.title) : QVariant(row.lines);
    // Survives sorting in a proxy, where the view's row no longer matches the entry's position.
    case EntryIndexRole:
        return index.row();
    default:
        return {};
    }
}

QVariant IncludeFilesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TitleColumn:
        return QStringLiteral("Title");
    case SizeColumn:
        return QStringLiteral("Size");
    default:
        return {};
    }
}

} // namespace tw::definitions
