#pragma once
// The Exchange configuration below the directory's configuration naming
// context: organisations, administrative groups, servers, information stores
// and storage groups down to the mailbox stores, each level found by its
// objectCategory anywhere below the object of the level above.

#include <string>
#include <vector>

namespace tw::agentlibs::exchange2000 {

struct ExchangeTree {
    int result = 0; // 0 when the directory's root entry cannot be bound
    std::string root; // "LDAP://" and the configuration naming context, or empty
    std::vector<std::string> fields; // per store: the eight levels' names joined by "::"
    std::vector<std::string> urls; // per store: its path, at the same position
    std::vector<std::string> status; // progress and failures
};

// Walks the configuration of the computer's directory.
ExchangeTree ReadExchangeTree();

} // namespace tw::agentlibs::exchange2000
