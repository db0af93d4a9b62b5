/*
 * Runs the searches, the incremental read and the log information on small logs written for each
 * test, with a fixed current time so that ages are exact. The fixture registers one source with a
 * message file and leaves the others unregistered, which gives both resolved texts and the
 * fallback to the bare strings. Tests usually compare the list of record keys, which shows
 * selection and order at once, and look into single fields where the texts matter. Several append
 * to the fixture's logs, so their record numbers continue after 6 in Application and after 30 in
 * System.
 */
#include "agentmodule/src/eventlog/EventSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <unistd.h>

#include "agentmodule/src/registry/EventRecord.h"
#include "agentmodule/src/registry/EventText.h"
#include "platform/eventlog/EventLogFile.h"
#include "platform/registry/Registry.h"
#include "platform/security/Accounts.h"
#include "testing/LimitedChild.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"

namespace tw::quenra::eventlog {
namespace event_search_test {

constexpr std::int64_t kDay = 86400;
// This is 1728003600. Records dated whole days before it lie an hour into their own day, so a
// record n days back has a day number exactly n lower.
constexpr std::int64_t kNow = 20000 * kDay + 3600; // an hour into day 20000

// Gives numbers as decimal text, so that both kinds of value are compared as strings. A missing
// key is reported as a failure of its own, otherwise an expected empty text would pass for it.
std::string field(const Record& record, const std::string& key)
{
    for (const Field& each : record) {
        if (each.key == key)
            return std::holds_alternative<std::string>(each.value) ? std::get<std::string>(each.value)
                                                                   : std::to_string(std::get<std::int64_t>(each.value));
    }
    ADD_FAILURE() << "no key " << key;
    return {};
}

std::vector<std::string> keys(const Records& records)
{
    std::vector<std::string> result;
    for (const KeyedRecord& record : records)
        result.push_back(record.key);
    return result;
}

// Makes strings of its own from the keys, in table order, because callers pass tables that are
// gone at the end of the statement.
std::vector<std::string> keys(const RecordTable& records)
{
    std::vector<std::string> result;
    for (std::size_t record = 0; record < records.Size(); ++record)
        result.emplace_back(records.Key(record));
    return result;
}

// Empty when the user running the tests has no account entry. The user filter needs a real name
// here, as an empty filter would match every record.
std::string currentUser()
{
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr ? entry->pw_name : "";
}

class EventSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Numbers 1 and 2 serve as category texts and the third as the event's message. The
        // doubled backslashes put the line end into the file as an escape, while the plain \n ends
        // the entry itself.
        m_folder.write("app.msg", "TWMSG 1\n1 Disk\\r\\n\n2 Network\\r\\n\n0xC0000064 Saw %1 and %2\\r\\n\n");
        const tw::registry::Registry machine = tw::registry::Registry::localMachine();
        const std::string key = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\App";
        ASSERT_TRUE(machine.createKey(key));
        // This is the only value set for the source, so the category texts are expected from the
        // event message file as well.
        ASSERT_TRUE(machine.setString(key, "EventMessageFile", m_folder.file("app.msg")));
        // This log has a registry key and no records, which is enough for it to open. "Missing",
        // used by the tests, has neither.
        ASSERT_TRUE(machine.createKey("SYSTEM\\CurrentControlSet\\Services\\EventLog\\Empty"));

        // Application: records 1..6, one a day back from today, newest last.
        const std::string sid = tw::secdesc::userSid(::getuid()).encode();
        // The rows become records 1 to 6 in this order. Record 4 has type 0, so no type mask can
        // select it, and "Other" is not registered, so its records have no category text although
        // they carry a number.
        const struct {
            std::int64_t daysBack;
            std::uint16_t type;
            std::uint16_t category;
            const char* source;
            const char* computer;
            bool withSid;
        } rows[] = {
            { 5, 1, 1, "App", "alpha", true },
            { 4, 2, 2, "App", "beta", false },
            { 3, 4, 1, "Other", "alpha", true },
            { 2, 0, 2, "App", "beta", false },
            { 1, 8, 1, "Other", "alpha", false },
            { 0, 16, 2, "App", "beta", true },
        };
        auto app = tw::eventlog::EventLogFile::OpenLog(logs(), "Application", true);
        ASSERT_TRUE(app);
        for (const auto& row : rows) {
            tw::eventlog::NewEvent event;
            event.timeGenerated = static_cast<std::uint32_t>(kNow - row.daysBack * kDay);
            event.eventId = 0xC0000064;
            event.type = row.type;
            event.category = row.category;
            event.sourceName = row.source;
            event.computerName = row.computer;
            event.strings = { "x", "y" };
            if (row.withSid)
                event.sid = sid;
            ASSERT_TRUE(app->Append(event, event.timeGenerated));
        }
        // System: 30 records of today.
        auto system = tw::eventlog::EventLogFile::OpenLog(logs(), "System", true);
        ASSERT_TRUE(system);
        for (int i = 0; i < 30; ++i) {
            tw::eventlog::NewEvent event;
            event.timeGenerated = static_cast<std::uint32_t>(kNow);
            event.sourceName = "Kernel";
            ASSERT_TRUE(system->Append(event, event.timeGenerated));
        }
    }

