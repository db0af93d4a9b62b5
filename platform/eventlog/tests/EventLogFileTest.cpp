#include "platform/eventlog/EventLogFile.h"
#include "platform/eventlog/EventLogReader.h"
#include "platform/eventlog/LockedLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/posix/UniqueFd.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/CurrentFolder.h"
#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

namespace event_log_file_test {

using namespace tw::eventlog;
using tw::testsupport::TempFolder;

NewEvent event(std::uint32_t id, std::size_t dataSize = 0)
{
    NewEvent e;
    e.timeGenerated = 1000 + id;
    e.eventId = id;
    e.sourceName = "Source";
    e.computerName = "HOST";
    e.strings = { "text " + std::to_string(id) };
    e.data.assign(dataSize, 'd');
    return e;
}

EventLogFile logWith(const TempFolder& folder, std::uint32_t records, std::size_t dataSize = 0)
{
    auto log = EventLogFile::OpenLog(folder.path(), "Application", true);
    EXPECT_TRUE(log) << log.status().message();
    for (std::uint32_t id = 1; id <= records; ++id)
        EXPECT_EQ(*log->Append(event(id, dataSize), 2000 + id), id);
    return *log;
}

// The record numbers of a read's bytes.
std::vector<std::uint32_t> numbers(std::string_view bytes)
{
    std::vector<std::uint32_t> result;
    while (!bytes.empty()) {
        auto view = ParseRecord(bytes);
        EXPECT_TRUE(view);
        if (!view)
            break;
        result.push_back(view->recordNumber);
        bytes.remove_prefix(view->length);
    }
    return result;
}

TEST(EventLogFileTest, AppendedRecordsReadBackByNumber)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 3);
    const LogExtent extent = *log.Extent();
    EXPECT_EQ(extent.count, 3u);
    EXPECT_EQ(extent.oldest, 1u);
    auto record = log.Record(2);
    ASSERT_TRUE(record);
    auto view = ParseRecord(*record);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->eventId, 2u);
    EXPECT_EQ(view->timeWritten, 2002u);
    EXPECT_EQ(log.Record(4).status().code(), int(tw::winerror::ERROR_INVALID_PARAMETER));
    EXPECT_EQ(log.Record(0).status().code(), int(tw::winerror::ERROR_INVALID_PARAMETER));

    struct stat info { };
    ASSERT_EQ(::stat(log.Path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(log.Path().filename(), "application.evt");
}

TEST(EventLogFileTest, MissingLogAndBadNamesFail)
{
    TempFolder folder("tw-eventlog");
    EXPECT_EQ(EventLogFile::OpenLog(folder.path(), "Nothing", false).status().code(),
        int(tw::winerror::ERROR_FILE_NOT_FOUND));
    for (const char* name : { "", ".", "..", "a/b", "a\\b", "tab\there", "../Application", "a..b" }) {
        EXPECT_EQ(
            EventLogFile::OpenLog(folder.path(), name, true).status().code(), int(tw::winerror::ERROR_INVALID_NAME))
            << name;
    }
    EXPECT_TRUE(CheckLogName("Directory Service"));
}

// A log's name leaves room for the ".evt" and ".evx" of its files in a
// folder entry: a longer one is an invalid name at the open, not a file
// that cannot be made.
TEST(EventLogFileTest, NamesLongerThanTheirFilesAllowAreInvalid)
{
    TempFolder folder("tw-eventlog");
    for (const std::size_t size : { 251u, 252u, 253u, 254u, 255u, 256u }) {
        auto log = EventLogFile::OpenLog(folder.path(), std::string(size, 'n'), true);
        if (size <= 251) {
            ASSERT_TRUE(log) << size << ": " << log.status().message();
            EXPECT_EQ(*log->Append(event(1), 2001), 1u) << size;
        } else {
            EXPECT_EQ(log.status().code(), int(tw::winerror::ERROR_INVALID_NAME)) << size;
        }
    }
    EXPECT_TRUE(CheckSourceName(std::string(255, 's')));
    EXPECT_FALSE(CheckSourceName(std::string(256, 's')));
}

// On a machine where nothing is stored yet the log's folder and the data
// folder above it are both missing: the first event makes them, each
// private, and a later open finds the event there.
TEST(EventLogFileTest, TheFirstLogMakesItsMissingFoldersPrivate)
{
    TempFolder folder("tw-eventlog");
    const std::filesystem::path logFolder = folder.path() / "data" / "eventlog";
    {
        auto first = EventLogFile::OpenLog(logFolder, "Application", true);
        ASSERT_TRUE(first) << first.status().message();
        EXPECT_EQ(*first->Append(event(1), 2001), 1u);
    }
    for (const std::filesystem::path& made : { logFolder.parent_path(), logFolder }) {
        struct stat info { };
        ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
    }
    auto again = EventLogFile::OpenLog(logFolder, "Application", false);
    ASSERT_TRUE(again) << again.status().message();
    EXPECT_EQ(again->Extent()->count, 1u);
    auto view = ParseRecord(*again->Record(1));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->eventId, 1u);
}

