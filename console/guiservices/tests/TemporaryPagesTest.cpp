/*
 * Drives the writing of temporary pages, the handing of files to the desktop and the report
 * browser against a private temporary folder, with recorders for the message boxes and the opener.
 * Calls under test reach these through the registered service root; the opener notes the command,
 * and the program on PATH notes its arguments and can end with a chosen exit code. That program
 * runs on its own, so tests wait in the event loop before they read what it got. Link tests also
 * watch Qt's own way to the desktop, to show that nothing goes past the opener.
 */
#include "console/guiservices/TemporaryPages.h"
#include "console/guiservices/CReportBrowser.h"

#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "platform/desktop/tests/RecordedOpener.h"

#include "testing/EnvironmentOverride.h"
#include "testing/FileLockHolder.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace temporary_pages_test {

using namespace tw;
using namespace tw::ui;
using namespace Qt::StringLiterals;

// A recording opener on PATH: it notes its arguments, then exits with the
// code the test asks for.
class TemporaryPagesTest : public ::testing::Test {
protected:
    // A fresh TMPDIR for each test means that name 0 is free at the start, which the expected
    // names below rely on.
    TemporaryPagesTest() { environment.set("TMPDIR", folder.makeFolder("tmp")); }

    // The arguments the opener got, once it has ended.
    QStringList opened()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return xdgOpen.recorded(); }, 10000));
        QStringList arguments;
        for (const std::string& argument : xdgOpen.arguments())
            arguments.append(QString::fromStdString(argument));
        return arguments;
    }

    // Runs the event loop until the opener's end has reached the console (bounded, never timed).
    void waitForBoxes(qsizetype count)
    {
        // At least count, so that one box too many ends the wait at once and is caught by the
        // exact size check that follows.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.boxes().size() >= count; }, 10000));
    }

    // Declared in order of use: the recording program needs the folder and the environment, and
    // the registration comes last so that it ends before the objects it points to.
    testsupport::TempFolder folder { "tw-pages" };
    testsupport::EnvironmentOverride environment;
    testsupport::RecordingProgram xdgOpen { folder, environment };
    CProgramFolders folders;
    tw::test::RecordedBoxes boxes;
    desktop::test::RecordedOpener opener;
    ServiceRootRegistration root { { .programFolders = &folders, .messageBoxes = &boxes, .desktopOpener = &opener } };
};

