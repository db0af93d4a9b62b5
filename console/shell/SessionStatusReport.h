#pragma once
// Storing the console's session status record on the authorization server.
// Only a console started with a session to open ("-session=" or "-cfg=",
// also through an unattended options file) or in service-host mode ("-sh")
// reports; the post-logon start-up does it once and the keep-alive timer
// every minute after. UI thread only.

#include <QString>

namespace tw {
class CCommandLine;
}
namespace tw::connections {
class CAuthSvrClient;
}

namespace tw::shell {

class CSessionStatus;

// Whether a console started with these options reports its status.
bool ReportsSessionStatus(const CCommandLine& commandLine);

// When the console reports: builds the record's lines and stores them under
// the client's status session (opcode 23; the client sends nothing while
// the server gave it no status session). True when nothing was to be sent
// or the server took the lines; otherwise false with the error text.
bool SendSessionStatus(
    const CCommandLine& commandLine, CSessionStatus& status, connections::CAuthSvrClient& client, QString& error);

} // namespace tw::shell
