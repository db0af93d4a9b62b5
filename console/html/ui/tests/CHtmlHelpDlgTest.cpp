/*
 * Runs the help window offscreen and triggers its commands as a toolbar would, then reads back the
 * page lines, the text shown and the calls that left the window. The fixture writes the style
 * sheet, redirects temporary files and registers recording services before a dialog is built.
 * Tests cover pages made from plain lines, from markup and from files on disk, as well as zoom
 * limits, history, refresh, the user guide and printing. The services must be registered before a
 * dialog opens and stay so until it is gone.
 */
#include "console/html/ui/CHtmlHelpDlg.h"

#include "console/html/tests/HtmlTestFolder.h"

#include "console/core/HelpService.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/guiservices/CReportBrowser.h"
#include "console/ui/CFlatToolBar.h"
#include "platform/desktop/ProcessOpener.h"

#include "testing/EnvironmentOverride.h"

#include <QAction>
#include <QFileInfo>
#include <QPrinter>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace chtml_help_dlg_test {

using namespace tw;
using namespace tw::html;
using namespace Qt::StringLiterals;

// Keeps a copy of each help request instead of opening a guide, so that a test can look at what
// was asked for.
class RecordingHelp final : public HelpService {
public:
    void Open(const HelpRequest& request) override { requests.append(request); }
    QList<HelpRequest> requests;
};

// The help window offscreen: temporary pages in a private TMPDIR through the
// registered root, the help sheet in the context's style sheets folder, and
// a recording opener on PATH.
class CHtmlHelpDlgTest : public ::testing::Test {
protected:
    // Runs before a test builds its dialog, so the sheet is already on disk when the page is made
    // and new temporary files land in the test's own folder.
    CHtmlHelpDlgTest()
    {
        files.write("Style Sheets/Quenra Help.css", { u"p { color : Navy; }"_s });
        environment.set("TMPDIR", files.folder.makeFolder("tmpdir"));
    }

    // Takes the dialog over, shows it and hands it back. Waiting for exposure lets the first
    // layout happen, so that the browser has a real size when a test measures it.
    std::unique_ptr<CHtmlHelpDlg> open(std::unique_ptr<CHtmlHelpDlg> dialog)
    {
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Triggers the action itself, so the command has finished its direct work when this returns.
    // The id must be one that has an action, since the result is used at once.
    static void run(CHtmlHelpDlg& dialog, int command) { dialog.Commands().Action(command)->trigger(); }

    QStringList opened() { return tw::html::test::recordedArguments(opener); }

    // Members are destroyed in reverse order, which the rest depends on: the opener uses the
    // folder and the environment, and the root at the end points at the services above it.
    tw::html::test::HtmlTestFolder files;
    testsupport::EnvironmentOverride environment;
    const testsupport::RecordingProgram opener { files.folder, environment };
    CProgramFolders folders;
    tw::test::RecordedBoxes boxes;
    RecordingHelp help;
    desktop::ProcessOpener desktopOpener;
    // Holds only addresses, so it has to come after the four services and is unregistered before
    // they are destroyed.
    ServiceRootRegistration root {
        { .programFolders = &folders, .messageBoxes = &boxes, .help = &help, .desktopOpener = &desktopOpener }
    };
};

TEST_F(CHtmlHelpDlgTest, PlainLinesBecomeTextLinesWithTheHelpSheetAndTheSupportFooter)
{
    // The two lines form one paragraph: the opening tag goes before the first and the closing tag
    // after the last. The bold tag in the first line must come through as markup, not as escaped
    // text.
    auto dialog = open(std::make_unique<CHtmlHelpDlg>(
        nullptr, u"Help"_s, QStringList { u"<b>Translation</b>"_s, u"Turns codes into names."_s }, files.context));
    EXPECT_EQ(dialog->windowTitle(), u"Help"_s);
    ASSERT_NE(dialog->GetToolBar(), nullptr);
    EXPECT_EQ(dialog->GetToolBar()->Buttons().size(), 10U);
    const QStringList& page = dialog->GetPageLines();
    EXPECT_TRUE(page.contains(u"<p><b>Translation</b>"_s));
    EXPECT_TRUE(page.contains(u"Turns codes into names.</p>"_s));
    // The rule from the sheet written by the fixture appears in the page itself, so the page does
    // not need the sheet's file when it is shown.
    EXPECT_TRUE(page.contains(u"p { color : Navy; }"_s));
    EXPECT_EQ(page.filter(u"class=\"support\""_s).size(), 1);
    EXPECT_EQ(dialog->Browser().GetLines(), page);
    EXPECT_TRUE(dialog->Browser().View().toPlainText().contains(u"Turns codes into names."_s));
    EXPECT_GT(dialog->Browser().width(), 0);

    // The browser takes the whole change of the window's size.
    const QSize before = dialog->Browser().size();
    dialog->resize(dialog->size() + QSize(40, 30));
    // The layout may follow only when events are processed, so the size is polled for up to five
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->Browser().size() == before + QSize(40, 30); }, 5000));

    // The external browser is given the file the window is showing, not the lines themselves.
    run(*dialog, CHtmlHelpDlg::ID_HTML_BROWSER);
    EXPECT_EQ(opened(), QStringList { dialog->Browser().GetPath() });
}