TEST_F(TemporaryPagesTest, PagesUseTheFirstNameThatCanBeWritten)
{
    const QString first = TemporaryPageName(0, u"htm"_s);
    EXPECT_TRUE(first.endsWith(u"/KOR Tmp_0.htm"_s));
    EXPECT_TRUE(first.startsWith(QString::fromStdString(folder.file("tmp"))));
    EXPECT_EQ(WriteTemporaryPage({ u"<p>one</p>"_s }, u"htm"_s, false), first);
    // The second write takes the same name again: a page is replaced, not added to, as long as its
    // file can be written.
    EXPECT_EQ(WriteTemporaryPage({ u"<p>two</p>"_s }, u"htm"_s, false), first);

    ASSERT_TRUE(QFile::remove(first));
    ASSERT_TRUE(QDir().mkpath(first)); // a folder in the way: the name cannot be written
    EXPECT_EQ(WriteTemporaryPage({ u"<p>three</p>"_s }, u"htm"_s, false), TemporaryPageName(1, u"htm"_s));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(TemporaryPagesTest, APageAnotherProcessHoldsIsLeftAndTheNextNameUsed)
{
    const QString first = TemporaryPageName(0, u"htm"_s);
    ASSERT_EQ(WriteTemporaryPage({ u"<p>theirs</p>"_s }, u"htm"_s, false), first);
    testsupport::FileLockHolder holder(QFile::encodeName(first).toStdString());
    ASSERT_TRUE(holder.IsLocked());
    // The locked page counts as not writable, so the search moves on to number 1. Reading the
    // first file back shows that it was not emptied in the attempt.
    EXPECT_EQ(WriteTemporaryPage({ u"<p>ours</p>"_s }, u"htm"_s, false), TemporaryPageName(1, u"htm"_s));
    QFile held(first);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    EXPECT_EQ(held.readAll(), "<p>theirs</p>");
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(TemporaryPagesTest, AShownPageOpensWithTheOpenerAsOneArgument)
{
    ASSERT_TRUE(QDir().mkpath(TemporaryPageName(0, u"txt"_s)));
    EXPECT_TRUE(ShowTextInEditor(nullptr, { u"line"_s }));
    EXPECT_EQ(opened(), QStringList { TemporaryPageName(1, u"txt"_s) });
    // The failed first name was shown in a box.
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_TRUE(boxes.boxes().first().startsWith(u"Error|"_s));
}

TEST_F(TemporaryPagesTest, FileNamesWithBlanksAndQuotesStayOneArgument)
{
    // A shell would split this name at the blanks and the semicolon and would expand $HOME; it has
    // to arrive whole, as one argument.
    const std::string name = "a \"quoted\" 'name' $HOME; x.htm";
    folder.write(name, "<p>page</p>");
    EXPECT_TRUE(ShellOpenFile(nullptr, QString::fromStdString(folder.file(name))));
    EXPECT_EQ(opened(), QStringList { QString::fromStdString(folder.file(name)) });
    using Call = desktop::test::RecordedOpener::Call;
    EXPECT_EQ(
        opener.calls(), (QList<Call> { { { u"xdg-open"_s, QString::fromStdString(folder.file(name)) }, {}, true } }));
}

TEST_F(TemporaryPagesTest, AnOpenerThatCannotStartIsExplained)
{
    folder.write("page.htm", "<p>page</p>");
    const QString page = QString::fromStdString(folder.file("page.htm"));
    // The first call has an opener that fails to start, the second has no opener at all; both must
    // give the same result and the same box.
    opener.FailNext(ENOENT);
    EXPECT_FALSE(ShellOpenFile(nullptr, page));
    {
        // Nothing registered to start programs with.
        const ServiceRootRegistration bare { { .programFolders = &folders, .messageBoxes = &boxes } };
        EXPECT_FALSE(ShellOpenFile(nullptr, page));
    }
    const QString box = u"error:Error|Error displaying \""_s + page
        + u"\" -\n \nThere is no application associated with the given file name extension. This error will also "
          u"be returned if you attempt to print a file that is not printable."_s;
    EXPECT_EQ(boxes.boxes(), (QStringList { box, box }));
}

TEST_F(TemporaryPagesTest, FailuresAreExplainedInPlainWords)
{
    EXPECT_FALSE(ShellOpenFile(nullptr, QString::fromStdString(folder.file("missing.htm"))));
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first(),
        u"error:Error|Error displaying \""_s + QString::fromStdString(folder.file("missing.htm"))
            + u"\" -\n \nThe specified file was not found."_s);

    environment.set("TW_RECORDED_EXIT", "3");
    folder.write("report.xyz", "data");
    // True only means that the program was started. Its exit code 3 comes later through the event
    // loop, hence the wait for a second box after the one for the missing file.
    EXPECT_TRUE(ShellOpenFile(nullptr, QString::fromStdString(folder.file("report.xyz"))));
    waitForBoxes(2);
    ASSERT_EQ(boxes.boxes().size(), 2);
    EXPECT_TRUE(boxes.boxes().last().endsWith(u"\" -\n \n"_s + OpenerFailureText(3)));
    EXPECT_TRUE(OpenerFailureText(3).startsWith(u"There is no application associated"_s));
    EXPECT_EQ(OpenerFailureText(2), u"The specified file was not found."_s);
}

TEST_F(TemporaryPagesTest, TheReportBrowserShowsSavesZoomsAndPrintsItsPage)
{
    CReportBrowser browser;
    const QStringList page { u"<html><body>"_s, u"<h1>Report</h1>"_s, u"</body></html>"_s };
    ASSERT_TRUE(browser.WriteTempPage(page));
    EXPECT_EQ(browser.GetPath(), TemporaryPageName(0, u"htm"_s));
    EXPECT_TRUE(browser.View().toPlainText().contains(u"Report"_s));

    QString proposed;
    // The function takes the place of asking the user: it is given the proposed name and returns
    // the one to save under.
    browser.SetSaveName([&](const QString& name) {
        proposed = name;
        return QString::fromStdString(folder.file("saved.htm"));
    });
    browser.SaveAsFile();
    EXPECT_TRUE(proposed.endsWith(u"Report.htm"_s));
    // Lines are joined with CR LF, with none after the last line.
    EXPECT_EQ(folder.read("saved.htm"), "<html><body>\r\n<h1>Report</h1>\r\n</body></html>");

    // Each loop walks to the limit, and one step more must leave the zoom there. The loops end
    // only if the steps keep changing the zoom.
    while (browser.View().Zoom() < htmlview::HtmlView::kMaximumZoom)
        browser.ZoomIn();
    browser.ZoomIn();
    EXPECT_EQ(browser.View().Zoom(), htmlview::HtmlView::kMaximumZoom);
    while (browser.View().Zoom() > htmlview::HtmlView::kMinimumZoom)
        browser.ZoomOut();
    browser.ZoomOut();
    EXPECT_EQ(browser.View().Zoom(), htmlview::HtmlView::kMinimumZoom);

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(folder.file("report.pdf")));
    browser.PrintTo(printer);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // file begins as a PDF does.
    EXPECT_EQ(folder.read("report.pdf").rfind("%PDF", 0), 0U);

    browser.OpenExternally();
    EXPECT_EQ(opened(), QStringList { TemporaryPageName(0, u"htm"_s) });
}

