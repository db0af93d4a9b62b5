/*
 * Checks the display file format in both directions: displays are written as rows of a three-digit
 * code, a blank and a value, then parsed back and compared. A display ends at "@D@", an option at
 * "@M@", an option's field at "@F@" and a startup field at "@P@". Reading takes two steps:
 * ParseLines makes entries that hold the header and the raw text, and LoadFull then fills in the
 * rest. The fixture supplies the services, include resolver and list, with helpers that write a
 * file, write one block or load one body.
 */
#include "console/customdisplay/CusDspList.h"
#include "console/customdisplay/tests/SampleDisplays.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/FixedServices.h"
#include "console/scripts/IncludeResolver.h"

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace cus_dsp_file_test {

using test::u;

class CusDspFileTest : public ::testing::Test {
protected:
    // The lines of the displays' file.
    QStringList FileOf(const std::vector<CCusDspDef>& displays)
    {
        // A separate list does the writing, so m_list stays free for reading the result back.
        CCusDspList list(m_services, m_resolver);
        for (const CCusDspDef& display : displays)
            list.Add(display);
        QStringList lines;
        list.SerializeAll(lines);
        return lines;
    }
    // The first display of body lines, fully loaded.
    CCusDspDef LoadBody(const QStringList& body)
    {
        // Parsing replaces the list's former entries, which lets one test call this repeatedly and
        // still find a single display each time.
        m_list.ParseLines(nullptr, body);
        EXPECT_EQ(m_list.GetCount(), 1);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed count is
        // recorded above and a default display is returned instead of indexing an empty list.
        if (m_list.GetCount() < 1)
            return CCusDspDef();
        // This is a copy; LoadFull fills the copy and leaves the list's entry as parsed.
        CCusDspDef display = m_list.GetAt(0);
        display.LoadFull();
        return display;
    }
    // The block lines of one display, without the final "#".
    static QStringList BlockOf(const CCusDspDef& display)
    {
        QStringList lines;
        qsizetype index = 0;
        display.WriteBlock(lines, index);
        // WriteBlock has advanced index to the number of lines written. Dropping the last one
        // removes the "#" and leaves "@D@" at the end.
        lines.resize(index - 1);
        return lines;
    }

    // The order of these members matters: each is built from ones declared before it, and they are
    // destroyed in reverse, so the list goes before the resolver and services it was given.
    definitions::test::FixedServices m_fixed;
    definitions::CDefinitionServices& m_services = m_fixed.Services();
    definitions::CIncludeFiles m_files { m_services };
    scripts::CIncludeResolver m_resolver { m_files };
    CCusDspList m_list { m_services, m_resolver };
};

TEST_F(CusDspFileTest, RoundTripThroughTheFile)
{
    CCusDspDef plain;
    plain.SetTitle(QStringLiteral("Plain"));
    const std::vector<CCusDspDef> originals
        = { test::SampleDisplay(QStringLiteral("Disks")), test::SampleDisplay(u(u"Dienste \u00fc\u65e5")), plain };
    const QStringList lines = FileOf(originals);

    m_list.ParseLines(nullptr, lines);
    ASSERT_EQ(m_list.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // A reference, so the entries in m_list itself are loaded and the second write below works
        // from parsed members.
        CCusDspDef& loaded = m_list.GetAt(i);
        loaded.LoadFull();
        EXPECT_TRUE(loaded.IsEqual(originals[std::size_t(i)]));
        // IsEqual ignores seals and option 420, so they need checks of their own.
        EXPECT_EQ(loaded.GetSealMVS(), originals[std::size_t(i)].GetSealMVS());
        EXPECT_EQ(loaded.GetOption420(), originals[std::size_t(i)].GetOption420());
    }
    EXPECT_EQ(m_list.GetAt(0).GetMenu(1).GetInitSealVMS(), QStringLiteral("INIT-VMS"));
    EXPECT_TRUE(m_list.GetAt(0).GetMenu(1).GetPreserveMenu());

    QStringList again;
    m_list.SerializeAll(again);
    // Comparing the lines also catches changes in row order or spelling that a comparison of
    // members would miss.
    EXPECT_EQ(again, lines);
}

TEST_F(CusDspFileTest, ParsingLeavesOnlyTheHeaderUntilLoadFull)
{
    const CCusDspDef original = test::SampleDisplay(QStringLiteral("Disks"));
    m_list.ParseLines(nullptr, FileOf({ original }));
    ASSERT_EQ(m_list.GetCount(), 1);
    CCusDspDef& entry = m_list.GetAt(0);

    // Builds what a parsed entry should equal: a new definition with just the header members set.
    // The start tags are derived from the original's pre-processing script without storing that
    // script, since they must be available before a full load.
    CCusDspDef header;
    header.SetTitle(original.GetTitle());
    header.SetFolder(original.GetFolder());
    header.SetAccess(original.GetAccess());
    header.SetEditableFlag(original.GetEditableFlag());
    header.SetServiceDisplay(original.IsServiceDisplay());
    header.DeriveStartTags(original.GetPreScript());
    EXPECT_TRUE(entry.IsEqual(header));
    EXPECT_EQ(entry.GetWindowGroupTag(), QStringLiteral("group"));
    EXPECT_EQ(entry.GetAutostartTitles(), QStringList({ QStringLiteral("Other Display") }));
    EXPECT_TRUE(entry.IsRaw());
    EXPECT_FALSE(entry.IsLoaded());
    EXPECT_GT(entry.GetRawSize(), 0);
    // The raw text is kept as UTF-8 bytes, so it is decoded before looking for the non-ASCII
    // words.
    EXPECT_TRUE(QString::fromUtf8(entry.GetRawText()).contains(u(u"\u00dcbersicht \u65e5\u672c")));

    entry.LoadFull();
    EXPECT_TRUE(entry.IsLoaded());
    // Once loaded, the entry lets go of both the raw text and its lines; the members are then the
    // sole copy of the content.
    EXPECT_TRUE(entry.GetRawText().isEmpty());
    EXPECT_TRUE(entry.GetLines().isEmpty());
    EXPECT_TRUE(entry.IsEqual(original));
    // Emptying the columns makes a second parse visible: had LoadFull read the block again, the
    // columns would be back.
    entry.FreeColumns();
    entry.LoadFull();
    EXPECT_EQ(entry.GetColumnCount(), 0) << "a second LoadFull returns at once";
}

TEST_F(CusDspFileTest, FontAndPopupLinesAsWritten)
{
    CCusDspDef display;
    LOGFONT font;
    font.lfHeight = -13;
    font.lfWeight = 400;
    font.lfPitchAndFamily = 49;
    font.lfFaceName = QStringLiteral("Lucida Sans Unicode");
    display.SetFont(font);
    display.SetMenuPopupTitle(2, QStringLiteral("Tools"));
    display.AddMenuPopupAccessLine(2, QStringLiteral("Everyone:Execute"));
    const QStringList block = BlockOf(display);
    // The height is written as an unsigned 32-bit number: 4294967296 - 13 = 4294967283. Thirteen
    // numbers come before the face name, whose blanks become dashes because blanks separate the
    // values of the row.
    EXPECT_TRUE(block.contains(QStringLiteral("151 4294967283 0 0 0 400 0 0 0 0 0 0 0 49 Lucida-Sans-Unicode")));
    EXPECT_TRUE(block.contains(QStringLiteral("301 2 Tools")));
    EXPECT_TRUE(block.contains(QStringLiteral("302 2 Everyone:Execute")));
    // A popup without a title still gets its row, with the blank after the index.
    EXPECT_TRUE(block.contains(QStringLiteral("301 0 ")));
    EXPECT_TRUE(block.contains(QStringLiteral("129 1")));
    EXPECT_EQ(block.last(), QStringLiteral("@D@"));
    // The block already ends in "@D@", so the added one closes an empty block, which makes no
    // entry; LoadBody still finds one display.
    EXPECT_EQ(LoadBody(block + QStringList { QStringLiteral("@D@") }).GetFont(), font);
}

struct BodyCase {
    const char* name;
    QStringList body; // data lines of one display, without "@D@"
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*check)(const CCusDspDef&);
};

