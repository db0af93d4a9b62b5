#pragma once
// What the plotter, progress and radio cells draw, as geometry and colours,
// so that drawing only paints it. Colours are 0x00BBGGRR numbers. Pure.

#include <QLine>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace tw::grid {

// A plotted value's history: [0] ring position of the newest sample,
// [1] samples added so far, [2] and [3] the format's own, the ring from [4].
using PlotterHistory = QList<std::uint32_t>;

struct PlotterLines {
    int spacing = 0;
    QList<int> horizontal; // y of each grid line
    QList<int> vertical; // x of each grid line
    QList<QLine> samples; // newest at the right edge
};

// Grid spacing: a tenth of the cell height when above 3, else 4; the
// vertical lines scroll with the number of samples. Samples are clamped to
// lower..upper; no sample lines when the upper bound is 0 or below or the
// history holds no ring.
PlotterLines PlotterGeometry(const QRect& cell, std::int64_t lower, std::int64_t upper, const PlotterHistory& history);

inline constexpr std::uint32_t kPlotterGridColour = 0x006000; // RGB(0, 96, 0)
inline constexpr std::uint32_t kPlotterLineColour = 0x00FF00; // RGB(0, 255, 0)

struct ProgressColours {
    std::uint32_t bar = 0;
    std::uint32_t caption = 0;
    bool operator==(const ProgressColours&) const = default;
};
// The colour table's row for value / upper: the first whose threshold (70,
// 90, 100 percent) is at least the percentage, the last when none is, the
// first when the upper bound is 0.
ProgressColours ProgressTableColours(std::int64_t value, std::int64_t upper);
// The upper bound as the bar reads it: the sign bit cleared.
std::int64_t ProgressUpper(std::int64_t upper);
// The bar's part of the cell for the value within lower..upper, its right
// edge limited to the cell's.
QRect ProgressBarRect(const QRect& cell, std::int64_t value, std::int64_t lower, std::int64_t upper);
// The value with "," between groups of three digits.
QString ProgressCaption(std::int64_t value);

struct RadioChoiceBox {
    QRect glyph; // 12 x 12
    QRect text;
};
// The choices of a radio cell: its choice list split at CR and LF, empty
// pieces dropped.
QStringList RadioChoices(const QString& choiceList);
// The row height of the choices: font height plus leading, at least 12.
int RadioRowHeight(int fontHeightWithLeading);
// One below the other, or in one row (alignment "1").
QList<RadioChoiceBox> RadioLayout(const QRect& cell, const QList<int>& textWidths, int rowHeight, bool oneRow);
// The cell size the choices need, without the cell's borders.
QSize RadioSize(const QList<int>& textWidths, int rowHeight);

} // namespace tw::grid
