#pragma once
// The tidy form of a modem dialogue's log: every line split at line feeds,
// each character that is not printable turned into a blank, both ends
// trimmed, runs of blanks reduced to one, and the empty pieces dropped.
// Pure.

#include <QStringList>

namespace tw::alarms {

QStringList TidyModemLog(const QStringList& lines);

} // namespace tw::alarms
