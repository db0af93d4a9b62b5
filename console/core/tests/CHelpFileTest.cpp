/*
 * Checks the way from a dialog number to an opened guide. FindHelpContext turns a dialog and page
 * into a context number, CHelpFile joins guide path, command and context into a HelpRequest, and
 * GuideHelpService looks for the guide on disk and starts an opener, or shows a help page if that
 * fails. Recording classes take the place of the service, the page and the opener, so the tests
 * can compare what was asked for and in which order. CHelpFile is either given its service and
 * folder or, with a book code alone, gets them from the registered ServiceRoot.
 */
#include "console/core/CHelpFile.h"

#include "console/core/GuideHelpService.h"
#include "console/core/HelpPageView.h"
#include "console/core/HelpService.h"
#include "console/core/HelpTopics.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "platform/desktop/tests/RecordedOpener.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QList>

namespace tw {
namespace c_help_file_test {

// Keeps the requests in call order and opens nothing, so a missing, repeated or reordered call
// shows up in a comparison of the whole list.
class RecordingHelp final : public HelpService {
public:
    void Open(const HelpRequest& request) override { requests.append(request); }
    QList<HelpRequest> requests;
};

class RecordingPage final : public HelpPageView {
public:
    void ShowHelpPage(const QString& title, const QString& html) override { pages.append({ title, html }); }
    QList<QPair<QString, QString>> pages;
};

// The trailing slash is needed, because the guide's name is appended to the folder as it stands.
const QString kFolder = QStringLiteral("/opt/tarnwell/");
const QString kUserGuide = kFolder + QStringLiteral("KOR User Guide");

TEST(HelpTopics, EveryRowOpensItsTopicOrTheOneAboveIt)
{
    struct Case {
        quint16 dialogId;
        qint32 context;
    };
    const Case cases[] = { { 106, 99 }, { 192, 110 }, { 176, 84 }, { 459, 84 }, { 147, 44 }, { 462, 52 }, { 159, 4 },
        { 243, 109 }, { 418, 109 }, { 420, 109 }, { 467, 109 }, { 257, 14 }, { 226, 43 }, { 282, 73 }, { 134, 73 },
        { 133, 73 }, { 146, 19 }, { 217, 62 }, { 218, 83 } };
    // Must hold before the loop, which uses the same index for both tables; the rows' order is
    // checked along with their content.
    ASSERT_EQ(HelpTopicRows().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(HelpTopicRows()[i].dialogId, cases[i].dialogId) << i;
        EXPECT_EQ(HelpTopicRows()[i].page, -1) << i;
        // A row with page -1 applies to whatever page is asked for, so all three give the same
        // context.
        for (const qint32 page : { 0, -1, 7 })
            EXPECT_EQ(FindHelpContext(cases[i].dialogId, page), cases[i].context) << cases[i].dialogId;
    }
}

TEST(HelpTopics, DialogsWithoutARowHaveNoTopic)
{
    // Besides three dialogs without a row, this tries both ends of the 16-bit range.
    for (const quint16 dialogId : { 272, 270, 525, 0, 0xFFFF })
        EXPECT_FALSE(FindHelpContext(dialogId, 0).has_value()) << dialogId;
}

TEST(CHelpFile, OnlyBookCodeZeroNamesTheInstallationGuide)
{
    RecordingHelp help;
    const struct {
        int bookCode;
        const char* guide;
    } cases[] = { { 0, "KOR Installation Guide" }, { 1, "KOR User Guide" }, { 2, "KOR User Guide" },
        { 3, "KOR User Guide" }, { 4, "KOR User Guide" }, { -1, "KOR User Guide" } };
    for (const auto& c : cases)
        EXPECT_EQ(CHelpFile(c.bookCode, help, kFolder).GetPath(), kFolder + QLatin1String(c.guide)) << c.bookCode;
}

TEST(CHelpFile, EachCommandReachesTheServiceOnce)
{
    RecordingHelp help;
    CHelpFile file(3, help, kFolder);
    file.ShowContents();
    file.ShowIndex();
    file.ShowSearch();
    file.ShowContext(418, 0);
    file.ShowContext(134, 5);
    file.ShowContext(459, -1);
    // Commands other than Context carry 0 as their context. The three Context requests hold the
    // numbers looked up for the dialogs: 418 gives 109, 134 gives 73 and 459 gives 84.
    const QList<HelpRequest> expected { { kUserGuide, HelpCommand::Contents, 0 }, { kUserGuide, HelpCommand::Index, 0 },
        { kUserGuide, HelpCommand::Search, 0 }, { kUserGuide, HelpCommand::Context, 109 },
        { kUserGuide, HelpCommand::Context, 73 }, { kUserGuide, HelpCommand::Context, 84 } };
    EXPECT_EQ(help.requests, expected);
}

TEST(CHelpFile, UnknownDialogsOpenTheContentsAndOnlyTheLow16BitsCount)
{
    RecordingHelp help;
    CHelpFile file(3, help, kFolder);
    file.ShowDialogHelp(272, 0x80000001);
    file.ShowDialogHelp(525, 0);
    // The sum is 131218, which has no row itself; its low 16 bits are 146, whose context is 19.
    file.ShowDialogHelp(0x20000 + 146, 0);
    const QList<HelpRequest> expected { { kUserGuide, HelpCommand::Contents, 0 },
        { kUserGuide, HelpCommand::Contents, 0 }, { kUserGuide, HelpCommand::Context, 19 } };
    EXPECT_EQ(help.requests, expected);
}

TEST(CHelpFile, ReachesTheRegisteredServiceAndNothingWithoutOne)
{
    testsupport::TempFolder folder;
    RecordingHelp help;
    {
        // Nothing registered: no service, no program folder; nothing opens.
        CHelpFile file(3);
        EXPECT_TRUE(file.GetPath().isEmpty());
        file.ShowContents();
    }
    CProgramFolders folders;
    ServiceRoot root;
    // The root holds plain pointers to these locals. They are declared before the registration, so
    // they are destroyed after it.
    root.programFolders = &folders;
    root.help = &help;
    const ServiceRootRegistration registration(root);
    CHelpFile file(0);
    EXPECT_EQ(file.GetPath(), folders.GetProgramFolder() + QStringLiteral("KOR Installation Guide"));
    file.ShowContext(418, 0);
    // Exactly one request: the earlier ShowContents, made with nothing registered, left no trace
    // here. The check also has to pass before element 0 is read.
    ASSERT_EQ(help.requests.size(), 1);
    EXPECT_EQ(help.requests[0].command, HelpCommand::Context);
    EXPECT_EQ(help.requests[0].contextId, 109);
}

TEST(GuideHelpService, FindsTheHtmlGuideBeforeThePdf)
{
    testsupport::TempFolder folder;
    const QString guide = QString::fromStdString(folder.file("KOR User Guide"));
    // The guide is named without an extension. With neither file there the result is empty; with
    // the PDF alone it is the PDF; once both exist, the HTML file wins.
    EXPECT_TRUE(GuideHelpService::InstalledGuide(guide).isEmpty());
    EXPECT_TRUE(GuideHelpService::InstalledGuide(QString()).isEmpty());
    folder.write("KOR User Guide.pdf", "%PDF-1.4\n");
    EXPECT_EQ(GuideHelpService::InstalledGuide(guide), guide + QStringLiteral(".pdf"));
    folder.write("KOR User Guide.html", "<html></html>");
    EXPECT_EQ(GuideHelpService::InstalledGuide(guide), guide + QStringLiteral(".html"));
    // A folder of that name is no guide.
    folder.makeFolder("KOR Installation Guide.html");
    EXPECT_TRUE(
        GuideHelpService::InstalledGuide(QString::fromStdString(folder.file("KOR Installation Guide"))).isEmpty());
}

TEST(GuideHelpService, AGuideThatIsNotInstalledShowsThePageOfItsName)
{
    testsupport::TempFolder folder;
    RecordingPage page;
    desktop::test::RecordedOpener opener;
    GuideHelpService service(page, opener);
    // The angle brackets show that the name is escaped before it goes into the page's HTML;
    // unescaped, they would be read as a tag.
    const QString guide = QString::fromStdString(folder.file("KOR <User> Guide"));
    service.Open({ guide, HelpCommand::Context, 109 });
    // With no file found, the opener isn't even tried.
    EXPECT_TRUE(opener.calls().isEmpty());
    ASSERT_EQ(page.pages.size(), 1);
    EXPECT_EQ(page.pages[0].first, QStringLiteral("Help"));
    EXPECT_TRUE(page.pages[0].second.contains(QStringLiteral("Help not installed")));
    EXPECT_TRUE(page.pages[0].second.contains(QStringLiteral("KOR &lt;User&gt; Guide.html")));
}

TEST(GuideHelpService, AnOpenerThatCannotStartShowsThePage)
{
    testsupport::TempFolder folder;
    folder.write("KOR User Guide.html", "<html></html>");
    RecordingPage page;
    desktop::test::RecordedOpener opener;
    GuideHelpService service(page, opener);
    service.Open({ QString::fromStdString(folder.file("KOR User Guide")), HelpCommand::Contents, 0 });
    EXPECT_TRUE(page.pages.isEmpty());
    // Makes the next start fail, so the same request that opened without a page now shows one.
    opener.FailNext(ENOENT);
    service.Open({ QString::fromStdString(folder.file("KOR User Guide")), HelpCommand::Contents, 0 });
    EXPECT_EQ(page.pages.size(), 1);
    const QStringList command { QStringLiteral("xdg-open"),
        QString::fromStdString(folder.file("KOR User Guide.html")) };
    // Both attempts are recorded with the same command, the failed one included, so the page
    // appears only after the opener was tried.
    EXPECT_EQ(opener.commands(), (QList<QStringList> { command, command }));
}

} // namespace c_help_file_test
} // namespace tw
