#pragma once
// The parsed form of a security descriptor and its one-line text, such as
// "Owner=Administrators, Allow=(Everyone, All), Deny=(Guest, RX)".
//
// A caller parses, formats and clears within one call under the module lock.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agentmodule/src/security/SecurityText.h"
#include "agentmodule/src/security/SidNameCache.h"
#include "platform/security/SecurityDescriptor.h"

namespace tw::quenra::security {

struct AceRecord {
    SidNames account; // empty texts when the account look-up failed
    std::uint8_t type = 0;
    std::uint8_t flags = 0;
    AccessLetters letters;
};

class SecurityInfo {
public:
    // Clears, then reads the descriptor: owner and group texts, then the
    // entries of the discretionary list and after them those of the system
    // list, each only when present and not null. A null descriptor leaves the
    // information empty.
    void parse(const secdesc::SecurityDescriptor* descriptor, SidNameCache& names);
    // The same for a self-relative descriptor; bytes that do not decode leave
    // the information empty.
    void parse(std::string_view selfRelative, SidNameCache& names);
    void clear();

    bool valid() const { return m_valid; }
    const SidNames& owner() const { return m_owner; }
    const SidNames& group() const { return m_group; }
    const std::vector<AceRecord>& entries() const { return m_entries; }

    // "Owner=<name>" when the owner has a name, then one
    // "<type>[=<flags>]=(<name>, <letters>)" per entry, joined by ", ".
    std::string format() const;

private:
    bool m_valid = false;
    SidNames m_owner;
    SidNames m_group;
    std::vector<AceRecord> m_entries;
};

} // namespace tw::quenra::security
