// Parsing received images into slots: validation, malformed records, dumps.

#include "common/net/AgentMessage.h"
#include "common/net/AuthSvrMessage.h"
#include "common/net/tests/NetTestSupport.h"
#include "common/text/BlockStringArray.h"

#include <gtest/gtest.h>

namespace tw::net {
namespace net_message_test {

using Bytes = std::vector<std::uint8_t>;
using testing::RawImage;

// Fixture for tests that feed hand-built images to a message. A record is a 16-byte header
// followed by its data, and the first one starts at offset 16, after the message header; the
// offsets in the expected reports follow from that.
class Parsing : public ::testing::Test {
protected:
    // Delivers raw bytes to `message` over loopback and receives them.
    bool deliver(CNetMessage& message, const Bytes& bytes)
    {
        // Sending and receiving on one thread works because these images are small enough for the
        // socket buffers. The result tells whether an image arrived, not whether its records were
        // well formed.
        testing::LoopbackPair::sendRaw(pair.client(), bytes);
        std::string holder;
        return message.Receive(pair.server(), holder);
    }

    testing::LoopbackPair pair;
    testing::RecordingCommsHost host;
    // Declared after host, which it is built with, so that host is constructed first and destroyed
    // last.
    CAgentMessage agent { TransportPolicy::console(), host };
};

TEST_F(Parsing, AnIndexAtTheSlotCountIsReportedAndLeavesEverySlotEmpty)
{
    // BOOL slots are 0 and 1, so index 2 is the first one past the end. The good UINT record
    // before it is dropped as well: parsing fills all slots or none. The faulty record counts as
    // read, which gives 2 fields.
    const Bytes image = RawImage().word(13, DT_UINT, 1).word(2, DT_BOOL, 1).bytes(22);
    ASSERT_TRUE(deliver(agent, image)); // received, though malformed
    EXPECT_EQ(agent.GetUInt(13), 0u);
    EXPECT_FALSE(agent.GetBool(1));
    EXPECT_TRUE(host.hasError("Error Pre-analyzing Received Message", "Invalid BOOL index ..: 2"));
    EXPECT_TRUE(host.hasError("Error Pre-analyzing Received Message", "Fields read .....: 2"));
    EXPECT_TRUE(host.hasError("Error Pre-analyzing Received Message", "Header op code ..: 22"));
}

TEST_F(Parsing, PaddingIsNotedInAReportBeforeTheFaultyRecord)
{
    // The padding record takes 16 header bytes and 3 data bytes, so the next record starts at 16 +
    // 19 = 35. That one takes 16 + 4 bytes and ends the image at 55. Records are not aligned to
    // four bytes.
    const Bytes image = RawImage().record(0, DT_NONE, { 0, 0, 0 }).word(2, DT_BOOL, 1).bytes(22);
    ASSERT_TRUE(deliver(agent, image));
    const std::vector<testing::LogEntry> errors = host.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].title, "Error Pre-analyzing Received Message");
    const std::vector<std::string> expected = { "Buffer offset .........: 16", "Field type = DT_NONE ..: 3",
        "Buffer offset .......: 35", "Invalid BOOL index ..: 2" };
    ASSERT_GE(errors[0].lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(errors[0].lines.begin(), errors[0].lines.begin() + 4), expected);
    EXPECT_EQ(errors[0].lines[5], "Buffer used .....: 55");

    // A well-formed padded message reports nothing.
    CAgentMessage padded(TransportPolicy::console(), host);
    ASSERT_TRUE(deliver(padded, RawImage().word(1, DT_BOOL, 1).record(0, DT_NONE, { 0, 0, 0 }).bytes(22)));
    EXPECT_TRUE(padded.GetBool(1));
    // The host still holds the report from the first message, so a count of 1 means the padded one
    // added none.
    EXPECT_EQ(host.errors().size(), 1u);
}