TEST_F(CHtmlHelpDlgTest, RefreshAfterSetContentShowsTheMarkupPageAgain)
{
    auto dialog = open(std::make_unique<CHtmlHelpDlg>(nullptr, u"Help"_s, QStringList { u"first"_s }, files.context));
    // The first {TB} line becomes the table's header and the next a row: Name is expected in a th
    // cell and Run in a td cell, with the tab separating the columns.
    dialog->SetContent(u"Properties"_s, { u"{H2}Key"_s, u"{TB}Name\tValue"_s, u"{TB}Run\t1"_s });
    EXPECT_EQ(dialog->windowTitle(), u"Properties"_s);
    // A copy on purpose. A reference would follow the dialog's own list, and the comparison after
    // the refresh would then compare that list with itself.
    const QStringList shown = dialog->GetPageLines();
    run(*dialog, CHtmlHelpDlg::ID_REFRESH);
    const QStringList& page = dialog->GetPageLines();
    EXPECT_EQ(page, shown);
    EXPECT_TRUE(page.contains(u"<th>Name</th>"_s));
    EXPECT_TRUE(page.contains(u"<td>Run</td>"_s));
    EXPECT_FALSE(page.join(u'\n').contains(u"{TB}"_s));
    // Unlike the page made from plain lines, content in markup gets no support footer.
    EXPECT_TRUE(page.filter(u"class=\"support\""_s).isEmpty());
    EXPECT_TRUE(dialog->Browser().View().toPlainText().contains(u"Run"_s));
}

TEST_F(CHtmlHelpDlgTest, ZoomStopsAtBothEnds)
{
    auto dialog = open(std::make_unique<CHtmlHelpDlg>(nullptr, u"Help"_s, QStringList { u"text"_s }, files.context));
    const auto& view = dialog->Browser().View();
    // Takes kMaximumZoom + 1 steps, one more than the highest level, so that steps past the limit
    // are part of the test.
    for (int i = 0; i <= tw::htmlview::HtmlView::kMaximumZoom; ++i)
        run(*dialog, CHtmlHelpDlg::ID_ZOOM_IN);
    EXPECT_EQ(view.Zoom(), tw::htmlview::HtmlView::kMaximumZoom);
    // One more press at the limit must change nothing, neither going beyond it nor wrapping round
    // to the other end.
    run(*dialog, CHtmlHelpDlg::ID_ZOOM_IN);
    EXPECT_EQ(view.Zoom(), tw::htmlview::HtmlView::kMaximumZoom);
    for (int i = 0; i <= tw::htmlview::HtmlView::kMaximumZoom; ++i)
        run(*dialog, CHtmlHelpDlg::ID_ZOOM_OUT);
    EXPECT_EQ(view.Zoom(), tw::htmlview::HtmlView::kMinimumZoom);
    run(*dialog, CHtmlHelpDlg::ID_ZOOM_OUT);
    EXPECT_EQ(view.Zoom(), tw::htmlview::HtmlView::kMinimumZoom);
}

