/*
 * Divides a chart's rectangle among its parts by shrinking one remaining area. Compute sizes the
 * header and footer with TextBox and takes them off the top and bottom, then takes the legend off
 * one side; what is left is the graph, with the plot inside it. The order matters, since each part
 * is placed in the area the earlier ones left.
 */
#include "platform/chart/ChartLayout.h"

#include "platform/chart/BorderPainter.h"

#include <QFontMetrics>

#include <algorithm>

namespace tw::chart {
namespace chart_layout {

// The size of a box holding the lines in the font, border included.
QSize TextBox(const QStringList& lines, const QFont& font, const int border[2])
{
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    // A trial rectangle shows how much the border takes from both sides together; the width's
    // share serves for the height too. At 1 pixel a side, edge is 2 + 6 = 8, so the box is the
    // text's width + 14 by its line heights + 8.
    const QRect inside = InsideBorder(QRect(0, 0, 1000, 1000), border[0], border[1]);
    const int edge = (1000 - inside.width()) + 2 * ChartLayout::kBoxPadding;
    return { width + edge + 2 * ChartLayout::kBoxPadding, int(lines.size()) * metrics.lineSpacing() + edge };
}

} // namespace chart_layout

bool ChartLayout::IsVertical(LegendPosition position)
{
    // Bits 0 and 1 are right and left, so corners count as vertical: TopRight is 17 and 17 & 3 is
    // 1, while Top, 16, gives 0.
    return (int(position) & 3) != 0;
}

ChartLayout ChartLayout::Compute(const ChartLayoutInput& input)
{
    using chart_layout::TextBox;
    ChartLayout layout;
    QRect area = QRect(QPoint(0, 0), input.size).adjusted(kMargin, kMargin, -kMargin, -kMargin);

    if (!input.header.isEmpty()) {
        const QSize box = TextBox(input.header, input.headerFont, input.headerBorder);
        layout.header = QRect(area.left() + (area.width() - box.width()) / 2, area.top(), box.width(), box.height());
        // QRect's bottom() is the last row inside, hence the + 1: a header 20 high at 4 ends at
        // 23, and the area goes on at 28.
        area.setTop(layout.header.bottom() + 1 + kMargin);
    }
    if (!input.footer.isEmpty()) {
        const QSize box = TextBox(input.footer, input.footerFont, input.footerBorder);
        layout.footer = QRect(area.left() + (area.width() - box.width()) / 2, area.bottom() + 1 - box.height(),
            box.width(), box.height());
        area.setBottom(layout.footer.top() - 1 - kMargin);
    }

    if (input.legendShown && !input.legendLabels.isEmpty()) {
        const QFontMetrics metrics(input.legendFont);
        const int entryHeight = metrics.height() + 8;
        const QRect inside = InsideBorder(QRect(0, 0, 1000, 1000), input.legendBorder[0], input.legendBorder[1]);
        const int edge = 1000 - inside.width();
        const bool vertical = IsVertical(input.legendPosition);
        int width = 0;
        int height = 0;
        for (const QString& label : input.legendLabels) {
            const int entry = kLegendMarker + 12 + metrics.horizontalAdvance(label) + 12;
            width = vertical ? std::max(width, entry) : width + entry;
        }
        height = vertical ? int(input.legendLabels.size()) * entryHeight : entryHeight;
        width = std::min(width + edge + 2 * kBoxPadding, std::max(area.width(), 0));
        // The inner max keeps the height from going negative when header and footer have used up
        // the area.
        height = std::min(height + edge + 2 * kBoxPadding, std::max(area.height(), 0));
        const int code = int(input.legendPosition);
        // Centred both ways first; each position bit then overrides one direction, so Right stays
        // centred in height and BottomLeft (34 = 32 | 2) sets both.
        int left = area.left() + (area.width() - width) / 2;
        int top = area.top() + (area.height() - height) / 2;
        if (code & int(LegendPosition::Right))
            left = area.right() + 1 - width;
        if (code & int(LegendPosition::Left))
            left = area.left();
        if (code & int(LegendPosition::Top))
            top = area.top();
        if (code & int(LegendPosition::Bottom))
            top = area.bottom() + 1 - height;
        layout.legend = QRect(left, top, width, height);
        layout.legendInside = InsideBorder(layout.legend, input.legendBorder[0], input.legendBorder[1])
                                  .adjusted(kBoxPadding, kBoxPadding, -kBoxPadding, -kBoxPadding);
        // The sides are tested first, so a corner legend takes width only: TopRight narrows the
        // graph but leaves its height.
        if (vertical) {
            if (code & int(LegendPosition::Right))
                area.setRight(layout.legend.left() - 1 - kMargin);
            else
                area.setLeft(layout.legend.right() + 1 + kMargin);
        } else if (code & int(LegendPosition::Top)) {
            area.setTop(layout.legend.bottom() + 1 + kMargin);
        } else {
            area.setBottom(layout.legend.top() - 1 - kMargin);
        }
    }

    layout.graph = area;
    const QFontMetrics axis(input.axisFont);
    QRect plot = InsideBorder(area, input.graphBorder[0], input.graphBorder[1]);
    const int titleHeight = axis.height() + 4;
    const int left = (input.yTitle.isEmpty() ? 0 : titleHeight) + axis.horizontalAdvance(input.widestYLabel) + 10;
    const int bottom = axis.height() + 8 + (input.xTitle.isEmpty() ? 0 : titleHeight);
    const int right = axis.horizontalAdvance(input.widestXLabel) / 2 + 6;
    const int top = axis.height() / 2 + 6;
    plot.adjust(left, top, -right, -bottom);
    // Labels can use up a small chart. One pixel is kept because ChartWidget::Map divides by the
    // plot's width.
    if (plot.width() < 1)
        plot.setWidth(1);
    if (plot.height() < 1)
        plot.setHeight(1);
    layout.plot = plot;
    return layout;
}

} // namespace tw::chart
