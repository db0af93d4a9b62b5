#pragma once
// The agent program: the command line (AgentCommandLine.h), key setting,
// keys fetched with an installation key, the systemd unit, and the
// foreground run until SIGTERM, SIGINT or SIGHUP.
// Exit codes: 0 done, 1 failed, 2 usage error.

namespace tw::agent {

// The systemd service the console looks for on the local machine.
inline constexpr const char* kAgentServiceName = "KOR Agent for Windows";

int AgentMain(int argc, char** argv);

} // namespace tw::agent
