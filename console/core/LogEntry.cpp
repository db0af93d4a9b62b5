/*
 * Builds a log entry, fitting its indents to its lines.
 */
#include "console/core/LogEntry.h"

namespace tw {

CLogEntry::CLogEntry(int entryCode, int statusCode, QString title, QStringList lines, QList<std::uint32_t> indents)
    : m_entryCode(entryCode)
    , m_statusCode(statusCode)
    , m_title(std::move(title))
    , m_lines(std::move(lines))
    , m_indents(std::move(indents))
{
    // Measured on m_lines, because `lines` has already been moved from.
    m_indents.resize(m_lines.size(), 0);
}

} // namespace tw