// A relative folder is the one it names where it is taken: a program that
// takes it at start-up and changes its folder later still writes there.
TEST(EventLogFileTest, ARelativeFolderIsTakenFromTheFolderCurrentWhenItIsRead)
{
    const TempFolder folder("tw-evt");
    const tw::testsupport::CurrentFolder current;
    current.enter(folder.path());
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_EVENTLOG_FOLDER", "logs");
    EXPECT_EQ(EventLogFolder(), folder.path() / "logs");
    environment.set("TARNWELL_EVENTLOG_FOLDER", "");
    EXPECT_EQ(EventLogFolder(), "/var/lib/tarnwell/eventlog");
}

TEST(EventLogFileTest, ReaderGoesForwardBackwardAndSeeks)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 5);
    const std::uint32_t one = log.Record(1)->size();
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::uint32_t record;
        std::uint32_t buffer;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        { "forward, all", kSequentialRead | kForwardsRead, 0, 1 << 20, { 1, 2, 3, 4, 5 } },
        { "backward, two fit", kSequentialRead | kBackwardsRead, 0, 2 * one + 3, { 5, 4 } },
        { "seek forward", kSeekRead | kForwardsRead, 3, 1 << 20, { 3, 4, 5 } },
        { "seek backward", kSeekRead | kBackwardsRead, 3, 1 << 20, { 3, 2, 1 } },
    };
    for (const Case& c : cases) {
        EventLogReader reader(log);
        std::uint32_t needed = 0;
        auto bytes = reader.Read(c.flags, c.record, c.buffer, needed);
        ASSERT_TRUE(bytes) << c.name << ": " << bytes.status().message();
        EXPECT_EQ(numbers(*bytes), c.expected) << c.name;
    }
}

