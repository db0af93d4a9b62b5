/*
 * Fills a caller's message with the fields of one reply and leaves the sending to the caller. The
 * machine-information and connection builders write values handed to them, while an event takes
 * two steps: EventReplyOf parses a record and looks up its texts and account, then BeginEventReply
 * writes the result. Nothing is kept between calls. Each builder calls BeginReply before it puts
 * its own fields.
 */
#include "agent/DisplayReplies.h"

#include "agent/AgentLog.h"
#include "agentmodule/src/registry/EventRecord.h"
#include "agentmodule/src/registry/EventTextCache.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentOpcodes.h"
#include "common/text/Format.h"
#include "platform/eventlog/EventRecordLayout.h"
#include "platform/security/Accounts.h"
#include "platform/security/Sid.h"

#include <ctime>

namespace tw::agent {
namespace display_replies {

// localtime_r writes into the caller's own structure, where localtime would share one buffer
// between threads.
std::tm localParts(SystemTime when)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts {};
    ::localtime_r(&seconds, &parts);
    return parts;
}

// A field of a connection line: its separators and line breaks as blanks,
// so that the line keeps its eight fields.
std::string lineField(std::string text)
{
    // One blank for each character, so "a^b" becomes "a b" and the length stays the same.
    for (char& c : text)
        if (c == '^' || c == '\r' || c == '\n')
            c = ' ';
    return text;
}

// "DOMAIN\name" of the record's SID, its text when no account has it, and
// nothing without a SID.
std::string accountOf(std::string_view sidBytes)
{
    if (sidBytes.empty())
        return {};
    const std::optional<secdesc::Sid> sid = secdesc::Sid::decode(sidBytes);
    // Bytes that do not decode as a SID give the same empty text as no SID at all.
    if (!sid)
        return {};
    // A failed lookup is no error for the event: the SID's text stands in for the name.
    const Result<secdesc::Account> account = secdesc::lookupSid(*sid);
    if (!account)
        return sid->toString();
    // Without a domain the name stands alone, with no leading backslash.
    return account->domain.empty() ? account->name : account->domain + "\\" + account->name;
}

} // namespace display_replies

RequestTime RequestTime::From(const net::CAgentMessage& request)
{
    return { request.GetTimeSeconds(), request.GetMilliseconds() };
}

std::array<std::uint32_t, 7> LocalTimeParts(SystemTime when)
{
    const std::tm parts = display_replies::localParts(when);
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 2024 and 1. The milliseconds
    // come from the time since the epoch, as std::tm has no field for them: 1704459899250 leaves
    // 250.
    return { std::uint32_t(parts.tm_year + 1900), std::uint32_t(parts.tm_mon + 1), std::uint32_t(parts.tm_mday),
        std::uint32_t(parts.tm_hour), std::uint32_t(parts.tm_min), std::uint32_t(parts.tm_sec),
        std::uint32_t(milliseconds % 1000) };
}

std::string TimeZoneText(SystemTime when)
{
    // The moment matters because daylight saving changes the text: "CET (+0100)" in winter, "CEST
    // (+0200)" in summer.
    const std::tm parts = display_replies::localParts(when);
    char text[64] = {};
    std::strftime(text, sizeof text, "%Z (%z)", &parts);
    return text;
}

void BeginMachineInfoReply(net::CAgentMessage& message, std::uint32_t opcode, const ReplyEcho& echo,
    const RequestTime& time, std::uint32_t typeWord, const MachineInfo& info)
{
    using namespace net::agent;
    BeginReply(message, opcode, echo, typeWord);
    message.PutTimeSeconds(time.seconds);
    message.PutMilliseconds(time.milliseconds);
    message.PutComputer(info.computer);
    message.Put(kTimeZone, info.timeZone);
    message.Put(kTypes, info.localTime);
    PutLines(message, kSystemInfo, info.systemInfo);
    message.PutCount1(info.tracing);
    message.PutCount2(info.connectionLimit);
    message.PutCount3(info.socket);
}

std::string ConnectionLine(const SessionRow& row, std::chrono::steady_clock::time_point now)
{
    using display_replies::lineField;
    // A request newer than `now` counts as idle for 0 seconds, not for a negative time. Fractions
    // are cut off: 59.9 seconds give 59.
    const auto idle
        = now > row.lastRequest ? std::chrono::duration_cast<std::chrono::seconds>(now - row.lastRequest).count() : 0;
    // Text that comes from the session goes through lineField; the numbers cannot hold a
    // separator. A new text field needs the same treatment, or a "^" in it would shift the fields
    // after it.
    return lineField(row.address) + "^" + lineField(row.computer) + "^" + lineField(row.username) + "^"
        + std::to_string(row.number) + "^" + std::to_string(idle) + "^" + AgentLog::Timestamp(row.connectedAt) + "^"
        + std::to_string(row.port) + "^" + lineField(row.title);
}

void BeginConnectionsReply(net::CAgentMessage& message, const ReplyEcho& echo, std::uint32_t typeWord,
    const std::vector<SessionRow>& rows, std::chrono::steady_clock::time_point now)
{
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const SessionRow& row : rows)
        lines.push_back(ConnectionLine(row, now));
    BeginReply(message, net::agent::opcode::kAgentLines, echo, typeWord);
    PutLines(message, net::agent::kComments, std::move(lines));
}

Result<EventReply> EventReplyOf(std::string_view log, std::string record, const std::string& computer, SystemTime now,
    quenra::registry::EventTextCache& texts)
{
    // The record is parsed twice for different uses: the view gives the time and the SID, the
    // fields serve the category and message lookups. Either failure ends the call before a lookup
    // is made.
    const Result<eventlog::RecordView> view = eventlog::ParseRecord(record);
    if (!view)
        return view.status();
    const Result<quenra::registry::EventRecord> fields = quenra::registry::ParseEventRecord(record);
    if (!fields)
        return fields.status();
    EventReply reply;
    const auto nowSeconds = std::chrono::system_clock::to_time_t(now);
    // A record stamped at or after `now` has age 0; the unsigned result would otherwise wrap to a
    // huge number. With now 1000 and a record of 940 the age is 60.
    reply.age = nowSeconds > std::time_t(view->timeGenerated) ? std::uint32_t(nowSeconds - view->timeGenerated) : 0;
    reply.category = texts.CategoryText(log, *fields);
    reply.text = texts.MessageText(log, *fields);
    reply.computer = computer;
    reply.log = std::string(log);
    reply.user = display_replies::accountOf(view->sid);
    // Moved only here, since the parsing and the lookups above work from these bytes.
    reply.record = std::move(record);
    return reply;
}

void BeginEventReply(
    net::CAgentMessage& message, const ReplyEcho& echo, std::uint32_t typeWord, const EventReply& event)
{
    using namespace net::agent;
    BeginReply(message, opcode::kDisplayData, echo, typeWord);
    message.PutTimeSeconds(event.age);
    message.Put(kCategory, event.category);
    message.Put(kText, event.text);
    message.PutComputer(event.computer);
    message.Put(kEventLog, event.log);
    message.PutUsername(event.user);
    // Passed with its size because a record holds zero bytes.
    message.PutBinaryData(event.record.data(), event.record.size());
}

} // namespace tw::agent
