/*
 * Lays a kind's parallel entry lists out as a table of text cells. SetColumns has to run before
 * SetEntries, because the header list sets the width of the rows and the places of the folder and
 * detail cells. Both work inside a model reset, so attached views lose their selection. Sorting
 * reads its own role, whose key for the "New Entry" row depends on the proxy's order at that
 * moment.
 */
#include "console/definitions/DefinitionsManagerModel.h"

#include <QSortFilterProxyModel>

namespace tw::definitions {

DefinitionsManagerModel::DefinitionsManagerModel(QObject* parent)
    : QAbstractTableModel(parent)
{
    m_headers = { QStringLiteral("Title"), QStringLiteral("Comment") };
}

void DefinitionsManagerModel::SetColumns(const std::optional<QString>& folderColumn, const QString& columnTitles)
{
    beginResetModel();
    m_headers = { QStringLiteral("Title") };
    m_folderColumn = -1;
    if (folderColumn) {
        m_folderColumn = 1;
        m_headers.append(*folderColumn);
    }
    m_firstDetail = int(m_headers.size());
    // "@Host,Port" gives the two headers "Host" and "Port"; "Host,Port" without the "@" stays one
    // header, comma included.
    if (columnTitles.isEmpty())
        m_headers.append(QStringLiteral("Comment"));
    else if (columnTitles.startsWith(QLatin1Char('@')))
        m_headers.append(columnTitles.mid(1).split(QLatin1Char(',')));
    else
        m_headers.append(columnTitles);
    // Old rows have the old number of cells; kept under longer headers, data() would index past
    // their end.
    m_rows.clear();
    m_newEntryRow = false;
    endResetModel();
}

void DefinitionsManagerModel::SetEntries(const ManagerEntries& entries, bool newEntryRow)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(entries.titles.size() + 1);
    m_newEntryRow = newEntryRow;
    if (newEntryRow) {
        Row row;
        row.cells.resize(m_headers.size());
        row.cells[0] = QStringLiteral("New Entry");
        row.itemData = kNewEntryData;
        m_rows.append(row);
    }
    const QString separator = QStringLiteral("{{=}}");
    for (qsizetype i = 0; i < entries.titles.size(); ++i) {
        Row row;
        row.cells.resize(m_headers.size());
        row.cells[0] = entries.titles.at(i);
        if (m_folderColumn >= 0 && i < entries.folders.size())
            row.cells[m_folderColumn] = entries.folders.at(i);
        // With the headers Title, Folder, A and B the details begin at column 2: "x{{=}}y{{=}}z"
        // fills columns 2 and 3 and drops z, while "x" leaves column 3 empty.
        if (i < entries.details.size()) {
            const QStringList parts = entries.details.at(i).split(separator);
            for (qsizetype j = 0; j < parts.size() && m_firstDetail + j < m_headers.size(); ++j)
                row.cells[m_firstDetail + j] = parts.at(j);
        }
        // The fallback is the position in the lists, not the row: with a "New Entry" row, entry 0
        // sits in row 1 and still gets 0.
        row.itemData = i < entries.itemData.size() ? entries.itemData.at(i) : qint64(i);
        m_rows.append(row);
    }
    endResetModel();
}

int DefinitionsManagerModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int DefinitionsManagerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant DefinitionsManagerModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_headers.size())
        return {};
    const Row& row = m_rows.at(index.row());
    const bool newEntry = m_newEntryRow && index.row() == 0;
    switch (role) {
    case Qt::DisplayRole:
        return row.cells.at(index.column());
    case ui::RawValueRole:
        return newEntry ? NewEntryKey() : QVariant(row.cells.at(index.column()));
    case ui::ImageIndexRole:
        if (index.column() == 0)
            return newEntry ? kNewEntryImage : kEntryImage;
        return {};
    case ItemDataRole:
        return row.itemData;
    default:
        return {};
    }
}

QVariant DefinitionsManagerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_headers.size())
        return m_headers.at(section);
    return {};
}

// Worked out at each read, so a changed sort order needs no call to the model. The proxy is not
// owned and must outlive these reads.
QVariant DefinitionsManagerModel::NewEntryKey() const
{
    // Below every text, or above every text when the proxy sorts descending.
    if (m_proxy && m_proxy->sortOrder() == Qt::DescendingOrder)
        return QString(8, QChar(0xFFFF));
    return QString();
}

} // namespace tw::definitions
