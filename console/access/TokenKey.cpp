/*
 * Searches, trims and compares the values of a key, which sit in one vector in the order they were
 * added. FindValue gives a pointer into that vector, so adding or removing values can leave it
 * dangling.
 */
#include "console/access/TokenKey.h"

#include <algorithm>

namespace tw::access {

CTokenValue* CTokenKey::FindValue(const QString& name)
{
    const auto found
        = std::find_if(m_values.begin(), m_values.end(), [&](const CTokenValue& v) { return v.GetName() == name; });
    return found == m_values.end() ? nullptr : &*found;
}

const CTokenValue* CTokenKey::FindValue(const QString& name) const
{
    return const_cast<CTokenKey*>(this)->FindValue(name);
}

void CTokenKey::RemoveValue(const QString& name)
{
    const auto found
        = std::find_if(m_values.begin(), m_values.end(), [&](const CTokenValue& v) { return v.GetName() == name; });
    // Erasing end() is undefined behaviour, so an unknown name has to leave the list as it is.
    if (found != m_values.end())
        m_values.erase(found);
}

bool CTokenKey::IsEqual(const CTokenKey& other) const
{
    // The std::equal form with both ends gives false for lists of different lengths; the values A,
    // B and B, A differ too.
    return m_enabled == other.m_enabled && m_hasValues == other.m_hasValues && m_type == other.m_type
        && m_name == other.m_name && m_displayText == other.m_displayText && m_category == other.m_category
        && m_description == other.m_description
        && std::equal(m_values.begin(), m_values.end(), other.m_values.begin(), other.m_values.end(),
            [](const CTokenValue& a, const CTokenValue& b) { return a.IsEqual(b); });
}

} // namespace tw::access
