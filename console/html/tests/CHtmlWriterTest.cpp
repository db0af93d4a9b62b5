/*
 * Checks the pages CHtmlWriter composes in memory, line by line against expected lists. A test
 * makes a writer from the fixture's context, adds lines and calls WriteHead, mostly through
 * compose(); bodyOf() then cuts out what stands between the body tags. Tests of style sheets and
 * covers first write files into the test folder and then look at fixed positions in the page: 14
 * lines of head come first, then the style block with 83 built-in lines. The remaining tests read
 * the writer's stored lines, types and section titles directly.
 */
#include "console/html/CHtmlWriter.h"
#include "console/html/HtmlStyleRules.h"

#include "console/html/tests/HtmlTestFolder.h"
#include "testing/WriterlessFifo.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace chtml_writer_test {

using namespace tw::html;
using namespace Qt::StringLiterals;

// The lines between "<body>" and "</body>" without the empty first and last
// line the page puts around them.
QStringList bodyOf(const QStringList& page)
{
    const qsizetype start = page.indexOf(u"<body>"_s);
    const qsizetype end = page.indexOf(u"</body>"_s);
    // EXPECT is used because ASSERT returns without a value and so needs a void function. The code
    // therefore goes on after a failure, and the isEmpty() tests below keep first() and last() off
    // an empty list.
    EXPECT_GE(start, 0);
    EXPECT_GT(end, start);
    QStringList body = page.mid(start + 1, end - start - 1);
    EXPECT_FALSE(body.isEmpty());
    if (!body.isEmpty() && body.first().isEmpty())
        body.removeFirst();
    if (!body.isEmpty() && body.last().isEmpty())
        body.removeLast();
    return body;
}

class CHtmlWriterTest : public ::testing::Test {
protected:
    // No cover file is passed, so a title given here brings up the built-in cover; without a title
    // the page has none.
    QStringList compose(CHtmlWriter& writer, bool contents = false, bool numbers = false, const QString& title = {})
    {
        QStringList page;
        writer.WriteHead(page, contents, numbers, title, QString());
        return page;
    }

    tw::html::test::HtmlTestFolder files;
};

TEST_F(CHtmlWriterTest, AnEmptyWriterComposesHeadStylesAndAnEmptyBody)
{
    CHtmlWriter writer(files.context);
    const QStringList page = compose(writer);
    const QStringList head { u"<html>"_s, u""_s, u"<head>"_s,
        u"<meta http-equiv=\"Content-Language\" content=\"en-us\">"_s,
        u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"_s,
        u"<meta name=\"GENERATOR\" content=\"Tarnwell\">"_s, u"<title>QUENRA</title>"_s, u""_s,
        u"<meta name=\"author\" content=\"Created by: alice\">"_s,
        u"<meta name=\"copyright\" content=\"Copyright (C) QUENRA\">"_s,
        u"<meta name=\"docnumber\" content=\"05-Mar-2024\">"_s, u"<meta name=\"generator\" content=\"Tarnwell\">"_s,
        u"<meta name=\"keywords\" content=\"Quenra, KOR\">"_s, u""_s };
    // 14 lines of head, 83 of styles and 7 that end the head and hold the empty body. It is an
    // ASSERT because the fixed positions below need a page of this length; other tests reuse 14
    // and 83 as offsets.
    ASSERT_EQ(page.size(), 14 + 83 + 7);
    EXPECT_EQ(page.mid(0, 14), head);
    EXPECT_EQ(page.at(14), u"<style type=\"text/css\">"_s);
    EXPECT_EQ(page.at(15), u""_s);
    EXPECT_EQ(page.at(16), u"<!-- Default styles -->"_s);
    EXPECT_EQ(page.at(17), u"body  { background-color : White; color : Black; }"_s);
    EXPECT_EQ(page.at(16 + 39), u"hr    { width : 50%; color : Silver; }"_s);
    EXPECT_EQ(page.at(14 + 82), u"</style>"_s);
    // The two empty lines between the body tags are the ones bodyOf() strips in the other tests.
    EXPECT_EQ(
        page.mid(97), (QStringList { u"</head>"_s, u"<body>"_s, u""_s, u""_s, u"</body>"_s, u""_s, u"</html>"_s }));
    EXPECT_FALSE(writer.IsStyleFromFile());
}

