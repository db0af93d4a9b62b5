/*
 * Turns cell rectangles, values and text widths into grid lines, bar rectangles, colours, captions
 * and choice boxes, without keeping state between calls. The plotter reads its samples backwards
 * from a ring and places them one pixel apart from the right edge. The progress functions guard
 * against an empty or negative range before they divide. The radio functions share one row height,
 * and both count 18 pixels before each text and 4 between stacked rows, so a change in one must be
 * made in the other.
 */
#include "console/ui/grid/core/CellGeometry.h"

#include "common/text/NumberText.h"

#include <QRegularExpression>

#include <algorithm>

namespace tw::grid {

PlotterLines PlotterGeometry(const QRect& cell, std::int64_t lower, std::int64_t upper, const PlotterHistory& history)
{
    PlotterLines lines;
    const int height = cell.height();
    // Spacing is at least 4, so the modulo below is defined and both loops end: height 50 gives 5,
    // height 39 gives 4.
    lines.spacing = height / 10 > 3 ? height / 10 : 4;
    // Each sample moves the vertical lines one pixel left, in step with the sample lines: 7
    // samples at spacing 5 give offset 2.
    const int offset = history.size() >= 2 ? int(history[1] % std::uint32_t(lines.spacing)) : 0;
    for (int y = cell.top(); y <= cell.bottom(); y += lines.spacing)
        lines.horizontal.append(y);
    for (int x = cell.right() - offset; x >= cell.left(); x -= lines.spacing)
        lines.vertical.append(x);
    // Past this check the capacity is at least 1 and the upper bound positive, which the modulo
    // and division below need.
    if (upper <= 0 || history.size() < 5)
        return lines;
    const std::int64_t capacity = history.size() - 4;
    const std::int64_t points = std::min<std::int64_t>({ capacity, history[1], std::int64_t(cell.width()) });
    const std::int64_t newest = history[0] % capacity;
    // std::clamp requires its low bound not to exceed the high one.
    lower = std::min(lower, upper);
    for (std::int64_t i = 0; i < points; ++i) {
        // Adding the capacity keeps the index from going negative: capacity 10, newest 2 and i 3
        // give slot 9, which is history[13].
        const std::int64_t sample
            = std::clamp<std::int64_t>(history[4 + ((newest + capacity - i) % capacity)], lower, upper);
        const int h = int(std::int64_t(height - 1) * sample / upper);
        const int x = cell.right() - int(i);
        lines.samples.append(QLine(x, cell.bottom(), x, cell.bottom() - h - 2));
    }
    return lines;
}

std::int64_t ProgressUpper(std::int64_t upper)
{
    // The value is first cut to 32 bits, so -1 becomes 2147483647.
    return std::int64_t(std::uint32_t(upper) & 0x7FFFFFFFU);
}

ProgressColours ProgressTableColours(std::int64_t value, std::int64_t upper)
{
    struct Row {
        int threshold;
        ProgressColours colours;
    };
    // The numbers hold blue in the high byte, so 0x0000FF is red. The rows must stay in ascending
    // order, as the first match wins.
    constexpr Row kTable[] = {
        { 70, { 0x80FF80, 0x000000 } },
        { 90, { 0xFF8080, 0x000000 } },
        { 100, { 0x0000FF, 0xFFFFFF } },
    };
    if (upper <= 0)
        return kTable[0].colours;
    // The fraction is dropped before comparing: 709 of 1000 is 70.9, counts as 70 and still takes
    // the first row.
    const auto percent = std::int64_t(double(value) * 100.0 / double(upper));
    for (const Row& row : kTable)
        if (row.threshold >= percent)
            return row.colours;
    return kTable[std::size(kTable) - 1].colours;
}

QRect ProgressBarRect(const QRect& cell, std::int64_t value, std::int64_t lower, std::int64_t upper)
{
    const std::int64_t range = upper - lower;
    if (range <= 0 || value <= lower)
        return QRect(cell.topLeft(), QSize(0, cell.height()));
    // A cell 200 wide with value 30 in 10..50 gets 200 * 20 / 40 = 100 pixels.
    const std::int64_t width = std::min<std::int64_t>(cell.width() * (value - lower) / range, cell.width());
    return QRect(cell.topLeft(), QSize(int(width), cell.height()));
}

QString ProgressCaption(std::int64_t value)
{
    // FormatNumber is given 32 bits, so a larger magnitude is capped at 4294967295 instead of
    // wrapping, and the sign is added separately.
    const std::uint64_t magnitude = value < 0 ? std::uint64_t(-value) : std::uint64_t(value);
    const QString digits
        = QString::fromStdString(text::FormatNumber(std::uint32_t(std::min<std::uint64_t>(magnitude, 0xFFFFFFFFU))));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QStringList RadioChoices(const QString& choiceList)
{
    // CR LF splits twice and leaves an empty piece, which is skipped, so a choice can't be blank.
    return choiceList.split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts);
}

int RadioRowHeight(int fontHeightWithLeading)
{
    // 12 is the glyph's height, which keeps the centring in RadioLayout from going negative.
    return std::max(fontHeightWithLeading, 12);
}

QList<RadioChoiceBox> RadioLayout(const QRect& cell, const QList<int>& textWidths, int rowHeight, bool oneRow)
{
    QList<RadioChoiceBox> boxes;
    int x = cell.left();
    for (qsizetype i = 0; i < textWidths.size(); ++i) {
        RadioChoiceBox box;
        if (oneRow) {
            box.glyph = QRect(x + 3, cell.top() + (rowHeight - 12) / 2, 12, 12);
            box.text = QRect(x + 18, cell.top(), textWidths[i], rowHeight);
            // With a text 30 wide, the next choice starts 50 pixels further right.
            x += 18 + textWidths[i] + 2;
        } else {
            const int top = cell.top() + int(i) * (rowHeight + 4);
            box.glyph = QRect(cell.left() + 3, top + (rowHeight - 12) / 2, 12, 12);
            // A QRect built from two points includes both, hence the - 1 for the bottom.
            box.text = QRect(QPoint(cell.left() + 18, top), QPoint(cell.right(), top + rowHeight - 1));
        }
        boxes.append(box);
    }
    return boxes;
}

QSize RadioSize(const QList<int>& textWidths, int rowHeight)
{
    // Texts of 30 and 40 at row height 16 give 4 + 48 + 58 = 110 by 40.
    int width = 4;
    for (const int textWidth : textWidths)
        width += 18 + textWidth;
    return QSize(width, int(textWidths.size()) * (rowHeight + 4));
}

} // namespace tw::grid
