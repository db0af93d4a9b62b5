#include "agentmodule/src/registry/EventText.h"
#include "agentmodule/src/registry/EventTextCache.h"

#include <gtest/gtest.h>

#include <list>

#include "platform/registry/Registry.h"
#include "testing/EnvironmentOverride.h"
#include "testing/LimitedChild.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"

namespace tw::quenra::registry {
namespace event_text_test {

void storeLe(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t loadLe(const std::string& bytes, std::size_t offset, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
        value |= std::uint32_t(std::uint8_t(bytes[offset + i])) << (8 * i);
    return value;
}

// The bytes of a record as the event-log reading call gives them.
std::string recordBytes(std::uint32_t eventId, std::uint16_t category, const std::string& source,
    const std::vector<std::string>& strings, std::size_t stringCount)
{
    std::string bytes(kEventRecordFixedSize, '\0');
    bytes += source + '\0' + "COMPUTER" + '\0';
    const std::size_t stringOffset = bytes.size();
    for (const std::string& entry : strings)
        bytes += entry + '\0';
    storeLe(bytes, 0, static_cast<std::uint32_t>(bytes.size()), 4);
    storeLe(bytes, 4, 0x654C664C, 4);
    storeLe(bytes, 20, eventId, 4);
    storeLe(bytes, 26, static_cast<std::uint32_t>(stringCount), 2);
    storeLe(bytes, 28, category, 2);
    storeLe(bytes, 36, static_cast<std::uint32_t>(stringOffset), 4);
    return bytes;
}

using Texts = std::vector<std::string_view>;

TEST(EventRecordTest, ReadsTheFieldsInsideTheRecord)
{
    const std::string full = recordBytes(0xC0000064u, 3, "Disk", { "one", "", "three" }, 3);
    auto parsed = ParseEventRecord(full);
    ASSERT_TRUE(parsed) << parsed.status().message();
    EXPECT_EQ(parsed->eventId, 0xC0000064u);
    EXPECT_EQ(parsed->category, 3);
    EXPECT_EQ(parsed->sourceName, "Disk");
    EXPECT_EQ(parsed->strings, (Texts { "one", "", "three" }));

    // A count past the record's strings reads what the record holds.
    const std::string fewer = recordBytes(1, 0, "Disk", { "one" }, 9);
    parsed = ParseEventRecord(fewer);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->strings, Texts { "one" });
    // A record cut inside its last string ends that string at its end.
    std::string bytes = recordBytes(1, 0, "Disk", { "one", "two" }, 2);
    bytes.pop_back();
    bytes.pop_back();
    storeLe(bytes, 0, static_cast<std::uint32_t>(bytes.size()), 4);
    parsed = ParseEventRecord(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->strings, (Texts { "one", "tw" }));
    // Never more than the limit of insertion strings.
    const std::string many = recordBytes(1, 0, "S", std::vector<std::string>(1100, "x"), 1100);
    parsed = ParseEventRecord(many);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->strings.size(), kMaxInsertionStrings);

    // Parsed into one record again and again, each record reads as alone.
    EventRecord reused;
    for (const std::string* each : { &many, &full, &fewer, &full }) {
        ASSERT_TRUE(ParseEventRecordInto(*each, reused));
        const auto alone = ParseEventRecord(*each);
        EXPECT_EQ(reused.strings, alone->strings);
        EXPECT_EQ(reused.sourceName, alone->sourceName);
        EXPECT_EQ(reused.eventId, alone->eventId);
    }