TEST_F(CHtmlWriterTest, AnEmptyWriterWithContentsShowsAnEmptyContentsTable)
{
    CHtmlWriter writer(files.context);
    // The contents heading and its table appear even when there is nothing to list. The page
    // division opened for them is closed at the end of the body.
    EXPECT_EQ(bodyOf(compose(writer, true)),
        (QStringList { u"<div class=page>"_s, u"<h1>Contents</h1>"_s,
            u"<table border=\"0\" cellspacing=\"0\" class=\"contents\">"_s, u"</table>"_s, u"<p><br></p>"_s, u""_s,
            u"</div>"_s }));
}

// One case of the table below: "fill" adds lines to a new writer, and "body" is what bodyOf() must
// give for the composed page.
struct BodyCase {
    const char* name;
    std::function<void(CHtmlWriter&)> fill;
    QStringList body;
};

TEST_F(CHtmlWriterTest, LinesComposeIntoTheirGoldenBodies)
{
    const BodyCase cases[] = {
        { "text lines form one paragraph",
            [](CHtmlWriter& w) {
                // Neighbouring text lines share one paragraph: the first line carries the opening
                // tag, the last the closing one, and the line between them stays bare.
                w.AddText(u"one"_s);
                w.AddText(u"two"_s);
                w.AddText(u"three"_s);
            },
            { u"<p>one"_s, u"two"_s, u"three</p>"_s } },
        { "a code line splits the paragraph",
            [](CHtmlWriter& w) {
                w.AddText(u"one"_s);
                // A line of another type ends the open paragraph, so the text after it has to
                // start a new one.
                w.AddCode({ u"x = 1"_s });
                w.AddText(u"two"_s);
            },
            { u"<p>one</p>"_s, u"<pre>x = 1</pre>"_s, u"<p>two</p>"_s } },
        { "code lines form one block",
            [](CHtmlWriter& w) {
                w.AddCode({ u"a"_s, u"b"_s });
            },
            { u"<pre>a"_s, u"b</pre>"_s } },
        { "an empty text mark-up line ends a paragraph",
            [](CHtmlWriter& w) {
                // The empty "{TX}" line comes out as an empty raw line, not as an empty paragraph,
                // and so it parts the two texts.
                w.AddMarkup({ u"{TX}one"_s, u"{TX}"_s, u"{TX}two"_s }, QString());
            },
            { u"<p>one</p>"_s, u""_s, u"<p>two</p>"_s } },
        { "consecutive rules give one",
            [](CHtmlWriter& w) {
                w.AddMarkup({ u"{HR}"_s, u"{HR}"_s, u"{HR}"_s }, QString());
            },
            { u"<hr />"_s } },
        { "two level-2 mark-up headings",
            [](CHtmlWriter& w) {
                // Headings get their anchors, counted from 0, even when numbering is switched off.
                w.AddMarkup({ u"{H2}A"_s, u"{H2}B"_s }, QString());
            },
            { u"<h2><a name=\"Link_tag_0\">A</a></h2>"_s, u"<h2><a name=\"Link_tag_1\">B</a></h2>"_s } },
        { "an untagged line after text starts code",
            [](CHtmlWriter& w) {
                // The line without a tag is taken as code, so it ends the paragraph and shares one
                // block with the "{CO}" line.
                w.AddMarkup({ u"{TX}text"_s, u"raw line"_s, u"{CO}more"_s }, QString());
            },
            { u"<p>text</p>"_s, u"<pre>raw line"_s, u"more</pre>"_s } },
        { "table rows form one table, empty cells kept",
            [](CHtmlWriter& w) {
                // The two calls feed one table: its first row gives header cells and the rows
                // after it data cells. A tab at the end, as in "1\t", makes a second cell that is
                // empty; empty and blank cells show a non-breaking space.
                w.AddTableRow({ u"A"_s, u"B"_s });
                w.AddTableRows({ u"1\t"_s, u"  \t2"_s });
            },
            { u"<table border=\"1\">"_s, u"  <tr>"_s, u"<th>A</th>"_s, u"<th>B</th>"_s, u"  </tr>"_s, u"  <tr>"_s,
                u"<td>1</td>"_s, u"<td>&nbsp;</td>"_s, u"  </tr>"_s, u"  <tr>"_s, u"<td>&nbsp;</td>"_s, u"<td>2</td>"_s,
                u"  </tr>"_s, u"</table>"_s } },
        { "alignment markers hold for the following cells",
            [](CHtmlWriter& w) {
                // A marker holds until the next one or the end of its row: right covers x and y,
                // left covers z. The third row starts without an alignment although the second
                // ended centred. Its last cell, a marker and nothing more, stays empty and gets no
                // non-breaking space.
                w.AddTableRows({ u"{{TABLE_ALIGN_RIGHT}}x\ty\t{{TABLE_ALIGN_LEFT}}z"_s, u"{{TABLE_ALIGN_CENTER}}1\t2"_s,
                    u"3\t{{TABLE_ALIGN_CENTER}}"_s });
            },
            { u"<table border=\"1\">"_s, u"  <tr>"_s, u"<th align=\"right\">x</th>"_s, u"<th align=\"right\">y</th>"_s,
                u"<th align=\"left\">z</th>"_s, u"  </tr>"_s, u"  <tr>"_s, u"<td align=\"center\">1</td>"_s,
                u"<td align=\"center\">2</td>"_s, u"  </tr>"_s, u"  <tr>"_s, u"<td>3</td>"_s,
                u"<td align=\"center\"></td>"_s, u"  </tr>"_s, u"</table>"_s } },
        { "raw lines, lists and texts stay unescaped",
            [](CHtmlWriter& w) {
                // These calls take mark-up, so a caller that holds plain text has to escape it
                // first; "x<y" below goes into the page unchanged.
                w.AddHtml({ u"<b>a & b</b>"_s });
                w.AddNumberedList({ u"x<y"_s, u"z"_s });
                w.AddBreak();
                w.AddTableRow({ u"<i>c</i>"_s });
            },
            { u"<b>a & b</b>"_s, u"<ol>"_s, u"  <li>x<y</li>"_s, u"  <li>z</li>"_s, u"</ol>"_s, u"<hr />"_s,
                u"<table border=\"1\">"_s, u"  <tr>"_s, u"<th><i>c</i></th>"_s, u"  </tr>"_s, u"</table>"_s } },
        { "access-control lines as a table",
            [](CHtmlWriter& w) {
                // The word before the first equals sign becomes the type, and the texts in
                // brackets become the name and the access. The header row is the writer's own.
                w.AddAclTable({ u"User=[bob] Access=[Execute]"_s, u"Token=[ops] Access=[Edit + Execute]"_s });
            },
            { u"<table border=\"1\">"_s, u"  <tr>"_s, u"<th>Type</th>"_s, u"<th>Name</th>"_s, u"<th>Access</th>"_s,
                u"  </tr>"_s, u"  <tr>"_s, u"<td>User</td>"_s, u"<td>bob</td>"_s, u"<td>Execute</td>"_s, u"  </tr>"_s,
                u"  <tr>"_s, u"<td>Token</td>"_s, u"<td>ops</td>"_s, u"<td>Edit + Execute</td>"_s, u"  </tr>"_s,
                u"</table>"_s } },
        { "an HTML body is taken raw, plain lines as text",
            [](CHtmlWriter& w) {
                // Both bodies are taken here, so "again" is kept as well, and the closing tag is
                // recognised in capitals.
                w.AddHtmlBody(
                    { u"<html><body>"_s, u"<p>in</p>"_s, u"</body>"_s, u"<body>"_s, u"again"_s, u"</BODY>"_s });
                // Without a body tag the lines count as text, and the empty one parts two
                // paragraphs as it does in mark-up.
                w.AddHtmlBody({ u"plain"_s, u""_s, u"next"_s });
            },
            { u"<p>in</p>"_s, u"again"_s, u"<p>plain</p>"_s, u""_s, u"<p>next</p>"_s } },
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new writer for each case, so that lines and the anchor count start from nothing.
        CHtmlWriter writer(files.context);
        c.fill(writer);
        EXPECT_EQ(bodyOf(compose(writer)), c.body);
    }
}

