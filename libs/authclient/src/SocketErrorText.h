#pragma once
// The texts of Windows Sockets error codes as the client library reports
// them: the table of CSocketError; for another code of 10000 or more
// "Unknown Windows socket error <code>!"; for another code below 10000 the
// system's message for it (CLastError), or "Unknown error <code>".

#include <string>

namespace tw::authclient {

std::string SocketErrorText(int code);

} // namespace tw::authclient
