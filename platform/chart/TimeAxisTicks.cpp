#include "platform/chart/TimeAxisTicks.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace tw::chart {

namespace time_axis_ticks {

// 2^52 seconds, some 142 million years: up to here a double holds every
// whole second and the second after it.
constexpr double kLabelledSeconds = 4503599627370496.0;

qint64 offsetAt(qint64 epochSeconds)
{
    return QDateTime::fromSecsSinceEpoch(epochSeconds).offsetFromUtc();
}

// The first second in (from, to] whose offset from UTC is not `offset`;
// past `to` when there is none.
qint64 firstChange(qint64 from, qint64 to, qint64 offset)
{
    if (offsetAt(to) == offset)
        return to + 1;
    while (to - from > 1) {
        const qint64 middle = from + (to - from) / 2;
        (offsetAt(middle) == offset ? from : to) = middle;
    }
    return to;
}

} // namespace time_axis_ticks

qint64 TickStepSeconds(double range, int plotWidth, int minSpacing)
{
    static constexpr std::array<int, 17> kSteps { 60, 120, 300, 600, 900, 1200, 1800, 3600, 7200, 10800, 21600, 43200,
        86400, 172800, 604800, 1209600, 2419200 };
    const double labels = std::max(double(plotWidth) / std::max(minSpacing, 1), 1.0);
    for (const int step : kSteps)
        if (range / step <= labels)
            return step;
    // A span of many years needs a step past the range of an int. A step as
    // long as the span that gets labels (TickValues) leaves a label or two,
    // so the step stops there, also for a span of no finite length.
    const double multiple = std::ceil(range / kSteps.back() / labels);
    const double largest = 2 * time_axis_ticks::kLabelledSeconds / kSteps.back();
    return kSteps.back() * qint64(multiple < largest ? multiple : largest);
}

QList<double> TickValues(double xMin, double xMax, qint64 base, qint64 step)
{
    using namespace time_axis_ticks;
    QList<double> ticks;
    if (step <= 0 || !(xMax >= xMin))
        return ticks;
    // Labels go only where a double holds every whole second: further out,
    // the second after a label rounds back to it and the walk stands still.
    const double first = std::max(xMin, -kLabelledSeconds - double(base));
    const double last = std::min(xMax, kLabelledSeconds - double(base));
    // Each label takes the offset from UTC of its own time, so that labels
    // after a change of daylight saving time stay on whole local steps.
    double at = double(base) + first;
    while (at - double(base) <= last) {
        const qint64 from = qint64(std::floor(at));
        const qint64 offset = offsetAt(from);
        const double tick = std::ceil((at + double(offset)) / step) * step - double(offset);
        const qint64 change = firstChange(from, qint64(std::ceil(tick)), offset);
        if (double(change) <= tick) {
            at = double(change);
            continue;
        }
        if (tick - double(base) > last)
            break;
        ticks.append(tick - double(base));
        at = tick + 1;
    }
    return ticks;
}

QString FormatTime(const QString& format, qint64 epochSeconds)
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(epochSeconds);
    const QDate date = time.date();
    const QTime clock = time.time();
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0')); };
    QString text;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%' || i + 1 == format.size()) {
            text += format[i];
            continue;
        }
        QChar code = format[++i];
        if (code == u'#' && i + 1 < format.size())
            code = format[++i];
        switch (code.unicode()) {
        case u'H':
            text += two(clock.hour());
            break;
        case u'M':
            text += two(clock.minute());
            break;
        case u'S':
            text += two(clock.second());
            break;
        case u'd':
            text += two(date.day());
            break;
        case u'm':
            text += two(date.month());
            break;
        case u'y':
            text += two(date.year() % 100);
            break;
        case u'Y':
            text += QString::number(date.year());
            break;
        case u'b':
            text += QLocale::c().monthName(date.month(), QLocale::ShortFormat);
            break;
        case u'I':
            text += two(clock.hour() % 12 == 0 ? 12 : clock.hour() % 12);
            break;
        case u'p':
            text += clock.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case u'%':
            text += u'%';
            break;
        default:
            text += u'%';
            text += code;
            break;
        }
    }
    return text;
}

} // namespace tw::chart
