/*
 * Exercises the alarm script page as a user would and checks what it writes back into an alarm
 * definition. The fixture opens a page in client or agent mode and loads an alarm into it; a test
 * then edits text or runs toolbar commands against the tab that shows, and saves into a definition
 * to read the result. File choices and the wait for an external editor go through hooks in
 * m_alarms, which must be set before the commands that use them run. The last test covers the
 * report page, which shares the wizard fixture.
 */
#include "console/alarms/ui/CAlarmScriptPage.h"
#include "console/alarms/ui/CAlarmReportPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/ui/AlarmWizardArt.h"
#include "console/alarms/ui/tests/AlarmWizardFixture.h"
#include "console/guiservices/CReportBrowser.h"
#include "console/ui/EditorWaitDialog.h"
#include "console/ui/tests/AccessibleAudit.h"

#include "testing/EnvironmentOverride.h"
#include "testing/TempFolder.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_script_page_test {

using namespace std::chrono_literals;
using Page = CAlarmScriptPage;

class CAlarmScriptPageTest : public test::AlarmWizardFixture {
protected:
    // The mode is set before the page is shown and loaded, and the same kind is passed on to
    // LoadDefinition, so the tabs and the scripts put into them match. A kind other than kClient
    // opens in agent mode.
    std::unique_ptr<Page> Open(const CAlarmDefinition& alarm, int kind)
    {
        auto made = std::make_unique<Page>(nullptr, m_alarms);
        if (kind == Page::kClient)
            made->SetClientMode();
        else
            made->SetAgentMode();
        auto page = Show(std::move(made));
        page->LoadDefinition(alarm, kind);
        return page;
    }
    static QStringList TabTexts(const Page& page)
    {
        QStringList texts;
        for (int i = 0; i < page.Tabs()->count(); ++i)
            texts.append(page.Tabs()->tabText(i));
        return texts;
    }
    // Gives each of six platforms a one-line script and a seal made from that line, for example
    // "print 1;" and "seal print 1;" for kWindows. Since no two values are alike, a script or seal
    // that ends up under the wrong platform fails a comparison.
    static CAlarmDefinition Agents()
    {
        CAlarmDefinition alarm;
        const std::pair<AgentPlatform, const char*> scripts[] = { { kAS400, "PGM" }, { kMVS, "//JOB" },
            { kTandem, "TACL" }, { kWindows, "print 1;" }, { kUNIX, "echo 1" }, { kVMS, "$ exit" } };
        for (const auto& [platform, line] : scripts) {
            alarm.SetAgentScript(platform, { QString::fromLatin1(line) });
            alarm.SetScriptSeal(platform, QStringLiteral("seal ") + QString::fromLatin1(line));
        }
        return alarm;
    }
};

