#pragma once
// The authorization-server protocol: its opcodes and, per request, the field
// slots of the request and of its reply, as the console, the server, the
// client library and the tests share them. A slot is typed by its field type
// (CAuthSvrMessage::Put and Get take the typed slot), so a name cannot be
// read as a field of another type. Every reply that reports an outcome
// carries it in reply::kStatus (non-zero: done) and, when it failed, the
// server's text in reply::kErrorText.
//
// Opcode 1000 (the client library's untyped requests) is laid out in
// RawRequestLayout.h.

#include "common/net/WireFormat.h"

#include <cstdint>

namespace tw::net::authsvr {

enum Opcode : std::uint32_t {
    kRegGetInt = 1,
    kRegGetString = 3,
    kRegSetInt = 5,
    kRegSetString = 7,
    kRegisterUser = 9,
    kEmptyRequest = 10, // no action and never a reply
    kReadFile = 11,
    kWriteFile = 12,
    kGetUsers = 13,
    kSvrChallenge = 14,
    kSvrResponse = 15,
    kSendKeys = 16,
    kGetServerVersion = 19,
    kUseInstallationKey = 20,
    kGetDomainInfo = 21,
    kNewSession = 22,
    kSaveStatusReport = 23,
    kGetStatusSummary = 24,
    kGetStatusReport = 25,
    kGetConfigFlags = 26,
    kTakeLock = 27,
    kReleaseLock = 28,
    kForceLock = 29,
    kMarkLibraryChange = 30,
    kHasLibraryChanged = 31,
    kRawRequest = kRawRequestOpcode,
};

using BoolSlot = Slot<DT_BOOL>;
using StringSlot = Slot<DT_STRING>;
using StringArraySlot = Slot<DT_STRINGARRAY>;
using UIntSlot = Slot<DT_UINT>;
using BlobSlot = Slot<DT_UINTARRAY>; // a byte block (PutBlob / GetBlob)

namespace reply {
inline constexpr UIntSlot kStatus { 1 };
inline constexpr StringSlot kErrorText { 5 };
} // namespace reply

// Per-user settings (1, 3, 5, 7): the request carries the entry and the
// default (reads) or the value (writes); a read's reply carries the value.
namespace setting {
inline constexpr StringSlot kEntry { 3 };
inline constexpr UIntSlot kIntValue { 0 };
inline constexpr StringSlot kTextValue { 0 };
} // namespace setting

// RegisterUser (9).
namespace register_user {
inline constexpr StringSlot kUserName { 1 };
inline constexpr StringSlot kComputerName { 6 };
} // namespace register_user

// ReadFile (11) and WriteFile (12).
namespace file {
inline constexpr BoolSlot kSystemArea { 0 };
inline constexpr StringSlot kFileName { 4 };
inline constexpr StringArraySlot kLines { 0 }; // WriteFile's request, ReadFile's reply
inline constexpr UIntSlot kErrorCause { 0 }; // ReadFile's reply: 0 read, 2 no such file
inline constexpr BoolSlot kSecurityFile { 1 }; // WriteFile
inline constexpr StringSlot kWindowsUser { 1 }; // WriteFile: the console machine's user
inline constexpr StringSlot kComputerName { 6 }; // WriteFile: the console's computer
} // namespace file

// GetUsers (13): parallel lists, one entry per registered connection.
namespace get_users {
inline constexpr StringArraySlot kUserNames { 1 };
inline constexpr StringArraySlot kComputerNames { 2 };
inline constexpr StringArraySlot kAddresses { 3 };
} // namespace get_users

// SvrChallenge (14) and SvrResponse (15).
namespace handshake {
inline constexpr BlobSlot kChallenge { 0 }; // 14: the client's; reply: the server's
inline constexpr BlobSlot kCompanion { 1 }; // 14: a second block, only its size counts
inline constexpr BlobSlot kResponses { 2 }; // 64 bytes per key, both directions
inline constexpr UIntSlot kResponseCount { 0 };
inline constexpr BoolSlot kUseDomainKeys { 2 };
inline constexpr UIntSlot kKeyNumber { 6 }; // a key's position plus one; 0 none
} // namespace handshake

// SendKeys (16): the reply's list, always empty.
namespace send_keys {
inline constexpr StringArraySlot kKeys { 0 };
} // namespace send_keys

// GetServerVersion (19).
namespace server_version {
inline constexpr UIntSlot kVersion { 0 };
} // namespace server_version

// UseInstallationKey (20).
namespace installation_key {
inline constexpr BlobSlot kKeyId { 3 };
inline constexpr UIntSlot kComponent { 4 };
inline constexpr UIntSlot kNonce { 6 };
inline constexpr BlobSlot kSealedKey { 1 }; // reply
inline constexpr UIntSlot kKeyNumber { 6 }; // reply
inline constexpr StringArraySlot kMaintenanceKeys { 4 }; // reply
inline constexpr StringArraySlot kInternalKeys { 5 }; // reply
inline constexpr UIntSlot kDomainId { 5 }; // reply
inline constexpr StringSlot kDomainName { 7 }; // reply
} // namespace installation_key

// GetDomainInfo (21): the reply.
namespace domain_info {
inline constexpr BoolSlot kEnhancedSecurity { 2 };
inline constexpr UIntSlot kDomainId { 5 };
inline constexpr StringSlot kDomainName { 7 };
} // namespace domain_info

// Status reports (22 to 25).
namespace status_report {
inline constexpr UIntSlot kSessionId { 7 };
inline constexpr StringArraySlot kLines { 0 };
} // namespace status_report

// GetConfigFlags (26): the reply.
namespace config_flags {
inline constexpr UIntSlot kFlags { 8 };
} // namespace config_flags

// TakeLock, ReleaseLock, ForceLock (27 to 29): the item, and TakeLock's
// reply naming the holder. The server uses the item only as a key.
namespace lock {
inline constexpr UIntSlot kItemType { 9 };
inline constexpr StringSlot kItemName { 9 };
inline constexpr StringSlot kItemLocation { 8 };
inline constexpr StringSlot kHolderUser { 1 };
inline constexpr StringSlot kHolderComputer { 6 };
} // namespace lock

// MarkLibraryChange, HasLibraryChanged (30, 31).
namespace library_change {
inline constexpr UIntSlot kLibraryType { 9 };
inline constexpr StringSlot kLibraryLocation { 9 };
} // namespace library_change

} // namespace tw::net::authsvr
