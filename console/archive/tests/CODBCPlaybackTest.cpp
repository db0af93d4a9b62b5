/*
 * Runs the playback store against real databases: display snapshots are written with AddRecord,
 * then read back, listed by day and stepped through by record or by day. Raw SQL through Rows()
 * shows what was stored, or rewrites rows into the state a test needs before the store's own
 * queries meet them. A snapshot is found by user, display and time, and times come back as seconds
 * since the epoch. The fixture opens the store before each test, and the suite is repeated for
 * each backend.
 */
#include "console/archive/tests/ArchiveDatabaseFixture.h"

#include "testing/EnvironmentOverride.h"

#include <QRandomGenerator>

#include <ctime>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_playback_test {

using test::ArchiveDatabaseFixture;
using test::Backend;

class PlaybackTest : public ArchiveDatabaseFixture {
protected:
    void SetUp() override
    {
        ArchiveDatabaseFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so it has to be asked
        // for here; otherwise the store would be opened for a backend that is not being tested.
        if (!IsSkipped()) {
            ASSERT_TRUE(Playback().Open());
        }
    }
    std::string Rows(const std::string& sql) { return Query(u"Playback"_s, sql); }
};

// Local time in May 2024, the month the day numbers in these tests refer to.
QDateTime at(int day, int hour, int minute, int second)
{
    return QDateTime(QDate(2024, 5, day), QTime(hour, minute, second));
}

qint64 seconds(const QDateTime& time)
{
    return time.toSecsSinceEpoch();
}

TEST_P(PlaybackTest, SnapshotsAreStoredWithTheirHeaderBytes)
{
    ASSERT_TRUE(Playback().AddRecord(u"admin"_s, u"Disks"_s, at(6, 7, 8, 9), { u"ab"_s, u"c"_s }));
    ASSERT_TRUE(Playback().AddRecord(u"admin"_s, u"Empty"_s, at(6, 7, 8, 9), {}));
    QStringList many;
    for (int line = 0; line < 200; ++line) {
        many.append(u"the same line of a display"_s);
    }
    // 300 characters are more than DATA_USER holds, and 200 equal lines are enough to make the
    // store choose the compressed form.
    ASSERT_TRUE(Playback().AddRecord(QString(300, u'u'), u"Long"_s, at(6, 7, 8, 9), many));
    // The first byte is the packing (00 for raw), the second the format (01). The lines follow as
    // little-endian UTF-16, each with its own NUL: 6100 6200 0000 is "ab" and 6300 0000 is "c". A
    // snapshot without lines is the two header bytes alone.
    EXPECT_EQ(Rows("SELECT " + Hex("DATA_DATA") + " FROM PLAYBACK_V1 WHERE DATA_DISPLAY = 'Disks'"),
        "000161006200000063000000");
    EXPECT_EQ(Rows("SELECT " + Hex("DATA_DATA") + " FROM PLAYBACK_V1 WHERE DATA_DISPLAY = 'Empty'"), "0001");
    // Twenty hex digits are the first ten bytes. Packing 01 marks compressed lines, and 302A0000
    // is their unpacked size, 0x2A30 or 10800: 200 lines of 26 characters and a NUL, at two bytes
    // each. The user name was cut from 300 to 255 characters.
    EXPECT_EQ(Rows("SELECT substr(" + Hex("DATA_DATA")
                  + ", 1, 20), length(DATA_USER) FROM PLAYBACK_V1 WHERE "
                    "DATA_DISPLAY = 'Long'"),
        "0101302A00002A5A6970|255");
    QStringList lines;
    ASSERT_TRUE(Playback().GetRecordData(QString(255, u'u'), u"Long"_s, at(6, 7, 8, 9), lines));
    EXPECT_EQ(lines, many);
    // The list still holds the 200 lines of the read before, so an empty result proves that a read
    // replaces the list instead of adding to it.
    ASSERT_TRUE(Playback().GetRecordData(u"admin"_s, u"Empty"_s, at(6, 7, 8, 9), lines));
    EXPECT_TRUE(lines.isEmpty());
    ASSERT_TRUE(Playback().GetRecordData(u"admin"_s, u"Disks"_s, at(6, 7, 8, 9), lines));
    EXPECT_EQ(lines, QStringList({ u"ab"_s, u"c"_s }));
    // One second off is a different snapshot; the read does not fall back to the nearest one.
    EXPECT_FALSE(Playback().GetRecordData(u"admin"_s, u"Disks"_s, at(6, 7, 8, 10), lines));
}