TEST_F(Parsing, MalformedRecords)
{
    struct Case {
        const char* name;
        Bytes image;
        std::string line;
    };
    // Each row breaks one rule and names the line its report must hold. Index 19 is the first past
    // the String slots, as slot 18 is filled in a later test. The labels differ in wording and
    // dots from kind to kind and are compared as exact text.
    const Case cases[] = {
        { "String index", RawImage().record(19, DT_STRING, { 'a', 0, 0, 0 }).bytes(1), "Invalid String idx ..: 19" },
        { "StringArray index", RawImage().record(13, DT_STRINGARRAY, { 0, 0, 0, 0 }).bytes(1),
            "Invalid StringArray index ..: 13" },
        { "UINT index", RawImage().word(23, DT_UINT, 5).bytes(1), "Invalid UINT index ..: 23" },
        { "UINT Array index", RawImage().word(9, DT_UINTARRAY, 5).bytes(1), "Invalid UINT Array index ...: 9" },
        { "field type", RawImage().word(0, 7, 5).bytes(1), "Invalid field type ..: 7" },
    };
    for (const Case& c : cases) {
        // A new message for each row, but the host gathers all the reports. No two rows expect the
        // same line, so an earlier report cannot satisfy a later check.
        CAgentMessage message(TransportPolicy::console(), host);
        ASSERT_TRUE(deliver(message, c.image)) << c.name;
        EXPECT_TRUE(host.hasError("Error Pre-analyzing Received Message", c.line)) << c.name;
    }
}

TEST_F(Parsing, RecordsThatDoNotEndAtTheEndOfTheBody)
{
    // A record announcing 100 data bytes in a body of 20.
    Bytes image = RawImage().word(0, DT_UINT, 5).bytes(1);
    // The data length sits 12 bytes into the record header. With 100 written there the record
    // would end at 16 + 16 + 100 = 132, far beyond the 36 bytes of the image.
    storeLe32(image.data() + 16 + 12, 100);
    ASSERT_TRUE(deliver(agent, image));
    EXPECT_TRUE(host.hasError("Error Pre-analyzing Received Message", "Invalid offset, max .: 132"));

    // Eight bytes after the last record: not a whole record header.
    CAgentMessage second(TransportPolicy::console(), host);
    // One record ends at 16 + 20 = 36, and the 44 given here agrees with the resize below. The
    // fault is thus the 8 spare bytes, not a wrong total size.
    Bytes trailing = RawImage().word(0, DT_UINT, 5).bytes(1, 0, 0, 44);
    trailing.resize(44, 0);
    ASSERT_TRUE(deliver(second, trailing));
    EXPECT_TRUE(host.hasError("Error Pre-analyzing Received Message", "Invalid offset, end .: 36"));
    // The record before the spare bytes was valid, yet its value is not kept.
    EXPECT_EQ(second.GetUInt(0), 0u);
}

TEST_F(Parsing, TheServerRevisionRejectsSilently)
{
    CAuthSvrMessage server(TransportPolicy::server(), host);
    // String index 10 is one too high for this kind of message. The valid UINT after it is lost
    // too, as in the console revision, but here no report is written.
    ASSERT_TRUE(deliver(server, RawImage().record(10, DT_STRING, { 'x', 0, 0, 0 }).word(1, DT_UINT, 7).bytes(2)));
    EXPECT_EQ(server.GetUInt(1), 0u);
    EXPECT_TRUE(host.errors().empty());

    // Slot 9 is the last String slot of the kind; opcodes are not checked.
    ASSERT_TRUE(deliver(server, RawImage().record(9, DT_STRING, { 'x', 0, 0, 0 }).bytes(999)));
    EXPECT_EQ(server.GetString(9), "x");
}

TEST_F(Parsing, TheLaterRecordForASlotWins)
{
    ASSERT_TRUE(deliver(agent,
        RawImage().record(4, DT_STRING, { 'o', 'l', 'd', 0 }).record(4, DT_STRING, { 'n', 'e', 'w', 0 }).bytes(2)));
    EXPECT_EQ(agent.GetString(4), "new");
}

TEST_F(Parsing, StringsAreLatin1AndStopAtTheirRecord)
{
    // No terminator inside the record: the text ends with the record.
    ASSERT_TRUE(deliver(agent,
        RawImage()
            .record(0, DT_STRING, { 'A', 0xE9, 'B', 'C' })
            .record(1, DT_STRINGARRAY, { 'x', 'y', 'z', 'w' })
            .bytes(2)));
    // The byte E9 becomes the two UTF-8 bytes C3 A9. The literal is split because B and C are hex
    // digits and would be taken into the \x escape.
    EXPECT_EQ(agent.GetString(0),
        "A\xC3\xA9"
        "BC");
    EXPECT_EQ(agent.GetStringArray(1), (std::vector<std::string> { "xyzw" }));
}

