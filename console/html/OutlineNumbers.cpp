/*
 * Numbers headings from counters that carry over between calls.
 */
#include "console/html/OutlineNumbers.h"

#include <algorithm>

namespace tw::html {

QString OutlineNumbers::Next(int level)
{
    level = std::clamp(level, 1, kLevels);
    ++m_counters[std::size_t(level - 1)];
    std::fill(m_counters.begin() + level, m_counters.end(), 0U);
    QString number;
    for (int i = 0; i < level; ++i) {
        if (i > 0)
            number += QLatin1Char('.');
        number += QString::number(m_counters[std::size_t(i)]);
    }
    return number;
}

} // namespace tw::html
