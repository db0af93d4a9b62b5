/*
 * Checks how an event-log writer turns calls into entries for its sink, and what it tells the
 * console's own log. A recording sink keeps the entries in memory, so their type, category, id and
 * strings can be compared after cutting, bounding or joining. A failed write shows twice, as a
 * false result and as an error entry that LogCapture picks up. The registration tests go past the
 * sink: they write to a registry in a temporary folder, then read back the stored values or the
 * logged report.
 */
#include "console/core/EventLogWriter.h"

#include "console/core/tests/LogCapture.h"
#include "console/core/tests/RecordedEvents.h"

#include "platform/registry/Registry.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

namespace tw::tools {
namespace event_log_writer_test {

// The last part is the source name. AddEventSources is not given it by these tests, so the key has
// to match the name the writer finds for itself.
const std::string kSourceKey = "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Tarnwell Test";

TEST(EventLogWriterTest, ReportWritesOneEntryWithOneString)
{
    test::RecordedEvents sink;
    CEventLogWriter writer(sink);
    EXPECT_TRUE(writer.Report(EventType::Information, 3, 5, QStringLiteral("KOR account Created")));
    ASSERT_EQ(sink.Entries().size(), 1u);
    const EventEntry& entry = sink.Entries().front();
    EXPECT_EQ(entry.type, EventType::Information);
    EXPECT_EQ(entry.category, 3);
    EXPECT_EQ(entry.eventId, 5u);
    EXPECT_EQ(entry.strings, QStringList { QStringLiteral("KOR account Created") });
}

TEST(EventLogWriterTest, LongStringsAreCutAndTheirNumberIsBounded)
{
    struct Case {
        qsizetype length;
        qsizetype written;
        bool cut;
    };
    // 16383 characters is the longest text kept whole. One more and the text is cut to 16380
    // characters plus three dots, which makes 16383 again, as it does for 20000.
    const Case cases[] = { { 16383, 16383, false }, { 16384, 16383, true }, { 20000, 16383, true } };
    for (const Case& c : cases) {
        test::RecordedEvents sink;
        CEventLogWriter(sink).Report(EventType::Error, 2, 7, QString(c.length, u'x'));
        const QString written = sink.Entries().at(0).strings.at(0);
        EXPECT_EQ(written.size(), c.written) << c.length;
        EXPECT_EQ(written.endsWith(QStringLiteral("x...")), c.cut) << c.length;
    }
    test::RecordedEvents sink;
    // More lines than an entry may hold: the surplus is dropped and the entry is still written.
    CEventLogWriter(sink).ReportLines(EventType::Warning, 1, 1, QStringList(70000, QStringLiteral("a")));
    EXPECT_EQ(sink.Entries().at(0).strings.size(), CEventLogWriter::kMaxStrings);
}

TEST(EventLogWriterTest, AnAlarmIsOneStringOfTabbedLinesAfterAnEmptyLineTypedByItsLevel)
{
    struct Case {
        std::int32_t level;
        EventType type;
    };
    // Only levels 1 and 2 have a type of their own; a level outside the range, below or above,
    // counts as information.
    const Case cases[] = { { 0, EventType::Information }, { 1, EventType::Warning }, { 2, EventType::Error },
        { 3, EventType::Information }, { -1, EventType::Information } };
    for (const Case& c : cases) {
        test::RecordedEvents sink;
        EXPECT_TRUE(CEventLogWriter(sink).ReportJoined(c.level, { QStringLiteral("A"), QStringLiteral("B") }));
        ASSERT_EQ(sink.Entries().size(), 1u);
        const EventEntry& entry = sink.Entries().front();
        EXPECT_EQ(entry.type, c.type) << c.level;
        EXPECT_EQ(entry.category, CEventLogWriter::kAlarmCategory);
        EXPECT_EQ(entry.eventId, 0x40000002u);
        // Each line is preceded by a line end and a tab, so the joined text opens with an empty
        // line.
        EXPECT_EQ(entry.strings, QStringList { QStringLiteral("\r\n\tA\r\n\tB") });
    }
    test::RecordedEvents sink;
    CEventLogWriter(sink).ReportJoined(2, {});
    // An alarm without lines still makes an entry, holding one empty string and not an empty list.
    EXPECT_EQ(sink.Entries().at(0).strings, QStringList { QString() });
}

TEST(EventLogWriterTest, AFailedWriteIsLoggedAndAnsweredFalse)
{
    tw::test::LogCapture log;
    test::RecordedEvents sink;
    sink.FailWith("sendto(/dev/log): Connection refused");
    EXPECT_FALSE(CEventLogWriter(sink).Report(EventType::Information, 3, 4, QStringLiteral("text")));
    const auto entries = log.WithTitle(QStringLiteral("Reporting Event"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front()->GetEntryCode(), kLogErrors);
    EXPECT_EQ(entries.front()->GetStatusCode(), kStatusError);
    // The sink's message reaches the log unchanged, as the entry's one line.
    EXPECT_EQ(entries.front()->GetLines(), QStringList { QStringLiteral("sendto(/dev/log): Connection refused") });
}

TEST(EventLogWriterTest, AddEventSourcesRegistersBothMessageFiles)
{
    tw::test::LogCapture log;
    testsupport::TempFolder folder("tw-eventlog");
    const registry::Registry machine(folder.path() / "machine");
    test::RecordedEvents sink;
    // The folder is passed with its closing slash, and the stored paths are that text followed by
    // the file name.
    CEventLogWriter(sink).AddEventSources(machine, QStringLiteral("/opt/tarnwell/"));

    const auto file = machine.value(kSourceKey, "EventMessageFile");
    ASSERT_TRUE(file.isOk()) << file.status().message();
    EXPECT_EQ(file->type, registry::ValueType::ExpandString);
    EXPECT_EQ(file->asStrings(), std::vector<std::string> { "/opt/tarnwell/EventMessageFile.dll" });
    const auto categories = machine.value(kSourceKey, "CategoryMessageFile");
    ASSERT_TRUE(categories.isOk()) << categories.status().message();
    EXPECT_EQ(categories->asStrings(), std::vector<std::string> { "/opt/tarnwell/CategoryMessageFile.dll" });
    // The same two numbers appear in the logged report as eight hexadecimal digits, 0000001F and
    // 0000000A.
    EXPECT_EQ(machine.getDword(kSourceKey, "TypesSupported").value(), 0x1Fu);
    EXPECT_EQ(machine.getDword(kSourceKey, "CategoryCount").value(), 10u);

    const auto entries = log.WithTitle(QStringLiteral("Adding Event Sources"));
    ASSERT_EQ(entries.size(), 1u);
    const QStringList& lines = entries.front()->GetLines();
    const QString key = QString::fromStdString(kSourceKey);
    const QStringList first {
        QStringLiteral("Registering Source..."),
        QStringLiteral("    Key ......: HKEY_LOCAL_MACHINE"),
        QStringLiteral("    SubKey ...: ") + key,
        QString(),
        QStringLiteral("    Registering File..."),
        QStringLiteral("        Key ......: ") + key,
        QStringLiteral("        SubKey ...: EventMessageFile"),
        QStringLiteral("        Value ....: /opt/tarnwell/EventMessageFile.dll"),
        QString(),
        QStringLiteral("    Registering Supported Types (All) ..."),
        QStringLiteral("        Key ......: ") + key,
        QStringLiteral("        SubKey ...: TypesSupported"),
        QStringLiteral("        Value ....: 0000001F"),
        QString(),
        QStringLiteral("    Registering Category Count..."),
        QStringLiteral("        Key ......: ") + key,
        QStringLiteral("        SubKey ...: CategoryCount"),
        QStringLiteral("        Value ....: 0000000A"),
        QString(),
        QStringLiteral("Completed OK"),
        QString(),
    };
    ASSERT_EQ(lines.size(), 2 * first.size());
    EXPECT_EQ(lines.mid(0, first.size()), first);
    EXPECT_EQ(lines.at(first.size() + 7), QStringLiteral("        Value ....: /opt/tarnwell/CategoryMessageFile.dll"));
}

TEST(EventLogWriterTest, ARegistryThatCannotBeWrittenIsReportedOncePerFile)
{
    tw::test::LogCapture log;
    testsupport::TempFolder folder("tw-eventlog");
    // A plain file stands where a folder would be needed, so the keys cannot be made, not even by
    // root, whom a read-only folder would not stop.
    folder.write("file", "not a folder");
    const registry::Registry machine(folder.path() / "file" / "machine");
    test::RecordedEvents sink;
    CEventLogWriter writer(sink);
    writer.AddEventSources(machine, QStringLiteral("/opt/tarnwell/"));
    // A failed registration does not stop the writer from reporting.
    EXPECT_TRUE(writer.Report(EventType::Information, 3, 7, QStringLiteral("logon")));

    const auto entries = log.WithTitle(QStringLiteral("Adding Event Sources"));
    ASSERT_EQ(entries.size(), 1u);
    const QStringList& lines = entries.front()->GetLines();
    // Both files are tried although the first fails, and both errors end up in the same log entry.
    EXPECT_EQ(lines.count(QStringLiteral("Error: Could not create the registry key(s) -")), 2);
    EXPECT_FALSE(lines.contains(QStringLiteral("Completed OK")));
    EXPECT_EQ(sink.Entries().size(), 1u);
}

} // namespace event_log_writer_test
} // namespace tw::tools