TEST_F(CAlarmScriptPageTest, ClientModeHasOneTabAndZeroLinesStayZero)
{
    CAlarmDefinition alarm;
    const auto page = Open(alarm, Page::kClient);
    EXPECT_EQ(TabTexts(*page), QStringList { QStringLiteral("Client") });
    ASSERT_NE(page->CurrentEdit(), nullptr);
    EXPECT_EQ(page->CurrentEdit()->objectName(), QStringLiteral("1040"));
    EXPECT_TRUE(page->CurrentEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(page->CurrentEdit()->font().fixedPitch());
    // The script is set after loading, so the page still holds an empty text when it saves. The
    // save has to replace "kept" with a list of no lines; splitting the empty text naively would
    // give one empty line instead.
    alarm.SetClientScript({ QStringLiteral("kept") });
    page->SaveDefinition(alarm, Page::kClient);
    EXPECT_TRUE(alarm.GetClientScript().isEmpty());
}

TEST_F(CAlarmScriptPageTest, AgentModeEditsFourPlatformsAndKeepsTheSeals)
{
    const CAlarmDefinition loaded = Agents();
    const auto page = Open(loaded, Page::kAgent);
    EXPECT_EQ(TabTexts(*page),
        (QStringList {
            QStringLiteral("AS/400"), QStringLiteral("Windows NT"), QStringLiteral("UNIX"), QStringLiteral("VMS") }));
    // The first tab, AS/400, shows after loading, so this edit changes that platform alone. The
    // line break must come back as two entries in the saved list.
    page->CurrentEdit()->setPlainText(QStringLiteral("CALL PGM(NEW)\nENDPGM"));
    CAlarmDefinition saved;
    page->SaveDefinition(saved, Page::kAgent);
    EXPECT_EQ(
        saved.GetAgentScript(kAS400), (QStringList { QStringLiteral("CALL PGM(NEW)"), QStringLiteral("ENDPGM") }));
    for (const AgentPlatform platform : { kWindows, kUNIX, kVMS })
        EXPECT_EQ(saved.GetAgentScript(platform), loaded.GetAgentScript(platform)) << platform;
    // The seals are compared for the edited AS/400 script too: the page hands back the seal it
    // loaded, even when the text under it has changed.
    for (const AgentPlatform platform : { kAS400, kWindows, kUNIX, kVMS })
        EXPECT_EQ(saved.GetScriptSeal(platform), loaded.GetScriptSeal(platform)) << platform;
    // The saved definition started out empty, so a script loaded for a platform without a tab is
    // not carried over by the page.
    EXPECT_TRUE(saved.GetAgentScript(kMVS).isEmpty()) << "no tab for MVS";
}

TEST_F(CAlarmScriptPageTest, EachScriptEditIsNamedByItsTab)
{
    for (const int kind : { Page::kClient, Page::kAgent }) {
        const auto page = Open(Agents(), kind);
        for (int i = 0; i < page->Tabs()->count(); ++i) {
            // CurrentEdit follows the visible tab, so the tab has to be switched before its edit
            // is checked.
            page->Tabs()->setCurrentIndex(i);
            EXPECT_EQ(ui::test::AccessibleFaults(*page), "") << page->Tabs()->tabText(i).toStdString();
            EXPECT_EQ(page->CurrentEdit()->accessibleName().toStdString(), page->Tabs()->tabText(i).toStdString());
        }
    }
}

TEST_F(CAlarmScriptPageTest, ATabWithoutItsRightIsDisabledAndOnlySaveStays)
{
    m_privileges.granted.removeAll(shell::Privilege::EditWindowsScripts);
    const auto page = Open(Agents(), Page::kAgent);
    // The page opens on AS/400, whose right is still granted, so the four commands are enabled
    // here. They change with the tab that shows, not once for the whole page.
    for (const int command : { ID_SCRIPT_OPEN, ID_SCRIPT_INSERT, ID_SCRIPT_SAVE, ID_SCRIPT_EDIT })
        EXPECT_TRUE(Enabled(*page, command)) << command;
    // Index 1 is Windows NT, the second of the four agent tabs.
    page->Tabs()->setCurrentIndex(1);
    QPlainTextEdit* windows = page->CurrentEdit();
    EXPECT_EQ(windows->objectName(), QStringLiteral("1054"));
    EXPECT_FALSE(windows->isEnabled());
    for (const int command : { ID_SCRIPT_OPEN, ID_SCRIPT_INSERT, ID_SCRIPT_EDIT })
        EXPECT_FALSE(Enabled(*page, command)) << command;
    EXPECT_TRUE(Enabled(*page, ID_SCRIPT_SAVE));
    CAlarmDefinition saved;
    page->SaveDefinition(saved, Page::kAgent);
    // A disabled edit still takes part in saving. Without that, a user lacking the right would
    // wipe the Windows script by saving the others.
    EXPECT_EQ(saved.GetAgentScript(kWindows), QStringList { QStringLiteral("print 1;") });
}

TEST_F(CAlarmScriptPageTest, TheToolbarOpensSavesAndEditsTheScriptThatShows)
{
    testsupport::TempFolder folder { "tw-scripts" };
    folder.write("input.pl", "use strict;\r\nprint 2;\r\n");
    QString chosen = QString::fromStdString(folder.file("input.pl"));
    // The path is captured by reference, so the one hook answers with input.pl for the open and,
    // once chosen is reassigned, with output.pl for the save.
    m_alarms.editingHooks.chooseFile = [&chosen](QWidget*, const QString&, bool) { return chosen; };
    m_alarms.editingHooks.waitForEditor
        = [](QWidget* parent, QProcess& editor) { return ui::EditorWaitDialog(parent, editor, 0ms).Wait(); };
    CAlarmDefinition alarm;
    alarm.SetClientScript({ QStringLiteral("print 1;") });
    const auto page = Open(alarm, Page::kClient);

    Run(*page, ID_SCRIPT_OPEN);
    // Opening turns CRLF into plain line breaks and drops the final one, so the file's two lines
    // do not become three.
    EXPECT_EQ(page->CurrentEdit()->toPlainText(), QStringLiteral("use strict;\nprint 2;"));
    chosen = QString::fromStdString(folder.file("output.pl"));
    Run(*page, ID_SCRIPT_SAVE);
    // Saving joins the lines with CRLF and puts none after the last, so the trailing line end of
    // input.pl is not restored.
    EXPECT_EQ(folder.read("output.pl"), "use strict;\r\nprint 2;");

    folder.write("editor", "#!/bin/sh\nprintf '\\r\\nadded by the editor' >> \"$1\"\n");
    // The script is started as a program through VISUAL, so it needs the execute permission.
    std::filesystem::permissions(folder.file("editor"), std::filesystem::perms::owner_all);
    testsupport::EnvironmentOverride environment;
    environment.set("VISUAL", folder.file("editor"));
    Run(*page, ID_SCRIPT_EDIT);
    CAlarmDefinition saved;
    page->SaveDefinition(saved, Page::kClient);
    EXPECT_EQ(saved.GetClientScript(),
        (QStringList {
            QStringLiteral("use strict;"), QStringLiteral("print 2;"), QStringLiteral("added by the editor") }));
    ASSERT_FALSE(m_opener.commands().isEmpty());
    EXPECT_EQ(m_opener.commands().last().value(0), QString::fromStdString(folder.file("editor")));
}

TEST_F(CAlarmScriptPageTest, EachToolbarChangeIsOneUndoStepAfterTheTyping)
{
    testsupport::TempFolder folder { "tw-scripts" };
    folder.write("input.pl", "use strict;\r\n");
    // This editor overwrites the file instead of appending, so the edited text shares nothing with
    // the script before it.
    folder.write("editor", "#!/bin/sh\nprintf 'edited' > \"$1\"\n");
    std::filesystem::permissions(folder.file("editor"), std::filesystem::perms::owner_all);
    testsupport::EnvironmentOverride environment;
    environment.set("VISUAL", folder.file("editor"));
    const QString chosen = QString::fromStdString(folder.file("input.pl"));
    m_alarms.editingHooks.chooseFile = [&chosen](QWidget*, const QString&, bool) { return chosen; };
    m_alarms.editingHooks.waitForEditor
        = [](QWidget* parent, QProcess& editor) { return ui::EditorWaitDialog(parent, editor, 0ms).Wait(); };
    // Expected texts when each command starts from "print 1;x". Insert puts the file above the
    // line holding the cursor, although the cursor stands after the x.
    const std::pair<int, QString> cases[] = {
        { ID_SCRIPT_OPEN, QStringLiteral("use strict;") },
        { ID_SCRIPT_INSERT, QStringLiteral("use strict;\nprint 1;x") },
        { ID_SCRIPT_EDIT, QStringLiteral("edited") },
    };
    for (const auto& [command, changed] : cases) {
        CAlarmDefinition alarm;
        alarm.SetClientScript({ QStringLiteral("print 1;") });
        const auto page = Open(alarm, Page::kClient);
        QPlainTextEdit* edit = page->CurrentEdit();
        // Loading must leave nothing to undo; otherwise the first Ctrl+Z would empty the edit and
        // a save would lose the script.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("print 1;")) << "undo right after loading, " << command;
        edit->moveCursor(QTextCursor::End);
        QTest::keyClicks(edit, QStringLiteral("x"));
        Run(*page, command);
        EXPECT_EQ(edit->toPlainText(), changed) << command;
        // The first undo takes back the whole command and the second the typed x. If the command
        // merged with the typing, the first would already give "print 1;"; if it were several
        // steps, some text in between would show.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("print 1;x")) << "the change undone, " << command;
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("print 1;")) << "the typing undone, " << command;
        // Two redos bring back the typing and then the command, in that order, so the text ends
        // where the command left it.
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(edit->toPlainText(), changed) << "both redone, " << command;
        CAlarmDefinition saved;
        page->SaveDefinition(saved, Page::kClient);
        EXPECT_EQ(saved.GetClientScript().join(QLatin1Char('\n')), changed) << command;
    }
}

