/*
 * Checks the address book against real files in the system area of the fixture's definition
 * server. The tests look at both ends: the exact lines a save writes, and what a load makes of
 * lines written by hand. Failures are brought about by putting a folder where the file belongs,
 * and lookups are tried on entries held in memory alone.
 */
#include "console/alarms/sms/CGsmAddressBook.h"

#include "console/definitions/DefinitionFileFormat.h"
#include "console/definitions/tests/DefinitionServerFixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace gsm_address_book_test {

using definitions::kSystemArea;
using definitions::test::DefinitionServerFixture;

const QString kFile = QStringLiteral("GSM Address Book.txt");

class CGsmAddressBookTest : public DefinitionServerFixture {
protected:
    QStringList StoredLines()
    {
        // Splitting at CR LF gives no empty last piece only if the file does not end in a line
        // break, which the checks on the last line rely on.
        return QString::fromUtf8(ReadAreaFile(kSystemArea, kFile)).split(QStringLiteral("\r\n"));
    }
    // A folder in the file's place: reading and writing it fail.
    void BlockFile() { ASSERT_TRUE(QDir().mkpath(AreaFile(kSystemArea, kFile))); }

    CGsmAddressBook m_book { m_services };
};

TEST_F(CGsmAddressBookTest, SavedBookHasHeaderEntriesTrailerAndChecksum)
{
    m_book.Add(QStringLiteral("Alice"), QStringLiteral("+4179;0049123"));
    m_book.Add(QStringLiteral("Bob"), QString());
    QString error;
    ASSERT_TRUE(m_book.Save(error)) << error.toStdString();

    const QStringList lines = StoredLines();
    // 12 header lines, two entries of three lines each, then five trailer lines, the checksum
    // last: 23 in all.
    ASSERT_EQ(lines.size(), 12 + 6 + 1 + 4);
    EXPECT_TRUE(lines[5].contains(QStringLiteral("Contents   : GSM Address Book")));
    EXPECT_EQ(lines[11], QStringLiteral("#"));
    EXPECT_EQ(lines.mid(12, 6),
        QStringList({ QStringLiteral("100 Alice"), QStringLiteral("101 +4179;0049123"), QStringLiteral("-@-"),
            QStringLiteral("100 Bob"), QStringLiteral("101 "), QStringLiteral("-@-") }));
    EXPECT_EQ(lines[18], QStringLiteral("#{{PRODUCT:GSM Address Book"));
    // The count passed is one less than the number of lines, because the checksum line cannot be
    // part of its own digest.
    EXPECT_EQ(
        lines.last(), QStringLiteral("#{{CHECKSUM:") + definitions::DigestDefinitionLines(lines, lines.size() - 1));

    // A second book does the reading, so the entries must come from the file and not from what
    // m_book still holds. Bob's empty number has to survive the trip.
    CGsmAddressBook read(m_services);
    ASSERT_TRUE(read.Load(nullptr, error)) << error.toStdString();
    QStringList names;
    QStringList numbers;
    read.GetAll(names, numbers);
    EXPECT_EQ(names, QStringList({ QStringLiteral("Alice"), QStringLiteral("Bob") }));
    EXPECT_EQ(numbers, QStringList({ QStringLiteral("+4179;0049123"), QString() }));
    EXPECT_TRUE(read.IsValid());
}

TEST_F(CGsmAddressBookTest, AnEntryWithoutItsEndLineIsDropped)
{
    // The bare "100" inside Alice's entry must not blank her name, and the unknown 102 is passed
    // over. "+42" has an end line but no name, so it is kept nameless; Carol has no end line and
    // is lost.
    WriteAreaFile(kSystemArea, kFile,
        { QStringLiteral("# header"), QStringLiteral("100 Alice"), QStringLiteral("101 +4179"),
            QStringLiteral("102 ignored"), QStringLiteral("100"), QStringLiteral("-@-"), QStringLiteral("101 +42"),
            QStringLiteral("-@-"), QStringLiteral("100 Carol"), QStringLiteral("101 +43") });
    QString error;
    ASSERT_TRUE(m_book.Load(nullptr, error)) << error.toStdString();
    QStringList names;
    QStringList numbers;
    m_book.GetAll(names, numbers);
    EXPECT_EQ(names, QStringList({ QStringLiteral("Alice"), QString() }));
    EXPECT_EQ(numbers, QStringList({ QStringLiteral("+4179"), QStringLiteral("+42") }));
}

TEST_F(CGsmAddressBookTest, MissingFileIsAnEmptyBookAndAFailedReadKeepsTheEntries)
{
    // The entry added first shows that loading a missing file succeeds and also empties the book.
    m_book.Add(QStringLiteral("Alice"), QStringLiteral("+4179"));
    QString error;
    ASSERT_TRUE(m_book.Load(nullptr, error));
    EXPECT_EQ(m_book.GetCount(), 0);

    // Added again because the load above removed it; this time the load fails and the entry must
    // still be there.
    m_book.Add(QStringLiteral("Alice"), QStringLiteral("+4179"));
    BlockFile();
    EXPECT_FALSE(m_book.Load(nullptr, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(m_book.Lookup(QStringLiteral("Alice")), QStringLiteral("+4179"));
}

TEST_F(CGsmAddressBookTest, AFailedWriteGivesItsError)
{
    BlockFile();
    m_book.Add(QStringLiteral("Alice"), QStringLiteral("+4179"));
    QString error;
    EXPECT_FALSE(m_book.Save(error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(CGsmAddressBookTest, LookupPrefersTheExactCase)
{
    m_book.Add(QStringLiteral("alice"), QStringLiteral("+1"));
    m_book.Add(QStringLiteral("Alice"), QStringLiteral("+2"));
    EXPECT_EQ(m_book.Lookup(QStringLiteral("Alice")), QStringLiteral("+2"));
    // No entry matches this spelling exactly, so the first one that matches without regard to case
    // wins, here "alice".
    EXPECT_EQ(m_book.Lookup(QStringLiteral("ALICE")), QStringLiteral("+1"));
    // What is not in the book comes back as it was given, which lets raw numbers be used where
    // names are.
    EXPECT_EQ(m_book.Lookup(QStringLiteral("+4179;+42")), QStringLiteral("+4179;+42"));
    m_book.Clear();
    EXPECT_EQ(m_book.Lookup(QStringLiteral("Alice")), QStringLiteral("Alice"));
}

} // namespace gsm_address_book_test
} // namespace tw::alarms
