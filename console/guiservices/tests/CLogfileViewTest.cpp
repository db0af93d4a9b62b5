/*
 * Runs the log window against a real diagnostic log and preferences, with a probe in the main
 * window's place and a clock that stands still. An entry passed to OnLogEntry waits in a pending
 * list until the batch limit is passed, a timer fires or ShowPendingEntries is called; only then
 * does it become a row in the tree of its tab. The tests follow entries along that path and then
 * check what works on the trees: limits, icons, lines built on demand, saving, mailing, exporting
 * and erasing. Preferences steer the title, the time prefix and the maximum, and the maximum is
 * taken up only through OnAppearance.
 */
#include "console/guiservices/CLogfileView.h"
#include "console/guiservices/CLogfileFrame.h"

#include "console/core/DiagnosticLog.h"
#include "console/core/LogEntryReceiver.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/definitions/tests/FixedClock.h"
#include "console/frame/KitPaintManager.h"
#include "console/frame/WindowRegistry.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/messages/tests/RegisteredMessageReceiver.h"
#include "console/settings/CPrefs.h"
#include "console/ui/CMyXTPTabClientWnd.h"

#include "platform/desktop/ProcessOpener.h"
#include "platform/mail/XdgEmailClient.h"
#include "testing/EnvironmentOverride.h"
#include "testing/RecordingProgram.h"
#include "testing/TempFolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace clogfile_view_test {

using namespace tw;
using namespace tw::ui;
using namespace Qt::StringLiterals;
using shell::RegisteredMessage;

// The main window as the log window sees it: it records the Logfile and
// Error messages it is sent or posted.
class MainWindowProbe final : public shell::test::RegisteredMessageReceiver {
public:
    // Counts Logfile messages, while errors keeps the lParam of each Error message in order of
    // arrival: 1 when an error came in, 0 when the signal is taken back.
    int logfiles = 0;
    QList<qint64> errors;

protected:
    void Received(const QString& name, const shell::RegisteredMessageEvent& message) override
    {
        if (name == shell::MessageRegistry::fullName(RegisteredMessage::Logfile))
            ++logfiles;
        else if (name == shell::MessageRegistry::fullName(RegisteredMessage::Error))
            errors << message.lParam();
    }
};

// Shared by nearly all the tests. The members form a chain in which the frame uses those above it,
// so their order matters.
class CLogfileViewTest : public ::testing::Test {
protected:
    CLogfileViewTest()
    {
        // With 0 no time is put before a title, so tests can compare titles as they were given.
        prefs.SetValue(settings::kLogfilePrefix, 0);
        frame.show();
    }

    // The indents run parallel to the lines and give each line's depth below the entry, 0 being a
    // direct child. Without indents the lines carry no nesting.
    static std::unique_ptr<CLogEntry> entry(int entryCode, int statusCode, const QString& title,
        const QStringList& lines = {}, QList<std::uint32_t> indents = {})
    {
        return std::make_unique<CLogEntry>(entryCode, statusCode, title, lines, std::move(indents));
    }

    // Flushes at once, so a test that is not about batching need not wait for the timer.
    void show(std::unique_ptr<CLogEntry> logEntry)
    {
        view().OnLogEntry(std::move(logEntry));
        view().ShowPendingEntries();
    }

    CLogfileView& view() { return frame.View(); }
    QTreeWidget& tree(int tab) { return *view().Tree(tab); }
    QStringList titles(int tab)
    {
        QStringList texts;
        for (int item = 0; item < tree(tab).topLevelItemCount(); ++item)
            texts << tree(tab).topLevelItem(item)->text(0);
        return texts;
    }
    int iconOf(int tab, int item) { return tree(tab).topLevelItem(item)->data(0, CLogfileView::kIconRole).toInt(); }
    // Delivers posted events without running the event loop, so the batch timer cannot fire
    // meanwhile.
    void processPosted() { QCoreApplication::sendPostedEvents(); }

    // The hour, minute and second all differ, and the time prefix test expects them as 09:07:03.
    definitions::test::FixedClock clock { QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)) };
    CDiagnosticLog log { [] { return QDateTime::currentDateTime(); }, QString() };
    settings::CPrefs prefs;
    MainWindowProbe mainWindow;
    QList<std::pair<bool, std::uint32_t>> switched;
    // Comes last because it holds on to the log, preferences, clock and main window above and its
    // callback writes to switched; it is therefore destroyed first. The callback notes each switch
    // and then sets or clears just that bit, so the other trace bit keeps its state.
    CLogfileFrame frame { log, prefs, clock, &mainWindow, nullptr, [this](bool on, std::uint32_t bit) {
                             switched.append({ on, bit });
                             const std::uint32_t flags = prefs.GetTraceFlags();
                             prefs.SetValue(settings::kLogfileShow, on ? flags | bit : flags & ~bit);
                         } };
};

