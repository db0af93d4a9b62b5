#pragma once
// The calling thread's last Windows error code, and the map from errno.
//
// The stand-in layers of platform/ set the code when a call fails, as
// Windows calls do, so that GetLastError right after the failure names it.
// Each thread has its own code, 0 at thread start.

#include <cstdint>

namespace tw::winerror {

std::uint32_t GetLastError();
void SetLastError(std::uint32_t code);

// The Windows error code for an errno value: 0 for 0, the nearest Windows
// code for the file, memory and process errors, ERROR_GEN_FAILURE for any
// other value. Socket errno values are mapped by the socket layer to its
// Windows Sockets codes.
std::uint32_t ErrorFromErrno(int error);

// SetLastError(ErrorFromErrno(error)); returns the code.
std::uint32_t SetLastErrorFromErrno(int error);

} // namespace tw::winerror
