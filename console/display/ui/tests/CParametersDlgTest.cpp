// The "Parameters" dialog of a custom display over the console's services,
// logged on to the real authorization server, with real perl running the
// startup and script-button scripts.

#include "console/display/ui/CParametersDlg.h"

#include "console/agents/AgentPictures.h"
#include "console/alarms/tests/BackgroundTestBed.h"
#include "console/core/TitleKey.h"
#include "console/core/tests/LogCapture.h"
#include "console/definitions/DefinitionFiles.h"
#include "console/display/ui/CDspSelServers.h"
#include "console/html/ui/CHtmlHelpDlg.h"
#include "console/settings/PrefsTable.h"
#include "console/shell/tests/MainFrameFixture.h"
#include "console/ui/CColorListCtrl.h"
#include "console/ui/NumberedResources.h"
#include "console/ui/grid/CDerivedGridWnd.h"
#include "console/ui/grid/PlainInputFieldGrid.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"
#include "testing/FipsOnlyDefaults.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

namespace tw::display {
using namespace Qt::StringLiterals;
namespace cparameters_dlg_test {

using customdisplay::CCusDspDef;
using scripts::CInputField;

// Makes an input field from plain literals. Without a page the field is on no named page, and type
// 0 is the kind the tests use for ordinary entry. The tests also pass "**" as the code, which
// leaves the dialog to choose a free one.
CInputField Field(const char* code, const char* title, const char* page = "", std::uint32_t type = 0)
{
    CInputField field;
    field.SetCode(QString::fromLatin1(code));
    field.SetTitle(QString::fromLatin1(title));
    field.SetPage(QString::fromLatin1(page));
    field.SetType(type);
    return field;
}

// Perl that prints each line as it is.
QStringList Prints(std::initializer_list<const char*> lines)
{
    QStringList script;
    for (const char* line : lines) {
        QString text = QString::fromUtf8(line);
        // The backslashes are doubled before the quotes are escaped. The other way round, the
        // backslash added before a quote would be doubled too and the quote would end the Perl
        // string. So c:\d: becomes c:\\d: and prints as c:\d: again.
        text.replace(u'\\', QLatin1String("\\\\")).replace(u'\'', QLatin1String("\\'"));
        // Single quotes keep Perl from reading "@" or "$" in the line as a variable, which
        // directives such as "@{{T" need. The line end stands in double quotes because only there
        // is \n a newline.
        script << QStringLiteral("print '%1', \"\\n\";").arg(text);
    }
    return script;
}

// Builds a definition in memory and marks it as fully loaded. An empty startup list means no
// script at all, while a list with one empty string is a script and is run.
CCusDspDef Display(const QString& title, const std::vector<CInputField>& fields, const QStringList& startup)
{
    CCusDspDef display;
    display.SetTitle(title);
    display.SetFullyLoaded(true);
    for (const CInputField& field : fields)
        display.AddField(field);
    display.SetStartupScript(startup);
    return display;
}

// Every test gets a logged-on session with the same four agents and groups, a frame window with a
// known title, and m_boxes in place of real message boxes. Dialogs are locals of the tests, so
// they are gone before the fixture's windows and services are.
class CParametersDlgTest : public shell::test::MainFrameFixture {
protected:
    // The base has to be set up and the session logged on before the agents are added. "alpha" is
    // enabled and has markup in its description, "down" is disabled, "grp" holds alpha, and
    // "deadgrp" holds only the disabled agent, so as a group it offers nothing to run on.
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        LogOnAs(QStringLiteral("ann"), QStringLiteral("secret"), {});
        connections::CAgentDefinitions& agents = m_services.agentDefinitions();
        agents.AddAgentFields(QStringLiteral("alpha"), QStringLiteral("10.0.0.1"), QStringLiteral("7251"), QString(),
            QStringLiteral("First <b>agent</b>"), {}, true, true, 3);
        agents.AddAgentFields(QStringLiteral("down"), QStringLiteral("10.0.0.2"), QStringLiteral("7251"), QString(),
            QString(), {}, false, true, 3);
        agents.AddGroupFields(QStringLiteral("grp"), { QStringLiteral("alpha") }, true);
        agents.AddGroupFields(QStringLiteral("deadgrp"), { QStringLiteral("down") }, true);
        // A known title, so a test can see that the dialog put it back after the startup script.
        m_frameWindow.setWindowTitle(QStringLiteral("Display Frame"));
        // Every trace reaches the log window, where the capture reads it.
        m_services.prefs().SetValue(settings::kLogfileShow, 3);
        m_services.prefs().SetValue(settings::kCommsTxMsgsToLogfile, 1);
        m_services.prefs().SetValue(settings::kCommsRxMsgsToLogfile, 1);
        m_services.diagnosticLog().SetDiagnosticLogOptions(false, true, false, true, QString());
    }

    // The dialog, its grids and m_fields all report to the same m_boxes, so a test finds their
    // boxes in one list in the order shown.
    ParametersServices Services()
    {
        return { m_services.scriptContext(), m_services.settingsStore(), m_services.prefs(),
            m_services.agentDefinitions(), m_services.sessionAccount(), m_boxes,
            grid::GridServices {
                m_services.receivers(), m_services.gridSerials(), m_boxes, &m_services.settingsStore() },
            m_fields, std::nullopt, {} };
    }