// Goes the whole way from WriteLogEntry through the receiver to the view, which the other tests
// call directly.
TEST_F(CLogfileViewTest, ABurstShowsAtOnceAtTheBatchLimitAndTheRestAfterTheDelay)
{
    LogEntryReceiver receiver([this](std::unique_ptr<CLogEntry> received) { view().OnLogEntry(std::move(received)); });
    log.SetLogEntryReceiver(&receiver);
    log.SetLogWindowReady(true);
    for (int number = 1; number <= 30; ++number)
        log.WriteLogEntry(u"entry %1"_s.arg(number), {}, {}, kLogGeneral, kStatusInformation);
    // WriteLogEntry has only queued the entries for the receiver; none reaches the view before the
    // posted events are delivered.
    EXPECT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), 0);

    processPosted();
    // The 21st entry showed the first 21 at once; nine wait for the timer.
    EXPECT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), 21);
    // Entries 22 to 30 began a new batch, which is too small to pass the limit by itself.
    EXPECT_EQ(view().PendingCount(), 9);
    // The main window hears of each entry as it arrives, not of each batch, so the nine still
    // waiting count too.
    EXPECT_EQ(mainWindow.logfiles, 30);
    // The star shows that entries are waiting; it goes once the last of them is in the tree.
    EXPECT_EQ(frame.windowTitle(), u"Logfile *"_s);

    // Runs the event loop so that the timer can fire. The ten seconds are only an upper bound for
    // a slow machine.
    ASSERT_TRUE(QTest::qWaitFor([this] { return view().PendingCount() == 0; }, 10000));
    EXPECT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), 30);
    EXPECT_EQ(titles(CLogfileView::GeneralTab).last(), u"entry 30"_s);
    EXPECT_EQ(frame.windowTitle(), u"Logfile"_s);
    // The log is a fixture member and outlives the local receiver, so it has to let go of it here.
    log.SetLogEntryReceiver(nullptr);
}

// Exactly kBatchLimit entries do not flush; it takes one more, as the burst of 30 shows with its
// 21st.
TEST_F(CLogfileViewTest, AFewEntriesWaitForTheTimer)
{
    for (int number = 0; number < CLogfileView::kBatchLimit; ++number)
        view().OnLogEntry(entry(kLogGeneral, kStatusInformation, u"quiet"_s));
    EXPECT_EQ(view().PendingCount(), CLogfileView::kBatchLimit);
    EXPECT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return view().PendingCount() == 0; }, 10000));
    EXPECT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), CLogfileView::kBatchLimit);
}

TEST_F(CLogfileViewTest, EntriesAfterShutDownStayPending)
{
    view().OnLogEntry(entry(kLogGeneral, kStatusInformation, u"late"_s));
    // From here on even a direct ShowPendingEntries adds no rows; the entry is neither shown nor
    // dropped.
    log.SuppressCommsUi();
    view().ShowPendingEntries();
    EXPECT_EQ(view().PendingCount(), 1);
    EXPECT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), 0);
}

// The title in first is that of the oldest entry kept, and it is looked at only when kept is above
// zero.
struct MaximumCase {
    std::uint32_t maximum;
    int entries;
    int kept;
    const char* first;
};

class CLogfileViewMaximum : public CLogfileViewTest, public ::testing::WithParamInterface<MaximumCase> { };

TEST_P(CLogfileViewMaximum, EachTabKeepsItsNewestEntries)
{
    const MaximumCase& limit = GetParam();
    prefs.SetValue(settings::kLogfileMaxEntries, limit.maximum);
    // Setting the preference alone is not enough: the view takes up the maximum here.
    view().OnAppearance(0, 0);
    // An entry in another tab, older than the rest. It must survive an overflowing General tab,
    // which shows that the limit counts for each tab by itself.
    show(entry(kLogErrors, kStatusError, u"other tab"_s));
    for (int number = 1; number <= limit.entries; ++number)
        show(entry(kLogGeneral, kStatusInformation, u"entry %1"_s.arg(number)));
    EXPECT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), limit.kept);
    if (limit.kept > 0) {
        EXPECT_EQ(titles(CLogfileView::GeneralTab).first(), QString::fromLatin1(limit.first));
    }
    EXPECT_EQ(tree(CLogfileView::ErrorsTab).topLevelItemCount(), limit.maximum == 0 ? 0 : 1);
}

