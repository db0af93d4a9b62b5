#pragma once
// CTextTable: rows of texts laid out as an aligned plain-text table. Each
// column is as wide as its title or its longest value, whichever is longer,
// plus two blanks between columns; the first line holds the titles, the
// second as many "-" as the first line has characters, then one line per row.

#include <QList>
#include <QStringList>

namespace tw {

class CTextTable {
public:
    explicit CTextTable(QStringList titles);

    // Makes room for that many rows.
    void SetRowCount(int rows);
    // Value j goes to column j (missing values are empty, extra ones
    // dropped); returns the new row count.
    int AddRow(const QStringList& values);
    QStringList Format();

private:
    int m_rowCount = 0;
    int m_columnCount;
    QString m_separator { QStringLiteral("  ") };
    QList<QStringList> m_values;
    QStringList m_lines;
    QStringList m_titles;
};

} // namespace tw