TEST_F(CHtmlWriterTest, HeadingsAreNumberedAnchoredAndListedToLevelThree)
{
    CHtmlWriter writer(files.context);
    writer.AddHeading(1, u"One"_s);
    writer.AddHeading(2, u"Two"_s);
    // Level 3 is left out before this heading, so its number has a 0 there: 1.1.0.1.
    writer.AddHeading(4, u"Four"_s);
    writer.AddHeading(2, u"Again"_s);
    // Level 9 is beyond the range and is taken as 6, the deepest level.
    writer.AddHeading(9, u"Six"_s);
    EXPECT_EQ(writer.GetLineType(4), unsigned(CHtmlWriter::kHeading6));
    const QStringList body = bodyOf(compose(writer, true, true));
    // The contents list levels 1 and 2 here and leave out levels 4 and 6, but anchors count all
    // headings, so the links go from "Link_tag_1" to "Link_tag_3". Again raises the level 2
    // counter to 2 and clears the deeper ones, which gives 1.2 and then 1.2.0.0.0.1 for Six. The
    // contents and the level 1 heading each open a page division, hence the two closing tags at
    // the end.
    const QStringList expected { u"<div class=page>"_s, u"<h1>Contents</h1>"_s,
        u"<table border=\"0\" cellspacing=\"0\" class=\"contents\">"_s, u"<tr style=\"line-height: 200%\">"_s,
        u"<td class=\"contents\"><a href=\"#Link_tag_0\">1</a></td>"_s,
        u"<td class=\"contents\">&nbsp;&nbsp;&nbsp; One</td>"_s, u"</tr>"_s, u"<tr>"_s,
        u"<td class=\"contents\"><a href=\"#Link_tag_1\">1.1</a></td>"_s,
        u"<td class=\"contents\">&nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; Two</td>"_s, u"</tr>"_s, u"<tr>"_s,
        u"<td class=\"contents\"><a href=\"#Link_tag_3\">1.2</a></td>"_s,
        u"<td class=\"contents\">&nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; Again</td>"_s, u"</tr>"_s, u"</table>"_s,
        u"<p><br></p>"_s, u"<div class=page>"_s, u"<h1><a name=\"Link_tag_0\">1 One</a></h1>"_s,
        u"<h2><a name=\"Link_tag_1\">1.1 Two</a></h2>"_s, u"<h4><a name=\"Link_tag_2\">1.1.0.1 Four</a></h4>"_s,
        u"<h2><a name=\"Link_tag_3\">1.2 Again</a></h2>"_s, u"<h6><a name=\"Link_tag_4\">1.2.0.0.0.1 Six</a></h6>"_s,
        u""_s, u"</div>"_s, u"</div>"_s };
    EXPECT_EQ(body, expected);
}

