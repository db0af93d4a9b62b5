#include "console/archive/tests/ArchiveDatabaseFixture.h"

#include "testing/EnvironmentOverride.h"

#include <ctime>
#include <limits>

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_archive_trending_test {

using test::ArchiveDatabaseFixture;
using test::Backend;

constexpr double kLargest = std::numeric_limits<double>::max();

class TrendingTest : public ArchiveDatabaseFixture {
protected:
    void SetUp() override
    {
        ArchiveDatabaseFixture::SetUp();
        if (!IsSkipped()) {
            ASSERT_TRUE(Archive().Open());
        }
    }
    bool Add(double value, const QDateTime& time, bool replace = false, const QString& display = u"Disks"_s)
    {
        return Archive().AddTrendingData(display, u"C:"_s, u"Used"_s, value, time, replace);
    }
    std::string Data() { return Query(u"Archive"_s, "SELECT " + Hex("TRENDINGDATA") + " FROM TRENDING_EX"); }
    std::string Sizes()
    {
        return Query(u"Archive"_s, "SELECT length(TRENDINGDATA) FROM TRENDING_EX ORDER BY TRENDINGBASE");
    }
    QStringList Values(int mode, int mask = 0x7F, double upper = kLargest, double lower = 0)
    {
        QList<qint64> times;
        QStringList values;
        EXPECT_TRUE(Archive().GetTrendingData(u"Disks"_s, u"C:"_s, u"Used"_s, upper, lower, mode, mask, times, values));
        m_times = times;
        return values;
    }
    QList<qint64> m_times;
};

QDateTime at(int hour, int minute, int second, QDate day = QDate(2024, 5, 6))
{
    return QDateTime(day, QTime(hour, minute, second));
}

TEST_P(TrendingTest, AFirstSampleMakesADayRowOf24Slots)
{
    ASSERT_TRUE(Add(1.5, at(10, 0, 0)));
    // 36000 seconds, the double 1.5, 23 free slots.
    EXPECT_EQ(Data(), "A08C0000000000000000F83F" + std::string(276 * 2, '0'));
    EXPECT_EQ(
        Query(u"Archive"_s, "SELECT TRENDINGDISPLAY, TRENDINGKEY, TRENDINGFLD FROM TRENDING_EX"), "Disks|C:|Used");
}

TEST_P(TrendingTest, SamplesAreDroppedMergedAndGrowTheRow)
{
    struct Case {
        const char* name;
        std::vector<std::pair<QDateTime, double>> samples;
        QStringList values;
    };
    const std::vector<Case> cases = {
        { "the first two are stored, then one within a minute of the last is dropped",
            { { at(10, 0, 0), 1 }, { at(10, 0, 30), 2 }, { at(10, 1, 0), 3 }, { at(10, 1, 30), 4 } },
            { u"1.000000"_s, u"2.000000"_s, u"4.000000"_s } },
        { "three equal values a minute apart end with the last time",
            { { at(10, 0, 0), 5 }, { at(10, 1, 0), 5 }, { at(10, 2, 0), 5 } }, { u"5.000000"_s, u"5.000000"_s } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Archive().DeleteTrendingData(u"Disks"_s, u"Used"_s, u"C:"_s);
        for (const auto& [time, value] : test.samples) {
            EXPECT_TRUE(Add(value, time));
        }
        EXPECT_EQ(Values(0), test.values);
    }
    EXPECT_EQ(m_times.value(1) - m_times.value(0), 120) << "the merged slot holds the third sample's time";

    Archive().DeleteTrendingData(u"Disks"_s, u"Used"_s, u"C:"_s);
    for (int sample = 0; sample < 24; ++sample) {
        ASSERT_TRUE(Add(sample + 1, at(1, sample, 0)));
    }
    EXPECT_EQ(Sizes(), "288");
    ASSERT_TRUE(Add(100, at(2, 0, 0)));
    EXPECT_EQ(Sizes(), "576");
    EXPECT_EQ(Values(0).size(), 25);
}

// A row whose slots are all taken still has a last sample: the next one is
// dropped or merged by it as in a row with room, not stored in new slots.
TEST_P(TrendingTest, AFullRowDropsAndMergesByItsLastSample)
{
    struct Case {
        const char* name;
        double lastTwo; // the values of the 23rd and 24th samples
        std::pair<QDateTime, double> next;
        const char* sizes;
        int values;
        qint64 lastTime; // seconds after the first sample
    };
    const Case cases[] = {
        { "one within a minute of the last is dropped", 30, { at(1, 23, 30), 40 }, "288", 24, 23 * 60 },
        { "an equal value a minute on moves the last time", 30, { at(1, 25, 0), 30 }, "288", 24, 25 * 60 },
        { "another value a minute on takes a new slot", 30, { at(1, 25, 0), 40 }, "576", 25, 25 * 60 },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Archive().DeleteTrendingData(u"Disks"_s, u"Used"_s, u"C:"_s);
        for (int sample = 0; sample < 24; ++sample) {
            ASSERT_TRUE(Add(sample < 22 ? sample + 1 : test.lastTwo, at(1, sample, 0)));
        }
        ASSERT_EQ(Sizes(), "288");
        EXPECT_TRUE(Add(test.next.second, test.next.first));
        EXPECT_EQ(Sizes(), test.sizes);
        EXPECT_EQ(Values(0).size(), test.values);
        EXPECT_EQ(m_times.value(m_times.size() - 1) - m_times.value(0), test.lastTime);
    }
}

TEST_P(TrendingTest, ReplacingADayKeepsOnlyTheNewSample)
{
    ASSERT_TRUE(Add(1, at(10, 0, 0)));
    ASSERT_TRUE(Add(2, at(10, 5, 0)));
    ASSERT_TRUE(Add(7, at(0, 0, 0), true));
    EXPECT_EQ(Values(0), QStringList({ u"7.000000"_s }));
    EXPECT_EQ(Sizes(), "288");
}

// The database refuses the new row of a replaced day (a trigger stands in
// for a full disk or a broken constraint): the day keeps its old samples,
// and the connection commits what comes after.
TEST_P(TrendingTest, AReplaceWhoseNewRowIsRefusedKeepsTheDay)
{
    ASSERT_TRUE(Add(1, at(10, 0, 0)));
    ASSERT_TRUE(Add(2, at(10, 5, 0)));
    const std::string refuse = IsPostgres()
        ? "CREATE FUNCTION refuse_rows() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused'; "
          "END$$; CREATE TRIGGER refuse_rows BEFORE INSERT ON TRENDING_EX FOR EACH ROW EXECUTE FUNCTION refuse_rows()"
        : "CREATE TRIGGER refuse_rows BEFORE INSERT ON TRENDING_EX BEGIN SELECT RAISE(ABORT, 'refused'); END";
    Query(u"Archive"_s, refuse);
    EXPECT_FALSE(Add(7, at(11, 0, 0), true));
    EXPECT_EQ(Logged(u"ODBC Error"_s), 1);
    EXPECT_EQ(Values(0), QStringList({ u"1.000000"_s, u"2.000000"_s }));
    Query(u"Archive"_s, IsPostgres() ? "DROP TRIGGER refuse_rows ON TRENDING_EX" : "DROP TRIGGER refuse_rows");
    ASSERT_TRUE(Add(3, at(12, 0, 0)));
    EXPECT_EQ(Query(u"Archive"_s, "SELECT count(*) FROM TRENDING_EX"), "1");
    EXPECT_EQ(Values(0), QStringList({ u"1.000000"_s, u"2.000000"_s, u"3.000000"_s }));
    EXPECT_EQ(Data().substr(2 * 24, 24), "C0A800000000000000000840")
        << "the sample after the refusal is committed for other connections";
    ASSERT_TRUE(Add(9, at(13, 0, 0), true));
    EXPECT_EQ(Values(0), QStringList({ u"9.000000"_s }));
}

// The server ends the archive's connection in the middle of a replace (a
// trigger ends its own session, once or every time): the archive connects
// again and replaces the day once more on the new connection, so the day
// ends with one row, holding the new sample, or, when every try is cut,
// keeps its old samples.
struct CutCase {
    const char* name;
    const char* statement; // the one the connection is cut in
    bool everyTime;
    bool stored;
    QStringList values;
};

TEST_P(TrendingTest, AReplaceWhoseConnectionIsCutLeavesOneRow)
{
    if (!IsPostgres())
        GTEST_SKIP() << "a SQLite database has no server to lose";
    const CutCase cases[] = {
        { "cut in the delete", "DELETE", false, true, { u"7.000000"_s } },
        { "cut in the insert", "INSERT", false, true, { u"7.000000"_s } },
        { "every insert cut", "INSERT", true, false, { u"1.000000"_s, u"2.000000"_s } },
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        Archive().DeleteTrendingData(u"Disks"_s, u"Used"_s, u"C:"_s);
        ASSERT_TRUE(Add(1, at(10, 0, 0)));
        ASSERT_TRUE(Add(2, at(10, 5, 0)));
        // The sequence counts the cuts outside every transaction.
        Query(u"Archive"_s,
            std::string("CREATE SEQUENCE cuts; CREATE FUNCTION cut_connection() RETURNS trigger LANGUAGE plpgsql AS "
                        "$$BEGIN IF ")
                + (c.everyTime ? "true" : "nextval('cuts') = 1")
                + " THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF; RETURN NULL; END$$; "
                  "CREATE TRIGGER cut_connection BEFORE "
                + c.statement + " ON TRENDING_EX FOR EACH STATEMENT EXECUTE FUNCTION cut_connection()");
        EXPECT_EQ(Add(7, at(11, 0, 0), true), c.stored);
        Query(u"Archive"_s,
            "DROP TRIGGER cut_connection ON TRENDING_EX; DROP FUNCTION cut_connection(); DROP SEQUENCE cuts");
        EXPECT_EQ(Query(u"Archive"_s, "SELECT count(*) FROM TRENDING_EX"), "1");
        EXPECT_EQ(Values(0), c.values);
        ASSERT_TRUE(Add(3, at(12, 0, 0)));
        EXPECT_EQ(Values(0).size(), c.values.size() + 1) << "the connection commits what comes after";
    }
}

TEST_P(TrendingTest, ValuesComeBackAsTextsThatReadAsTheStoredNumbers)
{
    // Six decimals show 0.0000004 as nothing and 0.1 + 0.2 as 0.3.
    const double samples[] = { 0.0000004, 0.1 + 0.2, 1234.56789012345, -0.0000015, 2.5 };
    int minute = 0;
    for (const double sample : samples) {
        ASSERT_TRUE(Add(sample, at(9, minute, 0)));
        minute += 2;
    }
    const QStringList values = Values(0);
    ASSERT_EQ(values.size(), qsizetype(std::size(samples)));
    for (qsizetype index = 0; index < values.size(); ++index)
        EXPECT_EQ(values[index].toDouble(), samples[index]) << values[index].toStdString();
    EXPECT_EQ(values.last(), u"2.500000"_s) << "a value six decimals show whole keeps their form";
    const QStringList means = Values(1);
    ASSERT_EQ(means.size(), 1);
    EXPECT_EQ(means[0].toDouble(), (((((0.0000004 + (0.1 + 0.2)) + 1234.56789012345) + -0.0000015) + 2.5) / 5));
}

TEST_P(TrendingTest, ADisplayTitleWithAQuoteFindsItsDayRow)
{
    ASSERT_TRUE(Add(1, at(10, 0, 0), false, u"Bob's disks"_s));
    ASSERT_TRUE(Add(2, at(10, 5, 0), false, u"Bob's disks"_s));
    EXPECT_EQ(Query(u"Archive"_s, "SELECT COUNT(*) FROM TRENDING_EX"), "1");
    QList<qint64> times;
    QStringList values;
    ASSERT_TRUE(Archive().GetTrendingData(u"Bob's disks"_s, u"C:"_s, u"Used"_s, kLargest, 0, 0, 0x7F, times, values));
    EXPECT_EQ(values, QStringList({ u"1.000000"_s, u"2.000000"_s }));
}

TEST_P(TrendingTest, ModesBoundsDayMaskAndYearWindow)
{
    // 2024-05-05 is a Sunday, 05-06 a Monday, 05-07 a Tuesday.
    for (const auto& [day, values] : std::vector<std::pair<QDate, std::vector<double>>> {
             { QDate(2024, 5, 5), { 1, 2, 6 } }, { QDate(2024, 5, 6), { -3, -1 } }, { QDate(2024, 5, 7), { 4 } },
             { QDate(1995, 5, 1), { 9 } }, { QDate(2027, 1, 4), { 9 } } }) {
        int minute = 0;
        for (const double value : values) {
            ASSERT_TRUE(Add(value, at(8, minute, 0, day)));
            minute += 2;
        }
    }
    struct Case {
        const char* name;
        int mode;
        int mask;
        double upper;
        double lower;
        QStringList values;
    };
    const std::vector<Case> cases = {
        { "every sample of the window", 0, 0x7F, kLargest, 0,
            { u"1.000000"_s, u"2.000000"_s, u"6.000000"_s, u"-3.000000"_s, u"-1.000000"_s, u"4.000000"_s } },
        { "day means", 1, 0x7F, kLargest, 0, { u"3.000000"_s, u"-2.000000"_s, u"4.000000"_s } },
        { "day minimums", 2, 0x7F, kLargest, 0, { u"1.000000"_s, u"-3.000000"_s, u"4.000000"_s } },
        { "day maximums from the lowest double", 3, 0x7F, kLargest, 0,
            { u"6.000000"_s, u"-1.000000"_s, u"4.000000"_s } },
        { "Mondays and Sundays", 0, 0x41, kLargest, 0,
            { u"1.000000"_s, u"2.000000"_s, u"6.000000"_s, u"-3.000000"_s, u"-1.000000"_s } },
        { "below 5 and above 1", 0, 0x7F, 5, 1, { u"2.000000"_s, u"4.000000"_s } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Values(test.mode, test.mask, test.upper, test.lower), test.values);
    }
    Values(1);
    EXPECT_EQ(m_times.value(0), QDateTime(QDate(2024, 5, 5), QTime(0, 0)).toSecsSinceEpoch());
    // The window ends two years after the clock's year.
    m_clock.Set(QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(Values(1).size(), 4);
}

TEST_P(TrendingTest, SamplesOfADaylightSavingDayComeBackAtTheirOwnTimes)
{
    // Berlin's clocks went forward at 02:00 on 31 March 2024 and back at 03:00
    // on 27 October, when 02:30 came twice.
    {
        testsupport::EnvironmentOverride zone;
        zone.set("TZ", "Europe/Berlin");
        ::tzset();
        const QDate spring(2024, 3, 31);
        const QDate autumn(2024, 10, 27);
        const qint64 firstHalfPast2 = at(2, 30, 0, autumn).toSecsSinceEpoch();
        for (const auto& [day, times] : std::vector<std::pair<QDate, QList<qint64>>> {
                 { spring, { at(1, 0, 0, spring).toSecsSinceEpoch(), at(12, 0, 0, spring).toSecsSinceEpoch() } },
                 { autumn,
                     { at(1, 0, 0, autumn).toSecsSinceEpoch(), firstHalfPast2, firstHalfPast2 + 3600,
                         at(12, 0, 0, autumn).toSecsSinceEpoch() } } }) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
            Archive().DeleteTrendingData(u"Disks"_s, u"Used"_s, u"C:"_s);
            QStringList values;
            for (const qint64 time : times) {
                EXPECT_TRUE(Add(double(values.size() + 1), QDateTime::fromSecsSinceEpoch(time)));
                values.append(QString::asprintf("%d.000000", int(values.size() + 1)));
            }
            EXPECT_EQ(Values(0), values);
            EXPECT_EQ(m_times, times);
            Values(1);
            EXPECT_EQ(m_times, QList<qint64>({ at(0, 0, 0, day).toSecsSinceEpoch() }));
        }
    }
    ::tzset();
}

// A sample of 0 taken at the day's midnight (second 0) is the day's first
// sample: it is kept when later samples follow and counts in the day's
// average and minimum. Readers that take a slot of second 0 and value 0 for
// a free one still pass it over.
TEST_P(TrendingTest, AZeroSampleAtMidnightIsTheDaysFirstSample)
{
    ASSERT_TRUE(Add(0, at(0, 0, 0)));
    ASSERT_TRUE(Add(4, at(0, 5, 0)));
    ASSERT_TRUE(Add(8, at(0, 10, 0)));
    EXPECT_EQ(Values(0), QStringList({ u"0.000000"_s, u"4.000000"_s, u"8.000000"_s }));
    EXPECT_EQ(m_times,
        QList<qint64>(
            { at(0, 0, 0).toSecsSinceEpoch(), at(0, 5, 0).toSecsSinceEpoch(), at(0, 10, 0).toSecsSinceEpoch() }));
    EXPECT_EQ(Values(1), QStringList({ u"4.000000"_s }));
    EXPECT_EQ(Values(2), QStringList({ u"0.000000"_s }));
    // Second 0 with the value's sign bit, so that the slot is not all zero.
    EXPECT_EQ(Data().substr(0, 24), "000000000000000000000080");
}

// A damaged day row whose last sample holds a time past the day (up to the
// largest the slot can hold) refuses a new sample as one within a minute of
// it, whatever that time: the spacing is not worked out in the slot's 32 bits,
// where the last minute before the largest would wrap to the day's start.
TEST_P(TrendingTest, ASampleAfterADamagedLastTimeIsDroppedAsAnyOtherWithinAMinute)
{
    const std::string first = "A08C0000000000000000F03F"; // 10:00:00, 1.0
    const std::string two = "0000000000000040"; // 2.0
    for (const char* seconds : { "A0860100", "C4FFFFFF", "FFFFFFFF" }) { // 100000, 4294967236, 4294967295
        SCOPED_TRACE(seconds);
        Archive().DeleteTrendingData(u"Disks"_s, u"Used"_s, u"C:"_s);
        ASSERT_TRUE(Add(1, at(10, 0, 0)));
        ASSERT_TRUE(Add(2, at(10, 5, 0)));
        const std::string stored = first + seconds + two + std::string(22 * 24, '0');
        const std::string bytes = IsPostgres() ? "decode('" + stored + "', 'hex')" : "X'" + stored + "'";
        Query(u"Archive"_s, "UPDATE TRENDING_EX SET TRENDINGDATA = " + bytes);
        ASSERT_EQ(Data(), stored);
        EXPECT_TRUE(Add(3, at(11, 0, 0)));
        EXPECT_EQ(Data(), stored);
    }
}

TEST_P(TrendingTest, KeysAreListedAndDeleted)
{
    ASSERT_TRUE(Add(1, at(10, 0, 0)));
    ASSERT_TRUE(Add(1, at(10, 0, 0, QDate(2024, 5, 7))));
    ASSERT_TRUE(Archive().AddTrendingData(u"Apps"_s, u"x"_s, u"Count"_s, 2, at(9, 0, 0), false));
    QStringList displays;
    QStringList keys;
    QStringList fields;
    QList<qint64> days;
    ASSERT_TRUE(Archive().ListTrendingKeys(displays, keys, fields, days));
    EXPECT_EQ(displays, QStringList({ u"Apps"_s, u"Disks"_s, u"Disks"_s }));
    EXPECT_EQ(fields, QStringList({ u"Count"_s, u"Used"_s, u"Used"_s }));
    EXPECT_EQ(days.value(2), QDateTime(QDate(2024, 5, 7), QTime(0, 0)).toSecsSinceEpoch());
    ASSERT_TRUE(Archive().DeleteTrendingData(u"Disks"_s, u"Used"_s, u"C:"_s));
    ASSERT_TRUE(Archive().ListTrendingKeys(displays, keys, fields, days));
    EXPECT_EQ(displays, QStringList({ u"Apps"_s }));
}

// The keys come in the order of their names' characters, capitals before
// small letters and a name beyond the basic plane after one inside it,
// whatever the database server's rules for sorting texts.
TEST_P(TrendingTest, KeysAreListedInTheOrderOfTheirCharacters)
{
    const QStringList names = { u"b"_s, u"B"_s, u"_x"_s, u"a"_s, u"A"_s, u"a b"_s, u"ab"_s, u"😀"_s, u"\uFF01"_s };
    for (const QString& name : names) {
        ASSERT_TRUE(Archive().AddTrendingData(name, u"k"_s, u"f"_s, 1, at(10, 0, 0), false));
        ASSERT_TRUE(Archive().AddTrendingData(u"Disks"_s, name, u"f"_s, 1, at(10, 0, 0), false));
    }
    QStringList displays;
    QStringList keys;
    QStringList fields;
    QList<qint64> days;
    ASSERT_TRUE(Archive().ListTrendingKeys(displays, keys, fields, days));
    const QStringList ordered = { u"A"_s, u"B"_s, u"_x"_s, u"a"_s, u"a b"_s, u"ab"_s, u"b"_s, u"\uFF01"_s, u"😀"_s };
    QStringList expectedDisplays = ordered;
    expectedDisplays.insert(2, ordered.size(), u"Disks"_s);
    EXPECT_EQ(displays.join(u'|').toStdString(), expectedDisplays.join(u'|').toStdString());
    EXPECT_EQ(keys.mid(2, ordered.size()).join(u'|').toStdString(), ordered.join(u'|').toStdString());
}

// Names longer than their columns are stored cut; the series is read and
// deleted again by the full names.
TEST_P(TrendingTest, NamesLongerThanTheirColumnsAreFoundByTheirFullText)
{
    for (const auto& [name, stored] : test::ColumnCuts()) {
        SCOPED_TRACE(name.right(5).toStdString());
        ASSERT_TRUE(Archive().AddTrendingData(name, name, name, 1, at(10, 0, 0), false));
        QList<qint64> times;
        QStringList values;
        ASSERT_TRUE(Archive().GetTrendingData(name, name, name, kLargest, 0, 0, 0x7F, times, values));
        EXPECT_EQ(values, QStringList({ u"1.000000"_s }));
        ASSERT_TRUE(Archive().DeleteTrendingData(name, name, name));
        EXPECT_EQ(Query(u"Archive"_s, "SELECT COUNT(*) FROM TRENDING_EX"), "0");
        Query(u"Archive"_s, "DELETE FROM TRENDING_EX");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TrendingTest,
    testing::Values(Backend::Sqlite, Backend::Postgres, Backend::PostgresAnsi), test::BackendName);

} // namespace codbc_archive_trending_test
} // namespace tw::archive
