#pragma once
// Cuts of a text to a number of UTF-16 units, as columns, captions and
// fixed buffers count them, that keep every character whole: a surrogate
// pair that does not fit is left out rather than cut in half. Pure and
// thread-safe.

#include <QString>

namespace tw {

// The first `maxUnits` UTF-16 units of `text`, one fewer where the last of
// them would be the first half of a surrogate pair.
QString LeftWholeCharacters(const QString& text, qsizetype maxUnits);

} // namespace tw
