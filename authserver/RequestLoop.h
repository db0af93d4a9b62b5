#pragma once
// The request loop of a connection's thread: receive one message, take the
// request lock, let the authentication gate decide, call the opcode's handler,
// leave the lock, then send the reply the handler built; until a receive
// fails (the client closed the connection, a network error, or the socket
// was shut down because the server stops), a reply cannot be sent (the
// connection is closed and the reason logged), or the connection stays idle
// longer than its idle time.
//
// Requests are handled one at a time for the whole server; replies are
// encrypted and sent outside the request lock, so a peer that does not read
// stops only its own connection. A peer must take each reply whole within the
// send limit ("send_limit"), or its connection is closed and logged
// ("Reply Not Taken"). While a reply goes out its bytes count against the
// server's reply memory ("reply_memory"); a reply that would pass it is not
// sent, and the peer gets a status-0 reply with kReplyMemoryText instead.
//
// Before the challenge-response has succeeded, a peer may send messages of at
// most kUnauthenticatedMessageLimit bytes; opcode 1000 keeps its own limits.
//
// Gate classes by opcode, m being the received encryption mode (above 3
// counts as 0):
//   open (19, 20, 21, 22, 26)  always served; 26 sent in mode 0 is answered plainly
//   encrypted (14, 15)         served when m >= 2
//   authenticated (the rest)   served when authenticated and m >= 2
//   raw (1000)                 the option-cache and ODBC service
// Refused requests get a status-0 reply with the security-error text and
// change nothing. A request that does not inflate or parse gets a status-0
// reply and its handler does not run. Opcode 10 is answered with nothing,
// whatever it carries.

#include <cstdint>

namespace tw::authserver {

class Connection;

inline constexpr const char* kSecurityErrorText = "Security error - please upgrade client.";
inline constexpr const char* kEncryptionErrorText
    = "Security error - please upgrade client and ensure encryption is set to 'Most secure'.";
inline constexpr const char* kMalformedRequestText = "The request could not be decoded.";

inline constexpr const char* kReplyMemoryText
    = "The Authorization Server is holding too many replies that have not been taken; please try again later.";

inline constexpr std::uint32_t kUnauthenticatedMessageLimit = 1u << 20;

// Runs on the connection's own thread until the connection ends.
void RunRequestLoop(Connection& connection);

} // namespace tw::authserver