    // Opens the dialog on agent "alpha" unless told otherwise. The rounds of events let work
    // queued by showing it finish before the test looks. The dialog may come back already closed,
    // when its startup script cancelled it.
    std::unique_ptr<CParametersDlg> Open(const CCusDspDef& display, const QStringList& agents = { u"alpha"_s })
    {
        auto dialog = std::make_unique<CParametersDlg>(
            Services(), &m_view, &m_frameWindow, display, agents, 0, false, QStringList(), QStringList(), false);
        dialog->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return dialog;
    }

    // Codes and values of every page, in page order.
    std::pair<QStringList, QStringList> Entered(const CParametersDlg& dialog, bool forScripts = false)
    {
        // The two lists run in parallel: values[i] belongs to codes[i]. The titles are asked for
        // only because the call returns them too.
        QStringList codes;
        QStringList values;
        for (grid::CDerivedGridWnd* page : dialog.PageGrids()) {
            QStringList pageCodes;
            QStringList titles;
            QStringList pageValues;
            m_fields.GetEnteredValues(*page, pageCodes, titles, pageValues, forScripts);
            codes += pageCodes;
            values += pageValues;
        }
        return { codes, values };
    }

    // The agent list as another console of the session's account reads it.
    std::unique_ptr<connections::CAgentDefinitions> ReadAgents(QString& error)
    {
        // A separate object, so it holds only what the server has stored and none of the session's
        // unsaved changes. It is returned even when loading failed; the caller has to check
        // IsLoaded() and finds the reason in error.
        auto agents = std::make_unique<connections::CAgentDefinitions>(m_services.definitionServices(),
            m_services.authSvrClient(), m_services.sessionAccount(), m_services.proxyServers(),
            m_services.settingsStore());
        agents->Load(nullptr, error);
        return agents;
    }

    static QStringList Tabs(const CParametersDlg& dialog)
    {
        const auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("1213"));
        QStringList texts;
        // The tab widget also holds the grid of a display without named pages, but with its tab
        // bar hidden. Such a display therefore reads as no tabs, and so does a dialog that has
        // closed.
        if (tabs->tabBar()->isVisible())
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i);
        return texts;
    }

    static QStringList Listed(const CParametersDlg& dialog)
    {
        // The names as the dialog lists them, which can be a placeholder text when no agent is
        // selected.
        const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("1379"));
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // What OK wrote to the local settings under the display's title. The codes are handed out only
    // if the caller passes a list for them; values and codes run in parallel.
    QStringList StoredParams(const QString& title, QStringList* codes = nullptr)
    {
        QStringList storedCodes;
        QStringList values;
        m_services.settingsStore().LocalHandle().GetParamsValues(title, storedCodes, values);
        if (codes != nullptr)
            *codes = storedCodes;
        return values;
    }

    // A run of the startup script is recognized by its trace in the log, titled for example "Reset
    // (Input Parameters Setup)" - PERL Script with the first part in quotes. The capture must
    // exist before the dialog is opened, or the entry is missed.
    bool Ran(tw::test::LogCapture& log, const QString& title)
    {
        return !log.WithTitle(QStringLiteral("\"%1 (Input Parameters Setup)\" - PERL Script").arg(title)).empty();
    }

    alarms::test::PerlBed m_perl;
    grid::PlainInputFieldGrid m_fields { m_boxes };
    // The parent handed to the dialogs. Help windows become its children too, and the help test
    // looks for them here.
    QWidget m_view;
    // The window whose title changes while a startup script runs.
    QWidget m_frameWindow;
};