// A snapshot packed in a form this console does not know (a later payload
// format or packing) or whose compressed lines do not unpack is not read as
// a snapshot without lines: the read fails with an error entry, and the row
// stays as it is.
TEST_P(PlaybackTest, SnapshotsPackedInAnUnknownFormAreRefused)
{
    const struct {
        const char* display;
        std::string bytes; // DATA_DATA as hex
    } cases[] = {
        { "Later format", "0002610062000000" },
        { "Later packing", "0201610062000000" },
        { "Later format, no lines", "0002" },
        { "Damaged", "0101DEADBEEF" },
    };
    for (const auto& each : cases) {
        // PostgreSQL takes binary data through decode(), SQLite as an X'...' literal.
        const std::string bytes = IsPostgres() ? "decode('" + each.bytes + "', 'hex')" : "X'" + each.bytes + "'";
        ASSERT_TRUE(Playback().AddRecord(u"admin"_s, QString::fromLatin1(each.display), at(6, 7, 8, 9), { u"x"_s }));
        // The row is first written normally so that its names and time are valid, then just the
        // payload is swapped; a failed read can therefore only come from the bytes.
        Rows("UPDATE PLAYBACK_V1 SET DATA_DATA = " + bytes + " WHERE DATA_DISPLAY = '" + each.display + "'");
        // Entries add up over the cases, so each case compares with the count taken right before
        // its read.
        const int logged = Logged(u"Display Playback"_s);
        // The old line shows that a refused read empties the caller's list, so stale lines cannot
        // be shown as the snapshot.
        QStringList lines { u"left over"_s };
        EXPECT_FALSE(Playback().GetRecordData(u"admin"_s, QString::fromLatin1(each.display), at(6, 7, 8, 9), lines))
            << each.display;
        EXPECT_TRUE(lines.isEmpty()) << each.display;
        EXPECT_EQ(Logged(u"Display Playback"_s), logged + 1) << each.display;
        EXPECT_EQ(Rows("SELECT " + Hex("DATA_DATA") + " FROM PLAYBACK_V1 WHERE DATA_DISPLAY = '" + each.display + "'"),
            each.bytes);
    }
}

TEST_P(PlaybackTest, NamesCutToTheirColumnsKeepEveryCharacterWhole)
{
    for (const auto& [name, stored] : test::ColumnCuts()) {
        ASSERT_TRUE(Playback().AddRecord(name, name, at(6, 7, 8, 9), { u"x"_s }));
        EXPECT_EQ(Rows("SELECT DATA_USER, DATA_DISPLAY FROM PLAYBACK_V1"), stored + "|" + stored) << stored;
        // The SELECT above has no WHERE, so the table must be empty again before the next name is
        // stored.
        Rows("DELETE FROM PLAYBACK_V1");
    }
}

