/*
 * Drives the link viewer through its browser's link signal and compares what each click leaves
 * behind in recorders for message boxes, dialogs, posted messages and the external opener. The
 * fixture extends a shared test bed, which logs users on and supplies the link services that each
 * view is built with. One test runs a table of links under different users, one follows resource
 * pages and their titles, and one checks when the check box reaches the preferences. The recorders
 * accumulate over a test, so the link table looks only at what was added since the click.
 */
#include "console/html/ui/CHTMLViewerView.h"
#include "console/html/ui/CHTMLDoc.h"
#include "console/html/ui/CHTMLViewerFrame.h"
#include "console/links/tests/KorLinkTestBed.h"

#include "console/frame/WindowRegistry.h"
#include "console/guiservices/CReportBrowser.h"
#include "console/messages/MessageRegistry.h"
#include "console/settings/CPrefs.h"

#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QCheckBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace tw::html {
namespace chtml_viewer_view_test {

using Answer = KorLinkDialogs::Answer;
using namespace Qt::StringLiterals;

// The desktop's opener is a recording stand-in on PATH.
class CHTMLViewerViewTest : public test::KorLinkTestBed {
protected:
    // The arguments of the opener's run, once it has ended.
    QStringList Opened()
    {
        // The opener runs as a process of its own, so its record can appear some time after the
        // click has returned; the wait polls for up to ten seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return m_opener.recorded(); }, 10000));
        QStringList arguments;
        for (const std::string& argument : m_opener.arguments())
            arguments << QString::fromStdString(argument);
        // With the record gone, the next call waits for a new run instead of reading this one's
        // arguments again.
        std::filesystem::remove(m_opener.recordPath());
        return arguments;
    }

    // Emits the browser's signal directly, so a test needs neither a shown window nor the position
    // of the link on the page. The checks follow straight after the call and rely on the view
    // handling the signal before emit returns.
    void Click(CHTMLViewerView& view, const QString& link) { emit view.Browser().View().anchorClicked(QUrl(link)); }