TEST_F(TemporaryPagesTest, AFramedPageGoesToTheUsersBrowser)
{
    CReportBrowser browser;
    ASSERT_TRUE(
        browser.WriteTempPage({ u"<html><frameset cols=\"50%,50%\"><frame src=\"a.htm\"></frameset></html>"_s }));
    // Nothing here asks for the outside browser: writing a page with a frameset is enough to send
    // it there.
    EXPECT_EQ(opened(), QStringList { TemporaryPageName(0, u"htm"_s) });
}

TEST_F(TemporaryPagesTest, NoPageIsShownWhenNoNameCanBeWritten)
{
    // A folder under each of the names leaves nothing to write to, so the call must fail with an
    // empty path and without a box.
    for (int number = 0; number < kTemporaryPageNames; ++number)
        ASSERT_TRUE(QDir().mkpath(TemporaryPageName(number, u"htm"_s)));
    CReportBrowser browser;
    EXPECT_FALSE(browser.WriteTempPage({ u"<p>x</p>"_s }));
    EXPECT_TRUE(browser.GetPath().isEmpty());
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(TemporaryPagesTest, TheReportBrowserShowsMarkupLinesAsAComposedPage)
{
    CReportBrowser browser;
    ASSERT_TRUE(browser.ShowLines(
        { u"{H1}Summary"_s, u"{TX}All agents answered."_s, u"{TB}Agent\tState"_s, u"{TB}alpha\tup"_s }, true, QString(),
        u"Weekly"_s));
    const QStringList& page = browser.GetLines();
    EXPECT_TRUE(page.contains(u"<h1>Contents</h1>"_s));
    EXPECT_TRUE(page.contains(u"<h1><a name=\"Link_tag_0\">1 Summary</a></h1>"_s));
    EXPECT_TRUE(page.contains(u"<p>All agents answered.</p>"_s));
    // The first {TB} row becomes the table's heading row, so only the second one is looked for
    // among the ordinary cells.
    EXPECT_TRUE(page.contains(u"<td>alpha</td>"_s));
    EXPECT_TRUE(page.contains(u"Weekly"_s));
    EXPECT_EQ(browser.GetPath(), TemporaryPageName(0, u"htm"_s));
    EXPECT_TRUE(browser.View().toPlainText().contains(u"All agents answered."_s));
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(TemporaryPagesTest, TheReportBrowsersBookIsWrittenToTheTemporaryFolderAndOpensInTheUsersBrowser)
{
    CReportBrowser browser;
    browser.ShowBook({ u"{H1}First"_s, u"{TX}text"_s, u"{H2}Second"_s });
    const QString start = folders.GetProgramTempFolder() + u"/QuenraReport.htm"_s;
    EXPECT_EQ(browser.GetPath(), start);
    EXPECT_EQ(opened(), QStringList { start });
    EXPECT_TRUE(QFileInfo::exists(folders.GetProgramTempFolder() + u"/Navigator.htm"_s));
    QFile contents(folders.GetProgramTempFolder() + u"/Contents.htm"_s);
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    // The {H2} after the first {H1} is numbered 1.1.
    EXPECT_TRUE(contents.readAll().contains("1.1 Second"));
}

struct LinkCase {
    const char* href;
    // What the console hands to "xdg-open"; empty when the link is refused.
    const char* opened;
};

// GoogleTest finds this function by argument lookup and uses it to show the case in its messages;
// otherwise it would print the bytes of the two pointers.
void PrintTo(const LinkCase& link, std::ostream* out)
{
    *out << link.href;
}

// Pages with one link, followed with the keyboard.
class ReportBrowserLinkTest : public TemporaryPagesTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    ReportBrowserLinkTest()
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, &desktop, "setSource");
    }
    // The handlers are application-wide and refer to a member of this fixture, so they must be
    // taken back before it goes.
    ~ReportBrowserLinkTest() override
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // Shows a page with the one link and follows it with the keyboard.
    void followLink(CReportBrowser& browser, const QString& href)
    {
        // The address is escaped so that characters such as & survive the HTML parser. A failed
        // ASSERT here leaves only this helper, and the test carries on.
        ASSERT_TRUE(browser.WriteTempPage(
            { u"<html><body><p>Report</p><a href=\""_s + href.toHtmlEscaped() + u"\">the link</a></body></html>"_s }));
        browser.show();
        browser.View().setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
        // Tab moves to the link and selects it; Return follows it. Both need the window shown and
        // the view focused.
        QTest::keyClick(&browser.View(), Qt::Key_Tab);
        ASSERT_TRUE(browser.View().textCursor().hasSelection());
        QTest::keyClick(&browser.View(), Qt::Key_Return);
    }

    // The scheme of every link case must be listed, or Qt could pass such a link to the real
    // desktop.
    inline static const QStringList kSchemes { u"http"_s, u"https"_s, u"mailto"_s, u"smb"_s, u"javascript"_s, u"data"_s,
        u"ssh"_s, u"tarnwell-run"_s };

    // Stands in for the desktop: Qt hands it any address it would open
    // itself, past the console's opener (setSource is a slot).
    QTextBrowser desktop;
};