TEST_F(CAlarmScriptPageTest, TheReportPageSaysReadyUntilItShowsLines)
{
    const auto page = Show(std::make_unique<CAlarmReportPage>(nullptr));
    ui::CReportBrowser& browser = page->Browser();
    EXPECT_TRUE(browser.View().toPlainText().contains(QStringLiteral("Ready")));
    // The lines carry markup: the {H1} and {TX} tags set the style, and the entities must be
    // decoded, so "&lt;C:&gt;" reads as "<C:>" in the view.
    page->ShowLines({ QStringLiteral("{H1}Disk &lt;C:&gt;"), QStringLiteral("{TX}Full.") });
    EXPECT_TRUE(browser.View().toPlainText().contains(QStringLiteral("Disk <C:>")));
    EXPECT_FALSE(browser.View().toPlainText().contains(QStringLiteral("Ready")));
    // The browse button must hand the opener the path of the report this browser holds, which is
    // why the recorded command is searched for GetPath.
    Get<QPushButton>(*page, CAlarmReportPage::IDC_BROWSE)->click();
    ASSERT_FALSE(m_opener.calls().isEmpty());
    EXPECT_TRUE(m_opener.calls().last().command.contains(browser.GetPath()));
}

} // namespace alarm_script_page_test
} // namespace tw::alarms
