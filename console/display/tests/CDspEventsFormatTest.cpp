// The Events display: one entry per event at the head, ages, types, data,
// descriptions, the store limits and records that do not read.

#include "console/display/CDspEventsFormat.h"

#include "console/agentlinks/DisplayDataReply.h"
#include "console/archive/tests/ArchiveDatabaseFixture.h"
#include "console/core/tests/LogCapture.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/display/CellPools.h"
#include "console/display/DspTimeTexts.h"
#include "console/display/tests/FormatCells.h"
#include "platform/eventlog/EventRecordLayout.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace cdsp_events_format_test {

using connections::CDisplayDataReply;
using namespace Qt::StringLiterals;

// Clock time for the whole suite, so that ages and dates come out the same on every run.
const QDateTime kNow(QDate(2024, 5, 6), QTime(7, 8, 9));

// Event and Reply are public and static because the archive tests below, which use another
// fixture, build their replies with them.
class CDspEventsFormatTest : public ::testing::Test {
public:
    CDspEventsFormatTest()
    {
        m_context.agentCount = 2;
        m_context.agentName = u"nt1"_s;
        m_context.windowTitle = u"Events"_s;
    }

    static eventlog::NewEvent Event()
    {
        eventlog::NewEvent event;
        // 100 seconds before the clock, in step with the default age of Reply. The two are set
        // separately: a test that passes another age leaves the record's own time as it is.
        event.timeGenerated = std::uint32_t(kNow.toSecsSinceEpoch() - 100);
        event.eventId = 7036;
        event.type = eventlog::kInformation;
        event.sourceName = "Service Control Manager";
        event.computerName = "NT1";
        return event;
    }
    // The reply of an event that age, with that record number.
    static std::unique_ptr<CDisplayDataReply> Reply(
        const eventlog::NewEvent& event, std::uint32_t age = 100, std::uint32_t number = 12)
    {
        auto made = std::make_unique<CDisplayDataReply>();
        CDisplayDataReply& reply = *made;
        // The context has two agents, so 1 is the last valid number.
        reply.connection = 1;
        reply.timeSeconds = age;
        reply.category = u"None"_s;
        reply.computer = u"nt1.example"_s;
        reply.eventLog = u"System"_s;
        reply.text = u"The service entered the running state."_s;
        reply.userName = u"NT AUTHORITY\\SYSTEM"_s;
        // The event travels as an encoded record inside the reply, beside the texts that the agent
        // has already resolved.
        const auto record = eventlog::EncodeRecord(event, number, event.timeGenerated);
        EXPECT_TRUE(record);
        reply.data.assign(record->begin(), record->end());
        return made;
    }

protected:
    // The reply of the agent's next record (numbers from 12 on).
    std::unique_ptr<CDisplayDataReply> NextReply(const eventlog::NewEvent& event, std::uint32_t age = 100)
    {
        // Counting up matters: a record with the number, time, log and agent of one already held
        // is not added, so tests that feed several events would otherwise see one.
        return Reply(event, age, m_nextRecord++);
    }
    void Feed(const CDisplayDataReply& reply) { test::Feed(m_format, m_context, reply); }
    QString Cell(int cell, int row = 0) const { return m_format.GetCellText(row, cell).toString(); }

    // Members are built in this order: the lock is held for the format's whole life, and the clock
    // exists before the format that is constructed with it.
    CellPoolLock m_lock;
    definitions::test::FixedClock m_clock { kNow };
    DspReplyContext m_context;
    CDspEventsFormat m_format { m_clock };
    std::uint32_t m_nextRecord = 12;
};

