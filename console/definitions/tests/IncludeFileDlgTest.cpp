/*
 * Drives the include file dialog the way a user does: a test builds it, shows it, finds controls
 * by their number as object name, types or clicks, and then reads the dialog's result, its getters
 * and the recorded message boxes. The fixture owns the session, the boxes and the opener that go
 * into the dialog's context, so they outlive the dialogs, which are locals of the test bodies. The
 * last two tests go further: one reaches the dialog through the store and its editor registry, the
 * other lets an outside process change the text.
 */
#include "console/definitions/ui/IncludeFileDlg.h"

#include "console/definitions/IncludeFiles.h"
#include "console/definitions/tests/AppendingEditor.h"
#include "console/definitions/tests/FixedServices.h"

#include "console/access/SessionAccount.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/ProgramFolders.h"
#include "console/core/ServiceRoot.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/ui/CColorEdit.h"
#include "console/ui/EditorWaitDialog.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/MnemonicAudit.h"
#include "platform/desktop/tests/RecordedOpener.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace tw::definitions {
namespace include_file_dlg_test {

using namespace std::chrono_literals;

class IncludeFileDlgTest : public ::testing::Test {
protected:
    // The name decides which access line applies to the session: further down "ann" may edit under
    // one list and finds the dialog read-only under another.
    void SetUp() override { m_session.SetUserName(QStringLiteral("ann")); }

    // Without an argument the editor stays empty, which the dialog takes as having no access
    // dialog to open, so its access button stays disabled.
    CIncludeFileDlg::Context Context(AccessListEditor editor = {})
    {
        return { m_session, m_boxes, m_opener, std::move(editor) };
    }
    // The dialog's controls carry their number, written as text, as object name; Button() looks
    // them up in the same way.
    static QLineEdit* Title(const CIncludeFileDlg& dialog)
    {
        return dialog.findChild<QLineEdit*>(QStringLiteral("1064"));
    }
    static QPushButton* Button(const CIncludeFileDlg& dialog, int id)
    {
        return dialog.findChild<QPushButton*>(QString::number(id));
    }

    // The order of these members matters, as they are built from top to bottom and destroyed in
    // reverse: the client comes from the bed, and the session is built from the services, the
    // client and the boxes above it.
    connections::testing::AuthSvrTestBed m_bed;
    std::unique_ptr<connections::CAuthSvrClient> m_client = m_bed.MakeClient();
    test::FixedServices m_fixed;
    tw::test::RecordedBoxes m_boxes;
    desktop::test::RecordedOpener m_opener;
    access::CSessionAccount m_session { m_fixed.Services(), *m_client, m_boxes };
};

// One row of the table below. The stored title is compared only when the row is accepted, so
// refused rows leave it blank.
struct OkCase {
    const char* name;
    bool isNew;
    const char* initial;
    const char* typed;
    bool accepted;
    const char* stored;
};

TEST_F(IncludeFileDlgTest, OkRefusesTitlesInUseIgnoringCaseAndStoresTheTrimmedTitle)
{
    // "Alpha" is also the title being edited in the edit rows, so those rows show that an entry's
    // own title is no clash, not even in another case.
    const QStringList existing { QStringLiteral("Alpha"), QStringLiteral("Beta") };
    const OkCase cases[] = {
        { "new, in use in another case", true, "", "beta", false, "" },
        { "new, free, leading blanks", true, "", "  Gamma ", true, "Gamma" },
        { "edit, case only changed", false, "Alpha", "ALPHA", true, "ALPHA" },
        { "edit, renamed to another's in another case", false, "Alpha", "BETA", false, "" },
        { "edit, unchanged", false, "Alpha", "Alpha", true, "Alpha" },
        { "edit, unchanged after trimming", false, "Alpha", " Alpha  ", true, "Alpha" },
        { "edit, renamed to another's", false, "Alpha", "Beta", false, "" },
        { "edit, renamed", false, "Alpha", "Delta", true, "Delta" },
        { "blanks only", true, "", "   ", false, "" },
    };
    for (const OkCase& c : cases) {
        // Without the reset the boxes of earlier rows would count for this one. Assigning to the
        // member keeps the object itself, which the session was built with.
        m_boxes = {};
        CIncludeFileDlg dialog(nullptr, QString::fromLatin1(c.initial), { QStringLiteral("use strict;") }, {}, c.isNew,
            existing, Context());
        dialog.show();
        Title(dialog)->setText(QString::fromLatin1(c.typed));
        Button(dialog, CIncludeFileDlg::IDOK)->click();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.name;
        // A dialog that was never closed also reports Rejected, so only its visibility tells a
        // refusal, which leaves it open, from a close.
        EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(dialog.GetTitle(), QString::fromLatin1(c.stored)) << c.name;
        }
        // A blank title is turned down silently: "   " trims to size 0, so no box is expected,
        // while "beta" is refused with exactly one error box. The box is compared as text, so a
        // change of wording in the dialog must be made here too.
        const bool refused = !c.accepted && QString::fromLatin1(c.typed).trimmed().size() > 0;
        EXPECT_EQ(m_boxes.boxes(),
            refused ? QStringList { QStringLiteral("error:Error|This name is already in use - enter a unqiue name.") }
                    : QStringList())
            << c.name;
    }
}