TEST(EventLogFileTest, ReaderContinuesReportsSmallBuffersAndTheEnd)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 3, 2000);
    EventLogReader reader(log);
    std::uint32_t needed = 0;
    auto small = reader.Read(kSequentialRead | kForwardsRead, 0, 1024, needed);
    EXPECT_EQ(small.status().code(), int(tw::winerror::ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(needed, log.Record(1)->size());
    const std::uint32_t oneRecord = needed;
    for (std::uint32_t expected = 1; expected <= 3; ++expected) {
        auto bytes = reader.Read(kSequentialRead | kForwardsRead, 0, oneRecord, needed);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(numbers(*bytes), std::vector<std::uint32_t> { expected });
    }
    EXPECT_EQ(reader.Read(kSequentialRead | kForwardsRead, 0, 1 << 20, needed).status().code(),
        int(tw::winerror::ERROR_HANDLE_EOF));
    // A record written later is read by the same reader.
    ASSERT_TRUE(log.Append(event(4), 0));
    auto later = reader.Read(kSequentialRead | kForwardsRead, 0, 1 << 20, needed);
    ASSERT_TRUE(later);
    EXPECT_EQ(numbers(*later), std::vector<std::uint32_t> { 4 });
    // Turning round reads the last record read again, then older ones.
    auto back = reader.Read(kSequentialRead | kBackwardsRead, 0, 2 * oneRecord, needed);
    ASSERT_TRUE(back);
    EXPECT_EQ(numbers(*back), (std::vector<std::uint32_t> { 4, 3 }));
    auto forward = reader.Read(kSequentialRead | kForwardsRead, 0, oneRecord, needed);
    ASSERT_TRUE(forward);
    EXPECT_EQ(numbers(*forward), std::vector<std::uint32_t> { 3 });

    EXPECT_EQ(reader.Read(kSeekRead | kForwardsRead, 9, 1 << 20, needed).status().code(),
        int(tw::winerror::ERROR_INVALID_PARAMETER));
    EXPECT_EQ(reader.Read(kSequentialRead | kSeekRead | kForwardsRead, 1, 1 << 20, needed).status().code(),
        int(tw::winerror::ERROR_INVALID_PARAMETER));
}

TEST(EventLogFileTest, BackupHoldsTheRecordsAndClearStartsAgainAtOne)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 4);
    const std::string backup = folder.file("saved.evt");
    ASSERT_TRUE(log.Backup(backup));
    EXPECT_EQ(log.Backup(backup).code(), int(tw::winerror::ERROR_ALREADY_EXISTS));

    const std::string cleared = folder.file("cleared.evt");
    ASSERT_TRUE(log.Clear(cleared));
    EXPECT_EQ(log.Extent()->count, 0u);
    EXPECT_EQ(*log.Append(event(9), 0), 1u);

    for (const std::string& path : { backup, cleared }) {
        auto copy = EventLogFile::OpenBackup(path);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->Extent()->count, 4u);
        EXPECT_EQ(ParseRecord(*copy->Record(4))->eventId, 4u);
        EXPECT_EQ(copy->Append(event(1), 0).status().code(), int(tw::winerror::ERROR_ACCESS_DENIED));
    }
    // A failed backup leaves the log as it was.
    EXPECT_FALSE(log.Clear(folder.file("no/such/folder.evt")));
    EXPECT_EQ(log.Extent()->count, 1u);
}

TEST(EventLogFileTest, LostOrDamagedIndexIsRebuiltAndDamageIsReported)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 3);
    std::filesystem::remove(folder.file("application.evx"));
    EXPECT_EQ(log.Extent()->count, 3u);
    ASSERT_TRUE(log.Append(event(4), 0));
    EXPECT_EQ(std::filesystem::file_size(folder.file("application.evx")), 4 * 8u);
    EXPECT_EQ(ParseRecord(*log.Record(4))->eventId, 4u);

    folder.write("bad.evt", "NOTALOG!xxxxxxxx");
    EXPECT_EQ(EventLogFile::OpenBackup(folder.file("bad.evt")).status().code(), int(tw::winerror::ERROR_INVALID_DATA));
}

// A log file put back from its backup while the index names the records
// written since a clear: with records of the same sizes, the index's last
// entry falls on a sound record of the backup. The records past it are the
// log's, and an append keeps them.
TEST(EventLogFileTest, ALogRestoredFromItsBackupIsReadWhole)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 5);
    const std::string backup = folder.file("saved.evt");
    ASSERT_TRUE(log.Backup(backup));
    ASSERT_TRUE(log.Clear({}));
    ASSERT_EQ(*log.Append(event(1), 3001), 1u);
    ASSERT_EQ(*log.Append(event(2), 3002), 2u);
    const std::string restored = folder.file("restored.evt");
    std::filesystem::copy_file(backup, restored);
    std::filesystem::rename(restored, log.Path());

    ASSERT_EQ(log.Extent()->count, 5u);
    EXPECT_EQ(ParseRecord(*log.Record(5))->eventId, 5u);
    ASSERT_EQ(*log.Append(event(6), 3006), 6u);
    for (std::uint32_t number = 1; number <= 6; ++number) {
        const auto record = log.Record(number);
        ASSERT_TRUE(record) << number << ": " << record.status().message();
        EXPECT_EQ(ParseRecord(*record)->eventId, number);
    }
    EXPECT_EQ(std::filesystem::file_size(folder.file("application.evx")), 6 * 8u);
}