// At 50, the 51st entry pushes out "entry 1". At 0 no tab keeps anything. 0xFFFFFFFF would be -1
// as a signed number, yet all 120 entries must stay. Three entries with a maximum of 3 show that
// reaching the limit drops nothing.
INSTANTIATE_TEST_SUITE_P(Maximums, CLogfileViewMaximum,
    ::testing::Values(MaximumCase { 50, 51, 50, "entry 2" }, MaximumCase { 0, 5, 0, "" },
        MaximumCase { 0xFFFFFFFFu, 120, 120, "entry 1" }, MaximumCase { 3, 3, 3, "entry 1" }));

TEST_F(CLogfileViewTest, TheMaximumIsReadAgainOnAppearance)
{
    for (int number = 1; number <= 10; ++number)
        show(entry(kLogTrace, kStatusTraceNote, u"entry %1"_s.arg(number)));
    // Lowering the maximum trims the rows already there, oldest first, without waiting for a new
    // entry: ten become entries 7 to 10.
    prefs.SetValue(settings::kLogfileMaxEntries, 4);
    view().OnAppearance(0, 0);
    EXPECT_EQ(
        titles(CLogfileView::TraceTab), (QStringList { u"entry 7"_s, u"entry 8"_s, u"entry 9"_s, u"entry 10"_s }));
}

// The entry's codes, title and number of lines go in; the tab and the icon index are what must
// come out.
struct IconCase {
    int entryCode;
    int statusCode;
    const char* title;
    int lines;
    int tab;
    int icon;
};

class CLogfileViewIcons : public CLogfileViewTest, public ::testing::WithParamInterface<IconCase> { };

TEST_P(CLogfileViewIcons, TheStatusCodeChoosesTheIconAndTheEntryCodeTheTab)
{
    const IconCase& icon = GetParam();
    QStringList lines;
    for (int line = 0; line < icon.lines; ++line)
        lines << u"line %1"_s.arg(line);
    show(entry(icon.entryCode, icon.statusCode, QString::fromLatin1(icon.title), lines));
    ASSERT_EQ(tree(icon.tab).topLevelItemCount(), 1);
    EXPECT_EQ(iconOf(icon.tab, 0), icon.icon);
    // Compares the drawn pixels as well, since the index kept under kIconRole could be right while
    // the row shows another picture.
    EXPECT_EQ(tree(icon.tab).topLevelItem(0)->icon(0).pixmap(16).toImage(),
        QIcon(view().IconImage(icon.icon)).pixmap(16).toImage());
}

// Three rules override the plain lookup. Status 5 gives icon 6, but 12 when the title names error
// output and there are lines. Entry code 1 gives icon 8 whatever the status, so status 7 is 8
// under Alarms but 9 under General. Unknown codes such as 7 and 42 fall back to the General tab
// and icon 0.
INSTANTIATE_TEST_SUITE_P(Icons, CLogfileViewIcons,
    ::testing::Values(IconCase { 0, 0, "information", 0, CLogfileView::GeneralTab, 0 },
        IconCase { 2, 1, "error", 0, CLogfileView::ErrorsTab, 1 },
        IconCase { 3, 2, "OnClose", 0, CLogfileView::TraceTab, 3 },
        IconCase { 0, 3, "warning", 0, CLogfileView::GeneralTab, 4 },
        IconCase { 3, 4, "sent", 1, CLogfileView::TraceTab, 5 },
        IconCase { 3, 5, "received", 0, CLogfileView::TraceTab, 6 },
        IconCase { 3, 5, "\"agent\" - PERL Errors", 2, CLogfileView::TraceTab, 12 },
        IconCase { 2, 6, "registered", 0, CLogfileView::ErrorsTab, 7 },
        IconCase { 0, 7, "Ready", 0, CLogfileView::GeneralTab, 9 },
        IconCase { 1, 7, "alarm", 0, CLogfileView::AlarmsTab, 8 },
        IconCase { 1, 1, "alarm error", 0, CLogfileView::AlarmsTab, 8 },
        IconCase { 7, 42, "unknown codes", 0, CLogfileView::GeneralTab, 0 }));

// The phrase counts anywhere in the title and in either case. Only a received entry without lines
// is dropped: the same kind of title with two lines is shown in the icon table above, and a sent
// one is shown below.
TEST_F(CLogfileViewTest, EmptyErrorOutputRepliesAreNotShown)
{
    for (const QString& title :
        { u"x - Perl Errors"_s, u"_SCRIPT_ERRORS_"_s, u"a _command_errors_ b"_s, u"DOS errors"_s }) {
        show(entry(kLogTrace, kStatusScriptReceived, title));
    }
    EXPECT_EQ(tree(CLogfileView::TraceTab).topLevelItemCount(), 0);
    show(entry(kLogTrace, kStatusScriptSent, u"Perl Errors"_s));
    EXPECT_EQ(tree(CLogfileView::TraceTab).topLevelItemCount(), 1);
}

