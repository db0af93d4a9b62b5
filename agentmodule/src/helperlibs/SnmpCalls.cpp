#include "agentmodule/src/helperlibs/SnmpCalls.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "agentmodule/src/core/ErrorText.h"
#include "agentmodule/src/core/PathText.h"
#include "agentmodule/src/helperlibs/HelperLibraries.h"
#include "agentmodule/src/loader/SnmpLibrary.h"
#include "common/text/DecimalText.h"
#include "platform/winerror/WinErrorCodes.h"

namespace tw::quenra::helperlibs {

namespace {

using loader::SnmpLibrary;

using FreeString = void (*)(char*);
using GetData = int (*)(const char*, const char*, const char*, int, int, char**, char**, char**, char*);
using GetDataAndOids = int (*)(const char*, const char*, const char*, int, int, char**, char**, char**, char**, char*);
using AllMibs = int (*)(const char*, const char*, const char*, char**, char**, char**, char**, char*);
using SetData = int (*)(const char*, const char*, const char*, const char*, const char*, char*);
using Configure = int (*)(int, int);

template <typename Function> Function entry(const SnmpLibrary& library, SnmpLibrary::Entry which)
{
    return reinterpret_cast<Function>(library.entryPoint(which));
}

// Entries up to the first empty one; the list goes back to the library.
std::vector<std::string> take(const SnmpLibrary& library, char* list)
{
    std::vector<std::string> entries;
    for (const char* at = list; at != nullptr && *at != '\0'; at += entries.back().size() + 1)
        entries.emplace_back(at);
    entry<FreeString>(library, SnmpLibrary::FreeString)(list);
    return entries;
}

// The identifiers with 0xFF between neighbours (an empty one keeps its
// place), ended by two NULs so that the list ends even where the count would
// read on.
std::string objectList(const std::vector<std::string>& mibs)
{
    std::string list;
    for (std::size_t i = 0; i < mibs.size(); ++i) {
        if (i > 0)
            list += '\xFF';
        list += mibs[i];
    }
    list.push_back('\0');
    return list;
}

// The library would read a text with a NUL byte only up to the NUL, as
// another agent, community or object: such a call fails with the
// invalid-parameter error.
bool refused(SnmpOutcome& outcome, SnmpLibrary::Entry which, std::initializer_list<std::string_view> texts,
    const std::vector<std::string>& list = {})
{
    if (ArePathTexts(texts, { &list }))
        return false;
    outcome.error = FormatErrorText(winerror::ERROR_INVALID_PARAMETER, SnmpLibrary::kEntryNames[which]).text;
    return true;
}

} // namespace

SnmpOutcome SnmpGetData(SnmpLibrary& library, SnmpRead kind, const std::string& ip, const std::string& community,
    const std::string& table, const std::vector<std::string>& mibs, OutputSink& output)
{
    SnmpOutcome outcome;
    if (!library.load(outcome.error))
        return outcome;
    if (refused(outcome, kind == SnmpRead::GetDataAndOIDs ? SnmpLibrary::GetDataAndOIDs : SnmpLibrary::GetData,
            { ip, community }, mibs))
        return outcome;
    // Held at the 32-bit limits: cut to its low bits, 4294967296 would be 0,
    // single objects with the directive line.
    const auto number = static_cast<std::uint32_t>(text::DecimalNumber(table));
    const std::uint32_t low = number & 0xFFFF;
    const bool directive = (number >> 16) == 0;
    const int mode = kind == SnmpRead::GetData ? (low != 0 ? 1 : 0) : static_cast<int>(low);
    const std::string objects = objectList(mibs);
    const int count = static_cast<int>(mibs.size());
    std::array<char*, 4> lists {};
    std::array<char, kErrorBuffer> error {};
    if (kind == SnmpRead::GetDataAndOIDs)
        outcome.result = entry<GetDataAndOids>(library, SnmpLibrary::GetDataAndOIDs)(ip.c_str(), community.c_str(),
            objects.c_str(), count, mode, &lists[0], &lists[1], &lists[2], &lists[3], error.data());
    else
        outcome.result = entry<GetData>(library, SnmpLibrary::GetData)(
            ip.c_str(), community.c_str(), objects.c_str(), count, mode, &lists[0], &lists[1], &lists[3], error.data());
    // The library's lists are taken over before the directive line is
    // written: the write may die (a layer of the script's output).
    const bool answered = lists[0] != nullptr;
    outcome.data = take(library, lists[0]);
    outcome.raw = take(library, lists[1]);
    outcome.oids = take(library, lists[2]);
    outcome.errors = take(library, lists[3]);
    outcome.error = error.data();
    if (answered && directive)
        output.Write("# @{{SNMP_AGENT " + ip + "\n");
    return outcome;
}

SnmpOutcome SnmpAllMibs(
    SnmpLibrary& library, const std::string& ip, const std::string& community, const std::string& flags)
{
    SnmpOutcome outcome;
    if (!library.load(outcome.error))
        return outcome;
    if (refused(outcome, SnmpLibrary::AllMIBs, { ip, community, flags }))
        return outcome;
    std::array<char*, 4> lists {};
    std::array<char, kErrorBuffer> error {};
    outcome.result = entry<AllMibs>(library, SnmpLibrary::AllMIBs)(
        ip.c_str(), community.c_str(), flags.c_str(), &lists[0], &lists[1], &lists[2], &lists[3], error.data());
    outcome.oids = take(library, lists[0]);
    outcome.names = take(library, lists[1]);
    outcome.data = take(library, lists[2]);
    outcome.raw = take(library, lists[3]);
    outcome.error = error.data();
    return outcome;
}

SnmpOutcome SnmpSetData(SnmpLibrary& library, const std::string& ip, const std::string& community,
    const std::string& oid, const std::string& value, const std::string& type)
{
    SnmpOutcome outcome;
    if (!library.load(outcome.error))
        return outcome;
    if (refused(outcome, SnmpLibrary::SetData, { ip, community, oid, value, type }))
        return outcome;
    std::array<char, kErrorBuffer> error {};
    outcome.result = entry<SetData>(library, SnmpLibrary::SetData)(
        ip.c_str(), community.c_str(), oid.c_str(), value.c_str(), type.c_str(), error.data());
    outcome.error = error.data();
    return outcome;
}

int SnmpConfigure(SnmpLibrary& library, const std::string& timeout, const std::string& retries)
{
    std::string ignored;
    if (!library.load(ignored))
        return 0;
    // Held at the 32-bit limit: cut to its low bits, a number past it would
    // ask for another time-out or count of retries (2^32 + 1 retries as 1).
    (void)entry<Configure>(library, SnmpLibrary::Configure)(text::DecimalNumber(timeout), text::DecimalNumber(retries));
    return 1;
}

} // namespace tw::quenra::helperlibs
