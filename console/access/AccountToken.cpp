/*
 * Finds, removes, compares and merges the keys of a token. Merge is the main path: it looks up
 * each incoming key by name, appends the unknown ones and refreshes the texts of those already
 * present, leaving their enabled flags alone.
 */
#include "console/access/AccountToken.h"

#include <algorithm>

namespace tw::access {

CTokenKey* CAccountToken::FindKey(const QString& name)
{
    const auto found
        = std::find_if(m_keys.begin(), m_keys.end(), [&](const CTokenKey& k) { return k.GetName() == name; });
    return found == m_keys.end() ? nullptr : &*found;
}

const CTokenKey* CAccountToken::FindKey(const QString& name) const
{
    // The cast only shares the search; the other overload modifies nothing, and the result becomes
    // const again on return.
    return const_cast<CAccountToken*>(this)->FindKey(name);
}

void CAccountToken::RemoveKey(const QString& name)
{
    const auto found
        = std::find_if(m_keys.begin(), m_keys.end(), [&](const CTokenKey& k) { return k.GetName() == name; });
    if (found != m_keys.end())
        m_keys.erase(found);
}

bool CAccountToken::IsEqual(const CAccountToken& other) const
{
    // The four-iterator form of equal gives false for key lists of different length, and the same
    // keys in another order also count as different.
    return m_title == other.m_title && m_id == other.m_id && m_comment == other.m_comment
        && std::equal(m_keys.begin(), m_keys.end(), other.m_keys.begin(), other.m_keys.end(),
            [](const CTokenKey& a, const CTokenKey& b) { return a.IsEqual(b); });
}

void CAccountToken::Merge(const CAccountToken& imported)
{
    // Copy first: merging a token into itself must see the keys as they were.
    const std::vector<CTokenKey> keys = imported.m_keys;
    for (const CTokenKey& key : keys) {
        CTokenKey* existing = FindKey(key.GetName());
        if (!existing) {
            // A new key with values keeps its own enabled flag and those of its values; only one
            // without values is switched off.
            CTokenKey added = key;
            if (!added.HasValues())
                added.SetEnabled(false);
            m_keys.push_back(added);
            continue;
        }
        // Values are merged only when both sides have them; otherwise just the key's category and
        // texts are refreshed. With value A here and A and B incoming, A gets new texts and B is
        // appended disabled.
        if (key.HasValues() && existing->HasValues()) {
            for (int i = 0; i < key.GetValueCount(); ++i) {
                const CTokenValue& value = key.GetValueAt(i);
                if (CTokenValue* mine = existing->FindValue(value.GetName())) {
                    mine->SetDescription(value.GetDescription());
                    mine->SetDisplayText(value.GetDisplayText());
                } else {
                    CTokenValue added = value;
                    added.SetEnabled(false);
                    existing->AddValue(added);
                }
            }
        }
        existing->SetCategory(key.GetCategory());
        existing->SetDescription(key.GetDescription());
        existing->SetDisplayText(key.GetDisplayText());
    }
}

} // namespace tw::access
