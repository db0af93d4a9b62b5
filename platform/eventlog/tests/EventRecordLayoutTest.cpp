/*
 * Checks that EncodeRecord and ParseRecord agree on the byte layout of an event record. One fully
 * filled event goes through both and each part is compared, then an almost empty one. The
 * remaining tests cover refusals: events that cannot be encoded, and good records with one part
 * overwritten or cut off.
 */
#include "platform/eventlog/EventRecordLayout.h"

#include <gtest/gtest.h>

#include "platform/winerror/WinErrorCodes.h"

namespace event_record_layout_test {

using namespace tw::eventlog;

NewEvent sampleEvent()
{
    NewEvent event;
    event.timeGenerated = 1700000000;
    event.eventId = 0xC0000064;
    event.type = kWarning;
    event.category = 7;
    event.sourceName = "Disk";
    event.computerName = "HOST";
    // The empty middle string must keep its place, so it shows up as two NULs in a row in the
    // encoded strings.
    event.strings = { "first", "", "third" };
    // The explicit length is needed because the bytes contain NULs, which would otherwise end the
    // literal after two bytes.
    event.sid = std::string("\x01\x01\0\0\0\0\0\x16", 8);
    event.data = "raw";
    return event;
}

TEST(EventRecordLayoutTest, EncodedRecordParsesBackWithEveryPart)
{
    auto bytes = EncodeRecord(sampleEvent(), 42, 1700000005);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size() % 4, 0u);
    // The record's length is repeated in its last four bytes.
    EXPECT_EQ(LoadU32(*bytes, bytes->size() - 4), bytes->size());
    auto view = ParseRecord(*bytes);
    ASSERT_TRUE(view) << view.status().message();
    EXPECT_EQ(view->recordNumber, 42u);
    EXPECT_EQ(view->timeGenerated, 1700000000u);
    EXPECT_EQ(view->timeWritten, 1700000005u);
    EXPECT_EQ(view->eventId, 0xC0000064u);
    EXPECT_EQ(view->type, kWarning);
    EXPECT_EQ(view->category, 7);
    EXPECT_EQ(view->stringCount, 3);
    EXPECT_EQ(view->sourceName, "Disk");
    EXPECT_EQ(view->computerName, "HOST");
    // The names span keeps the NUL between the two names but not the one after the last: 4 + 1 + 4
    // = 9 bytes.
    EXPECT_EQ(view->names, std::string("Disk\0HOST", 9));
    // The strings run up to the data, the SID after them included.
    EXPECT_EQ(view->strings, std::string("first\0\0third\0", 13) + sampleEvent().sid);
    EXPECT_EQ(view->sid, sampleEvent().sid);
    EXPECT_EQ(view->data, "raw");
}

TEST(EventRecordLayoutTest, RecordWithoutStringsSidOrData)
{
    NewEvent event;
    event.sourceName = "S";
    auto bytes = EncodeRecord(event, 1, 0);
    ASSERT_TRUE(bytes);
    auto view = ParseRecord(*bytes);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->strings.empty());
    EXPECT_TRUE(view->sid.empty());
    EXPECT_TRUE(view->data.empty());
    EXPECT_TRUE(view->computerName.empty());
    // With an empty computer name, only the source name and its NUL remain.
    EXPECT_EQ(view->names, std::string("S\0", 2));
}

TEST(EventRecordLayoutTest, EncodeRefusesWhatCannotBeStored)
{
    struct Case {
        const char* name;
        NewEvent event;
    };
    NewEvent nulInName;
    nulInName.sourceName = std::string("a\0b", 3);
    NewEvent nulInString;
    nulInString.strings = { std::string("x\0", 2) };
    NewEvent tooMany;
    tooMany.strings.assign(kMaxInsertionStrings + 1, "s");
    NewEvent tooLong;
    // The data alone fills the maximum, so the fixed part pushes the record over it.
    tooLong.data.assign(kMaxRecordSize, 'd');
    const Case cases[] = { { "nul in name", nulInName }, { "nul in string", nulInString },
        { "too many strings", tooMany }, { "too long", tooLong } };
    for (const Case& c : cases) {
        auto bytes = EncodeRecord(c.event, 1, 0);
        ASSERT_FALSE(bytes) << c.name;
        EXPECT_EQ(bytes.status().code(), int(tw::winerror::ERROR_INVALID_PARAMETER)) << c.name;
    }
}

TEST(EventRecordLayoutTest, ParseRefusesDamagedRecords)
{
    const std::string good = *EncodeRecord(sampleEvent(), 1, 0);
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    };
    // Each case overwrites one 32-bit field at a byte offset. The first adds 4 rather than 1, so
    // the length remains a multiple of 4 and only its excess can be the reason for refusal.
    const Case cases[] = {
        { "length past the bytes", 0, std::uint32_t(good.size() + 4) },
        { "length below the fixed part", 0, 8 },
        { "signature", 4, 0 },
        { "closing length", std::size_t(good.size() - 4), 12 },
        { "string offset inside the fixed part", 36, 4 },
        { "data past the end", 48, 0xFFFFFFF0 },
        { "SID past the end", 40, 0x10000 },
    };
    for (const Case& c : cases) {
        // A fresh copy per case keeps the damage from adding up.
        std::string bytes = good;
        StoreU32(bytes, c.offset, c.value);
        auto view = ParseRecord(bytes);
        ASSERT_FALSE(view) << c.name;
        EXPECT_EQ(view.status().code(), int(tw::winerror::ERROR_INVALID_DATA)) << c.name;
    }
    // The leading length still states the full size while only 40 bytes are present.
    EXPECT_FALSE(ParseRecord(good.substr(0, 40)));
    std::string unended = good;
    // Overwrites everything between the fixed part and the closing length, leaving no NUL to end
    // the names while both lengths still match.
    std::fill(unended.begin() + kRecordFixedSize, unended.end() - 4, 'x');
    EXPECT_FALSE(ParseRecord(unended));
}

} // namespace event_record_layout_test
