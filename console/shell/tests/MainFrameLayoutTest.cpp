/*
 * Checks how a user's window layout is named, written and read back. A user name becomes a code of
 * hexadecimal character units, and that code with the work folder gives the paths of the default
 * and the layout file. Writing puts four sections into an XML file; reading returns them, refuses
 * a missing or foreign file, and clears away old temporaries on the way. The tests that touch
 * files work in a temporary folder of their own.
 */
#include "console/shell/ui/MainFrameLayout.h"

#include "testing/TempFolder.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>

namespace tw::shell {
namespace main_frame_layout_test {

struct CodeCase {
    QString user;
    QString code;
};

// The code lists UTF-16 units, while upper-casing works on whole characters. In "jörg" the ö (F6)
// becomes Ö (D6), giving 4A-D6-52-47. U+10428 is stored as D801 DC28; its capital is U+10400, so
// the code is D801-DC00. An empty name gives an empty code.
TEST(MainFrameLayoutTest, UserCodesAreTheUpperCasedUnitsInHexadecimal)
{
    const CodeCase cases[] = {
        { QStringLiteral("ab"), QStringLiteral("41-42") },
        { QStringLiteral("Ab"), QStringLiteral("41-42") },
        { QStringLiteral("AB"), QStringLiteral("41-42") },
        { QString(QChar(0x1000)), QStringLiteral("1000") },
        { QStringLiteral("j\u00f6rg"), QStringLiteral("4A-D6-52-47") },
        // One character stays one: "ß" and the ligature "ﬁ" have no
        // one-character capital and stay as they are, so "straße" is not
        // "STRASSE", the name of another user.
        { QStringLiteral("stra\u00dfe"), QStringLiteral("53-54-52-41-DF-45") },
        { QStringLiteral("\ufb01le"), QStringLiteral("FB01-4C-45") },
        { QString::fromUcs4(U"\U00010428"), QStringLiteral("D801-DC00") },
        { QString(), QString() },
    };
    for (const CodeCase& row : cases)
        EXPECT_EQ(LayoutUserCode(row.user), row.code) << row.user.toStdString();
}

TEST(MainFrameLayoutTest, NamesDifferingOnlyInCaseShareTheirFiles)
{
    const MainFrameLayoutFiles lower = LayoutFileNames(QStringLiteral("/work"), QStringLiteral("ann"));
    const MainFrameLayoutFiles upper = LayoutFileNames(QStringLiteral("/work"), QStringLiteral("ANN"));
    EXPECT_EQ(lower.defaultFile, QStringLiteral("/work/MainFrameDefaultState_41-4E-4E_002.xml"));
    EXPECT_EQ(lower.layoutFile, QStringLiteral("/work/MainFrameLayoutState_41-4E-4E_002.xml"));
    EXPECT_EQ(upper.defaultFile, lower.defaultFile);
    EXPECT_EQ(upper.layoutFile, lower.layoutFile);
}

TEST(MainFrameLayoutTest, NamesThatUpperCaseAlikeOnlyByGrowingKeepTheirOwnFiles)
{
    const MainFrameLayoutFiles sharp = LayoutFileNames(QStringLiteral("/work"), QStringLiteral("stra\u00dfe"));
    const MainFrameLayoutFiles doubled = LayoutFileNames(QStringLiteral("/work"), QStringLiteral("STRASSE"));
    EXPECT_NE(sharp.layoutFile, doubled.layoutFile);
    EXPECT_NE(sharp.defaultFile, doubled.defaultFile);
}

TEST(MainFrameLayoutTest, AFileHoldsTheFourSectionsInOrderAndReadsBack)
{
    const testsupport::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("layout.xml"));
    // The length 7 is given because the first byte is zero and would otherwise end the string at
    // once. It shows that binary state and the line feed in the last section survive the XML.
    const MainFrameLayoutSections sections { QByteArray("\x00\x01state", 7), "F5=32835", "IconSize=24",
        "160=1\n164=0" };
    ASSERT_TRUE(WriteLayoutFile(path, sections));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QStringList elements;
    // readNextStartElement returns false at an end tag as well, so the loop goes on until the
    // document ends or an error occurs. That collects nested names in document order.
    while (reader.readNextStartElement() || (!reader.atEnd() && !reader.hasError())) {
        if (reader.isStartElement())
            elements << reader.name().toString();
    }
    EXPECT_EQ(elements,
        (QStringList { QStringLiteral("Settings"), QStringLiteral("NormalLayout"), QStringLiteral("CommandBars"),
            QStringLiteral("Shortcuts"), QStringLiteral("Options"), QStringLiteral("DockingPane") }));

    const Result<MainFrameLayoutSections> read = ReadLayoutFile(path);
    ASSERT_TRUE(read) << read.status().message();
    EXPECT_EQ(*read, sections);
}

TEST(MainFrameLayoutTest, MissingAndForeignFilesAreRefused)
{
    const testsupport::TempFolder folder;
    EXPECT_FALSE(ReadLayoutFile(QString::fromStdString(folder.file("none.xml"))));
    const QString foreign = QString::fromStdString(folder.file("foreign.xml"));
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Well-formed, and with the expected root, but without a NormalLayout element, so the refusal
    // comes from the content and not from a parse error.
    file.write("<Settings><OtherLayout/></Settings>");
    file.close();
    EXPECT_FALSE(ReadLayoutFile(foreign));
}

// A console killed while it saved its layout leaves the temporary file of
// the save beside the layout file. Reading the layout at the next start
// removes such a file once it is old; a fresh one, a save at work in another
// console of the user, stays, and so does a file of another name.
TEST(MainFrameLayoutTest, ReadingRemovesOnlyOldTemporariesOfAKilledSave)
{
    using namespace std::chrono_literals;
    const testsupport::TempFolder folder;
    const QString path = QString::fromStdString(folder.file("layout.xml"));
    const MainFrameLayoutSections sections { "state", "F5=32835", "IconSize=24", "160=1" };
    ASSERT_TRUE(WriteLayoutFile(path, sections));
    for (const char* name : { "layout.xml.partial-a1B2c3", "layout.xml.partial-Z9y8X7", "layout.xml.backup" })
        folder.write(name, "<Settings>");
    // Two files are aged, and one of them stays. Removal takes both a matching name and age:
    // Z9y8X7 matches but is fresh, and the backup is old but has another name.
    ASSERT_TRUE(folder.setAge("layout.xml.partial-a1B2c3", 11min));
    ASSERT_TRUE(folder.setAge("layout.xml.backup", 11min));

    const Result<MainFrameLayoutSections> read = ReadLayoutFile(path);
    ASSERT_TRUE(read) << read.status().message();
    EXPECT_EQ(*read, sections);
    EXPECT_FALSE(std::filesystem::exists(folder.file("layout.xml.partial-a1B2c3")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("layout.xml.partial-Z9y8X7")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("layout.xml.backup")));
}

} // namespace main_frame_layout_test
} // namespace tw::shell
