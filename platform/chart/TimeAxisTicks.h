#pragma once
// The X axis of a chart is time: x values are seconds after a base time.
// Its labels sit on whole minutes (or whole multiples of a larger step, in
// local time) and are written with a strftime-style format. Pure and
// thread-safe.

#include <QList>
#include <QString>

namespace tw::chart {

// The step in seconds between labels: the smallest of 1, 2, 5, 10, 15, 20
// and 30 minutes, 1, 2, 3, 6 and 12 hours, 1, 2, 7, 14 and 28 days that
// leaves at least `minSpacing` pixels between labels over `plotWidth`, for a
// longer range the whole multiple of 28 days that does, at most about 2^53
// seconds (also for a range of no finite length); always positive.
qint64 TickStepSeconds(double range, int plotWidth, int minSpacing);

// The x values of the labels in [xMin, xMax]: base + x a whole multiple of
// the step in local time, and within 2^52 seconds of 1970 either way (where
// a double holds every whole second); none for a step of 0 or below.
QList<double> TickValues(double xMin, double xMax, qint64 base, qint64 step);

// The local time of `epochSeconds` in the format: %H %M %S %d %m %y %Y %b
// %I %p and %% are understood (a "#" after "%" is ignored); other
// characters are copied.
QString FormatTime(const QString& format, qint64 epochSeconds);

} // namespace tw::chart
