#pragma once
// Field slots of the agent message kind (CAgentMessage). A slot is typed by
// its field type (CAgentMessage::Put and Get take the typed slot), so a name
// cannot be read as a field of another type. Every request and reply names its
// fields from this one table, as the field-name table (FieldNameTable.cpp)
// does; the meaning of each field in each request belongs to the agent
// connections. The opcodes are in AgentOpcodes.h.

#include "common/net/WireFormat.h"

#include <cstdint>

namespace tw::net::agent {

using BoolSlot = Slot<DT_BOOL>;
using BinarySlot = Slot<DT_BINARY>;
using StringSlot = Slot<DT_STRING>;
using StringArraySlot = Slot<DT_STRINGARRAY>;
using UIntSlot = Slot<DT_UINT>;
using UIntArraySlot = Slot<DT_UINTARRAY>;
// A UINT array field that carries a byte block (PutBlob / GetBlob).
struct BlobSlot {
    std::uint32_t index;
};

inline constexpr BoolSlot kUseDomain { 1 };

inline constexpr BinarySlot kBinaryData { 0 };

inline constexpr StringSlot kAddress { 0 };
inline constexpr StringSlot kCategory { 1 };
inline constexpr StringSlot kComputer { 2 };
inline constexpr StringSlot kEventLog { 3 };
inline constexpr StringSlot kText { 4 };
inline constexpr StringSlot kUsername { 5 };
inline constexpr StringSlot kServerTitle { 6 };
inline constexpr StringSlot kError { 7 };
inline constexpr StringSlot kDosFileErrors { 8 };
inline constexpr StringSlot kDosFileInput { 9 };
inline constexpr StringSlot kDosFileOutput { 10 };
inline constexpr StringSlot kScriptFileErrors { 11 };
inline constexpr StringSlot kScriptFileInput { 12 };
inline constexpr StringSlot kScriptFileOutput { 13 };
inline constexpr StringSlot kLocalTime { 14 };
inline constexpr StringSlot kSystemTime { 15 };
inline constexpr StringSlot kTimeZone { 16 };
inline constexpr StringSlot kTitle { 17 };
inline constexpr StringSlot kAuthSvrAddress { 18 }; // to proxy servers; no display name

inline constexpr StringArraySlot kComments { 0 };
inline constexpr StringArraySlot kDosErrors { 1 };
inline constexpr StringArraySlot kDosInput { 2 };
inline constexpr StringArraySlot kDosOutput { 3 };
inline constexpr StringArraySlot kDriveNames { 4 };
inline constexpr StringArraySlot kDriveTypes { 5 };
inline constexpr StringArraySlot kMembers { 6 };
inline constexpr StringArraySlot kNames { 7 };
inline constexpr StringArraySlot kScriptErrors { 8 };
inline constexpr StringArraySlot kScriptInput { 9 };
inline constexpr StringArraySlot kScriptOutput { 10 };
inline constexpr StringArraySlot kSystemInfo { 11 };
inline constexpr StringArraySlot kSearchInfo { 12 };

inline constexpr UIntSlot kBinaryDataSize { 0 };
inline constexpr UIntSlot kBufferType { 1 };
inline constexpr UIntSlot kConnection { 2 };
inline constexpr UIntSlot kCount1 { 3 };
inline constexpr UIntSlot kCount2 { 4 };
inline constexpr UIntSlot kCount3 { 5 };
inline constexpr UIntSlot kEntriesRead { 6 };
inline constexpr UIntSlot kMessage { 7 };
inline constexpr UIntSlot kMilliseconds { 8 };
inline constexpr UIntSlot kMoreData { 9 };
inline constexpr UIntSlot kNumberOfProcessors { 10 };
inline constexpr UIntSlot kPort { 11 };
inline constexpr UIntSlot kResumeHandle { 12 };
inline constexpr UIntSlot kStatus { 13 };
inline constexpr UIntSlot kTimeSeconds { 14 };
inline constexpr UIntSlot kTotalEntries { 15 };
inline constexpr UIntSlot kWindow { 16 };
inline constexpr UIntSlot kType { 17 };
inline constexpr UIntSlot kReplyToSender { 18 };
inline constexpr UIntSlot kInstance { 19 };
inline constexpr UIntSlot kDomainId { 20 };
inline constexpr UIntSlot kOffset { 21 };
inline constexpr UIntSlot kLength { 22 };

inline constexpr UIntArraySlot kDriveFree { 0 };
inline constexpr UIntArraySlot kDriveSize { 1 };
inline constexpr UIntArraySlot kIdentifiers { 2 };
inline constexpr UIntArraySlot kTypes { 3 };
inline constexpr UIntArraySlot kDriveUsed { 4 };
inline constexpr BlobSlot kChallenge { 5 };
inline constexpr BlobSlot kKey { 6 };
inline constexpr BlobSlot kResponse { 7 };
inline constexpr UIntArraySlot kSectionData { 8 };

} // namespace tw::net::agent
