/*
 * Exercises the definitions manager dialog through its list, buttons and commands, with scripted
 * answers to its message boxes, and checks the rows, the caption and what reaches the store. The
 * helpers build a new console and kind before the dialog that works on them, so a dialog must be
 * gone before a helper is called again. Most of the simpler cases act directly on the dialog,
 * while the two about saving use a pause that runs the event loop, so that timers can press
 * something in the middle of a save.
 */
#include "console/definitions/ui/CDefinitionsManagerDlg.h"
#include "console/definitions/ManagerCommands.h"
#include "console/definitions/ui/EventLoopPause.h"
#include "console/definitions/ui/tests/ManagerConsoles.h"

#include "console/ui/CColorListCtrl.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace tw::definitions::test {
namespace cdefinitions_manager_dlg_test {

using namespace std::chrono_literals;

class CDefinitionsManagerDlgTest : public ManagerConsoles {
protected:
    // The displays are stored before the kind is made, because the kind copies its working list
    // once, in its constructor. Displays stored later would not appear in the dialog.
    std::unique_ptr<CDefinitionsManagerDlg> Open(const QStringList& titles, bool selectMode = false)
    {
        m_consolePtr = std::make_unique<Console>(m_bed, QStringLiteral("host1"));
        StoreDisplays(TheConsole(), titles);
        m_kind = TheConsole().MakeKind();
        CDefinitionsManagerDlg::Context context { TheConsole().Context(), nullptr, 20ms };
        auto dialog = std::make_unique<CDefinitionsManagerDlg>(nullptr, *m_kind, ManagerOwner {}, selectMode, context);
        dialog->show();
        return dialog;
    }
    static QStringList Rows(const CDefinitionsManagerDlg& dialog) { return dialog.List()->GetItemsToArray(0); }
    // A dialog whose waits run the event loop, as the console's own do.
    struct WaitingDialog {
        // Declared before the dialog so that it is destroyed after it, since the dialog waits
        // through this object. Holding the pair on the heap also keeps the pause at one address
        // when the helper returns.
        EventLoopPause pause;
        std::unique_ptr<CDefinitionsManagerDlg> dialog;
    };
    // Over "Disk" and "Apache", with "Disk" deleted (every question answered
    // Yes) and nothing archived yet.
    std::unique_ptr<WaitingDialog> OpenWithDiskDeleted()
    {
        m_consolePtr = std::make_unique<Console>(m_bed, QStringLiteral("host1"));
        StoreDisplays(TheConsole(), { QStringLiteral("Disk"), QStringLiteral("Apache") });
        m_kind = TheConsole().MakeKind();
        auto opened = std::make_unique<WaitingDialog>();
        DefinitionsManager::Context manager = TheConsole().Context();
        // The console's own context is repeated field by field with only the pause exchanged, so
        // the wait in a save can deliver timers and clicks.
        CDefinitionsManagerDlg::Context context { { manager.locks, manager.privileges, manager.boxes, opened->pause,
                                                      manager.archive, manager.selection, manager.userName },
            nullptr, 20ms };
        opened->dialog = std::make_unique<CDefinitionsManagerDlg>(nullptr, *m_kind, ManagerOwner {}, false, context);
        opened->dialog->show();
        Select(*opened->dialog, QStringLiteral("Disk"));
        // The answer must be in place before OnDelete, which asks its question during the call.
        TheConsole().boxes.AnswerEvery(BoxAnswer::Yes);
        opened->dialog->OnDelete();
        // Emptied so that rows found later come from the save under test alone.
        TheConsole().archive.rows.clear();
        return opened;
    }
    static void Select(CDefinitionsManagerDlg& dialog, const QString& title)
    {
        // Clearing first leaves the wanted row as the only one selected, which copying and select
        // mode depend on. A failed assertion here ends only this helper, not the test that called
        // it.
        dialog.List()->DeselectAll();
        ASSERT_TRUE(dialog.List()->SelectItemByText(title, 0)) << title.toStdString();
    }

    Console& TheConsole() { return *m_consolePtr; }

