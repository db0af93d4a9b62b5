#pragma once
// One connection to a directory server over libldap, bound as the caller
// asks:
// - with the process's own credentials (no logon): SASL EXTERNAL over a
//   local socket (ldapi://), anonymous otherwise;
// - with an explicit logon: a simple bind, sent only over TLS (ldaps:// or
//   StartTLS) or a local socket; elsewhere the connection is refused before
//   the password leaves the process. libldap checks the server's
//   certificate and name as its configuration says (ldap.conf's TLS_CACERT
//   and TLS_REQCERT, which default to the system's certificates and
//   "demand").
// A host names the server ("host" or "host:port"); without one the
// connection goes to the computer's directory, the one libldap's own
// configuration names (ldap.conf's URI, LDAPCONF, LDAPURI).
// A server that closes the connection fails the call in progress (and the
// unbind at the end goes nowhere); no call raises SIGPIPE in the caller's
// process, whose disposition stays as the caller set it.
//
// Not thread-safe: one thread uses a connection.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/directory/AdsType.h"
#include "platform/directory/DirectoryStatus.h"

typedef struct ldap LDAP;

namespace tw::directory {

// The text of a logon or password change refused on an unprotected connection.
inline constexpr const char* kNotProtectedText
    = "The connection is not protected: passwords are sent only over TLS or a local socket.";
// The text of a connection whose TLS handshake failed (after StartTLS, or on
// an ldaps:// connect): libldap tells no more (its GnuTLS build reports an
// untrusted certificate as "(unknown error code)", an ldaps:// one as a
// server it cannot reach).
inline constexpr const char* kTlsHandshakeFailedText
    = "The TLS handshake with the server failed: its certificate is not trusted or does not name the server, or the "
      "server broke off the handshake.";

// The URI list of the computer's directory as libldap's configuration names
// it; nothing when none is configured (libldap's built-in default).
std::optional<std::string> ComputerDirectoryUri();

struct Logon {
    std::string user; // the bind DN
    std::string password;
};

struct DirectoryAttribute {
    std::string name;
    std::vector<std::string> values;
};

struct DirectoryEntry {
    std::string dn;
    std::vector<DirectoryAttribute> attributes; // in the server's order
};

enum class SearchScope { Base, OneLevel, Subtree };

struct SearchRequest {
    std::string base;
    SearchScope scope = SearchScope::Subtree;
    std::string filter = "(objectClass=*)";
    std::optional<std::vector<std::string>> attributes; // nothing: every user attribute
    int pageSize = 0; // objects per page; 0 asks for no paging
    int sizeLimit = 0; // objects in all; 0 leaves it to the server
};

enum class ModifyAction { Clear, Replace, Add, Delete };

struct AttributeChange {
    ModifyAction action = ModifyAction::Replace;
    std::string attribute;
    std::vector<std::string> values; // not sent for Clear
};

// Attribute names ordered ignoring case.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class DirectoryConnection {
public:
    // Connects to `host` (empty: the computer's directory) and binds; null
    // with the reason in `status` (a bad host, no server, a refused logon).
    static std::unique_ptr<DirectoryConnection> Open(
        const std::string& host, const Logon* logon, DirectoryStatus& status);

    ~DirectoryConnection();
    DirectoryConnection(const DirectoryConnection&) = delete;
    DirectoryConnection& operator=(const DirectoryConnection&) = delete;

    // The host of the paths this connection hands out (empty for the
    // computer's directory).
    const std::string& host() const { return m_host; }
    // TLS is on, or the connection is a local socket.
    bool isProtected() const { return m_protected; }

    // Hands every entry found to `onEntry`, page by page when the request
    // asks for pages. The status of the search's end: a protocol error when
    // a page without entries hands back the cookie it was sent.
    DirectoryStatus Search(const SearchRequest& request, const std::function<void(DirectoryEntry&)>& onEntry);
    // Whether `dn` names an object, as binding the object needs it to: a
    // search of that object alone that asks for no attributes.
    DirectoryStatus CheckObject(const std::string& dn);
    // The values of the root entry's `attribute`; empty when it has none.
    DirectoryStatus ReadRootDse(const std::string& attribute, std::vector<std::string>& values);
    // defaultNamingContext, or the first of namingContexts when the root
    // entry names none; E_ADS_PROPERTY_NOT_FOUND when neither is there.
    DirectoryStatus DefaultNamingContext(std::string& dn);

    DirectoryStatus Add(const std::string& dn, const std::vector<DirectoryAttribute>& attributes);
    DirectoryStatus Delete(const std::string& dn);
    // One change of one attribute, committed at once.
    DirectoryStatus Modify(const std::string& dn, ModifyAction action, const std::string& attribute,
        const std::vector<std::string>& values);
    // Several changes of one object in one request: all are made or none.
    DirectoryStatus Modify(const std::string& dn, const std::vector<AttributeChange>& changes);
    // Gives the object `newRdn` under `newParent`.
    DirectoryStatus Rename(const std::string& dn, const std::string& newRdn, const std::string& newParent);
    // The password-modify extended operation; refused (kNotProtectedText)
    // unless the connection is protected.
    DirectoryStatus SetPassword(const std::string& dn, const std::string& password);

    // The type of `attribute` from the server's subschema (read at the
    // first call); a case-ignore string for names the schema lacks. Options
    // of the name ("userCertificate;binary", "cn;lang-de") leave the type
    // as it is.
    AdsType TypeOf(const std::string& attribute);

private:
    DirectoryConnection(LDAP* handle, std::string host);
    DirectoryStatus statusOf(int result) const;
    void readSchema();

    LDAP* m_handle;
    std::string m_host;
    bool m_protected = false;
    std::optional<std::map<std::string, std::string, NoCaseLess>> m_syntaxes; // name -> syntax OID
};

} // namespace tw::directory
