#pragma once
// The NetWare client of the shipped library: Linux has no NetWare client, so
// the call library does not initialise, a connection scan finds nothing and
// every other call fails with ERR_NO_CONNECTION.

#include "agentlibs/netware/NetWareClient.h"

namespace tw::agentlibs::netware {

class AbsentNetWareClient final : public NetWareClient {
public:
    static constexpr std::int32_t kNoConnection = -333; // ERR_NO_CONNECTION

    std::int32_t InitialiseCallLibrary() override { return kNoConnection; }
    void LoadLocaleTables() override { }
    std::int32_t ScanConnections(std::uint32_t&, std::uint32_t&) override { return kNoMoreConnections; }
    std::int32_t GetConnectionInformation(std::uint32_t, ConnectionInformation&) override { return kNoConnection; }
    std::int32_t OpenConnectionByReference(std::uint32_t, std::uint32_t&) override { return kNoConnection; }
    std::int32_t OpenConnectionByName(std::string_view, int, std::uint32_t&) override { return kNoConnection; }
    std::int32_t CloseConnection(std::uint32_t) override { return kNoConnection; }
    std::int32_t LoginToFileServer(std::uint32_t, std::string_view, int, std::string_view) override
    {
        return kNoConnection;
    }
    std::int32_t BinderyLogout(std::uint32_t) override { return kNoConnection; }
    std::int32_t CreateContext(std::uint32_t&) override { return kNoConnection; }
    std::int32_t FreeContext(std::uint32_t) override { return kNoConnection; }
    std::int32_t GetContextFlags(std::uint32_t, std::uint32_t&) override { return kNoConnection; }
    std::int32_t SetContextFlags(std::uint32_t, std::uint32_t) override { return kNoConnection; }
    std::int32_t GetContextText(std::uint32_t, int, std::string&) override { return kNoConnection; }
    std::int32_t SetContextText(std::uint32_t, int, std::string_view) override { return kNoConnection; }
    std::int32_t DirectoryAvailable() override { return 0; }
    std::int32_t DirectoryLogin(std::uint32_t, std::string_view, std::string_view) override { return kNoConnection; }
    std::int32_t Authenticate(std::uint32_t) override { return kNoConnection; }
    std::int32_t DirectoryLogout(std::uint32_t) override { return kNoConnection; }
    std::int32_t LoginLibraryLogin() override { return kNoConnection; }
    std::int32_t LoginLibraryState() override { return 0; }
};

} // namespace tw::agentlibs::netware
