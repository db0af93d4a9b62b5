/*
 * Presents one chart widget of the layer below as a console control and turns the callers'
 * conventions into that widget's own. Integers become flags, COLORREF values become Qt colours,
 * and numbered properties become named settings. The constructor makes the inner chart, so setters
 * work before Create gives the control its parent and place; afterwards resizeEvent keeps the
 * chart filling the control. Settings are held by the inner chart and not here, so getters read
 * back what the layer reports. SetStartUpLook is built from the same setters callers use, and
 * later calls override it.
 */
#include "console/charts/ui/CChart2D.h"
#include "console/ui/ColorRef.h"

#include "platform/chart/ChartWidget.h"

#include <QResizeEvent>

namespace tw::charts {

using chart::Box;
using chart::ColourRole;
using chart::FontRole;

// The chart is a child of this widget, so Qt deletes it with the control and m_chart needs no
// delete.
CChart2D::CChart2D(QWidget* parent)
    : QWidget(parent)
    , m_chart(new chart::ChartWidget(this))
{
}

bool CChart2D::Create(const QRect& rect, QWidget* parent)
{
    if (parent == nullptr)
        return false;
    // The parent comes first because the geometry is relative to it. A change of parent hides a
    // widget, hence the show() at the end.
    setParent(parent);
    setGeometry(rect);
    show();
    return true;
}

void CChart2D::SetStartUpLook(const QString& headerFont, qint64 timeBase, double yMin)
{
    SetChartType(1);
    SetPropString(2048, QStringLiteral("MS Sans Serif,8"));
    SetPropString(2050, QStringLiteral("MS Sans Serif,8"));
    SetPropString(2049, headerFont);
    SetPropString(2051, QStringLiteral("MS Sans Serif,8"));
    SetTimeBase(timeBase);
    // The numbered setters do not read their value alike: 3600 needs exactly 1, 19200 and 20225
    // need exactly 2, while 20480, 3614 and 3615 take any nonzero value as on.
    SetProperty3600(1);
    SetProperty20480(1);
    SetProperty17152(3);
    SetProperty19200(2);
    SetYMin(yMin);
    SetProperty3614(1);
    SetProperty3615(1);
    SetProperty20225(2);
}

void CChart2D::resizeEvent(QResizeEvent* event)
{
    // No layout manages the inner chart, so without this line it would keep its old size when the
    // control is resized.
    m_chart->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

int CChart2D::GetGraphLeft() const
{
    return m_chart->GraphRect().left();
}
int CChart2D::GetGraphTop() const
{
    return m_chart->GraphRect().top();
}
int CChart2D::GetGraphWidth() const
{
    return m_chart->GraphRect().width();
}
int CChart2D::GetGraphHeight() const
{
    return m_chart->GraphRect().height();
}
// The margins are distances between the edges of the graph and the plot, so they do not depend on
// where the graph lies in the control.
int CChart2D::GetPlotMarginLeft() const
{
    return m_chart->PlotRect().left() - m_chart->GraphRect().left();
}
int CChart2D::GetPlotMarginTop() const
{
    return m_chart->PlotRect().top() - m_chart->GraphRect().top();
}
// Right and bottom subtract the other way round from left and top, so that a plot inside the graph
// gives positive margins: a graph edge at 209 and a plot edge at 189 give 20.
int CChart2D::GetPlotMarginRight() const
{
    return m_chart->GraphRect().right() - m_chart->PlotRect().right();
}
int CChart2D::GetPlotMarginBottom() const
{
    return m_chart->GraphRect().bottom() - m_chart->PlotRect().bottom();
}
int CChart2D::GetGraphBorderWidth() const
{
    return m_chart->BorderWidth(Box::Graph);
}
double CChart2D::GetXAxisMin() const
{
    return m_chart->XAxisMin();
}
double CChart2D::GetXAxisMax() const
{
    return m_chart->XAxisMax();
}
// Sets the same limit as SetXMin; the two names are interchangeable, as are the pairs for the
// maximum and for the getters.
void CChart2D::SetXAxisMin(double x)
{
    m_chart->SetXMin(x);
}
void CChart2D::SetXAxisMax(double x)
{
    m_chart->SetXMax(x);
}
chart::DataStyle CChart2D::GetMarkerStyle() const
{
    return m_chart->MarkerStyle();
}
void CChart2D::SetMarkerStyle(const chart::DataStyle& style)
{
    m_chart->SetMarkerStyle(style);
}
void CChart2D::SetMarkerX(double x)
{
    m_chart->SetMarkerX(x);
}
void CChart2D::SetMarkerShown(int shown)
{
    m_chart->SetMarkerShown(shown != 0);
}
void CChart2D::SetXTitle(const QString& title)
{
    m_chart->SetXTitle(title);
}
void CChart2D::SetYMaxDefault(int automatic)
{
    m_chart->SetYMaxDefault(automatic != 0);
}
// Smooth lines.
void CChart2D::SetProperty265(int value)
{
    m_chart->SetAntialiased(value != 0);
}

void CChart2D::SetProperty20992(int value)
{
    // The marker line's width.
    chart::DataStyle marker = m_chart->MarkerStyle();
    // Only the width changes in the copy, so the marker keeps its pattern and colour. A later
    // SetMarkerStyle replaces the width too, so callers should start from GetMarkerStyle.
    marker.lineWidth = value;
    m_chart->SetMarkerStyle(marker);
}

QString CChart2D::GetSetLabel(int set) const
{
    return m_chart->SetLabel(set);
}
int CChart2D::Pick(const QPoint& point, chart::PickResult& result) const
{
    // The chart starts at (0, 0) of the control, so the point needs no translation; the same holds
    // for Map.
    return m_chart->Pick(point, result);
}
double CChart2D::Map(const QPoint& point) const
{
    return m_chart->Map(point);
}
void CChart2D::DrawToDC(QPainter& painter, const QRect& rect) const
{
    m_chart->Draw(painter, rect);
}
void CChart2D::DrawToClipboard() const
{
    m_chart->DrawToClipboard();
}
Status CChart2D::DrawToFile(const QString& path) const
{
    // The image format follows from the method chosen, and the path is passed on as given.
    return m_chart->SaveBmp(path);
}
Status CChart2D::SaveImageAsJpeg(const QString& path) const
{
    return m_chart->SaveJpeg(path);
}
Status CChart2D::SaveImageAsPng(const QString& path) const
{
    return m_chart->SavePng(path);
}

double CChart2D::GetXMin() const
{
    return m_chart->XAxisMin();
}
double CChart2D::GetXMax() const
{
    return m_chart->XAxisMax();
}
void CChart2D::SetXMin(double x)
{
    m_chart->SetXMin(x);
}
void CChart2D::SetXMax(double x)
{
    m_chart->SetXMax(x);
}
void CChart2D::SetYMin(double y)
{
    m_chart->SetYMin(y);
}
void CChart2D::SetYMax(double y)
{
    m_chart->SetYMax(y);
}
void CChart2D::SetBackgroundColour(quint32 colour)
{
    // The low byte is red: 0xCCBBAA means red 0xAA, green 0xBB and blue 0xCC. Passing an
    // RGB-ordered number would swap red and blue.
    m_chart->SetColour(ColourRole::Background, ui::FromColorRef(colour));
}
void CChart2D::SetGraphColour(quint32 colour)
{
    m_chart->SetColour(ColourRole::Graph, ui::FromColorRef(colour));
}
void CChart2D::SetHeaderColour(quint32 colour)
{
    m_chart->SetColour(ColourRole::Header, ui::FromColorRef(colour));
}
void CChart2D::SetFooterColour(quint32 colour)
{
    m_chart->SetColour(ColourRole::Footer, ui::FromColorRef(colour));
}
void CChart2D::SetLegendColour(quint32 colour)
{
    m_chart->SetColour(ColourRole::Legend, ui::FromColorRef(colour));
}
void CChart2D::SetDataAreaColour(quint32 colour)
{
    m_chart->SetColour(ColourRole::DataArea, ui::FromColorRef(colour));
}
void CChart2D::SetData(const chart::ChartData* data)
{
    // A plain pointer goes to the chart and the caller keeps the data. CChartPreview, for one,
    // passes nullptr here before it destroys its data.
    m_chart->SetData(data);
}
void CChart2D::SetLegendShown(int shown)
{
    m_chart->SetLegendShown(shown != 0);
}
void CChart2D::SetRepaint(int on)
{
    // Callers pass 0 before a run of changes and 1 after it; a return between the two would leave
    // the flag at 0.
    m_chart->SetRepaint(on != 0);
}
void CChart2D::SetHeaderBorderWidth(int width)
{
    m_chart->SetBorderWidth(Box::Header, width);
}
void CChart2D::SetFooterBorderWidth(int width)
{
    m_chart->SetBorderWidth(Box::Footer, width);
}
void CChart2D::SetGraphBorderWidth(int width)
{
    m_chart->SetBorderWidth(Box::Graph, width);
}
void CChart2D::SetLegendBorderWidth(int width)
{
    m_chart->SetBorderWidth(Box::Legend, width);
}
void CChart2D::SetTimeBase(qint64 base)
{
    m_chart->SetTimeBase(base);
}
void CChart2D::SetYTitle(const QString& title)
{
    m_chart->SetYTitle(title);
}
void CChart2D::SetXTimeFormat(const QString& format)
{
    m_chart->SetXTimeFormat(format);
}
void CChart2D::SetHeaderStrings(const QStringList& lines)
{
    m_chart->SetHeaderStrings(lines);
}
void CChart2D::SetFooterStrings(const QStringList& lines)
{
    m_chart->SetFooterStrings(lines);
}
// 1: the X labels are times.
void CChart2D::SetProperty3600(int value)
{
    m_chart->SetTimeAxis(value == 1);
}
// Grid lines across the Y axis and across the X axis.
void CChart2D::SetProperty3614(int value)
{
    m_chart->SetGridShown(Qt::Vertical, value != 0);
}
void CChart2D::SetProperty3615(int value)
{
    m_chart->SetGridShown(Qt::Horizontal, value != 0);
}

void CChart2D::SetLegendPosition(quint32 position)
{
    using chart::LegendPosition;
    // Only listed codes are cast to the enum. Corners are sums, such as 17 = 16 + 1 for top right
    // and 34 = 32 + 2 for bottom left; 0, 3 or 48 fall to the bottom.
    switch (position) {
    case 1:
    case 2:
    case 16:
    case 17:
    case 18:
    case 32:
    case 33:
    case 34:
        m_chart->SetLegendPosition(LegendPosition(position));
        break;
    default:
        m_chart->SetLegendPosition(LegendPosition::Bottom);
        break;
    }
}

// Half the size of the data points in pixels.
void CChart2D::SetProperty17152(int value)
{
    // The layer takes the full size, so the start-up value 3 gives points of 6 pixels.
    m_chart->SetPointSize(2 * value);
}
void CChart2D::SetHeaderBorder(int style)
{
    m_chart->SetBorderStyle(Box::Header, style);
}
void CChart2D::SetFooterBorder(int style)
{
    m_chart->SetBorderStyle(Box::Footer, style);
}
void CChart2D::SetLegendBorder(int style)
{
    m_chart->SetBorderStyle(Box::Legend, style);
}
void CChart2D::SetGraphBorder(int style)
{
    m_chart->SetBorderStyle(Box::Graph, style);
}
// 2: the X axis labelled.
void CChart2D::SetProperty19200(int value)
{
    m_chart->SetXLabelsShown(value == 2);
}
// 2: the Y title shown, rotated along the axis.
void CChart2D::SetProperty20225(int value)
{
    m_chart->SetYTitleShown(value == 2);
}
// The axis lines.
void CChart2D::SetProperty20480(int value)
{
    m_chart->SetAxisLinesShown(value != 0);
}

void CChart2D::SetChartType(quint32 type)
{
    // Type 5 alone selects the area chart; 0 or an unknown code gives lines and is not reported.
    m_chart->SetChartType(type == 5 ? chart::ChartType::Area : chart::ChartType::Line);
}

chart::DataStyle CChart2D::GetDataStyle(int set) const
{
    return m_chart->GetDataStyle(set);
}
void CChart2D::SetDataStyle(int set, const chart::DataStyle& style)
{
    m_chart->SetDataStyle(set, style);
}
void CChart2D::SetSetLabel(int set, const QString& label)
{
    m_chart->SetSetLabel(set, label);
}

void CChart2D::SetPropString(int property, const QString& text)
{
    // The order of this table is the order of the property numbers: 2048 gives index 0, the axes,
    // and 2051 gives index 3, the legend. The range check keeps the index inside it, and other
    // numbers are ignored silently.
    static constexpr FontRole kRoles[] { FontRole::Axis, FontRole::Header, FontRole::Footer, FontRole::Legend };
    if (property >= 2048 && property <= 2051)
        m_chart->SetFontText(kRoles[property - 2048], text);
}

} // namespace tw::charts
