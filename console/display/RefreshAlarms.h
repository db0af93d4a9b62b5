#pragma once
// The end of a display's refresh: of the outstanding alarms the display had
// raised when the refresh started, those the refresh did not raise again.
// An alarm counts as not raised again when it is no longer outstanding, or
// when it is still outstanding with the raise stamp it had at the start.

#include <QList>

namespace tw::display {

// `startIds`/`startStamps` were taken when the refresh started, `endIds`/
// `endStamps` now; ids and stamps pair by position (a missing stamp counts
// as 0). The result keeps the order of `startIds`.
QList<quint32> AlarmsNotRaisedAgain(const QList<quint32>& startIds, const QList<quint32>& startStamps,
    const QList<quint32>& endIds, const QList<quint32>& endStamps);

} // namespace tw::display
