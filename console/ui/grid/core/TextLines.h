#pragma once
// The line layout of an inactive edit cell, which keeps the line breaks of
// its value: CR, LF or CR LF end a line; with word break a line wider than
// the cell breaks after the last blank that fits (a word wider than the cell
// at its last fitting character); without it the line is cut at the last
// fitting character. A character is never split: a surrogate pair goes
// whole to one line. Pure; widths come from the caller's measure.

#include <QList>
#include <QString>

#include <functional>

namespace tw::grid {

struct TextLine {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TextLine&) const = default;
};

using MeasureText = std::function<int(QStringView)>;

QList<TextLine> ComputeLineBreaks(const QString& text, int width, bool wordBreak, const MeasureText& measure);

// How many lines a cell of `cellHeight` shows: one when a line is not less
// than the height minus a third of a line, else the full lines plus the one
// partly visible.
int VisibleLineCount(int cellHeight, int lineHeight);

enum class LineBlockAlign { Top, Centre, Bottom };
// How far the block of lines moves down in the cell; only when it is
// shorter than the cell.
int LineBlockOffset(int cellHeight, int textHeight, int externalLeading, LineBlockAlign align);

} // namespace tw::grid
