/*
 * Keeps a list of texts as a one-column Qt model and tells the views about each change as narrowly
 * as it can. A refill adds missing rows first, then either moves entries in one layout change or
 * overwrites the span that differs, and removes surplus rows last. Adding to a sorted model finds
 * the row by binary search, which relies on the list being in that order already: neither a refill
 * nor an edit in place sorts it.
 */
#include "console/ui/core/EntriesModel.h"

#include "console/ui/core/ItemRoles.h"
#include "console/ui/core/PersistentRows.h"

#include <QHash>

#include <algorithm>

namespace tw::ui {

EntriesModel::EntriesModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

void EntriesModel::SetHeading(const QString& heading)
{
    m_heading = heading;
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void EntriesModel::SetEntries(const QStringList& entries)
{
    // The rows both lists have. Going from 3 entries to 5, kept is 3 and rows 3 and 4 are
    // inserted; going from 5 to 3, rows 3 and 4 are removed at the end.
    const int kept = int(std::min(m_entries.size(), entries.size()));
    // Rows come at the end before the entries move and go from the end
    // after, so that every row an entry moves to is a row of the model.
    if (entries.size() > kept) {
        beginInsertRows({}, kept, int(entries.size()) - 1);
        m_entries.append(entries.mid(kept));
        endInsertRows();
    }
    int firstChanged = -1;
    int lastChanged = -1;
    for (int row = 0; row < kept; ++row) {
        if (m_entries.at(row) != entries.at(row)) {
            firstChanged = firstChanged < 0 ? row : firstChanged;
            lastChanged = row;
        }
    }
    // Overwriting in place is right only when no entry moves. A, B, C refilled with A, X, C gives
    // firstChanged and lastChanged 1, so one dataChanged for row 1; unchanged rows between the two
    // ends are signalled as well.
    if (firstChanged >= 0 && !MoveEntries(entries, firstChanged, kept)) {
        for (int row = firstChanged; row <= lastChanged; ++row)
            m_entries[row] = entries.at(row);
        emit dataChanged(index(firstChanged), index(lastChanged));
    }
    if (entries.size() < m_entries.size()) {
        beginRemoveRows({}, kept, int(m_entries.size()) - 1);
        m_entries.resize(kept);
        endRemoveRows();
    }
}

bool EntriesModel::MoveEntries(const QStringList& entries, int firstChanged, int kept)
{
    // The rows of each text among the new entries, and which of the equal
    // texts each row held before: the n-th of them goes to the n-th row.
    // Rows from kept to the new count were just added: they hold no entry of
    // their own yet, the entries that move there fill them.
    const auto added = [&](int row) { return row >= kept && row < entries.size(); };
    QHash<QString, QList<int>> rowsOf;
    for (int row = 0; row < entries.size(); ++row)
        rowsOf[entries.at(row)].append(row);
    QHash<QString, int> seen;
    QList<int> occurrence(m_entries.size());
    // Old A, B, A and new A, A, B: the second A has occurrence 1 and goes to row 1, B goes to row
    // 2.
    for (int row = 0; row < m_entries.size(); ++row)
        occurrence[row] = added(row) ? 0 : seen[m_entries.at(row)]++;
    const auto newRow = [&](int row) {
        if (added(row))
            return -1;
        const QList<int> rows = rowsOf.value(m_entries.at(row));
        const int nth = occurrence.at(row);
        // With fewer copies of the text than before, the later ones have no new row and get -1.
        return nth < rows.size() ? rows.at(nth) : -1;
    };
    bool moves = false;
    // Rows before firstChanged are equal in both lists, so each maps to itself and needs no test.
    for (int row = firstChanged; row < m_entries.size() && !moves; ++row)
        moves = newRow(row) >= 0 && newRow(row) != row;
    if (!moves)
        return false;
    // The persistent indexes are read after this signal because its receivers may still create
    // some in answer to it. They must be changed before layoutChanged, when the views use them
    // again.
    emit layoutAboutToBeChanged();
    const QModelIndexList from = persistentIndexList();
    // newRow looks up the old texts in m_entries, so the targets are worked out before the loop
    // below overwrites them.
    const QModelIndexList to = MovedPersistentIndexes(*this, from, newRow);
    // SetEntries has already grown m_entries to at least the new count. Surplus rows keep their
    // old text until it removes them.
    for (int row = 0; row < entries.size(); ++row)
        m_entries[row] = entries.at(row);
    changePersistentIndexList(from, to);
    emit layoutChanged();
    return true;
}

int EntriesModel::AddEntry(const QString& text)
{
    if (!m_sorted)
        return InsertEntry(Count(), text);
    // upper_bound gives the first entry greater than the text: "b" added to a, B, c goes to row 2,
    // after its equal.
    const auto after = std::upper_bound(m_entries.cbegin(), m_entries.cend(), text,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return InsertEntry(int(after - m_entries.cbegin()), text);
}

int EntriesModel::InsertEntry(int row, const QString& text)
{
    row = std::clamp(row, 0, Count());
    beginInsertRows({}, row, row);
    m_entries.insert(row, text);
    endInsertRows();
    return row;
}

bool EntriesModel::RemoveEntry(int row)
{
    return removeRows(row, 1);
}

int EntriesModel::FindString(int after, const QString& text) const
{
    const int count = Count();
    int prefixMatch = -1;
    for (int step = 1; step <= count; ++step) {
        // With 4 entries and after = 2 the rows tried are 3, 0, 1, 2, so the starting row itself
        // comes last. An empty list never enters the loop, which keeps the remainder from dividing
        // by zero.
        const int row = ((after < 0 ? -1 : after) + step) % count;
        const QString& entry = m_entries.at(row);
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return row;
        // Only the first prefix match is remembered; the search goes on, as an equal entry further
        // round still wins.
        if (prefixMatch < 0 && entry.startsWith(text, Qt::CaseInsensitive))
            prefixMatch = row;
    }
    return prefixMatch;
}

int EntriesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant EntriesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case RawValueRole:
        return m_entries.at(index.row());
    default:
        return {};
    }
}

bool EntriesModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    const QString text = value.toString();
    // Setting the text a row already has succeeds without a signal.
    if (m_entries.at(index.row()) != text) {
        m_entries[index.row()] = text;
        emit dataChanged(index, index);
    }
    return true;
}

Qt::ItemFlags EntriesModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (!index.isValid())
        return flags;
    flags |= Qt::ItemNeverHasChildren;
    if (m_editable)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant EntriesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_heading;
    return QAbstractListModel::headerData(section, orientation, role);
}

bool EntriesModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // Row == Count() is allowed and appends. A count below 1 is refused because beginInsertRows
    // needs a last row not before the first.
    if (parent.isValid() || row < 0 || row > Count() || count < 1)
        return false;
    beginInsertRows({}, row, row + count - 1);
    m_entries.insert(row, count, QString());
    endInsertRows();
    return true;
}

bool EntriesModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > Count())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_entries.remove(row, count);
    endRemoveRows();
    return true;
}

QStringList SplitEntries(const QString& text)
{
    // Splitting an empty QString would give one empty piece, hence the separate case. A line feed
    // at the end does give an empty last entry.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

} // namespace tw::ui