TEST_F(Parsing, UnicodeEntriesThatCannotBeCarried)
{
    // With bit 31: an entry starting with U+00FF reads as an empty entry of
    // two bytes, as the format gives no other reading of FF 00; one starting
    // with U+0100 is read whole, since the array's end is followed by
    // nothing but zero bytes.
    const Bytes data = { 'A', 0, 0, 0, 0xFF, 0x00, 'B', 0, 0, 0, 0x00, 0x01, 'C', 0, 0, 0, 0, 0, 0, 0 };
    // Read as little-endian 16-bit units, the data is A, end, 00FF, B, end, 0100, C, end, then
    // zeros. The unit 00FF gives an empty entry, so B starts an entry of its own, while 0100 and C
    // together form the last one.
    ASSERT_TRUE(deliver(agent, RawImage().record(0, DT_STRINGARRAY, data).bytes(2, 0, kFlagUnicode)));
    EXPECT_TRUE(agent.IsUnicode());
    EXPECT_EQ(agent.GetStringArray(0),
        (std::vector<std::string> { "A", "", "B",
            "\xC4\x80"
            "C" }));
}

// Unlike the test above, this one sends through the real encoder, so it checks that both
// directions agree. The empty entry in the middle shows that it does not end the array early.
TEST_F(Parsing, UnicodeEntriesStartingWithAnyCharacterButUPlus00FFArriveWhole)
{
    // U+4E00 and U+0100 start with the byte 00, U+4EFF with FF.
    const std::vector<std::string> entries { "一二三", "Ā", "仿佛", "é", "ß", "😀", "", "文字" };
    CAgentMessage sender(TransportPolicy::console(), host);
    sender.Reset(11);
    sender.SetUnicode(true);
    sender.PutStringArray(0, entries);
    std::string holder;
    ASSERT_TRUE(sender.Send(pair.client(), holder)) << holder;
    ASSERT_TRUE(agent.Receive(pair.server(), holder)) << holder;
    EXPECT_EQ(agent.GetStringArray(0), entries);
}

// The entries put in and those expected back, which differ where the encoder has to alter an
// entry. The name becomes part of the test's name, so it holds letters and digits alone.
struct CarriedEntryCase {
    const char* name;
    bool unicode;
    std::vector<std::string> sent;
    std::vector<std::string> received;
};

// Adds the parameter to the Parsing fixture. WithParamInterface is used because TestWithParam
// would bring in ::testing::Test a second time.
class CarriedEntries : public Parsing, public ::testing::WithParamInterface<CarriedEntryCase> { };

