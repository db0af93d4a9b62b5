/*
 * Carries out one Enhanced Security command-line option. RunEnhancedSecurityMaintenance picks the
 * action from the option's third character, then runs a helper here for the domain keys and the
 * domain itself, or calls the installation-key and cloning functions. The helpers draw their
 * random bytes before they write to the store, so a failing generator leaves the store as it was.
 * The outcome comes back as a MaintenanceResult.
 */
#include "authserver/EnhancedSecurityMaintenance.h"

#include "authserver/CloneOption.h"
#include "authserver/InstallationKeyOptions.h"
#include "authserver/KeyGenerationDialogue.h"
#include "authserver/ProgramPath.h"

#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "common/security/SystemRandom.h"
#include "common/text/StringUtilities.h"

#include <cstdio>
#include <cstdlib>

namespace tw::authserver {
namespace {

constexpr std::size_t kInternalKeyChars = 30;
constexpr const char* kNoRandomText = "No random bytes can be had from the system.\n";

MaintenanceResult setDomainKey(const security::CSecurityKeyStore& store, long slot, const std::string& key)
{
    // A slot out of range counts as done here, while removeDomainKeys reports it as a usage error.
    if (!IsKeySlot(slot))
        return MaintenanceResult::Done;
    unsigned char random[kInternalKeyChars];
    if (!security::FillSystemRandom(random, sizeof random)) {
        std::fputs(kNoRandomText, stdout);
        return MaintenanceResult::Failed;
    }
    std::string internal;
    // Brings each byte into the codes 32 to 127: for 200, 200 % 96 is 8, and adding 32 gives 40,
    // the character '('.
    for (unsigned char byte : random)
        internal += static_cast<char>(byte % 96 + 32);
    const auto n = static_cast<unsigned>(slot);
    // The maintenance key as it was goes back should the internal key fail,
    // so a refused change leaves the slot's keys a pair that still match.
    const auto before = store.SlotRecord(security::kMaintenanceKeys, n);
    // Without a record to fall back on, neither key is written.
    if (!before || !store.SetKey(security::kMaintenanceKeys, n, key))
        return MaintenanceResult::UsageError;
    if (store.SetKey(security::kInternalKeys, n, internal))
        return MaintenanceResult::Done;
    (void)store.RestoreSlot(security::kMaintenanceKeys, n, *before);
    return MaintenanceResult::UsageError;
}

MaintenanceResult removeDomainKeys(const security::CSecurityKeyStore& store, const std::string& rest, long slot)
{
    // Both removals run before their results are combined, so a failure on the internal key does
    // not keep the maintenance key in place.
    const auto remove = [&store](unsigned n) {
        const bool internal = RemoveKey(store, security::kInternalKeys, n);
        return RemoveKey(store, security::kMaintenanceKeys, n) && internal;
    };
    if (rest == "A") {
        // In the loop remove(n) stands left of && so that it still runs after an earlier slot
        // failed; one failure makes the whole result a failure.
        bool removed = true;
        for (unsigned n = 0; n < security::kKeySlots; ++n)
            removed = remove(n) && removed;
        return DoneIf(removed);
    }
    if (!IsKeySlot(slot))
        return MaintenanceResult::UsageError;
    return DoneIf(remove(static_cast<unsigned>(slot)));
}

// ID 0 with an empty name stands for the default domain; a named domain has a random ID other than
// 0.
MaintenanceResult setDomain(const security::CSecurityKeyStore& store, const std::string& value)
{
    std::string name;
    std::uint32_t id = 0;
    if (security::LoadEnhancedSecuritySettings(store, name, id)) {
        std::printf("This Authorization Server is already configured for the following domain:\n\n"
                    "    Domain name ...: %s\n    Domain ID .....: %08x\n\n",
            name.c_str(), id);
        // The same domain must stop here: going on would draw a new ID even though the name stays
        // the same.
        if ((id == 0 && value == "0") || (id != 0 && value == name)) {
            std::printf("No changes have been made.\n");
            return MaintenanceResult::Done;
        }
        // A named domain's ID is random, so setting the old name again does not bring the old ID
        // back. The default domain is saved with ID 0 each time, so it can be restored.
        if (id != 0)
            std::printf("Changing the domain name will PERMANENTLY prevent connections from machines\n"
                        "that were previously registered within this domain.\n");
        else
            std::printf("Changing the domain name will prevent connections from machines that were\n"
                        "previously registered within this domain, unless the domain is reset to\n"
                        "these values with the -SD 0 parameter at some future time.\n");
        std::printf("\n");
        bool sure = false;
        // A failed question and a plain no both end with nothing saved, and both count as Done.
        if (!KeyGenerationDialogue(stdin, stdout, std::time(nullptr))
                 .AskYesNo("Are you SURE you want to change the domain name?", sure)
            || !sure)
            return MaintenanceResult::Done;
    }
    std::uint32_t newId = 0;
    if (value != "0") {
        if (!security::FillSystemRandom(&newId, sizeof newId)) {
            std::fputs(kNoRandomText, stdout);
            return MaintenanceResult::Failed;
        }
        // 0 is taken by the default domain, so a random 0 becomes 1.
        if (newId == 0)
            newId = 1;
    }
    return DoneIf(security::SaveEnhancedSecuritySettings(store, value == "0" ? std::string() : value, newId));
}

} // namespace

// For "-sk3" the upper-cased text is "-SK3": 'K' chooses the action, the rest is "3" and the slot
// is 3. Only the option is upper-cased; the value is passed on as typed.
MaintenanceResult RunEnhancedSecurityMaintenance(
    const security::CSecurityKeyStore& store, const std::string& option, const std::string& value)
{
    const std::string text = text::AsciiUpper(option);
    // Guards both text[2] and substr(3), which would throw on a shorter text; at exactly three
    // characters the rest is empty.
    if (text.size() < 3)
        return MaintenanceResult::UsageError;
    const std::string rest = text.substr(3);
    const long slot = std::strtol(rest.c_str(), nullptr, 10);
    const std::string folder = CProgramPath().Folder();
    MaintenanceResult result = MaintenanceResult::UsageError;
    switch (text[2]) {
    case 'K':
        result = setDomainKey(store, slot, value);
        break;
    case 'D':
        result = setDomain(store, value);
        break;
    case 'R':
        result = removeDomainKeys(store, rest, slot);
        break;
    case 'S':
    case 'I':
        result = GenerateInstallationKey(store, folder, slot, value, text[2] == 'I');
        break;
    case 'L':
        result = ListInstallationKeys(store, folder, slot, value);
        break;
    case 'C':
        result = CloneEnhancedSecurity(store, value);
        break;
    case 'W':
        result = WithdrawInstallationKey(folder, value);
        break;
    default:
        break;
    }
    std::fflush(stdout);
    return result;
}

} // namespace tw::authserver