TEST_F(CHtmlWriterTest, ASectionStartsAPageAndItsFirstHeadingDoesNot)
{
    CHtmlWriter writer(files.context);
    writer.AddSection(u"Part A"_s);
    writer.AddHeading(1, u"Intro"_s);
    writer.AddHeading(1, u"Next"_s);
    EXPECT_EQ(writer.GetSectionTitles(), QStringList { u"Part A"_s });
    // The section opens a page and Intro, right after it, stays on that page, while Next opens
    // another; with the division of the contents this makes three to close. Sections count their
    // anchors apart from headings, so Intro still has "Link_tag_0". In the contents the word
    // "Section" stands where a heading has its number.
    const QStringList expected { u"<div class=page>"_s, u"<h1>Contents</h1>"_s,
        u"<table border=\"0\" cellspacing=\"0\" class=\"contents\">"_s, u"<tr style=\"line-height: 300%\">"_s,
        u"<td class=\"contents\"><a href=\"#Link_tag_section_0\">Section</a></td>"_s,
        u"<td class=\"contents\">&nbsp;&nbsp;&nbsp; Part A</td>"_s, u"</tr>"_s, u"<tr style=\"line-height: 200%\">"_s,
        u"<td class=\"contents\"><a href=\"#Link_tag_0\">1</a></td>"_s,
        u"<td class=\"contents\">&nbsp;&nbsp;&nbsp; Intro</td>"_s, u"</tr>"_s, u"<tr style=\"line-height: 200%\">"_s,
        u"<td class=\"contents\"><a href=\"#Link_tag_1\">2</a></td>"_s,
        u"<td class=\"contents\">&nbsp;&nbsp;&nbsp; Next</td>"_s, u"</tr>"_s, u"</table>"_s, u"<p><br></p>"_s,
        u"<div class=page>"_s, u"<!-- New Section -->"_s,
        u"<p class=\"section\"><a name=\"Link_tag_section_0\">Part A</a></p>"_s,
        u"<h1><a name=\"Link_tag_0\">1 Intro</a></h1>"_s, u"<div class=page>"_s,
        u"<h1><a name=\"Link_tag_1\">2 Next</a></h1>"_s, u""_s, u"</div>"_s, u"</div>"_s, u"</div>"_s };
    EXPECT_EQ(bodyOf(compose(writer, true, true)), expected);
}

