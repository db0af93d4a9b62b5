/*
 * Runs reads, table walks, whole-agent walks and single SETs over an SNMP session and turns the
 * answers into text lists that run in parallel. GetData parses the object identifiers, opens a
 * session and hands both to a single GET or to a GET-NEXT loop. AllMibs repeats GET-NEXT from the
 * lowest identifier and filters what comes back, while SetData looks up the encoding by name and
 * sends one binding. Each operation opens its session with the shared request settings, so
 * Configure affects the next operation. Failures travel as text in the error argument, separately
 * from the return value.
 */
#include "agentlibs/snmp/SnmpOperations.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string_view>

#include "common/text/DecimalText.h"
#include "common/text/StringUtilities.h"
#include "platform/codec/CharClass.h"

namespace tw::agentlibs::snmp {

namespace {

constexpr std::string_view kRequestPrefix = "SnmpMgrRequest()";
// Version 1 has no other way to say that there is nothing there: a GET gets this status for an
// unknown object, and a GET-NEXT gets it past the agent's last object. That is why readOnce falls
// back on it and AllMibs treats it as success.
constexpr int kNoSuchName = 2;
constexpr int kIdentifierRawMode = 999;
constexpr std::array<std::uint32_t, 6> kMib2 { 1, 3, 6, 1, 2, 1 };

std::string tooLong(const std::string& object)
{
    return "Object identifier has more than " + std::to_string(kMaxOidNumbers)
        + " numbers: " + std::string(text::cutUtf8(object, 64));
}

// An identifier equal to the prefix counts as a match. The length test has to come first, because
// std::equal reads as many numbers from the identifier as the prefix has.
bool startsWith(const OidNumbers& oid, std::span<const std::uint32_t> prefix)
{
    return oid.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), oid.begin());
}

// Only the data list gets its white space normalised; the raw list is built without this step.
std::string dataText(const SnmpValue& value)
{
    return NormaliseValueText(FormatSnmpValue(value));
}

std::string requestError(const Answer& answer)
{
    return FormatSnmpError(kRequestPrefix, answer.status, answer.code);
}

std::vector<Binding> nullBindings(const std::vector<OidNumbers>& oids)
{
    std::vector<Binding> bindings(oids.size());
    for (std::size_t i = 0; i < oids.size(); ++i)
        bindings[i].oid = oids[i];
    return bindings;
}

// Adds one entry to data, raw and oids together, which keeps their indexes in step. The errors
// list is left to the caller, because only readOneByOne fills it.
void addValue(ReadLists& lists, const Binding& binding, bool identifierRaw)
{
    lists.data.push_back(dataText(binding.value));
    lists.raw.push_back(identifierRaw ? FormatOidNumbers(binding.oid, ",") : FormatSnmpRawValue(binding.value));
    lists.oids.push_back(FormatOidNumbers(binding.oid));
}

// After an unknown object: each object alone, every list one entry per object.
ReadLists readOneByOne(SnmpSession& session, const std::vector<OidNumbers>& oids)
{
    ReadLists lists;
    for (const OidNumbers& oid : oids) {
        const Answer answer = session.Request(PduType::Get, nullBindings({ oid }));
        // One failing object does not end the loop: its error text is stored and the next object
        // is still asked. A time-out is therefore waited out again for every object that does not
        // answer.
        if (!answer.sent || answer.status != 0 || answer.bindings.empty()) {
            // Blank entries hold the place of the failed object, so that index i means object i in
            // all four lists.
            lists.data.emplace_back();
            lists.raw.emplace_back();
            lists.oids.emplace_back();
            lists.errors.push_back(requestError(answer));
            continue;
        }
        addValue(lists, answer.bindings.front(), false);
        // An empty error text marks the object at this index as read.
        lists.errors.emplace_back();
    }
    return lists;
}

// A version 1 agent fails the whole GET when one object is unknown. With three objects and the
// second unknown, this answer has no usable values, and three single requests then recover the
// other two. When the first GET succeeds, the errors list stays empty.
std::optional<ReadLists> readOnce(SnmpSession& session, const std::vector<OidNumbers>& oids, std::string& error)
{
    const Answer answer = session.Request(PduType::Get, nullBindings(oids));
    if (answer.sent && answer.status == kNoSuchName)
        return readOneByOne(session, oids);
    if (!answer.sent || answer.status != 0) {
        error = requestError(answer);
        return std::nullopt;
    }
    ReadLists lists;
    for (const Binding& binding : answer.bindings)
        addValue(lists, binding, false);
    return lists;
}

