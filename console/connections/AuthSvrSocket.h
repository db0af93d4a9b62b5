#pragma once
// The TCP connection of the authorization-server client: resolving the
// address, creating the socket with the client's options and connecting.

#include "platform/posix/UniqueFd.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace tw::connections {

// The port of a port text: its leading decimal digits ("72x" is 72); no
// digits, or a number beyond 65535, give 0, to which nothing connects.
std::uint16_t ParsePortText(const QString& text);
// The port of a text that is a whole decimal number from 1 to 65535, blanks
// around it allowed; nothing for anything else ("70000", "abc", "-1", "").
std::optional<std::uint16_t> ValidPortText(const QString& text);

// Opens an IPv4 stream socket to the address (dotted IPv4, else the first
// IPv4 address of the name) and port, with a receive time-out of 1,000 s, a
// send time-out of 500 s and low-water marks of 16 bytes; a connection not
// made within `connectTimeout` fails as a refused one does. On failure the
// diagnostic log gets a trace line "Connecting to Authorization Server" and
// an Errors entry with the step ("Getting host information for "<address>"",
// "Creating a socket" or "Connecting to socket.") and the system's message,
// `error` gets that message alone, and the result is empty.
UniqueFd OpenAuthSvrSocket(
    const QString& address, const QString& port, std::chrono::milliseconds connectTimeout, QString& error);

} // namespace tw::connections
