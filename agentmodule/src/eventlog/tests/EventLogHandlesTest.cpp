/*
 * Runs EventLogHandles through the sequences a script would make, on log files in a temporary
 * folder with a private registry, and checks two free helper functions with tables of cases.
 * Events mostly enter through the fixture's write, are counted through a cursor opened just for
 * that, and are read back by parsing the returned header. Failures show in the return value and,
 * where the reason matters, in the last error, which is read before another call can replace it.
 * The last two tests change backup files while they are being opened or read.
 */
#include "agentmodule/src/eventlog/EventLogHandles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/eventlog/EventLogFile.h"
#include "platform/registry/Registry.h"
#include "platform/winerror/LastErrorCode.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/PrivateRegistry.h"
#include "testing/ProcessesAtOnce.h"
#include "testing/TempFolder.h"

namespace tw::quenra::eventlog {
namespace event_log_handles_test {

using tw::eventlog::kBackwardsRead;
using tw::eventlog::kForwardsRead;
using tw::eventlog::kSeekRead;
using tw::eventlog::kSequentialRead;

class EventLogHandlesTest : public ::testing::Test {
protected:
    // Writes an event of `source` with the strings; true when written.
    bool write(
        const std::string& source, const std::vector<std::string>& strings, std::string_view type = "information")
    {
        StringSink sink;
        return m_handles.WriteEventLog("", source, type, 0, 100, strings, sink);
    }

    // A log that does not open gives cursor 0, which fails both expectations and returns 0. A 0
    // without a reported failure therefore means a log that is there and empty.
    std::uint32_t count(const std::string& log)
    {
        const std::int64_t cursor = m_handles.OpenEventLog("", log);
        std::uint32_t records = 0;
        EXPECT_TRUE(m_handles.GetNumberOfEventLogRecords(cursor, records));
        EXPECT_TRUE(m_handles.CloseEventLog(cursor));
        return records;
    }

