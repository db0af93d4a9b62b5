// The reply records as windows receive them: which fields of an agent's
// reply fill them, and what missing or short fields give.

#include "console/agentlinks/AgentLinesReply.h"
#include "console/agentlinks/AgentTextReply.h"
#include "console/agentlinks/DisplayDataReply.h"
#include "console/agentlinks/MachineInfoReply.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/ServerTypeReply.h"

#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/CommsHost.h"

#include <gtest/gtest.h>

namespace reply_records_test {

using namespace tw;
using namespace tw::connections;
namespace field = net::agent;

// Fills an agent message by hand, analyses it, passes it to the FromReply function of a record
// type and compares the record with what was put in. Tests put their fields into m_reply first and
// call Parsed last, which returns that same message and not a copy. GoogleTest builds the fixture
// anew for each test, so no field carries over from one to the next. The display data test needs a
// fresh message for each row and builds its own.
class ReplyRecordsTest : public ::testing::Test {
protected:
    // The reply of that opcode parsed as a receive parses it.
    net::CAgentMessage& Parsed(std::uint32_t opcode)
    {
        m_reply.SetOpcode(opcode);
        // A failed analysis is reported but does not stop the test, so field mismatches listed
        // after it may only be its consequence.
        EXPECT_TRUE(m_reply.Analyze());
        return m_reply;
    }
    void PutAddressing()
    {
        // The two numbers differ so that a record that swapped connection and instance would fail.
        m_reply.PutConnection(7);
        m_reply.PutInstance(12);
    }

