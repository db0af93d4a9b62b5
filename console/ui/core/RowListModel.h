#pragma once
// RowListModel<Row>: the base of a table model whose rows are one list of
// plain values (a Row compares with ==), taken anew as a whole: rows that
// stay and changed are announced in one dataChanged over every column, and
// rows are added or removed at the end with begin/end calls, never by a
// reset, so views keep their selection and scroll position over a refill.
// The derived model gives the columns and the data of a row. UI thread only.

#include <QAbstractTableModel>
#include <QList>

#include <algorithm>

namespace tw::ui {

template <typename Row> class RowListModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

protected:
    const QList<Row>& rows() const { return m_rows; }

    void refill(const QList<Row>& rows)
    {
        const qsizetype kept = std::min(rows.size(), m_rows.size());
        qsizetype firstChanged = -1;
        qsizetype lastChanged = -1;
        for (qsizetype row = 0; row < kept; ++row) {
            if (rows[row] == m_rows[row])
                continue;
            m_rows[row] = rows[row];
            if (firstChanged < 0)
                firstChanged = row;
            lastChanged = row;
        }
        if (firstChanged >= 0)
            emit dataChanged(index(int(firstChanged), 0), index(int(lastChanged), columnCount() - 1));

        if (rows.size() > m_rows.size()) {
            beginInsertRows({}, int(m_rows.size()), int(rows.size() - 1));
            m_rows.append(rows.mid(m_rows.size()));
            endInsertRows();
        } else if (rows.size() < m_rows.size()) {
            beginRemoveRows({}, int(rows.size()), int(m_rows.size() - 1));
            m_rows.resize(rows.size());
            endRemoveRows();
        }
    }

private:
    QList<Row> m_rows;
};

} // namespace tw::ui
