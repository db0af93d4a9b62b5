#pragma once
// The order in which the console's list control sorts its rows by a column.
//
// Rows compare by the key of the sort column; with check boxes and column 0
// the checked rows come first. Equal keys fall back to the other columns in
// turn (column 0 without its check state), then to the rows' former
// positions compared as decimal text, so that the row from position 10
// comes before the one from position 9. Empty keys (no value or an empty
// text) come first, then numbers by value (NaN after all others), then the
// other keys: as QVariant compares them (texts by UTF-16 code unit), and
// keys of types that do not compare by their texts. Pure and thread-safe: the context
// of a sort is the rows object handed in.

#include <QString>
#include <QVariant>

namespace tw::ui {

// Below 0, 0 or above 0 as a sorts before, with or after b.
int CompareListKeys(const QVariant& a, const QVariant& b);
int CompareFormerPositions(int a, int b);

// Rows offers bool checked(int row), QVariant key(int row, int column) and
// int formerPosition(int row), unique per row.
// How rows equal in the sort column are ordered: by the other columns in
// turn, then by their former positions.
template <typename Rows> int CompareListTies(const Rows& rows, int a, int b, int column, int columnCount)
{
    for (int other = 0; other < columnCount; ++other) {
        if (other == column)
            continue;
        if (const int byOther = CompareListKeys(rows.key(a, other), rows.key(b, other)); byOther != 0)
            return byOther;
    }
    return CompareFormerPositions(rows.formerPosition(a), rows.formerPosition(b));
}

template <typename Rows>
int CompareListRows(const Rows& rows, int a, int b, int column, int columnCount, bool checkBoxes)
{
    if (checkBoxes && column == 0 && rows.checked(a) != rows.checked(b))
        return rows.checked(a) ? -1 : 1;
    if (const int byColumn = CompareListKeys(rows.key(a, column), rows.key(b, column)); byColumn != 0)
        return byColumn;
    return CompareListTies(rows, a, b, column, columnCount);
}

} // namespace tw::ui
