#pragma once
// The NetWare client as QUENRA_NetWare uses it: one operation per call of the
// client's call, connection, bindery and directory libraries. Every operation
// answers with the client's NetWare result, 0 for success.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tw::agentlibs::netware {

// Results the library relies on.
inline constexpr std::int32_t kNoMoreConnections = 34918; // 0x8866, ends a connection scan
inline constexpr std::int32_t kContextCreationFailed = -328; // ERR_CONTEXT_CREATION

// Context keys of NWDSGetContext and NWDSSetContext.
inline constexpr int kContextFlags = 1;
inline constexpr int kNameContext = 3;
inline constexpr int kTreeName = 11;

// Level 1 connection information: the first 32-bit field and the one at byte
// 102, little-endian, are what the library reads.
using ConnectionInformation = std::array<std::uint8_t, 128>;

class NetWareClient {
public:
    virtual ~NetWareClient() = default;

    // Call library: initialisation (nonzero is failure) and the locale tables.
    virtual std::int32_t InitialiseCallLibrary() = 0;
    virtual void LoadLocaleTables() = 0;

    // Connections. A scan starts at iterator 0 and ends with kNoMoreConnections.
    virtual std::int32_t ScanConnections(std::uint32_t& iterator, std::uint32_t& reference) = 0;
    virtual std::int32_t GetConnectionInformation(std::uint32_t reference, ConnectionInformation& record) = 0;
    virtual std::int32_t OpenConnectionByReference(std::uint32_t reference, std::uint32_t& connection) = 0;
    // NWCCOpenConnByName with name format 2 (server) or 8 (tree).
    virtual std::int32_t OpenConnectionByName(std::string_view name, int nameFormat, std::uint32_t& connection) = 0;
    virtual std::int32_t CloseConnection(std::uint32_t connection) = 0;

    // Bindery login and logout on a connection (object type 256, user).
    virtual std::int32_t LoginToFileServer(
        std::uint32_t connection, std::string_view name, int objectType, std::string_view password)
        = 0;
    virtual std::int32_t BinderyLogout(std::uint32_t connection) = 0;

    // Directory contexts.
    virtual std::int32_t CreateContext(std::uint32_t& context) = 0;
    virtual std::int32_t FreeContext(std::uint32_t context) = 0;
    virtual std::int32_t GetContextFlags(std::uint32_t context, std::uint32_t& flags) = 0;
    virtual std::int32_t SetContextFlags(std::uint32_t context, std::uint32_t flags) = 0;
    virtual std::int32_t GetContextText(std::uint32_t context, int key, std::string& text) = 0;
    virtual std::int32_t SetContextText(std::uint32_t context, int key, std::string_view text) = 0;
    // Zero when no directory is available.
    virtual std::int32_t DirectoryAvailable() = 0;
    virtual std::int32_t DirectoryLogin(std::uint32_t context, std::string_view name, std::string_view password) = 0;
    virtual std::int32_t Authenticate(std::uint32_t connection) = 0;
    virtual std::int32_t DirectoryLogout(std::uint32_t context) = 0;

    // The login library: a login of the workstation's own user (zero is
    // success) and its state (1 allows one more attempt).
    virtual std::int32_t LoginLibraryLogin() = 0;
    virtual std::int32_t LoginLibraryState() = 0;
};

// The client this build of the library runs on.
std::unique_ptr<NetWareClient> MakeNetWareClient();

} // namespace tw::agentlibs::netware
