#pragma once
// The performance data interface: nine entry points with the calling
// conventions of the Windows performance data helper, served from this
// computer's /proc (ProcSnapshot.h) for the objects of CounterCatalog.h.
// The agent module looks them up by name in a library table ("pdh.dll").
//
// Counter paths: "\<object>\<counter>" or "\<object>(<instance>)\<counter>",
// optionally after "\\<machine>" (this computer only); "<instance>#<n>"
// names the n-th instance of that name (0 the first). Names compare without
// regard to ASCII case.
//
// Handles are owned by the query that made them: PdhCloseQuery frees the
// query and its counters. A query is used by one thread at a time.

#include <cstdint>

#include "platform/winerror/MessageTable.h"

namespace tw::pdh {

using PdhStatus = std::uint32_t;
using PdhQueryHandle = void*;
using PdhCounterHandle = void*;

// Status codes.
inline constexpr PdhStatus kOk = 0;
inline constexpr PdhStatus kNewData = 0x00000001;
inline constexpr PdhStatus kNoInstance = 0x800007D1;
inline constexpr PdhStatus kMoreData = 0x800007D2;
inline constexpr PdhStatus kNoData = 0x800007D5;
inline constexpr PdhStatus kNegativeDenominator = 0x800007D6;
inline constexpr PdhStatus kNegativeValue = 0x800007D8;
inline constexpr PdhStatus kNoObject = 0xC0000BB8;
inline constexpr PdhStatus kNoCounter = 0xC0000BB9;
inline constexpr PdhStatus kInvalidData = 0xC0000BBA;
inline constexpr PdhStatus kInvalidHandle = 0xC0000BBC;
inline constexpr PdhStatus kInvalidArgument = 0xC0000BBD;
inline constexpr PdhStatus kBadCounterName = 0xC0000BC0;
inline constexpr PdhStatus kInsufficientBuffer = 0xC0000BC2;
inline constexpr PdhStatus kNoMachine = 0x800007D0;

// Formats of PdhCalculateCounterFromRawValue.
inline constexpr std::uint32_t kFormatDouble = 0x00000200;

// The instance index that means none.
inline constexpr std::uint32_t kNoInstanceIndex = 0xFFFFFFFF;

struct CounterPathElements {
    const char* machineName = nullptr;
    const char* objectName = nullptr;
    const char* instanceName = nullptr;
    const char* parentInstance = nullptr;
    std::uint32_t instanceIndex = kNoInstanceIndex;
    const char* counterName = nullptr;
};

// One raw sample. Its file form is 40 bytes (RawSampleFile.h).
struct RawCounter {
    std::uint32_t status = 0;
    std::uint64_t timeStamp = 0; // file time: 100 ns since 1601
    std::int64_t firstValue = 0;
    std::int64_t secondValue = 0;
    std::uint32_t multiCount = 0;
};

// The counter information; the texts point into the caller's buffer behind
// the structure.
struct CounterInfo {
    std::uint32_t length = 0; // bytes used in the buffer
    std::uint32_t type = 0; // the counter type number
    std::uint32_t version = 0;
    PdhStatus status = 0;
    std::int32_t scale = 0;
    std::int32_t defaultScale = 0;
    std::uintptr_t userData = 0;
    std::uintptr_t queryUserData = 0;
    const char* fullPath = nullptr;
    const char* objectName = nullptr;
    const char* instanceName = nullptr;
    const char* counterName = nullptr;
    const char* explainText = nullptr;
};

struct FormattedValue {
    PdhStatus status = 0;
    double doubleValue = 0;
};

PdhStatus PdhOpenQueryA(const char* dataSource, std::uintptr_t userData, PdhQueryHandle* query);
PdhStatus PdhMakeCounterPathA(
    const CounterPathElements* elements, char* buffer, std::uint32_t* size, std::uint32_t flags);
PdhStatus PdhAddCounterA(PdhQueryHandle query, const char* path, std::uintptr_t userData, PdhCounterHandle* counter);
PdhStatus PdhGetCounterInfoA(PdhCounterHandle counter, int retrieveExplainText, std::uint32_t* size, CounterInfo* info);
PdhStatus PdhCollectQueryData(PdhQueryHandle query);
PdhStatus PdhGetRawCounterValue(PdhCounterHandle counter, std::uint32_t* type, RawCounter* value);
PdhStatus PdhCalculateCounterFromRawValue(PdhCounterHandle counter, std::uint32_t format, const RawCounter* newValue,
    const RawCounter* oldValue, FormattedValue* value);
PdhStatus PdhRemoveCounter(PdhCounterHandle counter);
PdhStatus PdhCloseQuery(PdhQueryHandle query);

// The texts of the status codes above.
const tw::winerror::MessageTable& PdhMessages();

} // namespace tw::pdh