// A log file put back from its backup under an index of the same number of
// records whose first and last entries fall on the backup's first and last
// records, while the records between are of other sizes: the entries
// between name places inside the backup's records. The index is not the
// file's, and every record reads as written.
TEST(EventLogFileTest, ALogRestoredUnderAnIndexOfOtherRecordSizesIsReadWhole)
{
    TempFolder folder("tw-eventlog");
    auto log = EventLogFile::OpenLog(folder.path(), "Application", true);
    ASSERT_TRUE(log) << log.status().message();
    const std::size_t backedUp[] = { 0, 40, 0 };
    const std::size_t written[] = { 40, 0, 0 };
    for (std::uint32_t id = 1; id <= 3; ++id)
        ASSERT_EQ(*log->Append(event(id, backedUp[id - 1]), 2000 + id), id);
    const std::string backup = folder.file("saved.evt");
    ASSERT_TRUE(log->Backup(backup));
    ASSERT_TRUE(log->Clear({}));
    for (std::uint32_t id = 1; id <= 3; ++id)
        ASSERT_EQ(*log->Append(event(id, written[id - 1]), 3000 + id), id);
    ASSERT_EQ(std::filesystem::file_size(backup), std::filesystem::file_size(log->Path()));
    const std::string restored = folder.file("restored.evt");
    std::filesystem::copy_file(backup, restored);
    std::filesystem::rename(restored, log->Path());

    ASSERT_EQ(log->Extent()->count, 3u);
    for (std::uint32_t number = 1; number <= 3; ++number) {
        const auto record = log->Record(number);
        ASSERT_TRUE(record) << number << ": " << record.status().message();
        EXPECT_EQ(ParseRecord(*record)->eventId, number);
        EXPECT_EQ(ParseRecord(*record)->timeWritten, 2000 + number);
    }
    const auto batch = log->ReadRecords(std::nullopt, true, 65536);
    ASSERT_TRUE(batch) << batch.status().message();
    EXPECT_EQ(numbers(batch->bytes), (std::vector<std::uint32_t> { 1, 2, 3 }));
    // The next write rebuilds the index from the records.
    ASSERT_EQ(*log->Append(event(4), 3004), 4u);
    std::ifstream in(folder.file("application.evx"), std::ios::binary);
    const std::string index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(index.size(), 4 * 8u);
    std::uint64_t offset = kFileHeaderSize;
    for (std::uint32_t number = 1; number <= 4; ++number) {
        EXPECT_EQ(LoadU32(index, (number - 1) * 8), offset) << number;
        offset += ParseRecord(*log->Record(number))->length;
    }
}

// Without the index the records are found by walking their lengths: past a
// damaged record the walk goes on at the next sound one, the damaged records
// keep their numbers and are reported, and an append keeps the records after
// them.
TEST(EventLogFileTest, AWalkWithoutTheIndexGoesOnPastDamagedRecords)
{
    const struct {
        const char* name;
        std::uint32_t first; // the first damaged record
        std::uint32_t count; // damaged records
        bool whole; // zeros over the records, else only the first one's length
    } cases[] = { { "length", 3, 1, false }, { "two zeroed", 3, 2, true }, { "first after oldest", 2, 1, false } };
    for (const auto& c : cases) {
        TempFolder folder("tw-eventlog");
        const EventLogFile log = logWith(folder, 6, 40);
        std::size_t at = kFileHeaderSize;
        for (std::uint32_t number = 1; number < c.first; ++number)
            at += log.Record(number)->size();
        std::size_t size = 0;
        for (std::uint32_t number = c.first; number < c.first + c.count; ++number)
            size += log.Record(number)->size();
        std::filesystem::remove(folder.file("application.evx"));
        {
            const std::string damage = c.whole ? std::string(size, '\0') : std::string("XXXX");
            tw::UniqueFd fd(::open(log.Path().c_str(), O_WRONLY | O_CLOEXEC));
            ASSERT_TRUE(fd.isValid());
            ASSERT_EQ(::pwrite(fd.get(), damage.data(), damage.size(), static_cast<off_t>(at)), ssize_t(damage.size()));
        }
        EXPECT_EQ(log.Extent()->count, 6u) << c.name;
        EXPECT_EQ(log.Extent()->oldest, 1u) << c.name;
        ASSERT_TRUE(log.Append(event(7), 0)) << c.name;
        EXPECT_EQ(std::filesystem::file_size(folder.file("application.evx")), 7 * 8u) << c.name;
        for (std::uint32_t number = 1; number <= 7; ++number) {
            const auto record = log.Record(number);
            if (number >= c.first && number < c.first + c.count) {
                EXPECT_EQ(record.status().code(), int(tw::winerror::ERROR_INVALID_DATA)) << c.name << number;
            } else {
                ASSERT_TRUE(record) << c.name << number << record.status().message();
                EXPECT_EQ(ParseRecord(*record)->eventId, number) << c.name;
            }
        }
    }
}

