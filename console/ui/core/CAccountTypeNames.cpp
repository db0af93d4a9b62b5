/*
 * Translates numeric account types into display names through a hash filled once in the
 * constructor.
 */
#include "console/ui/core/CAccountTypeNames.h"

namespace tw::ui {

CAccountTypeNames::CAccountTypeNames()
    : m_names { { 1, QStringLiteral("User") }, { 2, QStringLiteral("Group") }, { 3, QStringLiteral("Domain") },
        { 4, QStringLiteral("Alias") }, { 5, QStringLiteral("Well-known group") },
        { 6, QStringLiteral("Deleted account") }, { 7, QStringLiteral("Invalid") }, { 8, QStringLiteral("Unknown") } }
{
}

bool CAccountTypeNames::Lookup(int type, QString& name) const
{
    const auto found = m_names.constFind(type);
    // Leaves before name is written, so a caller can preset a fallback text.
    if (found == m_names.constEnd())
        return false;
    name = *found;
    return true;
}

} // namespace tw::ui
