/*
 * Holds a chart's settings in Impl and turns them into paint, images and answers about pixels.
 * Most setters store a value and go through changed(), which marks the state dirty and asks Qt for
 * a paint; the callout's setters ask for the paint alone. Queries on geometry and axis ranges
 * first call Impl's Build or ComputeRanges instead of waiting for a paint. The screen, the
 * clipboard and image files all draw through Draw.
 */
#include "platform/chart/ChartWidget.h"

#include "platform/chart/ChartFontText.h"
#include "platform/chart/ChartWidgetImpl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

namespace tw::chart {

ChartWidget::ChartWidget(QWidget* parent)
    : QWidget(parent)
    , m_impl(std::make_unique<Impl>())
{
}

// Defaulted here, where ChartWidgetImpl.h is included, because unique_ptr can only delete a
// complete type.
ChartWidget::~ChartWidget() = default;

void ChartWidget::changed()
{
    // Marked even while repainting is off, so a change made then is still on record when a query
    // or a later paint comes.
    m_impl->dirty = true;
    if (m_impl->repaint)
        update();
}

// Turn it off around a run of setters and on again after it: the setters then ask for no paint,
// and turning it on asks for one whether or not anything changed.
void ChartWidget::SetRepaint(bool on)
{
    m_impl->repaint = on;
    if (on)
        update();
}

void ChartWidget::SetColour(ColourRole role, const QColor& colour)
{
    // The role's number is the index, so the array must keep the order of ColourRole; fonts and
    // borders are indexed by their enums in the same way.
    m_impl->colours[std::size_t(role)] = colour;
    changed();
}

QColor ChartWidget::Colour(ColourRole role) const
{
    return m_impl->colours[std::size_t(role)];
}

void ChartWidget::SetFont(FontRole role, const QFont& font)
{
    m_impl->fonts[std::size_t(role)] = font;
    changed();
}

void ChartWidget::SetFontText(FontRole role, const QString& text)
{
    SetFont(role, FontFromText(text));
}

QFont ChartWidget::Font(FontRole role) const
{
    return m_impl->fonts[std::size_t(role)];
}

void ChartWidget::SetHeaderStrings(const QStringList& lines)
{
    m_impl->header = lines;
    changed();
}

void ChartWidget::SetFooterStrings(const QStringList& lines)
{
    m_impl->footer = lines;
    changed();
}

QStringList ChartWidget::HeaderStrings() const
{
    return m_impl->header;
}
QStringList ChartWidget::FooterStrings() const
{
    return m_impl->footer;
}

void ChartWidget::SetLegendShown(bool shown)
{
    m_impl->legendShown = shown;
    changed();
}

void ChartWidget::SetLegendPosition(LegendPosition position)
{
    m_impl->legendPosition = position;
    changed();
}

LegendPosition ChartWidget::GetLegendPosition() const
{
    return m_impl->legendPosition;
}

void ChartWidget::SetBorderStyle(Box box, int style)
{
    m_impl->borderStyles[std::size_t(box)] = style;
    changed();
}

void ChartWidget::SetBorderWidth(Box box, int width)
{
    m_impl->borderWidths[std::size_t(box)] = width;
    changed();
}

int ChartWidget::BorderWidth(Box box) const
{
    return m_impl->borderWidths[std::size_t(box)];
}

void ChartWidget::SetChartType(ChartType type)
{
    m_impl->type = type;
    changed();
}

DataStyle ChartWidget::GetDataStyle(int set) const
{
    return m_impl->StyleOf(set);
}

void ChartWidget::SetDataStyle(int set, const DataStyle& style)
{
    m_impl->styles[set] = style;
    changed();
}

QString ChartWidget::SetLabel(int set) const
{
    return m_impl->LabelOf(set);
}

void ChartWidget::SetSetLabel(int set, const QString& label)
{
    m_impl->labels[set] = label;
    changed();
}

void ChartWidget::SetTimeBase(qint64 base)
{
    m_impl->base = base;
    changed();
}

void ChartWidget::SetXTimeFormat(const QString& format)
{
    m_impl->timeFormat = format;
    changed();
}

void ChartWidget::SetXMin(double x)
{
    m_impl->xMin = x;
    changed();
}

void ChartWidget::SetXMax(double x)
{
    m_impl->xMax = x;
    changed();
}

double ChartWidget::XAxisMin() const
{
    // Worked out here so that a setter called since the last paint counts. The answer is the end
    // the axis shows, which is held apart from the value SetXMin stored.
    m_impl->ComputeRanges();
    return m_impl->shownXMin;
}

double ChartWidget::XAxisMax() const
{
    m_impl->ComputeRanges();
    return m_impl->shownXMax;
}

void ChartWidget::SetYMin(double y)
{
    m_impl->yMin = y;
    changed();
}

void ChartWidget::SetYMax(double y)
{
    m_impl->yMax = y;
    // A maximum set by hand ends the automatic one, so calling SetYMaxDefault(true) before this
    // has no lasting effect; called after it, it wins, and yMax stays stored.
    m_impl->yMaxAutomatic = false;
    changed();
}

void ChartWidget::SetYMaxDefault(bool automatic)
{
    m_impl->yMaxAutomatic = automatic;
    changed();
}

void ChartWidget::SetTimeAxis(bool on)
{
    m_impl->timeAxis = on;
    changed();
}

void ChartWidget::SetGridShown(Qt::Orientation axis, bool shown)
{
    (axis == Qt::Horizontal ? m_impl->gridX : m_impl->gridY) = shown;
    changed();
}

void ChartWidget::SetAxisLinesShown(bool shown)
{
    m_impl->axisLines = shown;
    changed();
}

void ChartWidget::SetXLabelsShown(bool shown)
{
    m_impl->xLabels = shown;
    changed();
}

void ChartWidget::SetYTitleShown(bool shown)
{
    m_impl->yTitleShown = shown;
    changed();
}

void ChartWidget::SetPointSize(int pixels)
{
    // Zero and negative sizes are stored as 1.
    m_impl->pointSize = std::max(pixels, 1);
    changed();
}

void ChartWidget::SetAntialiased(bool on)
{
    m_impl->antialiased = on;
    changed();
}

void ChartWidget::SetXTitle(const QString& title)
{
    m_impl->xTitle = title;
    changed();
}

void ChartWidget::SetYTitle(const QString& title)
{
    m_impl->yTitle = title;
    changed();
}

void ChartWidget::SetMarkerX(double x)
{
    m_impl->markerX = x;
    changed();
}

void ChartWidget::SetMarkerShown(bool shown)
{
    m_impl->markerShown = shown;
    changed();
}

DataStyle ChartWidget::MarkerStyle() const
{
    return m_impl->marker;
}

void ChartWidget::SetMarkerStyle(const DataStyle& style)
{
    m_impl->marker = style;
    changed();
}

void ChartWidget::SetData(const ChartData* data)
{
    // Only the pointer is kept, so the caller's ChartData must outlive its use here. Changing
    // points in that object does not reach changed(); call SetData again to mark the chart dirty
    // and get a paint.
    m_impl->data = data;
    changed();
}

const ChartData* ChartWidget::Data() const
{
    return m_impl->data;
}

QRect ChartWidget::GraphRect() const
{
    // Build runs for the present widget size, so the rectangle is right even after a resize that
    // has not been painted yet. It works in a const method because only the Impl behind the
    // pointer changes.
    m_impl->Build(size());
    return m_impl->layout.graph;
}

QRect ChartWidget::PlotRect() const
{
    m_impl->Build(size());
    return m_impl->layout.plot;
}

// Finds the drawn point nearest to a window point by going through every set's points in use. The
// result is written only when kPickPlot is returned; otherwise the caller's values stay as they
// were.
int ChartWidget::Pick(const QPoint& point, PickResult& result) const
{
    m_impl->Build(size());
    const Impl& impl = *m_impl;
    if (!impl.layout.plot.contains(point) || impl.data == nullptr)
        return kPickOutside;
    bool found = false;
    for (int set = 0; set < impl.SetCount(); ++set) {
        // Both ends count. An empty set (first 0, last -1) runs no step, and an index of -1 reads
        // as a hole and is skipped.
        for (int index = impl.data->FirstPoint(set); index <= impl.data->LastPoint(set); ++index) {
            const double y = impl.data->Y(set, index);
            const double x = impl.data->X(set, index);
            // A y of no number is not drawn, and its distance compares with none.
            if (ChartData::IsHole(y) || std::isnan(y) || x < impl.shownXMin || x > impl.shownXMax)
                continue;
            const double distance = std::hypot(impl.ToPixelX(x) - point.x(), impl.ToPixelY(y) - point.y());
            // The first point is taken without comparing, because a fresh PickResult has distance
            // 0, which no point could beat. The strict < keeps the earlier set and index on a tie.
            if (!found || distance < result.distance) {
                result = PickResult { set, index, distance };
                found = true;
            }
        }
    }
    return found ? kPickPlot : kPickOutside;
}

double ChartWidget::Map(const QPoint& point) const
{
    m_impl->Build(size());
    const Impl& impl = *m_impl;
    // Linear from the plot's left edge: with left 50, width 200 and an axis from 0 to 1000, pixel
    // 100 gives 0 + 50 * 1000 / 200 = 250. A pixel outside the plot is not clamped, so 40 gives
    // -50.
    return impl.shownXMin
        + (point.x() - impl.layout.plot.left()) * (impl.shownXMax - impl.shownXMin) / impl.layout.plot.width();
}

void ChartWidget::ShowCallout(int set, int point, const QStringList& lines)
{
    // There is one callout, so a second call replaces the first. The dirty mark is left alone.
    m_impl->calloutShown = true;
    m_impl->calloutSet = set;
    m_impl->calloutPoint = point;
    m_impl->calloutLines = lines;
    if (m_impl->repaint)
        update();
}

void ChartWidget::HideCallout()
{
    m_impl->calloutShown = false;
    if (m_impl->repaint)
        update();
}

bool ChartWidget::IsCalloutShown() const
{
    return m_impl->calloutShown;
}

void ChartWidget::SetCalloutFont(const QFont& font)
{
    m_impl->calloutFont = font;
    if (m_impl->repaint)
        update();
}

void ChartWidget::Draw(QPainter& painter, const QRect& rect) const
{
    // The repaint flag is not looked at, so images can be made while the screen is held back.
    m_impl->Draw(painter, rect);
}

QImage ChartWidget::ToImage(const QSize& size) const
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    Draw(painter, QRect(QPoint(0, 0), size));
    return image;
}

