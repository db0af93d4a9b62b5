#pragma once
// The agent's command line:
//   TarnwellAgent [-cfg=<file>]                  run in the foreground until SIGTERM, SIGINT or SIGHUP
//   TarnwellAgent [-cfg=<file>] -install         write and enable the systemd unit; a unit
//                                                that is there stays (-remove it first)
//   TarnwellAgent -remove                        stop, disable and remove the unit
//   TarnwellAgent [-cfg=<file>] -K<n> <key>      store security key n (0-9); "-" reads
//                                                the key from standard input without echo
//   TarnwellAgent -instkey <server> <key>        fetch the domain key that an installation
//                                                key opens from the authorization server
//                                                <server> ("host", "host:port", "[v6]:port";
//                                                port 7250 by default) and store it; "-"
//                                                reads the key from standard input without echo
// Options begin with '-'; their names compare without regard to case. A value
// that is one of these options counts as left out: a usage error.

#include "agent/InstallationKeyClient.h"

#include <string>
#include <vector>

namespace tw::agent {

struct AgentOptions {
    enum class Action { Run, Install, Remove, SetKey, InstallKey };

    Action action = Action::Run;
    std::string configFile; // empty: the program's own
    unsigned keySlot = 0;
    std::string keyValue; // the key text (or installation key text), or "-"
    ServerAddress server; // InstallKey: the authorization server
    std::string error; // not empty: a usage error
};

// Parses the arguments after the program name.
AgentOptions ParseAgentCommandLine(const std::vector<std::string>& arguments);

const std::vector<std::string>& AgentUsageLines();

} // namespace tw::agent