TEST_F(CHtmlHelpDlgTest, BackAndForwardFollowTheHistoryAndRefreshReadsTheAddressAgain)
{
    // The pages are real files because this dialog is opened on a path, unlike the tests that pass
    // lines of text.
    files.write("first.htm", { u"<html><body><p>first page</p><a href=\"second.htm\">on</a></body></html>"_s });
    files.write("second.htm", { u"<html><body><p>second page</p></body></html>"_s });
    auto dialog = open(std::make_unique<CHtmlHelpDlg>(nullptr, u"Page"_s, files.path("first.htm"), files.context));
    auto& view = dialog->Browser().View();
    EXPECT_TRUE(view.toPlainText().contains(u"first page"_s));
    run(*dialog, CHtmlHelpDlg::ID_BACK); // no history yet: nothing happens
    EXPECT_TRUE(view.toPlainText().contains(u"first page"_s));

    view.setSource(QUrl::fromLocalFile(files.path("second.htm"))); // as a click on the link
    EXPECT_TRUE(view.toPlainText().contains(u"second page"_s));
    run(*dialog, CHtmlHelpDlg::ID_BACK);
    EXPECT_TRUE(view.toPlainText().contains(u"first page"_s));
    run(*dialog, CHtmlHelpDlg::ID_FORWARD);
    EXPECT_TRUE(view.toPlainText().contains(u"second page"_s));
    run(*dialog, CHtmlHelpDlg::ID_FORWARD); // at the end: ignored
    EXPECT_TRUE(view.toPlainText().contains(u"second page"_s));

    // The file changes while the second page is showing. Refresh is expected to bring up the new
    // text of first.htm, so it goes back to the address the dialog was opened with and does not
    // reload the current page.
    files.write("first.htm", { u"<html><body><p>first page, changed</p></body></html>"_s });
    run(*dialog, CHtmlHelpDlg::ID_REFRESH);
    EXPECT_TRUE(view.toPlainText().contains(u"first page, changed"_s));
    run(*dialog, CHtmlHelpDlg::ID_HTML_BROWSER);
    EXPECT_EQ(opened(), QStringList { files.path("first.htm") });
}

TEST_F(CHtmlHelpDlgTest, HelpOnHelpOpensTheUserGuide)
{
    auto dialog = open(std::make_unique<CHtmlHelpDlg>(nullptr, u"Help"_s, QStringList { u"text"_s }, files.context));
    run(*dialog, CHtmlHelpDlg::ID_HELP_ON_HELP);
    // Ends the test when nothing was requested, because first() needs an element.
    ASSERT_EQ(help.requests.size(), 1);
    // The name is appended without a separator, so the program folder has to end with one.
    EXPECT_EQ(help.requests.first().guide, folders.GetProgramFolder() + u"KOR User Guide"_s);
}

TEST_F(CHtmlHelpDlgTest, ThePagePrintsToAPdfFile)
{
    auto dialog = open(std::make_unique<CHtmlHelpDlg>(nullptr, u"Help"_s, QStringList { u"printed"_s }, files.context));
    QPrinter printer;
    // Output format and file name are set in advance, so printing needs neither a printer nor a
    // dialog.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(files.path("help.pdf"));
    dialog->Browser().PrintTo(printer);
    // A search limited to position 0 succeeds only if the file begins with the PDF signature; a
    // match further on does not count.
    EXPECT_EQ(files.folder.read("help.pdf").rfind("%PDF", 0), 0U);
}

} // namespace chtml_help_dlg_test