    EXPECT_FALSE(ParseEventRecord(bytes.substr(0, kEventRecordFixedSize - 1)));
    storeLe(bytes, 0, 12, 4);
    EXPECT_FALSE(ParseEventRecord(bytes));
}

// Written straight into their room, the strings read as they read joined by
// CR LF, and nothing is written past the room.
TEST(EventRecordTest, TheStringsWrittenJoinedIntoTheirRoomReadAsTheStringsJoined)
{
    std::string cut = recordBytes(1, 0, "Disk", { "one", "two" }, 2);
    cut.resize(cut.size() - 2);
    storeLe(cut, 0, static_cast<std::uint32_t>(cut.size()), 4);
    const std::vector<std::string> many(1100, "x");
    std::string manyJoined = "x";
    for (std::size_t i = 1; i < kMaxInsertionStrings; ++i)
        manyJoined += "\r\nx";
    const struct {
        const char* name;
        std::string record;
        std::string joined;
    } cases[] = {
        { "three strings, one empty", recordBytes(1, 0, "Disk", { "one", "", "three" }, 3), "one\r\n\r\nthree" },
        { "a count past the strings", recordBytes(1, 0, "Disk", { "one" }, 9), "one" },
        { "strings longer than eight bytes",
            recordBytes(1, 0, "Disk", { "a string of 21 bytes.", "and 17 more bytes" }, 2),
            "a string of 21 bytes.\r\nand 17 more bytes" },
        { "a count short of them", recordBytes(1, 0, "Disk", { "one", "two" }, 1), "one" },
        { "no strings", recordBytes(1, 0, "Disk", {}, 0), "" },
        { "the last string cut at the record's end", cut, "one\r\ntw" },
        { "more than the limit", recordBytes(1, 0, "S", many, 1100), manyJoined },
    };
    constexpr char kGuard = '#';
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const std::size_t offset = loadLe(each.record, 36, 4);
        const std::size_t count = loadLe(each.record, 26, 2);
        const std::size_t room = JoinedInsertionStringsRoom(each.record, offset, count);
        std::string written(room + 8, kGuard);
        const std::size_t length = WriteJoinedInsertionStrings(each.record, offset, count, written.data());
        EXPECT_EQ(written.substr(0, length), each.joined);
        EXPECT_EQ(written.substr(room), std::string(8, kGuard));
    }
}

class EventTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_environment.set("TW_EVENT_TEXT_FOLDER", m_files.path().string());
        m_files.write("app.msg",
            "TWMSG 1\n"
            "1 Disk\\r\\nsecond line\\r\\n\n"
            "2 Network\\r\\n\n"
            "0x40000010 The file %1 was copied\\r\\nto %2.%nDone.\\r\\n\n"
            "0x40000011 Status: %1\\r\\n\n"
            "0x40000013 %1\n");
        m_files.write("other.msg",
            "TWMSG 1\n"
            "0x40000012 From the second file: %1\\r\\n\n"
            "0x40000013 From the second file: %1\\r\\n\n");
        std::string inserts;
        for (int i = 0; i < 4096; ++i)
            inserts += "%1";
        m_files.write("inserts.msg", "TWMSG 1\n0x40000014 " + inserts + "\n");
        m_files.write("categories.msg", "TWMSG 1\n1 Logon\\r\\n\n");
        m_files.write("params.msg",
            "TWMSG 1\n"
            "5 The drive is full.\\r\\n\n"
            "6 see %%%%5\\r\\n\n"
            "7 %%%%7\n"
            "8 \\r\\n\n");
        ASSERT_TRUE(m_machine.createKey(sourceKey("Application", "App")));
        ASSERT_TRUE(m_machine.createKey(sourceKey("System", "NoFiles")));
        ASSERT_TRUE(m_machine.createKey(sourceKey("Security", "Audit")));
        ASSERT_TRUE(m_machine.createKey(sourceKey("System", "Single")));
        setFile(sourceKey("System", "Single"), "EventMessageFile", "%TW_EVENT_TEXT_FOLDER%/app.msg");
        setFile(sourceKey("Application", "App"), "EventMessageFile",
            "%TW_EVENT_TEXT_FOLDER%/missing.msg;%TW_EVENT_TEXT_FOLDER%/app.msg;%TW_EVENT_TEXT_FOLDER%/other.msg");
        setFile(sourceKey("Application", "App"), "ParameterMessageFile",
            "%TW_EVENT_TEXT_FOLDER%/missing.msg;%TW_EVENT_TEXT_FOLDER%/params.msg");
        setFile(sourceKey("Security", "Audit"), "EventMessageFile", "%TW_EVENT_TEXT_FOLDER%/app.msg");
        setFile(sourceKey("Security", "Audit"), "CategoryMessageFile", "%TW_EVENT_TEXT_FOLDER%/categories.msg");
        ASSERT_TRUE(m_machine.createKey(sourceKey("System", "Inserts")));
        setFile(sourceKey("System", "Inserts"), "EventMessageFile", "%TW_EVENT_TEXT_FOLDER%/inserts.msg");
    }

    static std::string sourceKey(const std::string& log, const std::string& source)
    {
        return "SYSTEM\\CurrentControlSet\\Services\\EventLog\\" + log + "\\" + source;
    }

    void setFile(const std::string& key, const std::string& name, const std::string& files)
    {
        ASSERT_TRUE(m_machine.setValue(key, { name, tw::registry::ValueType::ExpandString, files }));
    }

    // A record of the test's own bytes, which live as long as the test.
    EventRecord record(std::uint32_t eventId, std::uint16_t category, const std::string& source,
        const std::vector<std::string>& strings)
    {
        const std::string& bytes
            = m_records.emplace_back(recordBytes(eventId, category, source, strings, strings.size()));
        auto parsed = ParseEventRecord(bytes);
        EXPECT_TRUE(parsed) << parsed.status().message();
        return parsed ? *parsed : EventRecord {};
    }

    std::list<std::string> m_records;
    tw::testsupport::PrivateRegistry m_private;
    tw::testsupport::EnvironmentOverride m_environment;
    tw::testsupport::TempFolder m_files { "tw-event-text" };
    tw::registry::Registry m_machine = tw::registry::Registry::localMachine();
};

