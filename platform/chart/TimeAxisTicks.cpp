#include "platform/chart/TimeAxisTicks.h"

#include <QDateTime>
#include <QLocale>

#include <array>
#include <cmath>

namespace tw::chart {

int TickStepSeconds(double range, int plotWidth, int minSpacing)
{
    static constexpr std::array<int, 17> kSteps { 60, 120, 300, 600, 900, 1200, 1800, 3600, 7200, 10800, 21600, 43200,
        86400, 172800, 604800, 1209600, 2419200 };
    const double labels = std::max(double(plotWidth) / std::max(minSpacing, 1), 1.0);
    for (const int step : kSteps)
        if (range / step <= labels)
            return step;
    return kSteps.back() * int(std::ceil(range / kSteps.back() / labels));
}

QList<double> TickValues(double xMin, double xMax, qint64 base, int step)
{
    QList<double> ticks;
    if (step <= 0 || !(xMax >= xMin))
        return ticks;
    const qint64 offset = QDateTime::fromSecsSinceEpoch(base).offsetFromUtc();
    const double first = std::ceil((double(base + offset) + xMin) / step) * step;
    for (double t = first; t - double(base + offset) <= xMax; t += step)
        ticks.append(t - double(base + offset));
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
