#include "agentlibs/netware/tests/InMemoryNetWareClient.h"

namespace tw::agentlibs::netware {

namespace in_memory_netware_client {

void putField(ConnectionInformation& record, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        record[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

} // namespace in_memory_netware_client

std::int32_t InMemoryNetWareClient::enter(const char* operation)
{
    calls.emplace_back(operation);
    const auto found = failures.find(operation);
    return found == failures.end() ? 0 : found->second;
}

std::int32_t InMemoryNetWareClient::InitialiseCallLibrary()
{
    return enter("InitialiseCallLibrary");
}

void InMemoryNetWareClient::LoadLocaleTables()
{
    enter("LoadLocaleTables");
}

std::int32_t InMemoryNetWareClient::ScanConnections(std::uint32_t& iterator, std::uint32_t& reference)
{
    if (const std::int32_t failure = enter("ScanConnections"))
        return failure;
    if (iterator >= connections.size())
        return kNoMoreConnections;
    reference = ++iterator;
    return 0;
}

std::int32_t InMemoryNetWareClient::GetConnectionInformation(std::uint32_t reference, ConnectionInformation& record)
{
    if (const std::int32_t failure = enter("GetConnectionInformation"))
        return failure;
    if (reference == 0 || reference > connections.size())
        return kInvalidHandle;
    record.fill(0);
    in_memory_netware_client::putField(record, 0, connections[reference - 1].state);
    in_memory_netware_client::putField(record, 102, connections[reference - 1].directory);
    return 0;
}

std::int32_t InMemoryNetWareClient::OpenConnectionByReference(std::uint32_t reference, std::uint32_t& connection)
{
    if (const std::int32_t failure = enter("OpenConnectionByReference"))
        return failure;
    if (reference == 0 || reference > connections.size() || !connections[reference - 1].opens)
        return kInvalidHandle;
    connection = m_nextHandle++;
    openConnections.insert(connection);
    return 0;
}

std::int32_t InMemoryNetWareClient::OpenConnectionByName(
    std::string_view name, int nameFormat, std::uint32_t& connection)
{
    if (const std::int32_t failure = enter("OpenConnectionByName"))
        return failure;
    const auto found = resources.find(std::string(name));
    if (found == resources.end() || found->second.nameFormat != nameFormat)
        return kNoSuchEntry;
    connection = m_nextHandle++;
    openConnections.insert(connection);
    m_connectionResource[connection] = found->first;
    return 0;
}

std::int32_t InMemoryNetWareClient::CloseConnection(std::uint32_t connection)
{
    if (const std::int32_t failure = enter("CloseConnection"))
        return failure;
    if (openConnections.erase(connection) == 0)
        return kInvalidHandle;
    loggedIn.erase(connection);
    m_connectionResource.erase(connection);
    return 0;
}

std::int32_t InMemoryNetWareClient::LoginToFileServer(
    std::uint32_t connection, std::string_view name, int objectType, std::string_view password)
{
    if (const std::int32_t failure = enter("LoginToFileServer"))
        return failure;
    const auto resource = m_connectionResource.find(connection);
    if (resource == m_connectionResource.end() || objectType != 256)
        return kInvalidHandle;
    const auto& passwords = resources[resource->second].passwords;
    const auto user = passwords.find(std::string(name));
    if (user == passwords.end() || user->second != password)
        return kBadPassword;
    loggedIn.insert(connection);
    return 0;
}

std::int32_t InMemoryNetWareClient::BinderyLogout(std::uint32_t connection)
{
    if (const std::int32_t failure = enter("BinderyLogout"))
        return failure;
    return loggedIn.erase(connection) == 0 ? kInvalidHandle : 0;
}

std::int32_t InMemoryNetWareClient::CreateContext(std::uint32_t& context)
{
    if (const std::int32_t failure = enter("CreateContext"))
        return failure;
    context = m_nextHandle++;
    openContexts.insert(context);
    contextFlags[context] = 1;
    return 0;
}

std::int32_t InMemoryNetWareClient::FreeContext(std::uint32_t context)
{
    if (const std::int32_t failure = enter("FreeContext"))
        return failure;
    contextFlags.erase(context);
    contextTexts.erase(context);
    loggedIn.erase(context);
    return openContexts.erase(context) == 0 ? kInvalidHandle : 0;
}

std::int32_t InMemoryNetWareClient::GetContextFlags(std::uint32_t context, std::uint32_t& flags)
{
    if (const std::int32_t failure = enter("GetContextFlags"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    flags = contextFlags[context];
    return 0;
}

std::int32_t InMemoryNetWareClient::SetContextFlags(std::uint32_t context, std::uint32_t flags)
{
    if (const std::int32_t failure = enter("SetContextFlags"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    contextFlags[context] = flags;
    return 0;
}

std::int32_t InMemoryNetWareClient::GetContextText(std::uint32_t context, int key, std::string& text)
{
    if (const std::int32_t failure = enter("GetContextText"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    text = contextTexts[context][key];
    return 0;
}

std::int32_t InMemoryNetWareClient::SetContextText(std::uint32_t context, int key, std::string_view text)
{
    if (const std::int32_t failure = enter(key == kTreeName ? "SetContextText tree" : "SetContextText"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    contextTexts[context][key] = std::string(text);
    return 0;
}

std::int32_t InMemoryNetWareClient::DirectoryAvailable()
{
    enter("DirectoryAvailable");
    return directoryAvailable ? 1 : 0;
}

std::int32_t InMemoryNetWareClient::DirectoryLogin(
    std::uint32_t context, std::string_view name, std::string_view password)
{
    if (const std::int32_t failure = enter("DirectoryLogin"))
        return failure;
    if (!openContexts.contains(context))
        return kInvalidHandle;
    const auto tree = resources.find(contextTexts[context][kTreeName]);
    if (tree == resources.end())
        return kNoSuchEntry;
    const auto user = tree->second.passwords.find(std::string(name));
    if (user == tree->second.passwords.end())
        return kNoSuchEntry;
    if (user->second != password)
        return kBadPassword;
    loggedIn.insert(context);
    return 0;
}

std::int32_t InMemoryNetWareClient::Authenticate(std::uint32_t connection)
{
    if (const std::int32_t failure = enter("Authenticate"))
        return failure;
    return openConnections.contains(connection) ? 0 : kInvalidHandle;
}

std::int32_t InMemoryNetWareClient::DirectoryLogout(std::uint32_t context)
{
    if (const std::int32_t failure = enter("DirectoryLogout"))
        return failure;
    return loggedIn.erase(context) == 0 ? kInvalidHandle : 0;
}

std::int32_t InMemoryNetWareClient::LoginLibraryLogin()
{
    return enter("LoginLibraryLogin");
}

std::int32_t InMemoryNetWareClient::LoginLibraryState()
{
    if (const std::int32_t failure = enter("LoginLibraryState"))
        return failure;
    return 0;
}

} // namespace tw::agentlibs::netware