TEST_F(CDspEventsFormatTest, AnEventFillsItsEntry)
{
    Feed(*NextReply(Event()));
    ASSERT_EQ(m_format.GetRowCount(), 1);
    const std::int64_t generated = kNow.toSecsSinceEpoch() - 100;
    // Cell 9 shows NT1 from the record, not the reply's computer field, nt1.example. Cell 13 is
    // the age of 100 seconds, and cells 10 and 14 agree because the text has a single line.
    test::ExpectCellTexts(m_format, 0,
        {
            { 0, u"nt1"_s },
            { 1, u"System"_s },
            { 2, u"#BMP(193)"_s },
            { 3, LocalDateText(generated) },
            { 4, LocalTimeText(generated) },
            { 5, u"Service Control Manager"_s },
            { 6, u"None"_s },
            { 7, u"7036"_s },
            { 8, u"NT AUTHORITY\\SYSTEM"_s },
            { 9, u"NT1"_s },
            { 10, u"The service entered the running state."_s },
            { 11, u"None"_s },
            { 12, u"12"_s },
            { 13, u"00:01:40"_s },
            { 14, u"The service entered the running state."_s },
            { 15, QString() },
            { 16, u"Information"_s },
        });
    EXPECT_EQ(Cell(3), u"05/06/24"_s) << "the C locale's %x";
    const CDspEntry* entry = m_format.GetRowEntry(0);
    // Cells keep the raw number beside the shown text: the age in seconds, the event type behind
    // the picture, and the time as seconds since the epoch.
    EXPECT_EQ(entry->GetCell(13)->GetNumber(), 100u);
    EXPECT_EQ(entry->GetCell(2)->GetNumber(), 4u);
    EXPECT_EQ(entry->GetCell(3)->GetNumber(), std::uint32_t(generated));
    EXPECT_EQ(entry->GetAgent(), 1u);
}

TEST_F(CDspEventsFormatTest, TypesIdsDataAndDescriptions)
{
    struct Case {
        std::uint16_t type;
        const char* picture;
        const char* name;
    };
    // Type 0 shares the picture of type 4 but has no name of its own, and a value such as 3 that
    // is no known type gets "?" instead of a picture.
    const Case types[] = { { 0, "#BMP(193)", "<unknown>" }, { 1, "#BMP(191)", "Error" }, { 2, "#BMP(192)", "Warning" },
        { 3, "?", "<unknown>" }, { 4, "#BMP(193)", "Information" }, { 8, "#BMP(195)", "Audit Success" },
        { 16, "#BMP(194)", "Audit Failure" } };
    for (const Case& c : types) {
        eventlog::NewEvent event = Event();
        event.type = c.type;
        Feed(*NextReply(event));
        // Each new event goes to the head, so row 0 is the one just fed.
        EXPECT_EQ(Cell(2), QString::fromLatin1(c.picture)) << c.type;
        EXPECT_EQ(Cell(16), QString::fromLatin1(c.name)) << c.type;
    }

    eventlog::NewEvent event = Event();
    // The id is shown without its high bits: 0xC0000005 becomes 5.
    event.eventId = 0xC0000005u;
    event.data = std::string("\x01\xAB\xFF", 3);
    const auto made = NextReply(event);
    CDisplayDataReply& reply = *made;
    // Cell 10 shows the first line with "..." for the rest, while cell 14 keeps the whole text
    // with its line break. The cleared user name must show as n/a.
    reply.text = u"First line\r\nsecond line"_s;
    reply.userName.clear();
    Feed(reply);
    EXPECT_EQ(Cell(7), u"5"_s);
    EXPECT_EQ(Cell(11), u"3 bytes"_s);
    EXPECT_EQ(Cell(15), u"01ABFF"_s);
    EXPECT_EQ(Cell(10), u"First line..."_s);
    EXPECT_EQ(Cell(14), u"First line\r\nsecond line"_s);
    EXPECT_EQ(Cell(8), u"n/a"_s);
    const auto untold = NextReply(event);
    untold->text.clear();
    Feed(*untold);
    EXPECT_EQ(Cell(10), u"n/a"_s);
    // Seven from the type table and two after it.
    EXPECT_EQ(m_format.GetRowCount(), 9) << "every event stays";
}

TEST_F(CDspEventsFormatTest, TheRecordsNamesShowAsTheAgentWroteThem)
{
    // [ source name, computer name, as shown ]: the agent writes UTF-8; a byte
    // that is not UTF-8 shows as the Latin-1 character of its value.
    const struct {
        const char* source;
        const char* computer;
        QString shownSource;
        QString shownComputer;
    } cases[] = {
        { "Café Straße", "Bücher", u"Café Straße"_s, u"Bücher"_s },
        { "文字 😀", "東", u"文字 😀"_s, u"東"_s },
        { "Caf\xE9", "NT1", u"Café"_s, u"NT1"_s },
    };
    // Both names are read out of the encoded record, so the bytes pass through the record before
    // they are shown.
    for (const auto& c : cases) {
        eventlog::NewEvent event = Event();
        event.sourceName = c.source;
        event.computerName = c.computer;
        Feed(*NextReply(event));
        EXPECT_EQ(Cell(5), c.shownSource);
        EXPECT_EQ(Cell(9), c.shownComputer);
    }
}