// An index of more entries than the log has room for records, its first
// and last entries real ones (a sparse file), is rebuilt like a damaged one.
TEST(EventLogFileTest, AnIndexOfMoreEntriesThanTheLogHasRoomForIsRebuilt)
{
    TempFolder folder("tw-eventlog");
    logWith(folder, 3);
    const std::string entries = folder.read("application.evx");
    ASSERT_EQ(entries.size(), 3 * 8u);
    constexpr std::uintmax_t kClaimed = std::uintmax_t { 1 } << 30;
    std::filesystem::resize_file(folder.file("application.evx"), kClaimed * 8);
    {
        const tw::UniqueFd index(::open(folder.file("application.evx").c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_EQ(::pwrite(index.get(), entries.data() + 2 * 8, 8, static_cast<off_t>((kClaimed - 1) * 8)), 8);
    }
    auto log = EventLogFile::OpenLog(folder.path(), "Application", true);
    ASSERT_TRUE(log) << log.status().message();
    EXPECT_EQ(log->Extent()->count, 3u);
    EXPECT_EQ(ParseRecord(*log->Record(3))->eventId, 3u);
    ASSERT_TRUE(log->Append(event(4), 0));
    EXPECT_EQ(std::filesystem::file_size(folder.file("application.evx")), 4 * 8u);
}

// One read of `reader` as bytes: the records one after the other, through
// Read or, with `views`, the bytes of the views of ReadViews.
tw::Result<std::string> readOnce(EventLogReader& reader, std::uint32_t flags, std::uint32_t record,
    std::uint32_t buffer, std::uint32_t& needed, bool views)
{
    if (!views)
        return reader.Read(flags, record, buffer, needed);
    RecordViews read;
    if (tw::Status status = reader.ReadViews(flags, record, buffer, needed, read); !status)
        return status;
    std::string bytes;
    for (const RecordView& view : read.records) {
        EXPECT_EQ(view.length, view.bytes.size());
        bytes += view.bytes;
    }
    return bytes;
}

// Every record of `log` through sequential reads of `buffer` bytes (grown to
// what a record needs), one after the other, with the log `held` or opened
// for each read; empty on a failed read.
std::string walk(const EventLogFile& log, bool forwards, std::uint32_t buffer, bool views, bool held = false)
{
    EventLogReader reader(log);
    if (held && !reader.Hold()) {
        ADD_FAILURE() << "the log could not be held";
        return {};
    }
    const std::uint32_t flags = kSequentialRead | (forwards ? kForwardsRead : kBackwardsRead);
    std::string all;
    for (;;) {
        std::uint32_t needed = 0;
        auto bytes = readOnce(reader, flags, 0, buffer, needed, views);
        if (!bytes && bytes.status().code() == int(tw::winerror::ERROR_INSUFFICIENT_BUFFER))
            bytes = readOnce(reader, flags, 0, needed, needed, views);
        if (!bytes) {
            EXPECT_EQ(bytes.status().code(), int(tw::winerror::ERROR_HANDLE_EOF)) << bytes.status().message();
            return all;
        }
        all += *bytes;
    }
}

TEST(EventLogFileTest, WalksOverManyBlocksGiveTheRecordsOneByOne)
{
    TempFolder folder("tw-eventlog");
    constexpr std::uint32_t kCount = 1500;
    auto log = EventLogFile::OpenLog(folder.path(), "Application", true);
    ASSERT_TRUE(log);
    // Records of many lengths, so that they lie across the ends of the
    // blocks read, and one longer than a block.
    for (std::uint32_t id = 1; id <= kCount; ++id)
        ASSERT_EQ(*log->Append(event(id, id == 750 ? 300000 : id * 37 % 3001), 2000 + id), id);
    std::string forwards;
    for (std::uint32_t number = 1; number <= kCount; ++number)
        forwards += *log->Record(number);
    std::string backwards;
    for (std::uint32_t number = kCount; number >= 1; --number)
        backwards += *log->Record(number);
    ASSERT_TRUE(log->Backup(folder.file("saved.evt")));
    auto saved = EventLogFile::OpenBackup(folder.file("saved.evt"));
    ASSERT_TRUE(saved);

    // The live log reads its index, the backup walks the records' lengths;
    // reads of views, and reads of a held log, give the same records.
    for (const EventLogFile& each : { *log, *saved }) {
        for (const std::uint32_t buffer : { 1000u, 4096u, 65536u, 1u << 20, 8u << 20 }) {
            for (const bool views : { false, true }) {
                for (const bool held : { false, true }) {
                    const std::string how = (views ? " as views" : "") + std::string(held ? " held" : "");
                    EXPECT_EQ(walk(each, true, buffer, views, held), forwards)
                        << each.Path() << " forwards by " << buffer << how;
                    EXPECT_EQ(walk(each, false, buffer, views, held), backwards)
                        << each.Path() << " backwards by " << buffer << how;
                }
            }
        }
    }
}

// An index whose records do not lie one after the other (bytes between two
// of them, more than a read takes past its limit): a read still gives every
// record that fits; a read of views stops before the first that lies past
// its piece, and the next one goes on.
TEST(EventLogFileTest, BytesBetweenRecordsEndAReadOfViewsEarly)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 3);
    std::string records;
    std::vector<std::uint64_t> offsets;
    for (std::uint32_t number = 1; number <= 3; ++number) {
        offsets.push_back(kFileHeaderSize + records.size());
        records += *log.Record(number);
        if (number == 2)
            records += std::string(8192, 'x');
    }
    std::string index;
    for (const std::uint64_t offset : offsets) {
        index.append(8, '\0');
        StoreU32(index, index.size() - 8, static_cast<std::uint32_t>(offset));
    }
    const std::string header = folder.read("application.evt").substr(0, kFileHeaderSize);
    folder.write("application.evt", header + records);
    folder.write("application.evx", index);

    const auto all = static_cast<std::uint32_t>(records.size() - 8192);
    for (const bool views : { false, true }) {
        EventLogReader reader(log);
        std::uint32_t needed = 0;
        auto first = readOnce(reader, kSequentialRead | kForwardsRead, 0, all, needed, views);
        ASSERT_TRUE(first) << first.status().message();
        const std::vector<std::uint32_t> expected
            = views ? std::vector<std::uint32_t> { 1, 2 } : std::vector<std::uint32_t> { 1, 2, 3 };
        EXPECT_EQ(numbers(*first), expected) << views;
        if (views) {
            auto rest = readOnce(reader, kSequentialRead | kForwardsRead, 0, all, needed, views);
            ASSERT_TRUE(rest) << rest.status().message();
            EXPECT_EQ(numbers(*rest), std::vector<std::uint32_t> { 3 });
        }
    }
}