    // Declared before the handles, so it is in place when they are made and is still there when
    // they are destroyed.
    tw::testsupport::PrivateRegistry m_registry;
    tw::testsupport::TempFolder m_folder { "tw-quenra-eventlog" };
    // Members are initialised in the order declared, so m_folder has to stay above this line: its
    // path is used here.
    EventLogHandles m_handles { m_folder.path() / "logs", "HOST" };
};

// The order of the table decides, not the order of the words in the text: "failure and error"
// gives 1 because error is tried before failure. Case is ignored, and a text with no known word,
// or an empty one, counts as information (4).
TEST(EventTypeTextTest, FirstWordInTableOrderGivesTheType)
{
    const std::pair<const char*, std::uint16_t> cases[] = {
        { "error", 1 },
        { "a WARNING here", 2 },
        { "Information", 4 },
        { "audit success", 8 },
        { "audit failure", 16 },
        { "failure and error", 1 },
        { "nothing", 4 },
        { "", 4 },
    };
    for (const auto& [text, type] : cases)
        EXPECT_EQ(EventTypeFromText(text), type) << text;
}

// Two leading backslashes are dropped and the rest is compared whole, ignoring case. Nothing left
// after the backslashes means this computer, and "HOST2" shows that a common beginning is not
// enough.
TEST(EventTypeTextTest, LocalServerNames)
{
    const std::pair<const char*, bool> cases[] = {
        { "", true },
        { "HOST", true },
        { "host", true },
        { "\\\\Host", true },
        { "\\\\", true },
        { "other", false },
        { "HOST2", false },
    };
    for (const auto& [server, local] : cases)
        EXPECT_EQ(IsLocalServer(server, "HOST"), local) << server;
}

TEST_F(EventLogHandlesTest, WriteEventLogPrintsEachStepAndTheRecordReadsBack)
{
    StringSink sink;
    // The category is cut to 16 bits: 0x10003 keeps its low half, 3, both in the printed text and
    // in the stored record. The empty server name is printed as "(null)".
    ASSERT_TRUE(m_handles.WriteEventLog("", "Tester", "Warning", 0x10003, 77, { "one", "two" }, sink));
    EXPECT_EQ(sink.Text(),
        "Registering (null) Tester...\n"
        "hLog = 00000001\n"
        "String 0 = [one]\n"
        "String 1 = [two]\n"
        "Category   3\n"
        "dwEventID  77\n"
        "Source     Tester\n"
        "Server     (null)\n"
        "Event type 2\n"
        "Strings    2\n"
        "Add 1\n");

    // "Tester" has no key in the registry, so its event is found in the Application log.
    const std::int64_t cursor = m_handles.OpenEventLog("", "Application");
    ASSERT_NE(cursor, 0);
    ReadRecord record;
    ASSERT_TRUE(m_handles.ReadEventLog(cursor, kSequentialRead | kForwardsRead, 0, record));
    EXPECT_EQ(record.sourceName, "Tester");
    EXPECT_EQ(record.computerName, "HOST");
    // Each string ends with a zero byte, which makes 3 + 1 + 3 + 1 = 8 bytes. The length is given
    // because a plain literal would end at the first zero.
    EXPECT_EQ(record.strings, std::string("one\0two\0", 8));
    EXPECT_TRUE(record.sid.empty());
    auto view = tw::eventlog::ParseRecord(record.header);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->type, 2);
    EXPECT_EQ(view->category, 3);
    EXPECT_EQ(view->eventId, 77u);
    // The log holds one record, so the second read fails, and the last error tells the end of the
    // log apart from other failures.
    EXPECT_FALSE(m_handles.ReadEventLog(cursor, kSequentialRead | kForwardsRead, 0, record));
    EXPECT_EQ(tw::winerror::GetLastError(), tw::winerror::ERROR_HANDLE_EOF);
    EXPECT_TRUE(m_handles.CloseEventLog(cursor));
}

TEST_F(EventLogHandlesTest, RegisteredSourceWritesToItsLogAndOtherServersFail)
{
    // The bare key is enough to register the source: no value is set below it, and the key above
    // it names the log that takes the events.
    ASSERT_TRUE(tw::registry::Registry::localMachine().createKey(
        "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Custom\\Mine"));
    ASSERT_TRUE(write("Mine", {}));
    EXPECT_EQ(count("Custom"), 1u);
    // Nothing was written to Application in this test, and opening a log that does not exist gives
    // 0 instead of creating it.
    EXPECT_EQ(m_handles.OpenEventLog("", "Application"), 0);

    StringSink sink;
    EXPECT_FALSE(m_handles.WriteEventLog("elsewhere", "Mine", "", 0, 1, {}, sink));
    // The output stops after the first line, since no handle was obtained and no later step was
    // reached.
    EXPECT_EQ(sink.Text(), "Registering elsewhere Mine...\n");
    EXPECT_EQ(m_handles.OpenEventLog("elsewhere", "Custom"), 0);
    EXPECT_EQ(tw::winerror::GetLastError(), tw::winerror::ERROR_BAD_NETPATH);
    // A log name that leads out of the folder is refused as a name, not looked up as a path.
    EXPECT_EQ(m_handles.OpenEventLog("", "../Custom"), 0);
    EXPECT_EQ(tw::winerror::GetLastError(), tw::winerror::ERROR_INVALID_NAME);
    EXPECT_NE(m_handles.OpenEventLog("\\\\host", "Custom"), 0);
    // The third name holds a real tab character followed by "here", so the three cases are a
    // separator, a path upwards and a control character.
    for (const char* source : { "a\\b", "../x", "tab\there" }) {
        EXPECT_EQ(m_handles.RegisterEventSource("", source), 0) << source;
        EXPECT_EQ(tw::winerror::GetLastError(), tw::winerror::ERROR_INVALID_NAME) << source;
    }
}

TEST_F(EventLogHandlesTest, OnlyOpenCursorsAreCursors)
{
    // The event makes the Application log exist, without which the open below would give no cursor
    // to close.
    ASSERT_TRUE(write("Tester", {}));
    const std::int64_t source = m_handles.RegisterEventSource("", "Tester");
    const std::int64_t closed = m_handles.OpenEventLog("", "Application");
    ASSERT_TRUE(m_handles.CloseEventLog(closed));
    std::uint32_t records = 99;
    ReadRecord record;
    // The four kinds of wrong number are zero, a cursor already closed, a live handle of a source,
    // and a number never handed out. Cursors and sources are told apart even though both are plain
    // integers.
    for (const std::int64_t id : { std::int64_t(0), closed, source, std::int64_t(12345) }) {
        EXPECT_FALSE(m_handles.ReadEventLog(id, kSequentialRead | kForwardsRead, 0, record)) << id;
        EXPECT_FALSE(m_handles.GetNumberOfEventLogRecords(id, records)) << id;
        EXPECT_FALSE(m_handles.CloseEventLog(id)) << id;
        EXPECT_FALSE(m_handles.BackupEventLog(id, m_folder.file("b.evt"))) << id;
    }
    // Failed calls leave their output arguments alone: the count keeps its 99 and the record stays
    // empty.
    EXPECT_EQ(records, 99u);
    EXPECT_TRUE(record.header.empty());
    EXPECT_TRUE(m_handles.DeregisterEventSource(source));
    EXPECT_FALSE(m_handles.DeregisterEventSource(source));
}

TEST_F(EventLogHandlesTest, LargeRecordsGrowTheBufferAndAFlagChangeDropsIt)
{
    // Three records of more than 3000 bytes come before three tiny ones, so that one cursor meets
    // both a record that needs much room and several that fit into one read.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write("Tester", { std::string(3000, char('a' + i)) }));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(write("Tester", { std::to_string(i) }));
    const std::int64_t cursor = m_handles.OpenEventLog("", "Application");
    ReadRecord record;
    std::vector<std::uint32_t> numbers;
    while (m_handles.ReadEventLog(cursor, kSequentialRead | kForwardsRead, 0, record))
        numbers.push_back(tw::eventlog::ParseRecord(record.header)->recordNumber);
    // A record lost or read twice while the buffer grew would show as a gap or a repeat in these
    // numbers.
    EXPECT_EQ(numbers, (std::vector<std::uint32_t> { 1, 2, 3, 4, 5, 6 }));

    // Record 4 is read with 5 and 6 in one buffer; turning round drops them.
    ASSERT_TRUE(m_handles.ReadEventLog(cursor, kSeekRead | kForwardsRead, 4, record));
    EXPECT_EQ(tw::eventlog::ParseRecord(record.header)->recordNumber, 4u);
    ASSERT_TRUE(m_handles.ReadEventLog(cursor, kSequentialRead | kBackwardsRead, 0, record));
    // The result is 6 and not 3: filling the buffer had already moved the reading position past
    // record 6, and the backward read goes on from there.
    EXPECT_EQ(tw::eventlog::ParseRecord(record.header)->recordNumber, 6u);
    EXPECT_TRUE(m_handles.CloseEventLog(cursor));
}

TEST_F(EventLogHandlesTest, BackupOpensAsALogAndClearReportsItsFailures)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(write("Tester", { std::to_string(i) }));
    const std::int64_t cursor = m_handles.OpenEventLog("", "Application");
    ASSERT_TRUE(m_handles.BackupEventLog(cursor, m_folder.file("copy.evt")));
    // A backup does not overwrite a file that already exists, so the second one to the same name
    // fails.
    EXPECT_FALSE(m_handles.BackupEventLog(cursor, m_folder.file("copy.evt")));
    EXPECT_TRUE(m_handles.CloseEventLog(cursor));

