/*
 * Turns SIDs into account texts through the lookup function given to it, and keeps one answer so
 * that a run of equal SIDs asks once.
 */
#include "agentmodule/src/security/SidNameCache.h"

#include "agentmodule/src/security/SecurityText.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::security {

namespace {

bool isLogonSid(const secdesc::Sid& sid)
{
    // S-1-5-5-0-12345 passes: authority 5 and the three sub-authorities 5, 0 and 12345.
    return sid.authority() == 5 && sid.subAuthorities().size() == 3 && sid.subAuthorities()[0] == 5;
}

} // namespace

SidNameCache::SidNameCache(Lookup lookup)
    : m_lookup(std::move(lookup))
{
}

std::optional<SidNames> SidNameCache::lookup(const secdesc::Sid& sid)
{
    if (m_cachedSid && *m_cachedSid == sid)
        return m_cachedNames;
    SidNames names;
    const auto account = m_lookup(sid);
    if (account) {
        names = { account->domain, account->name, std::string(sidNameUseText(static_cast<int>(account->use))) };
    } else if (account.status().code() != static_cast<int>(winerror::ERROR_NONE_MAPPED) && !isLogonSid(sid)) {
        // Leaving before the cache is written keeps the earlier pair intact and lets the next call
        // ask for this SID again.
        return std::nullopt;
    }
    m_cachedSid = sid;
    m_cachedNames = names;
    return names;
}

} // namespace tw::quenra::security
