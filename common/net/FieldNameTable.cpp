/*
 * Turns a field's type and index into a readable name by a linear search of one compile-time
 * table. The type-and-index lookup packs its pair into a key and hands it to the key lookup, which
 * packs each row the same way and compares. The table is constant and the lookups keep no state
 * between calls. A pair without a row gives the "<unknown>" text, not an error.
 */
#include "common/net/FieldNameTable.h"

#include "common/net/AgentFields.h"
#include "common/net/WireFormat.h"

#include <algorithm>
#include <array>

namespace tw::net {
namespace {

using namespace agent;

// Type and index identify a field only together, so one index may stand under several types with a
// different name in each.
struct FieldName {
    std::uint32_t type;
    std::uint32_t index;
    // Views a string literal, so it stays valid for the whole run and callers may keep the view a
    // lookup returns.
    std::string_view name;
};

// The size is written out and must follow the number of rows. A row too many does not compile; a
// row too few leaves a zero-filled entry of type 0, index 0 and an empty name, which a lookup of
// that pair could return in place of "<unknown>". The grouping by type is for reading only, as the
// search relies on no order.
constexpr std::array<FieldName, 65> kFieldNames = { {
    { DT_BOOL, kUseDomain.index, "Use Domain" },
    { DT_BINARY, kBinaryData.index, "Binary data" },
    { DT_STRING, kAddress.index, "Address" },
    { DT_STRING, kCategory.index, "Category" },
    { DT_STRING, kComputer.index, "Computer" },
    { DT_STRING, kEventLog.index, "Event log" },
    { DT_STRING, kText.index, "Text" },
    { DT_STRING, kUsername.index, "Username" },
    { DT_STRING, kServerTitle.index, "Server title" },
    { DT_STRING, kError.index, "Error" },
    { DT_STRING, kDosFileErrors.index, "DOS file errors" },
    { DT_STRING, kDosFileInput.index, "DOS file input" },
    { DT_STRING, kDosFileOutput.index, "DOS file output" },
    { DT_STRING, kScriptFileErrors.index, "Script file errors" },
    { DT_STRING, kScriptFileInput.index, "Script file input" },
    { DT_STRING, kScriptFileOutput.index, "Script file output" },
    { DT_STRING, kLocalTime.index, "Local time" },
    { DT_STRING, kSystemTime.index, "System time" },
    { DT_STRING, kTimeZone.index, "Time zone" },
    { DT_STRING, kTitle.index, "Title" },
    { DT_STRINGARRAY, kComments.index, "Comments" },
    { DT_STRINGARRAY, kDosErrors.index, "DOS errors" },
    { DT_STRINGARRAY, kDosInput.index, "DOS input" },
    { DT_STRINGARRAY, kDosOutput.index, "DOS output" },
    { DT_STRINGARRAY, kDriveNames.index, "Drive names" },
    { DT_STRINGARRAY, kDriveTypes.index, "Drive types" },
    { DT_STRINGARRAY, kMembers.index, "Members" },
    { DT_STRINGARRAY, kNames.index, "Names" },
    { DT_STRINGARRAY, kScriptErrors.index, "Script errors" },
    { DT_STRINGARRAY, kScriptInput.index, "Script input" },
    { DT_STRINGARRAY, kScriptOutput.index, "Script output" },
    { DT_STRINGARRAY, kSystemInfo.index, "System info" },
    { DT_STRINGARRAY, kSearchInfo.index, "Search info" },
    { DT_UINT, kBinaryDataSize.index, "Binary data size" },
    { DT_UINT, kBufferType.index, "Buffer type" },
    { DT_UINT, kConnection.index, "Connection" },
    { DT_UINT, kCount1.index, "Count 1" },
    { DT_UINT, kCount2.index, "Count 2" },
    { DT_UINT, kCount3.index, "Count 3" },
    { DT_UINT, kEntriesRead.index, "Entries read" },
    { DT_UINT, kMessage.index, "Message" },
    { DT_UINT, kMilliseconds.index, "Milliseconds" },
    { DT_UINT, kMoreData.index, "More data" },
    { DT_UINT, kNumberOfProcessors.index, "Number of processors" },
    { DT_UINT, kPort.index, "Port" },
    { DT_UINT, kResumeHandle.index, "Resume handle" },
    { DT_UINT, kStatus.index, "Status" },
    { DT_UINT, kTimeSeconds.index, "Time (seconds)" },
    { DT_UINT, kTotalEntries.index, "total entries" },
    { DT_UINT, kWindow.index, "Window" },
    { DT_UINT, kType.index, "Type" },
    { DT_UINT, kReplyToSender.index, "Reply to sender" },
    { DT_UINT, kInstance.index, "Instance" },
    { DT_UINT, kDomainId.index, "Domain ID" },
    { DT_UINT, kOffset.index, "Offset" },
    { DT_UINT, kLength.index, "Length" },
    { DT_UINTARRAY, kDriveFree.index, "Drive free" },
    { DT_UINTARRAY, kDriveSize.index, "Drive size" },
    { DT_UINTARRAY, kIdentifiers.index, "Identifiers" },
    { DT_UINTARRAY, kTypes.index, "Types" },
    { DT_UINTARRAY, kDriveUsed.index, "Drive used" },
    { DT_UINTARRAY, kChallenge.index, "Challenge" },
    { DT_UINTARRAY, kKey.index, "Key" },
    { DT_UINTARRAY, kResponse.index, "Response" },
    { DT_UINTARRAY, kSectionData.index, "Section data" },
} };

} // namespace

std::string_view CFieldNameTable::GetName(std::uint32_t type, std::uint32_t index)
{
    // The index has to fit the key's lower 16 bits, or it would run into the type: type 3 with
    // index 5 gives 3 * 65536 + 5 = 196613.
    return GetNameByKey(fieldKey(type, index));
}

std::string_view CFieldNameTable::GetNameByKey(std::uint32_t key)
{
    // Row keys are built during the search with the same packing GetName uses, so the two cannot
    // drift apart. The first match wins; a second row with the same type and index would never be
    // reported.
    const auto found = std::find_if(kFieldNames.begin(), kFieldNames.end(),
        [key](const FieldName& entry) { return fieldKey(entry.type, entry.index) == key; });
    return found == kFieldNames.end() ? kUnknown : found->name;
}

} // namespace tw::net
