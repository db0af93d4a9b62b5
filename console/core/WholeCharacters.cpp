/*
 * Shortens a text by checking only the last unit it would keep.
 */
#include "console/core/WholeCharacters.h"

namespace tw {

QString LeftWholeCharacters(const QString& text, qsizetype maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    // Keeps the index below from going negative.
    if (maxUnits <= 0)
        return QString();
    return text.left(text.at(maxUnits - 1).isHighSurrogate() ? maxUnits - 1 : maxUnits);
}

} // namespace tw