    std::filesystem::path logs() const { return m_folder.path() / "logs"; }

    RecordTable find(
        const EventFilter& filter, std::vector<std::string> names = { "Application" }, std::uint32_t max = 0)
    {
        // The read buffer starts at one byte, so each search made through here has to grow it
        // before it gets a first record.
        return FindEventRecords(logs(), names, filter, max, TimeForm::Timestamp, 1, kNow);
    }

    tw::testsupport::PrivateRegistry m_registry;
    tw::testsupport::TempFolder m_folder { "tw-quenra-search" };
};

TEST_F(EventSearchTest, FiltersAgeAndTypeTakeTheRightRecordsNewestFirst)
{
    struct Case {
        const char* name;
        EventFilter filter;
        std::vector<std::string> expected;
    };
    // Starts from the default filter and changes only what the case names, so every other
    // condition lets all records through.
    auto filter = [](auto change) {
        EventFilter f;
        change(f);
        return f;
    };
    const std::string user = currentUser();
    std::string upperUser = user;
    std::transform(upperUser.begin(), upperUser.end(), upperUser.begin(), ::toupper);
    // Expected keys follow from the fixture's rows. Mask 3 is 1 | 2 and takes records 1 and 2.
    // Category "disk" takes only record 1, because records 3 and 5 have the same number but an
    // unregistered source. Records 1, 3 and 6 are the ones with a user SID.
    const Case cases[] = {
        { "everything", {},
            { "Application 6", "Application 5", "Application 4", "Application 3", "Application 2", "Application 1" } },
        { "today", filter([](EventFilter& f) { f.timeRange = 0; }), { "Application 6" } },
        { "today and yesterday", filter([](EventFilter& f) { f.timeRange = 1; }),
            { "Application 6", "Application 5" } },
        { "errors and warnings", filter([](EventFilter& f) { f.type = 3; }), { "Application 2", "Application 1" } },
        { "type 0 takes nothing", filter([](EventFilter& f) { f.type = 0; }), {} },
        { "source", filter([](EventFilter& f) { f.source = "oth"; }), { "Application 5", "Application 3" } },
        { "computer", filter([](EventFilter& f) { f.computer = "ALPHA"; }),
            { "Application 5", "Application 3", "Application 1" } },
        { "category", filter([](EventFilter& f) { f.category = "disk"; }), { "Application 1" } },
        { "user in capitals", filter([&](EventFilter& f) { f.user = upperUser; }),
            { "Application 6", "Application 3", "Application 1" } },
        { "event selects nothing", filter([](EventFilter& f) { f.event = "zzz"; }),
            { "Application 6", "Application 5", "Application 4", "Application 3", "Application 2", "Application 1" } },
        { "age with type", filter([](EventFilter& f) {
             // Both conditions must hold: records 3 to 6 are at most three days old, and of these
             // only 3 (type 4) and 5 (type 8) match the mask 12.
             f.timeRange = 3;
             f.type = 4 | 8;
         }),
            { "Application 5", "Application 3" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(keys(find(c.filter)), c.expected) << c.name;
}

TEST_F(EventSearchTest, RecordHashHoldsEveryText)
{
    // With a maximum of 1 the walk stops after the newest record, number 6.
    const RecordTable records = find({}, { "Application" }, 1);
    ASSERT_EQ(records.Size(), 1u);
    const Record record = records.Fields(0);
    EXPECT_EQ(field(record, "source_name"), "App");
    EXPECT_EQ(field(record, "computer_name"), "beta");
    EXPECT_EQ(field(record, "user_name"), currentUser());
    EXPECT_EQ(field(record, "category"), "Network");
    // The line end of the message becomes one space at the end, whereas the category above loses
    // its line end altogether.
    EXPECT_EQ(field(record, "message"), "Saw x and y ");
    EXPECT_EQ(field(record, "logfile"), "Application");
    // The stored identifier 0xC0000064 keeps its low 24 bits, 0x64, which is 100.
    EXPECT_EQ(field(record, "event_id"), "100");
    EXPECT_EQ(field(record, "event_type"), "16");
    // Only the length is checked, 10 for the date, a space and 8 for the time, since the text
    // itself depends on the local time zone.
    EXPECT_EQ(field(record, "time_generated").size(), 19u);
    // Ten keys and no more: the two extra ones belong to the incremental read.
    EXPECT_EQ(record.size(), 10u);
}

TEST_F(EventSearchTest, MaxCountsPerLogAndKeysNameTheirLog)
{
    // The maximum holds for each log separately: 4 and 4 here, and with 0 all 6 and 30 in the next
    // line.
    EXPECT_EQ(find({}, { "Application", "System" }, 4).Size(), 8u);
    EXPECT_EQ(find({}, { "Application", "System" }, 0).Size(), 36u);
    // The log that does not open is passed over without ending the search, and the records keep
    // the order in which the logs were named.
    const RecordTable both = find({}, { "System", "Missing", "Application" }, 2);
    EXPECT_EQ(keys(both), (std::vector<std::string> { "System 30", "System 29", "Application 6", "Application 5" }));
    // A log named again adds no record: its keys are taken already.
    EXPECT_EQ(keys(find({}, { "System", "Application", "System" }, 2)),
        (std::vector<std::string> { "System 30", "System 29", "Application 6", "Application 5" }));
    EXPECT_EQ(MaxRecordsFromText(""), 999999u);
    EXPECT_EQ(MaxRecordsFromText("0"), 999999u);
    EXPECT_EQ(MaxRecordsFromText("x"), 999999u);
    // Leading blanks are skipped and reading stops at the first character that is not a digit.
    EXPECT_EQ(MaxRecordsFromText(" 12abc"), 12u);
    // A count past 32 bits is clamped as the run-time library reads it, not
    // cut to its low bits (4294967297 would take one record per log).
    EXPECT_EQ(find({}, { "Application", "System" }, MaxRecordsFromText("4294967297")).Size(), 36u);
    // The low 32 bits of this number are all zero, so cutting it would give 0 and then 999999.
    // Clamping gives the largest signed 32-bit value.
    EXPECT_EQ(MaxRecordsFromText("4294967296"), 2147483647u);
}

// An index file that claims far more records than the log could hold (a
// sparse file whose first and last entries name real records) is no count
// to take room by: the search takes the log's records, within a gigabyte.
TEST_F(EventSearchTest, AnIndexClaimingMoreRecordsThanTheLogHoldsIsNoCountToReserveBy)
{
    const std::filesystem::path index = logs() / "application.evx";
    std::string entries;
    {
        std::ifstream in(index, std::ios::binary);
        entries.assign(std::istreambuf_iterator<char>(in), {});
    }
    // One entry of 8 bytes for each of the six records; the offsets below rely on this.
    ASSERT_EQ(entries.size(), 6 * 8u);
    constexpr std::uintmax_t kClaimed = std::uintmax_t { 1 } << 30;
    // The file grows to 8 GiB in length, 2^30 entries of 8 bytes, and the added part reads as
    // zeros without taking up disk space.
    std::filesystem::resize_file(index, kClaimed * 8);
    {
        std::fstream out(index, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>((kClaimed - 1) * 8));
        // Copies the entry of record 6, the last real one, into the last slot, so the claimed end
        // of the index leads to an existing record.
        out.write(entries.data() + 5 * 8, 8);
        ASSERT_TRUE(out.good());
    }
    // Taking room for 2^30 records cannot succeed within 1 GiB of address space, so the search
    // passes only if it does not trust the claimed count. The expected keys still end in 6 because
    // the number comes from the record and not from its slot.
    const std::optional<bool> found = tw::testsupport::RunsWithAddressSpaceLimit(std::size_t { 1 } << 30, [&] {
        const std::vector<std::string> taken = keys(find({}));
        return taken
            == std::vector<std::string> { "Application 6", "Application 5", "Application 4", "Application 3",
                   "Application 2", "Application 1" };
    });
    // An empty result and a false one both differ from this value, so a run that broke off does
    // not count as a pass.
    EXPECT_EQ(found, std::optional<bool>(true));
    EXPECT_EQ(keys(find({}, { "System" }, 2)), (std::vector<std::string> { "System 30", "System 29" }));
}

// A source is registered per log: a record of another log's source of the
// same name, right after that source's records, resolves through its own log.
TEST_F(EventSearchTest, ASourceOfTheSameNameInAnotherLogIsThatLogsOwn)
{
    auto system = tw::eventlog::EventLogFile::OpenLog(logs(), "System", true);
    ASSERT_TRUE(system);
    tw::eventlog::NewEvent event;
    event.timeGenerated = static_cast<std::uint32_t>(kNow);
    event.eventId = 0xC0000064;
    // In the Application log category 1 of this source is "Disk", so a source carried over from
    // there would show in the category too.
    event.category = 1;
    event.sourceName = "App";
    event.strings = { "x", "y" };
    ASSERT_TRUE(system->Append(event, event.timeGenerated));

    const RecordTable records = find({}, { "Application", "System" }, 1);
    ASSERT_EQ(keys(records), (std::vector<std::string> { "Application 6", "System 31" }));
    EXPECT_EQ(field(records.Fields(0), "message"), "Saw x and y ");
    EXPECT_EQ(field(records.Fields(0), "category"), "Network");
    EXPECT_EQ(field(records.Fields(1), "source_name"), "App");
    // Nothing registers "App" under System, so the message is the two strings joined by a line end
    // and the category stays empty.
    EXPECT_EQ(field(records.Fields(1), "message"), "x\r\ny");
    EXPECT_EQ(field(records.Fields(1), "category"), "");
}

TEST_F(EventSearchTest, RecordsInARowTakeTheCategoryOfTheirOwnSourceAndNumber)
{
    // One source with its categories changing, and one category number
    // changing its source, both ways through the log.
    const struct {
        const char* source;
        std::uint16_t category;
        const char* text;
    } rows[] = {
        { "App", 1, "Disk" },
        { "App", 2, "Network" },
        { "Other", 2, "" },
        { "App", 2, "Network" },
        { "App", 1, "Disk" },
        { "Other", 1, "" },
        { "App", 1, "Disk" },
    };
    auto log = tw::eventlog::EventLogFile::OpenLog(logs(), "Application", true);
    ASSERT_TRUE(log);
    for (const auto& row : rows) {
        tw::eventlog::NewEvent event;
        event.timeGenerated = static_cast<std::uint32_t>(kNow);
        event.category = row.category;
        event.sourceName = row.source;
        ASSERT_TRUE(log->Append(event, event.timeGenerated));
    }
    constexpr std::size_t kRows = std::size(rows);
    // The fixture's six records come first, so starting at 7 gives exactly the rows above, in
    // their order.
    const IncrementalResult forwards = FindEventRecordsIncrementally(logs(), "Application", -1, 999999, "", 7, kNow);
    const RecordTable backwards = find({}, { "Application" }, kRows);
    ASSERT_EQ(forwards.records.Size(), kRows);
    ASSERT_EQ(backwards.Size(), kRows);
    for (std::size_t i = 0; i < kRows; ++i) {
        EXPECT_EQ(field(forwards.records.Fields(i), "category"), rows[i].text) << i;
        // The backward search returns the same seven records newest first, so row 0 is at position
        // 6 and row 6 at position 0.
        EXPECT_EQ(field(backwards.Fields(kRows - 1 - i), "category"), rows[i].text) << i;
    }
}

TEST_F(EventSearchTest, IncrementalReadRemembersWhereItStoppedAndNoticesAClear)
{
    auto log = tw::eventlog::EventLogFile::OpenLog(logs(), "Big", true);
    tw::eventlog::NewEvent event;
    event.timeGenerated = static_cast<std::uint32_t>(kNow);
    event.sourceName = "S";
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(log->Append(event, 0));

    // With no remembered number and a start of 0, reading begins at the oldest record. It takes 40
    // of 100, which leaves 60.
    IncrementalResult first = FindEventRecordsIncrementally(logs(), "Big", -1, 40, "", 0, kNow);
    EXPECT_EQ(first.status,
        (std::vector<std::string> {
            "total records 100", "oldest record 1", "logfile consistent", "starting record 1" }));
    EXPECT_EQ(first.records.Size(), 40u);
    EXPECT_EQ(first.firstEntry, "1");
    EXPECT_EQ(first.remaining, "60");
    EXPECT_EQ(field(first.records.Fields(39), "record_number"), "40");
    EXPECT_EQ(field(first.records.Fields(39), "secs_generated"), std::to_string(kNow));

    // A script goes on by passing back the oldest number it was given and the last record it saw
    // plus one, here 40 + 1.
    IncrementalResult next = FindEventRecordsIncrementally(logs(), "Big", -1, 0 + 999999, "1", 41, kNow);
    EXPECT_EQ(next.status.back(), "starting record 41");
    EXPECT_EQ(next.records.Size(), 60u);
    EXPECT_EQ(next.records.Key(0), "Big 41");
    EXPECT_EQ(next.remaining, "0");

    // Clearing starts the numbering over, so the five new records are 1 to 5 and the start of 101
    // used below lies past the end of the log.
    ASSERT_TRUE(log->Clear({}));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(log->Append(event, 0));
    // The log's oldest record, 1, is below the remembered 500, which is taken as a sign that the
    // log was cleared. The passed start of 101 is then ignored and reading begins at 1.
    IncrementalResult reset = FindEventRecordsIncrementally(logs(), "Big", -1, 999999, "500", 101, kNow);
    EXPECT_EQ(reset.status,
        (std::vector<std::string> { "total records 5", "oldest record 1", "logfile reset", "starting record 1" }));
    EXPECT_EQ(reset.records.Size(), 5u);

    IncrementalResult missing = FindEventRecordsIncrementally(logs(), "Missing", -1, 10, "", 0, kNow);
    EXPECT_FALSE(missing.opened);
    EXPECT_TRUE(missing.status.empty());
    // The text is empty and not "0", so a log that did not open differs from one that was read to
    // its end.
    EXPECT_EQ(missing.remaining, "");
}

TEST_F(EventSearchTest, IncrementalReadPassesOverOldRecords)
{
    // Records 1 to 4 are too old and are passed over without ending the read, unlike a backward
    // walk, which can stop at the first old record. The two that remain come oldest first.
    IncrementalResult result = FindEventRecordsIncrementally(logs(), "Application", 1, 999999, "", 0, kNow);
    EXPECT_EQ(keys(result.records), (std::vector<std::string> { "Application 5", "Application 6" }));
    EXPECT_EQ(result.remaining, "0");
}

TEST_F(EventSearchTest, LogInfoPerLogThatOpens)
{
    // The time is ten seconds past the fixture's, so that a delta differs from a whole number of
    // days: 5 * 86400 + 10 = 432010.
    const Records info = GetEventLogInfo(logs(), { "Application", "Empty", "Missing" }, kNow + 10);
    EXPECT_EQ(keys(info), (std::vector<std::string> { "Application", "Empty" }));
    EXPECT_EQ(field(info[0].fields, "records"), "6");
    EXPECT_EQ(field(info[0].fields, "oldest"), "1");
    EXPECT_EQ(field(info[0].fields, "oldest_generated"), std::to_string(kNow - 5 * kDay));
    EXPECT_EQ(field(info[0].fields, "oldest_generated_delta"), std::to_string(5 * kDay + 10));
    EXPECT_EQ(field(info[0].fields, "full"), "0");
    EXPECT_EQ(field(info[1].fields, "records"), "0");
    // An empty log has no oldest record, which is shown by -1, and its deltas are 0 instead of
    // being counted from that -1.
    EXPECT_EQ(field(info[1].fields, "oldest"), "-1");
    EXPECT_EQ(field(info[1].fields, "oldest_written_delta"), "0");
}

TEST_F(EventSearchTest, EachSearchReadsTheSourcesAsTheyAreThen)
{
    const std::string key = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\App";
    // These searches come first so that anything kept from them beyond one call would show up in
    // the later results.
    EXPECT_EQ(field(find({}, { "Application" }, 1).Fields(0), "message"), "Saw x and y ");
    EXPECT_EQ(field(find({}, { "Application" }, 1).Fields(0), "category"), "Network");

    // The new text swaps the two insertions and renames category 2, so old and new results cannot
    // be confused.
    m_folder.write("new.msg", "TWMSG 1\n2 Printer\\r\\n\n0xC0000064 Now %2 then %1\\r\\n\n");
    ASSERT_TRUE(tw::registry::Registry::localMachine().setString(key, "EventMessageFile", m_folder.file("new.msg")));
    const RecordTable changed = find({}, { "Application" }, 1);
    EXPECT_EQ(field(changed.Fields(0), "message"), "Now y then x ");
    EXPECT_EQ(field(changed.Fields(0), "category"), "Printer");
    const IncrementalResult incremental = FindEventRecordsIncrementally(logs(), "Application", -1, 999999, "", 0, kNow);
    ASSERT_EQ(incremental.records.Size(), 6u);
    EXPECT_EQ(field(incremental.records.Fields(0), "message"), "Now y then x ");
    // Position 2 is record 3, whose source "Other" is unregistered, so the change of file does not
    // affect it.
    EXPECT_EQ(field(incremental.records.Fields(2), "message"), "x\r\ny");

    // Without its key the source resolves nothing, and the record falls back to its joined strings
    // and an empty category, as if it had never been registered.
    ASSERT_TRUE(tw::registry::Registry::localMachine().deleteKey(key));
    EXPECT_EQ(field(find({}, { "Application" }, 1).Fields(0), "message"), "x\r\ny");
    EXPECT_EQ(field(find({}, { "Application" }, 1).Fields(0), "category"), "");
}

TEST_F(EventSearchTest, SearchesOverManyBlocksResolveEveryRecordAsAloneItWould)
{
    // Records of many lengths from three sources, more than a search's
    // read buffer holds, so that records lie across the ends of blocks.
    constexpr std::uint32_t kCount = 3000;
    auto log = tw::eventlog::EventLogFile::OpenLog(logs(), "Application", true);
    ASSERT_TRUE(log);
    const char* const sources[] = { "App", "Other", "Kernel" };
    for (std::uint32_t i = 0; i < kCount; ++i) {
        tw::eventlog::NewEvent event;
        event.timeGenerated = static_cast<std::uint32_t>(kNow);
        // Every fifth record has an identifier for which the message file holds no text, so
        // registered sources take the fallback as well.
        event.eventId = i % 5 == 0 ? 7 : 0xC0000064;
        event.category = static_cast<std::uint16_t>(i % 3);
        // The three special records below, 1501, 1504 and 1507, each leave 1 when divided by 3, so
        // all of them belong to the unregistered "Other".
        event.sourceName = sources[i % 3];
        // The first string runs from 0 to 499 characters, which shifts the record boundaries
        // against the ends of the blocks.
        event.strings = { std::string(i * 7 % 500, 'a'), std::to_string(i) };
        // Messages of sources that are not registered: none, one string,
        // and strings that join into more than a message holds, cut before
        // the character that crosses its end.
        if (i == 1501)
            event.strings = {};
        else if (i == 1504)
            event.strings = { "alone" };
        else if (i == 1507)
            event.strings = { std::string(65532, 'a'), "\xc3\xa9 and more" };
        ASSERT_TRUE(log->Append(event, event.timeGenerated));
    }
    const std::uint32_t total = log->Extent()->count;
    // Resolves one record by itself through the single-record functions. This gives the searches a
    // reference that does not depend on their buffers or on the record before.
    auto expected = [&](std::uint32_t number, const std::string& what) {
        const std::string bytes = *log->Record(number);
        const auto record = registry::ParseEventRecord(bytes);
        EXPECT_TRUE(record);
        return what == "message" ? registry::EventMessageText("Application", *record)
                                 : registry::EventCategoryText("Application", *record);
    };

    const IncrementalResult forwards = FindEventRecordsIncrementally(logs(), "Application", -1, 999999, "", 0, kNow);
    ASSERT_EQ(forwards.records.Size(), total);
    const RecordTable backwards = find({}, { "Application" }, 0);
    ASSERT_EQ(backwards.Size(), total);
    for (std::uint32_t number = 1; number <= total; ++number) {
        const Record forward = forwards.records.Fields(number - 1);
        // With 3006 records, number 1 is at position 0 going forwards and at 3005 going backwards.
        const Record backward = backwards.Fields(total - number);
        EXPECT_EQ(field(forward, "record_number"), std::to_string(number));
        EXPECT_EQ(backwards.Key(total - number), "Application " + std::to_string(number));
        for (const std::string what : { "message", "category" }) {
            const std::string text = expected(number, what);
            EXPECT_EQ(field(forward, what), text) << number;
            EXPECT_EQ(field(backward, what), text) << number;
        }
    }
    // The fixture's records come first.
    const std::uint32_t first = total - kCount;
    EXPECT_EQ(field(forwards.records.Fields(first + 1501), "message"), "");
    EXPECT_EQ(field(forwards.records.Fields(first + 1504), "message"), "alone");
    // The first string and the line end take 65534 bytes. The next character needs two bytes and
    // no longer fits, so it is left out whole instead of being split.
    EXPECT_EQ(field(forwards.records.Fields(first + 1507), "message"), std::string(65532, 'a') + "\r\n");
}

} // namespace event_search_test
} // namespace tw::quenra::eventlog
