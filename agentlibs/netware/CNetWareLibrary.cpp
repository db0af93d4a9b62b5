/*
 * Brings up the NetWare client, gets hold of one connection and gives it back. Init has to succeed
 * before Logout will do anything. Connect looks through the connections that already exist and
 * takes over one that suits the mode, while Login opens one by name and signs in on it. Both leave
 * their handles in m_connection and m_context, which Logout releases, using m_mode and m_loggedIn
 * to choose the calls. Most client results pass through Keep, so Fail can turn the latest one into
 * text.
 */
#include "agentlibs/netware/CNetWareLibrary.h"

#include <new>

#include "agentlibs/netware/NetWareErrorText.h"

namespace tw::agentlibs::netware {

namespace cnetware_library {

constexpr std::size_t kScratchSize = 16384;
constexpr std::uint32_t kContextFlagBit = 4;

// Builds the value from four bytes with the lowest first, whatever the byte order of the machine:
// 02 01 00 00 gives 0x02 | 0x01 << 8 = 0x102. The caller must keep offset + 3 inside the record,
// as nothing is checked here.
std::uint32_t recordField(const ConnectionInformation& record, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(record[offset + i]) << (8 * i);
    return value;
}

} // namespace cnetware_library

CNetWareLibrary::CNetWareLibrary(std::unique_ptr<NetWareClient> client, std::FILE* output)
    : m_client(std::move(client))
    , m_fieldTypes(output)
{
}

void CNetWareLibrary::Fail(char* error, std::string_view label) const
{
    WriteErrorText(error, FormatNetWareError(label, m_lastResult));
}

int CNetWareLibrary::Init()
{
    // A repeated call succeeds without touching the client or the buffer again.
    if (m_initialised)
        return kSuccess;
    m_scratch.reset(new (std::nothrow) char[cnetware_library::kScratchSize]);
    if (!m_scratch)
        return kOutOfMemory;
    if (Keep(m_client->InitialiseCallLibrary()) != 0) {
        // Dropping the buffer and leaving m_initialised false puts the object back as it was, so
        // Init can be called again.
        m_scratch.reset();
        return kLibraryFailure;
    }
    m_client->LoadLocaleTables();
    m_initialised = true;
    return kSuccess;
}

// A return of true ends the scan in Connect, with the outcome in `result`, which may be a failure.
// A return of false means that this connection does not suit, leaves `result` alone and lets the
// scan go on.
bool CNetWareLibrary::attachDirectory(std::uint32_t reference, int& result)
{
    ConnectionInformation record {};
    if (Keep(m_client->GetConnectionInformation(reference, record)) != 0) {
        result = kLibraryFailure;
        return true;
    }
    if (cnetware_library::recordField(record, 0) != 2 || cnetware_library::recordField(record, 102) != 1)
        return false;
    std::uint32_t connection = 0;
    if (Keep(m_client->OpenConnectionByReference(reference, connection)) != 0)
        return false;
    std::uint32_t context = 0;
    // Only kContextCreationFailed counts as failure here, not just any result other than 0.
    if (Keep(m_client->CreateContext(context)) == kContextCreationFailed) {
        m_client->CloseConnection(connection);
        return false;
    }
    std::uint32_t flags = 0;
    // The || chain stops at the first step that fails, so the flags are written only after they
    // were read. The OR keeps the bits already set: flags of 1 become 1 | 4 = 5.
    if (m_client->DirectoryAvailable() == 0 || Keep(m_client->GetContextFlags(context, flags)) != 0
        || Keep(m_client->SetContextFlags(context, flags | cnetware_library::kContextFlagBit)) != 0) {
        m_client->FreeContext(context);
        m_client->CloseConnection(connection);
        result = kObjectNotFound;
        return true;
    }
    // The members are set only once every step has worked, so a rejected connection leaves the
    // earlier handles in place.
    m_connection = connection;
    m_context = context;
    result = kSuccess;
    return true;
}

int CNetWareLibrary::Connect(std::int32_t mode)
{
    m_mode = mode;
    // The iterator is declared outside the loop because it carries the scan position from one call
    // to the next.
    std::uint32_t iterator = 0;
    for (;;) {
        std::uint32_t reference = 0;
        // Running out of connections is the normal end of the scan and answers kObjectNotFound;
        // other nonzero results are real failures.
        if (const std::int32_t scan = Keep(m_client->ScanConnections(iterator, reference)); scan != 0)
            return scan == kNoMoreConnections ? kObjectNotFound : kLibraryFailure;
        if (mode == kDirectory) {
            int result = kSuccess;
            if (attachDirectory(reference, result))
                return result;
            continue;
        }
        ConnectionInformation record {};
        if (Keep(m_client->GetConnectionInformation(reference, record)) != 0)
            return kLibraryFailure;
        std::uint32_t connection = 0;
        // A connection that cannot be opened is passed over and the scan continues. m_loggedIn is
        // not set on success, so a later Logout closes the connection without logging out a
        // session it did not start.
        if (mode == kBindery && Keep(m_client->OpenConnectionByReference(reference, connection)) == 0) {
            m_connection = connection;
            return kSuccess;
        }
    }
}

int CNetWareLibrary::Login(std::int32_t mode, bool useClient, int nameType, std::string_view resource,
    std::string_view name, std::string_view password, char* error)
{
    WriteErrorText(error, "");
    m_mode = mode;
    if (!useClient) {
        // This path tries the login library once, and a second time only if its state reads 1
        // after the failure. It sets neither m_connection nor m_loggedIn.
        if (m_client->LoginLibraryLogin() == 0)
            return kSuccess;
        if (m_client->LoginLibraryState() != 1)
            return kLibraryFailure;
        return m_client->LoginLibraryLogin() == 0 ? kSuccess : kLibraryFailure;
    }
    int nameFormat = 0;
    if (nameType == 0)
        nameFormat = 2;
    else if (nameType == 1)
        nameFormat = 8;
    else
        return kObjectNotFound;
    std::uint32_t connection = 0;
    if (Keep(m_client->OpenConnectionByName(resource, nameFormat, connection)) != 0) {
        Fail(error, "[0] NWCCOpenConnByName");
        return kObjectNotFound;
    }
    m_connection = connection;
    if (mode == kDirectory || nameType == 1) {
        // The text is written before the cleanup, and the cleanup results bypass Keep, so
        // LastResult() still holds the code of the step that failed.
        const auto failed = [&](std::string_view label, int result, bool logout) {
            Fail(error, label);
            if (logout)
                m_client->DirectoryLogout(m_context);
            m_client->FreeContext(m_context);
            m_client->CloseConnection(m_connection);
            return result;
        };
        if (Keep(m_client->CreateContext(m_context)) != 0) {
            Fail(error, "[1] NWDSCreateContextHandle");
            m_client->CloseConnection(m_connection);
            return kLibraryFailure;
        }
        if (Keep(m_client->SetContextText(m_context, kTreeName, resource)) != 0)
            return failed("[2] NWDSSetContext", kLibraryFailure, false);
        if (Keep(m_client->SetContextText(m_context, kNameContext, "[Root]")) != 0)
            return failed("[3] NWDSSetContext", kLibraryFailure, false);
        if (Keep(m_client->DirectoryLogin(m_context, name, password)) != 0)
            return failed("[4] NWDSLogin", kLibraryFailure, false);
        if (Keep(m_client->Authenticate(m_connection)) != 0)
            return failed("[5] NWDSAuthenticate", kNoAccess, false);
        std::uint32_t flags = 0;
        if (Keep(m_client->GetContextFlags(m_context, flags)) != 0)
            return failed("[6] NWDSGetContext", kLibraryFailure, true);
        if (Keep(m_client->SetContextFlags(m_context, flags | cnetware_library::kContextFlagBit)) != 0)
            return failed("[7] NWDSSetContext", kLibraryFailure, true);
        m_loggedIn = true;
        return kSuccess;
    }
    if (Keep(m_client->LoginToFileServer(m_connection, name, 256, password)) != 0) {
        Fail(error, "[8] NWLoginToFileServer");
        m_client->CloseConnection(m_connection);
        m_connection = 0;
        return kNoAccess;
    }
    m_loggedIn = true;
    return kSuccess;
}

void CNetWareLibrary::closeDirectory(bool logout)
{
    // The logout needs the context, so it must come before the context is freed.
    if (logout)
        m_client->DirectoryLogout(m_context);
    m_client->FreeContext(m_context);
}

int CNetWareLibrary::Logout(char* error)
{
    WriteErrorText(error, "");
    if (!m_initialised) {
        WriteErrorText(error, "NWLibLogout: Not initialised");
        return kNotInitialised;
    }
    // The session ends before its connection is closed, since BinderyLogout still needs the open
    // handle.
    if (m_mode == kDirectory)
        closeDirectory(m_loggedIn);
    else if (m_loggedIn)
        m_client->BinderyLogout(m_connection);
    if (Keep(m_client->CloseConnection(m_connection)) != 0) {
        Fail(error, "[0] NWCCCloseConn");
        return kLibraryFailure;
    }
    // m_initialised and m_mode are kept, so a new Connect or Login can follow without another
    // Init.
    m_lastResult = 0;
    m_connection = 0;
    m_context = 0;
    m_loggedIn = false;
    return kSuccess;
}

} // namespace tw::agentlibs::netware
