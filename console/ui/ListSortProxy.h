#pragma once
// The sorting proxy of CColorListCtrl: sorts the source rows by the raw
// values of a column in the order of console/ui/core/ListSort.h, and keeps
// them sorted as the model changes. The positions the rows had when a sort
// was asked for are the last tie-break; rows that came later tie by their
// source row. UI thread only.

#include <QList>
#include <QSortFilterProxyModel>

namespace tw::ui {

class ListSortProxy final : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ListSortProxy(QObject* parent = nullptr);

    // Sorts by the column; with checkBoxes the check state of column 0
    // counts first when sorting by column 0. With an image order, column
    // 0's key is the place of the row's image index (ImageIndexRole) in
    // it, and images not in it come after all that are.
    void SortRows(
        int column, Qt::SortOrder order, bool checkBoxes, const QList<int>& imageOrder = {}, bool byImageOrder = false);

    // What the comparison reads, by source row.
    bool checked(int sourceRow) const;
    QVariant key(int sourceRow, int column) const;
    int formerPosition(int sourceRow) const;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void ForgetPositions();
    QVariant readKey(int sourceRow, int column) const;

    bool m_checkBoxes = false;
    bool m_byImageOrder = false;
    QList<int> m_imageOrder;
    QList<int> m_formerPositions; // by source row; empty when the rows changed since
    // While SortRows sorts: the sort column's keys by source row, read from
    // the model once, at the first comparison, instead of twice per
    // comparison. Not before the sort starts: a model's keys may follow the
    // order the sort sets.
    int m_keyColumn = -1;
    mutable QList<QVariant> m_keys;
};

} // namespace tw::ui
