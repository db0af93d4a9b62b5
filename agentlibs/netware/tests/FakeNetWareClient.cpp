// The client of the fake QUENRA_NetWare libraries the module's tests load:
// a workstation with one directory connection, the tree TREE1 (user admin,
// password pw) holding the users joe and ann and the group staff, and the
// server FS1 with a standard bindery.

#include "agentlibs/netware/NetWareValue.h"
#include "agentlibs/netware/tests/InMemoryNetWareClient.h"

namespace tw::agentlibs::netware {

namespace fake_netware_client {

std::string text(std::string_view value)
{
    std::string bytes;
    AppendText(bytes, value);
    return bytes;
}

} // namespace fake_netware_client

std::unique_ptr<NetWareClient> MakeNetWareClient()
{
    using fake_netware_client::text;
    auto client = std::make_unique<InMemoryNetWareClient>();
    client->connections = { { 2, 1, true } };
    client->resources["TREE1"] = { 8, { { "admin", "pw" } } };
    client->resources["FS1"] = { 2, { { "SUPERVISOR", "pw" } } };
    client->AddStandardBindery(true);
    client->tree["joe"]
        = { "User", "", { { "CN", { text("joe") } }, { "Description", { text("one"), text("two") } } } };
    client->tree["ann"] = { "User", "", { { "CN", { text("ann") } }, { "Odd Attribute", { text("x") } } } };
    client->tree["staff"] = { "Group", "", {} };
    return client;
}

} // namespace tw::agentlibs::netware
