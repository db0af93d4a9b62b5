#pragma once
// Account texts of SIDs for the module's security text, with a cache of the
// last SID looked up: a descriptor names the same account again and again.
//
// Module state: one object lives for the process and is used only under the
// module lock.

#include <functional>
#include <optional>
#include <string>

#include "base/Result.h"
#include "platform/security/Accounts.h"
#include "platform/security/Sid.h"

namespace tw::quenra::security {

struct SidNames {
    std::string domain;
    std::string name;
    std::string type; // sidNameUseText of the account type; empty when unmapped
};

class SidNameCache {
public:
    using Lookup = std::function<Result<secdesc::Account>(const secdesc::Sid&)>;

    explicit SidNameCache(Lookup lookup = &secdesc::lookupSid);

    // The texts of a SID. A SID that no account maps to and a logon SID
    // (S-1-5-5-x-y) give empty texts; nothing for any other failure.
    std::optional<SidNames> lookup(const secdesc::Sid& sid);

private:
    Lookup m_lookup;
    std::optional<secdesc::Sid> m_cachedSid;
    SidNames m_cachedNames;
};

} // namespace tw::quenra::security
