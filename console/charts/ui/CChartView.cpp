/*
 * Sets up the chart control of a chart view, applies the settings to it and keeps its time axis
 * and footer in step. Create must succeed before ApplyChartDefn or UpdateTimeAxis, which use the
 * control unchecked. X values are seconds after m_tBase, so absolute times are converted by
 * subtracting or adding it. ApplyChartDefn takes the footer's dates from the chart's X range, and
 * for a live chart UpdateTimeAxis then sets both from the clock. Footer text passes through
 * UpdateFooter, which joins the date range and the note.
 */
#include "console/charts/ui/CChartView.h"

#include "console/base/Clock.h"
#include "console/charts/ui/ChartLook.h"
#include "console/ui/ColorRef.h"
#include "platform/chart/ChartWidget.h"

#include <QFont>
#include <QLocale>
#include <QMdiSubWindow>
#include <QResizeEvent>

#include <algorithm>

namespace tw::charts {
namespace cchart_view {

// The time of an X value, whole seconds after the base time. A chart file's
// X values may lie past any time a 64-bit count of seconds holds, and such a
// double converts to no integer: they are held at 2^53 seconds either side
// of the base, some 285 million years, where a double still holds every
// whole second.
qint64 timeOfX(double x, qint64 base)
{
    constexpr double kMostSeconds = 9007199254740992.0;
    return base + qint64(std::clamp(x, -kMostSeconds, kMostSeconds));
}

} // namespace cchart_view

CChartView::CChartView(const ChartViewServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_chartDefn(services.settings)
{
    const qint64 now = services.clock.now().toSecsSinceEpoch();
    // Rounds the base down to a whole minute, so 1000 becomes 960 and whole minutes on the axis
    // are multiples of 60.
    m_tBase = now - now % 60;
}

CChartView::~CChartView() = default;

bool CChartView::Create()
{
    m_wndChart = new CChart2D(this);
    if (!m_wndChart->Create(rect(), this))
        return false;
    CChart2D& chart = *m_wndChart;
    chart.SetRepaint(0);
    chart.SetStartUpLook(QStringLiteral("Arial,14,Bold"), m_tBase, m_dYMin);
    chart.SetGraphBorder(3);
    chart.SetGraphBorderWidth(5);
    chart.SetProperty265(1);
    chart.SetYTitle(QStringLiteral("Data Column"));
    chart.SetBackgroundColour(0xCCBBAA);
    chart.SetGraphColour(0xDDCCBB);
    chart.SetDataAreaColour(0xFFFFFF);
    chart.SetLegendPosition(32);
    chart.SetLegendBorder(3);
    chart.SetLegendBorderWidth(5);
    chart.SetLegendColour(0xFFFFFF);
    // The untouched styles are kept because ApplyChartDefn starts from them each time; a line or
    // point hidden by one call can then return in the next.
    for (int set = 0; set < kDataSets; ++set)
        m_styles[std::size_t(set)] = chart.GetDataStyle(set);
    chart.SetProperty20992(2);
    // The marker is switched on but placed at the hole value, so it has no real X until one is
    // set.
    chart.SetMarkerX(chart::ChartData::kHole);
    chart.SetMarkerShown(1);
    // Read after the width was set to 2, so that writing the style back keeps that width.
    chart::DataStyle marker = chart.GetMarkerStyle();
    marker.linePattern = chart::kSolidLine;
    marker.colour = ui::FromColorRef(255);
    chart.SetMarkerStyle(marker);
    // The callout's fixed-pitch face, the first of these the system has.
    QFont tipFont;
    tipFont.setFamilies({ QStringLiteral("Andale Mono"), QStringLiteral("Verdana"), QStringLiteral("Courier New") });
    tipFont.setStyleHint(QFont::Monospace);
    tipFont.setPixelSize(12);
    chart.Chart().SetCalloutFont(tipFont);
    chart.SetRepaint(1);
    return true;
}

void CChartView::resizeEvent(QResizeEvent* event)
{
    // Qt can deliver a resize before Create has made the control.
    if (m_wndChart != nullptr)
        m_wndChart->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

void CChartView::ApplyChartDefn(bool, bool, bool fileChart)
{
    CChart2D& chart = *m_wndChart;
    const CChartDefn& defn = m_chartDefn;
    chart.SetRepaint(0);
    ApplyChartLook(defn, chart);

    chart.SetHeaderStrings(defn.GetHeaderVisible() ? QStringList { defn.GetDisplayTitle() } : QStringList());
    if (defn.GetFooterVisible()) {
        SetFooterTimeRange(
            cchart_view::timeOfX(chart.GetXAxisMin(), m_tBase), cchart_view::timeOfX(chart.GetXAxisMax(), m_tBase));
    } else {
        m_strFooterRange.clear();
        chart.SetFooterStrings({});
    }
    if (!fileChart) {
        for (int set = 0; set < defn.GetDataSetCount(); ++set) {
            const QString label = defn.GetSetLabel(set);
            chart.SetSetLabel(set, label);
            // Pads the list with empty labels until the index exists; entries beyond the current
            // data sets stay as they were.
            while (m_arrLabels.size() <= set)
                m_arrLabels.append(QString());
            m_arrLabels[set] = label;
        }
        m_nTimeFrameSecs = defn.GetTimeFrameSeconds();
        UpdateTimeAxis();
    }
    // A maximum of 0 stands for the chart's own default, so 0 cannot be set as a fixed limit.
    if (defn.GetYMax() != 0)
        chart.SetYMax(double(defn.GetYMax()));
    else
        chart.SetYMaxDefault(1);
    for (int set = 0; set < kDataSets; ++set) {
        chart::DataStyle style = m_styles[std::size_t(set)];
        if (!defn.ShowLines())
            style.linePattern = chart::kNoLine;
        if (!defn.ShowPoints())
            style.pointStyle = chart::kNoPoint;
        style.lineWidth = style.linePattern == chart::kSolidLine ? std::max(int(defn.GetThickness()), 1) : 1;
        chart.SetDataStyle(set, style);
    }
    chart.SetRepaint(1);
}

void CChartView::UpdateTimeAxis()
{
    const qint64 now = m_services.clock.now().toSecsSinceEpoch();
    qint64 a = now - m_tBase;
    // Goes to the next whole minute, and a full minute on when already at one: 125 and 120 both
    // give 180. The double remainder keeps this right below zero, where -5 gives 0.
    a = a + 60 - (a % 60 + 60) % 60;
    m_wndChart->SetXMin(double(a - m_nTimeFrameSecs));
    m_wndChart->SetXMax(double(a));
    // The footer uses the actual time and not the rounded end of the axis, so it does not name
    // tomorrow just before midnight.
    SetFooterTimeRange(now - m_nTimeFrameSecs, now);
}

void CChartView::SetFooterTimeRange(qint64 start, qint64 end)
{
    if (!m_chartDefn.GetFooterVisible())
        return;
    // The dates are in local time, so an hour's range ending at 00:30 spans two days and shows
    // both.
    const QDate first = QDateTime::fromSecsSinceEpoch(start).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(end).date();
    const QLocale locale;
    m_strFooterRange = first == last
        ? locale.toString(first, QLocale::LongFormat)
        : QStringLiteral("%1 to %2")
              .arg(locale.toString(first, QLocale::LongFormat), locale.toString(last, QLocale::LongFormat));
    UpdateFooter();
}

void CChartView::UpdateFooter()
{
    if (!m_chartDefn.GetFooterVisible())
        return;
    QStringList lines { m_strFooterRange };
    if (!m_strFooterNote.isEmpty())
        lines.append(m_strFooterNote);
    m_wndChart->SetFooterStrings(lines);
}

void CChartView::SetFooterNote(const QString& note)
{
    // The note is kept even while the footer is hidden, and appears at the first footer update
    // after it is turned on.
    m_strFooterNote = note;
    UpdateFooter();
}

void CChartView::closeFrame()
{
    // The frame's sub-window of the workspace, or the frame itself.
    QWidget* window = parentWidget();
    // Stops at the nearest sub-window, since closing only the frame inside it would leave the
    // sub-window to itself; without one the direct parent is closed.
    for (QWidget* above = window; above != nullptr; above = above->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(above) != nullptr) {
            window = above;
            break;
        }
    // The close is queued, so it runs from the event loop after the calling method has returned
    // and not while the view is still in use.
    if (window != nullptr)
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

} // namespace tw::charts
