#pragma once
// Field slots of the agent message kind (CAgentMessage), by type. The
// meaning of each field in each request belongs to the agent connections;
// these are the names both ends share.

#include <cstdint>

namespace tw::net::agent {

enum BoolField : std::uint32_t {
    kUseDomain = 1,
};

enum BinaryField : std::uint32_t {
    kBinaryData = 0,
};

enum StringField : std::uint32_t {
    kAddress = 0,
    kCategory = 1,
    kComputer = 2,
    kEventLog = 3,
    kText = 4,
    kUsername = 5,
    kServerTitle = 6,
    kError = 7,
    kDosFileErrors = 8,
    kDosFileInput = 9,
    kDosFileOutput = 10,
    kScriptFileErrors = 11,
    kScriptFileInput = 12,
    kScriptFileOutput = 13,
    kLocalTime = 14,
    kSystemTime = 15,
    kTimeZone = 16,
    kTitle = 17,
    kAuthSvrAddress = 18, // to proxy servers; no display name
};

enum StringArrayField : std::uint32_t {
    kComments = 0,
    kDosErrors = 1,
    kDosInput = 2,
    kDosOutput = 3,
    kDriveNames = 4,
    kDriveTypes = 5,
    kMembers = 6,
    kNames = 7,
    kScriptErrors = 8,
    kScriptInput = 9,
    kScriptOutput = 10,
    kSystemInfo = 11,
    kSearchInfo = 12,
};

enum UIntField : std::uint32_t {
    kBinaryDataSize = 0,
    kBufferType = 1,
    kConnection = 2,
    kCount1 = 3,
    kCount2 = 4,
    kCount3 = 5,
    kEntriesRead = 6,
    kMessage = 7,
    kMilliseconds = 8,
    kMoreData = 9,
    kNumberOfProcessors = 10,
    kPort = 11,
    kResumeHandle = 12,
    kStatus = 13,
    kTimeSeconds = 14,
    kTotalEntries = 15,
    kWindow = 16,
    kType = 17,
    kReplyToSender = 18,
    kInstance = 19,
    kDomainId = 20,
    kOffset = 21,
    kLength = 22,
};

enum UIntArrayField : std::uint32_t {
    kDriveFree = 0,
    kDriveSize = 1,
    kIdentifiers = 2,
    kTypes = 3,
    kDriveUsed = 4,
    kChallenge = 5,
    kKey = 6,
    kResponse = 7,
    kSectionData = 8,
};

} // namespace tw::net::agent
