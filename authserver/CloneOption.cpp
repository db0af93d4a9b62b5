/*
 * Splits the option value into server, port and key, fetches the other server's keys through
 * CAuthSvrClient and writes them to the local key store. Nothing is written until the whole reply
 * has been received and unsealed, so a failed connection or request leaves the local keys as they
 * were. The outcome is printed in two parts, the details first and then the verdict.
 */
#include "authserver/CloneOption.h"

#include "authserver/AuthSvrClient.h"

#include "common/security/EnhancedSecuritySettings.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "common/text/Format.h"
#include "common/text/StringUtilities.h"

#include <cstdio>

namespace tw::authserver {
namespace {

constexpr const char* kDefaultPort = "7250";

// Stores the cloned domain and keys; false when a write failed (later slots
// are still written).
bool storeClone(const security::CSecurityKeyStore& store, const CloneKeys& keys, int& count)
{
    bool stored = security::SaveEnhancedSecuritySettings(store, keys.domainName, keys.domainId);
    for (unsigned slot = 0; slot < security::kKeySlots; ++slot) {
        const std::string& maintenance = keys.maintenanceKeys[slot];
        const std::string& internal = keys.internalKeys[slot];
        // A slot the source lacks is emptied here as well, so that no key of the previous domain
        // stays beside the new ones.
        if (maintenance.empty() || internal.empty()) {
            store.DeleteKey(security::kMaintenanceKeys, slot);
            store.DeleteKey(security::kInternalKeys, slot);
            continue;
        }
        const bool written = store.SetKey(security::kMaintenanceKeys, slot, maintenance)
            && store.SetKey(security::kInternalKeys, slot, internal);
        // Counting stops at the first failed write, though storing goes on: if slots 0 and 1
        // succeed, 2 fails and 3 succeeds, the count is 2.
        if (written && stored)
            ++count;
        stored = stored && written;
    }
    return stored;
}

} // namespace

MaintenanceResult CloneEnhancedSecurity(const security::CSecurityKeyStore& store, const std::string& value)
{
    std::vector<std::string> parts;
    // Empty parts are kept, even at the end: "host:" gives "host" and "", and "host::key" has an
    // empty port. Both end in the usage text below.
    for (std::size_t start = 0; start <= value.size();) {
        const std::size_t end = std::min(value.find(':', start), value.size());
        parts.emplace_back(text::TrimAscii(std::string_view(value).substr(start, end - start), " \t\r\n"));
        start = end + 1;
    }
    std::string server, port, key;
    // With any other number of parts all three strings stay empty, which also leads to the usage
    // text.
    if (parts.size() == 2) {
        server = parts[0];
        port = kDefaultPort;
        key = parts[1];
    } else if (parts.size() == 3) {
        server = parts[0];
        port = parts[1];
        key = parts[2];
    }

    std::string message;
    bool cloned = false;
    CAuthSvrClient client;
    CloneKeys keys;
    std::string error;
    // The conditions do the work in order: each call runs only if the one before it succeeded, and
    // `cloned` stays false on every branch but the last.
    if (server.empty() || port.empty() || key.empty()) {
        message = "You must specify an installation key as:\n    auth-svr:key        or\n    auth-svr:port:key";
    } else if (!client.Connect(server, port, error)) {
        message = text::FormatText("Cannot connect to Authorization Server '%s': %s", server.c_str(), error.c_str());
    } else if (!client.RequestCloneKeys(key, keys, error)) {
        message = error;
    } else {
        int count = 0;
        cloned = storeClone(store, keys, count);
        message = text::FormatText(
            "%d key(s) installed for domain %s (ID=%08x).", count, keys.domainName.c_str(), keys.domainId);
        if (!cloned)
            message += "\nThe keys could not all be stored in the registry of this machine.";
    }
    // The message can contain text sent by the other server, so it is passed as an argument and
    // never as the format, where a percent sign would be interpreted.
    std::printf("%s\n", message.c_str());
    std::printf(cloned ? "Enhanced security keys have been cloned successfully.\n"
                       : "Enhanced security keys have NOT been cloned.\n");
    return cloned ? MaintenanceResult::Done : MaintenanceResult::Failed;
}

} // namespace tw::authserver
