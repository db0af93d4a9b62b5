#include "common/net/FieldNameTable.h"

#include "common/net/AgentFields.h"
#include "common/net/WireFormat.h"

#include <algorithm>
#include <array>

namespace tw::net {
namespace {

using namespace agent;

struct FieldName {
    std::uint32_t type;
    std::uint32_t index;
    std::string_view name;
};

constexpr std::array<FieldName, 65> kFieldNames = { {
    { DT_BOOL, kUseDomain, "Use Domain" },
    { DT_BINARY, kBinaryData, "Binary data" },
    { DT_STRING, kAddress, "Address" },
    { DT_STRING, kCategory, "Category" },
    { DT_STRING, kComputer, "Computer" },
    { DT_STRING, kEventLog, "Event log" },
    { DT_STRING, kText, "Text" },
    { DT_STRING, kUsername, "Username" },
    { DT_STRING, kServerTitle, "Server title" },
    { DT_STRING, kError, "Error" },
    { DT_STRING, kDosFileErrors, "DOS file errors" },
    { DT_STRING, kDosFileInput, "DOS file input" },
    { DT_STRING, kDosFileOutput, "DOS file output" },
    { DT_STRING, kScriptFileErrors, "Script file errors" },
    { DT_STRING, kScriptFileInput, "Script file input" },
    { DT_STRING, kScriptFileOutput, "Script file output" },
    { DT_STRING, kLocalTime, "Local time" },
    { DT_STRING, kSystemTime, "System time" },
    { DT_STRING, kTimeZone, "Time zone" },
    { DT_STRING, kTitle, "Title" },
    { DT_STRINGARRAY, kComments, "Comments" },
    { DT_STRINGARRAY, kDosErrors, "DOS errors" },
    { DT_STRINGARRAY, kDosInput, "DOS input" },
    { DT_STRINGARRAY, kDosOutput, "DOS output" },
    { DT_STRINGARRAY, kDriveNames, "Drive names" },
    { DT_STRINGARRAY, kDriveTypes, "Drive types" },
    { DT_STRINGARRAY, kMembers, "Members" },
    { DT_STRINGARRAY, kNames, "Names" },
    { DT_STRINGARRAY, kScriptErrors, "Script errors" },
    { DT_STRINGARRAY, kScriptInput, "Script input" },
    { DT_STRINGARRAY, kScriptOutput, "Script output" },
    { DT_STRINGARRAY, kSystemInfo, "System info" },
    { DT_STRINGARRAY, kSearchInfo, "Search info" },
    { DT_UINT, kBinaryDataSize, "Binary data size" },
    { DT_UINT, kBufferType, "Buffer type" },
    { DT_UINT, kConnection, "Connection" },
    { DT_UINT, kCount1, "Count 1" },
    { DT_UINT, kCount2, "Count 2" },
    { DT_UINT, kCount3, "Count 3" },
    { DT_UINT, kEntriesRead, "Entries read" },
    { DT_UINT, kMessage, "Message" },
    { DT_UINT, kMilliseconds, "Milliseconds" },
    { DT_UINT, kMoreData, "More data" },
    { DT_UINT, kNumberOfProcessors, "Number of processors" },
    { DT_UINT, kPort, "Port" },
    { DT_UINT, kResumeHandle, "Resume handle" },
    { DT_UINT, kStatus, "Status" },
    { DT_UINT, kTimeSeconds, "Time (seconds)" },
    { DT_UINT, kTotalEntries, "total entries" },
    { DT_UINT, kWindow, "Window" },
    { DT_UINT, kType, "Type" },
    { DT_UINT, kReplyToSender, "Reply to sender" },
    { DT_UINT, kInstance, "Instance" },
    { DT_UINT, kDomainId, "Domain ID" },
    { DT_UINT, kOffset, "Offset" },
    { DT_UINT, kLength, "Length" },
    { DT_UINTARRAY, kDriveFree, "Drive free" },
    { DT_UINTARRAY, kDriveSize, "Drive size" },
    { DT_UINTARRAY, kIdentifiers, "Identifiers" },
    { DT_UINTARRAY, kTypes, "Types" },
    { DT_UINTARRAY, kDriveUsed, "Drive used" },
    { DT_UINTARRAY, kChallenge, "Challenge" },
    { DT_UINTARRAY, kKey, "Key" },
    { DT_UINTARRAY, kResponse, "Response" },
    { DT_UINTARRAY, kSectionData, "Section data" },
} };

} // namespace

std::string_view CFieldNameTable::GetName(std::uint32_t type, std::uint32_t index)
{
    return GetNameByKey(fieldKey(type, index));
}

std::string_view CFieldNameTable::GetNameByKey(std::uint32_t key)
{
    const auto found = std::find_if(kFieldNames.begin(), kFieldNames.end(),
        [key](const FieldName& entry) { return fieldKey(entry.type, entry.index) == key; });
    return found == kFieldNames.end() ? kUnknown : found->name;
}

} // namespace tw::net
