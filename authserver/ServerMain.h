#pragma once
// The program entry of the authorization server: reads the configuration
// file next to the program, applies the command line, then either carries
// out one key-maintenance option or opens the server log, prints the
// start-up report and hands over to the service framework.
//
// Exit codes: 0 after a run, an installation, a removal or a successful
// maintenance option; 1 after the usage text (usage errors and failed
// maintenance options; nothing else is printed then, and no log is opened);
// 2 after a maintenance option that failed with its own message, and after
// an installation, a removal or a start under the service manager that
// failed with its error block; 3 after a run whose listener could not start
// (its log says why).

namespace tw::authserver {

int RunAuthServer(int argc, char** argv);

} // namespace tw::authserver
