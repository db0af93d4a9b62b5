/*
 * Carries out the command-line work on installation keys: makes a new key for a slot, prints a
 * slot's keys, and withdraws a key by its text. Generating and listing check the slot number and
 * then the maintenance key before a key file is opened; withdrawing searches the slots from 0 up.
 * Changes go through CInstallationKeyList::Update, so load, change and save share one lock, while
 * listing merely loads. The result of Update decides the message and whether the caller gets Done
 * or Failed.
 */
#include "authserver/InstallationKeyOptions.h"

#include "authserver/InstallationKeyList.h"
#include "authserver/KeyGenerationDialogue.h"

#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "common/security/SystemRandom.h"
#include "common/text/DateText.h"

#include <cstdio>
#include <strings.h>

namespace tw::authserver {
namespace {

constexpr const char* kFilesAdvice
    = "privileges to update the InstKey?.dat files in the Authorization Server directory.\n";

// The maintenance key of the slot must be stored, valid and equal to `key`
// without regard to case.
bool maintenanceKeyMatches(const security::CSecurityKeyStore& store, long slot, const std::string& key)
{
    std::string stored;
    bool valid = false;
    // The order matters: `stored` and `valid` are read only after GetKey has filled them, and a
    // stored key that is not valid never reaches the comparison.
    const bool matches = store.GetKey(security::kMaintenanceKeys, static_cast<unsigned>(slot), stored, valid) && valid
        && strcasecmp(stored.c_str(), key.c_str()) == 0;
    if (!matches)
        std::printf("Security key mismatch.\n");
    return matches;
}

std::string usesText(std::int32_t uses)
{
    if (uses == kUnlimitedUses)
        return "Unlimited";
    return uses == 0 ? "None" : std::to_string(uses);
}

std::string expiryText(std::uint32_t expiry)
{
    if (expiry == 0)
        return "No expiry";
    const std::string date = text::LocalDateText(expiry);
    // Cuts the date out of a text laid out like "Sat Jan 15 10:30:00 2000": six characters from 4
    // are "Jan 15", four from 20 are "2000". The result, "Jan 15 2000", is 11 characters and fills
    // the listing's last column.
    return date.substr(4, 6) + " " + date.substr(20, 4);
}

} // namespace

MaintenanceResult GenerateInstallationKey(const security::CSecurityKeyStore& store, const std::string& folder,
    long slot, const std::string& maintenanceKey, bool interactive)
{
    // Must come before the key check, which casts the slot to unsigned: a negative slot would turn
    // into a huge number there.
    if (!IsKeySlot(slot))
        return MaintenanceResult::Done;
    if (!maintenanceKeyMatches(store, slot, maintenanceKey))
        return MaintenanceResult::Failed;
    KeyValidity validity;
    if (interactive) {
        // Just the default the dialogue offers; the answers replace it. Without the dialogue the
        // key keeps the initial values of KeyValidity.
        validity.uses = kUnlimitedUses;
        if (!KeyGenerationDialogue(stdin, stdout, std::time(nullptr)).Run(validity)) {
            std::printf("\nKey generation cancelled by user.\n");
            return MaintenanceResult::Done;
        }
    }

    CInstallationKeyRecord record;
    record.keyNumber = static_cast<int>(slot);
    record.components = validity.mask;
    record.usesLeft = validity.uses;
    record.expiry = validity.expiry;
    if (!security::FillSystemRandom(record.keyId.data(), record.keyId.size())
        || !security::FillSystemRandom(record.cipherHalf.data(), record.cipherHalf.size())) {
        std::printf("\nNo random bytes can be had from the system.\n");
        return MaintenanceResult::Failed;
    }
    // The change always returns true, so anything but Saved means the key is not on file. That
    // includes Ignored: a file that is not a key file is left alone. The key's text is printed
    // after this check, so a key that was not stored is never shown.
    const auto update = CInstallationKeyList::Update(folder, record.keyNumber, [&record](CInstallationKeyList& list) {
        list.Add(record);
        return true;
    });
    if (update != CInstallationKeyList::UpdateResult::Saved) {
        std::printf(
            "\nCould not generate a new installation key.  Please ensure you have sufficient\n%s", kFilesAdvice);
        return MaintenanceResult::Failed;
    }
    std::printf("\nNew installation key generated: %s\n", record.Text().c_str());
    return MaintenanceResult::Done;
}

MaintenanceResult ListInstallationKeys(
    const security::CSecurityKeyStore& store, const std::string& folder, long slot, const std::string& maintenanceKey)
{
    if (!IsKeySlot(slot))
        return MaintenanceResult::Done;
    if (!maintenanceKeyMatches(store, slot, maintenanceKey))
        return MaintenanceResult::Failed;
    CInstallationKeyList list(folder, static_cast<int>(slot));
    // Not fatal: after the message the list is empty, and the table follows with its headings and
    // no rows.
    if (list.Load() != CInstallationKeyList::LoadResult::Loaded)
        std::printf("The installation key file of key %ld cannot be read or is not a key file.\n\n", slot);
    std::printf("Defined installation keys for key %ld: (* denotes expired entries)\n\n", slot);
    std::printf("%-34s    %10s    %9s    %11s\n", "Installation Key", "Components", "Uses Left", "Valid Until");
    std::printf("%s\n", std::string(76, '-').c_str());
    const std::time_t now = std::time(nullptr);
    for (std::size_t i = 0; i < list.GetCount(); ++i) {
        const CInstallationKeyRecord& record = *list.GetAt(i);
        // Passing the record's own mask makes the component test succeed, so the star depends on
        // the uses left and the expiry alone.
        std::printf("%-34s %c  %10s    %9s    %11s\n", record.Text().c_str(),
            record.IsUsable(record.components, now) ? ' ' : '*', ComponentsListing(record.components),
            usesText(record.usesLeft).c_str(), expiryText(record.expiry).c_str());
    }
    return MaintenanceResult::Done;
}

MaintenanceResult WithdrawInstallationKey(const std::string& folder, const std::string& keyText)
{
    for (int number = 0; number < CInstallationKeyList::kKeyFiles; ++number) {
        // A slot without a file cannot hold the key, so its lock is not taken.
        if (!CInstallationKeyList(folder, number).Exists())
            continue;
        bool found = false;
        const auto update = CInstallationKeyList::Update(folder, number, [&](CInstallationKeyList& list) {
            // Stops at the first match, because RemoveAt shifts the later records and `i` would no
            // longer fit them.
            for (std::size_t i = 0; i < list.GetCount() && !found; ++i) {
                if (strcasecmp(list.GetAt(i)->Text().c_str(), keyText.c_str()) == 0) {
                    list.RemoveAt(i);
                    found = true;
                }
            }
            return found;
        });
        // The key is not in this slot, or the slot's file is not a key file: the search goes on. A
        // Failed update ends it instead, since that slot may hold the key.
        if (update == CInstallationKeyList::UpdateResult::Unchanged
            || update == CInstallationKeyList::UpdateResult::Ignored)
            continue;
        if (update != CInstallationKeyList::UpdateResult::Saved) {
            std::printf(
                "\nCould not withdraw the installation key.  Please ensure you have sufficient\n%s", kFilesAdvice);
            return MaintenanceResult::Failed;
        }
        std::printf("The specified installation key has been withdrawn.\n");
        return MaintenanceResult::Done;
    }
    std::printf("The specified installation key was not found.\n");
    return MaintenanceResult::Done;
}

} // namespace tw::authserver
