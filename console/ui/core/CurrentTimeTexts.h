#pragma once
// Short texts of the current local date and time for log lines, log views
// and reports: "09:05", "09:05:07", " 5-Jan-2024", "12-Mar-2024 09:05:07".
//
// Month names are the English three-letter abbreviations whatever the
// locale; the day is padded with a blank to two characters. Each call
// returns its own string, so any thread may call them.

#include "console/base/Clock.h"

#include <QString>

namespace tw::ui {

QString FormatCurrentHourMinute(const Clock& clock = systemClock());
QString FormatCurrentTime(const Clock& clock = systemClock());
QString FormatCurrentDate(const Clock& clock = systemClock());
QString FormatCurrentDateTime(const Clock& clock = systemClock());

} // namespace tw::ui
