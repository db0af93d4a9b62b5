/*
 * Splits a cell's text into lines given as start and length within the original string, and works
 * out how many fit and where the block begins. ComputeLineBreaks cuts the text at its line ends
 * and passes each piece to BreakLine, which wraps or trims it with the help of FittingLength.
 * Widths come only from the caller's measure function.
 */
#include "console/ui/grid/core/TextLines.h"

namespace tw::grid {

namespace TextLinesDetail {

// The longest prefix of `line` from `start` that fits, at least one
// character; a surrogate pair stays whole on one side of the cut.
qsizetype FittingLength(QStringView line, int width, const MeasureText& measure)
{
    // The line must not be empty, which BreakLine checks before calling. The prefix shrinks one
    // code unit at a time and is measured at each step.
    qsizetype length = line.size();
    while (length > 1 && measure(line.left(length)) > width)
        --length;
    // A cut inside a surrogate pair moves back by one, but forward when the length is 1, since a
    // length of 0 would stop BreakLine from advancing.
    if (length < line.size() && line[length - 1].isHighSurrogate() && line[length].isLowSurrogate())
        length += length == 1 ? 1 : -1;
    return length;
}

void BreakLine(const QString& text, qsizetype start, qsizetype end, int width, bool wordBreak,
    const MeasureText& measure, QList<TextLine>& lines)
{
    if (!wordBreak) {
        const QStringView whole = QStringView(text).mid(start, end - start);
        const qsizetype length = whole.isEmpty() ? 0 : FittingLength(whole, width, measure);
        lines.append({ start, length });
        return;
    }
    do {
        const QStringView rest = QStringView(text).mid(start, end - start);
        if (rest.isEmpty() || measure(rest) <= width) {
            lines.append({ start, rest.size() });
            return;
        }
        const qsizetype fits = FittingLength(rest, width, measure);
        qsizetype cut = fits;
        // One character past the fit is included, so a word that fills the width exactly still
        // breaks at its blank: "ab cd" with room for two characters gives "ab" and "cd". A blank
        // at position 0 is ignored because it would give an empty line.
        const qsizetype blank = rest.left(fits + 1).lastIndexOf(QLatin1Char(' '));
        if (blank > 0)
            cut = blank;
        lines.append({ start, cut });
        start += cut;
        // Blanks at the break belong to neither line, and if they reach the end no extra line
        // follows.
        while (start < end && text[start] == QLatin1Char(' '))
            ++start;
    } while (start < end);
}

} // namespace TextLinesDetail

QList<TextLine> ComputeLineBreaks(const QString& text, int width, bool wordBreak, const MeasureText& measure)
{
    QList<TextLine> lines;
    qsizetype start = 0;
    // Including start == size gives empty text one empty line, and text ending in a line break a
    // last empty one.
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\r') && text[end] != QLatin1Char('\n'))
            ++end;
        TextLinesDetail::BreakLine(text, start, end, width, wordBreak, measure, lines);
        if (end >= text.size())
            break;
        start = end
            + ((text[end] == QLatin1Char('\r') && end + 1 < text.size() && text[end + 1] == QLatin1Char('\n')) ? 2 : 1);
    }
    return lines;
}

int VisibleLineCount(int cellHeight, int lineHeight)
{
    if (lineHeight <= 0)
        return 0;
    // At cell height 20, line height 16 reaches 20 - 5 = 15 and gives one line, while 14 stays
    // below 20 - 4 = 16 and gives 1 + 1 = 2.
    if (lineHeight >= cellHeight - lineHeight / 3)
        return 1;
    return cellHeight / lineHeight + (cellHeight % lineHeight != 0 ? 1 : 0);
}

int LineBlockOffset(int cellHeight, int textHeight, int externalLeading, LineBlockAlign align)
{
    if (textHeight >= cellHeight)
        return 0;
    switch (align) {
    case LineBlockAlign::Centre:
        // Cell 40, text 20 and leading 2 give an offset of 11.
        return (cellHeight + externalLeading - textHeight) / 2;
    case LineBlockAlign::Bottom:
        return cellHeight - textHeight;
    case LineBlockAlign::Top:
        break;
    }
    return 0;
}

} // namespace tw::grid
