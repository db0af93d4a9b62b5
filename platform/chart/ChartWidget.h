#pragma once
// ChartWidget: one chart in a widget, drawn with Qt Charts. It shows the
// sets of a ChartData as lines or areas against a time X axis (x seconds
// after a base time, labels on whole minutes) and a Y axis with a fixed or
// automatic maximum, under a header and over a footer, with a legend in one
// of eight positions, boxes with ten border styles, a vertical marker line
// and a callout on a point.
//
// Qt Charts draws the series, axes, grid and legend markers; the widget
// draws the rest: header and footer boxes, borders, the legend's box, the
// marker line and the callout. A hole (y of ChartData::kHole or more) ends
// a line, and each run between holes is its own series while the legend
// keeps one entry per set. Series get at most four points per pixel column
// (PointReduction.h).
//
// The data is not owned: SetData hands it over and the caller keeps it
// alive and unchanged until the next SetData (or SetData(nullptr)); every
// SetData redraws, as a chart's data is handed over again after it changed.
// SetRepaint(false) holds the drawing until SetRepaint(true). Draw renders
// the same picture into any painter and rectangle (printing, images), and
// Pick and Map answer in the widget's coordinates for the picture drawn at
// its own size. UI thread only.

#include "platform/chart/ChartTypes.h"

#include "base/Result.h"

#include <QFont>
#include <QStringList>
#include <QWidget>

#include <memory>

class QImage;

namespace tw::chart {

class ChartData;

class ChartWidget : public QWidget {
public:
    explicit ChartWidget(QWidget* parent = nullptr);
    ~ChartWidget() override;

    void SetRepaint(bool on);

    void SetColour(ColourRole role, const QColor& colour);
    QColor Colour(ColourRole role) const;
    void SetFont(FontRole role, const QFont& font);
    // "face,size[,Bold]" (ChartFontText.h).
    void SetFontText(FontRole role, const QString& text);
    QFont Font(FontRole role) const;

    void SetHeaderStrings(const QStringList& lines);
    void SetFooterStrings(const QStringList& lines);
    QStringList HeaderStrings() const;
    QStringList FooterStrings() const;

    void SetLegendShown(bool shown);
    void SetLegendPosition(LegendPosition position);
    LegendPosition GetLegendPosition() const;

    // Style 0 to 9 (BorderStyle) and width in pixels of a box's border.
    void SetBorderStyle(Box box, int style);
    void SetBorderWidth(Box box, int width);
    int BorderWidth(Box box) const;

    void SetChartType(ChartType type);

    // The style and legend label of a set; sets beyond those set use the
    // layer's palette with solid lines of width 1 and circle points.
    DataStyle GetDataStyle(int set) const;
    void SetDataStyle(int set, const DataStyle& style);
    QString SetLabel(int set) const;
    void SetSetLabel(int set, const QString& label);

    // The base time (seconds since the epoch) of the x values, and the
    // strftime-style format of the X labels ("%H:%M" at first).
    void SetTimeBase(qint64 base);
    void SetXTimeFormat(const QString& format);

    // A fixed X range in seconds after the base; until both ends are set the
    // range covers the points in use.
    void SetXMin(double x);
    void SetXMax(double x);
    // The X range shown.
    double XAxisMin() const;
    double XAxisMax() const;

    void SetYMin(double y);
    // A fixed Y maximum; SetYMaxDefault(true) leaves it to the points.
    void SetYMax(double y);
    void SetYMaxDefault(bool automatic);

    // The look of the axes: time labels on X (else seconds after the base),
    // grid lines of each axis, the axis lines, the X labels and the Y title
    // shown, the point size of circle points and smooth (antialiased) lines.
    // All on at first, points of 5 pixels.
    void SetTimeAxis(bool on);
    void SetGridShown(Qt::Orientation axis, bool shown);
    void SetAxisLinesShown(bool shown);
    void SetXLabelsShown(bool shown);
    void SetYTitleShown(bool shown);
    void SetPointSize(int pixels);
    void SetAntialiased(bool on);

    void SetXTitle(const QString& title);
    void SetYTitle(const QString& title);

    // The vertical marker line at an x; an x of ChartData::kHole or more
    // hides it, as SetMarkerShown(false) does.
    void SetMarkerX(double x);
    void SetMarkerShown(bool shown);
    DataStyle MarkerStyle() const;
    void SetMarkerStyle(const DataStyle& style);

    void SetData(const ChartData* data);
    const ChartData* Data() const;

    // The graph area (inside the chart's margins, legend, header and footer)
    // and the plot area (inside the graph area's border and axis labels),
    // in widget coordinates.
    QRect GraphRect() const;
    QRect PlotRect() const;

    // The nearest point in use to a widget point: kPickPlot with the set and
    // point when the widget point is inside the plot area and a point is
    // shown, else kPickOutside.
    int Pick(const QPoint& point, PickResult& result) const;
    // The x value under a widget point.
    double Map(const QPoint& point) const;

    // The callout: text lines in a box of the system's tooltip colours and a
    // fixed-pitch font, hung at a point of a set.
    void ShowCallout(int set, int point, const QStringList& lines);
    void HideCallout();
    bool IsCalloutShown() const;
    void SetCalloutFont(const QFont& font);

    // The chart drawn into `rect` of the painter, as the widget would draw
    // itself at that size.
    void Draw(QPainter& painter, const QRect& rect) const;
    QImage ToImage(const QSize& size) const;
    void DrawToClipboard() const;
    // Images at the widget's size, each replacing the file whole: one that
    // cannot be written fails and leaves the old file. The errors name the
    // path.
    Status SaveBmp(const QString& path) const;
    Status SavePng(const QString& path) const;
    // Quality 80.
    Status SaveJpeg(const QString& path) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Status save(const QString& path, const char* format, int quality) const;
    void changed();

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace tw::chart