TEST_P(ReportBrowserLinkTest, OnlyWebAndPlainMailLinksReachTheDesktopAndThroughTheOpener)
{
    const LinkCase link = GetParam();
    CReportBrowser browser;
    followLink(browser, QString::fromUtf8(link.href));

    EXPECT_TRUE(desktop.source().isEmpty()) << desktop.source().toString().toStdString();
    const QString opened = QString::fromUtf8(link.opened);
    // A refused link must leave one box and no call; an accepted one must give exactly one command
    // with the address unchanged.
    if (opened.isEmpty()) {
        EXPECT_TRUE(opener.calls().isEmpty());
        ASSERT_EQ(boxes.boxes().size(), 1);
        EXPECT_TRUE(boxes.boxes().first().startsWith(u"error:Error|The link \""_s))
            << boxes.boxes().first().toStdString();
    } else {
        EXPECT_EQ(opener.commands(), (QList<QStringList> { { u"xdg-open"_s, opened } }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return xdgOpen.recorded(); }, 10000));
        EXPECT_TRUE(boxes.boxes().isEmpty());
    }
    // The page the link was on is still the one shown.
    EXPECT_TRUE(browser.View().toPlainText().contains(u"Report"_s));
}

// Mail links show the finer rule: a subject is let through, while bcc or attach makes the whole
// link refused, not just that field.
INSTANTIATE_TEST_SUITE_P(Links, ReportBrowserLinkTest,
    ::testing::Values(LinkCase { "https://example.org/report?id=7", "https://example.org/report?id=7" },
        LinkCase { "http://example.org/", "http://example.org/" },
        LinkCase { "mailto:ops@example.org?subject=Disk%20full", "mailto:ops@example.org?subject=Disk%20full" },
        LinkCase { "mailto:ops@example.org?bcc=watcher@example.net", "" },
        LinkCase { "mailto:ops@example.org?attach=/home/user/.ssh/id_rsa", "" },
        LinkCase { "smb://fileserver/share/run.desktop", "" }, LinkCase { "javascript:alert(1)", "" },
        LinkCase { "data:text/html,<b>x</b>", "" }, LinkCase { "ssh://root@example.org/", "" },
        LinkCase { "tarnwell-run:/usr/bin/xterm", "" }));

TEST_F(TemporaryPagesTest, TheReportBrowserShowsALinkedLocalPageItself)
{
    folder.write("one.htm", "<html><body><p>One</p><a href=\"two.htm\">next</a></body></html>");
    folder.write("two.htm", "<html><body><p>Two</p></body></html>");
    CReportBrowser browser;
    browser.Navigate(QString::fromStdString(folder.file("one.htm")));
    browser.show();
    browser.View().setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    QTest::keyClick(&browser.View(), Qt::Key_Tab);
    QTest::keyClick(&browser.View(), Qt::Key_Return);
    // The relative link is resolved against the folder of the first page and shown in the same
    // view, with no opener involved.
    EXPECT_TRUE(browser.View().toPlainText().contains(u"Two"_s));
    EXPECT_TRUE(opener.calls().isEmpty());
}

} // namespace temporary_pages_test
