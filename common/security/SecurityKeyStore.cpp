/*
 * Keeps security keys as encrypted registry values, one value per numbered slot under a sub-key
 * path. Writing builds a plain record, encrypts it under a text derived from the machine identity,
 * the sub-key path and the computer SID, and stores it. Reading reverses this and lets the
 * record's check value decide whether the key is valid. Slots can also be saved and put back as
 * raw values, without decryption. The store caches no keys, so each read goes to the registry.
 */
#include "common/security/SecurityKeyStore.h"

#include <algorithm>

#include "common/net/Blowfish.h"
#include "common/net/Md5Digest.h"
#include "common/security/ComputerSid.h"
#include "common/security/KeyRecord.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SystemRandom.h"

namespace tw::security {
namespace {

std::string slotName(unsigned slot)
{
    return "Key " + std::to_string(slot);
}

} // namespace

CSecurityKeyStore::CSecurityKeyStore()
    : CSecurityKeyStore(GetMachineIdentity(), registry::Registry::localMachine())
{
}

// Only the address of the identity is kept, so that object must outlive the store.
CSecurityKeyStore::CSecurityKeyStore(CMachineIdentity& identity, registry::Registry registry)
    : m_identity(&identity)
    , m_registry(std::move(registry))
{
}

std::string CSecurityKeyStore::KeyPath(std::string_view subKey) const
{
    return securityKeyPath(m_identity->GetId(), subKey);
}

std::string CSecurityKeyStore::GetKeyProtectionText(std::string_view subKey) const
{
    // Paths with and without the prefix give the same protection text: "KOR\Authorization Server"
    // counts as "Authorization Server". The registry path keeps the prefix.
    if (subKey.substr(0, 4) == "KOR\\")
        subKey.remove_prefix(4);
    // Changing any of the three parts, or how they are joined, makes the records already stored
    // unreadable. The slot is not among them, so one text serves all slots of a path.
    const std::string source = m_identity->GetId() + "-" + std::string(subKey) + "-" + HeldComputerSidText();
    return net::CMd5Digest::DigestText(source);
}

bool CSecurityKeyStore::SetKey(std::string_view subKey, unsigned slot, std::string_view keyText) const
{
    auto record = BuildKeyRecord(keyText);
    if (!record)
        return false;
    net::CBlowfish cipher;
    cipher.SetKeyText(GetKeyProtectionText(subKey));
    // The record builder pads to a multiple of 8, as the cipher needs. Nothing has been written
    // yet, so a failure up to here leaves the old key in place.
    if (!cipher.Encrypt(record->data(), record->size()))
        return false;
    const std::string path = KeyPath(subKey);
    return m_registry.createKey(path) && m_registry.setBinary(path, slotName(slot), *record);
}

bool CSecurityKeyStore::GetKey(std::string_view subKey, unsigned slot, std::string& keyText, bool& valid) const
{
    keyText.clear();
    valid = false;
    auto values = m_registry.values(KeyPath(subKey));
    return values && decodeSlot(*values, subKey, slot, keyText, valid);
}

// True means that a record was found and read, not that its key is good; callers must look at
// valid too. For an invalid record the text is whatever the decryption gave.
bool CSecurityKeyStore::decodeSlot(const std::vector<registry::RegistryValue>& values, std::string_view subKey,
    unsigned slot, std::string& keyText, bool& valid) const
{
    keyText.clear();
    valid = false;
    const std::string name = slotName(slot);
    const auto found
        = std::find_if(values.begin(), values.end(), [&](const registry::RegistryValue& v) { return v.name == name; });
    if (found == values.end() || found->data.size() > kMaxKeyRecordBytes)
        return false;
    // Decryption works in place, so it runs on a copy; the caller's list is reused for the other
    // slots.
    std::string bytes = found->data;
    net::CBlowfish cipher;
    cipher.SetKeyText(GetKeyProtectionText(subKey));
    // A size that is not a multiple of 8 is left as read, and will not check.
    cipher.Decrypt(bytes.data(), bytes.size());
    KeyRecordText record = ReadKeyRecord(bytes);
    keyText = std::move(record.text);
    valid = record.valid;
    return true;
}

bool CSecurityKeyStore::DeleteKey(std::string_view subKey, unsigned slot) const
{
    return m_registry.deleteValue(KeyPath(subKey), slotName(slot)).isOk();
}

Result<std::optional<registry::RegistryValue>> CSecurityKeyStore::SlotRecord(
    std::string_view subKey, unsigned slot) const
{
    Result<registry::RegistryValue> stored = m_registry.value(KeyPath(subKey), slotName(slot));
    if (stored)
        return std::optional<registry::RegistryValue>(std::move(*stored));
    // An absent value is a successful answer with an empty optional, which RestoreSlot turns into
    // a deletion. Other failures are passed on, so that an unreadable slot is not mistaken for an
    // empty one.
    if (stored.status().code() == registry::kNotFound)
        return std::optional<registry::RegistryValue>();
    return stored.status();
}

bool CSecurityKeyStore::RestoreSlot(
    std::string_view subKey, unsigned slot, const std::optional<registry::RegistryValue>& record) const
{
    if (!record)
        return DeleteKey(subKey, slot);
    // The value goes back under the name it carries, and slot is not consulted, so the record must
    // have been taken from this same slot.
    return m_registry.setValue(KeyPath(subKey), *record).isOk();
}

bool CSecurityKeyStore::HasValidKey(std::string_view subKey) const
{
    for (unsigned slot = 0; slot < kKeySlots; ++slot) {
        std::string key;
        bool valid = false;
        // A failed registry read looks like an empty slot here, so false does not prove that there
        // is no key.
        if (GetKey(subKey, slot, key, valid) && valid)
            return true;
    }
    return false;
}

bool CSecurityKeyStore::GetValidKeys(std::string_view subKey, std::vector<std::string>& keys) const
{
    Result<std::vector<std::string>> read = ReadValidKeys(subKey);
    // A failed read and a path without valid keys both end as an empty list and false;
    // ReadValidKeys tells them apart.
    keys = read ? std::move(read).value() : std::vector<std::string>();
    return !keys.empty();
}

Result<std::vector<std::string>> CSecurityKeyStore::ReadValidKeys(std::string_view subKey) const
{
    std::vector<std::string> keys;
    // One listing serves all slots, so the registry is asked once and a failure concerns the whole
    // path.
    const auto values = m_registry.values(KeyPath(subKey));
    if (!values) {
        if (values.status().code() == registry::kNotFound)
            return keys;
        return values.status();
    }
    for (unsigned slot = 0; slot < kKeySlots; ++slot) {
        std::string key;
        bool valid = false;
        // Keys come in slot order with the gaps closed: valid keys in slots 0 and 3 become entries
        // 0 and 1.
        if (decodeSlot(*values, subKey, slot, key, valid) && valid)
            keys.push_back(std::move(key));
    }
    return keys;
}

bool CSecurityKeyStore::GetKeyStates(
    std::string_view subKey, std::vector<std::string>& keys, std::vector<std::string>& states) const
{
    // Here the index is the slot number, so both lists are filled to full length before any slot
    // is read.
    keys.assign(kKeySlots, std::string());
    states.assign(kKeySlots, std::string(kKeyNotDefined));
    for (unsigned slot = 0; slot < kKeySlots; ++slot) {
        std::string key;
        bool valid = false;
        if (!GetKey(subKey, slot, key, valid))
            continue;
        // Only a valid key's text is handed out; an invalid slot shows its state beside an empty
        // text.
        states[slot] = valid ? kKeyValid : kKeyInvalid;
        if (valid)
            keys[slot] = std::move(key);
    }
    return true;
}

Status CSecurityKeyStore::FillRandom(void* buffer, std::size_t length)
{
    return FillSystemRandom(buffer, length);
}

} // namespace tw::security
