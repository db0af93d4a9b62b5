/*
 * Checks the texts an alarm is shown and identified by: the summary of its definition, the details
 * and key of one display entry, and the joined text from which a 32-bit key is computed. The
 * fixture supplies one format with four columns and one entry, and disk() supplies a definition
 * with a fixed title. The tests pass the same output variables to several calls, so they also show
 * that old content is replaced. The exact padding and separators matter, since AlarmKey works on
 * the finished text.
 */
#include "console/alarms/AlarmProcessor.h"

#include "console/display/DspBaseFormat.h"
#include "console/display/DspColumnTable.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_texts_test {

using namespace Qt::StringLiterals;

using display::DspColumnTableRow;

// Server (the key, cell 0), Status (cell 1), an untitled key column (cell 2)
// and Time (a key, cell 3).
constexpr DspColumnTableRow kRows[] = {
    { 1, 1, 1, 0, 0, 0, "SV", "Server", 0, 0, 0 },
    { 1, 1, 0, 1, 0, 0, "ST", "Status", 0, 0, 0 },
    { 1, 1, 1, 2, 0, 0, "XX", "", 0, 0, 0 },
    { 1, 1, 1, 3, 0, 0, "TI", "Time", 0, 0, 0 },
};

// The entry leaves cell 3 (Time) unset, so the tests see how a titled key column without text is
// shown.
class AlarmTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_format.SetFixedColumns({ kRows, 4 });
        m_entry = m_format.NewEntry(0);
        m_entry->SetCellText(0, u"srv1");
        m_entry->SetCellText(1, u"ok");
        m_entry->SetCellText(2, u"hidden");
        m_format.AddEntry(m_entry);
    }
    static CAlarmDefinition disk()
    {
        CAlarmDefinition alarm;
        alarm.InitNew(QStringLiteral("ann"), QDateTime(QDate(2024, 3, 5), QTime(14, 3, 9)));
        alarm.SetTitle(QStringLiteral("Disk"));
        alarm.SetRepeats(CAlarmDefinition::kRepeatOnce | 60);
        return alarm;
    }

    display::CDspBaseFormat m_format;
    display::CDspEntry* m_entry = nullptr;
};

// Titles are padded with dots to the longest one plus two: "Expiration" gets 2 dots, "Title" gets
// 7.
TEST_F(AlarmTextsTest, Summary)
{
    CAlarmDefinition alarm = disk();
    QStringList lines;
    CAlarmProcessor::BuildAlarmSummary(alarm, false, lines);
    EXPECT_EQ(lines,
        (QStringList { u"Title .......: Disk"_s, u"Type ........: Error"_s,
            u"Raise .......: For each entry that matches the criteria (the default)."_s, u"Expiration ..: 60 minutes"_s,
            u"Repeats .....: <none>"_s, u"Corrective action may be required."_s }));
    alarm.SetExpiration(0x3C);
    alarm.SetRepeats(0xC000000A);
    alarm.SetRaiseMode(99);
    CAlarmProcessor::BuildAlarmSummary(alarm, true, lines);
    EXPECT_EQ(
        lines.mid(2, 3), (QStringList { u"Raise\t"_s, u"Expiration\t<none>"_s, u"Repeats\t1073741834 minutes"_s }));
}

TEST_F(AlarmTextsTest, EntryDetailsAndKeys)
{
    const CAlarmDefinition alarm = disk();
    QStringList lines;
    // The untitled column 2 is left out although it is a key and has text. With both flags set,
    // the Status column, which is no key, goes too, and tabs replace the dots.
    CAlarmProcessor::BuildEntryDetails(alarm, &m_format, m_entry, false, false, lines);
    EXPECT_EQ(lines, (QStringList { u"Server ..: srv1"_s, u"Status ..: ok"_s, u"Time ....: "_s }));
    CAlarmProcessor::BuildEntryDetails(alarm, &m_format, m_entry, true, true, lines);
    EXPECT_EQ(lines, (QStringList { u"Server\tsrv1"_s, u"Time\t"_s }));
    // Without a format the list is emptied, not left with the two lines of the call before.
    CAlarmProcessor::BuildEntryDetails(alarm, nullptr, m_entry, true, true, lines);
    EXPECT_TRUE(lines.isEmpty());

    QString title = QStringLiteral("stale");
    QString key = QStringLiteral("stale");
    CAlarmProcessor::BuildEntryKey(alarm, &m_format, m_entry, title, key);
    // The definition has no window yet, so there is no title to take.
    EXPECT_TRUE(title.isEmpty());
    // Columns 0 and 3 make the key. An empty cell keeps its place, so "srv1, " and ", now" cannot
    // be mistaken for each other.
    EXPECT_EQ(key, QStringLiteral("srv1, "));
    m_entry->SetCellText(0, u"");
    m_entry->SetCellText(3, u"now");
    CAlarmProcessor::BuildEntryKey(alarm, &m_format, m_entry, title, key);
    EXPECT_EQ(key, QStringLiteral(", now"));
    CAlarmProcessor::BuildEntryKey(alarm, &m_format, nullptr, title, key);
    EXPECT_TRUE(key.isEmpty());

    QObject frame;
    // The title is read through the property name, so a plain QObject can stand for a window.
    frame.setProperty("windowTitle", QStringLiteral("Machines: (No Definition)"));
    CAlarmDefinition applied = alarm;
    applied.SetWindow(&frame);
    CAlarmProcessor::BuildEntryKey(applied, &m_format, m_entry, title, key);
    EXPECT_EQ(title, QStringLiteral("Machines: (No Definition)"));
}

TEST_F(AlarmTextsTest, KeyTextAndKey)
{
    display::CDspBaseFormat serverOnly;
    serverOnly.SetFixedColumns({ std::span(kRows, 1), 1 });
    display::CDspEntry* entry = serverOnly.NewEntry(0);
    entry->SetCellText(0, u"srv1");
    QString text;
    CAlarmProcessor::BuildAlarmKeyText(disk(), &serverOnly, entry, text);
    // Lines are joined with CR LF and none follows the last. Summary and details are padded
    // separately, so "Server" gets 2 dots here and not 6.
    EXPECT_EQ(text,
        QStringLiteral("Title .......: Disk\r\nType ........: Error\r\n"
                       "Raise .......: For each entry that matches the criteria (the default).\r\n"
                       "Expiration ..: 60 minutes\r\nRepeats .....: <none>\r\n"
                       "Corrective action may be required.\r\nServer ..: srv1"));
    // These numbers belong to the exact text above; a change to its wording or padding has to be
    // followed here. Empty text gives all bits set, not zero.
    EXPECT_EQ(CAlarmProcessor::AlarmKey(text), 0x948E2BD5u);
    EXPECT_EQ(CAlarmProcessor::AlarmKey(u"A"), 0x57449344u);
    EXPECT_EQ(CAlarmProcessor::AlarmKey(u""), 0xFFFFFFFFu);
}

} // namespace alarm_texts_test
} // namespace tw::alarms
