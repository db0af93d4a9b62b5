#pragma once
// The state of QUENRA_NetWare and its operations: initialisation, attaching
// to a connection, login and logout. The exports share one instance, since
// the C interface has no handle. Error buffers are the caller's, of
// kErrorBufferSize bytes; null buffers are skipped. Not thread-safe: callers
// serialise their calls.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "agentlibs/netware/CNetWareFieldTypes.h"
#include "agentlibs/netware/NetWareClient.h"

namespace tw::agentlibs::netware {

class CNetWareLibrary {
public:
    enum Mode : std::int32_t { kBindery = 0, kDirectory = 1 };

    explicit CNetWareLibrary(std::unique_ptr<NetWareClient> client, std::FILE* output = stdout);

    int Init();
    int Connect(std::int32_t mode);
    int Login(std::int32_t mode, bool useClient, int nameType, std::string_view resource, std::string_view name,
        std::string_view password, char* error);
    int Logout(char* error);
    // The stored last-error text, which no operation sets.
    const std::string& LastErrorText() const { return m_lastErrorText; }

    bool IsInitialised() const { return m_initialised; }
    bool IsLoggedIn() const { return m_loggedIn; }
    std::int32_t Mode() const { return m_mode; }
    bool IsBindery() const { return m_mode == kBindery; }
    bool IsDirectory() const { return m_mode == kDirectory; }
    std::int32_t LastResult() const { return m_lastResult; }
    std::uint32_t Connection() const { return m_connection; }
    std::uint32_t Context() const { return m_context; }
    NetWareClient& Client() { return *m_client; }
    const CNetWareFieldTypes& FieldTypes() const { return m_fieldTypes; }

    // Stores `result` as the last NetWare result and hands it back, so every
    // client result is kept before it is tested.
    std::int32_t Keep(std::int32_t result) { return m_lastResult = result; }
    // Writes the step-labelled text of the last NetWare result.
    void Fail(char* error, std::string_view label) const;

private:
    // Mode 1: whether the connection becomes the directory connection.
    bool attachDirectory(std::uint32_t reference, int& result);
    void closeDirectory(bool logout);

    std::unique_ptr<NetWareClient> m_client;
    CNetWareFieldTypes m_fieldTypes;
    std::unique_ptr<char[]> m_scratch;
    bool m_initialised = false;
    std::int32_t m_mode = kBindery;
    std::int32_t m_lastResult = 0;
    std::uint32_t m_connection = 0;
    std::uint32_t m_context = 0;
    bool m_loggedIn = false;
    std::string m_lastErrorText;
};

} // namespace tw::agentlibs::netware