TEST_F(CHtmlWriterTest, TheCoverTitleIsEscapedAndDated)
{
    CHtmlWriter writer(files.context);
    const QStringList body = bodyOf(compose(writer, false, false, u"A & B"_s));
    // With a title but no cover file, the built-in cover table opens the body.
    EXPECT_EQ(
        body.first(), u"<table border=\"0\" width=\"100%\" height=\"100%\" bgcolor=\"#FFFFFF\" class=\"cover\">"_s);
    // The "&" becomes an entity and the blanks of the title become non-breaking spaces.
    EXPECT_TRUE(body.contains(u"A&nbsp;&amp;&nbsp;B"_s));
    EXPECT_TRUE(body.contains(u"March 05, 2024 14:03"_s));
    EXPECT_TRUE(body.contains(QUrl::fromLocalFile(files.path("Various/Logo.gif")).toString()));
    // An opening marker left anywhere in the body would mean that a placeholder of the built-in
    // cover was not filled.
    EXPECT_FALSE(body.join(u'\n').contains(u"{{"_s));

    // A cover file of one's own replaces the built-in table.
    files.write("cover.htm", { u"<h3>{{REPORT_TITLE}} of {{REPORT_DATE}}</h3>"_s });
    QStringList page;
    // The same writer composes a second time, now into a new list, and nothing of the first cover
    // shows in it.
    writer.WriteHead(page, false, false, u"<T>"_s, files.path("cover.htm"));
    EXPECT_EQ(bodyOf(page), QStringList { u"<h3>&lt;T&gt; of March 05, 2024 14:03</h3>"_s });
}

// A title is the user's text: a marker written in it is shown as written,
// not filled as the cover's own markers are.
TEST_F(CHtmlWriterTest, AMarkerInTheTitleIsNotFilled)
{
    files.write("cover.htm", { u"<h3>{{REPORT_TITLE}} of {{REPORT_DATE}}</h3>"_s });
    CHtmlWriter writer(files.context);
    QStringList page;
    writer.WriteHead(page, false, false, u"Usage {{REPORT_DATE}}"_s, files.path("cover.htm"));
    // The title's blank is turned into a non-breaking space but its marker keeps its braces, while
    // the same marker in the cover file, on the same line, becomes the date.
    EXPECT_EQ(bodyOf(page), QStringList { u"<h3>Usage&nbsp;{{REPORT_DATE}} of March 05, 2024 14:03</h3>"_s });
}

TEST_F(CHtmlWriterTest, AStyleSheetFileComesBetweenTheBuiltInBlocksWithPercentSignsSingle)
{
    // One rule doubles its percent sign and the other does not; both forms must end up with a
    // single sign in the page.
    files.write("Style Sheets/mine.css", { u"p { width : 50%%; }"_s, u"td { width : 5% }"_s });
    CHtmlWriter writer(files.context);
    writer.LoadStyleSheet(files.path("Style Sheets/mine.css"));
    EXPECT_TRUE(writer.IsStyleFromFile());
    // The 83 built-in lines and the 2 of the file.
    ASSERT_EQ(writer.GetStyleLines().size(), 85);
    // The stored lines keep the double sign: it is reduced when the page is composed, not when the
    // sheet is loaded.
    EXPECT_EQ(writer.GetStyleLines().at(43), u"p { width : 50%%; }"_s);
    const QStringList page = compose(writer);
    EXPECT_EQ(page.at(14 + 43), u"p { width : 50%; }"_s);
    EXPECT_EQ(page.at(14 + 44), u"td { width : 5% }"_s);
    EXPECT_EQ(page.at(14 + 45), u""_s);
    EXPECT_EQ(page.at(14 + 46), u"<!-- Cover Page styles -->"_s);
}

