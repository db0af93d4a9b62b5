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

// The date and time of the text (blanks around it ignored); nullopt when it
// is none of the forms above.
std::optional<QDateTime> ParseVariantDate(const QString& text);

} // namespace tw
