/*
 * Runs the security store against real databases: logon texts and event log records are added
 * through the store and the raw columns are read back with SQL. Rows announce themselves through
 * posted events, so tests that count them deliver the queue first. The names given to event types
 * are checked apart, without a database.
 */
#include "console/archive/CEventLogType.h"
#include "console/archive/tests/ArchiveDatabaseFixture.h"
#include "platform/eventlog/EventRecordLayout.h"

namespace tw::archive {
using namespace Qt::StringLiterals;
namespace codbc_security_test {

using test::ArchiveDatabaseFixture;
using test::Backend;

class SecurityTest : public ArchiveDatabaseFixture {
protected:
    void SetUp() override
    {
        ArchiveDatabaseFixture::SetUp();
        // Nothing is opened when the base has skipped this backend.
        if (!IsSkipped()) {
            ASSERT_TRUE(Security().Open());
        }
    }
    std::string Rows(const std::string& sql) { return Query(u"Security"_s, sql); }
};

TEST_P(SecurityTest, TheLogonTextIsStoredAsLinesWithAFinalNul)
{
    ASSERT_TRUE(Security().AddLogin(u"x, y"_s));
    // The comma and space become a line feed: 7800 is x, 0A00 the line feed, 7900 y and 0000 the
    // NUL, in little-endian UTF-16.
    EXPECT_EQ(Rows("SELECT " + Hex("LOGINTEXT") + " FROM KOR_LOGINS"), "78000A0079000000");
    // Notices wait in Qt's queue; without this call the count would be 0 even if one had been
    // posted.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_receiver.Count(), 0) << "a logon row lights nothing";
}

TEST_P(SecurityTest, EventRecordsAreStoredEveryTime)
{
    eventlog::RecordView record;
    record.recordNumber = 42;
    // The top bit is set, so the signed column shows this id as 3221225477 - 4294967296 =
    // -1073741819.
    record.eventId = 0xC0000005u;
    record.timeGenerated = static_cast<std::uint32_t>(QDateTime(QDate(2024, 5, 1), QTime(1, 2, 3)).toSecsSinceEpoch());
    // The same record goes in twice and must give two rows and two notices, as the store does not
    // drop duplicates.
    for (int copy = 0; copy < 2; ++copy) {
        ASSERT_TRUE(Security().AddEventLogRecord(u"pc"_s, u"System"_s, u"SYSTEM"_s, u"None"_s, u"admin"_s, u"disk"_s,
            u"pc.local"_s, CEventLogType(0).GetName(), { u"a"_s, u"b"_s, u"c"_s }, record));
    }
    EXPECT_EQ(Rows("SELECT RECORDNUMBER, EVENTID, EVENTTYPE, " + Hex("EVENTTEXT") + " FROM NTEVENTLOG"),
        "42|-1073741819|<unknown>|61000A0062000A0063000000\n42|-1073741819|<unknown>|61000A0062000A0063000000");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_receiver.Count(), 2);
}

TEST_P(SecurityTest, AnEventsTextsCutToTheirColumnsKeepEveryCharacterWhole)
{
    eventlog::RecordView record;
    for (const auto& [text, stored] : test::ColumnCuts()) {
        // Rows are kept between rounds, so a new record number lets the SELECT pick out this
        // round's row.
        record.recordNumber += 1;
        ASSERT_TRUE(Security().AddEventLogRecord(
            u"pc"_s, u"System"_s, text, u"None"_s, u"admin"_s, text, text, CEventLogType(0).GetName(), {}, record));
        EXPECT_EQ(Rows("SELECT EVENTUSERNAME, EVENTSOURCE, EVENTCOMPUTER FROM NTEVENTLOG WHERE RECORDNUMBER = "
                      + std::to_string(record.recordNumber)),
            stored + "|" + stored + "|" + stored)
            << stored;
    }
}

TEST(CEventLogTypeTest, NamesEachTypeWord)
{
    // The type is matched as a whole value, not as flags: 3 is unknown although 1 and 2 both have
    // names.
    const std::vector<std::pair<std::uint16_t, const char16_t*>> cases
        = { { 1, u"Error" }, { 2, u"Warning" }, { 4, u"Information" }, { 8, u"Audit Success" },
              { 16, u"Audit Failure" }, { 0, u"<unknown>" }, { 3, u"<unknown>" } };
    for (const auto& [type, name] : cases) {
        EXPECT_EQ(CEventLogType(type).GetName(), QString::fromUtf16(name)) << type;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SecurityTest,
    testing::Values(Backend::Sqlite, Backend::Postgres, Backend::PostgresAnsi), test::BackendName);

} // namespace codbc_security_test
} // namespace tw::archive