TEST_F(IncludeFileDlgTest, OkTakesTheTextLinesAndTheAccessListAsEdited)
{
    // The access list is edited in place, and returning true tells the dialog to take the change
    // over.
    const AccessListEditor editor = [](QWidget*, QStringList& lines) {
        lines.append(QStringLiteral("User=[bob] Access=[Execute]"));
        return true;
    };
    // The only title in use is the entry's own, and "ann" holds Edit here, so neither the title
    // check nor the access check gets in the way of OK.
    CIncludeFileDlg dialog(nullptr, QStringLiteral("Lib"), { QStringLiteral("a") },
        { QStringLiteral("User=[ann] Access=[Edit + Execute]") }, false, { QStringLiteral("Lib") }, Context(editor));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lib"));
    auto* text = dialog.findChild<ui::CColorEdit*>(QStringLiteral("1315"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("a"));
    // Either sign of a fixed-width font will do, as the font may report the family or the pitch
    // depending on what the platform offers.
    EXPECT_TRUE(text->font().fixedPitch() || text->font().family().contains(QStringLiteral("Courier")));
    // The blank line in the middle and the line starting with "#" must both survive: the text
    // splits at its line breaks into three lines, the second of them empty.
    text->setPlainText(QStringLiteral("first\n\n# third"));
    auto* access = Button(dialog, CIncludeFileDlg::IDC_ACCESS_BUTTON);
    ASSERT_TRUE(access->isEnabled());
    // The click runs the lambda above before it returns, so bob's line is already in the list when
    // OK is clicked. GetAccess() then has ann's line first and bob's appended.
    access->click();
    Button(dialog, CIncludeFileDlg::IDOK)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetLines(), (QStringList { QStringLiteral("first"), QString(), QStringLiteral("# third") }));
    EXPECT_EQ(dialog.GetAccess(),
        (QStringList {
            QStringLiteral("User=[ann] Access=[Edit + Execute]"), QStringLiteral("User=[bob] Access=[Execute]") }));
}

TEST_F(IncludeFileDlgTest, EveryLabelsMnemonicReachesItsFieldAndNoneIsShared)
{
    CIncludeFileDlg dialog(nullptr, QStringLiteral("Lib"), { QStringLiteral("a") }, {}, false, {}, Context());
    dialog.show();
    // The audit returns its findings as text, so comparing with an empty string makes a failure
    // print them.
    EXPECT_EQ(ui::test::MnemonicFaults(dialog), "");
}

TEST_F(IncludeFileDlgTest, TheTextIsNamedForScreenReaders)
{
    CIncludeFileDlg dialog(nullptr, QStringLiteral("Lib"), { QStringLiteral("a") }, {}, false, {}, Context());
    dialog.show();
    // As with the mnemonics, an empty string means the audit found nothing.
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "");
}