// A sheet saved by an editor that begins files with a byte-order mark: the
// mark would stand before the first selector inside the page, and the
// first rule would match nothing.
TEST_F(CHtmlWriterTest, AStyleSheetFileKeepsNoByteOrderMarkBeforeItsFirstRule)
{
    // The sheet is written as bytes to put the UTF-8 mark in front of the first rule. The last hex
    // escape ends only because "p" is no hex digit: a rule starting with a letter from a to f
    // would be read as part of it.
    files.folder.write("Style Sheets/marked.css", "\xEF\xBB\xBFp { color : Red; }\r\ntd { color : Blue; }");
    CHtmlWriter writer(files.context);
    writer.LoadStyleSheet(files.path("Style Sheets/marked.css"));
    ASSERT_TRUE(writer.IsStyleFromFile());
    const QStringList page = compose(writer);
    // The rule must equal the whole line, so a mark left before it would make the comparison fail.
    EXPECT_EQ(page.at(14 + 43), u"p { color : Red; }"_s);
    EXPECT_EQ(page.at(14 + 44), u"td { color : Blue; }"_s);
}

TEST_F(CHtmlWriterTest, AMissingSheetFallsBackToTheDefaultSheet)
{
    files.write("Style Sheets/Quenra Default.css", { u"h1 { color : Red; }"_s });
    files.write("Style Sheets/Quenra Help.css", { u"h1 { color : Blue; }"_s });
    CHtmlWriter writer(files.context);
    writer.LoadStyleSheet(files.path("missing.css"));
    // Falling back to the default sheet does not count as a style from a file, although its rules
    // are read from one too.
    EXPECT_FALSE(writer.IsStyleFromFile());
    EXPECT_TRUE(compose(writer).contains(u"h1 { color : Red; }"_s));
    writer.GetHelpStyleSheet();
    EXPECT_TRUE(compose(writer).contains(u"h1 { color : Blue; }"_s));
    // AddMarkup chooses a style sheet as well: its empty second argument brings the default sheet
    // back after the help sheet.
    writer.AddMarkup({ u"{TX}x"_s }, QString());
    EXPECT_TRUE(compose(writer).contains(u"h1 { color : Red; }"_s));
}

TEST_F(CHtmlWriterTest, ASheetOrCoverThatIsAPipeIsNotWaitedFor)
{
    // Opening a pipe for reading waits until some process opens it for writing. No one does here,
    // so a plain open would hang the caller.
    const tw::testsupport::WriterlessFifo pipe(files.folder.file("chosen.pipe"));
    ASSERT_TRUE(pipe.made());
    const QString path = QString::fromStdString(pipe.path());
    CHtmlWriter writer(files.context);
    QStringList page;
    // The pipe is given both as style sheet and as cover file, so neither LoadStyleSheet nor
    // WriteHead may open it.
    EXPECT_TRUE(pipe.NeverOpenedBy([&] {
        writer.LoadStyleSheet(path);
        writer.WriteHead(page, false, false, u"T"_s, path);
    }));
    EXPECT_FALSE(writer.IsStyleFromFile());
    EXPECT_EQ(bodyOf(page).first(),
        u"<table border=\"0\" width=\"100%\" height=\"100%\" bgcolor=\"#FFFFFF\" class=\"cover\">"_s)
        << "the built-in cover";
}

TEST_F(CHtmlWriterTest, ALongSheetIsComposedWhole)
{
    QStringList rules;
    // arg() replaces both place markers and leaves the double percent sign: rule 7 is written with
    // "7%%" and must show "7%" in the page.
    for (int i = 0; i < 2000; ++i)
        rules << u"p.rule%1 { width : %1%%; }"_s.arg(i);
    files.write("Style Sheets/long.css", rules);
    CHtmlWriter writer(files.context);
    writer.AddMarkup({ u"{TX}after the styles"_s }, files.path("Style Sheets/long.css"));
    const QStringList page = compose(writer);
    // The last 8 are the 7 closing lines of an empty page and the one paragraph added above.
    ASSERT_EQ(page.size(), 14 + 83 + 2000 + 8);
    EXPECT_EQ(page.at(14 + 43), u"p.rule0 { width : 0%; }"_s);
    EXPECT_EQ(page.at(14 + 43 + 1999), u"p.rule1999 { width : 1999%; }"_s);
    EXPECT_EQ(page.at(14 + 82 + 2000), u"</style>"_s);
    EXPECT_EQ(bodyOf(page), QStringList { u"<p>after the styles</p>"_s });
}

