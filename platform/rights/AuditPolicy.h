#pragma once
// The security-audit policy of this computer, kept in the machine registry
// and reported; nothing on this system audits by it.
//
// Layout in the registry:
//   SECURITY\Policy\Audit
//     Mode     dword 0 or 1        auditing off or on
//     Options  binary              one little-endian 32-bit word per event
//                                  category (kCategoryCount words): bit 0
//                                  success, bit 1 failure
// A policy never written reads as auditing off with no category audited.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/Result.h"
#include "platform/registry/Registry.h"

namespace tw::rights {

class AuditPolicy {
public:
    static constexpr std::size_t kCategoryCount = 9;
    static constexpr std::uint32_t kSuccess = 1;
    static constexpr std::uint32_t kFailure = 2;
    static constexpr std::uint32_t kNone = 4; // in a change: clear the category

    struct Events {
        bool enabled = false;
        std::array<std::uint32_t, kCategoryCount> options {};
    };

    // The policy of `server`, as AccountRights::open takes it
    // (RPC_S_SERVER_UNAVAILABLE, 1722, for another computer).
    static Result<AuditPolicy> open(
        std::string_view server, registry::Registry machine = registry::Registry::localMachine());

    Result<Events> read() const;
    // Sets the mode, and each category whose change is not 0: kNone clears
    // it, otherwise it becomes the change's success and failure bits.
    Status write(bool enabled, const std::array<std::uint32_t, kCategoryCount>& changes) const;

private:
    explicit AuditPolicy(registry::Registry machine);

    registry::Registry m_machine;
};

} // namespace tw::rights