    std::string error = "old";
    // The backup is written before anything is cleared. Its folder does not exist here, so the
    // call fails, the old error text is replaced and the four records stay.
    EXPECT_EQ(m_handles.ClearEventLog("Application", m_folder.file("missing/folder.evt"), error), 0);
    EXPECT_TRUE(error.starts_with("ClearEventLog(): ")) << error;
    EXPECT_EQ(count("Application"), 4u);
    EXPECT_EQ(m_handles.ClearEventLog("Application", m_folder.file("cleared.evt"), error), 1);
    EXPECT_EQ(error, "");
    EXPECT_EQ(count("Application"), 0u);
    // A log that does not exist also gives 0, but with an empty error text, so only the return
    // value tells whether the log was cleared.
    EXPECT_EQ(m_handles.ClearEventLog("Nowhere", "", error), 0);
    EXPECT_EQ(error, "");
    // With an empty backup name the log is cleared without a copy. It is already empty at this
    // point, and that still counts as success.
    EXPECT_EQ(m_handles.ClearEventLog("Application", "", error), 1);

    // Both ways of making a backup give the same content: the first file was copied from the open
    // cursor, the second was written by the clear.
    for (const char* file : { "copy.evt", "cleared.evt" }) {
        const std::int64_t backup = m_handles.OpenBackupEventLog("", m_folder.file(file));
        ASSERT_NE(backup, 0) << file;
        std::uint32_t records = 0;
        std::uint32_t oldest = 0;
        EXPECT_TRUE(m_handles.GetNumberOfEventLogRecords(backup, records));
        EXPECT_TRUE(m_handles.GetOldestEventLogRecord(backup, oldest));
        EXPECT_EQ(records, 4u);
        EXPECT_EQ(oldest, 1u);
        EXPECT_TRUE(m_handles.CloseEventLog(backup));
    }
    EXPECT_EQ(m_handles.OpenBackupEventLog("", m_folder.file("none.evt")), 0);
}