TEST_F(CParametersDlgTest, TheStartupRowsAgainstRealPerl)
{
    struct Row {
        const char* name;
        std::vector<CInputField> fields;
        QStringList startup;
        // Given to the boxes that ask something. Only the question in the "@{{DQ" row needs one;
        // the warning and the error are shown without an answer.
        QList<BoxAnswer> answers;
        // Codes after the stars are resolved. In the first row AA belongs to the second field, so
        // the first star becomes AB and the later one AC, although the first star stands before
        // AA.
        QStringList codes;
        // One value per code. In the "&& : OFF" row the stored "old a" and "old b" would fill both
        // fields; the directive drops them, so AA is empty and AB holds only its preset.
        QStringList values;
        QStringList tabs;
        // The expected window title, from which the loop below also takes the display's title: the
        // part before " (" or ":". So "Directives (Drives)" opens the display "Directives", and
        // "No fields: Agents" opens "No fields".
        QString caption;
        // Each box as "kind:caption|text", where a warning has no kind and a missing caption
        // leaves its place empty. Several "@{{T" lines make one text of several lines, and an
        // empty one adds a line with a single space, hence "Word\n ".
        QStringList boxes;
        // Whether perl was started at all. A script made only of comment lines is skipped, but one
        // empty line is enough to run it.
        bool ran;
        // True when a box closed the dialog. The output after that point is dropped, so "Never
        // shown" and the box of its "@{{DI" are missing from the expected boxes.
        bool cancelled;
    };
    // Stored values that the "&& : OFF" row empties.
    m_services.settingsStore().LocalHandle().SetParamsValues(QStringLiteral("Reset"),
        { QStringLiteral("AA"), QStringLiteral("AB") }, { QStringLiteral("old a"), QStringLiteral("old b") });
    // In the directives row the backslash separates list entries: "AB @ c:\d:" offers c: and d:,
    // and the list field then shows its first entry, c:. "AA : typed" sets a value directly, and
    // the blanks around the title "Drives" are trimmed.
    const QList<Row> rows = {
        { "star codes take the free codes; named pages are tabs",
            { Field("**", "One", "Main"), Field("AA", "Two", "Main"), Field("**", "Three", "More") }, {}, {},
            { u"AB"_s, u"AA"_s, u"AC"_s }, { QString(), QString(), QString() }, { u"Main"_s, u"More"_s }, u"Stars"_s,
            {}, false, false },
        { "fields on no named page: one grid without tabs", { Field("AA", "One"), Field("AB", "Two") }, {}, {},
            { u"AA"_s, u"AB"_s }, { QString(), QString() }, {}, u"Unnamed"_s, {}, false, false },
        { "a script of comments only is not run", { Field("AA", "One") }, { u"# print 'AA : x';"_s, u"#"_s }, {},
            { u"AA"_s }, { QString() }, {}, u"Comments"_s, {}, false, false },
        { "a script of one empty line is run", { Field("AA", "One") }, { QString() }, {}, { u"AA"_s }, { QString() },
            {}, u"Empty line"_s, {}, true, false },
        { "\"&& : OFF\" drops the stored values, then AB is preset", { Field("AA", "One"), Field("AB", "Two") },
            Prints({ "&& : OFF", "AB : preset" }), {}, { u"AA"_s, u"AB"_s }, { QString(), u"preset"_s }, {}, u"Reset"_s,
            {}, true, false },
        { "the output's caption and field directives", { Field("AA", "One"), Field("AB", "Two", "", 2) },
            Prints({ "@{{WINDOW_TITLE  Drives ", "AB @ c:\\d:", "AB + e:", "AA : typed" }), {}, { u"AA"_s, u"AB"_s },
            { u"typed"_s, u"c:"_s }, {}, u"Directives (Drives)"_s, {}, true, false },
        { "a box sequence shows one warning", { Field("AA", "One") },
            Prints({ "@{{BCaption", "@{{TWord", "@{{T", "@{{DW" }), {}, { u"AA"_s }, { QString() }, {}, u"Boxes"_s,
            { u"Caption|Word\n "_s }, true, false },
        { "\"@{{DQ\" answered No cancels the dialog", { Field("AA", "One") },
            Prints({ "@{{BStop?", "@{{TReally?", "@{{DQ", "@{{TNever shown", "@{{DI" }), { BoxAnswer::No }, { u"AA"_s },
            { QString() }, {}, u"Question"_s, { u"question:Stop?|Really?"_s }, true, true },
        { "an error box cancels the dialog too", {}, Prints({ "@{{TBroken", "@{{DE" }), {}, {}, {}, {},
            u"No fields: Agents"_s, { u"error:|Broken"_s }, true, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The boxes of the row before must not count for this one.
        m_boxes.Clear();
        for (const BoxAnswer answer : row.answers)
            m_boxes.Answer({ answer });
        // Started before the dialog opens, because the startup script runs while it opens.
        tw::test::LogCapture log(m_services.diagnosticLog());
        // The caption of the row's display is its name's start.
        const QString title = QString(row.caption).section(QStringLiteral(" ("), 0, 0).section(u':', 0, 0);
        const auto dialog = Open(Display(title, row.fields, row.startup));
        EXPECT_EQ(Ran(log, title), row.ran);
        EXPECT_EQ(m_boxes.boxes(), row.boxes);
        EXPECT_EQ(dialog->isVisible(), !row.cancelled);
        EXPECT_EQ(dialog->windowTitle(), row.caption);
        EXPECT_EQ(Tabs(*dialog), row.tabs);
        // A cancelled dialog still has its page grids, so the entries are compared for those rows
        // too.
        const auto [codes, values] = Entered(*dialog);
        EXPECT_EQ(codes, row.codes);
        EXPECT_EQ(values, row.values);
        // The frame has its own title back after every row, also when the script cancelled the
        // dialog.
        EXPECT_EQ(m_frameWindow.windowTitle(), QStringLiteral("Display Frame"));
    }
}

// Page names are the definition's: an ampersand of one is shown as itself
// and takes no key, and the page's fields still find their tab.
TEST_F(CParametersDlgTest, AnAmpersandOfAPageNameIsShownAndTakesNoKey)
{
    const auto dialog = Open(Display(u"Pages"_s,
        { Field("AA", "One", "Disks & Shares"), Field("AB", "Two", "R&D"), Field("AC", "Three", "R&D") }, {}));
    // In a Qt tab text "&&" stands for one shown ampersand. The two fields of "R&D" share a tab,
    // so three fields make two pages; a lookup by the doubled text would not find the name the
    // fields carry.
    EXPECT_EQ(Tabs(*dialog), (QStringList { u"Disks && Shares"_s, u"R&&D"_s }));
    // With a single ampersand, "R&D" would take Alt+D as its key.
    for (const QString& tab : Tabs(*dialog))
        EXPECT_EQ(QKeySequence::mnemonic(tab), QKeySequence()) << tab.toStdString();
    ASSERT_EQ(dialog->PageGrids().size(), 2U);
    EXPECT_EQ(Entered(*dialog).first, (QStringList { u"AA"_s, u"AB"_s, u"AC"_s }));
    EXPECT_EQ(ui::test::MnemonicFaults(*dialog), "");
}

// The focus starts on OK, so Enter starts the display with the values as
// they were; Tab then runs down the agents, the pages and the buttons.
TEST_F(CParametersDlgTest, TheKeyboardStartsOnOkAndTabRunsDownTheDialog)
{
    // The three layouts give the Tab key different ways through the dialog: tabs with grids, a
    // single grid without tabs, and no page at all.
    const struct {
        const char* name;
        CCusDspDef display;
    } cases[] = {
        { "pages", Display(u"Pages"_s, { Field("AA", "One", "Main"), Field("AB", "Two", "More") }, {}) },
        { "one grid", Display(u"Grid"_s, { Field("AA", "One") }, {}) },
        { "agents only", Display(u"Bare"_s, {}, {}) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = Open(c.display);
        ASSERT_TRUE(ui::test::OpenForKeyboard(*dialog));
        // The focus has to be on OK itself, not on the first agent or field, or Enter and the
        // first typed key would act on something else.
        EXPECT_EQ(dialog->focusWidget(), dialog->GetDlgItem(CParametersDlg::IDOK));
        EXPECT_EQ(ui::test::FocusFaults(*dialog, { u"first focus on the button OK"_s }), "");
        EXPECT_EQ(ui::test::DefaultButtonText(*dialog), u"OK"_s);
    }
}

TEST_F(CParametersDlgTest, TheAgentListIsNamedForScreenReadersByItsLabel)
{
    // No fields, so the audit meets the agent list and the buttons without a page grid.
    const auto dialog = Open(Display(u"Bare"_s, {}, {}));
    EXPECT_EQ(ui::test::AccessibleFaults(*dialog), "");
}

// A page grid is named by its tab, or by the caption where the tabs are
// hidden; its two columns show no headings and are read as what they hold.
TEST_F(CParametersDlgTest, ThePageGridsAndTheirColumnsAreNamedForScreenReaders)
{
    const struct {
        const char* name;
        CCusDspDef display;
        // Expected names in page order. The display without named pages has no visible tab to take
        // a name from, so its grid is called by the display's title.
        QStringList grids;
    } cases[] = {
        { "pages", Display(u"Pages"_s, { Field("AA", "One", "Main"), Field("AB", "Two", "More") }, {}),
            { u"Main"_s, u"More"_s } },
        { "one grid", Display(u"Grid"_s, { Field("AA", "One") }, {}), { u"Grid"_s } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = Open(c.display);
        QStringList grids;
        for (int page = 0; page < dialog->PageGrids().size(); ++page) {
            grid::CDerivedGridWnd& grid = *dialog->PageGrids()[page];
            // Only the current tab's grid is on screen, so each page is brought to the front
            // before the audit looks at the dialog.
            dialog->findChild<QTabWidget*>(u"1213"_s)->setCurrentIndex(page);
            EXPECT_EQ(ui::test::AccessibleFaults(*dialog), "");
            grids << grid.accessibleName();
            const QAbstractItemModel& model = grid.Model();
            // The column names are given only under the accessible role. The display role has to
            // stay empty, or the grid would show headings.
            EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::AccessibleTextRole).toString(), u"Title"_s);
            EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::AccessibleTextRole).toString(), u"Value"_s);
            EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString()) << "the heading still shows no text";
        }
        EXPECT_EQ(grids, c.grids);
    }
}

