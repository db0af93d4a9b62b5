#pragma once
// The texts of QUENRA_NetWare's results: the library's own result codes and
// the step-labelled texts of NetWare client results, read from the NetWare
// error table (first row with the code wins). Pure and thread-safe.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tw::agentlibs::netware {

// The library's result codes.
enum NetWareResult : int {
    kSuccess = 0,
    kNotInitialised = 1,
    kAlreadyInitialised = 2,
    kOutOfMemory = 3,
    kLibraryFailure = 4,
    kNoAccess = 5,
    kObjectNotFound = 6,
};

// The error buffers the module passes hold 256 bytes.
inline constexpr std::size_t kErrorBufferSize = 256;

struct NetWareErrorRow {
    std::int32_t code;
    std::string_view text;
};

// The 420 rows of the NetWare error table, in table order.
std::span<const NetWareErrorRow> NetWareErrorRows();

// "Success" ... "Object not found" for 0 to 6, else "Unknown Netware error %u".
std::string NetWareResultText(int code);

// "<label>: <table text>", or "<label>: Unknown error <code>" for a result
// the table does not hold.
std::string FormatNetWareError(std::string_view label, std::int32_t result);

// `text` into a caller's error buffer of kErrorBufferSize bytes: at most 255
// bytes, never inside a UTF-8 character, and a NUL. Nothing for a null buffer.
void WriteErrorText(char* buffer, std::string_view text);

} // namespace tw::agentlibs::netware
