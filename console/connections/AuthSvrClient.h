#pragma once
// CAuthSvrClient: the console's one connection to the authorization server.
// Every definition file, per-user setting, lock, status report and logon
// check of the console travels over it.
//
// The client holds one CAuthSvrMessage that carries every request and its
// reply: a request is built in it, sent, and the reply is analysed into the
// same object, where the caller reads the reply's fields (Message()).
//
// Calling order: Connect, SecureLink, RegisterUser, then the requests. Each
// request resets the message to its opcode with the client's encryption mode,
// asks for compression where the request allows it (server version non-zero
// and the "Comms Compression" preference on), puts its fields, exchanges them
// with Transact and reads the reply. Replies carry their status in UINT 1 and,
// on failure, the server's text in String 5.
//
// Encryption: Connect selects the mode of the "Comms Encryption" preference
// (3 selects mode 2); a SecureLink that the server accepts raises it to
// mode 3 with the two session strings agreed for this connection. The strings
// are kept with the client's socket (a SessionSocket), where the console's
// transport takes them from; CloseSocket forgets them with the socket.
//
// Breaks: while a reconnect handler is set (the shell sets one once the main
// window exists), a failed exchange runs the handler, which reconnects and
// secures a new link; the client then registers its user again and repeats
// the request on the new socket. When the handler gives up (Cancel), the exit
// handler ends the process with kExitReconnectCancelled. While the handler
// runs, exchanges fail plainly. Without a handler a failed exchange is simply
// an error.
//
// Texts are QString here and UTF-8 in the message layer. UI thread only: the
// object holds no lock.

#include "console/connections/CommsPreferencesSource.h"

#include "base/Result.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/SessionSocket.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tw::access {
class CAccessProfile;
}
namespace tw::text {
class CBlockStringArray;
}
namespace tw::security {
class CSecurityKeyStore;
}

namespace tw::connections {

namespace authsvr = net::authsvr;

class AuthSvrReconnectHandler;

class CAuthSvrClient {
public:
    // Exit code of a console that the user closed from the reconnect dialog.
    static constexpr int kExitReconnectCancelled = 2;
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout { 10000 };
    // Error code of ReadFile for a file that does not exist.
    static constexpr std::uint32_t kFileNotFound = 2;
    // The opcode-20 request's component: a management console.
    static constexpr std::uint32_t kComponentConsole = 1;

    using ExitHandler = std::function<void(int exitCode)>;

    // `host`, `keys` and `settings` must outlive the client, which reads the
    // preferences from `settings` whenever it uses them.
    CAuthSvrClient(
        net::CommsHost& host, const security::CSecurityKeyStore& keys, const CommsPreferencesSource& settings);
    // Closes the socket.
    ~CAuthSvrClient();
    CAuthSvrClient(const CAuthSvrClient&) = delete;
    CAuthSvrClient& operator=(const CAuthSvrClient&) = delete;

    // --- the connection ------------------------------------------------------
    // Opens the link to the server and reads its version (opcode 19), domain
    // information (21), status session (22) and configuration flags (26).
    // Address and port are stored first, also when the connection then fails;
    // the port is the text's leading decimal digits (see ParsePortText).
    // Failures to resolve, to create the socket and to connect are logged and
    // the error is the system's message; the four facts never make it fail
    // (a server that does not know an opcode leaves its fact at 0).
    // A connection not made within the connect time-out fails as a refused
    // one does (kDefaultConnectTimeout until SetConnectTimeout).
    bool Connect(const QString& address, const QString& port, QString& error);
    void SetConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    // Closes the socket when open and forgets its session strings.
    void CloseSocket();
    // Sends the request built in Message() and reads the reply into it; true
    // when a reply arrived (its status is the caller's business). See the
    // header comment for what happens when the exchange fails. A request
    // repeated after a reconnect goes out as it was built, or as `rebuild`
    // builds it anew when it carries what the new connection changed.
    bool Transact(QString& error, const std::function<void()>& rebuild = {});
    // Transact with the error text thrown away.
    bool SendRequest();

    // Proves with the challenge and response of opcodes 14 and 15 that both
    // sides hold a key of the same set and, when the server accepts a console
    // key and "Comms Encryption" is 3, switches to mode 3. Errors: the
    // transport's text, the server's text (status 0),
    // "Console <-> Authorization Server security key mismatch.", or (also
    // logged) that MD5 is not available on this system.
    bool SecureLink(QString& error);

