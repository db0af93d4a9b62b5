// Opcode 20: a console, agent, proxy server or second authorization server
// uses an installation key and receives the domain keys sealed under it.

#include "authserver/Connection.h"
#include "authserver/InstallationKeyList.h"
#include "authserver/RequestHandlers.h"
#include "authserver/ServerKeys.h"
#include "authserver/ServerLog.h"

#include "common/net/AuthSvrMessage.h"
#include "common/security/SealedKey.h"
#include "common/security/SecurityKeyPaths.h"
#include "common/security/SecurityKeyStore.h"
#include "common/text/Format.h"

namespace tw::authserver {

namespace {

// Knows single components only; a mask with several bits, or an unknown one, becomes the neutral
// "component" in the error text.
const char* componentName(std::uint32_t component)
{
    switch (component) {
    case kComponentConsoles:
        return "Management Console";
    case kComponentAgents:
        return "Agent";
    case kComponentAuthServer:
        return "Authorization Server";
    case kComponentProxies:
        return "Proxy Server";
    default:
        return "component";
    }
}

const char* okOrInvalid(bool ok)
{
    return ok ? "OK" : "Invalid";
}

// The sealed key of a slot as hexadecimal text, or "" when the slot has no valid key.
std::string sealedHex(const security::CSecurityKeyStore& store, std::string_view subKey, unsigned slot,
    std::uint32_t nonce, const CInstallationKeyRecord& record, bool& valid)
{
    std::string key;
    valid = false;
    // `valid` ends up true only when the key was found, is valid and could be sealed, so the
    // caller need not examine the returned text.
    if (!store.GetKey(subKey, slot, key, valid) || !valid)
        return {};
    auto sealed = security::SealKeyText(key, nonce, record.cipherHalf);
    valid = sealed.isOk();
    return valid ? security::BytesToHex(*sealed) : std::string();
}

// Builds the reply that hands out the domain keys; false when it cannot.
bool putDomainKeys(net::CAuthSvrMessage& message, std::uint32_t component, std::uint32_t nonce,
    const CInstallationKeyRecord& record, const ServerDomain& domain)
{
    ServerLog& log = GetServerLog();
    const security::CSecurityKeyStore store;
    // The reply is built in the message that carried the request, so this wipes the request's
    // fields. The component and nonce must therefore be read beforehand and passed in.
    message.Clear();
    // A second authorization server gets the maintenance and internal keys of all slots; the other
    // components get just the internal key of the slot in which their installation key was found.
    if (component == kComponentAuthServer) {
        std::vector<std::string> maintenance;
        std::vector<std::string> internal;
        for (unsigned slot = 0; slot < security::kKeySlots; ++slot) {
            bool maintenanceValid = false;
            bool internalValid = false;
            std::string sealedMaintenance
                = sealedHex(store, security::kMaintenanceKeys, slot, nonce, record, maintenanceValid);
            std::string sealedInternal = sealedHex(store, security::kInternalKeys, slot, nonce, record, internalValid);
            // A slot's keys go out as a pair or not at all: if one of them is missing or cannot be
            // sealed, both places are left empty. Both lists still grow by one entry per slot, so
            // the position in the list remains the slot number.
            const bool both = maintenanceValid && internalValid;
            log.Trace(9, "      Key %u valid ...: %s", slot, okOrInvalid(both));
            maintenance.push_back(both ? std::move(sealedMaintenance) : std::string());
            internal.push_back(both ? std::move(sealedInternal) : std::string());
        }
        message.Put(authsvr::installation_key::kMaintenanceKeys, maintenance);
        message.Put(authsvr::installation_key::kInternalKeys, internal);
    } else {
        std::string key;
        bool valid = false;
        store.GetKey(security::kInternalKeys, static_cast<unsigned>(record.keyNumber), key, valid);
        log.Trace(9, "      Real key valid ...: %s", okOrInvalid(valid));
        // Here an invalid key fails the whole reply, whereas the loop above merely leaves the slot
        // empty.
        if (!valid)
            return false;
        const auto sealed = security::SealKeyText(key, nonce, record.cipherHalf);
        if (!sealed)
            return false;
        message.Put(authsvr::installation_key::kSealedKey, sealed->data(), sealed->size());
        message.Put(authsvr::installation_key::kKeyNumber, static_cast<std::uint32_t>(record.keyNumber));
    }
    message.Put(authsvr::installation_key::kDomainId, domain.id);
    message.Put(authsvr::installation_key::kDomainName, domain.name);
    message.Put(authsvr::reply::kStatus, 1);
    return true;
}

} // namespace

// Reads the request, looks for the key id slot by slot, spends one use and then answers with the
// sealed keys. `error` carries the outcome: it holds the refusal to send and is cleared only once
// the reply has been built.
void UseInstallationKey(RequestContext& request)
{
    ServerLog& log = GetServerLog();
    net::CAuthSvrMessage& message = request.message;
    const std::uint32_t component = message.Get(authsvr::installation_key::kComponent);
    const std::uint32_t nonce = message.Get(authsvr::installation_key::kNonce);
    const std::vector<std::uint8_t> keyId = message.Get(authsvr::installation_key::kKeyId);
    log.TraceText(9, "UseInstallationKey()");
    log.Trace(9, "   Size ....: %d", static_cast<int>(keyId.size()));
    log.Trace(9, "   Salt ....: %08X", nonce);
    // The size comes from the request, so it is checked before the eight bytes are indexed.
    if (keyId.size() == 8)
        log.Trace(9, "   Bytes ...: %#02x, %#02x, %#02x, %#02x, %#02x, %#02x, %#02x, %#02x", keyId[0], keyId[1],
            keyId[2], keyId[3], keyId[4], keyId[5], keyId[6], keyId[7]);

    const ServerDomain domain = LoadServerDomain();
    std::string error = "The specified installation key is invalid.";
    if (!domain.enabled) {
        error = "This Authorization Server is not configured with Installation Key support.";
    } else if (nonce == 0) {
        error = text::FormatText(
            "Security error - please ensure the %s being installed is the latest version.", componentName(component));
    } else {
        // Stands for several outcomes alike: no slot has the key id, the key is used up, expired
        // or not meant for this component, or the reply could not be built.
        error = "The specified Installation Key is not valid.";
        const std::string& base = request.connection.BaseFolder();
        // Drops the last character, as CInstallationKeyList takes the folder without a trailing
        // '/'.
        const std::string folder = base.substr(0, base.size() - 1);
        for (int number = 0; number < CInstallationKeyList::kKeyFiles; ++number) {
            log.Trace(9, "   Loading keyset %d", number);
            if (!CInstallationKeyList(folder, number).Exists())
                continue;
            bool found = false;
            bool usable = false;
            CInstallationKeyRecord record;
            // The use is spent on disk before the keys go out; a use that
            // cannot be recorded is refused, so a single-use key stays single-use.
            const auto update = CInstallationKeyList::Update(folder, number, [&](CInstallationKeyList& list) {
                const auto position = list.Find(keyId);
                if (!position)
                    return false;
                found = true;
                // Copied because the list belongs to Update, while the cipher half and key number
                // are needed after it returns. The copy is taken before UseOnce: for a single-use
                // key it still says 1 use left, while the list saves 0.
                record = *list.GetAt(*position);
                usable = record.IsUsable(component, std::time(nullptr));
                log.Trace(9, "      Validity check ...: %s", okOrInvalid(usable));
                if (usable)
                    list.GetAt(*position)->UseOnce();
                // A refused key returns false, so the file stays as it was. An unlimited key
                // returns true, and the file is saved again although its count did not change.
                return usable;
            });
            // Must be tested before `found` and `usable`: when the save fails, both may already be
            // true although the use is not on disk, and handing out the keys would then cost no
            // use.
            if (update == CInstallationKeyList::UpdateResult::Failed) {
                error = "The installation key cannot be used now: its use could not be recorded.";
                break;
            }
            // Covers both a slot without this key id and a file that was ignored, where the change
            // did not run.
            if (!found)
                continue;
            if (usable && putDomainKeys(message, component, nonce, record, domain))
                error.clear();
            // The first slot with the key id settles the request, even when the key turned out not
            // to be usable.
            break;
        }
    }
    if (error.empty())
        request.Send();
    else
        request.SendStatus(0, error);
}

} // namespace tw::authserver
