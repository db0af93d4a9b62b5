/*
 * Shares one lock set, constant-initialized because std::mutex has a constexpr constructor.
 */
#include "authserver/ServerLocks.h"

namespace tw::authserver {

ServerLocks& GetServerLocks()
{
    static ServerLocks locks;
    return locks;
}

} // namespace tw::authserver
