/*
 * Turns one command-line option into a change of the key store: the second character chooses the
 * action, and the text after it names the slot.
 */
#include "authserver/KeyMaintenance.h"

#include "authserver/EnhancedSecurityMaintenance.h"

#include "common/security/SecurityKeyStore.h"
#include "common/text/StringUtilities.h"

#include <cstdlib>

namespace tw::authserver {

MaintenanceResult DoneIf(bool done)
{
    return done ? MaintenanceResult::Done : MaintenanceResult::UsageError;
}

bool IsKeySlot(long slot)
{
    return slot >= 0 && slot < static_cast<long>(security::kKeySlots);
}

bool RemoveKey(const security::CSecurityKeyStore& store, std::string_view subKey, unsigned slot)
{
    if (store.DeleteKey(subKey, slot))
        return true;
    // A slot that cannot be read (a caller without access to the registry)
    // may still hold its key.
    const auto left = store.SlotRecord(subKey, slot);
    // Only a slot that was read and found without a record counts as removed.
    return left && !*left;
}

MaintenanceResult RunKeyMaintenance(const security::CSecurityKeyStore& store, std::string_view subKey,
    const std::string& option, const std::string& value)
{
    const std::string text = text::AsciiUpper(option);
    if (text.size() < 2)
        return MaintenanceResult::UsageError;
    // "-K3" leaves "3" and so slot 3; "-K" leaves an empty text, which strtol reads as slot 0.
    const std::string rest = text.substr(2);
    const long slot = std::strtol(rest.c_str(), nullptr, 10);
    switch (text[1]) {
    case 'K':
        // The range test comes first, so SetKey is not called for a number such as 12 or -1.
        return DoneIf(!IsKeySlot(slot) || store.SetKey(subKey, static_cast<unsigned>(slot), value));
    case 'R':
        if (rest == "A") {
            bool removed = true;
            // RemoveKey stands left of the &&, so a failure at one slot does not keep the later
            // slots from being tried.
            for (unsigned n = 0; n < security::kKeySlots; ++n)
                removed = RemoveKey(store, subKey, n) && removed;
            return DoneIf(removed);
        }
        if (!IsKeySlot(slot))
            return MaintenanceResult::UsageError;
        return DoneIf(RemoveKey(store, subKey, static_cast<unsigned>(slot)));
    case 'S':
        return RunEnhancedSecurityMaintenance(store, option, value);
    default:
        return MaintenanceResult::UsageError;
    }
}

} // namespace tw::authserver