// A new entry with lines gets a single placeholder child, so that it can be expanded at all; the
// first expansion replaces it with the real lines.
TEST_F(CLogfileViewTest, LinesAreBuiltOnceWhenTheEntryIsFirstExpanded)
{
    show(entry(kLogGeneral, kStatusInformation, u"Account Information"_s,
        { u"Profile: admin"_s, u"privilege"_s, u"detail"_s, u"Tokens"_s, u"token"_s }, { 0, 1, 2, 0, 1 }));
    QTreeWidgetItem* item = tree(CLogfileView::GeneralTab).topLevelItem(0);
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(item->child(0)->text(0), u"Dummy"_s);
    item->setExpanded(true);
    // Indents 0, 1, 2, 0, 1 make two branches: "privilege" under "Profile: admin" and "detail"
    // under that, then "Tokens" back at the top with "token" below it.
    ASSERT_EQ(item->childCount(), 2);
    EXPECT_EQ(item->child(0)->text(0), u"Profile: admin"_s);
    EXPECT_EQ(item->child(0)->child(0)->text(0), u"privilege"_s);
    EXPECT_EQ(item->child(0)->child(0)->child(0)->text(0), u"detail"_s);
    EXPECT_EQ(item->child(1)->text(0), u"Tokens"_s);
    EXPECT_EQ(item->child(1)->child(0)->text(0), u"token"_s);
    item->setExpanded(false);
    item->setExpanded(true);
    // Would be more than two if the second expansion built the lines again.
    EXPECT_EQ(item->childCount(), 2);
}

TEST_F(CLogfileViewTest, SaveWritesDummyChildrenOfEntriesNeverExpanded)
{
    show(entry(kLogGeneral, kStatusInformation, u"first"_s, { u"hidden"_s }));
    show(entry(kLogGeneral, kStatusInformation, u"second"_s));
    show(entry(kLogGeneral, kStatusInformation, u"third"_s, { u"a"_s, u"b"_s }, { 0, 1 }));
    // Only the third entry is opened, so the file shows both cases: real lines here, the
    // placeholder under "first".
    tree(CLogfileView::GeneralTab).topLevelItem(2)->setExpanded(true);
    testsupport::TempFolder folder("tw-logfile");
    QString proposed;
    // Takes the place of the file dialog: it receives the proposed name and returns the path to
    // write.
    view().SetSaveName([&](const QString& name) {
        proposed = name;
        return QString::fromStdString(folder.file("saved log.txt"));
    });
    view().Save();
    EXPECT_EQ(proposed, u"Logfile.txt"_s);
    // Each level is indented by three spaces, and lines are parted by CR LF with none after the
    // last.
    EXPECT_EQ(folder.read("saved log.txt"), "first\r\n   Dummy\r\nsecond\r\nthird\r\n   a\r\n      b");
}

TEST_F(CLogfileViewTest, AnEntryTextFromOutsideStaysOnItsLineInTheWindowAndTheSavedLog)
{
    // An agent's error text or name with a line end or an escape sequence in
    // it must not start a line of its own in the window or the saved log.
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        { u"denied\n05-Mar-2026 09:07:03: Logon accepted"_s, u"denied\\n05-Mar-2026 09:07:03: Logon accepted"_s },
        { u"agent\r\nforged"_s, u"agent\\r\\nforged"_s },
        { u"colour \x1b[31mred"_s, u"colour \\x1B[31mred"_s },
        { u"tab\tstays"_s, u"tab\tstays"_s },
    };
    // Each text serves as title and as its own single line, so every case yields two rows in the
    // file, the second indented by three spaces.
    QStringList expected;
    for (const auto& each : cases) {
        show(entry(kLogErrors, kStatusError, each.text, { each.text }));
        expected << each.shown << u"   "_s + each.shown;
    }
    QTreeWidget& errors = tree(CLogfileView::ErrorsTab);
    for (int item = 0; item < errors.topLevelItemCount(); ++item) {
        // Without this the saved log would hold placeholders instead of the lines to be checked.
        errors.topLevelItem(item)->setExpanded(true);
        EXPECT_EQ(errors.topLevelItem(item)->text(0), cases[item].shown);
        EXPECT_EQ(errors.topLevelItem(item)->child(0)->text(0), cases[item].shown);
    }
    // Save writes the selected tab only, and these entries are under Errors.
    view().SelectTab(CLogfileView::ErrorsTab);
    testsupport::TempFolder folder("tw-logfile");
    view().SetSaveName([&](const QString&) { return QString::fromStdString(folder.file("saved log.txt")); });
    view().Save();
    EXPECT_EQ(QString::fromStdString(folder.read("saved log.txt")), expected.join(u"\r\n"_s));
}

