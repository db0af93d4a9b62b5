#pragma once
// Date and time texts that are data (log lines, file names, build dates):
// always English month abbreviations ("Jan" ... "Dec"), whatever the locale.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tw {

// "05-Mar-2024 14:03:09": two-digit day, month, four-digit year, 24-hour time.
QString FormatLogTimestamp(const QDateTime& time);
// " 5-Mar-2024": the day right-aligned in two places.
QString FormatDiagnosticDate(const QDate& date);
// "05-Mar-2024": two-digit day, month, four-digit year.
QString FormatDayMonthYear(const QDate& date);
// "March 05, 2024 14:03": full month name, two-digit day, 24-hour time.
QString FormatLongDateTime(const QDateTime& time);
// "14:03:09".
QString FormatTraceTime(const QTime& time);
// Reads "5-Mar-2024" (blanks around the day allowed, month in any case);
// an invalid date when the text is not such a date.
QDate ParseDiagnosticDate(const QString& text);
// 1 for "Jan" to 12 for "Dec" (any case); 0 for anything else.
int MonthFromAbbreviation(QStringView abbreviation);

} // namespace tw