void ChartWidget::DrawToClipboard() const
{
    QGuiApplication::clipboard()->setImage(ToImage(size()));
}

Status ChartWidget::save(const QString& path, const char* format, int quality) const
{
    // QImage::save to a name empties the old image first and leaves the
    // last bytes in the file's buffer without looking whether they reach the
    // disk. The image goes to a file of its own, renamed over the old one;
    // commit() too passes over a failure of that last flush, so the flush
    // is made and looked at first.
    QSaveFile file(path);
    // The chain stops at the first failure. Without a commit, QSaveFile drops its temporary file
    // and the old image stays.
    if (!file.open(QIODevice::WriteOnly) || !ToImage(size()).save(&file, format, quality) || !file.flush()
        || !file.commit())
        return Status::error("Cannot write the image \"" + path.toStdString() + "\".");
    return Status::ok();
}

Status ChartWidget::SaveBmp(const QString& path) const
{
    // A quality of -1 leaves the choice to Qt's image writer; SaveJpeg asks for 80 on its scale of
    // 0 to 100.
    return save(path, "BMP", -1);
}
Status ChartWidget::SavePng(const QString& path) const
{
    return save(path, "PNG", -1);
}
Status ChartWidget::SaveJpeg(const QString& path) const
{
    return save(path, "JPEG", 80);
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    // Paints that Qt asks for by itself are passed over too while repainting is off; the update()
    // in SetRepaint makes up for them.
    if (!m_impl->repaint)
        return;
    QPainter painter(this);
    Draw(painter, rect());
}

} // namespace tw::chart
