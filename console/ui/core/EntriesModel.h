#pragma once
// A list of text entries, one column, the rows of the console's pick lists
// and list boxes. The heading is column 0's header. Rows change through
// begin/end calls; a refill keeps the rows it can and sends one dataChanged
// for them, so views keep their selection and scroll position. A refill
// that moves entries to other rows is one layout change instead, and the
// views' selection and current row follow their entries to the rows they
// now have. A sorted model takes new entries in ascending order,
// case ignored, after the entries equal to them. Entries are editable in
// place only when the model is made editable. UI thread only.

#include <QAbstractListModel>
#include <QStringList>

namespace tw::ui {

class EntriesModel final : public QAbstractListModel {
public:
    explicit EntriesModel(QObject* parent = nullptr);

    void SetHeading(const QString& heading);
    void SetSorted(bool sorted) { m_sorted = sorted; }
    bool IsSorted() const { return m_sorted; }
    void SetEditable(bool editable) { m_editable = editable; }

    const QStringList& Entries() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }
    QString Entry(int row) const { return m_entries.value(row); }
    // Replaces every entry (the model's sort order does not apply).
    void SetEntries(const QStringList& entries);
    // Appends the text, or sorts it in when the model is sorted; the row
    // it went to.
    int AddEntry(const QString& text);
    // Inserts at the row (clamped to the rows there are); the row it went to.
    int InsertEntry(int row, const QString& text);
    // False for a row out of range.
    bool RemoveEntry(int row);
    // The first row, searching from the row after `after` (-1: from the
    // top) and wrapping round, whose entry begins with the text, case
    // ignored; an entry equal to the text is preferred to a longer one.
    // -1 when none does.
    int FindString(int after, const QString& text) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    // When a refill moves an entry to another row (rows from firstChanged
    // on differ, rows from kept on were added or are to go): takes the
    // entries in one layout change, the persistent indexes following their
    // texts. False, taking nothing, when none moves.
    bool MoveEntries(const QStringList& entries, int firstChanged, int kept);

    QStringList m_entries;
    QString m_heading;
    bool m_sorted = false;
    bool m_editable = false;
};

// Entries given as one text: split at every line feed, empty pieces kept;
// an empty text gives no entry.
QStringList SplitEntries(const QString& text);

} // namespace tw::ui
