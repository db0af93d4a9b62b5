/*
 * Checks how a definition file's last line, its checksum, is judged and how its product name is
 * read. A small file body is signed, altered or left unsigned, then passed to the check as a
 * string list or as a block buffer, and both ways must give the same answers. A mismatch is logged
 * but still counts as checked, whereas a missing checksum line or unavailable MD5 leaves the file
 * unchecked with an error text. The clock matters too, because the year decides whether a mismatch
 * asks for an upgrade.
 */
#include "console/definitions/DefinitionFileCheck.h"

#include "console/connections/tests/CommsPreferencesHolder.h"
#include "console/core/tests/LogCapture.h"
#include "console/definitions/DefinitionFileFormat.h"
#include "console/definitions/DefinitionServices.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/definitions/tests/UserOnlyTransport.h"

#include "common/text/BlockStringArray.h"
#include "testing/FipsOnlyDefaults.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_file_check_test {

const QString kFile = QStringLiteral("File Definitions.txt");

// The part of the file that the checksum covers. Tests change it by index: 3 is the indented line,
// and 4 is the "@" before which a line is inserted.
QStringList body()
{
    return { QStringLiteral("#   Contents   : Include Files   #"), QStringLiteral("#"), QStringLiteral("101 Common"),
        QStringLiteral("102     indented"), QStringLiteral("@"), QStringLiteral("#{{PRODUCT:Include Files"),
        QStringLiteral("#"), QStringLiteral("#   Checksum."), QStringLiteral("#") };
}

// Takes the lines by value, so the caller's list stays unchanged, and puts the checksum last,
// where the check looks for it.
QStringList withChecksum(QStringList lines, const QString& checksum)
{
    lines.append(kChecksumPrefix.toString() + checksum);
    return lines;
}

// The digest covers the body alone; the checksum line is added afterwards and is not part of its
// own digest.
QStringList signedFile()
{
    return withChecksum(body(), DigestDefinitionLines(body(), body().size()));
}

// Converts the same lines to UTF-8 for the buffer constructor, so that both constructors can be
// compared on equal input.
text::CBlockStringArray toBuffer(const QStringList& lines)
{
    text::CBlockStringArray buffer;
    text::CStringArrayEx strings;
    for (const QString& line : lines)
        strings.push_back(line.toStdString());
    buffer.SetArray(strings);
    return buffer;
}

class DefinitionFileCheckTest : public ::testing::Test {
protected:
    DefinitionFileCheckTest()
        : m_transport(QStringLiteral("ann"))
        , m_clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)))
    {
    }

    test::UserOnlyTransport m_transport;
    // The clock stands in 2024 unless a test moves it, so a mismatch does not ask for an upgrade
    // by default.
    test::FixedClock m_clock;
    connections::testing::CommsPreferencesHolder m_comms;
    // Members are initialised in the order they are declared, so the clock, preferences and
    // transport must stay above the services built from them.
    CDefinitionServices m_services { m_clock, m_comms, &m_transport };
    tw::test::LogCapture m_log;
};

TEST_F(DefinitionFileCheckTest, AValidFileOrThePlaceholderIsCheckedQuietly)
{
    // Two files, each read through both constructors, make four checks, and none of them may write
    // to the log.
    for (const QStringList& lines : { signedFile(), withChecksum(body(), kChecksumPlaceholder.toString()) }) {
        for (const bool buffered : { false, true }) {
            const CDefinitionFileCheck check = buffered ? CDefinitionFileCheck(kFile, toBuffer(lines), true, m_services)
                                                        : CDefinitionFileCheck(kFile, lines, true, m_services);
            EXPECT_TRUE(check.IsChecked());
            EXPECT_FALSE(check.NeedsChecksumUpgrade());
            EXPECT_TRUE(check.GetErrorText().isEmpty());
            EXPECT_EQ(check.GetProduct(), QStringLiteral("Include Files"));
            EXPECT_EQ(check.GetFileName(), kFile);
        }
    }
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(DefinitionFileCheckTest, AnyChangeBeforeTheChecksumIsLoggedAndStillChecked)
{
    const QString digest = DigestDefinitionLines(body(), body().size());
    QStringList changedCharacter = signedFile();
    // Only the case of the last letter changes, which is enough to break the digest.
    changedCharacter[3] = QStringLiteral("102     indenteD");
    QStringList addedLine = signedFile();
    addedLine.insert(4, QStringLiteral("102 more"));
    QStringList removedLine = signedFile();
    removedLine.removeAt(0);
    // The digest is right but in lower case: the comparison is case-sensitive, so this counts as a
    // mismatch too.
    const QStringList lowerCase = withChecksum(body(), digest.toLower());
    int expectedEntries = 0;
    for (const QStringList& lines : { changedCharacter, addedLine, removedLine, lowerCase }) {
        for (const bool buffered : { false, true }) {
            const CDefinitionFileCheck check = buffered ? CDefinitionFileCheck(kFile, toBuffer(lines), true, m_services)
                                                        : CDefinitionFileCheck(kFile, lines, true, m_services);
            EXPECT_TRUE(check.IsChecked());
            EXPECT_FALSE(check.NeedsChecksumUpgrade());
            ++expectedEntries;
        }
    }
    // Four files read in two ways must give eight entries under this title, one for each check.
    const auto entries = m_log.WithTitle(QStringLiteral("Invalid Checksum:  Include Files"));
    ASSERT_EQ(int(entries.size()), expectedEntries);
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogErrors);
    EXPECT_EQ(entries[0]->GetStatusCode(), kStatusWarning);
    EXPECT_EQ(entries[0]->GetLines(),
        (QStringList { QStringLiteral("KOR Location ..: ann"), QStringLiteral("Title .........: Include Files"),
            QStringLiteral("Filename ......: File Definitions.txt") }));
}

