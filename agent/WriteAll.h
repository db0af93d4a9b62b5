#pragma once
// Writes every byte to a file or a socket, repeating a call that was
// interrupted or wrote only part; a socket is written without raising
// SIGPIPE. False when a call fails or writes nothing.

#include <cstddef>

namespace tw::agent {

bool WriteAll(int fd, const char* data, std::size_t length);

} // namespace tw::agent