TEST_F(CParametersDlgTest, TheFrameSaysSoWhileTheStartupScriptRuns)
{
    // Collects the frame's title at every tick. The list, the timer and the lambda are all local,
    // so the timer is stopped before the list is read.
    QStringList seen;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] { seen << m_frameWindow.windowTitle(); });
    watch.start();
    // Perl's select with three undefined sets just waits, here for half a second. At a tick every
    // 20 ms that leaves about 25 chances to see the title, provided the dialog lets events run
    // while it waits for perl.
    const auto dialog = Open(Display(u"Slow"_s, { Field("AA", "One") }, { u"select(undef, undef, undef, 0.5);"_s }));
    watch.stop();
    EXPECT_TRUE(seen.contains(QStringLiteral("Initializing Parameters..."))) << seen.join(u'|').toStdString();
    EXPECT_EQ(m_frameWindow.windowTitle(), QStringLiteral("Display Frame"));
}

TEST_F(CParametersDlgTest, TheLocalAgentOfACommentIsAddedSavedAndLocked)
{
    // The only script line is a comment, so no perl runs, yet the "@{{LOCALHOST" in it still
    // counts. The dialog then replaces the selected alpha by an agent "Local".
    QString error;
    // The session's agents as read from the server.
    ASSERT_TRUE(m_services.agentDefinitions().Save(error)) << error.toStdString();
    ASSERT_TRUE(m_services.agentDefinitions().Load(nullptr, error)) << error.toStdString();
    const auto dialog = Open(Display(u"Local"_s, { Field("AA", "One") }, { u"# uses @{{LOCALHOST"_s }), { u"alpha"_s });
    EXPECT_EQ(Listed(*dialog), QStringList { QStringLiteral("Local") });
    // The agent is dictated by the script, so the user can change neither the list nor the
    // selection behind the button.
    EXPECT_FALSE(dialog->findChild<QListWidget*>(QStringLiteral("1379"))->isEnabled());
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("1075"))->isEnabled());
    const connections::CAgentDefinition* local = m_services.agentDefinitions().Find(QStringLiteral("Local"));
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->GetAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(local->GetPort(), QStringLiteral("7251"));
    EXPECT_EQ(local->GetIcon(), 8u);
    EXPECT_EQ(local->GetDescription(), QStringLiteral("KOR agent on this computer"));
    EXPECT_TRUE(local->IsEnabled());

    // Saved on the server: a fresh read finds it.
    connections::CAgentDefinitions stored(m_services.definitionServices(), m_services.authSvrClient(),
        m_services.sessionAccount(), m_services.proxyServers(), m_services.settingsStore());
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    ASSERT_NE(stored.Find(QStringLiteral("Local")), nullptr);
    EXPECT_EQ(stored.Find(QStringLiteral("Local"))->GetIcon(), 8u);

    // The local agent is enabled, so OK accepts it and the result names it in place of alpha.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->GetSelectedAgents(), QStringList { QStringLiteral("Local") });
}

