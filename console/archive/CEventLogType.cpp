/*
 * Turns an event-log type word into its name by matching the whole value, so a word with two bits
 * set, such as 3, gives "<unknown>".
 */
#include "console/archive/CEventLogType.h"

namespace tw::archive {

QString CEventLogType::GetName() const
{
    switch (m_type) {
    case 1:
        return QStringLiteral("Error");
    case 2:
        return QStringLiteral("Warning");
    case 4:
        return QStringLiteral("Information");
    case 8:
        return QStringLiteral("Audit Success");
    case 16:
        return QStringLiteral("Audit Failure");
    default:
        return QStringLiteral("<unknown>");
    }
}

} // namespace tw::archive
