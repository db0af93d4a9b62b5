/*
 * Checks that the general page of the alarm wizard shows an alarm definition and gives it back
 * unharmed. A test fills a definition, opens the page on it, works the controls by their ids and
 * then reads the definition the page would store. Much of the weight lies on values the controls
 * cannot represent, such as overlong titles, unknown levels and unusual line breaks, which must
 * survive a save. The fixture supplies the fixed clock and the user name that appear in the
 * comment stamps.
 */
#include "console/alarms/ui/CAlarmGeneralPage.h"

#include "console/alarms/AlarmDefinition.h"
#include "console/alarms/ui/tests/AlarmWizardFixture.h"
#include "console/selection/ui/CSelectFolderDlg.h"
#include "console/ui/tests/AccessibleAudit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tw::alarms {
namespace alarm_general_page_test {

using Page = CAlarmGeneralPage;
using ui::test::OnNextModal;

// Binds the wizard fixture's templates to this page type. The caller owns the opened page, and
// Saved can be called repeatedly on the same page to compare successive states.
class CAlarmGeneralPageTest : public test::AlarmWizardFixture {
protected:
    std::unique_ptr<Page> Open(const CAlarmDefinition& alarm) { return OpenPage<Page>(alarm); }
    static CAlarmDefinition Saved(const Page& page) { return SavedBy(page); }
};

TEST_F(CAlarmGeneralPageTest, ANewAlarmShowsItsDefaultsAndSavesThemBack)
{
    CAlarmDefinition alarm;
    // Fills in the defaults from a user name and a time, which is where the expected "Created"
    // line comes from.
    alarm.InitNew(QStringLiteral("ann"), m_clock.now());
    const auto page = Open(alarm);
    EXPECT_EQ(Get<QLineEdit>(*page, Page::IDC_TITLE)->text(), QStringLiteral("<New Alarm>"));
    EXPECT_EQ(Get<QPlainTextEdit>(*page, Page::IDC_DESCRIPTION)->toPlainText(),
        QStringLiteral("Corrective action may be required."));
    EXPECT_EQ(Get<QPlainTextEdit>(*page, Page::IDC_COMMENT)->toPlainText(),
        QStringLiteral("Created 2024-03-05 14:03:09 by ann"));
    EXPECT_TRUE(Get<QRadioButton>(*page, Page::IDC_ERROR)->isChecked());
    EXPECT_TRUE(Get<QCheckBox>(*page, Page::IDC_AUTO_CANCEL)->isChecked());
    EXPECT_EQ(Get<QComboBox>(*page, Page::IDC_ACCESS)->currentText(), QStringLiteral("Full"));

    const CAlarmDefinition saved = Saved(*page);
    EXPECT_EQ(saved.GetTitle(), alarm.GetTitle());
    EXPECT_EQ(saved.GetComment(), alarm.GetComment());
    EXPECT_EQ(saved.GetDescription(), alarm.GetDescription());
    // Level 2 belongs to the Error button checked above, as level 0 does to the Info button.
    EXPECT_EQ(saved.GetLevel(), 2);
    EXPECT_TRUE(saved.GetAutoCancel());
    EXPECT_TRUE(saved.GetAcl().isEmpty()) << "no entries are stored for an empty list";
}

// The access and stamp buttons show a picture only and no tooltip, the
// folder's label leads to its button and the two text labels had no field:
// a screen reader named none of them.
TEST_F(CAlarmGeneralPageTest, AScreenReaderNamesEveryFieldAndButton)
{
    CAlarmDefinition alarm;
    const auto page = Open(alarm);
    EXPECT_EQ(ui::test::AccessibleFaults(*page), "");
    const std::pair<int, const char*> names[]
        = { { Page::IDC_FOLDER, "Folder" }, { Page::IDC_ACCESS_BUTTON, "Access Control" },
              { Page::IDC_CREATED, "Created" }, { Page::IDC_MODIFIED, "Modified" },
              { Page::IDC_COMMENT, "Comment: NOT added to logfile entries or email messages." } };
    // The names are read through the accessibility interface, as a screen reader gets them, and
    // the id is printed with a failure to tell which control it was.
    for (const auto& [id, name] : names) {
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(Get<QWidget>(*page, id));
        ASSERT_NE(control, nullptr) << id;
        EXPECT_EQ(control->text(QAccessible::Name), QLatin1StringView(name)) << id;
    }
}

TEST_F(CAlarmGeneralPageTest, TheTitleTakesAtMost254CharactersAndLinesStayAsTyped)
{
    CAlarmDefinition alarm;
    alarm.SetDescription({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
    alarm.SetLevel(1);
    alarm.SetAutoCancel(false);
    // The page cannot edit this list, so the entry has to pass from the loaded definition to the
    // saved one untouched.
    alarm.SetAcl({ QStringLiteral("U:ann:R") });
    const auto page = Open(alarm);
    auto* title = Get<QLineEdit>(*page, Page::IDC_TITLE);
    title->clear();
    // Typed key by key, so the field's own limit applies: the letter after the last permitted one
    // is dropped.
    QTest::keyClicks(title, QString(Page::kMaxTitle, QLatin1Char('a')) + QStringLiteral("b"));
    EXPECT_EQ(title->text(), QString(Page::kMaxTitle, QLatin1Char('a')));

    // A long line may wrap on screen but must be saved as one entry. Only the typed line break
    // starts a second one.
    const QString wide = QString(300, QLatin1Char('w'));
    Get<QPlainTextEdit>(*page, Page::IDC_COMMENT)->setPlainText(wide + QStringLiteral("\nsecond"));
    const CAlarmDefinition saved = Saved(*page);
    EXPECT_EQ(saved.GetComment(), (QStringList { wide, QStringLiteral("second") }));
    EXPECT_EQ(saved.GetDescription(), alarm.GetDescription());
    EXPECT_EQ(saved.GetLevel(), 1);
    EXPECT_FALSE(saved.GetAutoCancel());
    EXPECT_EQ(saved.GetAcl(), alarm.GetAcl());
}

// The filter wizard and other consoles store titles of any length: a longer
// one opens whole, so that saving the page neither cuts nor renames it.
TEST_F(CAlarmGeneralPageTest, AStoredTitleLongerThanTheFieldTakesIsShownAndSavedWhole)
{
    CAlarmDefinition alarm;
    alarm.SetTitle(QString(Page::kMaxTitle + 46, QLatin1Char('t')));
    const auto page = Open(alarm);
    EXPECT_EQ(Get<QLineEdit>(*page, Page::IDC_TITLE)->text().size(), Page::kMaxTitle + 46);
    // Makes a real change elsewhere on the page, so the save has something to write while the
    // title has to stay whole.
    Get<QCheckBox>(*page, Page::IDC_AUTO_CANCEL)->click();
    const CAlarmDefinition saved = Saved(*page);
    EXPECT_EQ(saved.GetTitle().toStdString(), alarm.GetTitle().toStdString());
    EXPECT_NE(saved.GetAutoCancel(), alarm.GetAutoCancel());
}

TEST_F(CAlarmGeneralPageTest, APastedTitleEndsBeforeAnEmojiThatDoesNotFitWhole)
{
    CAlarmDefinition alarm;
    const auto page = Open(alarm);
    auto* title = Get<QLineEdit>(*page, Page::IDC_TITLE);
    title->clear();
    const QString before(Page::kMaxTitle - 1, QLatin1Char('a'));
    // The emoji takes two UTF-16 units and only one is free. Cutting at the limit would leave half
    // a surrogate pair, so the text ends before it, and the "z" behind it does not move up into
    // the gap.
    title->insert(before + QStringLiteral("\U0001F600z"));
    EXPECT_EQ(Saved(*page).GetTitle(), before);
}

TEST_F(CAlarmGeneralPageTest, ALevelOfNoButtonIsKeptAndAChosenOneStored)
{
    CAlarmDefinition alarm;
    // None of the three buttons stands for 7. The page must leave them all unchecked and keep the
    // number until the user picks one, and not fall back to a default level.
    alarm.SetLevel(7);
    const auto page = Open(alarm);
    for (const int id : { Page::IDC_INFO, Page::IDC_WARNING, Page::IDC_ERROR })
        EXPECT_FALSE(Get<QRadioButton>(*page, id)->isChecked()) << id;
    EXPECT_EQ(Saved(*page).GetLevel(), 7);
    Get<QRadioButton>(*page, Page::IDC_INFO)->click();
    EXPECT_EQ(Saved(*page).GetLevel(), 0);
}

TEST_F(CAlarmGeneralPageTest, ACommentAndDescriptionLeftAsLoadedAreStoredAsTheyWere)
{
    const QString separated = QStringLiteral("disk") + QChar(QChar::LineSeparator) + QStringLiteral("full");
    // Neither list can be rebuilt from the editor's text. One empty line looks the same as no
    // lines, and the editor returns a line separator as a line break, which would turn "disk" and
    // "full" into two entries. Unedited fields must therefore keep the loaded lines.
    for (const QStringList& lines : { QStringList { QString() }, QStringList { separated, QString() } }) {
        CAlarmDefinition alarm;
        alarm.SetComment(lines);
        alarm.SetDescription(lines);
        const auto page = Open(alarm);
        const CAlarmDefinition saved = Saved(*page);
        EXPECT_EQ(saved.GetComment(), lines) << lines.size();
        EXPECT_EQ(saved.GetDescription(), lines) << lines.size();
    }
}

TEST_F(CAlarmGeneralPageTest, TheFolderComesFromTheSelectFolderDialog)
{
    CAlarmDefinition alarm;
    const auto page = Open(alarm);
    page->SetFolders({ QStringLiteral("Disks"), QStringLiteral("Network") });
    // The handler is set up before OnFolder, because the modal dialog blocks that call until
    // something closes it.
    OnNextModal<selection::CSelectFolderDlg>([](selection::CSelectFolderDlg& dialog) {
        const QModelIndex root = dialog.Tree()->model()->index(0, 0);
        // The folders hang below a root node, so row 1 under it is the second one, "Network".
        dialog.Tree()->setCurrentIndex(dialog.Tree()->model()->index(1, 0, root));
        dialog.accept();
    });
    page->OnFolder();
    EXPECT_EQ(Get<QLineEdit>(*page, Page::IDC_FOLDER)->text(), QStringLiteral("Network"));
    // Cancelling the second dialog must leave the folder chosen before, not clear it.
    OnNextModal<selection::CSelectFolderDlg>([](selection::CSelectFolderDlg& dialog) { dialog.reject(); });
    page->OnFolder();
    EXPECT_EQ(Saved(*page).GetFolder(), QStringLiteral("Network"));
}

TEST_F(CAlarmGeneralPageTest, TheStampButtonsAddToTheComment)
{
    CAlarmDefinition alarm;
    alarm.SetComment({ QStringLiteral("Watch the disks.") });
    const auto page = Open(alarm);
    Get<QPushButton>(*page, Page::IDC_MODIFIED)->click();
    // The stamp goes below the existing text, separated by an empty line that is stored as an
    // entry of its own. The time and user come from the fixture.
    EXPECT_EQ(Saved(*page).GetComment(),
        (QStringList {
            QStringLiteral("Watch the disks."), QString(), QStringLiteral("Modified 2024-03-05 14:03:09 by ann") }));
    EXPECT_FALSE(Get<QPushButton>(*page, Page::IDC_ACCESS_BUTTON)->isEnabled()) << "no access-control list dialog";
}

TEST_F(CAlarmGeneralPageTest, AStampIsOneUndoStepAfterTheTyping)
{
    CAlarmDefinition alarm;
    alarm.SetComment({ QStringLiteral("Watch") });
    const auto page = Open(alarm);
    auto* comment = Get<QPlainTextEdit>(*page, Page::IDC_COMMENT);
    // The caret starts at the beginning of loaded text, so without this the typed words would land
    // in front of "Watch".
    comment->moveCursor(QTextCursor::End);
    QTest::keyClicks(comment, QStringLiteral(" disks."));
    Get<QPushButton>(*page, Page::IDC_CREATED)->click();
    const QString stamped = QStringLiteral("Watch disks.\n\nCreated 2024-03-05 14:03:09 by ann");
    EXPECT_EQ(comment->toPlainText(), stamped);
    // One undo must take away the blank line and the stamp together but leave the typing. It would
    // fail if the stamp merged with the typed words or was inserted in several steps.
    QTest::keyClick(comment, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(comment->toPlainText(), QStringLiteral("Watch disks."));
    QTest::keyClick(comment, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(comment->toPlainText(), stamped);
    // Saving after undo and redo gives the text now in the editor, including the restored stamp.
    EXPECT_EQ(Saved(*page).GetComment().join(QLatin1Char('\n')), stamped);
}

} // namespace alarm_general_page_test
} // namespace tw::alarms