    // Asks the server at `address` and `port`, on a connection of its own,
    // for the domain key that an installation key opens (opcode 20). This
    // client's connection is untouched. On success the key text, its slot,
    // the domain id and the domain name are set.
    bool RequestInstallationKey(const QString& address, const QString& port, const QString& installationKey,
        QString& keyText, std::uint32_t& keySlot, std::uint32_t& domainId, QString& domainName, QString& error) const;

    // --- settings of the registered user (opcodes 1 to 9, 13) ---------------
    // The stored value, or the default when none is stored or no reply came.
    std::uint32_t RegGetInt(const QString& key, std::uint32_t defaultValue);
    QString RegGetString(const QString& key, const QString& defaultValue);
    // True when the server replied that it stored the value.
    bool RegSetInt(const QString& key, std::uint32_t value);
    bool RegSetString(const QString& key, const QString& value);
    // Registers the user of this connection; the names are remembered even
    // when no reply came. Always true.
    bool RegisterUser(const QString& user, const QString& computer);
    // One entry per registered connection, in parallel lists. Always true.
    bool GetUsers(QStringList& addresses, QStringList& computers, QStringList& users);

    // --- files (opcodes 11 and 12) -------------------------------------------
    // `system` selects the server's system-wide area, otherwise the area of
    // the registered user. The result is the reply's status; on failure the
    // error is the server's text and `errorCode` the system error of the read
    // (kFileNotFound for a missing file).
    bool ReadFile(bool system, const QString& fileName, QStringList& lines, QString& error, std::uint32_t& errorCode);
    bool ReadFileLines(bool system, const QString& fileName, QStringList& lines, QString& error);
    // ReadFile into a block array (emptied first), for large files.
    bool ReadFileBuffer(
        bool system, const QString& fileName, text::CBlockStringArray& block, QString& error, std::uint32_t& errorCode);
    // "User Accounts.txt" of the system-wide area.
    bool ReadAccountsFile(QStringList& lines, QString& error);
    // Writes the lines; marks the accounts, profiles and tokens files of the
    // system-wide area as security files and names this computer and its
    // user as the writer.
    [[nodiscard]] bool WriteFile(bool system, const QString& fileName, const QStringList& lines, QString& error);

    // --- logon checks ----------------------------------------------------------
    // Looks the user up in the accounts file of the system-wide area (names
    // without regard to case) and, with `checkPassword`, checks the
    // password's digest; on success `profileName` is the account's profile.
    // Errors: the read's error text, "No entry found for "<user>"",
    // "Invalid password entered.".
    bool ValidateUser(
        const QString& user, const QString& password, bool checkPassword, QString& profileName, QString& error);
    // Copies the access profile with that title (without regard to case)
    // from the profiles file of the system-wide area; "Profile not found."
    // when there is none, also when the file could not be read.
    bool GetProfile(const QString& profileName, access::CAccessProfile& profile, QString& error);

    // --- status reports (opcodes 23 to 25) -------------------------------------
    // True without a request when the server gave no status session.
    [[nodiscard]] bool SaveStatusReport(const QStringList& lines, QString& error);
    bool GetStatusSummary(QStringList& lines, QString& error);
    bool GetStatusReport(std::uint32_t sessionId, QStringList& lines, QString& error);

    // --- locks and library changes (opcodes 27 to 31) --------------------------
    // Sent only to a server that reported lock support at connect time;
    // otherwise TakeLock grants, HasLibraryChanged says no, the others do
    // nothing. An item is the caller's type, name and location.
    // Granted or not; the holder names are the present holder's (the
    // caller's own when granted). A failed exchange gives false and leaves
    // the holder names as they were.
    bool TakeLock(
        std::uint32_t type, const QString& name, const QString& location, QString& holderUser, QString& holderComputer);
    void ReleaseLock(std::uint32_t type, const QString& name, const QString& location);
    void ForceLock(std::uint32_t type, const QString& name, const QString& location);
    // The server gives up a connection's locks when the connection ends: a
    // reconnect takes those this client took and did not release again.
    void MarkLibraryChange(std::uint32_t type, const QString& location);
    bool HasLibraryChanged(std::uint32_t type, const QString& location);