// A name longer than its column is stored cut; every lookup by the full
// name finds it again.
TEST_P(PlaybackTest, NamesLongerThanTheirColumnsAreFoundByTheirFullText)
{
    for (const auto& [name, stored] : test::ColumnCuts()) {
        // The names are long, so a failure is labelled with the last five characters alone.
        SCOPED_TRACE(name.right(5).toStdString());
        const QDateTime time = at(6, 7, 8, 9);
        ASSERT_TRUE(Playback().AddRecord(name, name, time, { u"x"_s }));
        QStringList lines;
        // The lookup has to cut the name just as AddRecord did; comparing the full text with the
        // stored one would find nothing.
        EXPECT_TRUE(Playback().GetRecordData(name, name, time, lines));
        EXPECT_EQ(lines, QStringList({ u"x"_s }));
        qint64 first = 0;
        qint64 last = 0;
        // With one row in the table, the range starts and ends at the same second.
        ASSERT_TRUE(Playback().GetTimeRange(name, name, first, last));
        EXPECT_EQ(first, seconds(time));
        EXPECT_EQ(last, seconds(time));
        int count = 0;
        QList<quint32> times;
        ASSERT_TRUE(Playback().ListDayRecords(name, name, time.date(), count, times));
        EXPECT_EQ(count, 1);
        qint64 found = 0;
        EXPECT_TRUE(Playback().GetFirstOfDay(name, name, time.date(), found));
        EXPECT_EQ(found, seconds(time));
        Rows("DELETE FROM PLAYBACK_V1");
    }
}

TEST_P(PlaybackTest, DaysAndRecordsAreWalkedInTimeOrder)
{
    // The apostrophe would end a quoted SQL text early if a query were put together from the bare
    // name.
    const QString user = u"o'neil"_s;
    const QString display = u"Disks"_s;
    // The times go in out of order and 12:00:00 on the 6th goes in twice, so sorted results must
    // come from the queries and not from the order of insertion.
    for (const QDateTime& time :
        { at(6, 12, 0, 0), at(6, 0, 0, 0), at(5, 23, 59, 59), at(8, 9, 0, 0), at(6, 12, 0, 0), at(6, 23, 59, 59) }) {
        ASSERT_TRUE(Playback().AddRecord(user, display, time, { time.toString() }));
    }
    qint64 time = 0;
    qint64 last = 0;
    ASSERT_TRUE(Playback().GetTimeRange(user, display, time, last));
    EXPECT_EQ(time, seconds(at(5, 23, 59, 59)));
    EXPECT_EQ(last, seconds(at(8, 9, 0, 0)));

    int count = 0;
    QList<quint32> times;
    ASSERT_TRUE(Playback().ListDayRecords(user, display, QDate(2024, 5, 6), count, times));
    // Of the six rows, the 6th holds 00:00:00, 12:00:00 twice and 23:59:59. Both edges of the day
    // count as part of it, while 23:59:59 on the 5th stays out.
    EXPECT_EQ(count, 4) << "equal times are both kept";
    EXPECT_EQ(times.value(0), seconds(at(6, 0, 0, 0)));
    EXPECT_EQ(times.value(3), seconds(at(6, 23, 59, 59)));

    struct Case {
        const char* name;
        // The three day queries share this signature, so a member pointer lets one table of cases
        // drive them.
        bool (CODBCPlayback::*query)(const QString&, const QString&, const QDate&, qint64&);
        QDate day;
        bool found;
        QDateTime time;
    };
    // The given day need not hold a snapshot: the step from the empty 7th reaches the 8th, and the
    // one from the 4th reaches the first snapshot. Going forward yields the earliest time of the
    // day reached, going back the latest, as 23:59:59 on the 6th shows.
    const std::vector<Case> cases = {
        { "first of a day", &CODBCPlayback::GetFirstOfDay, QDate(2024, 5, 6), true, at(6, 0, 0, 0) },
        { "next day after a day ending at 23:59:59", &CODBCPlayback::GetNextDay, QDate(2024, 5, 5), true,
            at(6, 0, 0, 0) },
        { "next day passes the day's last second", &CODBCPlayback::GetNextDay, QDate(2024, 5, 6), true,
            at(8, 9, 0, 0) },
        { "next day from a day before the first", &CODBCPlayback::GetNextDay, QDate(2024, 5, 4), true,
            at(5, 23, 59, 59) },
        { "next day", &CODBCPlayback::GetNextDay, QDate(2024, 5, 7), true, at(8, 9, 0, 0) },
        { "previous day", &CODBCPlayback::GetPreviousDay, QDate(2024, 5, 8), true, at(6, 23, 59, 59) },
        { "nothing before", &CODBCPlayback::GetPreviousDay, QDate(2024, 5, 5), false, {} },
        { "nothing after", &CODBCPlayback::GetNextDay, QDate(2024, 5, 8), false, {} },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Cleared so that the result of the case before cannot pass for this one.
        time = 0;
        EXPECT_EQ((Playback().*test.query)(user, display, test.day, time), test.found);
        if (test.found) {
            EXPECT_EQ(time, seconds(test.time));
        }
    }
    ASSERT_TRUE(Playback().GetNextRecord(user, display, at(6, 0, 0, 0), time));
    EXPECT_EQ(time, seconds(at(6, 12, 0, 0)));
    // Stepping by record crosses midnight: the one before 00:00:00 on the 6th is the last second
    // of the 5th.
    ASSERT_TRUE(Playback().GetPreviousRecord(user, display, at(6, 0, 0, 0), time));
    EXPECT_EQ(time, seconds(at(5, 23, 59, 59)));
    EXPECT_FALSE(Playback().GetNextRecord(user, display, at(8, 9, 0, 0), time));

    QStringList users;
    QStringList displays;
    ASSERT_TRUE(Playback().ListDisplays(users, displays));
    EXPECT_EQ(users, QStringList({ user }));
    // An unknown user is no failure here: the call succeeds with both ends at 0. The old value in
    // last shows that the zero is really written.
    ASSERT_TRUE(Playback().GetTimeRange(u"nobody"_s, display, time, last));
    EXPECT_EQ(time, 0);
    EXPECT_EQ(last, 0);
    // Finding nothing is an ordinary answer and leaves no error entry, and neither did the
    // apostrophe.
    EXPECT_EQ(Logged(u"ODBC Error"_s), 0);
}

