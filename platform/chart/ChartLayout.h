#pragma once
// Where the parts of a chart go in a rectangle of a given size: the header
// box at the top, the footer box at the bottom, the legend box at its
// position (corners keep to their side and corner), the graph area in what
// is left, and the plot area inside the graph's border and axis labels.
// Pure and thread-safe (font metrics only).

#include "platform/chart/ChartTypes.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

namespace tw::chart {

struct ChartLayoutInput {
    QSize size;
    QStringList header;
    QStringList footer;
    QFont headerFont;
    QFont footerFont;
    QFont legendFont;
    QFont axisFont;
    int headerBorder[2] = { 0, 1 }; // style, width
    int footerBorder[2] = { 0, 1 };
    int legendBorder[2] = { 0, 1 };
    int graphBorder[2] = { 0, 1 };
    bool legendShown = false;
    LegendPosition legendPosition = LegendPosition::Bottom;
    QStringList legendLabels; // one per set
    QString xTitle;
    QString yTitle;
    QString widestYLabel;
    QString widestXLabel;
};

struct ChartLayout {
    static constexpr int kMargin = 4;
    static constexpr int kBoxPadding = 3;
    static constexpr int kLegendMarker = 14;

    QRect header; // empty when there is no header
    QRect footer;
    QRect legend; // the legend's box with its border
    QRect legendInside; // where the legend markers and labels go
    QRect graph;
    QRect plot;

    static bool IsVertical(LegendPosition position);
    static ChartLayout Compute(const ChartLayoutInput& input);
};

} // namespace tw::chart