    // --- what the client knows ---------------------------------------------------
    // Address and port text of the last Connect, also after a failed one.
    const QString& GetAddress() const { return m_address; }
    const QString& GetPort() const { return m_port; }
    // The names last registered with RegisterUser (empty before).
    const QString& GetUserName() const { return m_user; }
    const QString& GetComputer() const { return m_computer; }
    std::uint32_t GetServerVersion() const { return m_serverVersion; }
    bool HasDomainInfo() const { return m_domainInfoReceived; }
    // The server runs an enhanced-security domain (and the link uses its keys).
    bool HasDomain() const { return m_enhancedSecurity; }
    std::uint32_t GetDomainId() const { return m_domainId; }
    std::uint32_t GetStatusSessionId() const { return m_statusSessionId; }
    bool IsServerProxy() const { return m_serverProxy; }
    // Bit 0 of the configuration flags the server reported at logon (the
    // scripts' authorization-server proxy): IsServerProxy.
    bool GetUseAuthSvrProxy() const { return IsServerProxy(); }
    bool AreLocksSupported() const { return m_locksSupported; }
    bool IsReconnecting() const { return m_reconnecting; }
    net::Socket GetSocket() const { return m_socket.get(); }
    // The encryption mode of the following requests.
    std::uint32_t GetEncryption() const { return m_mode; }

    // This computer's name, as scopes register it.
    static QString LocalComputerName();

    // The request and reply object.
    net::CAuthSvrMessage& Message() { return m_message; }

    // --- what the program around the client supplies -----------------------------
    // Null (the start): failed exchanges are plain errors. The handler must
    // outlive its registration.
    void SetReconnectHandler(AuthSvrReconnectHandler* handler) { m_reconnectHandler = handler; }
    // What ends the process when a reconnect is cancelled. The default
    // flushes the diagnostic log and ends the process at once with the code.
    // A handler that returns makes the interrupted exchange fail.
    void SetExitHandler(ExitHandler handler) { m_exit = std::move(handler); }
    // What Connect calls once it has changed the address, the port and the
    // server's facts, whether or not it connected: the one follower of those
    // values that other threads read (the scripts' copy). Replaces the
    // notice before; empty: none.
    void SetChangeNotice(std::function<void()> notice) { m_changed = std::move(notice); }

private:
    void notifyChanged() const;
    // Reset to the opcode with the client's mode; compression as allowed;
    // StringArray entries as UTF-16 with unicodeLines, else as Latin-1.
    net::CAuthSvrMessage& BeginRequest(std::uint32_t opcode, bool compressible = false, bool unicodeLines = false);
    bool Exchange(QString& error);
    // The reply's status; when it is 0, `error` becomes the server's text.
    bool ReplyStatus(QString& error) const;
    bool ReadFileReply(bool system, const QString& fileName, QString& error, std::uint32_t& errorCode);
    // The valid keys of the sub tree the secure link uses (after the domain
    // check); the store's error when the keys could not be read.
    Result<std::vector<std::string>> SecureLinkKeys();
    // SecureLink without its guard; throws net::DigestUnavailable.
    bool secureLink(QString& error);
    void UseSessionStrings(const std::string& send, const std::string& receive);
    // After a reconnect, on plain exchanges (AuthSvrLockRequests.cpp). One
    // that another user took meanwhile is logged and no longer held; one
    // that this user and computer still hold is the broken connection's and
    // is forced over. A failed exchange ends it: the repeated request fails
    // too, and the next reconnect takes them again.
    void RetakeLocks();

    struct HeldLock {
        std::uint32_t type = 0;
        QString name;
        QString location;
        bool operator==(const HeldLock&) const = default;
    };

    net::CommsHost& m_host;
    const security::CSecurityKeyStore& m_keys;
    net::CAuthSvrMessage m_message;
    const CommsPreferencesSource& m_settings;
    AuthSvrReconnectHandler* m_reconnectHandler = nullptr;
    ExitHandler m_exit;
    std::function<void()> m_changed;

    net::SessionSocket m_socket;
    std::uint32_t m_mode = net::kModeMessageKey;
    bool m_reconnecting = false;
    std::chrono::milliseconds m_connectTimeout = kDefaultConnectTimeout;
    QString m_address;
    QString m_port;
    QString m_user;
    QString m_computer;
    std::uint32_t m_serverVersion = 0;
    bool m_domainInfoReceived = false;
    bool m_enhancedSecurity = false;
    std::uint32_t m_domainId = 0;
    std::uint32_t m_statusSessionId = 0;
    bool m_serverProxy = false;
    bool m_locksSupported = false;
    std::vector<HeldLock> m_heldLocks;
};

} // namespace tw::connections