    // Has to stay declared before m_reply, which is constructed with it: members are built in
    // declaration order and destroyed in reverse.
    net::StderrCommsHost m_host;
    net::CAgentMessage m_reply { net::TransportPolicy::console(), m_host };
};

TEST_F(ReplyRecordsTest, MachineInfoTakesWhatTheReplyHasAndLeavesTheRestEmpty)
{
    PutAddressing();
    // Three lines for four places: the fourth place stays empty, and with no fifth line the build
    // date is empty too.
    m_reply.Put(field::kSystemInfo, { "Linux", "x86_64", "6.1" });
    // Only the low 16 bits of each type are kept: 0x10002 gives 2 and 0xffff stays whole. The
    // record has seven places, so the four after these three are 0.
    const std::uint32_t types[] = { 0x10002, 0xffff, 3 };
    m_reply.Put(field::kTypes, types);
    m_reply.PutComputer("web1");
    m_reply.Put(field::kTimeZone, "UTC");
    m_reply.PutCount1(4);
    m_reply.PutCount2(5);
    m_reply.PutCount3(6);
    m_reply.PutTimeSeconds(1'000'000);
    m_reply.PutMilliseconds(900);
    // This is the same moment as the time put in the reply, 1,000,000 seconds and 900
    // milliseconds. The record is made 1,250 ms later, which splits into 1 second and 250
    // milliseconds.
    const auto sent = std::chrono::steady_clock::time_point(std::chrono::milliseconds(1'000'000'900));
    const auto record = CMachineInfoReply::FromReply(Parsed(11), sent, sent + std::chrono::milliseconds(1'250));
    EXPECT_FALSE(record->error);
    EXPECT_EQ(record->connection, 7U);
    EXPECT_EQ(record->instance, 12U);
    EXPECT_EQ(record->systemInfo,
        (std::array<QString, 4> { QStringLiteral("Linux"), QStringLiteral("x86_64"), QStringLiteral("6.1"), {} }));
    EXPECT_TRUE(record->buildDate.isEmpty());
    EXPECT_EQ(record->types, (std::array<std::uint16_t, 7> { 2, 0xffff, 3, 0, 0, 0, 0 }));
    EXPECT_EQ(record->computer, QStringLiteral("web1"));
    EXPECT_EQ(record->timeZone, QStringLiteral("UTC"));
    EXPECT_EQ(record->elapsedSeconds, 1U);
    EXPECT_EQ(record->elapsedMilliseconds, 250U);
    EXPECT_EQ(record->count1, 4U);
    EXPECT_EQ(record->count2, 5U);
    EXPECT_EQ(record->count3, 6U);
}

TEST_F(ReplyRecordsTest, MachineInfoTakesTheBuildDateFromTheFifthLine)
{
    PutAddressing();
    // The fourth line fills the last place of systemInfo and the fifth becomes the build date; the
    // sixth must displace neither.
    m_reply.Put(field::kSystemInfo, { "os", "hw", "version", "configuration", "Dec 19 2024", "more" });
    const auto now = std::chrono::steady_clock::now();
    const auto record = CMachineInfoReply::FromReply(Parsed(11), now, now);
    EXPECT_EQ(record->systemInfo[3], QStringLiteral("configuration"));
    EXPECT_EQ(record->buildDate, QStringLiteral("Dec 19 2024"));
}

TEST_F(ReplyRecordsTest, MachineInfoElapsedIsZeroUnlessTheSendTimeIsEarlier)
{
    struct Case {
        const char* name;
        std::int64_t nowMs;
    };
    // Against a send time of 5,000,500 ms the differences are 0, -1 and -5,000,500 ms. All three
    // must give 0, not a negative or wrapped count.
    const Case cases[] = { { "same time", 5'000'500 }, { "now before the send", 5'000'499 }, { "now far before", 0 } };
    // The echoed time says nothing of the round trip.
    m_reply.PutTimeSeconds(1);
    m_reply.PutMilliseconds(0);
    // One parsed reply serves all rows, since only the receive time changes between them.
    net::CAgentMessage& reply = Parsed(28);
    const auto sent = std::chrono::steady_clock::time_point(std::chrono::milliseconds(5'000'500));
    for (const Case& c : cases) {
        const auto now = std::chrono::steady_clock::time_point(std::chrono::milliseconds(c.nowMs));
        const auto record = CMachineInfoReply::FromReply(reply, sent, now);
        EXPECT_EQ(record->elapsedSeconds, 0U) << c.name;
        EXPECT_EQ(record->elapsedMilliseconds, 0U) << c.name;
    }
}

TEST_F(ReplyRecordsTest, DisplayDataCopiesABlockOnlyWhenItsLengthWordFits)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> binary; // empty: no binary field
        // Bytes expected in the record, counted from the start of the field, so the length word is
        // among them.
        std::size_t copied;
    };
    // The first four bytes are the length word, lowest byte first, and it counts itself. A 6
    // therefore copies the word and the bytes 1 and 2; a 3 is less than the word alone; 0, 1, 0, 0
    // reads as 256, more than the eight bytes there. The last two copy nothing.
    const Case cases[] = {
        { "no binary field", {}, 0 },
        { "whole block", { 8, 0, 0, 0, 1, 2, 3, 4 }, 8 },
        { "shorter block than the field", { 6, 0, 0, 0, 1, 2, 3, 4 }, 6 },
        { "length word below 4", { 3, 0, 0, 0, 1, 2, 3, 4 }, 0 },
        { "length word beyond the field", { 0, 1, 0, 0, 1, 2, 3, 4 }, 0 },
    };
    for (const Case& c : cases) {
        // A new message for each row keeps the binary field of one row out of the next.
        net::CAgentMessage reply(net::TransportPolicy::console(), m_host);
        reply.PutConnection(1);
        reply.PutTimeSeconds(77);
        reply.Put(field::kCategory, "cat");
        reply.PutComputer("host");
        reply.Put(field::kEventLog, "System");
        reply.Put(field::kText, "text");
        reply.PutUsername("ann");
        // An empty vector leaves the field out altogether instead of sending one without bytes.
        if (!c.binary.empty())
            reply.PutBinaryData(c.binary.data(), c.binary.size());
        reply.SetOpcode(2);
        ASSERT_TRUE(reply.Analyze()) << c.name;
        const auto record = CDisplayDataReply::FromReply(reply);
        // The copied count is never above the size of binary in these rows, which keeps the end
        // iterator in range.
        EXPECT_EQ(record->data, std::vector<std::uint8_t>(c.binary.begin(), c.binary.begin() + qsizetype(c.copied)))
            << c.name;
        EXPECT_EQ(record->connection, 1U);
        EXPECT_EQ(record->timeSeconds, 77U);
        EXPECT_EQ(record->category, QStringLiteral("cat"));
        EXPECT_EQ(record->computer, QStringLiteral("host"));
        EXPECT_EQ(record->eventLog, QStringLiteral("System"));
        EXPECT_EQ(record->text, QStringLiteral("text"));
        EXPECT_EQ(record->userName, QStringLiteral("ann"));
    }
}

TEST_F(ReplyRecordsTest, ScriptOutputCarriesTheFourLists)
{
    PutAddressing();
    m_reply.Put(field::kDosErrors, { "de" });
    m_reply.Put(field::kDosOutput, { "do1", "do2" });
    m_reply.Put(field::kScriptErrors, {});
    // The empty line in the middle has to keep its place, or so3 would move up to second.
    m_reply.Put(field::kScriptOutput, { "so1", "", "so3" });
    const auto record = CScriptOutputReply::FromReply(Parsed(15));
    EXPECT_EQ(record->connection, 7U);
    EXPECT_EQ(record->instance, 12U);
    EXPECT_EQ(record->dosErrors, QStringList { QStringLiteral("de") });
    EXPECT_EQ(record->dosOutput, (QStringList { QStringLiteral("do1"), QStringLiteral("do2") }));
    EXPECT_TRUE(record->scriptErrors.isEmpty());
    // Qt compares a null and an empty string as equal, so QString() here asks only that the middle
    // line has no text.
    EXPECT_EQ(record->scriptOutput, (QStringList { QStringLiteral("so1"), QString(), QStringLiteral("so3") }));
}

TEST_F(ReplyRecordsTest, TextReplyWithoutAnAddressGivesAnEmptyAddress)
{
    PutAddressing();
    m_reply.Put(field::kMoreData, 1);
    m_reply.Put(field::kNames, { "a.txt", "b.txt" });
    const auto record = CAgentTextReply::FromReply(Parsed(27));
    EXPECT_EQ(record->instance, 12U);
    EXPECT_EQ(record->moreData, 1U);
    EXPECT_TRUE(record->address.isEmpty());
    EXPECT_EQ(record->names, (QStringList { QStringLiteral("a.txt"), QStringLiteral("b.txt") }));
}

TEST_F(ReplyRecordsTest, LinesAndTypeRepliesTakeTheirFields)
{
    PutAddressing();
    m_reply.SetUnicode(true);
    // The bytes c3 a9 are one character in UTF-8; decoding them one by one would give two and fail
    // the comparison below.
    m_reply.Put(field::kComments, { "10.0.0.1:7251", "caf\xc3\xa9" });
    m_reply.Put(field::kType, 0x1000'0004);
    // Both records are read from this one message, so each must pick out its own fields and ignore
    // those of the other.
    net::CAgentMessage& reply = Parsed(29);
    const auto lines = CAgentLinesReply::FromReply(reply);
    EXPECT_FALSE(lines->error);
    EXPECT_EQ(lines->connection, 7U);
    EXPECT_TRUE(lines->text.isEmpty());
    EXPECT_EQ(lines->lines, (QStringList { QStringLiteral("10.0.0.1:7251"), QStringLiteral("café") }));
    const auto type = CServerTypeReply::FromReply(reply);
    EXPECT_EQ(type->instance, 12U);
    EXPECT_EQ(type->type, 0x1000'0004U);
}

} // namespace reply_records_test