TEST_F(CParametersDlgTest, TheLocalAgentIsNotSavedOverAgentDefinitionsThatCouldNotBeRead)
{
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    QString error;
    ASSERT_TRUE(agents.Save(error)) << error.toStdString();
    // The file gives way to a link to its own folder: there, but not
    // readable as a file, when the session loads it.
    const std::filesystem::path folder = m_bed.Server().ProgramFolder() + "/ann";
    // The file is looked up by the name the definitions themselves use, so the test follows if
    // that name changes.
    const std::string fileName
        = m_services.definitionServices().Files().GetFileName(definitions::kServerDefinitions).toStdString();
    ASSERT_TRUE(std::filesystem::exists(folder / fileName));
    std::filesystem::rename(folder / fileName, folder / (fileName + ".kept"));
    // The target "." is relative to the link and so means the folder itself. The name exists but
    // cannot be read as a file, which has to be taken as a failed read and not as an empty list.
    std::filesystem::create_directory_symlink(".", folder / fileName);
    EXPECT_FALSE(agents.Load(nullptr, error));
    // The real file is back before the dialog opens. Only the session's own failed load is left to
    // stop the save, not an unreadable file.
    std::filesystem::remove(folder / fileName);
    std::filesystem::rename(folder / (fileName + ".kept"), folder / fileName);

    const auto dialog = Open(Display(u"Local"_s, { Field("AA", "One") }, { u"# uses @{{LOCALHOST"_s }), { u"alpha"_s });
    // The session can still use the local agent, even though it is not stored.
    EXPECT_EQ(Listed(*dialog), QStringList { QStringLiteral("Local") });
    connections::CAgentDefinitions stored(m_services.definitionServices(), m_services.authSvrClient(),
        m_services.sessionAccount(), m_services.proxyServers(), m_services.settingsStore());
    ASSERT_TRUE(stored.Load(nullptr, error)) << error.toStdString();
    // The stored agents are the ones from before. Saving from a session that could not read them
    // would have risked replacing them, so Local has to be missing here.
    EXPECT_NE(stored.Find(QStringLiteral("alpha")), nullptr);
    EXPECT_NE(stored.Find(QStringLiteral("down")), nullptr);
    EXPECT_EQ(stored.Find(QStringLiteral("Local")), nullptr);
}

TEST_F(CParametersDlgTest, TheLocalAgentIsSavedBesideTheAgentsAnotherConsoleSavedMeanwhile)
{
    QString error;
    ASSERT_TRUE(m_services.agentDefinitions().Save(error)) << error.toStdString();
    ASSERT_TRUE(m_services.agentDefinitions().Load(nullptr, error)) << error.toStdString();
    // Another console of the same account adds an agent after this session read the list.
    const auto other = ReadAgents(error);
    ASSERT_TRUE(other->IsLoaded()) << error.toStdString();
    // "beta" is known only to the other console and the server. The session's own list was read
    // before it and does not have it.
    other->AddAgentFields(QStringLiteral("beta"), QStringLiteral("10.0.0.3"), QStringLiteral("7251"), QString(),
        QString(), {}, true, true, 3);
    ASSERT_TRUE(other->Save(error)) << error.toStdString();

    const auto dialog = Open(Display(u"Local"_s, { Field("AA", "One") }, { u"# uses @{{LOCALHOST"_s }), { u"alpha"_s });
    EXPECT_EQ(Listed(*dialog), QStringList { QStringLiteral("Local") });
    const auto stored = ReadAgents(error);
    ASSERT_TRUE(stored->IsLoaded()) << error.toStdString();
    // All three have to be there. Writing the session's list as it was read earlier would have
    // stored Local and alpha but lost beta.
    EXPECT_NE(stored->Find(QStringLiteral("Local")), nullptr);
    EXPECT_NE(stored->Find(QStringLiteral("alpha")), nullptr);
    EXPECT_NE(stored->Find(QStringLiteral("beta")), nullptr);
    // The session has taken over the other console's agent, which shows that the list was read
    // again before Local was added and saved.
    EXPECT_NE(m_services.agentDefinitions().Find(QStringLiteral("beta")), nullptr);
}

TEST_F(CParametersDlgTest, TheLocalAgentIsNotSavedWhenTheListCannotBeReadAgain)
{
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    QString error;
    ASSERT_TRUE(agents.Save(error)) << error.toStdString();
    // Unlike in the test before last, this load succeeds, so the session itself has a good list.
    // What fails is the second read, made just before saving.
    ASSERT_TRUE(agents.Load(nullptr, error)) << error.toStdString();
    // The stored file turns unreadable after the session read it.
    const std::filesystem::path folder = m_bed.Server().ProgramFolder() + "/ann";
    const std::string fileName
        = m_services.definitionServices().Files().GetFileName(definitions::kServerDefinitions).toStdString();
    std::filesystem::rename(folder / fileName, folder / (fileName + ".kept"));
    std::filesystem::create_directory_symlink(".", folder / fileName);
    // The link is in place exactly while the dialog opens, which is when the list is read again
    // and would be saved.
    const auto dialog = Open(Display(u"Local"_s, { Field("AA", "One") }, { u"# uses @{{LOCALHOST"_s }), { u"alpha"_s });
    // Put back before ReadAgents below, which has to see the stored file and not the link.
    std::filesystem::remove(folder / fileName);
    std::filesystem::rename(folder / (fileName + ".kept"), folder / fileName);

    EXPECT_EQ(Listed(*dialog), QStringList { QStringLiteral("Local") });
    // The failed second read must not empty the list the session already has.
    EXPECT_NE(agents.Find(QStringLiteral("alpha")), nullptr);
    EXPECT_NE(agents.Find(QStringLiteral("down")), nullptr);
    const auto stored = ReadAgents(error);
    ASSERT_TRUE(stored->IsLoaded()) << error.toStdString();
    EXPECT_NE(stored->Find(QStringLiteral("alpha")), nullptr);
    // Without a fresh read there is nothing to add Local to, so it is not written.
    EXPECT_EQ(stored->Find(QStringLiteral("Local")), nullptr);
}