    // The order of these members matters: the opener is built from the folder and the environment,
    // so both must be declared before it and outlive it.
    testsupport::TempFolder m_bin { "tw-viewer" };
    testsupport::EnvironmentOverride m_environment;
    testsupport::RecordingProgram m_opener { m_bin, m_environment };
    settings::CPrefs m_prefs;
    CHTMLDoc m_document;
};

TEST_F(CHTMLViewerViewTest, EveryLinkRunsRefusesOrOpensAsItShould)
{
    // One click and what it must cause. Boxes are written as kind:title|text, ran lists the
    // dialogs or actions started, and posted holds the expected lParam, or nothing when no message
    // may be posted.
    struct Case {
        const char* user;
        const char16_t* link;
        QStringList boxes;
        QStringList ran;
        std::optional<qint64> posted;
    };
    // Start of the text that the refusal rows share; each row adds the rest of its sentence.
    const QString handle = QStringLiteral("error:Cannot handle command|You do not have sufficient privileges to ");
    const QString readme = m_folders.GetProgramFolder() + QStringLiteral("KOR README.rtf");
    // The numbers pack a library position plus one above a display index. Lib A at 0 with its
    // second display gives 0x00010001, and Tools at 1 with its first gives 0x00020000. A display
    // found among the favourites counts as library -2, so its upper half is -1 cut to 16 bits:
    // 0xFFFF0001 is the second favourite. Shares is asked for in Tools, which is mapped, yet is
    // found among the favourites. The capital in kor:Display makes that link invalid, as command
    // names are compared exactly. The last four rows expect no reaction at all.
    const Case cases[] = {
        { "admin", u"kor:agents", {}, { u"Agent Definitions"_s }, {} },
        { "borrower", u"kor:agents", { handle + u"edit Agent Definitions."_s }, {}, {} },
        { "viewer", u"kor:agents", { handle + u"edit Agent Definitions."_s }, {}, {} },
        { "admin", u"kor:profiles", {}, { u"Account Profiles"_s }, {} },
        { "viewer", u"kor:profiles", { handle + u"edit Profiles."_s }, {}, {} },
        { "admin", u"kor:tokens", {}, { u"Account Tokens"_s }, {} },
        { "viewer", u"kor:tokens", { handle + u"edit Tokens."_s }, {}, {} },
        { "admin", u"kor:users", {}, { u"User Accounts"_s }, {} },
        { "viewer", u"kor:users", { handle + u"edit User Accounts."_s }, {}, {} },
        { "admin", u"kor:mappings", {}, { u"Mappings"_s }, {} },
        { "viewer", u"kor:mappings", { handle + u"change your Library Mappings."_s }, {}, {} },
        { "admin", u"kor:favorites", {}, { u"Favourites Manager"_s }, {} },
        { "viewer", u"kor:favorites", { handle + u"modify your Favorites."_s }, {}, {} },
        { "viewer", u"kor:releasenotes", {}, { u"open "_s + readme }, {} },
        { "admin", u"kor:Display?x", { u"error:Cannot handle command|The link 'kor:Display?x' is not valid."_s }, {},
            {} },
        { "admin", u"kor:nothing", { u"error:Cannot handle command|The link 'kor:nothing' is not valid."_s }, {}, {} },
        { "viewer", u"kor:display?OnlyLibrary",
            { u"error:Cannot start display|The link 'kor:display?OnlyLibrary' is not valid."_s }, {}, {} },
        { "viewer", u"kor:display?Lib%20A&",
            { u"error:Cannot start display|The link 'kor:display?Lib A&' is not valid."_s }, {}, {} },
        { "viewer", u"kor:displayhelp?&Services",
            { u"error:Cannot start display help|The link 'kor:displayhelp?&Services' is not valid."_s }, {}, {} },
        { "viewer", u"kor:display?Lib%20A&Disk%20Usage", {}, {}, 0x00010000 },
        { "viewer", u"kor:display?Lib%20A&Processes", {}, {}, 0x00010001 },
        { "viewer", u"kor:display?Tools&Services", {}, {}, 0x00020000 },
        { "viewer", u"kor:display?Tools&Shares", {}, {}, qint64(0xFFFF0000u) },
        { "viewer", u"kor:display?Unmapped&Favourite%20Only", {}, {}, qint64(0xFFFF0001u) },
        { "viewer", u"kor:display?Unmapped&Nowhere",
            { u"error:Library not available|The library 'Unmapped' is not currently mapped.\n\nPlease use the Library "
              u"Mappings option on the Tools menu to map it and try again."_s },
            {}, {} },
        { "viewer", u"kor:display?Tools&Nowhere",
            { u"error:Display not available|The display 'Nowhere' was not present in library 'Tools'."_s }, {}, {} },
        { "viewer", u"kor:displayhelp?Tools&Disk%20Usage",
            { u"error:Display not available|The display 'Disk Usage' was not present in library 'Tools'."_s }, {}, {} },
        { "viewer", u"kor:displayhelp?Elsewhere&Services",
            { u"error:Library not available|The library 'Elsewhere' is not currently mapped.\n\nPlease use the Library "
              u"Mappings option on the Tools menu to map it and try again."_s },
            {}, {} },
        { "viewer", u"kor:displayhelp?Tools&Services", {}, { u"help Services"_s }, {} },
        { "viewer", u"https://www.tarnwell.example/", {}, {}, {} },
        { "viewer", u"file:///etc/passwd", {}, {}, {} },
        { "viewer", u"ftp://files.tarnwell.example/", {}, {}, {} },
        { "viewer", u"javascript:alert(1)", {}, {}, {} },
    };
    // With Cancel as the answer, the profile and token commands return without reloading the
    // session, so these rows test only that the dialog was started.
    m_dialogs.answer = Answer::Cancel;
    // A single view serves the whole table, so a link that navigated away would also show up in
    // the rows after it.
    CHTMLViewerView view(m_document, m_prefs, LinkServices());
    view.OnInitialUpdate(kWelcomePage);
    for (const Case& c : cases) {
        const QString link = QString::fromUtf16(c.link);
        SCOPED_TRACE(link.toStdString() + " as " + c.user);
        // The user changes from row to row while the view stays, so privileges have to be looked
        // up when the link is clicked, not when the view is built.
        ASSERT_TRUE(LogOnAs(QString::fromLatin1(c.user)));
        // The recorders are not emptied between rows. Their sizes before the click let mid() pick
        // out what this click added, and an empty remainder means that nothing happened.
        const qsizetype boxes = m_boxes.boxes().size();
        const qsizetype ran = m_dialogs.ran.size();
        const std::size_t posted = Posted().size();
        Click(view, link);
        EXPECT_EQ(m_boxes.boxes().mid(boxes), c.boxes);
        EXPECT_EQ(m_dialogs.ran.mid(ran), c.ran);
        const auto& messages = Posted();
        // An assertion that ends the test, because back() below must not be called on an empty
        // list.
        ASSERT_EQ(messages.size(), posted + (c.posted ? 1 : 0));
        if (c.posted) {
            EXPECT_EQ(messages.back().type, shell::MessageRegistry::type(shell::RegisteredMessage::CreateCustom));
            EXPECT_EQ(messages.back().wParam, 0);
            EXPECT_EQ(messages.back().lParam, *c.posted);
        }
        EXPECT_EQ(view.GetAddress(), QUrl(u"res:/1870.htm"_s)) << "the viewer stays on its page";
    }

    // Checked before the first link that is meant to open, while a record could only have come
    // from a row of the table.
    EXPECT_FALSE(m_opener.recorded()) << "no link of the table reached the opener";
    // The encoded space must reach the opener still as %20; a decoded address would be a different
    // argument.
    Click(view, u"http://www.tarnwell.example/a%20b"_s);
    EXPECT_EQ(Opened(), QStringList { u"http://www.tarnwell.example/a%20b"_s });
    Click(view, u"mailto:support@tarnwell.example"_s);
    EXPECT_EQ(Opened(), QStringList { u"mailto:support@tarnwell.example"_s });
    EXPECT_EQ(view.GetAddress(), QUrl(u"res:/1870.htm"_s));
}

TEST_F(CHTMLViewerViewTest, ResourcePagesAreShownWithTheirTitlesAndRelativeLinks)
{
    // The rows pin down the order of the rules. The first has a previous build of 4000, which
    // alone would give the upgrade page, but simple mode with the user name tarnwell, in whatever
    // case, wins. Without that pair, builds 1 and 4096 give the upgrade page, while 0 and 4097
    // give the ordinary one, so 4096 is the last build that counts as an upgrade.
    const struct {
        bool simpleUi;
        const char16_t* user;
        quint32 previousBuild;
        WelcomePage page;
    } choices[] = {
        { true, u"tARNWELL", 4000, kSimpleWelcomePage },
        { true, u"ann", 0, kWelcomePage },
        { false, u"Tarnwell", 0, kWelcomePage },
        { false, u"ann", 4096, kUpgradeWelcomePage },
        { false, u"ann", 4097, kWelcomePage },
        { true, u"ann", 1, kUpgradeWelcomePage },
    };
    for (const auto& c : choices)
        EXPECT_EQ(ChooseWelcomePage(c.simpleUi, QString::fromUtf16(c.user), c.previousBuild), c.page);

    ASSERT_TRUE(LogOnAs(u"viewer"_s));
    const struct {
        WelcomePage page;
        const char16_t* title;
    } pages[] = {
        { kWelcomePage, u"Welcome to Tarnwell" },
        { kUpgradeWelcomePage, u"Welcome to the new Tarnwell" },
        { kSimpleWelcomePage, u"Tarnwell" },
    };
    // Each page gets a fresh view on the same document, so the title left by the page before must
    // be replaced.
    for (const auto& p : pages) {
        CHTMLViewerView view(m_document, m_prefs, LinkServices());
        // The spy starts after the view is built and before the page is loaded, so it counts only
        // the title changes of the load.
        QSignalSpy titles(&m_document, &CHTMLDoc::titleChanged);
        view.OnInitialUpdate(p.page);
        // Two changes are expected, first the loading text and then the page's own title. Stopping
        // here on another count also protects at(0) below.
        ASSERT_EQ(titles.size(), 2);
        EXPECT_EQ(titles.at(0).at(0).toString(), u"Loading..."_s);
        EXPECT_EQ(m_document.GetTitle(), QString::fromUtf16(p.title));
        // isHidden() reports an explicit hide, not whether the widget is on screen, so it gives a
        // useful answer although this view is never shown.
        EXPECT_FALSE(view.ShowAgain().isHidden());
        EXPECT_TRUE(view.Browser().View().toPlainText().contains(QString::fromUtf16(p.title)));
    }

    CHTMLViewerView view(m_document, m_prefs, LinkServices());
    view.OnInitialUpdate(kWelcomePage);
    // The link has no scheme and is resolved against the address of the current page: from
    // res:/1870.htm, guide.htm becomes res:/guide.htm.
    Click(view, u"guide.htm"_s);
    EXPECT_EQ(view.GetAddress(), QUrl(u"res:/guide.htm"_s));
    EXPECT_EQ(m_document.GetTitle(), u"A short tour of Tarnwell"_s);
    EXPECT_TRUE(view.ShowAgain().isHidden()) << "the guide declares no check box";
    Click(view, u"1870.htm"_s);
    EXPECT_EQ(m_document.GetTitle(), u"Welcome to Tarnwell"_s);
    Click(view, u"res:/no-such-page.htm"_s);
    EXPECT_EQ(view.GetAddress(), QUrl(u"res:/1870.htm"_s)) << "a missing page leaves the page shown";
    // The failed load is silent too: no message box appears for the missing page.
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
}

TEST_F(CHTMLViewerViewTest, TheCheckBoxIsStoredBeforeEachNavigationAndAtClose)
{
    ASSERT_TRUE(LogOnAs(u"viewer"_s));
    // Starts from a known value, so that the unchecked box below is proof that the preference was
    // read.
    m_prefs.SetWelcomeScreen(false);
    QMdiArea area;
    // The window registry is built on the receiver registry, which therefore has to be declared
    // first and destroyed last.
    shell::ReceiverRegistry receivers;
    shell::WindowRegistry windows(receivers);
    const auto created = shell::CDocumentFrame::Open<CHTMLViewerFrame>(
        area, windows, shell::WindowKind::HtmlViewer, QString(), m_prefs, LinkServices(), kWelcomePage);
    ASSERT_TRUE(created.isOk());
    // The result is checked before it is unpacked; it holds a pointer to the frame, hence the
    // double dereference.
    CHTMLViewerFrame& frame = **created;
    CHTMLViewerView& view = frame.View();
    EXPECT_EQ(frame.windowTitle(), u"Welcome to Tarnwell"_s);
    EXPECT_EQ(windows.Windows(shell::WindowKind::HtmlViewer).size(), 1);
    // The MDI area shows the frame inside a subwindow, and it is that subwindow which carries the
    // size and the window buttons.
    auto* sub = qobject_cast<QMdiSubWindow*>(frame.parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->size(), QSize(CHTMLViewerFrame::kWidth, CHTMLViewerFrame::kHeight));
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(view.ShowAgain().isChecked()) << "the preference shown";
    EXPECT_TRUE(view.ShowAgain().isEnabled());

    view.ShowAgain().setChecked(true);
    EXPECT_FALSE(m_prefs.GetWelcomeScreen()) << "not stored while the page stays";
    // This link is answered with an error box and the page stays, yet the click alone is enough to
    // store the box.
    Click(view, u"kor:nothing"_s);
    EXPECT_TRUE(m_prefs.GetWelcomeScreen()) << "stored before a refused navigation too";

    view.ShowAgain().setChecked(false);
    Click(view, u"guide.htm"_s);
    EXPECT_FALSE(m_prefs.GetWelcomeScreen()) << "stored before leaving the page";
    // Set by hand to the opposite of what the box last held. If leaving the guide stored its
    // hidden box, the preference would fall back to false.
    m_prefs.SetWelcomeScreen(true);
    Click(view, u"1870.htm"_s);
    EXPECT_TRUE(m_prefs.GetWelcomeScreen()) << "a page without the check box stores nothing";
    EXPECT_TRUE(view.ShowAgain().isChecked()) << "the preference shown again";

    view.ShowAgain().setChecked(false);
    // Becomes null when the subwindow is destroyed, which lets the test check the deletion without
    // touching a dead pointer.
    QPointer<QMdiSubWindow> guard(sub);
    ASSERT_TRUE(sub->close());
    EXPECT_FALSE(m_prefs.GetWelcomeScreen()) << "stored at close";
    // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
    // deferred deletes are delivered by hand. After this line, frame, view and sub must not be
    // used.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(windows.Windows(shell::WindowKind::HtmlViewer).isEmpty());
}

} // namespace chtml_viewer_view_test
} // namespace tw::html