    // Declared before the kind, so that the kind is destroyed first when the fixture ends; it
    // works on objects belonging to the console.
    std::unique_ptr<Console> m_consolePtr;
    std::unique_ptr<CustomDisplaysKind> m_kind;
};

TEST_F(CDefinitionsManagerDlgTest, CaptionCountsTheEntriesAndCopiesGetFreeNames)
{
    const auto dialog = Open({ QStringLiteral("Disk") });
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Prad Quiltor"));
    // The counted caption is not there right after opening, so the test runs the event loop until
    // it appears. The line above reads the caption before any event has run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->windowTitle() == QStringLiteral("Custom Displays (1 entry)"); }))
        << dialog->windowTitle().toStdString();
    EXPECT_EQ(Rows(*dialog), QStringList({ QStringLiteral("New Entry"), QStringLiteral("Disk") }));
    EXPECT_EQ(dialog->List()->model()->index(1, 1).data().toString(), QStringLiteral("Servers"));
    EXPECT_EQ(dialog->List()->model()->index(1, 2).data().toString(), QStringLiteral("Disk comment"));

    Select(*dialog, QStringLiteral("Disk"));
    dialog->OnCopy();
    EXPECT_EQ(dialog->List()->GetSelectedTexts(0), QStringList({ QStringLiteral("Copy of Disk") }));
    // The copy has just become the selected row. Without selecting "Disk" again, the next copy
    // would be made from "Copy of Disk".
    Select(*dialog, QStringLiteral("Disk"));
    dialog->OnCopy();
    // The rows are in title order, not in order of creation: "Copy (2) of Disk" precedes "Copy of
    // Disk" because an opening bracket sorts before a letter.
    EXPECT_EQ(Rows(*dialog),
        QStringList({ QStringLiteral("New Entry"), QStringLiteral("Copy (2) of Disk"), QStringLiteral("Copy of Disk"),
            QStringLiteral("Disk") }));
    // "Disk" and two copies make three; the "New Entry" row is not counted. The asterisk marks
    // changes not yet saved.
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Custom Displays (3 entries) *"));
    Select(*dialog, QStringLiteral("Disk"));
    dialog->OnCopy();
    EXPECT_TRUE(Rows(*dialog).contains(QStringLiteral("Copy (3) of Disk")));

    // Sorting by any column, either way, keeps the "New Entry" row first.
    for (const int column : { 0, 0, 1, 2, 2 }) {
        // Columns 0 and 2 are clicked twice in a row to cover both directions, column 1 once.
        dialog->List()->OnColumnClick(column);
        EXPECT_EQ(Rows(*dialog).value(0), QStringLiteral("New Entry")) << column;
    }

    // Saving clears the mark and stores every entry.
    EXPECT_TRUE(dialog->OnSave());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Custom Displays (4 entries)"));
    EXPECT_EQ(StoredTitles(TheConsole()).size(), 4);
}

TEST_F(CDefinitionsManagerDlgTest, AnEmptyListShowsOnlyTheNewEntryRow)
{
    const auto dialog = Open({});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return dialog->windowTitle() == QStringLiteral("Custom Displays (0 entries)"); }));
    EXPECT_EQ(Rows(*dialog), QStringList({ QStringLiteral("New Entry") }));

    // A double click on it creates an entry.
    dialog->List()->SelectItem(0, true);
    const QModelIndex newEntry = dialog->List()->model()->index(0, 0);
    // The signal is emitted directly instead of simulating the mouse, so the row is selected
    // beforehand, as a real click would have done.
    emit dialog->List()->doubleClicked(newEntry);
    EXPECT_EQ(TheConsole().wizard.runs, 1);
    EXPECT_TRUE(Rows(*dialog).contains(QStringLiteral("Brand New")));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Custom Displays (1 entry) *"));
}

TEST_F(CDefinitionsManagerDlgTest, SelectModeChoosesOneRow)
{
    const auto dialog = Open({ QStringLiteral("Disk"), QStringLiteral("Apache") }, true);
    // The dialog's buttons are found by object name, here and in the saving tests: "1" is the
    // accepting button and "2" is Cancel.
    auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("Select"));
    EXPECT_EQ(Rows(*dialog), QStringList({ QStringLiteral("Apache"), QStringLiteral("Disk") }));
    // The button is checked with no row, with both rows and with one row selected; only the last
    // enables it. The list has no "New Entry" row in this mode.
    EXPECT_FALSE(ok->isEnabled());
    dialog->List()->SelectAll();
    EXPECT_FALSE(ok->isEnabled());
    Select(*dialog, QStringLiteral("Disk"));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(m_kind->selected, QStringLiteral("Disk"));
}

TEST_F(CDefinitionsManagerDlgTest, DeleteAsksAndCancelOffersToSave)
{
    const auto dialog = Open({ QStringLiteral("Disk"), QStringLiteral("Apache") });
    Select(*dialog, QStringLiteral("Disk"));
    // Each answer is set just before the call that asks for it. The record of boxes keeps growing,
    // so the questions are read at positions 0, 1 and 2 in the order they were asked.
    TheConsole().boxes.Answer({ BoxAnswer::Yes });
    dialog->OnDelete();
    EXPECT_EQ(
        TheConsole().boxes.boxes().value(0), QStringLiteral("question:Delete|Really delete the highlighted entries ?"));
    EXPECT_EQ(Rows(*dialog), QStringList({ QStringLiteral("New Entry"), QStringLiteral("Apache") }));

    // Cancel asks; its own Cancel keeps the dialog open, Yes saves and closes.
    const QString question = QStringLiteral("question:") + dialog->Manager().CaptionBase()
        + QStringLiteral("|The definitions have changed.\n \nDo you want to save the changes?");
    TheConsole().boxes.Answer({ BoxAnswer::Cancel });
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(TheConsole().boxes.boxes().value(1), question);
    EXPECT_TRUE(TheConsole().boxes.asked().value(1).cancel);
    TheConsole().boxes.Answer({ BoxAnswer::Yes });
    dialog->reject();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(TheConsole().boxes.boxes().value(2), question);
    // The deletion reaches the store only through the save that the last Yes allowed, which leaves
    // "Apache" alone.
    EXPECT_EQ(StoredTitles(TheConsole()), QStringList({ QStringLiteral("Apache") }));
}