// Entries whose bytes would read as an array's end, an empty entry or an
// entry's terminator arrive whole, and the entries after them stay where
// they were: U+00FF first goes behind a guard, a NUL becomes a blank.
TEST_P(CarriedEntries, EveryEntryArrivesWholeAndInPlace)
{
    const CarriedEntryCase& c = GetParam();
    CAgentMessage sender(TransportPolicy::console(), host);
    sender.Reset(16);
    sender.SetUnicode(c.unicode);
    sender.PutStringArray(0, c.sent);
    std::string holder;
    ASSERT_TRUE(sender.Send(pair.client(), holder)) << holder;
    ASSERT_TRUE(agent.Receive(pair.server(), holder)) << holder;
    EXPECT_EQ(agent.GetStringArray(0), c.received);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(Entries, CarriedEntries,
    ::testing::Values(CarriedEntryCase { "Utf16LeadingFF", true, { "\u00FFes", "\u00FF", "", "next\u00FF" },
                          { "\u200B\u00FFes", "\u200B\u00FF", "", "next\u00FF" } },
        CarriedEntryCase { "Latin1LeadingFF", false, { "\u00FFes", "\u00FF", "", "next\u00FF" },
            { " \u00FFes", " \u00FF", "", "next\u00FF" } },
        CarriedEntryCase { "Utf16Nul", true, { "a\0b"s, "\0"s, "next" }, { "a b", " ", "next" } },
        CarriedEntryCase { "Latin1Nul", false, { "a\0b"s, "\0"s, "next" }, { "a b", " ", "next" } }),
    [](const ::testing::TestParamInfo<CarriedEntryCase>& info) { return info.param.name; });

TEST_F(Parsing, ParsingTwiceGivesTheSameSlotsAndADumpLineForEachField)
{
    ASSERT_TRUE(deliver(agent,
        RawImage()
            .word(13, DT_UINT, 1)
            .record(18, DT_STRING, { 'h', 'o', 's', 't', 0, 0, 0, 0 })
            .record(10, DT_STRINGARRAY, { 'a', 0, 'b', 0, 0, 0, 0, 0 })
            .bytes(22)));
    // Receive has already parsed the image. A second pass must replace the slots, not add to them,
    // or the array of two entries below would double.
    EXPECT_TRUE(agent.Analyze());
    EXPECT_EQ(agent.GetUInt(13), 1u);
    EXPECT_EQ(agent.GetString(18), "host");
    // Lines as long as the longest name plus four, then ": " and the value.
    EXPECT_EQ(agent.Dump(),
        (std::vector<std::string> {
            "Status ..........: 1", "<unknown> .......: host", "Script output ...: 2 entries" }));
    // The zero bytes that fill up the record after "b" end the array and are not counted as empty
    // entries.
    EXPECT_EQ(agent.GetStringArray(10), (std::vector<std::string> { "a", "b" }));

    text::CBlockStringArray block;
    agent.GetStringBlock(10, block);
    ASSERT_EQ(block.GetCount(), 2u);
    EXPECT_EQ(block.GetAt(1), "b");

    CAgentMessage copy(TransportPolicy::console(), host);
    // The copy is readable at once, without a call to Analyze on it.
    copy.CopyFrom(agent);
    EXPECT_EQ(copy.GetString(18), "host");
    EXPECT_EQ(copy.GetStringArray(10), agent.GetStringArray(10));
}

TEST_F(Parsing, BlobsGiveBackExactlyTheirBytes)
{
    CAuthSvrMessage message(TransportPolicy::server(), host);
    const std::uint8_t bytes[] = { 9, 8, 7, 6, 5, 4, 3 };
    message.PutBlob(2, bytes, sizeof bytes);
    // Put methods write to the image, while the getters read slots that parsing fills, so a
    // message built locally needs Analyze before its values can be read.
    ASSERT_TRUE(message.Analyze());
    // Seven bytes are not a multiple of four. The count stored with the blob keeps the fill bytes
    // from coming back as data.
    EXPECT_EQ(message.GetBlob(2), Bytes(bytes, bytes + 7));
    EXPECT_TRUE(message.GetBlob(3).empty());

    // A count word that claims more than the field holds.
    ASSERT_TRUE(deliver(message, RawImage().record(1, DT_UINTARRAY, { 200, 0, 0, 0, 1, 2, 3, 4 }).bytes(14)));
    // The count says 200 but four bytes follow it, so the result is cut to those four and nothing
    // is read beyond the record.
    EXPECT_EQ(message.GetBlob(1), (Bytes { 1, 2, 3, 4 }));
}

TEST_F(Parsing, AReplyBuiltAfterAUnicodeRequestSaysSoInItsHeader)
{
    CAuthSvrMessage server(TransportPolicy::server(), host);
    ASSERT_TRUE(deliver(server, RawImage().record(0, DT_STRINGARRAY, { 0, 0, 0, 0 }).bytes(11, 0, kFlagUnicode)));
    // Reset keeps the Unicode setting taken from the request. SetUnicode is not called here, so
    // the reply relies on that to carry a euro sign, which Latin-1 has no byte for.
    server.Reset(11);
    server.PutStringArray(0,
        { "\xE2\x82\xAC"
          "uro" });
    std::string holder;
    ASSERT_TRUE(server.Send(pair.server(), holder));

    CAuthSvrMessage client(TransportPolicy::console(), host);
    // The client is not told to expect Unicode; it has to learn that from the reply.
    ASSERT_TRUE(client.Receive(pair.client(), holder)) << holder;
    EXPECT_EQ(client.GetStringArray(0),
        (std::vector<std::string> { "\xE2\x82\xAC"
                                    "uro" }));
}

TEST_F(Parsing, UnparsedOrOutOfRangeSlotsAreEmpty)
{
    agent.PutUInt(3, 5);
    // The value was put but not parsed, so the slot still reads as 0. The indexes far out of range
    // below give the same empty values and do not fail.
    EXPECT_EQ(agent.GetUInt(3), 0u);
    EXPECT_EQ(agent.GetUInt(1000), 0u);
    EXPECT_EQ(agent.GetString(1000), "");
    EXPECT_TRUE(agent.GetStringArray(1000).empty());
    EXPECT_TRUE(agent.GetBinary().empty());
}

} // namespace net_message_test
} // namespace tw::net