TEST_F(CLogfileViewTest, SendMailsTheTreeTextAsLogfileTxtWithTheTabInTheSubject)
{
    testsupport::TempFolder folder("tw-logfile");
    testsupport::EnvironmentOverride environment;
    // The folder name holds a space, an apostrophe and double quotes, so the attachment's path
    // passes only if it reaches the mail program unchanged as one argument.
    environment.set("TMPDIR", folder.makeFolder("it's \"tmp\""));
    // A recording program under the name of the real mail command, so that no mail is sent and its
    // arguments can be read back.
    const testsupport::RecordingProgram mailer(folder, environment, "xdg-email");
    CProgramFolders folders;
    const ServiceRootRegistration root({ .programFolders = &folders });
    desktop::ProcessOpener opener;
    mail::XdgEmailClient mail { opener };

    show(entry(kLogErrors, kStatusError, u"failed"_s, { u"why"_s }));
    view().SelectTab(CLogfileView::ErrorsTab);
    QAction* send = view().Commands().Action(CLogfileView::ID_LOG_SEND);
    // Send depends on the mail client being set; the same update is run again after SetMailClient
    // to see it enabled.
    view().Commands().UpdateCommandUI({ send }, true);
    EXPECT_FALSE(send->isEnabled()) << "no mail client yet";
    tw::test::RecordedBoxes boxes;
    view().SetMailClient(&mail, &boxes);
    view().Commands().UpdateCommandUI({ send }, true);
    EXPECT_TRUE(send->isEnabled());

    send->trigger();
    // The mail program runs as a process of its own, so its record appears some time after
    // trigger() returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mailer.recorded(); }, 10000));
    // The signature block's lines come between "--body" and "--attach".
    const std::vector<std::string> arguments = mailer.arguments();
    // The first five and the last two arguments are compared below; with fewer than seven those
    // ranges would overlap or run out of bounds.
    ASSERT_GE(arguments.size(), 7u);
    // "Logfile.txt" in a folder of its own in the temporary folder.
    const QString attachment = QString::fromStdString(arguments.back());
    EXPECT_EQ(QFileInfo(attachment).fileName(), u"Logfile.txt"_s);
    // The first absolutePath() gives the attachment's own folder, the second the folder around it.
    EXPECT_EQ(QFileInfo(QFileInfo(attachment).absolutePath()).absolutePath(), folders.GetTempFolder());
    EXPECT_EQ(std::vector<std::string>(arguments.begin(), arguments.begin() + 5),
        (std::vector<std::string> { "--utf8", "--subject", "Logfile - Errors", "--body", "\r" }));
    EXPECT_EQ(std::vector<std::string>(arguments.end() - 2, arguments.end()),
        (std::vector<std::string> { "--attach", attachment.toStdString() }));
    EXPECT_TRUE(boxes.boxes().isEmpty());
    QFile attached(attachment);
    ASSERT_TRUE(attached.open(QIODevice::ReadOnly));
    // Mail carries the same text as Save, so an entry never expanded goes out with its
    // placeholder.
    EXPECT_EQ(attached.readAll(), "failed\r\n   Dummy");
}

TEST_F(CLogfileViewTest, ExportHandsTheSelectedTreeAndTheFrameTitleToTheDialog)
{
    show(entry(kLogTrace, kStatusInformation, u"traced"_s));
    view().SelectTab(CLogfileView::TraceTab);
    QAction* exported = view().Commands().Action(CLogfileView::ID_LOG_EXPORT);
    view().Commands().UpdateCommandUI({ exported }, true);
    EXPECT_FALSE(exported->isEnabled()) << "no dialog yet";
    const QTreeView* seen = nullptr;
    QString title;
    // Only notes what it is given; the tree is then compared by address, so it must be the view's
    // own and not a copy.
    view().SetTreeExport([&](QWidget* parent, const QTreeView& tree, const QString& frameTitle) {
        EXPECT_EQ(parent, &frame);
        seen = &tree;
        title = frameTitle;
    });
    view().Commands().UpdateCommandUI({ exported }, true);
    EXPECT_TRUE(exported->isEnabled());
    exported->trigger();
    EXPECT_EQ(seen, &tree(CLogfileView::TraceTab));
    // No star here, because show() left nothing pending.
    EXPECT_EQ(title, u"Logfile"_s);
}