TEST_F(EventTextTest, CategoryTexts)
{
    struct Case {
        const char* log;
        const char* source;
        std::uint16_t category;
        const char* text;
    };
    const Case cases[] = {
        { "System", "Single", 1, "Disk" }, // from the event file, cut at the first line end
        { "System", "Single", 2, "Network" },
        { "System", "Single", 3, "" },
        { "Application", "App", 1, "" }, // a list of event files is not one category file
        { "Security", "Audit", 1, "Logon" }, // the category file comes first
        { "System", "NoFiles", 1, "" },
        { "System", "Unknown", 1, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventCategoryText(c.log, record(0, c.category, c.source, {})), c.text) << c.source << c.category;
}

TEST_F(EventTextTest, MessageTexts)
{
    struct Case {
        const char* log;
        const char* source;
        std::uint32_t eventId;
        std::vector<std::string> strings;
        const char* text;
    };
    const Case cases[] = {
        // Inserts put in; the message's own line breaks become blanks, "%n" stays a line end.
        { "Application", "App", 0x40000010, { "a.txt", "b" }, "The file a.txt was copied to b.\r\nDone. " },
        // The first file that has the text gives it.
        { "Application", "App", 0x40000012, { "x" }, "From the second file: x " },
        // No file knows the event: the strings on lines of their own.
        { "Application", "App", 0x40000099, { "first", "second" }, "first\r\nsecond" },
        { "System", "NoFiles", 7, { "first", "second" }, "first\r\nsecond" },
        { "System", "Unknown", 7, { "only" }, "only" },
        { "System", "NoFiles", 7, {}, "" },
        // Parameters: the parameter text without its line end, in turn replaced inside.
        { "Application", "App", 0x40000011, { "%%5" }, "Status: The drive is full. " },
        { "Application", "App", 0x40000011, { "%%6 and %%9 and %%x" },
            "Status: see The drive is full. and %%9 and %%x " },
        // A line end alone stays as it is.
        { "Application", "App", 0x40000011, { "[%%8]" }, "Status: [\r\n] " },
        // Without a parameter file, or without the source's key, nothing is replaced.
        { "Security", "Audit", 0x40000011, { "%%5" }, "Status: %%5 " },
        { "System", "Unknown", 1, { "%%5" }, "%%5" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(EventMessageText(c.log, record(c.eventId, 0, c.source, c.strings)), c.text) << c.eventId;
}

// One cache over many records, as a search uses it, gives each record the
// texts it has alone, whatever came before it: a text that formats empty or
// too long for one record moves that record on to the next file, not the
// records after it.
TEST_F(EventTextTest, ACacheGivesEachRecordItsOwnTexts)
{
    const std::string tooLong(kMaxEventMessageText + 1, 'l');
    const struct {
        const char* log;
        const char* source;
        std::uint32_t eventId;
        std::uint16_t category;
        std::vector<std::string> strings;
        const char* text; // none: as alone
    } records[] = {
        { "Application", "App", 0x40000013, 1, { "" }, "From the second file:  " },
        { "Application", "App", 0x40000013, 1, { "mine" }, "mine" },
        { "System", "Single", 0x40000010, 2, { "a", "b" }, "The file a was copied to b.\r\nDone. " },
        { "Application", "App", 0x40000013, 1, { "" }, "From the second file:  " },
        { "System", "Single", 0x40000010, 1, { "c", "d" }, "The file c was copied to d.\r\nDone. " },
        { "Security", "Audit", 0x40000013, 1, { "" }, "" },
        { "Application", "App", 0x40000013, 1, { tooLong }, nullptr },
        { "Application", "App", 0x40000013, 1, { "again" }, "again" },
        { "Application", "App", 0x40000011, 1, { "%%5" }, "Status: The drive is full. " },
    };
    EventTextCache cache;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& each : records) {
            const std::string log = each.log;
            const EventRecord fields = record(each.eventId, each.category, each.source, each.strings);
            const std::string message = cache.MessageText(log, fields);
            EXPECT_EQ(message, EventMessageText(log, fields)) << each.eventId << " " << pass;
            if (each.text != nullptr) {
                EXPECT_EQ(message, each.text) << each.eventId << " " << pass;
            }
            EXPECT_EQ(cache.CategoryText(log, fields), EventCategoryText(log, fields)) << each.category;
        }
    }
    // Too long from both files: the insertion string itself, cut to the buffer.
    const std::string longest = cache.MessageText("Application", record(0x40000013, 0, "App", { tooLong }));
    EXPECT_EQ(longest, tooLong.substr(0, kMaxEventMessageText));
}

TEST_F(EventTextTest, SelfReferringParametersStop)
{
    const std::string text = EventMessageText("Application", record(0x40000011, 0, "App", { "%%7" }));
    EXPECT_EQ(text, "Status: %%7 ");

    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += "%%5";
    const std::string replaced = EventMessageText("Application", record(0x40000011, 0, "App", { many }));
    EXPECT_LE(replaced.size(), kMaxEventMessageText);
    EXPECT_NE(replaced.find("%%5"), std::string::npos);
}

TEST_F(EventTextTest, LongTextsStopAtTheCallersBuffer)
{
    const std::string strings(40000, 'a');
    const std::string text = EventMessageText("System", record(7, 0, "NoFiles", { strings, strings }));
    EXPECT_EQ(text.size(), kMaxEventMessageText);
    EXPECT_EQ(text.substr(0, 40002), strings + "\r\n");
}

// A message of many inserts of one long string (here 1 GiB) is given up as
// its text passes the buffer; the strings stand in for it, as for any text
// too long.
TEST_F(EventTextTest, InsertsThatMultiplyAStringStopAtTheBuffer)
{
    const std::string string(std::size_t { 256 } << 10, 's');
    const EventRecord fields = record(0x40000014, 0, "Inserts", { string });
    const std::optional<bool> stopped = tw::testsupport::RunsWithAddressSpaceLimit(std::size_t { 256 } << 20,
        [&] { return EventMessageText("System", fields) == string.substr(0, kMaxEventMessageText); });
    EXPECT_EQ(stopped, std::optional<bool>(true));
    EXPECT_EQ(EventMessageText("System", record(0x40000014, 0, "Inserts", { "i" })), std::string(4096, 'i'));
}

} // namespace event_text_test
} // namespace tw::quenra::registry
