/*
 * Hands the caller sole ownership of a new AbsentNetWareClient per call.
 */
#include "agentlibs/netware/AbsentNetWareClient.h"

namespace tw::agentlibs::netware {

std::unique_ptr<NetWareClient> MakeNetWareClient()
{
    return std::make_unique<AbsentNetWareClient>();
}

} // namespace tw::agentlibs::netware