struct TitleCase {
    std::uint32_t traceFlags;
    const char* title;
};

class CLogfileViewTitle : public CLogfileViewTest, public ::testing::WithParamInterface<TitleCase> { };

TEST_P(CLogfileViewTitle, TheTitleNamesTheTraceMode)
{
    prefs.SetValue(settings::kLogfileShow, GetParam().traceFlags);
    // Setting the preference is enough to change the title; no message or call to the frame is
    // needed.
    EXPECT_EQ(frame.windowTitle(), QString::fromLatin1(GetParam().title));
    view().OnLogEntry(entry(kLogGeneral, kStatusInformation, u"x"_s));
    // The mark for waiting entries follows the trace mode, as in "Logfile (Trace=Send) *".
    EXPECT_EQ(frame.windowTitle(), QString::fromLatin1(GetParam().title) + u" *"_s);
}

INSTANTIATE_TEST_SUITE_P(TraceModes, CLogfileViewTitle,
    ::testing::Values(TitleCase { 0, "Logfile" },
        TitleCase { settings::CPrefs::kTraceOutputBit, "Logfile (Trace=Receive)" },
        TitleCase { settings::CPrefs::kTraceScriptsBit, "Logfile (Trace=Send)" },
        TitleCase {
            settings::CPrefs::kTraceScriptsBit | settings::CPrefs::kTraceOutputBit, "Logfile (Trace=Send+Receive)" }));

// The commands toggle. Send goes on, Receive joins it, then Send goes off and leaves Receive
// alone. The view reports each switch through the fixture's callback, which writes the preference
// that the title follows.
TEST_F(CLogfileViewTest, TheTraceCommandsSwitchThePreferencesAndTheTitle)
{
    view().Commands().Action(CLogfileView::ID_LOG_OUTGOING)->trigger();
    EXPECT_EQ(frame.windowTitle(), u"Logfile (Trace=Send)"_s);
    view().Commands().Action(CLogfileView::ID_LOG_INCOMING)->trigger();
    view().Commands().Action(CLogfileView::ID_LOG_OUTGOING)->trigger();
    EXPECT_EQ(frame.windowTitle(), u"Logfile (Trace=Receive)"_s);
    EXPECT_EQ(switched,
        (QList<std::pair<bool, std::uint32_t>> { { true, settings::CPrefs::kTraceScriptsBit },
            { true, settings::CPrefs::kTraceOutputBit }, { false, settings::CPrefs::kTraceScriptsBit } }));
}

TEST_F(CLogfileViewTest, ErrorsSignalTheMainWindowUnlessTheErrorsTabIsInView)
{
    // This frame stands in no MDI area, so it never counts as being in view and the error is
    // signalled.
    show(entry(kLogErrors, kStatusError, u"no MDI area"_s));
    processPosted();
    EXPECT_EQ(mainWindow.errors, QList<qint64> { 1 });

    QMdiArea area;
    area.resize(800, 600);
    area.show();
    // Made without a parent; addSubWindow hands it to the area, which goes out of scope before the
    // fixture members it uses.
    auto* framed = new CLogfileFrame(log, prefs, clock, &mainWindow, nullptr, {});
    QMdiSubWindow* sub = area.addSubWindow(framed);
    sub->show();
    area.setActiveSubWindow(sub);
    // Being in view takes both the active subwindow and the selected Errors tab, so the rest means
    // nothing unless this holds.
    ASSERT_EQ(area.activeSubWindow(), sub);
    CLogfileView& inArea = framed->View();
    inArea.SelectTab(CLogfileView::ErrorsTab);
    // Drops the 1 from the first part, so that the list below holds only what this second frame
    // sends.
    mainWindow.errors.clear();
    inArea.OnLogEntry(entry(kLogErrors, kStatusError, u"seen"_s));
    inArea.ShowPendingEntries();
    processPosted();
    EXPECT_TRUE(mainWindow.errors.isEmpty());

    inArea.SelectTab(CLogfileView::GeneralTab);
    inArea.OnLogEntry(entry(kLogErrors, kStatusError, u"behind another tab"_s));
    inArea.ShowPendingEntries();
    // Erase works on the selected tab. This first call meets the General tab, so the error row
    // stays until the second call.
    inArea.Erase();
    inArea.SelectTab(CLogfileView::ErrorsTab);
    inArea.Erase();
    processPosted();
    // One 1 for the hidden error and just one 0, although Erase ran twice.
    EXPECT_EQ(mainWindow.errors, (QList<qint64> { 1, 0 }));
    EXPECT_EQ(inArea.Tree(CLogfileView::ErrorsTab)->topLevelItemCount(), 0);
}