TEST_F(CDefinitionsManagerDlgTest, OkCancelOrSavePressedWhileTheSaveWaitsStoresOnce)
{
    // The console's own wait runs the event loop while the save waits for
    // the file lock another console holds: the second press arrives then.
    const struct {
        const char* press;
        std::function<void(CDefinitionsManagerDlg&)> run;
    } presses[] = {
        { "OK",
            [](CDefinitionsManagerDlg& dialog) { dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click(); } },
        { "Cancel",
            [](CDefinitionsManagerDlg& dialog) { dialog.findChild<QAbstractButton*>(QStringLiteral("2"))->click(); } },
        { "Save", [](CDefinitionsManagerDlg& dialog) { dialog.Commands().Action(ID_DEFS_SAVE)->trigger(); } },
    };
    for (const auto& second : presses) {
        const std::unique_ptr<WaitingDialog> opened = OpenWithDiskDeleted();
        CDefinitionsManagerDlg& dialog = *opened->dialog;

        Console other(m_bed, QStringLiteral("host2"));
        QString user;
        QString computer;
        // A second console takes the lock first, so the save started below cannot finish until it
        // is released. The 2 is the number CustomDisplaysKind reports as its kind.
        ASSERT_TRUE(other.Client().TakeLock(2, QString(), kLocation, user, computer));
        // Both timers must be started before the click, which returns only after the save. The
        // second press comes at 100 ms and the release at 300 ms, so the press falls while the
        // save is still waiting.
        QTimer::singleShot(100ms, &dialog, [&] { second.run(dialog); });
        QTimer::singleShot(300ms, &dialog, [&] { other.Client().ReleaseLock(2, QString(), kLocation); });
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();

        // A second save would have archived the deletion again and left two rows. The accepted
        // result also shows that pressing Cancel during the wait does not turn the OK already
        // under way into a cancel.
        EXPECT_EQ(TheConsole().archive.rows.size(), 1) << second.press;
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << second.press;
        EXPECT_FALSE(dialog.isVisible()) << second.press;
        EXPECT_EQ(StoredTitles(TheConsole()), QStringList({ QStringLiteral("Apache") })) << second.press;
    }
}

TEST_F(CDefinitionsManagerDlgTest, NoChangeIsTakenWhileTheSaveOfOkWaitsOnFinished)
{
    // The save has stored the file and waits a moment on "Finished" in the
    // event loop; a change taken then would be lost when OK closes.
    const struct {
        int command;
        const char* name;
    } changes[] = {
        { ID_DEFS_NEW, "New" },
        { ID_DEFS_COPY, "Copy" },
        { ID_DEFS_DELETE, "Delete" },
        { ID_DEFS_PROPERTIES, "Properties" },
    };
    for (const auto& change : changes) {
        const std::unique_ptr<WaitingDialog> opened = OpenWithDiskDeleted();
        CDefinitionsManagerDlg& dialog = *opened->dialog;
        // Copy, Delete and Properties need a selected row. Without one they would do nothing for
        // that reason, and the checks would pass without testing the save.
        Select(dialog, QStringLiteral("Apache"));
        // Drops the record of the earlier delete question, so that the empty list expected below
        // speaks only for boxes shown during the save.
        TheConsole().boxes.Clear();

        // Archiving comes just before the wait: the change arrives in it.
        bool pressed = false;
        QTimer poll;
        // Checks every 2 ms for the first archived row and then triggers the command once. The
        // flag is set before the trigger, so a tick arriving inside the command cannot trigger it
        // again.
        QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
            if (pressed || TheConsole().archive.rows.isEmpty())
                return;
            pressed = true;
            dialog.Commands().Action(change.command)->trigger();
        });
        poll.start(2ms);
        dialog.findChild<QAbstractButton*>(QStringLiteral("1"))->click();
        poll.stop();

        // Confirms that the command was triggered at all; otherwise the checks after it would hold
        // trivially. They then cover each way a change could show: a modified mark, a wizard run,
        // a question, or a different stored list.
        EXPECT_TRUE(pressed) << change.name;
        EXPECT_FALSE(dialog.isVisible()) << change.name;
        EXPECT_FALSE(dialog.Manager().IsModified()) << change.name;
        EXPECT_EQ(TheConsole().wizard.runs, 0) << change.name;
        EXPECT_TRUE(TheConsole().boxes.boxes().isEmpty()) << change.name;
        EXPECT_EQ(StoredTitles(TheConsole()), QStringList({ QStringLiteral("Apache") })) << change.name;
    }
}

} // namespace cdefinitions_manager_dlg_test
} // namespace tw::definitions::test
