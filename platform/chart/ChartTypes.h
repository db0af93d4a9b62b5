#pragma once
// The values a chart is set up with: colours, boxes and their borders,
// legend positions, chart types, the style of a data set and the answer of
// a pick. The numbers are the chart layer's own and are kept in settings
// and chart files, so they never change.

#include <QColor>

namespace tw::chart {

// The six colours of a chart.
enum class ColourRole { Background, Graph, Header, Footer, Legend, DataArea };

// The four boxes that carry a border.
enum class Box { Graph, Header, Footer, Legend };

// Border styles, in the order the border lists show them.
enum class BorderStyle {
    None = 0,
    Out3D = 1,
    In3D = 2,
    Shadow = 3,
    Plain = 4,
    EtchedIn = 5,
    EtchedOut = 6,
    FrameIn = 7,
    FrameOut = 8,
    Bevel = 9,
};
constexpr int kBorderStyleCount = 10;

// The text the border lists show for a style; empty outside 0 to 9.
const char* BorderStyleName(int style);

// Legend positions: bit 4 top, bit 5 bottom, bit 0 right, bit 1 left.
enum class LegendPosition {
    Right = 1,
    Left = 2,
    Top = 16,
    TopRight = 17,
    TopLeft = 18,
    Bottom = 32,
    BottomRight = 33,
    BottomLeft = 34,
};

// Chart types: lines, or areas filled down to the X axis.
enum class ChartType { Line = 1, Area = 5 };

// The fonts of a chart.
enum class FontRole { Axis, Header, Footer, Legend };

// Line patterns and point styles of a data set or the marker line.
enum LinePattern { kNoLine = 1, kSolidLine = 2, kDashedLine = 5 };
enum PointStyle { kNoPoint = 1, kCirclePoint = 5 };

struct DataStyle {
    int linePattern = kSolidLine;
    QColor colour;
    int lineWidth = 1;
    int pointStyle = kCirclePoint;
    bool operator==(const DataStyle&) const = default;
};

// What Pick answers for a window point: inside the plot area, or elsewhere.
enum PickRegion { kPickOutside = 0, kPickPlot = -100 };

struct PickResult {
    int set = -1;
    int point = -1;
    // Distance in pixels from the window point to the picked point.
    double distance = 0.0;
};

} // namespace tw::chart
