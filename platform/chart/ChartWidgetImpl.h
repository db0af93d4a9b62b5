/*
 * Keeps the chart's settings as plain fields and turns them into a picture in two stages. Build
 * works out the shown ranges, then the layout, then the axes, series and legend of one retained
 * scene; the order matters because later steps read what earlier ones left in the mutable members.
 * It runs again once dirty is set or another size is asked for. Draw calls Build, fills the boxes,
 * renders the scene over them and adds the marker line and callout on top. Those two use the same
 * ranges and plot rectangle as the axes, which keeps them in step with the lines.
 */
#pragma once
// The inside of ChartWidget: its settings, and the Qt Charts scene it
// builds from them and draws, with what the widget draws around and over
// it. Included only by ChartWidget.cpp; the one place beside it that sees
// Qt Charts. UI thread only.

#include "platform/chart/ChartWidget.h"

#include "platform/chart/BorderPainter.h"
#include "platform/chart/ChartData.h"
#include "platform/chart/ChartFontText.h"
#include "platform/chart/ChartLayout.h"
#include "platform/chart/PointReduction.h"
#include "platform/chart/TimeAxisTicks.h"
#include "platform/syscolors/SysColors.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QClipboard>
#include <QFontDatabase>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>

namespace tw::chart {

namespace chart_widget {

// The table repeats after 25 sets: set 25 gets the colour of set 0.
inline QColor PaletteColour(int set)
{
    static constexpr std::array<QRgb, 25> kPalette { 0xff0000, 0x0000ff, 0x008000, 0xff8c00, 0x800080, 0x00a0a0,
        0x8b4513, 0xff1493, 0x556b2f, 0x4682b4, 0xb8860b, 0x2f4f4f, 0xdc143c, 0x000080, 0x6b8e23, 0xd2691e, 0x9932cc,
        0x008b8b, 0xa0522d, 0x483d8b, 0x808000, 0xc71585, 0x191970, 0x228b22, 0x696969 };
    return QColor::fromRgb(kPalette[std::size_t(set) % kPalette.size()]);
}

inline QColor SysColour(int index)
{
    const syscolors::Rgb rgb = syscolors::sysColor(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A step of 1, 2 or 5 times a power of ten near range / 5.
inline double NiceStep(double range)
{
    // Written as a negation so that a NaN range also ends here, before the logarithm.
    if (!(range > 0.0))
        return 1.0;
    const double rough = range / 5.0;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double scaled = rough / power;
    // Rounding up means the range holds at most five steps. A range of 37 gives rough 7.4, power 1
    // and a step of 10; a range of 0.8 gives 0.16, 0.1 and 0.2.
    return (scaled <= 1.0 ? 1.0 : scaled <= 2.0 ? 2.0 : scaled <= 5.0 ? 5.0 : 10.0) * power;
}

// The decimals a label needs to tell neighbouring steps apart: 0.2 needs 1, 0.05 needs 2, and 1 or
// more needs none. The cap of 10 bounds the label's length for tiny steps.
inline int Decimals(double step)
{
    return step >= 1.0 ? 0 : std::min(int(std::ceil(-std::log10(step))), 10);
}

// A pattern that is neither of the two named here draws solid.
inline Qt::PenStyle PenStyle(int pattern)
{
    return pattern == kNoLine ? Qt::NoPen : pattern == kDashedLine ? Qt::DashLine : Qt::SolidLine;
}

} // namespace chart_widget

// Changing a field does not redraw by itself. Draw reads colours, header and footer text, marker
// and callout directly, but whatever goes into ranges, layout, axes, series or legend shows only
// after dirty is set, since Build returns early otherwise.
class ChartWidget::Impl {
public:
    // Neighbouring pieces share one point, so BuildSeries advances by one less than this.
    static constexpr qsizetype kPiecePoints = 1024;

    // Settings.
    bool repaint = true;
    // Indexed by the ColourRole value, so the size must follow that enum. The fonts below go by
    // FontRole and the borders by Box in the same way.
    std::array<QColor, 6> colours { QColor(Qt::white), QColor(Qt::white), QColor(Qt::white), QColor(Qt::white),
        QColor(Qt::white), QColor(Qt::white) };
    std::array<QFont, 4> fonts { FontFromText(QStringLiteral("Sans Serif,8")),
        FontFromText(QStringLiteral("Sans Serif,12,Bold")), FontFromText(QStringLiteral("Sans Serif,8")),
        FontFromText(QStringLiteral("Sans Serif,8")) };
    QStringList header;
    QStringList footer;
    bool legendShown = true;
    LegendPosition legendPosition = LegendPosition::Bottom;
    std::array<int, 4> borderStyles {};
    std::array<int, 4> borderWidths { 1, 1, 1, 1 };
    ChartType type = ChartType::Line;
    // Sparse, by set number: a set without an entry gets its default from StyleOf or LabelOf, so
    // the maps need not match the sets in the data.
    std::map<int, DataStyle> styles;
    std::map<int, QString> labels;
    qint64 base = 0;
    QString timeFormat = QStringLiteral("%H:%M");
    // One end alone has no effect: ComputeRanges takes these values only when both are set.
    std::optional<double> xMin;
    std::optional<double> xMax;
    double yMin = 0.0;
    double yMax = 10.0;
    bool yMaxAutomatic = true;
    QString xTitle;
    QString yTitle;
    bool timeAxis = true;
    bool gridX = true;
    bool gridY = true;
    bool axisLines = true;
    bool xLabels = true;
    bool yTitleShown = true;
    int pointSize = 5;
    bool antialiased = true;
    double markerX = ChartData::kHole;
    bool markerShown = false;
    DataStyle marker { kSolidLine, QColor(Qt::red), 1, kNoPoint };
    // While this is null SetCount gives 0, so the loops over sets do not reach it; code outside
    // those loops has to test it, as DrawCallout does.
    const ChartData* data = nullptr;
    bool calloutShown = false;
    int calloutSet = 0;
    int calloutPoint = 0;
    QStringList calloutLines;
    QFont calloutFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);

    // What the last drawing was built for; rebuilt when a setting changed or
    // the size differs.
    mutable bool dirty = true;
    // One scene serves all sizes: drawing an image at another size rebuilds it, and the next paint
    // at the widget's size rebuilds it again.
    mutable QSize builtFor;
    mutable ChartLayout layout;
    mutable double shownXMin = 0.0;
    mutable double shownXMax = 0.0;
    mutable double shownYMin = 0.0;
    mutable double shownYMax = 1.0;
    // Mutable because rendering and rebuilding happen in const methods. The scene owns the chart
    // and the chart owns its axes and series, so the raw pointers below are not deleted here.
    mutable QGraphicsScene scene;
    mutable QChart* chart = nullptr;
    mutable QCategoryAxis* xAxis = nullptr;
    mutable QValueAxis* yAxis = nullptr;

    Impl()
    {
        chart = new QChart();
        chart->setBackgroundVisible(false);
        chart->setDropShadowEnabled(false);
        chart->setBackgroundRoundness(0);
        // With the margins here and in the layout at zero, the chart's coordinates match the
        // rectangles that ChartLayout computes.
        chart->setMargins(QMargins());
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        // The data area is filled by Draw: Qt Charts fills more than a
        // fixed plot area.
        chart->setPlotAreaBackgroundVisible(false);
        // Detached, the legend takes the geometry BuildLegend gives it, and the chart reserves no
        // room for it.
        chart->legend()->detachFromChart();
        chart->legend()->setBackgroundVisible(false);
        chart->legend()->setShowToolTips(false);
        xAxis = new QCategoryAxis();
        // Puts each label at its tick's value; the default would centre it between two ticks.
        xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        yAxis = new QValueAxis();
        // Dynamic ticks stand at the anchor plus whole intervals. Anchored at 0, a range of 3 to
        // 37 with a step of 10 gets ticks at 10, 20 and 30, not at 3, 13 and 23.
        yAxis->setTickType(QValueAxis::TicksDynamic);
        yAxis->setTickAnchor(0.0);
        chart->addAxis(xAxis, Qt::AlignBottom);
        chart->addAxis(yAxis, Qt::AlignLeft);
        scene.addItem(chart);
    }

    DataStyle StyleOf(int set) const
    {
        const auto found = styles.find(set);
        if (found != styles.end())
            return found->second;
        return DataStyle { kSolidLine, chart_widget::PaletteColour(set), 1, kCirclePoint };
    }

    QString LabelOf(int set) const
    {
        const auto found = labels.find(set);
        return found != labels.end() ? found->second : QString();
    }

    int SetCount() const { return data != nullptr ? data->SetCount() : 0; }

    // Sets the shown ranges and leaves both maxima above their minima, which the divisions in
    // ToPixelX, ToPixelY and BuildSeries depend on.
    void ComputeRanges() const
    {
        // With both ranges fixed the points have no say, so the scan over the data is skipped.
        if (xMin && xMax && !yMaxAutomatic) {
            shownXMin = *xMin;
            shownXMax = *xMax > *xMin ? *xMax : *xMin + 1.0;
            shownYMin = yMin;
            shownYMax = yMax > yMin ? yMax : yMin + 1.0;
            return;
        }
        double low = 0.0;
        double high = 0.0;
        double top = -ChartData::kHole;
        bool any = false;
        for (int set = 0; set < SetCount(); ++set) {
            for (int point = data->FirstPoint(set); point <= data->LastPoint(set); ++point) {
                const double y = data->Y(set, point);
                if (ChartData::IsHole(y))
                    continue;
                const double x = data->X(set, point);
                low = any ? std::min(low, x) : x;
                high = any ? std::max(high, x) : x;
                // Points outside a fixed X range count here too, so the automatic Y maximum does
                // not change when the X range moves.
                top = std::max(top, y);
                any = true;
            }
        }
        if (xMin && xMax) {
            shownXMin = *xMin;
            shownXMax = *xMax;
        } else if (any) {
            shownXMin = low;
            // A single point, or several at one x, gets a minute of width: x 100 shows 100 to 160.
            shownXMax = high > low ? high : low + 60.0;
        } else {
            shownXMin = 0.0;
            shownXMax = 3600.0;
        }
        // Covers fixed ends that are equal or reversed.
        if (!(shownXMax > shownXMin))
            shownXMax = shownXMin + 1.0;
        shownYMin = yMin;
        if (!yMaxAutomatic) {
            shownYMax = yMax;
        } else {
            const double highest = any ? top : yMin + 1.0;
            // The floor keeps the step positive when no point lies above yMin.
            const double step = chart_widget::NiceStep(std::max(highest - yMin, 1e-9));
            shownYMax = std::ceil(highest / step) * step;
            // Leaves room above a top point that falls on a step. With yMin 0, a highest of 37
            // gives step 10 and a maximum of 40; a highest of 40 also rounds to 40 and is raised
            // to 50.
            if (shownYMax <= highest && highest > yMin)
                shownYMax += step;
        }
        // Reached with a fixed maximum at or below yMin, or with automatic scaling when the points
        // lie at or below it.
        if (!(shownYMax > shownYMin))
            shownYMax = shownYMin + 1.0;
    }

    // Uses the step that BuildAxes sets as tick interval, so a label has the decimals its tick
    // needs: a range of 1.2 has step 0.5 and gives "%.1f". ComputeLayout measures with the same
    // format.
    QString YLabelFormat() const
    {
        return QStringLiteral("%.%1f").arg(chart_widget::Decimals(chart_widget::NiceStep(shownYMax - shownYMin)));
    }

    // Needs the shown ranges first, because the room for the axis labels comes from their
    // formatted ends.
    ChartLayout ComputeLayout(const QSize& size) const
    {
        ChartLayoutInput input;
        input.size = size;
        input.header = header;
        input.footer = footer;
        input.headerFont = fonts[int(FontRole::Header)];
        input.footerFont = fonts[int(FontRole::Footer)];
        input.legendFont = fonts[int(FontRole::Legend)];
        input.axisFont = fonts[int(FontRole::Axis)];
        // In these pairs, index 0 is the style and index 1 the width.
        input.headerBorder[0] = borderStyles[int(Box::Header)];
        input.headerBorder[1] = borderWidths[int(Box::Header)];
        input.footerBorder[0] = borderStyles[int(Box::Footer)];
        input.footerBorder[1] = borderWidths[int(Box::Footer)];
        input.legendBorder[0] = borderStyles[int(Box::Legend)];
        input.legendBorder[1] = borderWidths[int(Box::Legend)];
        input.graphBorder[0] = borderStyles[int(Box::Graph)];
        input.graphBorder[1] = borderWidths[int(Box::Graph)];
        input.legendShown = legendShown;
        input.legendPosition = legendPosition;
        for (int set = 0; set < SetCount(); ++set)
            input.legendLabels.append(LabelOf(set));
        input.xTitle = xTitle;
        input.yTitle = yTitle;
        const QString format = YLabelFormat();
        const QString low = QString::asprintf(format.toLatin1().constData(), shownYMin);
        const QString high = QString::asprintf(format.toLatin1().constData(), shownYMax);
        // Compared by number of characters, not by pixels.
        input.widestYLabel = high.size() > low.size() ? high : low;
        input.widestXLabel = FormatTime(timeFormat, base + qint64(shownXMax));
        return ChartLayout::Compute(input);
    }

    void Build(const QSize& size) const
    {
        // A repaint with nothing changed stops here and reuses the scene.
        if (!dirty && builtFor == size)
            return;
        ComputeRanges();
        layout = ComputeLayout(size);
        chart->setGeometry(QRectF(QPointF(0, 0), QSizeF(size)));
        chart->setPlotArea(QRectF(layout.plot));
        BuildAxes();
        BuildSeries();
        BuildLegend();
        // The layout settles on the event loop; the picture is wanted now.
        chart->layout()->invalidate();
        chart->layout()->activate();
        dirty = false;
        builtFor = size;
    }

    void BuildAxes() const
    {
        const QFont& font = fonts[int(FontRole::Axis)];
        const QFontMetrics metrics(font);
        // The old labels go before the new ones are appended, since the axis keeps labels unique.
        // The loop walks a list returned by value, so removing does not disturb it.
        for (const QString& label : xAxis->categoriesLabels())
            xAxis->remove(label);
        xAxis->setRange(shownXMin, shownXMax);
        xAxis->setStartValue(shownXMin);
        const int spacing = metrics.horizontalAdvance(FormatTime(timeFormat, base)) + 24;
        // Example: a sample label of 30 pixels makes the spacing 54, a 540 pixel plot then holds
        // 10 labels, and an hour gets a step of 600 seconds, as 300 would need 12.
        const qint64 step = TickStepSeconds(shownXMax - shownXMin, layout.plot.width(), spacing);
        QStringList used;
        for (const double tick : TickValues(shownXMin, shownXMax, base, step)) {
            QString label = timeAxis ? FormatTime(timeFormat, base + qint64(std::llround(tick)))
                                     : QString::number(qint64(std::llround(tick)));
            // Times repeat when the span passes a day, for instance two of "08:00". Each repeat
            // gets one more zero-width space, which makes it a different string that looks the
            // same.
            while (used.contains(label))
                label += QChar(0x200B); // the axis wants labels that differ
            used.append(label);
            xAxis->append(label, tick);
        }
        xAxis->setLabelsFont(font);
        xAxis->setTitleFont(font);
        // Qt Charts takes axis titles and series names as HTML: they go in
        // escaped, so a title or label from a chart's data shows as written.
        xAxis->setTitleText(xTitle.toHtmlEscaped());
        xAxis->setTitleVisible(!xTitle.isEmpty());
        yAxis->setRange(shownYMin, shownYMax);
        yAxis->setTickInterval(chart_widget::NiceStep(shownYMax - shownYMin));
        yAxis->setLabelFormat(YLabelFormat());
        yAxis->setLabelsFont(font);
        yAxis->setTitleFont(font);
        yAxis->setTitleText(yTitle.toHtmlEscaped());
        yAxis->setTitleVisible(yTitleShown && !yTitle.isEmpty());
        xAxis->setGridLineVisible(gridX);
        yAxis->setGridLineVisible(gridY);
        xAxis->setLineVisible(axisLines);
        yAxis->setLineVisible(axisLines);
        xAxis->setLabelsVisible(xLabels);
        for (QAbstractAxis* axis : { static_cast<QAbstractAxis*>(xAxis), static_cast<QAbstractAxis*>(yAxis) }) {
            axis->setLabelsColor(Qt::black);
            axis->setTitleBrush(QBrush(Qt::black));
            axis->setLinePenColor(Qt::black);
            axis->setGridLineColor(QColor(0xC0, 0xC0, 0xC0));
        }
    }

    // A series of the points, attached to the chart and its axes. The points
    // go in last: every change before would lay the whole line out again.
    void AddSeries(const QList<QPointF>& points, const DataStyle& style, const QString& name, bool entry) const
    {
        auto* line = new QLineSeries();
        QPen pen(style.colour, std::max(style.lineWidth, 1), chart_widget::PenStyle(style.linePattern));
        line->setPen(pen);
        line->setPointsVisible(style.pointStyle == kCirclePoint);
        line->setMarkerSize(pointSize);
        if (type != ChartType::Area) {
            Attach(line, name, entry);
            line->replace(points);
            return;
        }
        auto* lower = new QLineSeries();
        // The area's lower edge: a flat line at the bottom of the plot from the run's first x to
        // its last.
        if (!points.isEmpty())
            lower->append({ QPointF(points.front().x(), shownYMin), QPointF(points.back().x(), shownYMin) });
        auto* area = new QAreaSeries(line, lower);
        // The area series does not take ownership of its two lines; as its children they are
        // deleted with it.
        line->setParent(area);
        lower->setParent(area);
        area->setBrush(style.colour);
        area->setPen(pen);
        area->setPointsVisible(style.pointStyle == kCirclePoint);
        Attach(area, name, entry);
        line->replace(points);
    }

    void Attach(QAbstractSeries* series, const QString& name, bool entry) const
    {
        series->setName(name.toHtmlEscaped());
        // Comes before the rest: axes attach only to a series already in the chart, and the legend
        // marker to hide exists only from here on.
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
        if (!entry)
            for (QLegendMarker* marker : chart->legend()->markers(series))
                marker->setVisible(false);
    }

    void BuildSeries() const
    {
        // Deletes the old series together with their legend markers.
        chart->removeAllSeries();
        const double pixelsPerUnit = layout.plot.width() / (shownXMax - shownXMin);
        QList<QPointF> reduced;
        for (int set = 0; set < SetCount(); ++set) {
            const DataStyle style = StyleOf(set);
            const QString label = LabelOf(set);
            // True until the set has its first series, which carries the legend entry; later
            // series of the set hide theirs.
            bool entry = true;
            QList<QPointF> singles;
            const int first = data->FirstPoint(set);
            // The loop reads the raw arrays, so the last point is also held to the number of
            // points.
            const int last = std::min(data->LastPoint(set), data->PointCount(set) - 1);
            const double* xs = data->XValues(set);
            const double* ys = data->YValues(set);
            // Each run between holes is its own series.
            for (int start = first; start <= last;) {
                if (ChartData::IsHole(ys[start])) {
                    ++start;
                    continue;
                }
                int end = start + 1;
                while (end <= last && !ChartData::IsHole(ys[end]))
                    ++end;
                if (end - start == 1) {
                    singles.append(QPointF(xs[start], ys[start]));
                } else if (xs[end - 1] >= shownXMin && xs[start] <= shownXMax) {
                    reduced.clear();
                    ReducePerColumn(xs + start, ys + start, end - start, shownXMin, shownXMax, pixelsPerUnit, reduced);
                    // Pieces that share their end points: Qt Charts lays a
                    // series out as one path and its outline, and pieces of
                    // this size keep those off the page-mapped allocations.
                    for (qsizetype from = 0; from + 1 < reduced.size(); from += kPiecePoints - 1) {
                        AddSeries(reduced.mid(from, kPiecePoints), style, label, entry);
                        entry = false;
                    }
                }
                start = end;
            }
            // Lone points between holes show as points only; a set with no
            // line still keeps its legend entry.
            if (!singles.isEmpty() || entry) {
                auto* series = new QLineSeries();
                series->setColor(style.colour);
                // Without a pen the lone points are not joined across the holes between them. With
                // no lone points the series stays empty and its pen only colours the legend entry.
                series->setPen(singles.isEmpty() ? QPen(style.colour, std::max(style.lineWidth, 1)) : QPen(Qt::NoPen));
                // Lone points show whatever the set's point style, and as a line series even in an
                // area chart.
                series->setPointsVisible(!singles.isEmpty());
                series->setMarkerSize(pointSize);
                Attach(series, label, entry);
                series->replace(singles);
            }
        }
    }

    void BuildLegend() const
    {
        QLegend* legend = chart->legend();
        // Also hidden when the layout gave it no room; Draw reads this state to decide on the
        // legend's box.
        legend->setVisible(legendShown && !layout.legend.isEmpty());
        legend->setFont(fonts[int(FontRole::Legend)]);
        legend->setLabelColor(Qt::black);
        // On a detached legend the alignment still decides the arrangement: entries stacked in a
        // column, or side by side in rows.
        legend->setAlignment(ChartLayout::IsVertical(legendPosition) ? Qt::AlignRight : Qt::AlignBottom);
        legend->setGeometry(QRectF(layout.legendInside));
        legend->update();
    }

    double ToPixelX(double x) const
    {
        // With the plot's left at 50, a width of 600 and a range of 0 to 3600, x 1800 lands on
        // 350.
        return layout.plot.left() + (x - shownXMin) / (shownXMax - shownXMin) * layout.plot.width();
    }
    double ToPixelY(double y) const
    {
        // Turned round because pixel rows grow downwards: shownYMax lands on the plot's top.
        return layout.plot.top() + (shownYMax - y) / (shownYMax - shownYMin) * layout.plot.height();
    }

    void DrawBox(QPainter& painter, const QRect& box, Box which, ColourRole colour) const
    {
        if (box.isEmpty())
            return;
        painter.fillRect(box, colours[int(colour)]);
        DrawBorder(painter, box, borderStyles[int(which)], borderWidths[int(which)], colours[int(colour)]);
    }

    void DrawText(QPainter& painter, const QRect& box, Box which, const QStringList& lines, const QFont& font) const
    {
        if (box.isEmpty())
            return;
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QRect inside = InsideBorder(box, borderStyles[int(which)], borderWidths[int(which)]);
        painter.drawText(inside, Qt::AlignCenter, lines.join(u'\n'));
    }

    void DrawMarker(QPainter& painter) const
    {
        if (!markerShown || ChartData::IsHole(markerX) || marker.linePattern == kNoLine)
            return;
        // The painter is clipped to the whole picture, not the plot, so a marker out of range
        // would run through the labels beside it.
        if (markerX < shownXMin || markerX > shownXMax)
            return;
        const double x = ToPixelX(markerX);
        painter.setPen(QPen(marker.colour, std::max(marker.lineWidth, 1), chart_widget::PenStyle(marker.linePattern)));
        // QRect::bottom is the last row inside, so one more reaches the plot's lower edge.
        painter.drawLine(QPointF(x, layout.plot.top()), QPointF(x, layout.plot.bottom() + 1));
    }

    void DrawCallout(QPainter& painter, const QSize& size) const
    {
        if (!calloutShown || calloutLines.isEmpty() || data == nullptr)
            return;
        const double y = data->Y(calloutSet, calloutPoint);
        if (ChartData::IsHole(y))
            return;
        const QPointF at(ToPixelX(data->X(calloutSet, calloutPoint)), ToPixelY(y));
        const QFontMetrics metrics(calloutFont);
        int width = 0;
        for (const QString& line : calloutLines)
            width = std::max(width, metrics.horizontalAdvance(line));
        QRect box(0, 0, width + 8, int(calloutLines.size()) * metrics.lineSpacing() + 6);
        box.moveBottomLeft(QPoint(int(at.x()) + 12, int(at.y()) - 12));
        // Keeps the box in the picture: 100 wide in a picture of 300, with its left at 262, it
        // moves to 200. The inner maximum of 0 keeps the clamp's bounds in order when the box is
        // larger than the picture.
        box.moveLeft(std::clamp(box.left(), 0, std::max(size.width() - box.width(), 0)));
        box.moveTop(std::clamp(box.top(), 0, std::max(size.height() - box.height(), 0)));
        const QColor text = chart_widget::SysColour(syscolors::InfoText);
        painter.setPen(QPen(text, 1));
        // Drawn before the box is filled, so the fill covers the part of the line that runs to the
        // centre.
        painter.drawLine(at, QPointF(box.center()));
        painter.fillRect(box, chart_widget::SysColour(syscolors::InfoBk));
        // A one pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence
        // the smaller one.
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setFont(calloutFont);
        int top = box.top() + 3;
        for (const QString& line : calloutLines) {
            painter.drawText(QPoint(box.left() + 4, top + metrics.ascent()), line);
            top += metrics.lineSpacing();
        }
    }

    void Draw(QPainter& painter, const QRect& rect) const
    {
        Build(rect.size());
        painter.save();
        painter.translate(rect.topLeft());
        painter.setClipRect(QRect(QPoint(0, 0), rect.size()));
        // Each colour fills only what the next does not cover.
        painter.setClipRegion(QRegion(QRect(QPoint(0, 0), rect.size())) - QRegion(layout.graph));
        painter.fillRect(QRect(QPoint(0, 0), rect.size()), colours[int(ColourRole::Background)]);
        // DrawBox fills the whole graph rectangle; this clip keeps that fill and the border off
        // the plot.
        painter.setClipRegion(QRegion(layout.graph) - QRegion(layout.plot));
        DrawBox(painter, layout.graph, Box::Graph, ColourRole::Graph);
        painter.setClipRect(QRect(QPoint(0, 0), rect.size()));
        painter.fillRect(layout.plot, colours[int(ColourRole::DataArea)]);
        DrawBox(painter, layout.header, Box::Header, ColourRole::Header);
        DrawText(painter, layout.header, Box::Header, header, fonts[int(FontRole::Header)]);
        DrawBox(painter, layout.footer, Box::Footer, ColourRole::Footer);
        DrawText(painter, layout.footer, Box::Footer, footer, fonts[int(FontRole::Footer)]);
        if (chart->legend()->isVisible())
            DrawBox(painter, layout.legend, Box::Legend, ColourRole::Legend);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
        const QRectF whole(QPointF(0, 0), QSizeF(rect.size()));
        // Source and target are the same rectangle, so the scene is drawn unscaled and its
        // coordinates match those of the boxes.
        scene.render(&painter, whole, whole);
        painter.setRenderHint(QPainter::Antialiasing, false);
        DrawMarker(painter);
        DrawCallout(painter, rect.size());
        painter.restore();
    }
};

} // namespace tw::chart
