// The records one connection forwards from a private event-log folder: the
// first request's newest records within the age, the later ones' new
// records, a cleared log, a missing one and one that cannot be read.

#include "agent/EventFeed.h"

#include "platform/eventlog/EventLogFile.h"
#include "platform/posix/UniqueFd.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace tw::agent {
namespace event_feed_test {

constexpr std::uint32_t kNow = 1700000000;

class EventFeedTest : public ::testing::Test {
protected:
    // Appends an event of that age whose only string names it.
    void append(const std::string& log, const std::string& name, std::uint32_t age)
    {
        auto file = eventlog::EventLogFile::OpenLog(m_folder.path(), log, true);
        ASSERT_TRUE(file) << file.status().message();
        eventlog::NewEvent event;
        event.timeGenerated = kNow - age;
        event.sourceName = "Test";
        event.computerName = "BOX";
        event.strings = { name };
        ASSERT_TRUE(file->Append(event, kNow - age));
    }

    // The names of the records, in the order collected.
    static std::vector<std::string> names(const EventFeed::Batch& batch)
    {
        std::vector<std::string> names;
        for (const EventFeed::Record& record : batch.records) {
            const auto view = eventlog::ParseRecord(record.bytes);
            EXPECT_TRUE(view);
            std::string_view strings = view ? view->strings : std::string_view();
            names.push_back(record.log + ":" + std::string(strings.substr(0, strings.find('\0'))));
        }
        return names;
    }