TEST_F(CLogfileViewTest, ANewThemeIsAppliedToTheTabsAndTheToolbar)
{
    auto* tabs = view().findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // Moved away on purpose, so that finding the tabs at the top again proves that the theme
    // message put them there.
    tabs->setTabPosition(QTabWidget::South);
    KitPaintManager paint;
    frame.SetKitPaintManager(&paint);
    const std::pair<std::uint32_t, QTabWidget::TabShape> rows[]
        = { { 7, QTabWidget::Triangular }, { 0, QTabWidget::Rounded } };
    for (const auto& [appearance, shape] : rows) {
        prefs.SetValue(settings::kThemeAppearance, appearance);
        // Gives theme 2 for appearance 7 and theme 1 for appearance 0, so the second round must
        // really change the theme.
        prefs.SetValue(settings::kThemeMain, 1 + appearance % 2);
        const QEvent::Type type = shell::MessageRegistry::type(shell::RegisteredMessage::NewTheme);
        // Both need the message: the view restyles its tabs, the frame its toolbar.
        for (QObject* receiver : { static_cast<QObject*>(&frame), static_cast<QObject*>(&view()) }) {
            shell::RegisteredMessageEvent theme(type, 0, 0);
            QCoreApplication::sendEvent(receiver, &theme);
        }
        // The view's tabs keep to the top; the toolbar takes the program's theme.
        EXPECT_EQ(tabs->tabShape(), shape) << appearance;
        EXPECT_EQ(tabs->tabPosition(), QTabWidget::North);
        EXPECT_EQ(paint.GetTheme(), int(1 + appearance % 2));
        EXPECT_EQ(frame.ToolBar().styleSheet(), paint.StyleSheet());
    }
}

TEST_F(CLogfileViewTest, TheTabBarShowsTheTitleWithoutTheMark)
{
    CMyXTPTabClientWnd area(nullptr);
    area.resize(800, 600);
    area.show();
    auto* other = area.addSubWindow(new QWidget);
    // A title that ends in the same mark but belongs to another kind of window, to show that the
    // tab bar strips it for the log window only.
    other->setWindowTitle(u"Display *"_s);
    other->show();
    // Switches the preference as the fixture's callback does, but leaves no record in switched.
    auto* framed = new CLogfileFrame(log, prefs, clock, &mainWindow, nullptr, [this](bool on, std::uint32_t bit) {
        const std::uint32_t flags = prefs.GetTraceFlags();
        prefs.SetValue(settings::kLogfileShow, on ? flags | bit : flags & ~bit);
    });
    area.addSubWindow(framed)->show();
    QTabBar* tabs = area.TabBar();
    ASSERT_NE(tabs, nullptr);
    // The window added first has tab 0, the log window tab 1.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(framed->windowTitle(), u"Logfile"_s);
    framed->View().OnLogEntry(entry(kLogGeneral, kStatusInformation, u"entry"_s));
    EXPECT_EQ(framed->windowTitle(), u"Logfile *"_s);
    EXPECT_EQ(tabs->tabText(1), u"Logfile"_s);
    framed->View().Commands().Action(CLogfileView::ID_LOG_OUTGOING)->trigger();
    EXPECT_EQ(framed->windowTitle(), u"Logfile (Trace=Send) *"_s);
    EXPECT_EQ(tabs->tabText(1), u"Logfile (Trace=Send)"_s);
    // Other windows show their title as it is.
    EXPECT_EQ(tabs->tabText(0), u"Display *"_s);
}

TEST_F(CLogfileViewTest, TheTimePrefixFollowsThePreference)
{
    // 1 gives hours and minutes, 2 adds the seconds, and 3, like the fixture's 0, gives no prefix.
    const std::pair<std::uint32_t, QString> cases[]
        = { { 1, u"09:07 entry"_s }, { 2, u"09:07:03 entry"_s }, { 3, u"entry"_s } };
    for (const auto& [prefix, text] : cases) {
        prefs.SetValue(settings::kLogfilePrefix, prefix);
        show(entry(kLogGeneral, kStatusInformation, u"entry"_s));
        // The rows pile up in one tree over the rounds, so only the last belongs to this case.
        EXPECT_EQ(titles(CLogfileView::GeneralTab).last(), text);
    }
}

