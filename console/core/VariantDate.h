#pragma once
// Date and time texts as users type them and the console shows them, read the
// way the console's lists and data fields read dates: ISO 8601, the system
// locale's short and long forms, "yyyy-MM-dd HH:mm:ss", the C library's
// "ddd MMM d HH:mm:ss yyyy", a bare "yyyy-MM-dd", and the C library's
// "%x %X" and "%x" of the process's locale, as the built-in displays write
// local dates and times. Thread-safe.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tw {

// A date and time of day as a text writes them, in no time zone.
struct WrittenDateTime {
    QDate date;
    QTime time;
};

// The date and time of the text (blanks around it ignored); nullopt when it
// is none of the forms above. A local time that the clock skips (the hour
// lost when daylight saving time begins) is the moment the C library makes
// of it: the clock time at the offset in force before the change.
std::optional<QDateTime> ParseVariantDate(const QString& text);
// The date and time of day the text writes, as written, for texts that are
// data rather than moments; a local time that the clock skips stays as
// written. nullopt as above.
std::optional<WrittenDateTime> ParseWrittenDate(const QString& text);

} // namespace tw
