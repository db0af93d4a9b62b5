/*
 * Implements the query and counter handles of the interface on top of the counter catalog and the
 * /proc reader. A query owns its counters, and the handles are plain pointers to these objects.
 * Adding a counter parses its path, finds its definition and checks its instance; collecting then
 * reads one snapshot and stores a raw sample in every counter of the query. Callers fetch that
 * sample, keep it, and pass two of them back to have a value calculated, so the query itself holds
 * no earlier sample. A query must be opened before counters are added, and closing it ends all its
 * counter handles.
 */
#include "platform/pdh/PdhApi.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec/CharClass.h"
#include "platform/hostinfo/PlatformIdentity.h"
#include "platform/pdh/CounterCatalog.h"

namespace tw::pdh {
namespace {

struct Query;

// The address of this object is the caller's handle, so the query holds it by unique_ptr: growth
// of the vector moves the pointers and not the counters. The link back to the query does not own
// it.
struct Counter {
    Query* query = nullptr;
    const CounterDefinition* definition = nullptr;
    std::string path;
    std::string instance;
    std::uintptr_t userData = 0;
    RawCounter last;
};

struct Query {
    std::uintptr_t userData = 0;
    std::vector<std::unique_ptr<Counter>> counters;
    // The reading that adding counters checks instances against, taken at
    // the first add.
    std::optional<ProcSnapshot> instances;
};

struct ParsedPath {
    std::string machine;
    std::string object;
    std::string instance;
    std::string counter;
};

// "\\machine\object(instance)\counter", the machine and instance optional.
bool parsePath(std::string_view path, ParsedPath& parsed)
{
    // For "\\host\PhysicalDisk(sda)\Disk Reads/sec" the machine is "host". The backslash after it
    // is left in place, so that the rest looks like a path without a machine and passes the same
    // check below.
    if (path.starts_with("\\\\")) {
        path.remove_prefix(2);
        const std::size_t end = path.find('\\');
        if (end == std::string_view::npos)
            return false;
        parsed.machine = path.substr(0, end);
        path.remove_prefix(end);
    }
    if (!path.starts_with('\\'))
        return false;
    path.remove_prefix(1);
    // Splitting at the last backslash lets an instance name contain one, while a counter name
    // cannot. A path ending in a backslash has no counter and is refused.
    const std::size_t counterStart = path.rfind('\\');
    if (counterStart == std::string_view::npos || counterStart + 1 == path.size())
        return false;
    parsed.counter = path.substr(counterStart + 1);
    std::string_view object = path.substr(0, counterStart);
    // The first "(" and the closing ")" at the end bound the instance, so inner parentheses
    // survive: "X(a(b))" gives object "X" and instance "a(b)". Empty parentheses give the same
    // result as none.
    const std::size_t open = object.find('(');
    if (open != std::string_view::npos) {
        if (!object.ends_with(')'))
            return false;
        parsed.instance = object.substr(open + 1, object.size() - open - 2);
        object = object.substr(0, open);
    }
    parsed.object = object;
    return !parsed.object.empty();
}

// An instance name with "#<n>": the n-th instance of that name; names are
// unique here, so only #0 names one.
bool instanceIndexIsFirst(std::string& instance)
{
    const std::size_t hash = instance.rfind('#');
    if (hash == std::string::npos)
        return true;
    const std::string index = instance.substr(hash + 1);
    instance.resize(hash);
    return index.find_first_not_of('0') == std::string::npos;
}

// Treats null like an empty text, so an optional path element can be left out either way.
std::size_t textSize(const char* text)
{
    return text != nullptr ? std::strlen(text) : 0;
}

} // namespace

// The data source is not looked at. The new query belongs to the handle until PdhCloseQuery
// deletes it.
PdhStatus PdhOpenQueryA(const char*, std::uintptr_t userData, PdhQueryHandle* query)
{
    if (query == nullptr)
        return kInvalidArgument;
    auto created = std::make_unique<Query>();
    created->userData = userData;
    *query = created.release();
    return kOk;
}

PdhStatus PdhMakeCounterPathA(const CounterPathElements* elements, char* buffer, std::uint32_t* size, std::uint32_t)
{
    if (elements == nullptr || size == nullptr || elements->objectName == nullptr || elements->counterName == nullptr)
        return kInvalidArgument;
    std::string path;
    if (textSize(elements->machineName) != 0) {
        const std::string machine = elements->machineName;
        // A machine name that already has its two backslashes is taken as it is, so they are not
        // doubled.
        path += machine.starts_with("\\\\") ? machine : "\\\\" + machine;
    }
    path += '\\';
    path += elements->objectName;
    if (textSize(elements->instanceName) != 0) {
        path += '(';
        if (textSize(elements->parentInstance) != 0)
            path += std::string(elements->parentInstance) + '/';
        path += elements->instanceName;
        // Index 0 is left out, because a name without a suffix already means the first instance.
        if (elements->instanceIndex != kNoInstanceIndex && elements->instanceIndex != 0)
            path += '#' + std::to_string(elements->instanceIndex);
        path += ')';
    }
    path += '\\';
    path += elements->counterName;
    // A call with a null buffer or too small a size writes only the needed size, terminating zero
    // included, so the caller can allocate and call again. "\System\Threads" has 15 characters and
    // needs 16.
    if (buffer == nullptr || *size < path.size() + 1) {
        *size = static_cast<std::uint32_t>(path.size() + 1);
        return kMoreData;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    *size = static_cast<std::uint32_t>(path.size() + 1);
    return kOk;
}

// The order of the checks decides which status a caller sees: path form, machine, object and
// counter, then instance. A call that fails adds no counter and leaves the output handle
// unwritten.
PdhStatus PdhAddCounterA(
    PdhQueryHandle queryHandle, const char* path, std::uintptr_t userData, PdhCounterHandle* counter)
{
    auto* query = static_cast<Query*>(queryHandle);
    if (query == nullptr)
        return kInvalidHandle;
    if (path == nullptr || counter == nullptr)
        return kInvalidArgument;
    ParsedPath parsed;
    if (!parsePath(path, parsed))
        return kBadCounterName;
    if (!parsed.machine.empty() && !tw::text::EqualsNoCase(parsed.machine, tw::hostinfo::localComputerName()))
        return kNoMachine;
    bool objectFound = false;
    const CounterDefinition* definition = FindCounter(parsed.object, parsed.counter, objectFound);
    if (definition == nullptr)
        return objectFound ? kNoCounter : kNoObject;
    // Later adds reuse this reading, so a batch of adds costs one pass over /proc. An instance
    // that appears after it is not known to this query's later adds.
    if (!query->instances) {
        auto snapshot = ReadProcSnapshot({}, FileTimeNow());
        if (!snapshot)
            return kNoData;
        query->instances = std::move(*snapshot);
    }
    std::string instance = parsed.instance;
    // The index check has to run first, since it strips the suffix and TakeSample looks for the
    // bare name. The sample's value is dropped; only whether there is one matters.
    if (!instanceIndexIsFirst(instance) || !TakeSample(*definition, instance, *query->instances))
        return kNoInstance;
    auto added = std::make_unique<Counter>();
    added->query = query;
    added->definition = definition;
    added->path = path;
    added->instance = std::move(instance);
    added->userData = userData;
    // Until the first collection the sample carries an error status, so
    // PdhCalculateCounterFromRawValue refuses it as a new value.
    added->last.status = kInvalidData;
    *counter = added.get();
    // Moving the unique_ptr does not move the counter, so the handle just given out stays valid.
    query->counters.push_back(std::move(added));
    return kOk;
}

PdhStatus PdhGetCounterInfoA(
    PdhCounterHandle counterHandle, int retrieveExplainText, std::uint32_t* size, CounterInfo* info)
{
    const auto* counter = static_cast<const Counter*>(counterHandle);
    if (counter == nullptr)
        return kInvalidHandle;
    if (size == nullptr)
        return kInvalidArgument;
    const CounterDefinition& definition = *counter->definition;
    // The order must match the indexes into placed below. An unwanted explanation still takes one
    // byte, for its terminating zero.
    const std::string texts[] = { counter->path, std::string(definition.object), counter->instance,
        std::string(definition.counter), retrieveExplainText != 0 ? std::string(definition.explain) : std::string() };
    std::size_t needed = sizeof(CounterInfo);
    for (const std::string& text : texts)
        needed += text.size() + 1;
    if (info == nullptr || *size < needed) {
        *size = static_cast<std::uint32_t>(needed);
        return kMoreData;
    }
    // The texts go right behind the structure, so clearing the structure afterwards leaves them
    // intact. The pointers in it are valid only as long as the caller's buffer stays where it is.
    char* storage = reinterpret_cast<char*>(info) + sizeof(CounterInfo);
    const char* placed[5] = {};
    for (std::size_t i = 0; i < 5; ++i) {
        std::memcpy(storage, texts[i].c_str(), texts[i].size() + 1);
        placed[i] = storage;
        storage += texts[i].size() + 1;
    }
    *info = CounterInfo {};
    info->length = static_cast<std::uint32_t>(needed);
    info->type = definition.type;
    info->version = 0x0503;
    info->status = kOk;
    info->defaultScale = definition.defaultScale;
    info->userData = counter->userData;
    info->queryUserData = counter->query->userData;
    info->fullPath = placed[0];
    info->objectName = placed[1];
    info->instanceName = placed[2];
    info->counterName = placed[3];
    info->explainText = retrieveExplainText != 0 ? placed[4] : nullptr;
    *size = static_cast<std::uint32_t>(needed);
    return kOk;
}

PdhStatus PdhCollectQueryData(PdhQueryHandle queryHandle)
{
    auto* query = static_cast<Query*>(queryHandle);
    if (query == nullptr)
        return kInvalidHandle;
    if (query->counters.empty())
        return kNoData;
    // One snapshot serves all counters, so their samples share a time stamp. If the reading fails,
    // the earlier samples stay as they were.
    auto snapshot = ReadProcSnapshot({}, FileTimeNow());
    if (!snapshot)
        return kNoData;
    for (const std::unique_ptr<Counter>& counter : query->counters) {
        const std::optional<RawCounter> sample = TakeSample(*counter->definition, counter->instance, *snapshot);
        // An instance that has gone, such as a removed disk, marks only its own counter; the
        // others are still filled and the call returns kOk.
        counter->last = sample.value_or(RawCounter { kNoInstance, snapshot->timeStamp, 0, 0, 0 });
        if (sample)
            counter->last.status = kNewData;
    }
    return kOk;
}

// Success here only means the sample was copied. Whether it holds data is told by the status
// inside it, which can be kNoInstance or, before any collection, kInvalidData.
PdhStatus PdhGetRawCounterValue(PdhCounterHandle counterHandle, std::uint32_t* type, RawCounter* value)
{
    const auto* counter = static_cast<const Counter*>(counterHandle);
    if (counter == nullptr)
        return kInvalidHandle;
    if (value == nullptr)
        return kInvalidArgument;
    if (type != nullptr)
        *type = counter->definition->type;
    *value = counter->last;
    return kOk;
}

// The counter supplies only its definition; both samples come from the caller, and the counter's
// stored one is not used.
PdhStatus PdhCalculateCounterFromRawValue(PdhCounterHandle counterHandle, std::uint32_t format,
    const RawCounter* newValue, const RawCounter* oldValue, FormattedValue* value)
{
    const auto* counter = static_cast<const Counter*>(counterHandle);
    if (counter == nullptr)
        return kInvalidHandle;
    if (newValue == nullptr || oldValue == nullptr || value == nullptr || (format & kFormatDouble) == 0)
        return kInvalidArgument;
    // kOk is accepted beside kNewData, so a sample need not come straight from a collection.
    if (newValue->status != kOk && newValue->status != kNewData) {
        *value = { kInvalidData, 0 };
        return kInvalidData;
    }
    *value = Calculate(*counter->definition, *newValue, *oldValue);
    return value->status;
}

// Finds the query through the counter, so the handle must still be live. Erasing the entry
// destroys the counter and ends the handle.
PdhStatus PdhRemoveCounter(PdhCounterHandle counterHandle)
{
    auto* counter = static_cast<Counter*>(counterHandle);
    if (counter == nullptr)
        return kInvalidHandle;
    std::vector<std::unique_ptr<Counter>>& counters = counter->query->counters;
    for (auto each = counters.begin(); each != counters.end(); ++each) {
        if (each->get() == counter) {
            counters.erase(each);
            return kOk;
        }
    }
    return kInvalidHandle;
}

PdhStatus PdhCloseQuery(PdhQueryHandle queryHandle)
{
    if (queryHandle == nullptr)
        return kInvalidHandle;
    // The cast back to Query is needed for the destructor to run, which frees the counters too.
    delete static_cast<Query*>(queryHandle);
    return kOk;
}

const tw::winerror::MessageTable& PdhMessages()
{
    // Built on the first call and kept until the program ends, so the returned reference can be
    // held.
    static const tw::winerror::MessageTable table {
        { kNewData, "The returned data is valid and is different from the last sample.\r\n" },
        { kNoInstance, "The specified instance is not present.\r\n" },
        { kMoreData, "There is more data to return than would fit in the supplied buffer.\r\n" },
        { kNoData, "No data to return.\r\n" },
        { kNegativeDenominator, "The calculation of the counter value needed two different samples.\r\n" },
        { kNegativeValue, "A counter with a negative value was detected.\r\n" },
        { kNoMachine, "Unable to connect to the specified computer, or the computer is offline.\r\n" },
        { kNoObject, "The specified object was not found on the computer.\r\n" },
        { kNoCounter, "The specified counter could not be found.\r\n" },
        { kInvalidData, "The data is not valid.\r\n" },
        { kInvalidHandle, "The handle is not a valid PDH object.\r\n" },
        { kInvalidArgument, "A required argument is missing or incorrect.\r\n" },
        { kBadCounterName, "Unable to parse the counter path.\r\n" },
        { kInsufficientBuffer, "The buffer passed by the caller is not large enough.\r\n" },
    };
    return table;
}

} // namespace tw::pdh