// Another process opens the backup file while backups are taken and
// removed again: the file it opens is a whole backup of every record, or
// there is none; never one that is still being written.
TEST_F(EventLogHandlesTest, ABackupIsWholeForAnotherProcessThatOpensItAtOnce)
{
    constexpr std::uint32_t kRecords = 3000;
    constexpr int kBackups = 30;
    ASSERT_TRUE(write("Tester", { "first" }));
    // The remaining records go straight to the log file. With the one written above, the loop from
    // 1 to 2999 brings the log to 3000 records of over 1000 bytes, which makes a backup take a
    // noticeable time.
    auto log = tw::eventlog::EventLogFile::OpenLog(m_folder.path() / "logs", "Application", false);
    ASSERT_TRUE(log.isOk());
    tw::eventlog::NewEvent event;
    event.sourceName = "Tester";
    event.strings = { std::string(1000, 'x') };
    for (std::uint32_t i = 1; i < kRecords; ++i)
        ASSERT_TRUE(log->Append(event, i).isOk());
    const std::string backup = m_folder.file("backup.evt");
    const std::string done = m_folder.file("done");

    EXPECT_TRUE(tw::testsupport::RunsInProcessesAtOnce(2, [&](int process) {
        if (process == 1) {
            const std::int64_t cursor = m_handles.OpenEventLog("", "Application");
            bool backedUp = cursor != 0;
            // Each round removes its file, because the next backup to the same name would
            // otherwise be refused.
            for (int round = 0; backedUp && round < kBackups; ++round)
                backedUp = m_handles.BackupEventLog(cursor, backup) && std::filesystem::remove(backup);
            // Written after a failed round too, since the other process looks for this file to
            // know when to stop.
            m_folder.write("done", "");
            return backedUp;
        }
        EventLogHandles handles(m_folder.path() / "logs", "HOST");
        // Bounded, so that a backer-up that never ends cannot keep it going.
        for (int look = 0; look < 1000000 && !std::filesystem::exists(done); ++look) {
            const std::int64_t opened = handles.OpenBackupEventLog("", backup);
            if (opened == 0) {
                const std::uint32_t error = winerror::GetLastError();
                // Between two rounds there is no file, which is the one failure to open that is
                // allowed.
                if (error == winerror::ERROR_FILE_NOT_FOUND)
                    continue;
                m_folder.write("seen", "a backup that does not open, error " + std::to_string(error));
                return false;
            }
            std::uint32_t records = 0;
            const bool counted = handles.GetNumberOfEventLogRecords(opened, records);
            // The close stands first in the condition, so the cursor is given back even when
            // counting failed.
            if (!handles.CloseEventLog(opened) || !counted || records != kRecords) {
                m_folder.write("seen", "a backup of " + std::to_string(records) + " records");
                return false;
            }
        }
        return true;
    }));
    // The looking process leaves its reason in this file, so a failure here prints what it saw.
    EXPECT_EQ(m_folder.read("seen"), "");
}

// A backup's cursor reads the file it opened: another backup put at its
// name later (here of a log cleared and written again) is not read through
// it, neither its count nor its records.
TEST_F(EventLogHandlesTest, ABackupCursorReadsTheFileItOpenedThoughTheNameIsReplaced)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(write("Tester", { "old " + std::to_string(i) }));
    const std::string backup = m_folder.file("backup.evt");
    const std::int64_t live = m_handles.OpenEventLog("", "Application");
    ASSERT_TRUE(m_handles.BackupEventLog(live, backup));
    const std::int64_t cursor = m_handles.OpenBackupEventLog("", backup);
    ASSERT_NE(cursor, 0);
    ReadRecord record;
    // Record numbers start at 1 and the texts at 0, so record 2 holds "old 1", five characters and
    // the closing zero.
    ASSERT_TRUE(m_handles.ReadEventLog(cursor, kSeekRead | kForwardsRead, 2, record));
    EXPECT_EQ(record.strings, std::string("old 1\0", 6));

    std::string error;
    ASSERT_EQ(m_handles.ClearEventLog("Application", "", error), 1) << error;
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(write("Tester", { "new " + std::to_string(i) }));
    // Removing the name leaves the opened file readable for the cursor that holds it, and frees
    // the name for the next backup.
    ASSERT_TRUE(std::filesystem::remove(backup));
    ASSERT_TRUE(m_handles.BackupEventLog(live, backup));
    EXPECT_TRUE(m_handles.CloseEventLog(live));

    std::uint32_t records = 0;
    EXPECT_TRUE(m_handles.GetNumberOfEventLogRecords(cursor, records));
    EXPECT_EQ(records, 4u);
    // Only the old backup has a record 4, since the one now at that name holds two. Reading it
    // shows that the cursor did not go back to the name.
    ASSERT_TRUE(m_handles.ReadEventLog(cursor, kSeekRead | kForwardsRead, 4, record));
    EXPECT_EQ(record.strings, std::string("old 3\0", 6));
    EXPECT_TRUE(m_handles.CloseEventLog(cursor));
}

} // namespace event_log_handles_test
} // namespace tw::quenra::eventlog
