/*
 * Checks the books CHtmlWriter writes: a frame set, a navigator, a contents page and a copy of the
 * logo, all read back from disk. A test makes a writer from the fixture's context, calls WriteBook
 * or Render and compares the files; tests that change the context do so before they make the
 * writer. An empty folder argument puts the book in "tmp", and an empty file name gives
 * "QuenraReport.htm". Further tests limit the size of written files to see that a failed write
 * leaves the older ones alone, and use a recording opener to see which command would show a page.
 */
#include "console/html/CHtmlWriter.h"

#include "console/html/tests/HtmlTestFolder.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"

#include "platform/desktop/tests/RecordedOpener.h"
#include "testing/FileSizeLimit.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace chtml_writer_book_test {

using namespace tw::html;
using namespace Qt::StringLiterals;

// GoogleTest makes a new fixture object for each test, so the folder object and the context are
// set up anew and changes to the context do not carry over.
class CHtmlWriterBookTest : public ::testing::Test {
protected:
    // Turns a path in the test folder into the file URL that the expected links hold.
    QString address(const std::string& name) const { return QUrl::fromLocalFile(files.path(name)).toString(); }

    // The anchors "Link_tag_<n>" a page names, in order.
    static QStringList anchors(const QStringList& page)
    {
        QStringList names;
        // Digits must follow the prefix at once, so a section's anchor such as
        // "Link_tag_section_0" is not captured.
        const QRegularExpression anchor(u"<a name=\"(Link_tag_\\d+)\">"_s);
        for (const QString& line : page) {
            // globalMatch finds all the anchors of a line, where a plain match would stop at the
            // first.
            for (const auto& match : anchor.globalMatch(line))
                names << match.captured(1);
        }
        return names;
    }

    tw::html::test::HtmlTestFolder files;
};