// A snapshot whose time holds a fraction of a second, as a console that
// keeps the clock's milliseconds writes it into a shared database, belongs
// to its day and to its second: listed with the day even in the day's last
// second, read back by its whole second, and passed by the step to the next
// snapshot from that second.
TEST_P(PlaybackTest, SnapshotsWithAFractionOfASecondBelongToTheirDayAndSecond)
{
    const QString user = u"admin"_s;
    const QString display = u"Disks"_s;
    // Midnight of the 7th is the neighbour that a fraction in the last second of the 6th must not
    // be mixed up with.
    for (const QDateTime& time : { at(6, 12, 0, 0), at(6, 23, 59, 59), at(7, 0, 0, 0) }) {
        ASSERT_TRUE(Playback().AddRecord(user, display, time, { time.toString(Qt::ISODate) }));
    }
    // SQLite keeps the times as texts, with the milliseconds the driver wrote.
    const std::string whole = IsPostgres() ? "" : ".000";
    for (const auto& [second, fraction] :
        { std::pair { "2024-05-06 12:00:00", ".250" }, { "2024-05-06 23:59:59", ".500" } }) {
        // SQLite compares these times as texts, so the WHERE must include the .000 or it would
        // match no row.
        Rows(std::string("UPDATE PLAYBACK_V1 SET DATA_TIME = '") + second + fraction + "' WHERE DATA_TIME = '" + second
            + whole + "'");
    }
    // The two are 23:59:59.500 and midnight of the 7th.
    ASSERT_EQ(Rows("SELECT count(*) FROM PLAYBACK_V1 WHERE DATA_TIME > '2024-05-06 23:59:59'"), "2");

    int count = 0;
    QList<quint32> times;
    ASSERT_TRUE(Playback().ListDayRecords(user, display, QDate(2024, 5, 6), count, times));
    EXPECT_EQ(count, 2);
    // The listed times are cut to whole seconds, not rounded: 23:59:59.500 rounded up would land
    // on the 7th.
    EXPECT_EQ(times, QList<quint32>({ quint32(seconds(at(6, 12, 0, 0))), quint32(seconds(at(6, 23, 59, 59))) }));
    ASSERT_TRUE(Playback().ListDayRecords(user, display, QDate(2024, 5, 7), count, times));
    EXPECT_EQ(count, 1) << "the next day starts at its midnight";

    QStringList lines;
    EXPECT_TRUE(Playback().GetRecordData(user, display, at(6, 23, 59, 59), lines));
    EXPECT_EQ(lines, QStringList({ at(6, 23, 59, 59).toString(Qt::ISODate) }));

    qint64 time = 0;
    ASSERT_TRUE(Playback().GetNextRecord(user, display, at(6, 12, 0, 0), time));
    EXPECT_EQ(time, seconds(at(6, 23, 59, 59)));
    // Asking for times later than 23:59:59 would return the .500 row again and the step would
    // never move on; the search has to start at the next whole second.
    ASSERT_TRUE(Playback().GetNextRecord(user, display, at(6, 23, 59, 59), time));
    EXPECT_EQ(time, seconds(at(7, 0, 0, 0)));
    ASSERT_TRUE(Playback().GetPreviousRecord(user, display, at(6, 23, 59, 59), time));
    EXPECT_EQ(time, seconds(at(6, 12, 0, 0)));
    EXPECT_EQ(Logged(u"ODBC Error"_s), 0);
}