TEST(EventLogFileTest, DamagedRecordInABlockFailsTheReadThatReachesIt)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 400);
    const std::uint32_t one = log.Record(400)->size();
    std::size_t at = kFileHeaderSize;
    for (std::uint32_t number = 1; number < 200; ++number)
        at += log.Record(number)->size();
    {
        // Record 200's signature.
        tw::UniqueFd fd(::open(log.Path().c_str(), O_WRONLY | O_CLOEXEC));
        ASSERT_TRUE(fd.isValid());
        ASSERT_EQ(::pwrite(fd.get(), "XXXX", 4, static_cast<off_t>(at + 4)), 4);
    }
    for (const bool views : { false, true }) {
        EventLogReader reader(log);
        std::uint32_t needed = 0;
        std::vector<std::uint32_t> read;
        tw::Result<std::string> bytes = std::string();
        while ((bytes = readOnce(reader, kSequentialRead | kForwardsRead, 0, 50 * one, needed, views))) {
            for (const std::uint32_t number : numbers(*bytes))
                read.push_back(number);
        }
        EXPECT_EQ(bytes.status().code(), int(tw::winerror::ERROR_INVALID_DATA)) << views;
        // The reads before it gave whole batches of the records before it.
        EXPECT_GE(read.size(), 150u) << views;
        EXPECT_LT(read.size(), 200u) << views;
        for (std::size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], i + 1);
    }
    EXPECT_EQ(log.Record(200).status().code(), int(tw::winerror::ERROR_INVALID_DATA));
    EXPECT_TRUE(log.Record(201));
}