// Each GET-NEXT asks for the successor of every column's last identifier, so one answer is one
// table row. Entries are stored row by row: with 2 columns, row 1 column 0 (counted from 0) is at
// index 1 * 2 + 0 = 2.
std::optional<ReadLists> walkColumns(
    SnmpSession& session, const std::vector<OidNumbers>& bases, bool identifierRaw, std::string& error)
{
    ReadLists lists;
    std::vector<Binding> request = nullBindings(bases);
    while (true) {
        const Answer answer = session.Request(PduType::GetNext, request);
        // The answer is matched to the columns by index below, so a differing count cannot be
        // used. On failure the rows gathered so far are dropped with the local lists.
        if (!answer.sent || answer.status != 0 || answer.bindings.size() != bases.size()) {
            error = requestError(answer);
            return std::nullopt;
        }
        std::size_t outside = 0;
        std::vector<bool> inside(bases.size());
        for (std::size_t i = 0; i < bases.size(); ++i) {
            // An agent that does not move forward would keep the walk going for ever.
            const OidNumbers& asked = request[i].oid;
            const OidNumbers& returned = answer.bindings[i].oid;
            if (!std::lexicographical_compare(asked.begin(), asked.end(), returned.begin(), returned.end())) {
                error = "The agent returned an object out of order: " + FormatOidNumbers(returned);
                return std::nullopt;
            }
            inside[i] = startsWith(answer.bindings[i].oid, bases[i]);
            outside += inside[i] ? 0 : 1;
        }
        // The walk ends only when every column has run out, and this last answer adds no row.
        if (outside == bases.size())
            return lists;
        for (std::size_t i = 0; i < bases.size(); ++i) {
            if (inside[i]) {
                addValue(lists, answer.bindings[i], identifierRaw);
            } else {
                // A shorter column is padded with blanks while the others go on; without them
                // later entries would slide into the wrong column.
                lists.data.emplace_back();
                lists.raw.emplace_back();
                lists.oids.emplace_back();
            }
            // A finished column also moves on from what was returned. It cannot come back inside
            // its base, because identifiers only grow and those sharing a prefix lie next to each
            // other in that order.
            request[i] = Binding { answer.bindings[i].oid, {} };
        }
    }
}

struct Selection {
    bool standard;
    bool everything; // "private": objects outside MIB-II too
    // Indexed by the number that follows 1.3.6.1.2.1 in an identifier, for example 4 for ip.
    std::array<bool, 12> groups {};
    bool anyGroup = false;
};

// The words are searched as case-sensitive substrings, so any separator between them will do. A
// name's position in the table is its MIB-II group number and must not be changed. Slot 0 is never
// set, as the loop starts at 1.
Selection selectionOf(const std::string& text)
{
    static constexpr std::array<std::string_view, 12> kGroups { "", "system", "interfaces", "at", "ip", "icmp", "tcp",
        "udp", "egp", "cmot", "transmission", "snmp" };
    Selection selection { text.find("standard") != std::string::npos, text.find("private") != std::string::npos };
    for (std::size_t group = 1; group < kGroups.size(); ++group) {
        selection.groups[group] = text.find(kGroups[group]) != std::string::npos;
        selection.anyGroup = selection.anyGroup || selection.groups[group];
    }
    return selection;
}

struct SetType {
    std::string_view name;
    std::uint8_t type;
    // Separates a known name without an encoding here from an unknown name; SetData reports the
    // two with different texts.
    bool supported;
};

constexpr std::array<SetType, 15> kSetTypes { {
    { "bits", 3, false },
    { "counter32", 65, true },
    { "counter64", 70, false },
    { "gauge32", 66, true },
    { "integer", 2, true },
    { "integer32", 2, true },
    { "ipaddress", 64, false },
    { "objectidentifier", 6, false },
    { "octetstring", 4, true },
    { "opaque", 68, false },
    { "null", 5, false },
    { "sequence", 48, false },
    { "sequenceof", 48, false },
    { "timeticks", 67, true },
    { "unsigned32", 71, true },
} };

} // namespace

RequestSettings& Settings()
{
    static RequestSettings settings;
    return settings;
}

// Out-of-range values are moved to the nearest limit, not refused: Configure(500, 9) stores 1000
// and 5 and returns 1000.
long Configure(long timeoutMs, long retries)
{
    Settings().timeoutMs = std::clamp(timeoutMs, 1000L, 10000L);
    Settings().retries = static_cast<int>(std::clamp(retries, 1L, 5L));
    return Settings().timeoutMs;
}

int GetData(const std::string& agent, const std::string& community, const std::vector<std::string>& objects, int mode,
    std::optional<ReadLists>& lists, std::string& error)
{
    std::vector<OidNumbers> oids;
    for (const std::string& object : objects) {
        auto oid = ParseOid(object);
        if (!oid) {
            error = tooLong(object);
            // Returns 1 although nothing was read, because 0 is kept for a session that did not
            // open. The caller recognises this failure by the unset lists.
            return 1;
        }
        oids.push_back(std::move(*oid));
    }
    const auto session = SnmpSession::Open(agent, community, Settings(), error);
    if (!session)
        return 0;
    lists
        = mode == 0 ? readOnce(*session, oids, error) : walkColumns(*session, oids, mode == kIdentifierRawMode, error);
    return 1;
}