TEST_F(CParametersDlgTest, WithoutMd5TheLocalAgentIsKeptForTheSessionAndNothingIsWritten)
{
    connections::CAgentDefinitions& agents = m_services.agentDefinitions();
    QString error;
    ASSERT_TRUE(agents.Save(error)) << error.toStdString();
    ASSERT_TRUE(agents.Load(nullptr, error)) << error.toStdString();
    const QString file = QString::fromStdString(m_bed.Server().ProgramFolder() + "/ann/")
        + m_services.definitionServices().Files().GetFileName(definitions::kServerDefinitions);
    // Gives the raw bytes of the stored file, or an empty array if it cannot be opened.
    const auto contents = [&file] {
        QFile stored(file);
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    // Two failed reads would also compare equal below, so the first one has to have found
    // something.
    ASSERT_FALSE(before.isEmpty());
    tw::test::LogCapture log(m_services.diagnosticLog());
    // Declared outside the block so that the dialog outlives the restricted defaults, which apply
    // only while it opens.
    std::unique_ptr<CParametersDlg> dialog;
    {
        const testsupport::FipsOnlyDefaults fipsOnly;
        // If the restriction could not be put in place the rest would prove nothing, so the test
        // stops here.
        ASSERT_TRUE(fipsOnly.IsSet());
        dialog = Open(Display(u"Local"_s, { Field("AA", "One") }, { u"# uses @{{LOCALHOST"_s }), { u"alpha"_s });
    }
    EXPECT_EQ(Listed(*dialog), QStringList { QStringLiteral("Local") });
    EXPECT_NE(agents.Find(QStringLiteral("Local")), nullptr);
    EXPECT_NE(agents.Find(QStringLiteral("alpha")), nullptr);
    // Byte for byte the same: the save was given up before the file was touched, not halfway
    // through.
    EXPECT_EQ(contents(), before);
    const auto entries = log.WithTitle(QStringLiteral("Save Agent Definitions"));
    // One entry exactly, so the user is told the reason once and not for every step that needed
    // the digest.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_TRUE(entries.front()->GetLines().join(u'\n').contains(QStringLiteral("MD5 is not available on this system")))
        << entries.front()->GetLines().join(u'\n').toStdString();
}

TEST_F(CParametersDlgTest, AScriptButtonsDirectivesChangeTheOtherFieldsAndItsLogsHideThePassword)
{
    // A list field whose one entry the button's script will replace. The types are used here as 2
    // for a list, 16 for a password and 21 for a button with a script.
    CInputField list = Field("AB", "Drives", "", 2);
    list.SetListValues(QStringLiteral("Zero"));
    CInputField button = Field("SB", "Fill", "", 21);
    // The four printed lines are directives: new list entries, a value, a lock, and a comment
    // line. The last line is Perl of its own and not wrapped by Prints, because $INPUT_PW has to
    // be replaced by the password; it goes to the output and to the error stream, so both logs are
    // put to the test.
    button.SetScript(Prints({ "AB @ One\\Two", "AC : set by the button", "AD ! off", "#" })
        + QStringList { QStringLiteral("print \"$INPUT_PW\\n\"; print STDERR \"bad $INPUT_PW\\n\";") });
    const auto dialog = Open(Display(u"Buttons"_s,
        { list, Field("PW", "Password", "", 16), button, Field("AC", "Set"), Field("AD", "Locked") }, {}));
    ASSERT_EQ(dialog->PageGrids().size(), 1);
    grid::CDerivedGridWnd& page = *dialog->PageGrids().first();
    m_fields.SetValues(page, { QStringLiteral("PW") }, { QStringLiteral("s3cr3t pass") });
    tw::test::LogCapture log(m_services.diagnosticLog());
    // Grid rows count from 1 in field order: AB is 1, PW 2, SB 3, AC 4 and AD 5. Row 3 is
    // therefore the button, and the checks below read rows 1 and 5.
    page.CellButtonClicked(3, grid::PlainInputFieldGrid::kValueColumn);

    EXPECT_EQ(page.Model().Core().CellStyle(1, 2)->choiceList, QStringLiteral("One\nTwo"));
    // Index 2 is AC, not the button: a button has no value and is left out, which gives the order
    // AB, PW, AC, AD.
    EXPECT_EQ(Entered(*dialog).second.value(2), QStringLiteral("set by the button"));
    // The setting is optional in a cell's style; where it is missing the cell counts as not
    // locked.
    EXPECT_TRUE(page.Model().Core().CellStyle(5, 2)->readOnly.value_or(false));
    int logged = 0;
    // The password is looked for in every entry, whatever its title. The three button traces are
    // counted as well, because a log without them would pass the search for nothing.
    for (const auto& entry : log.Entries()) {
        const QString text = entry->GetTitle() + u'\n' + entry->GetLines().join(u'\n');
        EXPECT_FALSE(text.contains(QStringLiteral("s3cr3t"))) << text.toStdString();
        for (const char* name : { "\"Buttons\" - PushButton - Script", "\"Buttons\" - PushButton - Output",
                 "\"Buttons\" - PushButton - Errors" })
            logged += entry->GetTitle() == QLatin1String(name) ? 1 : 0;
    }
    EXPECT_EQ(logged, 3) << "the script, its output and its errors";

    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    QStringList codes;
    const QStringList stored = StoredParams(QStringLiteral("Buttons"), &codes);
    ASSERT_EQ(codes.indexOf(QStringLiteral("PW")), 1);
    // The password's code is stored with an empty value, so codes and values keep matching by
    // position.
    EXPECT_EQ(stored.value(1), QString()) << "no password in the settings";
    EXPECT_EQ(dialog->GetValues().value(1), QStringLiteral("s3cr3t pass")) << "the display's scripts get it";
}

TEST_F(CParametersDlgTest, OkRefusesWithoutAnAvailableAgentAndWithAnEmptyMustFillField)
{
    CInputField name = Field("NA", "Name");
    // Flag 1 makes the field one that must be filled.
    name.SetFlags(1U);
    // A disabled agent, a group with only a disabled member and an unknown name are refused alike.
    // The field is empty here too, yet only the agent box appears, so the agents are checked first
    // and the first fault ends the check.
    for (const char* agents : { "down", "deadgrp", "nobody" }) {
        SCOPED_TRACE(agents);
        m_boxes.Clear();
        const auto dialog = Open(Display(u"Refusals"_s, { name }, {}), { QString::fromLatin1(agents) });
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(m_boxes.boxes(),
            QStringList { QStringLiteral("error:Agents|You must select at least one available agent.") });
    }
    m_boxes.Clear();
    // The group has the enabled alpha in it, so the agent check passes and the empty field is what
    // stops OK. The box takes the field's title as its caption.
    const auto dialog = Open(Display(u"Refusals"_s, { name }, {}), { QStringLiteral("grp") });
    EXPECT_EQ(Listed(*dialog), QStringList { QStringLiteral("grp") });
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(m_boxes.boxes(), QStringList { QStringLiteral("error:Name|A value is required for this field.") });
    // The same dialog goes on after a refusal: with the value filled in, the next OK is accepted.
    m_fields.SetValues(*dialog->PageGrids().first(), { QStringLiteral("NA") }, { QStringLiteral("filled") });
    dialog->accept();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const StartParameters result = dialog->Result();
    // The group is returned by its name and not as the agents in it.
    EXPECT_EQ(result.agents, QStringList { QStringLiteral("grp") });
    EXPECT_EQ(result.codes, QStringList { QStringLiteral("NA") });
    EXPECT_EQ(result.titles, QStringList { QStringLiteral("Name") });
    EXPECT_EQ(result.values, QStringList { QStringLiteral("filled") });
    // Stored only by the accepted OK, under the display's title.
    EXPECT_EQ(StoredParams(QStringLiteral("Refusals")), QStringList { QStringLiteral("filled") });
}

TEST_F(CParametersDlgTest, TheAgentListShowsPicturesAndPlainTextTips)
{
    const auto dialog = Open(Display(u"Agents"_s, {}, {}), { u"alpha"_s, u"down"_s, u"grp"_s, u"nobody"_s });
    // Without fields the title is the display's own, here also "Agents", followed by ": Agents".
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Agents: Agents"));
    const auto* list = dialog->findChild<QListWidget*>(QStringLiteral("1379"));
    ASSERT_EQ(Listed(*dialog), (QStringList { u"alpha"_s, u"down"_s, u"grp"_s })) << "an unknown name is not listed";
    // Both alpha and down were added with picture 3. Being disabled takes precedence, so only
    // alpha shows it, and a group has one picture of its own.
    const int pictures[] = { connections::kAgentBitmaps[std::size_t(connections::AgentPicture(3))],
        connections::kAgentBitmaps[connections::kDisabledAgentPicture],
        connections::kAgentBitmaps[connections::kGroupPicture] };
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(
            list->item(row)->icon().pixmap(16, 16).toImage(), ui::LoadMaskedBitmapResource(pictures[row]).toImage())
            << row;
    // The tip is rich text, so it is turned back into plain text for the comparison. Had the
    // description gone in unescaped, its <b> tags would be missing from the result.
    QTextDocument tip;
    tip.setHtml(list->item(0)->toolTip());
    EXPECT_EQ(
        tip.toPlainText(), QStringLiteral("Agent = alpha\nAddress = 10.0.0.1:7251\nDescription = First <b>agent</b>"));

    // An empty title leaves just "Agents", without the colon. An empty selection shows one
    // placeholder line in the list.
    const auto none = Open(Display(u""_s, {}, {}), {});
    EXPECT_EQ(none->windowTitle(), QStringLiteral("Agents"));
    EXPECT_EQ(Listed(*none), QStringList { QStringLiteral("No agents selected!") });
}

TEST_F(CParametersDlgTest, TheSelectButtonChoosesTheAgentsInTheAgentSelection)
{
    m_services.prefs().SetValue(settings::kAgentsKeepGroups, 1);
    const auto dialog = Open(Display(u"Chosen"_s, {}, {}), { u"alpha"_s });
    auto* select = dialog->findChild<QPushButton*>(QStringLiteral("1075"));
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(select->isEnabled());
    // Filled inside the modal selection and checked after it has closed.
    QStringList offered;
    // The selection runs modally over the dialog: it swaps alpha for its
    // group, kept as a group by the preference.
    QTimer::singleShot(0, dialog.get(), [&] {
        // The timer fires in the event loop of the modal selection, so the window exists by now
        // and is found as a child of the dialog.
        auto* selection = dialog->findChild<CDspSelServers*>();
        ASSERT_NE(selection, nullptr);
        // The selection keeps its default agents under a key made from the dialog's agent mode and
        // the display's title, so each display has its own.
        EXPECT_EQ(selection->GetKeys().defaultServers,
            SelServersKeysOf(dialog->GetAgentMode(), ui::TitleKey(u"Chosen"_s)).defaultServers);
        selection->SelectedList().SelectAll();
        // alpha is taken out before the available names are read, so the list is the one the user
        // would see with nothing selected.
        selection->RemoveSelected();
        offered = selection->AvailableNames();
        selection->AvailableList().SelectByColumnText({ u"grp"_s }, 1);
        selection->AddSelected();
        selection->accept();
    });
    // Returns only after the lambda above has accepted the selection.
    select->click();
    EXPECT_TRUE(offered.contains(u"grp"_s));
    EXPECT_EQ(dialog->GetSelectedAgents(), QStringList { u"grp"_s });
    EXPECT_EQ(Listed(*dialog), QStringList { u"grp"_s });
}

TEST_F(CParametersDlgTest, TheStartCallReturnsWhatWasConfirmedOrNothing)
{
    CInputField drive = Field("DR", "Drive");
    // The default fills the field, so the dialog can be confirmed without anyone typing.
    drive.SetDefaultValue(QStringLiteral("C:"));
    // The last argument lets the dialog confirm itself, so the call returns without a click on OK.
    const std::optional<StartParameters> started = AskStartParameters(
        Services(), &m_view, &m_frameWindow, Display(u"Started"_s, { drive }, {}), { u"alpha"_s }, true);
    ASSERT_TRUE(started.has_value()) << "confirmed by itself once up";
    EXPECT_EQ(started->agents, QStringList { QStringLiteral("alpha") });
    EXPECT_EQ(started->values, QStringList { QStringLiteral("C:") });

    // Supplied values are matched to the fields by code and win over the field's default, so D:
    // comes back and not C:.
    const std::optional<StartParameters> supplied
        = AskStartParameters(Services(), &m_view, &m_frameWindow, Display(u"Started"_s, { drive }, {}), { u"alpha"_s },
            true, SuppliedValues { { QStringLiteral("DR") }, { QStringLiteral("D:") } });
    ASSERT_TRUE(supplied.has_value());
    EXPECT_EQ(supplied->values, QStringList { QStringLiteral("D:") });

    // Answering the script's question with No cancels the dialog, and then the call returns
    // nothing, even though it was told to confirm itself.
    m_boxes.Answer({ BoxAnswer::No });
    EXPECT_FALSE(AskStartParameters(Services(), &m_view, &m_frameWindow,
        Display(u"Started"_s, { drive }, Prints({ "@{{DQ" })), { u"alpha"_s }, true)
                     .has_value());
}

TEST_F(CParametersDlgTest, HelpShowsTheStartupHelpInTheHelpWindowOrElseTheDescription)
{
    // A copy of the usual services with the help pages filled in, which the other tests leave out.
    ParametersServices services = Services();
    services.helpPages = html::RootPageContext();
    CCusDspDef display = Display(u"Helped"_s, { Field("AA", "One") }, {});
    display.SetStartupHelp({ QStringLiteral("Pick a drive.") });
    display.SetDescription({ QStringLiteral("All the drives.") });
    for (const bool fields : { true, false }) {
        SCOPED_TRACE(fields);
        // The second pass uses the same display without its fields, which makes it a dialog with
        // agents only.
        if (!fields)
            display.FreeFields();
        // Built directly and not through Open, which would use services without help pages. The
        // agents are enough here, so no frame window is passed.
        CParametersDlg dialog(services, &m_view, nullptr, display, { u"alpha"_s }, 0, false, {}, {}, false);
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("1443"))->click();
        // The help window is a child of the view and not of the dialog, so it could stay open
        // after the dialog has closed.
        const QList<html::CHtmlHelpDlg*> windows = m_view.findChildren<html::CHtmlHelpDlg*>();
        ASSERT_EQ(windows.size(), 1);
        EXPECT_EQ(windows.first()->windowTitle(), dialog.windowTitle());
        EXPECT_TRUE(windows.first()->isVisible());
        // With fields the Help button shows the startup help. Without them that text already
        // stands in the dialog, so the button shows the display's description.
        EXPECT_EQ(windows.first()->GetPageLines().filter(fields ? u"Pick a drive."_s : u"All the drives."_s).size(), 1)
            << windows.first()->GetPageLines().join(u'\n').toStdString();
        // Without window fields the start-up help stands in the pages' place.
        EXPECT_EQ(dialog.findChild<QWidget*>(QStringLiteral("1593"))->isVisible(), !fields);
        // Otherwise the next pass would find two windows under the view, which outlives the
        // dialog.
        delete windows.first();
    }
}

TEST_F(CParametersDlgTest, TheGeometryIsKeptPerDisplayTitle)
{
    // The key is made from the display's title. It is compared as fixed text because a different
    // way of making it would no longer find the geometry already saved under the old key.
    const auto dialog = Open(Display(u"Accounts"_s, { Field("AA", "One") }, {}));
    EXPECT_EQ(dialog->GeometryKey(), QStringLiteral("Window Geometry 000001EF 2ACF7416"));
}

} // namespace cparameters_dlg_test
} // namespace tw::display