TEST_F(IncludeFileDlgTest, AnUnrestrictedEntryShowsFullAndStoresNoLine)
{
    // The starting value proves that the editor ran: the list can be empty at the end only if the
    // lambda replaced it with the empty list it was given.
    QStringList seen = { QStringLiteral("not called") };
    const AccessListEditor editor = [&seen](QWidget*, QStringList& lines) {
        seen = lines;
        return true;
    };
    CIncludeFileDlg dialog(
        nullptr, QStringLiteral("Lib"), { QStringLiteral("a") }, {}, false, { QStringLiteral("Lib") }, Context(editor));
    dialog.show();
    auto* list = dialog.findChild<QComboBox*>(QString::number(CIncludeFileDlg::IDC_ACCESS));
    ASSERT_NE(list, nullptr);
    // "Full" is a row for display only. The store has no access line for this entry, so the access
    // editor gets an empty list and GetAccess() stays empty after OK.
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentText(), QStringLiteral("Full"));
    Button(dialog, CIncludeFileDlg::IDC_ACCESS_BUTTON)->click();
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(list->currentText(), QStringLiteral("Full"));
    Button(dialog, CIncludeFileDlg::IDOK)->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetAccess().isEmpty());
}

// Execute alone is not enough to edit, so the whole dialog turns read-only although a working
// access editor is supplied.
TEST_F(IncludeFileDlgTest, AUserBelowEditSeesEveryControlButCancelDisabled)
{
    CIncludeFileDlg dialog(nullptr, QStringLiteral("Lib"), { QStringLiteral("a") },
        { QStringLiteral("User=[ann] Access=[Execute]") }, false, { QStringLiteral("Lib") },
        Context([](QWidget*, QStringList&) { return true; }));
    dialog.show();
    EXPECT_TRUE(dialog.IsReadOnly());
    // The elements of a braced list in a range-for must share one type, hence the cast on the last
    // one.
    for (int id : { CIncludeFileDlg::IDC_TITLE, CIncludeFileDlg::IDC_TEXT, CIncludeFileDlg::IDC_ACCESS,
             CIncludeFileDlg::IDC_ACCESS_BUTTON, CIncludeFileDlg::IDC_EDIT_TEXT, CIncludeFileDlg::IDC_EDIT_HTML,
             int(CIncludeFileDlg::IDOK) })
        EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(Button(dialog, CIncludeFileDlg::IDCANCEL)->isEnabled());
    // Calling accept() directly goes round the disabled OK button, so this shows that the dialog
    // itself refuses to close with Accepted while it is read-only.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    Button(dialog, CIncludeFileDlg::IDCANCEL)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(IncludeFileDlgTest, WithoutAnAccessDialogTheAccessButtonStaysOff)
{
    // A new entry starts without a title, and that alone keeps OK disabled.
    CIncludeFileDlg dialog(nullptr, QString(), {}, {}, true, {}, Context());
    dialog.show();
    EXPECT_FALSE(Button(dialog, CIncludeFileDlg::IDC_ACCESS_BUTTON)->isEnabled());
    EXPECT_FALSE(Button(dialog, CIncludeFileDlg::IDOK)->isEnabled());
    // The expected rectangle goes through the same unit conversion, so the check does not depend
    // on fixed pixel values.
    EXPECT_EQ(dialog.GetDlgItem(CIncludeFileDlg::IDC_TEXT)->geometry(), ui::DialogUnits::rect({ 7, 41, 209, 56 }));
}

TEST_F(IncludeFileDlgTest, TheStoreCreatesAndEditsEntriesThroughTheRegisteredDialog)
{
    IncludeFileDlgEditor editor(nullptr, Context());
    // The editor is a local while the registry belongs to the fixture and lives longer, which is
    // why the entry is taken out again at the end.
    m_fixed.Editors().add(kFileDefinitions, editor);
    CIncludeFiles files(m_fixed.Services());
    // Must be called before New() or Edit(), since those block in the modal dialog. The zero timer
    // fires inside that dialog's event loop, when the dialog is the active modal widget. The
    // strings are captured by copy because the arguments are gone by then.
    const auto answer = [](const QString& title, const QString& text) {
        QTimer::singleShot(0, [title, text] {
            auto* dialog = qobject_cast<CIncludeFileDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->findChild<QLineEdit*>(QStringLiteral("1064"))->setText(title);
            dialog->findChild<ui::CColorEdit*>(QStringLiteral("1315"))->setPlainText(text);
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
            // A refused title leaves the dialog open: cancel it.
            if (dialog->isVisible())
                dialog->reject();
        });
    };
    answer(QStringLiteral("Common"), QStringLiteral("sub x {}"));
    ASSERT_TRUE(files.New());
    ASSERT_EQ(files.GetCount(), 1);
    EXPECT_EQ(files.GetEntries()[0].GetTitle(), QStringLiteral("Common"));
    EXPECT_EQ(files.GetEntries()[0].GetLines(), QStringList { QStringLiteral("sub x {}") });
    answer(QStringLiteral("Shared"), QStringLiteral("1;"));
    ASSERT_TRUE(files.Edit(QStringLiteral("Common")));
    EXPECT_EQ(files.GetEntries()[0].GetTitle(), QStringLiteral("Shared"));
    // Only the letter case changed: the entry keeps its place under the new title.
    answer(QStringLiteral("Other"), QStringLiteral("2;"));
    ASSERT_TRUE(files.New());
    answer(QStringLiteral("SHARED"), QStringLiteral("3;"));
    ASSERT_TRUE(files.Edit(QStringLiteral("Shared")));
    ASSERT_EQ(files.GetCount(), 2);
    // "Shared" became "SHARED" at index 0 and "Other" stayed behind it. Had the store removed and
    // added the entry again, the order would have changed.
    EXPECT_EQ(files.GetEntries()[0].GetTitle(), QStringLiteral("SHARED"));
    EXPECT_EQ(files.Find(QStringLiteral("shared"))->GetLines(), QStringList { QStringLiteral("3;") });
    EXPECT_EQ(files.Find(QStringLiteral("other"))->GetLines(), QStringList { QStringLiteral("2;") });
    m_fixed.Editors().remove(kFileDefinitions);
}

TEST_F(IncludeFileDlgTest, ADoubleClickInTheTextHandsItToTheOutsideEditorAndTakesTheResultBack)
{
    // Declared before the registration that points to it, so it is still there when the
    // registration ends.
    CProgramFolders programFolders;
    const ServiceRootRegistration root { { .programFolders = &programFolders } };
    const test::AppendingEditor editor;
    CIncludeFileDlg::Context context = Context();
    // The hook gets the process already running and waits for it in a wait dialog of its own. It
    // must be set before the context is moved into the dialog below.
    context.editingHooks.waitForEditor
        = [](QWidget* parent, QProcess& running) { return ui::EditorWaitDialog(parent, running, 0ms).Wait(); };

    CIncludeFileDlg dialog(nullptr, QStringLiteral("Common"), { QStringLiteral("use strict;") }, {}, false,
        { QStringLiteral("Common") }, std::move(context));
    dialog.show();
    auto* text = dialog.findChild<ui::CColorEdit*>(QString::number(CIncludeFileDlg::IDC_TEXT));
    ASSERT_NE(text, nullptr);
    // Mouse events of a scrolling text widget arrive at its viewport, so the double click is sent
    // there and not to the widget.
    QTest::mouseDClick(text->viewport(), Qt::LeftButton);
    const QString edited = QStringLiteral("use strict;\nadded by the editor");
    // The text comes back from another process, so the test polls for up to ten seconds, goes on
    // as soon as the text matches, and prints what it found if it never does.
    EXPECT_TRUE(QTest::qWaitFor([&] { return text->toPlainText() == edited; }, 10000))
        << text->toPlainText().toStdString();
    Button(dialog, CIncludeFileDlg::IDOK)->click();
    EXPECT_EQ(
        dialog.GetLines(), (QStringList { QStringLiteral("use strict;"), QStringLiteral("added by the editor") }));
}

} // namespace include_file_dlg_test
} // namespace tw::definitions