int AllMibs(const std::string& agent, const std::string& community, const std::string& text,
    std::optional<MibLists>& lists, std::string& error)
{
    const Selection selection = selectionOf(text);
    const auto session = SnmpSession::Open(agent, community, Settings(), error);
    if (!session)
        return 0;
    MibLists found;
    int result = 0;
    // Sorts before all identifiers that start with 1, so the first GET-NEXT returns the agent's
    // first object.
    OidNumbers current { 0 };
    while (true) {
        const Answer answer = session->Request(PduType::GetNext, nullBindings({ current }));
        if (answer.sent && answer.status == kNoSuchName) {
            error = "OK";
            result = 1;
            break;
        }
        if (!answer.sent || answer.status != 0 || answer.bindings.size() != 1) {
            error = requestError(answer);
            break;
        }
        const Binding& binding = answer.bindings.front();
        // An agent that does not move forward would keep the walk going for ever.
        if (!std::lexicographical_compare(current.begin(), current.end(), binding.oid.begin(), binding.oid.end())) {
            error = "The agent returned an object out of order: " + FormatOidNumbers(binding.oid);
            break;
        }
        // Moved forward before the filters, since a skipped object must still be the starting
        // point of the next request.
        current = binding.oid;
        const bool mib2 = startsWith(current, kMib2);
        // With "standard" every MIB-II object passes. Without it only the named groups do: for
        // "system ip", 1.3.6.1.2.1.1.1.0 is group 1 and kept, 1.3.6.1.2.1.2.1.0 is group 2 and
        // skipped.
        if ((!selection.standard || selection.anyGroup) && mib2) {
            const std::uint32_t group = current.size() > kMib2.size() ? current[kMib2.size()] : 0;
            if (!selection.standard && !(group < selection.groups.size() && selection.groups[group]))
                continue;
        }
        // Without "private" the walk stops at the first object outside MIB-II. The result then
        // stays 0 and no error text is set, but the objects found are still handed over.
        if (!selection.everything) {
            if (current.size() < kMib2.size()) {
                // Flushed so that it keeps its place among the script's
                // lines, and so that a child the script forks later does not
                // write it again from its copy of the buffer when it exits.
                std::fputs("Too short\n", stdout);
                std::fflush(stdout);
                break;
            }
            if (!mib2)
                break;
        }
        found.oids.push_back(FormatOidNumbers(current));
        const auto name = SnmpSession::Name(current);
        // A name that cannot be printed is replaced by an error text, so the four lists keep equal
        // lengths.
        found.names.push_back(name ? *name : FormatSnmpError("SnmpMgrOidToStr()", 0, 0));
        found.data.push_back(dataText(binding.value));
        found.raw.push_back(FormatSnmpRawValue(binding.value));
    }
    // Reached after every way out of the loop, so a walk broken off by an error still delivers
    // what it had collected.
    lists = std::move(found);
    return result;
}

int SetData(const std::string& agent, const std::string& community, const std::string& object, const std::string& value,
    const std::string& typeName, std::string& error)
{
    const auto type = std::find_if(kSetTypes.begin(), kSetTypes.end(),
        [&](const SetType& entry) { return text::EqualsNoCase(entry.name, typeName); });
    // "null" is in the table but is refused like an unknown name.
    if (type == kSetTypes.end() || type->name == "null") {
        error = "Invalid field type: " + typeName;
        return 0;
    }
    // Opened before the identifier and the support flag are checked, so a failed open is the error
    // reported when several apply.
    const auto session = SnmpSession::Open(agent, community, Settings(), error);
    if (!session)
        return 0;
    auto oid = ParseOid(object);
    if (!oid) {
        error = tooLong(object);
        return 0;
    }
    if (!type->supported) {
        error = "The encoding type \"" + typeName + "\" is not yet supported, contact Quenra AG.";
        return 0;
    }
    Binding binding { std::move(*oid), {} };
    binding.value.type = type->type;
    // The session sends the bytes for type 4 and the integer for the other supported types, so
    // exactly one of the two fields is filled.
    if (type->type == 4)
        binding.value.bytes = value;
    else if (type->type == 2)
        // An INTEGER has 32 bits: the number is clamped to them, where the
        // encoder kept its low bits.
        binding.value.integer = text::DecimalNumber(value);
    else
        // The counters, gauges and ticks have 32 unsigned bits: a number past
        // them is clamped, where the encoder kept its low bits and 4294967297
        // set 1; a negative one gives its 32 bits, as a 32-bit value is read.
        binding.value.integer = text::DecimalBits(value);
    const Answer answer = session->Request(PduType::Set, { binding });
    if (!answer.sent || answer.status != 0) {
        // noSuchName fails too: nothing was set.
        error = FormatSnmpError("", answer.status, answer.code);
        return 0;
    }
    return 1;
}

} // namespace tw::agentlibs::snmp
