/*
 * Reads the audit policy from its registry key and merges changes into it. A write takes the
 * policy lock, reads the stored words, alters the categories asked for and stores the whole array
 * again, so the lock must cover the read as well as the write. A plain read takes no lock.
 */
#include "platform/rights/AuditPolicy.h"

#include "platform/rights/PolicyLock.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::rights {
namespace {

constexpr std::string_view kAuditKey = "SECURITY\\Policy\\Audit";

} // namespace

AuditPolicy::AuditPolicy(registry::Registry machine)
    : m_machine(std::move(machine))
{
}

Result<AuditPolicy> AuditPolicy::open(std::string_view server, registry::Registry machine)
{
    if (!server.empty() && !secdesc::isLocalComputerName(server))
        return Status::error("The RPC server is unavailable.", winerror::RPC_S_SERVER_UNAVAILABLE);
    return AuditPolicy(std::move(machine));
}

Result<AuditPolicy::Events> AuditPolicy::read() const
{
    Events events;
    if (!m_machine.keyExists(kAuditKey))
        return events;
    // Either value may be missing on its own and then keeps its default; other errors end the
    // read.
    const Result<std::uint32_t> mode = m_machine.getDword(kAuditKey, "Mode");
    if (mode)
        events.enabled = *mode != 0;
    else if (mode.status().code() != registry::kNotFound)
        return mode.status();
    const Result<std::string> options = m_machine.getBinary(kAuditKey, "Options");
    if (!options && options.status().code() != registry::kNotFound)
        return options.status();
    if (options) {
        // Only whole words count: a value of 10 bytes fills categories 0 and 1, and the rest stay
        // 0. Words past the last category are ignored.
        for (std::size_t i = 0; i < kCategoryCount && 4 * i + 4 <= options->size(); ++i) {
            std::uint32_t word = 0;
            // The step through unsigned char stops a byte such as 0x80 from sign-extending into
            // the higher bits.
            for (std::size_t b = 0; b < 4; ++b)
                word |= static_cast<std::uint32_t>(static_cast<unsigned char>((*options)[4 * i + b])) << (8 * b);
            events.options[i] = word;
        }
    }
    return events;
}

Status AuditPolicy::write(bool enabled, const std::array<std::uint32_t, kCategoryCount>& changes) const
{
    const Result<UniqueFd> lock = lockPolicy(m_machine);
    if (!lock)
        return lock.status();
    Result<Events> events = read();
    if (!events)
        return events.status();
    for (std::size_t i = 0; i < kCategoryCount; ++i) {
        // kNone wins over the other bits, so a change of 5 (kNone and kSuccess) stores 0.
        if (changes[i] & kNone)
            events->options[i] = 0;
        else if (changes[i] != 0)
            events->options[i] = changes[i] & (kSuccess | kFailure);
    }
    std::string bytes;
    for (const std::uint32_t word : events->options)
        for (std::size_t b = 0; b < 4; ++b)
            bytes += static_cast<char>((word >> (8 * b)) & 0xFF);
    if (Status created = m_machine.createKey(kAuditKey); !created)
        return created;
    if (Status mode = m_machine.setDword(kAuditKey, "Mode", enabled ? 1 : 0); !mode)
        return mode;
    return m_machine.setBinary(kAuditKey, "Options", bytes);
}

} // namespace tw::rights
