#include "console/core/FirstLine.h"

#include <algorithm>

namespace tw {

QString FirstLine(const QString& text)
{
    // A value pasted into a one-line field keeps the lines it was copied
    // with; a one-line edit of the classic controls keeps only the first.
    const auto end = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == u'\r' || c == u'\n'; });
    return end == text.cend() ? text : text.first(end - text.cbegin());
}

} // namespace tw
