#pragma once
// A NetWare client held in memory, for the tests and the fake library:
// connections the workstation has, servers and trees to log in to, and
// directory contexts. An operation can be told to fail with a result.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "agentlibs/netware/NetWareClient.h"

namespace tw::agentlibs::netware {

class InMemoryNetWareClient final : public NetWareClient {
public:
    struct WorkstationConnection {
        std::uint32_t state = 0; // the information record's first field
        std::uint32_t directory = 0; // its field at byte 102
        bool opens = true;
    };
    struct Resource {
        int nameFormat = 2; // 2 server, 8 tree
        std::map<std::string, std::string> passwords; // login name -> password
    };

    std::vector<WorkstationConnection> connections;
    std::map<std::string, Resource> resources;
    bool directoryAvailable = true;
    // Operation name (as the NetWareClient function) -> the result it fails with.
    std::map<std::string, std::int32_t> failures;
    // Every call made, by operation name, in order.
    std::vector<std::string> calls;

    std::set<std::uint32_t> openConnections;
    std::set<std::uint32_t> openContexts;
    std::map<std::uint32_t, std::uint32_t> contextFlags;
    std::map<std::uint32_t, std::map<int, std::string>> contextTexts;
    std::set<std::uint32_t> loggedIn; // connections and contexts with a login

    std::int32_t InitialiseCallLibrary() override;
    void LoadLocaleTables() override;
    std::int32_t ScanConnections(std::uint32_t& iterator, std::uint32_t& reference) override;
    std::int32_t GetConnectionInformation(std::uint32_t reference, ConnectionInformation& record) override;
    std::int32_t OpenConnectionByReference(std::uint32_t reference, std::uint32_t& connection) override;
    std::int32_t OpenConnectionByName(std::string_view name, int nameFormat, std::uint32_t& connection) override;
    std::int32_t CloseConnection(std::uint32_t connection) override;
    std::int32_t LoginToFileServer(
        std::uint32_t connection, std::string_view name, int objectType, std::string_view password) override;
    std::int32_t BinderyLogout(std::uint32_t connection) override;
    std::int32_t CreateContext(std::uint32_t& context) override;
    std::int32_t FreeContext(std::uint32_t context) override;
    std::int32_t GetContextFlags(std::uint32_t context, std::uint32_t& flags) override;
    std::int32_t SetContextFlags(std::uint32_t context, std::uint32_t flags) override;
    std::int32_t GetContextText(std::uint32_t context, int key, std::string& text) override;
    std::int32_t SetContextText(std::uint32_t context, int key, std::string_view text) override;
    std::int32_t DirectoryAvailable() override;
    std::int32_t DirectoryLogin(std::uint32_t context, std::string_view name, std::string_view password) override;
    std::int32_t Authenticate(std::uint32_t connection) override;
    std::int32_t DirectoryLogout(std::uint32_t context) override;
    std::int32_t LoginLibraryLogin() override;
    std::int32_t LoginLibraryState() override;

    static constexpr std::int32_t kNoSuchEntry = -601; // ERR_NO_SUCH_ENTRY
    static constexpr std::int32_t kBadPassword = -222; // DSERR_BAD_PASSWORD
    static constexpr std::int32_t kInvalidHandle = -322; // ERR_INVALID_HANDLE

private:
    // Records the call; the result it is told to fail with, or 0.
    std::int32_t enter(const char* operation);

    std::uint32_t m_nextHandle = 100;
    std::map<std::uint32_t, std::string> m_connectionResource;
};

} // namespace tw::agentlibs::netware