TEST_F(CDspEventsFormatTest, AgesAndTheAgeLimit)
{
    // A day count appears from 86400 seconds on: 90061 is one day, one hour, one minute and one
    // second.
    const struct {
        std::uint32_t age;
        const char* text;
    } ages[] = { { 86399, "23:59:59" }, { 86400, "1 00:00:00" }, { 90061, "1 01:01:01" }, { 0, "00:00:00" } };
    for (const auto& c : ages) {
        Feed(*NextReply(Event(), c.age));
        EXPECT_EQ(Cell(13), QString::fromLatin1(c.text)) << c.age;
    }

    // The arguments are the archive option, the age limit switch and the limit in seconds.
    m_format.SetOptions(false, true, 3600);
    const int before = m_format.GetEntryCount();
    Feed(*NextReply(Event(), 3600));
    EXPECT_EQ(m_format.GetEntryCount(), before + 1) << "as old as the limit: added";
    Feed(*NextReply(Event(), 3601));
    EXPECT_EQ(m_format.GetEntryCount(), before + 1) << "a second older: dropped";

    // Ages go on with the clock.
    CDspEntry* newest = m_format.GetEntry(0);
    // The entry at the head is the one of 3600 seconds, since the one of 3601 was dropped. A
    // minute later its age is 3660 seconds, and UpdateAge rewrites the cell as well as returning
    // the number.
    m_clock.Set(kNow.addSecs(60));
    EXPECT_EQ(m_format.UpdateAge(*newest), 3660u);
    EXPECT_EQ(newest->GetCellText(13), u"01:01:00");
}

TEST_F(CDspEventsFormatTest, TrimEventsReleasesTheOldest)
{
    // The records all carry the same generated time, so only the ages given with the replies tell
    // them apart.
    for (const std::uint32_t age : { 30u, 10u, 50u, 20u, 40u })
        Feed(*NextReply(Event(), age));
    // Zero releases nothing.
    m_format.TrimEvents(0);
    EXPECT_EQ(m_format.GetEntryCount(), 5);
    m_format.TrimEvents(2);
    // Cell reads through the rows, which are rebuilt here after the trim, before the texts are
    // compared.
    m_format.RebuildRows();
    ASSERT_EQ(m_format.GetEntryCount(), 3);
    // Arrived 30, 10, 50, 20, 40 seconds old, each at the head; 50 and 40 go.
    EXPECT_EQ(Cell(13, 0), u"00:00:20"_s);
    // The survivors keep their order from the head, 20, 10 and 30: age picks what goes, not the
    // place in the list.
    EXPECT_EQ(Cell(13, 1), u"00:00:10"_s);
    EXPECT_EQ(Cell(13, 2), u"00:00:30"_s);
    m_format.TrimEvents(3);
    EXPECT_EQ(m_format.GetEntryCount(), 0);
    Feed(*NextReply(Event()));
    // Asking for more than is held empties the list without failing.
    m_format.TrimEvents(7);
    EXPECT_EQ(m_format.GetEntryCount(), 0);
    m_format.Clear();
}

TEST_F(CDspEventsFormatTest, ClearKeepsTheEvents)
{
    Feed(*NextReply(Event()));
    // Clear, unlike TrimEvents, leaves the collected events in place.
    m_format.Clear();
    EXPECT_EQ(m_format.GetEntryCount(), 1);
}

TEST_F(CDspEventsFormatTest, AnEventAlreadyHeldIsNotShownAgain)
{
    const eventlog::NewEvent event = Event();
    eventlog::NewEvent rewritten = event;
    // One second later with the same number: a cleared log starts its numbers again, so the time
    // has to be part of what identifies an event.
    rewritten.timeGenerated += 1;
    struct Case {
        const char* what;
        std::unique_ptr<CDisplayDataReply> reply;
        QString agent;
        bool shown;
    };
    Case cases[] = { { "the first", Reply(event, 100, 12), u"nt1"_s, true },
        { "the same again", Reply(event, 100, 12), u"nt1"_s, false },
        { "the next record", Reply(event, 100, 13), u"nt1"_s, true },
        { "number 12 of a cleared log", Reply(rewritten, 100, 12), u"nt1"_s, true },
        { "number 12 of another log", Reply(event, 100, 12), u"nt1"_s, true },
        { "number 12 of another agent", Reply(event, 100, 12), u"nt2"_s, true },
        // Agent names are the user's text: one that holds a marker is not
        // taken for an agent whose name is what the marker would become.
        { "number 12 of an agent named %3", Reply(event, 100, 12), u"%3"_s, true },
        { "number 12 of an agent named 12", Reply(event, 100, 12), u"12"_s, true } };
    // The index belongs to "number 12 of another log" and must follow that case if the table is
    // reordered.
    cases[4].reply->eventLog = u"Application"_s;
    int held = 0;
    for (const Case& c : cases) {
        // The connection stays 1 throughout, so it is the agent's name that makes the last three
        // cases different events.
        m_context.agentName = c.agent;
        Feed(*c.reply);
        held += c.shown ? 1 : 0;
        EXPECT_EQ(m_format.GetEntryCount(), held) << c.what;
    }
    // An entry taken and then given back would be counted as free, so zero shows that the repeat
    // was recognized before one was taken.
    EXPECT_EQ(m_format.GetFreeCount(), 0) << "no entry was taken for the repeat";
}

