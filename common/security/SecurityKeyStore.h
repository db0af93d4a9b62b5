#pragma once
// CSecurityKeyStore: up to ten security keys per purpose (slots 0 to 9),
// stored encrypted in the machine registry so that the stored bytes are
// useless on another machine or under another sub-key path.
//
// Slot n is the REG_BINARY value "Key <n>" of the key
// securityKeyPath(<machine identity>, <sub-key path>), holding one key record
// (KeyRecord.h) encrypted with Blowfish-CBC keyed by the sub-key's protection
// text and its terminating zero byte.
// Protection text: CMd5Digest::DigestText of "<identity>-<sub-key>-<sid>",
// where <sub-key> has a leading "KOR\" removed and <sid> is the computer's
// security-identifier text (ComputerSid.h).
//
// A store holds no state of its own; it is safe to use from several threads.
// Writing needs write access to the machine registry; without it the writes
// return false and report nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Result.h"
#include "common/security/MachineIdentity.h"
#include "platform/registry/Registry.h"

namespace tw::security {

inline constexpr unsigned kKeySlots = 10;

// "Valid", "Invalid", "Not Defined".
inline constexpr std::string_view kKeyValid = "Valid";
inline constexpr std::string_view kKeyInvalid = "Invalid";
inline constexpr std::string_view kKeyNotDefined = "Not Defined";

class CSecurityKeyStore {
public:
    // The store of this machine: its identity and its machine registry.
    CSecurityKeyStore();
    // `identity` must outlive the store.
    CSecurityKeyStore(CMachineIdentity& identity, registry::Registry registry);

    // Stores the key text (its first 40 characters) in the slot; creates the key when missing.
    bool SetKey(std::string_view subKey, unsigned slot, std::string_view keyText) const;
    // True when a record was read. `valid` only when it checks; then `keyText`
    // is the key, otherwise the record's decrypted text (not to be used).
    bool GetKey(std::string_view subKey, unsigned slot, std::string& keyText, bool& valid) const;
    bool DeleteKey(std::string_view subKey, unsigned slot) const;
    // The slot's stored record as it is, to be put back with RestoreSlot after
    // a change that must be undone: nothing for an empty slot; the registry's
    // error when the slot cannot be read.
    Result<std::optional<registry::RegistryValue>> SlotRecord(std::string_view subKey, unsigned slot) const;
    // Puts back what SlotRecord gave: the record, or an empty slot.
    bool RestoreSlot(
        std::string_view subKey, unsigned slot, const std::optional<registry::RegistryValue>& record) const;

    // Whether any slot 0-9 holds a valid key.
    bool HasValidKey(std::string_view subKey) const;
    // The valid keys of slots 0-9 in slot order; true when there is one.
    bool GetValidKeys(std::string_view subKey, std::vector<std::string>& keys) const;
    // The same, read at once; a store that cannot be read (not one without
    // the sub-key) is the registry's error.
    Result<std::vector<std::string>> ReadValidKeys(std::string_view subKey) const;
    // Ten entries each: the valid key or "", and kKeyValid, kKeyInvalid or kKeyNotDefined.
    bool GetKeyStates(std::string_view subKey, std::vector<std::string>& keys, std::vector<std::string>& states) const;

    // The protection text of a sub-key path (39 characters).
    std::string GetKeyProtectionText(std::string_view subKey) const;
    // The registry key of a sub-key path on this machine.
    std::string KeyPath(std::string_view subKey) const;

    const registry::Registry& MachineRegistry() const { return m_registry; }
    CMachineIdentity& Identity() const { return *m_identity; }

    // Random bytes for challenges, nonces and record fill, from the system's
    // cryptographic generator (both of the old time-seeded variants map here).
    static Status FillRandom(void* buffer, std::size_t length);

private:
    // The slot's record among the sub-key's values; false when it has none.
    bool decodeSlot(const std::vector<registry::RegistryValue>& values, std::string_view subKey, unsigned slot,
        std::string& keyText, bool& valid) const;

    CMachineIdentity* m_identity;
    registry::Registry m_registry;
};

} // namespace tw::security
