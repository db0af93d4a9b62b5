/*
 * Tests the list of templates, each with a title, a text, a folder and a row of fields. The
 * in-memory tests check the exact lines, what the parser drops, and how titles and folders are
 * collected. The server test saves one list to the user area and another to the system area,
 * chosen by the flag of Save and Load, and compares the files byte for byte.
 */
#include "console/tools/TemplateList.h"

#include "console/definitions/tests/DefinitionServerFixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tw::tools {
namespace template_list_test {

using definitions::kSystemArea;
using definitions::kUserArea;
using definitions::test::DefinitionServerFixture;
using definitions::test::FixedServices;

// The arguments of AddField come in the order in which the lines are written, 200, 201, 202, 204,
// 203: the type goes before the value.
CTemplateDef twoFields()
{
    CTemplateDef t(
        QStringLiteral("Disk check"), QStringLiteral("defaults for the check"), QStringLiteral("Ops\\Disks"));
    t.AddField(QStringLiteral("F1"), QStringLiteral("1"), QStringLiteral("Drive"), QStringLiteral("text"),
        QStringLiteral("C: and D:"));
    t.AddField(QStringLiteral("F2"), QStringLiteral("2"), QStringLiteral("Limit"), QStringLiteral("number"),
        QStringLiteral("90"));
    return t;
}

// The lines after the header box up to the trailer's "#".
QStringList bodyLines(const QStringList& file)
{
    // The pattern has to match a whole line, so the first template's title line is found and the
    // header box is left out.
    const qsizetype first = file.indexOf(QRegularExpression(QStringLiteral("100 .*")));
    const qsizetype last = file.lastIndexOf(QStringLiteral("@T@"));
    // The 2 takes in the last "@T@" and the "#" after it: with first 10 and last 36, 28 lines are
    // taken, 10 to 37.
    return file.mid(first, last + 2 - first);
}

class TemplateListTest : public ::testing::Test {
protected:
    FixedServices m_fixed;
    CTemplateList m_list { m_fixed.Services() };
};

// A template without fields still gets its "@T@", and empty texts keep their number and blank, as
// in "101 ".
TEST_F(TemplateListTest, TemplatesWriteTheListedLinesAndReadBackEqual)
{
    m_list.Add(twoFields());
    m_list.Add(CTemplateDef(QStringLiteral("Empty"), QString(), QString()));
    QStringList lines;
    m_list.SerializeAll(lines);
    const QStringList expected = { QStringLiteral("100 Disk check"), QStringLiteral("101 defaults for the check"),
        QStringLiteral("102 Ops\\Disks"), QStringLiteral("#"), QStringLiteral("200 F1"), QStringLiteral("201 1"),
        QStringLiteral("202 Drive"), QStringLiteral("204 text"), QStringLiteral("203 C: and D:"), QStringLiteral("#"),
        QStringLiteral("@F@"), QStringLiteral("#"), QStringLiteral("200 F2"), QStringLiteral("201 2"),
        QStringLiteral("202 Limit"), QStringLiteral("204 number"), QStringLiteral("203 90"), QStringLiteral("#"),
        QStringLiteral("@F@"), QStringLiteral("#"), QStringLiteral("@T@"), QStringLiteral("#"),
        QStringLiteral("100 Empty"), QStringLiteral("101 "), QStringLiteral("102 "), QStringLiteral("#"),
        QStringLiteral("@T@"), QStringLiteral("#") };
    EXPECT_EQ(bodyLines(lines), expected);

    CTemplateList read(m_fixed.Services());
    read.ParseLines(nullptr, lines);
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetAt(0), twoFields());
    EXPECT_TRUE(read.GetAt(1).GetFields().isEmpty());
}

// Field F is closed by "@F@" and kept. G is still open when "@T@" closes template A, so it is lost
// while A stays. B has a closed field but no "@T@" of its own, so the whole template is dropped.
TEST_F(TemplateListTest, UnclosedTemplateAndFieldAreDropped)
{
    m_list.ParseLines(nullptr,
        { QStringLiteral("100 A"), QStringLiteral("200 F"), QStringLiteral("@F@"), QStringLiteral("200 G"),
            QStringLiteral("203"), QStringLiteral("@T@"), QStringLiteral("100 B"), QStringLiteral("200 H"),
            QStringLiteral("@F@") });
    ASSERT_EQ(m_list.GetCount(), 1);
    ASSERT_EQ(m_list.GetAt(0).GetFields().size(), 1);
    EXPECT_EQ(m_list.GetAt(0).GetFields().front().code, QStringLiteral("F"));
}

// Four entries give three titles, since "b" occurs twice and case counts; capitals sort first, so
// "B" comes before "a". The folders are B, B, A and B, which makes two.
TEST_F(TemplateListTest, TitlesAndFoldersComeSortedOnce)
{
    for (const char* title : { "b", "B", "a", "b" })
        m_list.Add(CTemplateDef(QString::fromLatin1(title), QString(), QString::fromLatin1(title).toUpper()));
    QStringList titles;
    EXPECT_EQ(m_list.GetTitles(titles), 3);
    EXPECT_EQ(titles, QStringList({ QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b") }));
    QStringList folders;
    EXPECT_EQ(m_list.GetFolders(folders), 2);
    EXPECT_FALSE(m_list.TitleExists(QStringLiteral("a")));
    EXPECT_FALSE(m_list.New());
    // Takes out only the first of the two entries: b, B, a, b becomes B, a, b.
    m_list.Remove(QStringLiteral("b"));
    ASSERT_EQ(m_list.GetCount(), 3);
    EXPECT_EQ(m_list.GetAt(0).GetTitle(), QStringLiteral("B"));
    EXPECT_EQ(m_list.GetAt(2).GetTitle(), QStringLiteral("b"));
    EXPECT_EQ(m_list.Find(QStringLiteral("A")), nullptr);
}

class TemplateListServerTest : public DefinitionServerFixture { };

TEST_F(TemplateListServerTest, EachAreaKeepsItsOwnFileByteExact)
{
    CTemplateList user(m_services);
    user.Add(CTemplateDef(QStringLiteral("Mine"), QString(), QString()));
    QString error;
    ASSERT_TRUE(user.Save(false, error)) << error.toStdString();
    const QByteArray userFile = ReadAreaFile(kUserArea, QStringLiteral("Templates.txt"));

    CTemplateList system(m_services);
    system.Add(twoFields());
    ASSERT_TRUE(system.Save(true, error)) << error.toStdString();
    const QByteArray systemFile = ReadAreaFile(kSystemArea, QStringLiteral("System-wide Templates.txt"));
    EXPECT_FALSE(systemFile.isEmpty());
    // Saving the system area must leave the user's file as it was.
    EXPECT_EQ(ReadAreaFile(kUserArea, QStringLiteral("Templates.txt")), userFile);

    CTemplateList read(m_services);
    ASSERT_TRUE(read.Load(true, error)) << error.toStdString();
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0), twoFields());
    ASSERT_TRUE(read.Save(true, error)) << error.toStdString();
    EXPECT_EQ(ReadAreaFile(kSystemArea, QStringLiteral("System-wide Templates.txt")), systemFile);

    // Loads into a list that already holds the system template; a count of 1 shows that Load
    // replaces the entries and does not append.
    ASSERT_TRUE(read.Load(false, error)) << error.toStdString();
    ASSERT_EQ(read.GetCount(), 1);
    EXPECT_EQ(read.GetAt(0).GetTitle(), QStringLiteral("Mine"));
}

} // namespace template_list_test
} // namespace tw::tools
