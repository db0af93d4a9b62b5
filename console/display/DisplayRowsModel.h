#pragma once
// DisplayRowsModel: the displayed rows of a display format as a table model,
// one model column per shown column, in display order. The model copies no
// text: it answers from the format, converting a cell's text at the call.
// The format changes under it while a reply is parsed; Refresh then tells the
// views, with row and column insertions or removals and one dataChanged over
// the rows and columns that stay. It never resets. A row's persistent indexes
// (a view's selection and current row) follow its entry when a sort or a
// refresh moves the entry to another row. A reply makes its agent's entries
// anew, so an entry that is gone is followed to the one new row whose key
// columns have its texts, when no other row had or has them; otherwise its
// indexes become invalid, never left on another entry's row.
//
// Roles: DisplayRole the cell text; tw::ui::RawValueRole what sorting by the
// column compares (the cell number for sorting by cell number, the number of
// a "0-9" column, else the text); TextAlignmentRole the column's alignment;
// the colour roles below (Windows RGB, -1 none: the cell's own colour, else
// the row's).
//
// The format must outlive the model. UI thread only.

#include "console/ui/core/ItemRoles.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>

namespace tw::display {

class CDspBaseFormat;

class DisplayRowsModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        BackColourRole = ui::FirstModelRole,
        TextColourRole,
        EntryNumberRole,
    };

    explicit DisplayRowsModel(const CDspBaseFormat& format, QObject* parent = nullptr);

    // After the format's rows or shown columns changed.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The number of the row's entry, -1 when it has none.
    qint64 EntryNumberOf(int row) const;
    // The texts of the row's key columns, in column order; empty when the
    // format has no key column or the row no entry.
    QStringList KeyOf(int row) const;
    // Reads the keys of the entries numbered past the last keyed one.
    void RememberKeys();
    // The key texts of the row's entry at the last Refresh.
    QStringList KeyAtLastRefresh(int row) const;
    // Moves the persistent indexes to the rows their entries now have.
    void FollowEntries();
    // For the old rows of `rowOf` whose entries are gone (-1): the new row
    // with the same key texts, where one old row had them and one new row
    // not `claimed` by a kept entry has them.
    void FollowKeys(QHash<int, int>& rowOf, const QList<bool>& claimed) const;

    const CDspBaseFormat& m_format;
    int m_rows = 0;
    int m_columns = 0;
    QList<qint64> m_entries; // the entry number of each row at the last Refresh
    QHash<qint64, QStringList> m_keyOfEntry; // the key texts of the entries keyed
    qint64 m_lastKeyed = -1; // the highest entry number whose key was read
};

} // namespace tw::display