// Snapshot times are the local clock's: on the day Berlin's clocks went back
// at 03:00 (27 October 2024), the step from 02:59:59 goes on to the clock's
// next second, never back into the hour that came twice.
TEST_P(PlaybackTest, TheNextSnapshotFollowsTheClockWhenItGoesBack)
{
    {
        // The inner block ends the override before the last tzset(), which makes the C library
        // read the zone again for the tests that follow.
        testsupport::EnvironmentOverride zone;
        zone.set("TZ", "Europe/Berlin");
        ::tzset();
        const QDate autumn(2024, 10, 27);
        const auto stamp
            = [&](int hour, int minute, int second) { return QDateTime(autumn, QTime(hour, minute, second)); };
        for (const QDateTime& time : { stamp(2, 30, 0), stamp(2, 59, 59), stamp(3, 30, 0) }) {
            ASSERT_TRUE(Playback().AddRecord(u"admin"_s, u"Disks"_s, time, { time.toString(Qt::ISODate) }));
        }
        qint64 time = 0;
        // Counted in elapsed time, one second after the first 02:59:59 is 02:00:00 again, and a
        // search from there would find 02:30:00. The step has to add its second to the clock
        // reading, giving 03:00:00 and so the 03:30:00 row.
        ASSERT_TRUE(Playback().GetNextRecord(u"admin"_s, u"Disks"_s, stamp(2, 59, 59), time));
        EXPECT_EQ(time, seconds(stamp(3, 30, 0)));
        QStringList lines;
        ASSERT_TRUE(Playback().GetRecordData(u"admin"_s, u"Disks"_s, stamp(2, 59, 59), lines));
        EXPECT_EQ(lines, QStringList({ stamp(2, 59, 59).toString(Qt::ISODate) }));
        int count = 0;
        QList<quint32> times;
        ASSERT_TRUE(Playback().ListDayRecords(u"admin"_s, u"Disks"_s, autumn, count, times));
        EXPECT_EQ(count, 3);
    }
    ::tzset();
}

// Each test above runs once per backend, and BackendName supplies the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Backends, PlaybackTest,
    testing::Values(Backend::Sqlite, Backend::Postgres, Backend::PostgresAnsi), test::BackendName);

} // namespace codbc_playback_test
} // namespace tw::archive
