/*
 * Collects cell texts column by column and lays them out as padded lines. Cells go in through
 * AddRow, which alone advances the row count; Format measures and pads just the rows counted.
 */
#include "console/core/TextTable.h"

#include <algorithm>

namespace tw {

// Members initialise in declaration order, m_titles last, so both sizes are read before titles is
// moved from.
CTextTable::CTextTable(QStringList titles)
    : m_columnCount(int(titles.size()))
    , m_values(titles.size())
    , m_titles(std::move(titles))
{
}

// Never shrinks below the rows already added, and leaves m_rowCount alone: reserved rows stay out
// of the output until AddRow fills them.
void CTextTable::SetRowCount(int rows)
{
    for (QStringList& column : m_values)
        column.resize(std::max(rows, m_rowCount));
}

int CTextTable::AddRow(const QStringList& values)
{
    for (int column = 0; column < m_columnCount; ++column) {
        QStringList& cells = m_values[column];
        if (cells.size() <= m_rowCount)
            cells.resize(m_rowCount + 1);
        cells[m_rowCount] = values.value(column);
    }
    return ++m_rowCount;
}

QStringList CTextTable::Format()
{
    QList<int> widths;
    for (int column = 0; column < m_columnCount; ++column) {
        qsizetype width = m_titles[column].size();
        for (int row = 0; row < m_rowCount; ++row)
            width = std::max(width, m_values[column][row].size());
        // The gap is part of the width, so padding produces it. Titles "Name" and "Id" over "ab"
        // and "100" give widths 6 and 3, hence nine dashes.
        widths.append(int(width) + (column + 1 < m_columnCount ? int(m_separator.size()) : 0));
    }
    auto line = [&](auto cellText) {
        QString text;
        for (int column = 0; column < m_columnCount; ++column)
            text += cellText(column).leftJustified(widths[column]);
        return text;
    };
    m_lines.clear();
    m_lines << line([this](int column) { return m_titles[column]; });
    m_lines << QString(m_lines.first().size(), u'-');
    for (int row = 0; row < m_rowCount; ++row)
        m_lines << line([this, row](int column) { return m_values[column][row]; });
    return m_lines;
}

} // namespace tw