TEST_F(CDspEventsFormatTest, AReplyWhoseRecordDoesNotReadIsDroppedAndLogged)
{
    tw::test::LogCapture log;
    const auto lying = NextReply(Event());
    lying->data[48] = 0xFF; // the data length runs past the record
    const auto empty = NextReply(Event());
    empty->data.clear();
    const auto forged = NextReply(Event());
    // The view has agents 0 and 1, so 2 is outside it.
    forged->connection = 2;
    for (const auto* reply : { lying.get(), empty.get(), forged.get() })
        Feed(*reply);
    EXPECT_EQ(m_format.GetEntryCount(), 0);
    EXPECT_EQ(m_format.GetFreeCount(), 0) << "no entry was taken for them";
    // The log title is the window title set in the fixture's context. The reply from outside the
    // view is dropped without an entry in the log.
    const auto logged = log.WithTitle(u"Events"_s);
    ASSERT_EQ(logged.size(), 2u) << "the two replies from the view's agent";
    EXPECT_TRUE(logged[0]->GetLines().value(0).startsWith(u"An event from nt1 was dropped: its record does not read"))
        << logged[0]->GetLines().value(0).toStdString();
}

// The archive option, into the security database on SQLite.
class CDspEventsArchiveTest : public archive::test::ArchiveDatabaseFixture {
protected:
    void SetUp() override
    {
        // The base must set up the databases before the security database can be opened.
        ArchiveDatabaseFixture::SetUp();
        ASSERT_TRUE(Security().Open());
    }
};

TEST_P(CDspEventsArchiveTest, WithTheArchiveOptionEveryEventIsStored)
{
    const CellPoolLock lock;
    // The format is given the database and the name that is later expected in ARCHIVEDBY.
    CDspEventsFormat format(m_clock, { &Security(), u"admin"_s });
    DspReplyContext context;
    context.agentCount = 2;
    context.agentName = u"nt1"_s;
    // Record 11 is fed while the option is off: it is shown but not stored, and turning the option
    // on later does not store it after the fact.
    const auto unarchived = CDspEventsFormatTest::Reply(CDspEventsFormatTest::Event(), 100, 11);
    format.NewData(context, unarchived.get());
    EXPECT_EQ(Query(u"Security"_s, "SELECT COUNT(*) FROM NTEVENTLOG"), "0") << "the option is off";
    const auto reply = CDspEventsFormatTest::Reply(CDspEventsFormatTest::Event());
    reply->userName.clear();
    reply->text = u"one\r\ntwo"_s;
    format.SetOptions(true, false, 0);
    format.NewData(context, reply.get());
    // The repeat adds neither a row in the table nor an entry, so records 11 and 12 make the two
    // entries counted at the end.
    format.NewData(context, reply.get());
    // The hex is the text as UTF-16, low byte first, with a closing zero: the "\r\n" between the
    // words is stored as a single 0A00. The empty user name is archived as n/a, as it is shown.
    EXPECT_EQ(Query(u"Security"_s,
                  "SELECT MACHINENAME, LOGFILE, RECORDNUMBER, EVENTTYPE, EVENTSOURCE, EVENTCATEGORY, EVENTUSERNAME, "
                  "EVENTCOMPUTER, ARCHIVEDBY, EVENTID, "
                      + Hex("EVENTTEXT") + " FROM NTEVENTLOG"),
        "nt1.example|System|12|Information|Service Control "
        "Manager|None|n/a|NT1|admin|7036|6F006E0065000A00740077006F000000")
        << "an event sent again is archived once";
    EXPECT_EQ(format.GetEntryCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, CDspEventsArchiveTest, ::testing::Values(archive::test::Backend::Sqlite), archive::test::BackendName);

} // namespace cdsp_events_format_test
} // namespace tw::display