// A reader that holds its log reads it as it was when held: an append waits
// until the reader goes, and a reader that does not hold its log reads the
// records appended since it was made.
TEST(EventLogFileTest, AHeldLogKeepsAppendsWaitingUntilTheReaderGoes)
{
    TempFolder folder("tw-eventlog");
    const EventLogFile log = logWith(folder, 3);
    std::atomic<bool> appended = false;
    std::thread writer;
    {
        EventLogReader reader(log);
        const auto extent = reader.Hold();
        ASSERT_TRUE(extent) << extent.status().message();
        EXPECT_EQ(extent->count, 3u);
        EXPECT_EQ(extent->oldest, 1u);
        writer = std::thread([&] {
            EXPECT_EQ(*log.Append(event(4), 0), 4u);
            appended = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(appended);
        std::uint32_t needed = 0;
        const auto all = reader.Read(kSequentialRead | kForwardsRead, 0, 1 << 16, needed);
        ASSERT_TRUE(all) << all.status().message();
        EXPECT_EQ(numbers(*all), (std::vector<std::uint32_t> { 1, 2, 3 }));
        EXPECT_EQ(reader.Read(kSequentialRead | kForwardsRead, 0, 1 << 16, needed).status().code(),
            int(tw::winerror::ERROR_HANDLE_EOF));
    }
    writer.join();
    EXPECT_TRUE(appended);

    EventLogReader reader(log);
    std::uint32_t needed = 0;
    ASSERT_TRUE(reader.Read(kSequentialRead | kForwardsRead, 0, 1 << 16, needed));
    ASSERT_TRUE(log.Append(event(5), 0));
    const auto later = reader.Read(kSequentialRead | kForwardsRead, 0, 1 << 16, needed);
    ASSERT_TRUE(later) << later.status().message();
    EXPECT_EQ(numbers(*later), std::vector<std::uint32_t> { 5 });

    EventLogReader missing(*EventLogFile::OpenLog(folder.path(), "Gone", true));
    std::filesystem::remove(folder.file("gone.evt"));
    EXPECT_EQ(missing.Hold().status().code(), int(tw::winerror::ERROR_FILE_NOT_FOUND));
}

// A log whose newest record has the last 32-bit number takes no further
// event: the next number would start again below the oldest and leave the
// log unreadable. The records stay readable both ways until it is cleared.
TEST(EventLogFileTest, ALogAtTheLastRecordNumberIsFullAndStaysReadable)
{
    TempFolder folder("tw-eventlog");
    folder.write("application.evt",
        fileHeader() + *EncodeRecord(event(1), 0xFFFFFFFEu, 2001) + *EncodeRecord(event(2), 0xFFFFFFFFu, 2002));
    auto log = EventLogFile::OpenLog(folder.path(), "Application", false);
    ASSERT_TRUE(log) << log.status().message();
    EXPECT_EQ(log->Append(event(3), 2003).status().code(), int(tw::winerror::ERROR_LOG_FILE_FULL));
    EXPECT_EQ(log->Extent()->count, 2u);
    EXPECT_EQ(log->Extent()->oldest, 0xFFFFFFFEu);
    EXPECT_EQ(ParseRecord(*log->Record(0xFFFFFFFFu))->eventId, 2u);
    EXPECT_EQ(numbers(walk(*log, false, 1 << 16, false)), (std::vector<std::uint32_t> { 0xFFFFFFFFu, 0xFFFFFFFEu }));
    EXPECT_EQ(numbers(walk(*log, true, 1 << 16, true)), (std::vector<std::uint32_t> { 0xFFFFFFFEu, 0xFFFFFFFFu }));
    ASSERT_TRUE(log->Clear({}));
    EXPECT_EQ(*log->Append(event(3), 2003), 1u);
}

} // namespace event_log_file_test
