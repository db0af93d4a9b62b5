#pragma once
// CChart2D: the console's chart control, a child window that owns one chart
// of the chart layer (chart::ChartWidget) filling it. Each setter and getter
// is one call of the layer. The numbered set-up setters keep the numbers the
// chart view and the previews set them by, and give the look those ask: a
// time X axis, grid lines, axis lines, X labels, a rotated Y title shown,
// points of a given size, smooth lines and the marker line's width.
// Colours are COLORREF values (0x00BBGGRR); window points are in the
// control's coordinates. UI thread only.

#include "platform/chart/ChartTypes.h"

#include "base/Result.h"

#include <QStringList>
#include <QWidget>

class QPainter;

namespace tw::chart {
class ChartData;
class ChartWidget;
} // namespace tw::chart

namespace tw::charts {

class CChart2D : public QWidget {
public:
    explicit CChart2D(QWidget* parent = nullptr);

    // The chart as a visible child of `parent` over `rect`; false without a
    // parent.
    bool Create(const QRect& rect, QWidget* parent);

    // The look every chart of the console starts with: a line chart, fonts
    // "MS Sans Serif,8" but the header's, the time base, a time X axis with
    // labels, grid lines and axis lines, points of 6 pixels, the Y minimum
    // and a Y title along the axis.
    void SetStartUpLook(const QString& headerFont, qint64 timeBase, double yMin);

    int GetGraphLeft() const;
    int GetGraphTop() const;
    int GetGraphWidth() const;
    int GetGraphHeight() const;
    int GetPlotMarginLeft() const;
    int GetPlotMarginTop() const;
    int GetPlotMarginRight() const;
    int GetPlotMarginBottom() const;
    int GetGraphBorderWidth() const;
    double GetXAxisMin() const;
    double GetXAxisMax() const;
    void SetXAxisMin(double x);
    void SetXAxisMax(double x);
    chart::DataStyle GetMarkerStyle() const;
    void SetMarkerStyle(const chart::DataStyle& style);
    void SetMarkerX(double x);
    void SetMarkerShown(int shown);
    void SetXTitle(const QString& title);
    void SetYMaxDefault(int automatic);
    void SetProperty265(int value);
    void SetProperty20992(int value);
    QString GetSetLabel(int set) const;
    int Pick(const QPoint& point, chart::PickResult& result) const;
    double Map(const QPoint& point) const;
    void DrawToDC(QPainter& painter, const QRect& rect) const;
    void DrawToClipboard() const;
    // BMP.
    Status DrawToFile(const QString& path) const;
    Status SaveImageAsJpeg(const QString& path) const;
    Status SaveImageAsPng(const QString& path) const;

    double GetXMin() const;
    double GetXMax() const;
    void SetXMin(double x);
    void SetXMax(double x);
    void SetYMin(double y);
    void SetYMax(double y);
    void SetBackgroundColour(quint32 colour);
    void SetGraphColour(quint32 colour);
    void SetHeaderColour(quint32 colour);
    void SetFooterColour(quint32 colour);
    void SetLegendColour(quint32 colour);
    void SetDataAreaColour(quint32 colour);
    void SetData(const chart::ChartData* data);
    void SetLegendShown(int shown);
    void SetRepaint(int on);
    void SetHeaderBorderWidth(int width);
    void SetFooterBorderWidth(int width);
    void SetGraphBorderWidth(int width);
    void SetLegendBorderWidth(int width);
    void SetTimeBase(qint64 base);
    void SetYTitle(const QString& title);
    void SetXTimeFormat(const QString& format);
    void SetHeaderStrings(const QStringList& lines);
    void SetFooterStrings(const QStringList& lines);
    void SetProperty3600(int value);
    void SetProperty3614(int value);
    void SetProperty3615(int value);
    // A legend code of the settings (16 top, 32 bottom, 1 right, 2 left and
    // their corners); other codes put it at the bottom.
    void SetLegendPosition(quint32 position);
    void SetProperty17152(int value);
    void SetHeaderBorder(int style);
    void SetFooterBorder(int style);
    void SetLegendBorder(int style);
    void SetGraphBorder(int style);
    void SetProperty19200(int value);
    void SetProperty20225(int value);
    void SetProperty20480(int value);
    // 1 line, 5 area; others draw lines.
    void SetChartType(quint32 type);
    chart::DataStyle GetDataStyle(int set) const;
    void SetDataStyle(int set, const chart::DataStyle& style);
    void SetSetLabel(int set, const QString& label);
    // Fonts: 2048 axes, 2049 header, 2050 footer, 2051 legend; "face,size[,Bold]".
    void SetPropString(int property, const QString& text);

    chart::ChartWidget& Chart() { return *m_chart; }
    const chart::ChartWidget& Chart() const { return *m_chart; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    chart::ChartWidget* m_chart;
};

} // namespace tw::charts