TEST_F(CHtmlWriterTest, AnImportedPageKeepsItsHeadingsAsTheWritersOwn)
{
    CHtmlWriter writer(files.context);
    // The third line is cut at its heading into three: the raw part before, the heading without
    // its attributes and the raw part after. The lines outside the body add nothing.
    writer.AddHtmlPage({ u"<html>"_s, u"<body bgcolor=\"white\">"_s,
        u"<p>first</p> <H2 class=\"x\">Title</H2><p>second</p>"_s, u"<h3>no close"_s, u"</body>"_s, u"</html>"_s });
    ASSERT_EQ(writer.GetLineCount(), 4);
    EXPECT_EQ(writer.GetLineType(0), unsigned(CHtmlWriter::kHtml));
    EXPECT_EQ(writer.GetLineText(0), u"<p>first</p>"_s);
    // A level 2 heading has type 1, one less than its level.
    EXPECT_EQ(writer.GetLineType(1), 1U);
    EXPECT_EQ(writer.GetLineText(1), u"Title"_s);
    EXPECT_EQ(writer.GetLineText(2), u"<p>second</p>"_s);
    // This heading has no closing tag, so the line stays raw and keeps its opening tag.
    EXPECT_EQ(writer.GetLineText(3), u"<h3>no close"_s);
    EXPECT_EQ(writer.GetLineType(3), unsigned(CHtmlWriter::kHtml));

    CHtmlWriter plain(files.context);
    // Without a body tag the lines are taken as plain text, not as raw HTML.
    plain.AddHtmlPage({ u"no body here"_s });
    EXPECT_EQ(plain.GetLineType(0), unsigned(CHtmlWriter::kText));
}

TEST_F(CHtmlWriterTest, BrandingPlaceholdersAreFilledEverywhereInATemplate)
{
    CHtmlWriter writer(files.context);
    QStringList out { u"keep"_s, u"replace"_s };
    // The line at the index is a placeholder: the two template lines take its place, and the index
    // moves past them, from 1 to 3.
    qsizetype index = 1;
    writer.InsertBranded(out, index, { u"{{PRODUCT}} by {{RESELLER}}"_s, u"{{EMAIL}} {{URL}} {{EMAIL}}"_s });
    EXPECT_EQ(index, 3);
    EXPECT_EQ(out,
        (QStringList { u"keep"_s, u"Tarnwell by QUENRA"_s,
            u"support@tarnwell.example https://www.tarnwell.example support@tarnwell.example"_s }));

    // Each value goes in as it stands, whatever markers it holds.
    files.context.product = u"{{URL}} Tarnwell"_s;
    files.context.reseller = u"{{PRODUCT}}"_s;
    CHtmlWriter marked(files.context);
    QStringList filled;
    // The list is empty here, so there is no line to replace and the filled line is simply put in.
    qsizetype at = 0;
    marked.InsertBranded(filled, at, { u"{{PRODUCT}} by {{RESELLER}}"_s });
    EXPECT_EQ(filled, QStringList { u"{{URL}} Tarnwell by {{PRODUCT}}"_s });
}

TEST_F(CHtmlWriterTest, TheSupportFooterIsOneEscapedParagraphBeforeTheClosingLines)
{
    files.context.product = u"Tarnwell <Console>"_s;
    CHtmlWriter writer(files.context);
    writer.EnableSupportFooter();
    writer.AddText(u"x"_s);
    // The product's blanks become non-breaking spaces, but those around the dash stay plain, so
    // the browser can break the footer before the address.
    EXPECT_EQ(bodyOf(compose(writer)),
        (QStringList { u"<p>x</p>"_s,
            u"<p class=\"support\">Tarnwell&nbsp;&lt;Console&gt;&nbsp;support:&nbsp;support@tarnwell.example - "
            u"https://www.tarnwell.example</p>"_s }));
}

TEST_F(CHtmlWriterTest, ResetDropsLinesAndSectionsButKeepsTheStyles)
{
    files.write("Style Sheets/mine.css", { u"p { }"_s });
    CHtmlWriter writer(files.context);
    writer.AddMarkup({ u"{TX}x"_s }, files.path("Style Sheets/mine.css"));
    writer.AddSection(u"S"_s);
    writer.Reset();
    EXPECT_EQ(writer.GetLineCount(), 0);
    EXPECT_TRUE(writer.GetSectionTitles().isEmpty());
    // The rule came in through AddMarkup together with the lines, yet only the lines are dropped.
    EXPECT_TRUE(writer.GetStyleLines().contains(u"p { }"_s));
    writer.AddSection(u"T"_s);
    EXPECT_EQ(writer.GetLineText(1), u"<p class=\"section\"><a name=\"Link_tag_section_0\">T</a></p>"_s);
}

} // namespace chtml_writer_test
