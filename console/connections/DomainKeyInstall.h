#pragma once
// Joining a security domain with an installation key: the domain's server
// hands out the domain key (CAuthSvrClient::RequestInstallationKey), which is
// stored in the console's key store under the domain's sub-key
// "KOR\Management Console\Domain %08X", and the domain is entered in the
// console's list of known domains under its present name.
//
// The message is "Key %d installed for domain %s (ID=%08x)." on success,
// otherwise the error text: the request's, or "Unable to store key %d for
// domain %s (ID=%08x)." when the key or the domain's entry cannot be written
// (a key that was not stored is never reported as installed). Where MD5 is
// refused no key can be stored: the server is not asked, and the message is
// "The key cannot be stored: <reason>".
// UI thread only, like the client.

#include <QString>

namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::connections {

class CAuthSvrClient;

// The port an installation key's text uses when it names none.
inline constexpr const char* kDefaultAuthSvrPort = "7250";

// Asks the server at `server` and `port` (on a connection of its own; the
// client's link is untouched) and stores what it gives in `keys`.
bool InstallDomainKey(const CAuthSvrClient& client, const security::CSecurityKeyStore& keys, const QString& server,
    const QString& port, const QString& installationKey, QString& message);

// The same from the text of the console's "-u=" option: "auth-svr:key" (port
// 7250) or "auth-svr:port:key", each part trimmed; an IPv6 server is written
// in brackets ("[::1]:key", "[::1]:7250:key"). Any other form, or an
// empty part, gives the usage message "You must specify an installation key
// as:\n    auth-svr:key        or\n    auth-svr:port:key" without a request.
bool ApplyInstallationKey(
    const CAuthSvrClient& client, const security::CSecurityKeyStore& keys, const QString& text, QString& message);

} // namespace tw::connections