TEST_F(CusDspFileTest, ReadingRows)
{
    const auto l = [](std::initializer_list<const char16_t*> texts) {
        QStringList lines;
        for (const char16_t* text : texts)
            lines.append(QString::fromUtf16(text));
        return lines;
    };
    const BodyCase cases[] = {
        { "empty and indented script lines", l({ u"101 T", u"103 ", u"103     four", u"103 x" }),
            [](const CCusDspDef& d) {
                // One blank after the code is the separator and the rest belongs to the script:
                // five blanks before "four" leave an indent of four, and "103 " gives an empty
                // line.
                EXPECT_EQ(
                    d.GetMainScriptNT(), QStringList({ QString(), QStringLiteral("    four"), QStringLiteral("x") }));
            } },
        { "a dash in the face reads as a blank", l({ u"151 10 0 0 0 0 0 0 0 0 0 0 0 0 Arial-Narrow" }),
            [](const CCusDspDef& d) { EXPECT_EQ(d.GetFont().lfFaceName, QStringLiteral("Arial Narrow")); } },
        { "the unsigned height", l({ u"151 4294967283" }),
            [](const CCusDspDef& d) {
                // The reverse of the written form: 4294967283 - 4294967296 = -13. The row stops
                // after the height, which leaves the face name empty.
                EXPECT_EQ(d.GetFont().lfHeight, -13);
                EXPECT_TRUE(d.GetFont().lfFaceName.isEmpty());
            } },
        { "a face longer than 31 characters is cut",
            l({ u"151 1 2 3 4 5 6 7 8 9 10 11 12 13 ABCDEFGHIJKLMNOPQRSTUVWXYZ-abcdefghij" }),
            [](const CCusDspDef& d) {
                // 26 letters, the blank made from the dash and "abcd" add up to the 31 characters
                // that fit a LOGFONT face name beside its terminator.
                EXPECT_EQ(d.GetFont().lfFaceName, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcd"));
                EXPECT_EQ(d.GetFont().lfPitchAndFamily, 13);
            } },
        { "without 141 and 129", l({ u"101 T", u"140 1" }),
            [](const CCusDspDef& d) {
                // Rows that are absent leave the defaults of a new definition in place, here ten
                // cache days and an editable display.
                EXPECT_EQ(d.GetCacheDays(), 10U);
                EXPECT_EQ(d.GetEditableFlag(), 1);
                EXPECT_EQ(d.GetCacheEnabled(), 1U);
            } },
        { "codes 424 and 406 fill different members", l({ u"401 S1", u"424 40", u"406 17", u"@P@" }),
            [](const CCusDspDef& d) {
                ASSERT_EQ(d.GetFieldCount(), 1);
                EXPECT_EQ(d.GetField(0).GetMaxLength(), 40U);
                EXPECT_EQ(d.GetField(0).GetFlags(), 17U);
            } },
        { "popup indexes out of range", l({ u"301 12 Twelve", u"301 0 Zero", u"301 -3 Minus", u"302 5", u"302 9 a b" }),
            [](const CCusDspDef& d) {
                // Indexes are clamped to 0 through 9: 12 lands on 9, and -3 lands on 0, where
                // "Minus" replaces the earlier "Zero". A 302 row with no text after its index adds
                // an empty access line.
                EXPECT_EQ(d.GetMenuPopupTitle(9), QStringLiteral("Twelve"));
                EXPECT_EQ(d.GetMenuPopupTitle(0), QStringLiteral("Minus"));
                EXPECT_EQ(d.GetMenuPopupAccess(5), QStringList({ QString() }));
                EXPECT_EQ(d.GetMenuPopupAccess(9), QStringList({ QStringLiteral("a b") }));
            } },
        { "an option without scripts keeps its templates, its help is the file's",
            l({ u"311 Opt", u"351 only as400", u"@M@" }),
            [](const CCusDspDef& d) {
                ASSERT_EQ(d.GetMenuCount(), 1);
                const CMenuDefn& menu = d.GetMenu(0);
                // The first row of a script replaces its template, while scripts without rows keep
                // theirs. Help text and access lines come from the file alone and so are empty
                // here.
                EXPECT_EQ(menu.GetScriptAS400(), QStringList({ QStringLiteral("only as400") }));
                EXPECT_EQ(menu.GetScriptNT(), CMenuDefn().GetScriptNT());
                EXPECT_TRUE(menu.GetDescription().isEmpty());
                EXPECT_TRUE(menu.GetAccess().isEmpty());
            } },
        { "unknown codes, lines without a blank and option 420",
            l({ u"999 x", u"nonsense", u"106", u"420 7", u" 101 lead" }),
            [](const CCusDspDef& d) {
                // "106" has no blank after it and is skipped as a whole, and the blank before 101
                // keeps that row from being read as a title. Option 420 reads as 1, not 7.
                EXPECT_TRUE(d.GetFolder().isEmpty());
                EXPECT_EQ(d.GetOption420(), 1U);
                EXPECT_TRUE(d.GetTitle().isEmpty());
            } },
        { "duplicate access lines are removed on load", l({ u"112 A", u"112 B", u"112 A" }),
            [](const CCusDspDef& d) {
                EXPECT_EQ(d.GetAccess(), QStringList({ QStringLiteral("A"), QStringLiteral("B") }));
            } },
        { "the display's scripts are the file's, templates are not kept", l({ u"101 T" }),
            [](const CCusDspDef& d) {
                // Unlike an option, a loaded display drops its templates: a script without rows
                // ends up empty.
                EXPECT_TRUE(d.GetMainScriptUNIX().isEmpty());
                EXPECT_TRUE(d.GetCommonCodeNT().isEmpty());
            } },
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(LoadBody(c.body + QStringList { QStringLiteral("@D@") }));
    }
}

TEST_F(CusDspFileTest, EmptiedOptionScriptsAndFieldOrders)
{
    CCusDspDef display;
    display.SetTitle(QStringLiteral("T"));
    CMenuDefn menu;
    menu.SetScriptAS400({});
    menu.SetDescription({});
    menu.AddField(test::SampleField(QStringLiteral("M1"), 1));
    display.AddMenu(menu);
    display.AddField(test::SampleField(QStringLiteral("S1"), 1));
    const QStringList block = BlockOf(display);
    // An emptied script writes no rows at all, so the file cannot tell it from a script that was
    // not mentioned.
    EXPECT_FALSE(std::any_of(
        block.begin(), block.end(), [](const QString& line) { return line.startsWith(QStringLiteral("351")); }));

    QStringList codes;
    for (const QString& line : block)
        codes.append(line.left(3));
    // Tests for a subsequence: each code is searched after the position of the one before, so
    // other rows may lie between them. Starting at -1 makes the first search begin at index 0.
    const auto order = [&](std::initializer_list<const char*> wanted) {
        qsizetype at = -1;
        for (const char* code : wanted) {
            const qsizetype next = codes.indexOf(QLatin1String(code), at + 1);
            if (next < 0)
                return false;
            at = next;
        }
        return true;
    };
    EXPECT_TRUE(order({ "317", "343", "342", "348", "349", "357", "318", "320", "319", "@F@", "@M@" }));
    EXPECT_TRUE(order({ "401", "427", "426", "407", "402", "404", "403", "429", "430", "@P@" }));

    const CCusDspDef loaded = LoadBody(block + QStringList { QStringLiteral("@D@") });
    ASSERT_EQ(loaded.GetMenuCount(), 1);
    // With no 351 rows in the file the option keeps its template, so emptying this script does not
    // survive a round trip. Emptied help text does, as the next check shows.
    EXPECT_EQ(loaded.GetMenu(0).GetScriptAS400(), CMenuDefn().GetScriptAS400());
    EXPECT_TRUE(loaded.GetMenu(0).GetDescription().isEmpty());
    EXPECT_TRUE(loaded.GetMenu(0).GetField(0).IsEqual(test::SampleField(QStringLiteral("M1"), 1)));
    EXPECT_TRUE(loaded.GetField(0).IsEqual(test::SampleField(QStringLiteral("S1"), 1)));
}

TEST_F(CusDspFileTest, ListRows)
{
    // The comment row, the empty line and the lone "#" add nothing, and the second "@D@" closes a
    // block without data. "101 Trailing" has no end marker and is not taken either, which leaves
    // two displays.
    m_list.ParseLines(nullptr,
        { QStringLiteral("# header"), QStringLiteral("101 One"), QStringLiteral("201 Size"), QStringLiteral("@D@"),
            QString(), QStringLiteral("#"), QStringLiteral("@D@"), QStringLiteral("101 Two"),
            QStringLiteral("201 Size"), QStringLiteral("201 Name"), QStringLiteral("@D@"),
            QStringLiteral("101 Trailing") });
    ASSERT_EQ(m_list.GetCount(), 2);
    EXPECT_TRUE(m_list.IsLoaded());
    EXPECT_EQ(m_list.GetAt(1).GetTitle(), QStringLiteral("Two"));
    EXPECT_EQ(m_list.Find(QStringLiteral("one")), nullptr);
    EXPECT_EQ(m_list.Find(QStringLiteral("One")), &m_list.GetAt(0));
    EXPECT_FALSE(m_list.TitleExists(QStringLiteral("TWO")));

    QStringList titles;
    // "Size" occurs in both displays but is listed once, and the result is sorted by title.
    m_list.GetAllColumnTitles(titles);
    EXPECT_EQ(titles, QStringList({ QStringLiteral("Name"), QStringLiteral("Size") }));

    m_list.FreeEntries();
    const struct {
        const char* title;
        const char* folder;
    } displays[] = { { "Zeta", "{B}Last" }, { "Beta", "{A}First" }, { "Alpha", "Plain" }, { "Gamma", "{AAA}Long" } };
    for (const auto& d : displays) {
        CCusDspDef display;
        display.SetTitle(QLatin1String(d.title));
        display.SetFolder(QLatin1String(d.folder));
        m_list.Add(display);
    }
    // Sorting uses the folder with its brace prefix: 'P' (0x50) comes before '{' (0x7B), so
    // "Plain" leads the prefixed folders.
    m_list.GetTitlesByFolder(titles);
    // "{AAA}" sorts before "{A}" by character code.
    EXPECT_EQ(titles,
        QStringList(
            { QStringLiteral("Alpha"), QStringLiteral("Gamma"), QStringLiteral("Beta"), QStringLiteral("Zeta") }));
    m_list.SortByTitle();
    m_list.GetTitles(titles);
    EXPECT_EQ(titles,
        QStringList(
            { QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"), QStringLiteral("Zeta") }));
    m_list.GetFolders(titles);
    EXPECT_EQ(titles.first(), QStringLiteral("Plain"));
    // Removal matches titles with case: "beta" leaves all four displays, "Beta" takes one away.
    m_list.Remove(QStringLiteral("beta"));
    EXPECT_EQ(m_list.GetCount(), 4);
    m_list.Remove(QStringLiteral("Beta"));
    EXPECT_EQ(m_list.GetCount(), 3);
}

TEST_F(CusDspFileTest, TitlesByFolderKeepATitleThatBeginsLikeASortPrefix)
{
    // Only the folder's prefix orders the titles: a title that begins with
    // braces is given whole, so the help page finds its display.
    const struct {
        const char* title;
        const char* folder;
    } displays[]
        = { { "{1} Disk Space", "Storage" }, { "{Net} Links", "" }, { "{2}Users", "{A}People" }, { "Alpha", "Plain" } };
    for (const auto& d : displays) {
        CCusDspDef display;
        display.SetTitle(QLatin1String(d.title));
        display.SetFolder(QLatin1String(d.folder));
        m_list.Add(display);
    }
    QStringList titles;
    // The expected order follows the folders "Plain", "Storage" and "{A}People", with the display
    // that has no folder last. Sorting by title would instead put "{1} Disk Space" next to the
    // other titles in braces.
    m_list.GetTitlesByFolder(titles);
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Alpha"), QStringLiteral("{1} Disk Space"), QStringLiteral("{2}Users"),
            QStringLiteral("{Net} Links") }));
    // Looking each title up again proves that it came back unshortened. The as_const keeps the
    // loop from detaching the list.
    for (const QString& title : std::as_const(titles))
        EXPECT_GE(m_list.IndexOf(title), 0) << title.toStdString();
}

} // namespace cus_dsp_file_test
} // namespace tw::customdisplay
