#pragma once
// CChartDataSet: what a chart asks of the display it draws: whether to chart
// every grid row or the selected ones, the code of the column whose values
// it plots, and the column titles and cell texts of the rows it charts, in
// the order the display chose them (CDspBaseFormat::CollectSelectedRows).
// A plain value; Clear empties the pairs only.

#include <QList>
#include <QPair>
#include <QString>

namespace tw::display {

class CChartDataSet final {
public:
    void Clear() { m_values.clear(); }
    void AddValue(const QString& title, const QString& text) { m_values.append({ title, text }); }
    // Column title and cell text.
    const QList<QPair<QString, QString>>& GetValues() const { return m_values; }

    bool IsAllRows() const { return m_bAllRows; }
    void SetAllRows(bool all) { m_bAllRows = all; }
    // Two letters; empty: no column plots.
    const QString& GetValueCode() const { return m_strValueCode; }
    void SetValueCode(const QString& code) { m_strValueCode = code; }

private:
    bool m_bAllRows = false;
    QString m_strValueCode;
    QList<QPair<QString, QString>> m_values;
};

} // namespace tw::display