    // Spoils the signature of record `number` of `log`, as a torn write would.
    void damage(const std::string& log, std::uint32_t number)
    {
        auto file = eventlog::EventLogFile::OpenLog(m_folder.path(), log, false);
        ASSERT_TRUE(file) << file.status().message();
        std::size_t at = eventlog::kFileHeaderSize;
        for (std::uint32_t earlier = 1; earlier < number; ++earlier)
            at += file->Record(earlier)->size();
        const UniqueFd fd(::open(file->Path().c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.isValid());
        ASSERT_EQ(::pwrite(fd.get(), "XXXX", 4, static_cast<off_t>(at + 4)), 4);
        ASSERT_FALSE(file->Record(number));
    }

    EventFeed::Batch collect(EventFeed& feed, std::uint32_t initial = 25, std::uint32_t maxAge = 0)
    {
        return feed.Collect(initial, maxAge, std::chrono::system_clock::from_time_t(kNow));
    }

    testsupport::TempFolder m_folder { "tw-event-feed" };
    using Names = std::vector<std::string>;
};

TEST_F(EventFeedTest, TheFirstRequestTakesTheNewestRecordsWithinTheAge)
{
    for (std::uint32_t age : { 500u, 400u, 300u, 200u, 100u })
        append("Application", "a" + std::to_string(age), age);
    append("System", "s250", 250);
    EventFeed feed(m_folder.path(), { "Application", "System" });
    EXPECT_EQ(names(collect(feed, 3, 250)), (Names { "System:s250", "Application:a200", "Application:a100" }))
        << "of the three newest of each log those not older than 250 s, all oldest first";
    EXPECT_TRUE(names(collect(feed)).empty()) << "nothing was written since";
    append("System", "s50", 50);
    append("Application", "a10", 10);
    EXPECT_EQ(names(collect(feed, 3, 350)), (Names { "System:s50", "Application:a10" }))
        << "later requests take what was written since, whatever its age";
}

TEST_F(EventFeedTest, CountAndAgeZero)
{
    append("Application", "old", 100000);
    EventFeed none(m_folder.path(), { "Application" });
    EXPECT_TRUE(names(collect(none, 0)).empty());
    append("Application", "new", 5);
    EXPECT_EQ(names(collect(none)), Names { "Application:new" });
    EventFeed anyAge(m_folder.path(), { "Application" });
    EXPECT_EQ(names(collect(anyAge, 10, 0)), (Names { "Application:old", "Application:new" }));
}

// Record numbers start again at 1 after a clear: the last record seen (2)
// is another record now, also where the log is cleared and written again
// within the second of that record, with records of the same lengths (time
// written and length then match).
TEST_F(EventFeedTest, AClearedLogStartsAgainAtItsOldestRecord)
{
    struct Written {
        const char* name;
        std::uint32_t age;
    };
    const struct {
        const char* log;
        std::vector<Written> before;
        bool lookWhileEmpty; // a request between the clear and the new records
        std::vector<Written> after;
    } cases[] = {
        { "Application", { { "one", 30 }, { "two", 20 } }, true, { { "three", 10 }, { "four", 5 }, { "five", 1 } } },
        { "System", { { "one", 20 }, { "two", 20 } }, false, { { "uno", 20 }, { "dos", 20 }, { "tre", 20 } } },
    };
    for (const auto& c : cases) {
        for (const Written& each : c.before)
            append(c.log, each.name, each.age);
        EventFeed feed(m_folder.path(), { c.log });
        EXPECT_EQ(names(collect(feed)).size(), c.before.size()) << c.log;
        auto file = eventlog::EventLogFile::OpenLog(m_folder.path(), c.log, false);
        ASSERT_TRUE(file) << c.log;
        ASSERT_TRUE(file->Clear({})) << c.log;
        if (c.lookWhileEmpty) {
            EXPECT_TRUE(names(collect(feed)).empty()) << c.log;
        }
        Names expected;
        for (const Written& each : c.after) {
            append(c.log, each.name, each.age);
            expected.push_back(std::string(c.log) + ":" + each.name);
        }
        EXPECT_EQ(names(collect(feed)), expected) << c.log;
    }
}

TEST_F(EventFeedTest, AMissingLogHoldsNothingAndADamagedOneIsReportedOnce)
{
    append("System", "s", 10);
    m_folder.write("application.evt", "not an event log");
    EventFeed feed(m_folder.path(), { "Application", "Missing", "System" });
    EventFeed::Batch batch = collect(feed);
    EXPECT_EQ(names(batch), Names { "System:s" });
    ASSERT_EQ(batch.failures.size(), 1u);
    EXPECT_EQ(batch.failures[0].log, "Application");
    EXPECT_FALSE(batch.failures[0].reason.empty());
    append("System", "t", 5);
    append("Missing", "m", 1);
    batch = collect(feed);
    EXPECT_TRUE(batch.failures.empty()) << "reported once per connection";
    EXPECT_EQ(names(batch), (Names { "System:t", "Missing:m" })) << "a log that appears is read from its oldest";
}

// One damaged record among sound ones, read by the first request (backwards
// from the newest, the newest itself included) or by a later one (forwards):
// the records on either side are forwarded, the damaged one is passed over
// once and named, and the log goes on being read.
TEST_F(EventFeedTest, ADamagedRecordIsPassedOverAndTheRestForwarded)
{
    const struct {
        const char* log;
        std::uint32_t readFirst; // records written before the first request
        std::uint32_t damaged;
    } cases[] = { { "Application", 5, 3 }, { "System", 5, 5 }, { "Security", 2, 4 } };
    for (const auto& c : cases) {
        EventFeed feed(m_folder.path(), { c.log });
        Names expected;
        const auto write = [&](std::uint32_t number) {
            append(c.log, "r" + std::to_string(number), 100 - number);
            if (number != c.damaged)
                expected.push_back(std::string(c.log) + ":r" + std::to_string(number));
        };
        for (std::uint32_t number = 1; number <= c.readFirst; ++number)
            write(number);
        if (c.damaged <= c.readFirst)
            damage(c.log, c.damaged);
        EventFeed::Batch batch = collect(feed);
        if (c.damaged > c.readFirst) {
            EXPECT_EQ(names(batch), expected) << c.log;
            expected.clear();
            for (std::uint32_t number = c.readFirst + 1; number <= 5; ++number)
                write(number);
            damage(c.log, c.damaged);
            batch = collect(feed);
        }
        EXPECT_TRUE(batch.failures.empty()) << c.log << ": " << batch.failures.front().reason;
        EXPECT_EQ(names(batch), expected) << c.log;
        ASSERT_EQ(batch.passedOver.size(), 1u) << c.log;
        EXPECT_EQ(batch.passedOver[0].log, c.log);
        EXPECT_NE(batch.passedOver[0].reason.find("record " + std::to_string(c.damaged)), std::string::npos)
            << batch.passedOver[0].reason;

        append(c.log, "after", 1);
        batch = collect(feed);
        EXPECT_EQ(names(batch), Names { std::string(c.log) + ":after" }) << c.log;
        EXPECT_TRUE(batch.passedOver.empty()) << c.log << ": passed over once";
        EXPECT_TRUE(batch.failures.empty()) << c.log;
    }
}

} // namespace event_feed_test
} // namespace tw::agent