TEST_F(DefinitionFileCheckTest, OnlyIn2003IsAMismatchRepaired)
{
    const QStringList lowerCase = withChecksum(body(), DigestDefinitionLines(body(), body().size()).toLower());
    // This is the last minute of 2003. The same lower-case checksum asks for no upgrade under the
    // 2024 clock of the test above.
    m_clock.Set(QDateTime(QDate(2003, 12, 31), QTime(23, 59)));
    EXPECT_TRUE(CDefinitionFileCheck(kFile, lowerCase, true, m_services).NeedsChecksumUpgrade());
    // The year alone is not enough: a matching digest or the placeholder needs no upgrade even in
    // 2003.
    EXPECT_FALSE(CDefinitionFileCheck(kFile, signedFile(), true, m_services).NeedsChecksumUpgrade());
    EXPECT_FALSE(CDefinitionFileCheck(kFile, withChecksum(body(), kChecksumPlaceholder.toString()), true, m_services)
                     .NeedsChecksumUpgrade());
}

TEST_F(DefinitionFileCheckTest, AFileWithoutItsChecksumLineIsNotChecked)
{
    // A blank before the prefix hides the checksum line, as the prefix has to start the line.
    QStringList blankBefore = body();
    blankBefore.append(QStringLiteral(" #{{CHECKSUM:") + kChecksumPlaceholder.toString());
    // An empty line after the checksum is enough to lose it, since only the last line is
    // considered.
    QStringList emptyLast = signedFile();
    emptyLast.append(QString());
    for (const QStringList& lines : { QStringList(), body(), blankBefore, emptyLast }) {
        const CDefinitionFileCheck check(kFile, lines, true, m_services);
        EXPECT_FALSE(check.IsChecked());
        EXPECT_FALSE(check.NeedsChecksumUpgrade());
        EXPECT_EQ(check.GetErrorText(), QStringLiteral("Checksum not found (ann, , File Definitions.txt)."));
        // The product stays empty although three of these four files contain a product line.
        EXPECT_TRUE(check.GetProduct().isEmpty());
    }
    EXPECT_TRUE(m_log.Entries().empty());
}

TEST_F(DefinitionFileCheckTest, WithoutMd5ASignedFileIsLeftUncheckedAndSaysWhy)
{
    // The signed lines are built before MD5 is switched off, because signedFile needs the digest
    // itself.
    const QStringList signedLines = signedFile();
    const QStringList placeholder = withChecksum(body(), kChecksumPlaceholder.toString());
    const testsupport::FipsOnlyDefaults fipsOnly;
    // Without this assertion, a system where the setting had no effect would fail below for a
    // misleading reason.
    ASSERT_TRUE(fipsOnly.IsSet());
    for (const bool buffered : { false, true }) {
        const CDefinitionFileCheck check = buffered
            ? CDefinitionFileCheck(kFile, toBuffer(signedLines), true, m_services)
            : CDefinitionFileCheck(kFile, signedLines, true, m_services);
        EXPECT_FALSE(check.IsChecked());
        EXPECT_FALSE(check.NeedsChecksumUpgrade());
        // Only the start of the message is compared, leaving room for further text after it.
        EXPECT_TRUE(check.GetErrorText().startsWith(QStringLiteral("Checksum not verified (ann, File Definitions.txt): "
                                                                   "MD5 is not available on this system")))
            << check.GetErrorText().toStdString();
        // The placeholder needs no digest and is still accepted.
        const CDefinitionFileCheck open = buffered
            ? CDefinitionFileCheck(kFile, toBuffer(placeholder), true, m_services)
            : CDefinitionFileCheck(kFile, placeholder, true, m_services);
        EXPECT_TRUE(open.IsChecked());
    }
}

TEST_F(DefinitionFileCheckTest, WithoutAChecksumTheLowestProductLineCounts)
{
    // With false as the third argument no checksum line is needed, and a file without a product
    // line is accepted with an empty product.
    const QStringList noDirectives { QStringLiteral("#"), QStringLiteral("101 x") };
    const CDefinitionFileCheck plain(kFile, noDirectives, false, m_services);
    EXPECT_TRUE(plain.IsChecked());
    EXPECT_TRUE(plain.GetProduct().isEmpty());

    // Seen from the end, "#" is no product line and the empty "#{{PRODUCT:" is passed over, so
    // "Lower" is found before "Upper".
    const QStringList twoProducts { QStringLiteral("#{{PRODUCT:Upper"), QStringLiteral("101 x"),
        QStringLiteral("#{{PRODUCT:Lower"), QStringLiteral("#{{PRODUCT:"), QStringLiteral("#") };
    for (const bool buffered : { false, true }) {
        const CDefinitionFileCheck check = buffered
            ? CDefinitionFileCheck(kFile, toBuffer(twoProducts), false, m_services)
            : CDefinitionFileCheck(kFile, twoProducts, false, m_services);
        EXPECT_TRUE(check.IsChecked());
        EXPECT_EQ(check.GetProduct(), QStringLiteral("Lower"));
    }
}

} // namespace definition_file_check_test
} // namespace tw::definitions