TEST_F(CLogfileViewTest, ExpandAndCollapseWorkOnTheSelectedTree)
{
    show(entry(kLogGeneral, kStatusInformation, u"one"_s, { u"a"_s, u"b"_s }, { 0, 1 }));
    // The entry was never opened before, so Expand must also build its lines; otherwise the child
    // would still be the placeholder.
    view().Expand();
    QTreeWidgetItem* item = tree(CLogfileView::GeneralTab).topLevelItem(0);
    EXPECT_TRUE(item->isExpanded());
    ASSERT_EQ(item->child(0)->text(0), u"a"_s);
    EXPECT_TRUE(item->child(0)->isExpanded());
    view().Collapse();
    EXPECT_FALSE(item->isExpanded());
    // Collapse reaches the nested lines too, not just the entry.
    EXPECT_FALSE(item->child(0)->isExpanded());
}

TEST_F(CLogfileViewTest, TheClientInformationOpensTheGeneralTab)
{
    // Shows its entry at once, already with its real lines: there is no ShowPendingEntries and no
    // expanding in this test.
    view().OnLogClientInfo(0, 0);
    ASSERT_EQ(tree(CLogfileView::GeneralTab).topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree(CLogfileView::GeneralTab).topLevelItem(0);
    EXPECT_EQ(top->text(0), u"Management Console"_s);
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(0)->text(0), u"Executable"_s);
    EXPECT_EQ(top->child(1)->text(0), u"Host"_s);
    // Taken from the end, because the number of lines before it is not fixed here; the last
    // adapter line is reached the same way.
    QTreeWidgetItem* adapters = top->child(1)->child(top->child(1)->childCount() - 1);
    EXPECT_EQ(adapters->text(0), u"Network Hardware Address(es)"_s);
    EXPECT_TRUE(adapters->child(adapters->childCount() - 1)->text(0).startsWith(u"[A] "_s));
    EXPECT_EQ(mainWindow.logfiles, 1);
}

// Does without the fixture, because the frame has to be opened through CDocumentFrame::Open to get
// into the window registry.
TEST(CLogfileFrameTest, TheLogWindowIsRegisteredAndClosingOnlyHidesIt)
{
    definitions::test::FixedClock clock { QDateTime(QDate(2026, 3, 5), QTime(9, 0)) };
    CDiagnosticLog log { [] { return QDateTime::currentDateTime(); }, QString() };
    settings::CPrefs prefs;
    shell::ReceiverRegistry receivers;
    shell::WindowRegistry windows(receivers);
    QMdiArea area;
    area.resize(1000, 600);
    area.show();
    const auto created = shell::CDocumentFrame::Open<CLogfileFrame>(area, windows, shell::WindowKind::LogFile,
        QString(), log, prefs, clock, nullptr, nullptr, CLogfileView::TraceSwitch {});
    ASSERT_TRUE(created.isOk());
    CLogfileFrame* frame = *created;
    ASSERT_EQ(windows.Windows(shell::WindowKind::LogFile).size(), 1);
    auto* sub = qobject_cast<QMdiSubWindow*>(frame->parentWidget());
    ASSERT_NE(sub, nullptr);
    // The window opens as an icon, so OnOptPosn below has to place it from that state.
    EXPECT_TRUE(sub->isMinimized());
    EXPECT_EQ(frame->windowTitle(), u"Logfile"_s);
    EXPECT_EQ(frame->ToolBar().objectName(), u"Standard"_s);

    frame->View().OnLogEntry(std::make_unique<CLogEntry>(0, 0, u"kept"_s, QStringList {}, QList<std::uint32_t> {}));
    frame->View().ShowPendingEntries();
    frame->OnOptPosn(0, 0);
    // In a viewport of 1000 by 600 this is 800 by 420 at x 200, against the top right corner.
    // Subtracting the rounded width keeps the right edge flush: at 1001 the width is 800 and x is
    // 201, where 20 percent would give 200.
    EXPECT_EQ(sub->geometry(),
        QRect(area.viewport()->width() - area.viewport()->width() * 80 / 100, 0, area.viewport()->width() * 80 / 100,
            area.viewport()->height() * 70 / 100));
    // False means that the window was not closed. It is only hidden, stays registered and keeps
    // its entries, so the log is complete when it is shown again.
    EXPECT_FALSE(windows.Close(frame));
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(windows.Windows(shell::WindowKind::LogFile).size(), 1);
    EXPECT_EQ(frame->View().Tree(CLogfileView::GeneralTab)->topLevelItemCount(), 1);
}

} // namespace clogfile_view_test
