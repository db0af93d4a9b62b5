/*
 * Shows a format's rows to Qt views and keeps their persistent indexes on the right entries. The
 * model holds a snapshot of the last refresh: row and column counts, the entry number of each row
 * and the key texts by entry number. Refresh compares the live format with it, announces the
 * differences and takes a new snapshot, so it has to run after every change of the rows or shown
 * columns. FollowEntries matches old rows to new ones by entry number, and FollowKeys tries the
 * key texts for those left over. Cell data is not in the snapshot; data() reads it from the
 * format.
 */
#include "console/display/DisplayRowsModel.h"

#include "console/display/DspBaseFormat.h"
#include "console/display/DspCellCompare.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace tw::display {

DisplayRowsModel::DisplayRowsModel(const CDspBaseFormat& format, QObject* parent)
    : QAbstractTableModel(parent)
    , m_format(format)
    , m_rows(format.GetRowCount())
    , m_columns(format.GetShownColumnCount())
{
    m_entries.reserve(m_rows);
    for (int row = 0; row < m_rows; ++row)
        m_entries.append(EntryNumberOf(row));
    // The keys are read while the entries exist; once an entry has left the format, its texts can
    // no longer be asked for.
    RememberKeys();
}

void DisplayRowsModel::Refresh()
{
    const int rows = m_format.GetRowCount();
    const int columns = m_format.GetShownColumnCount();
    if (columns > m_columns) {
        // The count changes between the begin and end calls, as Qt requires, so a view that asks
        // in answer to either signal gets the matching number.
        beginInsertColumns(QModelIndex(), m_columns, columns - 1);
        m_columns = columns;
        endInsertColumns();
    } else if (columns < m_columns) {
        beginRemoveColumns(QModelIndex(), columns, m_columns - 1);
        m_columns = columns;
        endRemoveColumns();
    }
    // Rows come at the end before the entries move and go from the end after,
    // so that every row an entry moves to is a row of the model.
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    FollowEntries();
    if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // The titles are announced even when the count is the same, because other columns may now
    // stand at these places. The guards avoid a range that ends at -1 on an empty model.
    if (m_columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
    if (m_rows > 0 && m_columns > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

// The number is widened to 64 bits so that -1 for "no entry" cannot equal a 32-bit entry number.
qint64 DisplayRowsModel::EntryNumberOf(int row) const
{
    const CDspEntry* entry = m_format.GetRowEntry(row);
    return entry == nullptr ? -1 : qint64(entry->GetNumber());
}

QStringList DisplayRowsModel::KeyOf(int row) const
{
    QStringList key;
    const CDspEntry* entry = m_format.GetRowEntry(row);
    if (entry == nullptr)
        return key;
    // All columns of the format are walked, not just the shown ones, so a hidden key column still
    // counts towards the key. The texts are copied because they must outlast the entry.
    for (int column = 0; column < m_format.GetColumnCount(); ++column)
        if (const CDspColumn& format = m_format.GetColumn(column); format.IsKey() != 0)
            key.append(entry->GetCellText(format.GetCellIndex()).toString());
    return key;
}

void DisplayRowsModel::FollowEntries()
{
    const int rows = m_format.GetRowCount();
    const int kept = std::min<int>(rows, int(m_entries.size()));
    // Finds the first row whose entry differs. If old rows 5, 6, 7 become 5, 6, 7, 8, no kept row
    // differs, nothing has to move, and the layout signals are left out.
    int row = 0;
    while (row < kept && m_entries.at(row) == EntryNumberOf(row))
        ++row;
    // Only the entries a persistent index shows (the selection, the current
    // row) are looked for: a refresh of many rows with nothing selected costs
    // one pass over them.
    const QModelIndexList from = row < kept ? persistentIndexList() : QModelIndexList();
    if (!from.isEmpty()) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        // Several indexes can lie on one row, one for each selected cell, so the work is done by
        // row and the columns are put back at the end.
        QHash<int, int> rowOf; // old row -> new row, -1 gone
        QHash<qint64, int> numbered;
        for (const QModelIndex& index : from) {
            // Rows without an entry (-1) are not looked for; otherwise one empty row would be
            // matched to another.
            if (index.row() < m_entries.size() && m_entries.at(index.row()) >= 0)
                numbered.insert(m_entries.at(index.row()), -1);
            rowOf.insert(index.row(), -1);
        }
        QList<bool> claimed(rows, false);
        for (int at = 0; at < rows; ++at) {
            if (const auto found = numbered.find(EntryNumberOf(at)); found != numbered.end()) {
                *found = at;
                // A claimed row belongs to an entry that was found again, so FollowKeys must not
                // give it to a lost one.
                claimed[at] = true;
            }
        }
        bool lost = false;
        // With old entries 10, 11, 12, new entries 12, 10, 11 and the selection on row 1, entry 11
        // is found at 2 and row 1 maps to 2.
        for (auto old = rowOf.begin(); old != rowOf.end(); ++old) {
            if (old.key() < m_entries.size())
                *old = numbered.value(m_entries.at(old.key()), -1);
            lost = lost || *old < 0;
        }
        // Matching by key reads the key of every new row, so it is done only when an entry could
        // not be found by number.
        if (lost)
            FollowKeys(rowOf, claimed);
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& old : from) {
            const int now = rowOf.value(old.row(), -1);
            to.append(now < 0 ? QModelIndex() : index(now, old.column()));
        }
        // Qt wants persistent indexes changed between the two layout signals; an invalid index in
        // `to` drops the selection of a row that is gone.
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // The old numbers are overwritten only here, since the matching above, FollowKeys included,
    // still needs them.
    m_entries.resize(rows);
    for (int at = 0; at < rows; ++at)
        m_entries[at] = EntryNumberOf(at);
    RememberKeys();
}

void DisplayRowsModel::RememberKeys()
{
    // An entry's texts stay as made and every new entry takes a number above
    // the ones before, so only the entries numbered past the last keyed one
    // have their keys read: a refresh of many rows reads the few new ones.
    qint64 newest = m_lastKeyed;
    // m_lastKeyed stays as it was during the loop because rows come in display order, not number
    // order. With 5 keyed last and rows 8, 7, raising it at 8 would skip the key of 7.
    for (int at = 0; at < m_entries.size(); ++at) {
        const qint64 entry = m_entries.at(at);
        if (entry <= m_lastKeyed)
            continue;
        if (QStringList key = KeyOf(at); !key.isEmpty())
            m_keyOfEntry.insert(entry, std::move(key));
        newest = std::max(newest, entry);
    }
    m_lastKeyed = newest;
    // The keys of entries that are gone, dropped once they outnumber the rows.
    if (m_keyOfEntry.size() > 2 * m_entries.size() + 64) {
        // Ten rows allow 84 remembered keys (2 * 10 + 64) before the map is cut down to the
        // entries of the present rows.
        QHash<qint64, QStringList> kept;
        for (const qint64 entry : std::as_const(m_entries))
            if (const auto found = m_keyOfEntry.constFind(entry); found != m_keyOfEntry.cend())
                kept.insert(entry, *found);
        m_keyOfEntry.swap(kept);
    }
}

QStringList DisplayRowsModel::KeyAtLastRefresh(int row) const
{
    return row < m_entries.size() ? m_keyOfEntry.value(m_entries.at(row)) : QStringList();
}

// Works on two maps from key to row, one for the last refresh and one for now. If the lost old row
// 3 was the only one with its key, and new row 5 alone has that key and is unclaimed, 3 maps to 5.
// Rows that find no such partner keep their -1.
void DisplayRowsModel::FollowKeys(QHash<int, int>& rowOf, const QList<bool>& claimed) const
{
    // A key that two rows share names neither of them: such a key is left
    // out on both sides, so an index is never moved to a look-alike.
    constexpr int kShared = -2;
    const auto count = [](QHash<QStringList, int>& rows, const QStringList& key, int row) {
        if (key.isEmpty())
            return;
        const auto found = rows.find(key);
        if (found == rows.end())
            rows.insert(key, row);
        else
            *found = kShared;
    };
    // Every old row is counted, not just the lost ones, because a look-alike that nobody selected
    // makes the key ambiguous too.
    QHash<QStringList, int> before;
    for (int old = 0; old < m_entries.size(); ++old)
        count(before, KeyAtLastRefresh(old), old);
    QHash<QStringList, int> after;
    for (int at = 0; at < claimed.size(); ++at)
        count(after, KeyOf(at), at);
    for (auto old = rowOf.begin(); old != rowOf.end(); ++old) {
        if (*old >= 0 || old.key() >= m_entries.size())
            continue;
        const QStringList key = KeyAtLastRefresh(old.key());
        // A shared key holds -2 here and so equals no row number.
        if (key.isEmpty() || before.value(key) != old.key())
            continue;
        // A key that is absent (-1) and a shared one (-2) both fail the test for a row number
        // below.
        const int now = after.value(key, -1);
        if (now >= 0 && !claimed.at(now))
            *old = now;
    }
}

int DisplayRowsModel::rowCount(const QModelIndex& parent) const
{
    // The count of the last Refresh is given, not the format's present one, so views see it change
    // only along with the insert and remove signals. A table has no children, hence 0 under a
    // valid parent.
    return parent.isValid() ? 0 : m_rows;
}

int DisplayRowsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant DisplayRowsModel::data(const QModelIndex& index, int role) const
{
    // The index is checked against the model's own counts, but the format may have lost columns
    // since the last Refresh, so its column count is checked too. A row the format no longer has
    // yields empty text or no entry.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)
        || index.column() >= m_format.GetColumnCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return m_format.GetRowCellText(row, column).toString();
    // The type of the value follows the sort kind, so a proxy that sorts by this role compares
    // numbers as numbers: 9 comes before 10, which as text it would not.
    case ui::RawValueRole: {
        const int kind = m_format.GetColumn(column).GetSortKind();
        if (kind == kSortCellNumber) {
            const CDspCell* cell = m_format.GetRowCell(row, column);
            return cell == nullptr ? 0u : cell->GetNumber();
        }
        if (kind == kSortNumber)
            return QVariant::fromValue<qulonglong>(ReduceToNumber(m_format.GetRowCellText(row, column)));
        return m_format.GetRowCellText(row, column).toString();
    }
    case Qt::TextAlignmentRole: {
        static constexpr Qt::Alignment kAlign[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
        const int alignment = m_format.GetColumn(column).GetAlignment();
        return QVariant::fromValue(kAlign[alignment >= 0 && alignment <= 2 ? alignment : 0] | Qt::AlignVCenter);
    }
    case BackColourRole: {
        // The cell's own colour wins and -1 hands over to the row's colour; without an entry the
        // -1 itself is returned.
        const std::int32_t own = m_format.GetCellBackColour(row, column);
        const CDspEntry* entry = m_format.GetRowEntry(row);
        return own != -1 || entry == nullptr ? own : entry->GetBackColour();
    }
    case TextColourRole: {
        const std::int32_t own = m_format.GetCellTextColour(row, column);
        const CDspEntry* entry = m_format.GetRowEntry(row);
        return own != -1 || entry == nullptr ? own : entry->GetTextColour();
    }
    case EntryNumberRole: {
        const CDspEntry* entry = m_format.GetRowEntry(row);
        return entry == nullptr ? QVariant() : QVariant(entry->GetNumber());
    }
    default:
        return {};
    }
}

QVariant DisplayRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns
        || section >= m_format.GetColumnCount())
        return {};
    // A model column is used directly as a position in the format's column list, which relies on
    // the shown columns standing first there.
    return m_format.GetColumn(section).GetTitle();
}

} // namespace tw::display
