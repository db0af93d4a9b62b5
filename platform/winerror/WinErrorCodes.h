/*
 * Names codes from two number ranges as plain 32-bit values: small Windows codes, and COM results
 * with the top bit set. Both kinds serve as keys for MessageTable::Find, so a code can go straight
 * to FormatMessageText. HresultFromWin32 moves a code from the first range to the second, and the
 * lookup in the system's table undoes that when it has no text for the wrapped value.
 */
#pragma once
// Windows error codes (the values GetLastError and FormatMessage speak) that
// the system's code names. The values are Windows' own and must not change:
// they cross the wire in status replies and appear in texts.

#include <cstdint>

namespace tw::winerror {

// Also the last-error value of a new thread and the result for errno 0; it has a text of its own,
// so formatting it succeeds.
inline constexpr std::uint32_t ERROR_SUCCESS = 0;
inline constexpr std::uint32_t ERROR_INVALID_FUNCTION = 1;
inline constexpr std::uint32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr std::uint32_t ERROR_PATH_NOT_FOUND = 3;
inline constexpr std::uint32_t ERROR_TOO_MANY_OPEN_FILES = 4;
// Both EACCES and EPERM map here, so the errno cannot be recovered from the code.
inline constexpr std::uint32_t ERROR_ACCESS_DENIED = 5;
inline constexpr std::uint32_t ERROR_INVALID_HANDLE = 6;
// ENOMEM gives this code, not ERROR_OUTOFMEMORY.
inline constexpr std::uint32_t ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr std::uint32_t ERROR_INVALID_DATA = 13;
inline constexpr std::uint32_t ERROR_OUTOFMEMORY = 14;
inline constexpr std::uint32_t ERROR_NOT_SAME_DEVICE = 17;
inline constexpr std::uint32_t ERROR_NO_MORE_FILES = 18;
inline constexpr std::uint32_t ERROR_WRITE_PROTECT = 19;
inline constexpr std::uint32_t ERROR_BAD_UNIT = 20;
inline constexpr std::uint32_t ERROR_NOT_READY = 21;
inline constexpr std::uint32_t ERROR_GEN_FAILURE = 31;
inline constexpr std::uint32_t ERROR_SHARING_VIOLATION = 32;
inline constexpr std::uint32_t ERROR_LOCK_VIOLATION = 33;
// Its text uses three inserts out of order: %2 and %3 give the disk and its serial number, %1 the
// drive, so the strings must come drive first.
inline constexpr std::uint32_t ERROR_WRONG_DISK = 34;
inline constexpr std::uint32_t ERROR_HANDLE_EOF = 38;
inline constexpr std::uint32_t ERROR_HANDLE_DISK_FULL = 39;
inline constexpr std::uint32_t ERROR_NOT_SUPPORTED = 50;
inline constexpr std::uint32_t ERROR_BAD_NETPATH = 53;
inline constexpr std::uint32_t ERROR_NETWORK_ACCESS_DENIED = 65;
inline constexpr std::uint32_t ERROR_BAD_NET_NAME = 67;
inline constexpr std::uint32_t ERROR_FILE_EXISTS = 80;
inline constexpr std::uint32_t ERROR_CANNOT_MAKE = 82;
inline constexpr std::uint32_t ERROR_INVALID_PASSWORD = 86;
inline constexpr std::uint32_t ERROR_INVALID_PARAMETER = 87;
inline constexpr std::uint32_t ERROR_BROKEN_PIPE = 109;
inline constexpr std::uint32_t ERROR_OPEN_FAILED = 110;
inline constexpr std::uint32_t ERROR_BUFFER_OVERFLOW = 111;
// ENOSPC maps here and not to ERROR_HANDLE_DISK_FULL.
inline constexpr std::uint32_t ERROR_DISK_FULL = 112;
inline constexpr std::uint32_t ERROR_CALL_NOT_IMPLEMENTED = 120;
inline constexpr std::uint32_t ERROR_SEM_TIMEOUT = 121;
inline constexpr std::uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr std::uint32_t ERROR_INVALID_NAME = 123;
inline constexpr std::uint32_t ERROR_MOD_NOT_FOUND = 126;
inline constexpr std::uint32_t ERROR_PROC_NOT_FOUND = 127;
inline constexpr std::uint32_t ERROR_WAIT_NO_CHILDREN = 128;
inline constexpr std::uint32_t ERROR_SEEK_ON_DEVICE = 132;
inline constexpr std::uint32_t ERROR_DIR_NOT_EMPTY = 145;
inline constexpr std::uint32_t ERROR_BAD_ARGUMENTS = 160;
inline constexpr std::uint32_t ERROR_BAD_PATHNAME = 161;
inline constexpr std::uint32_t ERROR_BUSY = 170;
// EEXIST maps here, so code looking for an existing file must not test ERROR_FILE_EXISTS alone.
inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;
inline constexpr std::uint32_t ERROR_BAD_EXE_FORMAT = 193;
inline constexpr std::uint32_t ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr std::uint32_t ERROR_FILE_TOO_LARGE = 223;
inline constexpr std::uint32_t ERROR_NO_DATA = 232;
inline constexpr std::uint32_t ERROR_MORE_DATA = 234;
// Three timeouts have separate values: this one, ERROR_SEM_TIMEOUT (121) and ERROR_TIMEOUT (1460).
// A test for one misses the others.
inline constexpr std::uint32_t ERROR_WAIT_TIMEOUT = 258;
inline constexpr std::uint32_t ERROR_NO_MORE_ITEMS = 259;
inline constexpr std::uint32_t ERROR_DIRECTORY = 267;
// Windows' FormatMessage sets this when a table lacks the code; FormatMessageText returns nullopt
// instead and sets no last error.
inline constexpr std::uint32_t ERROR_MR_MID_NOT_FOUND = 317;
inline constexpr std::uint32_t ERROR_INVALID_ADDRESS = 487;
inline constexpr std::uint32_t ERROR_ARITHMETIC_OVERFLOW = 534;
inline constexpr std::uint32_t ERROR_OPERATION_ABORTED = 995;
inline constexpr std::uint32_t ERROR_IO_INCOMPLETE = 996;
// On Windows this means an overlapped operation was started and will finish later, so it is not a
// failure.
inline constexpr std::uint32_t ERROR_IO_PENDING = 997;
inline constexpr std::uint32_t ERROR_NOACCESS = 998;
inline constexpr std::uint32_t ERROR_CANTOPEN = 1011;
inline constexpr std::uint32_t ERROR_CANTREAD = 1012;
inline constexpr std::uint32_t ERROR_CANTWRITE = 1013;
inline constexpr std::uint32_t ERROR_KEY_DELETED = 1018;
inline constexpr std::uint32_t ERROR_SERVICE_ALREADY_RUNNING = 1056;
inline constexpr std::uint32_t ERROR_INVALID_SERVICE_ACCOUNT = 1057;
inline constexpr std::uint32_t ERROR_SERVICE_DOES_NOT_EXIST = 1060;
inline constexpr std::uint32_t ERROR_SERVICE_NOT_ACTIVE = 1062;
inline constexpr std::uint32_t ERROR_SERVICE_EXISTS = 1073;
inline constexpr std::uint32_t ERROR_NO_UNICODE_TRANSLATION = 1113;
inline constexpr std::uint32_t ERROR_IO_DEVICE = 1117;
inline constexpr std::uint32_t ERROR_POSSIBLE_DEADLOCK = 1131;
inline constexpr std::uint32_t ERROR_NOT_FOUND = 1168;
inline constexpr std::uint32_t ERROR_CANCELLED = 1223;
inline constexpr std::uint32_t ERROR_CONNECTION_REFUSED = 1225;
inline constexpr std::uint32_t ERROR_INVALID_OWNER = 1307;
inline constexpr std::uint32_t ERROR_INVALID_PRIMARY_GROUP = 1308;
inline constexpr std::uint32_t ERROR_PRIVILEGE_NOT_HELD = 1314;
inline constexpr std::uint32_t ERROR_NO_SUCH_USER = 1317;
inline constexpr std::uint32_t ERROR_LOGON_FAILURE = 1326;
inline constexpr std::uint32_t ERROR_ACCOUNT_DISABLED = 1331;
inline constexpr std::uint32_t ERROR_NONE_MAPPED = 1332;
inline constexpr std::uint32_t ERROR_INVALID_ACL = 1336;
inline constexpr std::uint32_t ERROR_INVALID_SECURITY_DESCR = 1338;
inline constexpr std::uint32_t ERROR_TIMEOUT = 1460;
inline constexpr std::uint32_t ERROR_LOG_FILE_FULL = 1502;
// Despite the other prefix, this shares the range of the Windows codes and wraps the same way:
// 1722 is 0x6BA and becomes 0x800706BA.
inline constexpr std::uint32_t RPC_S_SERVER_UNAVAILABLE = 1722;
inline constexpr std::uint32_t ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr std::uint32_t ERROR_CANT_RESOLVE_FILENAME = 1921;

// Network-management codes (texts in MessageTable::Network()).
inline constexpr std::uint32_t NERR_UserNotFound = 2221;

// COM result codes the system's texts name.
inline constexpr std::uint32_t E_NOTIMPL = 0x80004001;
// The top half 0x8000 is not 0x8007, so the COM codes here are looked up whole, and
// HresultFromWin32 returns them unchanged.
inline constexpr std::uint32_t E_NOINTERFACE = 0x80004002;
inline constexpr std::uint32_t E_POINTER = 0x80004003;
inline constexpr std::uint32_t E_ABORT = 0x80004004;
inline constexpr std::uint32_t E_FAIL = 0x80004005;
inline constexpr std::uint32_t E_UNEXPECTED = 0x8000FFFF;

// A Windows error code wrapped as a COM result (facility 7), as FormatMessage reads it.
constexpr std::uint32_t HresultFromWin32(std::uint32_t code)
{
    // Zero stays success, and a value with the top bit set passes through, so wrapping twice
    // changes nothing. 5 becomes 0x80070005. Only the low 16 bits survive: 0x10005 would give the
    // same result.
    return code == 0 || (code & 0x80000000u) ? code : ((code & 0xFFFFu) | 0x80070000u);
}

} // namespace tw::winerror