TEST_F(CHtmlWriterBookTest, ABookIsFourFilesWhoseLinksMeetTheirAnchors)
{
    // The length 9 is needed because the bytes hold a NUL: taken as a C string, the logo would end
    // after the six characters of "GIF89a".
    files.folder.write("Various/LogoMedium.gif", std::string("GIF89a\0\1\2", 9));
    files.folder.makeFolder("book");
    CHtmlWriter writer(files.context);
    // The level 3 heading straight below a level 1 heading leaves a level out, and headings
    // without children stand next to one that has a child.
    const QString start = writer.WriteBook(
        { u"{H1}First"_s, u"{TX}text"_s, u"{H3}Deep"_s, u"{H1}Second"_s, u"{H1}Third"_s, u"{H2}Sub"_s }, QString(),
        files.path("book/"), QString());
    // The returned path is that of the frame set, the page to open first, not of the contents
    // page.
    EXPECT_EQ(start, files.path("book/QuenraReport.htm"));
    // Both sides are strings with a length, so the bytes after the NUL are compared too.
    EXPECT_EQ(files.folder.read("book/LogoMedium.gif"), std::string("GIF89a\0\1\2", 9));

    const QStringList frames = files.lines("book/QuenraReport.htm");
    // The frame set must match line for line; the two frame addresses are the part that depends on
    // where the test folder lies.
    EXPECT_EQ(frames,
        (QStringList { u"<html>"_s, u""_s, u"<head>"_s, u"<title>QUENRA Report</title>"_s, u"</head>"_s, u""_s,
            u"<frameset cols=\"30%,*\" framespacing=\"2\">"_s,
            u"<frame name=\"rpt_ltop\" src=\""_s + address("book/Navigator.htm")
                + u"\" scrolling=\"auto\" marginwidth=\"5\" marginheight=\"5\">"_s,
            u"<frame name=\"rpt_main\" scrolling=\"auto\" target=\"rpt_ltop\" src=\""_s + address("book/Contents.htm")
                + u"\" marginwidth=\"5\" marginheight=\"5\">"_s,
            u"<noframes>"_s,
            u"<body background bgcolor=\"#ffffff\" text=\"#000000\" link=\"#0000ff\" vlink=\"#800080\" "
            u"alink=\"#ff0000\">"_s,
            u"<p>You need to upgrade or reconfigure your browser to view this report. It uses frames and Java "
            u"navigation applets!</p>"_s,
            u"</body>"_s, u"</noframes>"_s, u"</frameset>"_s, u""_s, u"</html>"_s }));

    const QStringList navigator = files.lines("book/Navigator.htm");
    // An ASSERT, because at(5) below needs the line to exist; an EXPECT would go on and read past
    // the end of a short list.
    ASSERT_GT(navigator.size(), 50);
    EXPECT_EQ(navigator.at(5), u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"_s);
    // The logo cell is found by its opening tag, so the checks after it do not depend on how many
    // lines the head takes.
    const qsizetype logo = navigator.indexOf(u"<td nowrap colspan=\"2\" valign=\"middle\" align=\"left\">"_s);
    ASSERT_GT(logo, 0);
    EXPECT_EQ(navigator.mid(logo + 1, 3),
        (QStringList { u"<a href=\"https://www.tarnwell.example\" target=\"rpt_main\">"_s,
            u"<img border=\"0\" src=\""_s + address("book/LogoMedium.gif") + u"\">"_s, u"</a>"_s }));
    const QString contents = address("book/Contents.htm");
    const QString spacer = u"<tr><td>&nbsp;</td><td>&nbsp;</td></tr>"_s;
    // Gives the eight lines of one entry: the number links to the heading's anchor in the contents
    // page and opens it in the frame "rpt_main", while the title stands unlinked in the second
    // cell.
    const auto entry = [&](int anchor, const QString& number, const QString& title) {
        return QStringList { u"<tr>"_s, u"<td nowrap>"_s,
            u"<a href=\"%1#Link_tag_%2\" target=\"rpt_main\">%3</a>"_s.arg(contents).arg(anchor).arg(number),
            u"</td>"_s, u"<td nowrap>"_s, u"&nbsp;&nbsp;"_s + title, u"</td>"_s, u"</tr>"_s };
    };
    // First has no spacer row before it, the later level 1 headings have one, and titles are bold
    // at level 1 alone. Deep is 1.0.1 because no level 2 heading was counted; Sub is 3.1 because a
    // level 1 heading sets the deeper counters to 0.
    QStringList expected = entry(0, u"1  "_s, u"<b>First</b>"_s) + entry(1, u"1.0.1  "_s, u"Deep"_s);
    expected << spacer << entry(2, u"2  "_s, u"<b>Second</b>"_s) << spacer << entry(3, u"3  "_s, u"<b>Third</b>"_s)
             << entry(4, u"3.1  "_s, u"Sub"_s) << u"</table>"_s << u""_s << u"</body>"_s << u"</html>"_s;
    // Three lines for the linked image and three more stand between the cell's opening tag and the
    // first entry, hence 7. The comparison runs to the end of the page, so nothing may follow the
    // closing lines.
    EXPECT_EQ(navigator.mid(logo + 7), expected);

    const QStringList page = files.lines("book/Contents.htm");
    // Anchors count the headings of all levels from 0 in page order. The navigator uses the same
    // count, and its links would lead to the wrong headings if the two differed.
    EXPECT_EQ(anchors(page),
        (QStringList { u"Link_tag_0"_s, u"Link_tag_1"_s, u"Link_tag_2"_s, u"Link_tag_3"_s, u"Link_tag_4"_s }));
    EXPECT_TRUE(page.contains(u"<h3><a name=\"Link_tag_1\">1.0.1 Deep</a></h3>"_s));
    EXPECT_TRUE(page.contains(u"<h2><a name=\"Link_tag_4\">3.1 Sub</a></h2>"_s));
    // The navigator takes the place of the contents table, so the page itself must not have one.
    EXPECT_FALSE(page.contains(u"<h1>Contents</h1>"_s));
}

// The reseller's name is a text of the branding, as on every other page: its
// mark-up characters cannot end the title or open an element of their own.
TEST_F(CHtmlWriterBookTest, TheFrameSetTitleShowsTheResellerAsWritten)
{
    files.context.reseller = u"R&D </title><script>alert(1)</script>"_s;
    CHtmlWriter writer(files.context);
    // With no folder given the book goes to "tmp" in the test folder, which is where the lines are
    // read from.
    const QString start = writer.WriteBook({ u"{H1}First"_s }, QString(), QString(), QString());
    const QStringList frames = files.lines("tmp/QuenraReport.htm");
    EXPECT_EQ(start, files.path("tmp/QuenraReport.htm"));
    ASSERT_GT(frames.size(), 3);
    EXPECT_EQ(frames.at(3), u"<title>R&amp;D &lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt; Report</title>"_s);
    // filter() looks for the text anywhere in a line. The escaped form starts with an entity
    // instead of the bracket, so it does not count as a script element.
    EXPECT_EQ(frames.filter(u"<script"_s), QStringList());
}

// The logo links to the branding's home page only when that is a web page:
// any other address a branding file holds ("javascript:", "file:", a local
// path) would run or open from the book, so the logo is shown unlinked.
TEST_F(CHtmlWriterBookTest, TheLogoLinksOnlyToAWebPage)
{
    // The scheme counts in any letter case, as "HTTP:" shows, and a leading blank does not turn a
    // script address into a web page. "https:/no/host" has a single slash and so names no host,
    // and an empty address gives no link either.
    const struct {
        const char* url;
        bool linked;
    } cases[] = {
        { "https://www.tarnwell.example", true },
        { "HTTP://www.tarnwell.example/home", true },
        { "javascript:alert(document.cookie)", false },
        { " JavaScript:alert(1)", false },
        { "file:///etc/passwd", false },
        { "https:/no/host", false },
        { "/usr/share/doc/index.html", false },
        { "", false },
    };
    for (const auto& c : cases) {
        files.context.url = QString::fromUtf8(c.url);
        CHtmlWriter writer(files.context);
        // The rounds write over the same files. If a failed write did not stop the test here, the
        // navigator of the round before would be compared.
        ASSERT_FALSE(writer.WriteBook({ u"{H1}First"_s }, QString(), QString(), QString()).isEmpty()) << c.url;
        const QStringList navigator = files.lines("tmp/Navigator.htm");
        const qsizetype logo = navigator.indexOf(u"<td nowrap colspan=\"2\" valign=\"middle\" align=\"left\">"_s);
        ASSERT_GT(logo, 0) << c.url;
        const QString image = u"<img border=\"0\" src=\""_s + address("tmp/LogoMedium.gif") + u"\">"_s;
        // Both lists end with the cell's closing tag, so the comparison also shows that nothing
        // else stands in the cell, such as a link without an address.
        const QStringList expected = c.linked
            ? QStringList { u"<a href=\"%1\" target=\"rpt_main\">"_s.arg(files.context.url), image, u"</a>"_s,
                  u"</td>"_s }
            : QStringList { image, u"</td>"_s };
        EXPECT_EQ(navigator.mid(logo + 1, expected.size()), expected) << c.url;
    }
}

TEST_F(CHtmlWriterBookTest, MarkupWithoutHeadingsGivesTheLogoRowAloneAndAMissingLogoIsNoError)
{
    CHtmlWriter writer(files.context);
    const QString start = writer.WriteBook({ u"{TX}only text"_s }, QString(), QString(), u"Mine.htm"_s);
    EXPECT_EQ(start, files.path("tmp/Mine.htm"));
    // There is no logo to copy, yet WriteBook has returned its start page: the copy is not a
    // condition for the book.
    EXPECT_FALSE(QFileInfo::exists(files.path("tmp/LogoMedium.gif")));
    const QStringList navigator = files.lines("tmp/Navigator.htm");
    // An empty line, not the end of a heading's row, stands right before the closing table tag, so
    // the table holds no entries.
    EXPECT_EQ(
        navigator.mid(navigator.size() - 5), (QStringList { u""_s, u"</table>"_s, u""_s, u"</body>"_s, u"</html>"_s }));
    EXPECT_FALSE(navigator.join(u'\n').contains(u"Link_tag_"_s));
    EXPECT_TRUE(files.lines("tmp/Contents.htm").contains(u"<p>only text</p>"_s));
    // Called directly, CopyFile does report the missing source that WriteBook passes over.
    EXPECT_FALSE(writer.CopyFile(u"LogoMedium.gif"_s, files.path("tmp")));
}

TEST_F(CHtmlWriterBookTest, RenderTurnsTheLinesIntoABookAndAnEmptyTextLineIntoAnEmptyRawLine)
{
    CHtmlWriter writer(files.context);
    writer.AddSection(u"S"_s);
    writer.AddHeading(1, u"Head"_s);
    writer.AddText(QString());
    writer.AddCode({ u"code"_s });
    writer.AddTableRow({ u"a"_s, u"b"_s });
    writer.AddBreak();
    const QString start = writer.Render(QString(), QString());
    EXPECT_EQ(start, files.path("tmp/QuenraReport.htm"));
    EXPECT_EQ(writer.GetSectionTitles(), QStringList { u"S"_s });
    // The book's contents: the lines read back from their mark-up.
    ASSERT_EQ(writer.GetLineCount(), 7);
    EXPECT_EQ(writer.GetLineType(3), unsigned(CHtmlWriter::kHtml));
    EXPECT_EQ(writer.GetLineText(3), QString());
    const QStringList page = files.lines("tmp/Contents.htm");
    EXPECT_TRUE(page.contains(u"<h1><a name=\"Link_tag_0\">1 Head</a></h1>"_s));
    EXPECT_TRUE(page.contains(u"<pre>code</pre>"_s));
    // The row is the first of its table, so its cells come out as header cells.
    EXPECT_TRUE(page.contains(u"<th>b</th>"_s));
    EXPECT_TRUE(page.contains(u"<hr />"_s));
    // The section's anchor, "Link_tag_section_0", does not contain this text, so the one line
    // found is the heading's link.
    EXPECT_EQ(files.lines("tmp/Navigator.htm").filter(u"Link_tag_0"_s).size(), 1);
}

// Every attribute value of every page is escaped, the branding's address
// with its "&" included; an "&" in a value starts an entity and nothing else.
TEST_F(CHtmlWriterBookTest, AttributeValuesAreEscaped)
{
    files.context.url = u"https://www.tarnwell.example/?a=1&b=\"2\"<"_s;
    files.context.product = u"Tarnwell & \"Co\""_s;
    // The "&" in the folder name gets into the addresses of the frames, the logo and the entries,
    // so these need escaping as well.
    files.folder.makeFolder("b&k");
    CHtmlWriter writer(files.context);
    writer.WriteBook({ u"{H1}First & last"_s, u"{TX}text"_s }, QString(), files.path("b&k/"), QString());

    const QStringList navigator = files.lines("b&k/Navigator.htm");
    // An address with a query and quotes still counts as a web page and is linked; its special
    // characters are written as entities.
    EXPECT_TRUE(navigator.contains(
        u"<a href=\"https://www.tarnwell.example/?a=1&amp;b=&quot;2&quot;&lt;\" target=\"rpt_main\">"_s))
        << navigator.join(u'\n').toStdString();
    // Captures what stands between an equals sign with a quote and the next quote, which is one
    // attribute value.
    const QRegularExpression value(u"=\"([^\"]*)\""_s);
    // An "&" is bare unless letters or a decimal number and a semicolon follow it: "b&k" is bare,
    // while "b&amp;k" is not.
    const QRegularExpression bareAmpersand(u"&(?![a-z]+;|#[0-9]+;)"_s);
    for (const char* page : { "b&k/Navigator.htm", "b&k/QuenraReport.htm", "b&k/Contents.htm" }) {
        const QStringList lines = files.lines(page);
        // A page that could not be read would give no lines, and the loop below would pass without
        // checking anything.
        ASSERT_FALSE(lines.isEmpty()) << page;
        for (const QString& line : lines) {
            for (const auto& match : value.globalMatch(line)) {
                EXPECT_FALSE(match.captured(1).contains(bareAmpersand)) << page << ": " << line.toStdString();
                EXPECT_FALSE(match.captured(1).contains(u'<')) << page << ": " << line.toStdString();
            }
        }
    }
    EXPECT_TRUE(files.lines("b&k/Contents.htm")
                    .contains(u"<meta name=\"GENERATOR\" content=\"Tarnwell &amp; &quot;Co&quot;\">"_s));
}

TEST_F(CHtmlWriterBookTest, ASecondBookReplacesTheFirst)
{
    CHtmlWriter first(files.context);
    first.WriteBook({ u"{H1}Old"_s }, QString(), QString(), QString());
    CHtmlWriter second(files.context);
    second.WriteBook({ u"{H1}New"_s }, QString(), QString(), QString());
    // Both books use the same file names in "tmp", so lines of the first would still be found here
    // if the second were appended to it.
    EXPECT_FALSE(files.lines("tmp/Navigator.htm").join(u'\n').contains(u"Old"_s));
    EXPECT_TRUE(files.lines("tmp/Contents.htm").join(u'\n').contains(u"1 New"_s));
}

// On a disk with no room left, the pages of the book or page written before
// are never offered in place of the ones that could not be written.
TEST_F(CHtmlWriterBookTest, APageOrBookThatCannotBeWrittenIsNotShown)
{
    CHtmlWriter old(files.context);
    ASSERT_FALSE(old.WriteBook({ u"{H1}Old"_s }, QString(), QString(), QString()).isEmpty());
    // The same writer now makes the single page as well, so that an older file exists for both the
    // book and the page.
    old.AddHeading(1, u"Old page"_s);
    tw::desktop::test::RecordedOpener oldOpener;
    old.BuildPage(oldOpener, false);
    // This shows that the opener is called when the write succeeds; without it, the missing
    // command further down would prove nothing.
    ASSERT_EQ(oldOpener.commands().size(), 1);

    // The lambda gives true when WriteBook returns a start page. The result is an optional that
    // must hold a value before it is read with "*", hence the ASSERT below.
    const std::optional<bool> bookOffered = tw::testsupport::WritesWithFileSizeLimit(16, [&] {
        CHtmlWriter writer(files.context);
        return !writer.WriteBook({ u"{H1}New"_s }, QString(), QString(), QString()).isEmpty();
    });
    ASSERT_TRUE(bookOffered.has_value());
    EXPECT_FALSE(*bookOffered);
    // The opener lives inside the lambda, so only the answer whether it was called leaves the
    // limited run.
    const std::optional<bool> pageOpened = tw::testsupport::WritesWithFileSizeLimit(16, [&] {
        tw::desktop::test::RecordedOpener opener;
        CHtmlWriter writer(files.context);
        writer.AddHeading(1, u"New page"_s);
        writer.BuildPage(opener, false);
        return !opener.commands().isEmpty();
    });
    ASSERT_TRUE(pageOpened.has_value());
    EXPECT_FALSE(*pageOpened);
    // The new pages went to the same names, yet both files still show the old headings: a failed
    // write does not touch what was there.
    EXPECT_TRUE(files.lines("tmp/Contents.htm").join(u'\n').contains(u"1 Old"_s));
    EXPECT_TRUE(files.lines("tmp/KOR Tmp.htm").join(u'\n').contains(u"Old page"_s));
}

// A copy the disk cannot take whole fails and leaves the file it would have
// replaced as it was.
TEST_F(CHtmlWriterBookTest, ACopyThatCannotBeWrittenWholeKeepsTheOldFile)
{
    // The new logo has 15 bytes and the limit given below is 8, so the copy cannot be completed.
    files.folder.write("Various/LogoMedium.gif", "GIF89a new logo");
    files.folder.write("book/LogoMedium.gif", "old logo");
    const std::optional<bool> copied = tw::testsupport::WritesWithFileSizeLimit(
        8, [&] { return CHtmlWriter(files.context).CopyFile(u"LogoMedium.gif"_s, files.path("book")); });
    ASSERT_TRUE(copied.has_value());
    EXPECT_FALSE(*copied);
    EXPECT_EQ(files.folder.read("book/LogoMedium.gif"), "old logo");
}

// Show writes "KOR Tmp.htm" in the private temporary folder and hands it to
// xdg-open through the desktop opener.
TEST_F(CHtmlWriterBookTest, ShowWritesThePageAndCallsTheOpener)
{
    tw::desktop::test::RecordedOpener opener;
    CHtmlWriter writer(files.context);
    writer.AddHeading(1, u"Shown"_s);
    // The last argument is a page of its own. Its first body is taken, with the tags recognised in
    // capitals, and what follows the end of that body, here a second body with "late", is left
    // out.
    writer.BuildPage(
        opener, true, { u"<html>"_s, u"<BODY>"_s, u"<p>other</p>"_s, u"</BODY>"_s, u"<body>"_s, u"late"_s });
    // Program and path are separate arguments, so the blank in "KOR Tmp.htm" needs no quoting.
    EXPECT_EQ(opener.commands(), (QList<QStringList> { { u"xdg-open"_s, files.path("tmp/KOR Tmp.htm") } }));

    const QStringList page = files.lines("tmp/KOR Tmp.htm");
    const qsizetype head = page.indexOf(u"</head>"_s);
    ASSERT_GT(head, 0);
    // The lines handed in stand between the end of the head and the writer's own body tag, not
    // inside the body.
    EXPECT_EQ(page.at(head + 1), u"<p>other</p>"_s);
    EXPECT_EQ(page.at(head + 2), u"<body>"_s);
    EXPECT_FALSE(page.contains(u"late"_s));
    EXPECT_TRUE(page.contains(u"<h1>Contents</h1>"_s));
    EXPECT_TRUE(page.contains(u"<h1><a name=\"Link_tag_0\">1 Shown</a></h1>"_s));
}

} // namespace chtml_writer_book_test
