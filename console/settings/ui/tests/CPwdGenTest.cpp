// The "Passwords" dialog offscreen: its proposals in both modes, the choice
// by OK and by double click, and its options written only on OK.

#include "console/settings/ui/CPwdGen.h"
#include "console/settings/tests/LocalSettings.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::settings {
namespace cpwdgen_test {

// The tests read this key with a default of -1 that none of them stores, so getting -1 back means
// the dialog wrote nothing.
const QString kDigitsKey = QStringLiteral("CPwdGen::m_nMinDigits");

class CPwdGenTest : public ::testing::Test {
protected:
    // The controls carry their numeric id in decimal as their object name, so findChild reaches
    // them by number. It returns null when no child of that type has the name.
    QListWidget* list(CPwdGen& dialog) { return dialog.findChild<QListWidget*>(QStringLiteral("1072")); }
    QPushButton* button(CPwdGen& dialog, int id) { return dialog.findChild<QPushButton*>(QString::number(id)); }

    // Declared before m_store, which is a reference into it: members are initialised in the order
    // of declaration. Google Test builds a new fixture for each test, so options stored by one
    // test do not come from the fixture of another.
    test::LocalSettings m_settings;
    CSettingsStore& m_store = m_settings.store;
    // Left 100, top 200, width 150, height 20: the field ends at 200 + 20 = 220, where the first
    // test expects the dialog's top edge.
    const QRect m_field { 100, 200, 150, 20 };
};

TEST_F(CPwdGenTest, DefaultsProposeOneCapitalisedWordPerVisibleRowBelowTheField)
{
    CPwdGen dialog(nullptr, m_field, m_store);
    dialog.show();
    QListWidget* proposals = list(dialog);
    ASSERT_NE(proposals, nullptr);
    ASSERT_GT(proposals->count(), 0);
    // No scroll bar, and a viewport that holds all the rows but not one more: the count follows
    // from the height of the list. With rows of 16 pixels, for example, 5 proposals would pass for
    // a viewport 80 to 95 pixels high, and fail at 96, where a sixth would fit.
    EXPECT_FALSE(proposals->verticalScrollBar()->isVisible());
    EXPECT_GE(proposals->viewport()->height(), proposals->count() * proposals->sizeHintForRow(0));
    EXPECT_LT(proposals->viewport()->height(), (proposals->count() + 1) * proposals->sizeHintForRow(0));
    for (int i = 0; i < proposals->count(); ++i) {
        const QString word = proposals->item(i)->text();
        EXPECT_TRUE(word.size() == 8 || word.size() == 9) << word.toStdString();
        EXPECT_TRUE(word[0].isUpper());
    }
    EXPECT_EQ(proposals->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(proposals->font().pointSize(), 10);
    EXPECT_EQ(dialog.pos(), QPoint(100, 220));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Passwords"));
    // The minimum counts and their labels are disabled while whole words are proposed; the minimum
    // length stays open to change in this mode.
    for (const int id : { CPwdGen::IDC_MIN_DIGITS, CPwdGen::IDC_MIN_LOWER, CPwdGen::IDC_MIN_UPPER,
             CPwdGen::IDC_LABEL_DIGITS, CPwdGen::IDC_LABEL_LOWER, CPwdGen::IDC_LABEL_UPPER })
        EXPECT_FALSE(dialog.GetDlgItem(id)->isEnabled()) << id;
    EXPECT_TRUE(dialog.GetDlgItem(CPwdGen::IDC_MIN_LENGTH)->isEnabled());
}

TEST_F(CPwdGenTest, SyllableModeFromTheStoreAndTheWordsSwitchRegenerates)
{
    // The options are stored before the dialog is built, so that its very first proposals already
    // follow them.
    m_store.SetBool(QStringLiteral("CPwdGen::m_bWords"), false);
    m_store.SetInt(kDigitsKey, 9);
    m_store.SetInt(QStringLiteral("CPwdGen::m_nMinLower"), 0);
    m_store.SetInt(QStringLiteral("CPwdGen::m_nMinUpper"), 0);
    m_store.SetInt(QStringLiteral("CPwdGen::m_nMinLength"), 0);
    CPwdGen dialog(nullptr, m_field, m_store);
    dialog.show();
    QListWidget* proposals = list(dialog);
    ASSERT_GT(proposals->count(), 0);
    // Nine digits, no lower and no upper case letters and a minimum length of 0 leave exactly one
    // shape: nine digits and nothing else.
    for (int i = 0; i < proposals->count(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{9}$")).match(proposals->item(i)->text()).hasMatch());
    EXPECT_TRUE(dialog.GetDlgItem(CPwdGen::IDC_MIN_DIGITS)->isEnabled());

    // The click turns the words back on in the open dialog. The same list widget is filled again,
    // so the pointer taken above is still good, but its items are not assumed to be the old ones.
    QTest::mouseClick(dialog.findChild<QCheckBox*>(QStringLiteral("1022")), Qt::LeftButton);
    EXPECT_FALSE(dialog.GetDlgItem(CPwdGen::IDC_MIN_DIGITS)->isEnabled());
    EXPECT_FALSE(dialog.GetDlgItem(CPwdGen::IDC_LABEL_UPPER)->isEnabled());
    ASSERT_GT(proposals->count(), 0);
    // A digit is not upper case, so this fails if the nine-digit proposals are still in the list.
    EXPECT_TRUE(proposals->item(0)->text()[0].isUpper()) << "words again";
}

TEST_F(CPwdGenTest, OkNeedsASelectionAndWritesTheOptions)
{
    CPwdGen dialog(nullptr, m_field, m_store);
    dialog.show();
    QPushButton* ok = button(dialog, CPwdGen::IDOK);
    EXPECT_FALSE(ok->isEnabled());
    // Called directly, since the disabled button cannot be clicked: accept itself must refuse
    // without a selection, by whatever way it is reached.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible()) << "no selection: the dialog stays open";
    EXPECT_EQ(m_store.GetInt(kDigitsKey, -1), -1);

    // The index chosen here comes back from the store as the number 4 below, so position and digit
    // count are the same in this box.
    dialog.findChild<QComboBox*>(QStringLiteral("1001"))->setCurrentIndex(4);
    QListWidget* proposals = list(dialog);
    proposals->item(1)->setSelected(true);
    EXPECT_TRUE(ok->isEnabled());
    const QString chosen = proposals->item(1)->text();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPassword(), chosen);
    EXPECT_EQ(m_store.GetInt(kDigitsKey, -1), 4);
    // The fallbacks false and -1 differ from the expected values, so these checks prove that OK
    // stored the untouched options too, not just the changed one.
    EXPECT_TRUE(m_store.GetBool(QStringLiteral("CPwdGen::m_bWords"), false));
    EXPECT_EQ(m_store.GetInt(QStringLiteral("CPwdGen::m_nMinLength"), -1), 3);
}

TEST_F(CPwdGenTest, ADoubleClickPicksAndCancelWritesNothing)
{
    {
        // The inner block destroys the cancelled dialog before a second one opens on the same
        // store.
        CPwdGen dialog(nullptr, m_field, m_store);
        dialog.show();
        dialog.findChild<QComboBox*>(QStringLiteral("1001"))->setCurrentIndex(7);
        QTest::mouseClick(button(dialog, CPwdGen::IDCANCEL), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(m_store.GetInt(kDigitsKey, -1), -1);
    }
    CPwdGen dialog(nullptr, m_field, m_store);
    dialog.show();
    QListWidget* proposals = list(dialog);
    ASSERT_GT(proposals->count(), 0);
    // visualItemRect gives viewport coordinates, which is why the mouse events go to the viewport
    // and not to the list itself.
    const QRect cell = proposals->visualItemRect(proposals->item(0));
    QTest::mouseClick(proposals->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(proposals->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetPassword(), proposals->item(0)->text());
    // The second dialog stores 2, the count it opened with: the 7 chosen before Cancel has not
    // reached it.
    EXPECT_EQ(m_store.GetInt(kDigitsKey, -1), 2);
}

TEST_F(CPwdGenTest, TheKeyboardStartsInTheProposalsAndEndsOnTheButtonsInBothModes)
{
    // Both modes are tried because they enable different controls, and a disabled control cannot
    // take the focus, which changes the tab order.
    for (const bool words : { true, false }) {
        m_store.SetBool(QStringLiteral("CPwdGen::m_bWords"), words);
        CPwdGen dialog(nullptr, m_field, m_store);
        ASSERT_TRUE(ui::test::OpenForKeyboard(dialog)) << words;
        EXPECT_EQ(dialog.focusWidget(), list(dialog)) << words;
        // The audits return their findings as text, so comparing with an empty string prints the
        // faults when the test fails.
        EXPECT_EQ(ui::test::FocusFaults(dialog), "") << words;
        EXPECT_EQ(ui::test::MnemonicFaults(dialog), "") << words;
    }
}

TEST_F(CPwdGenTest, TheProposalsAreNamedForScreenReadersAsTheDialogIsCaptioned)
{
    CPwdGen dialog(nullptr, m_field, m_store);
    dialog.show();
    EXPECT_EQ(ui::test::AccessibleFaults(dialog), "");
    EXPECT_EQ(list(dialog)->accessibleName(), QStringLiteral("Passwords"));
}

} // namespace cpwdgen_test
} // namespace tw::settings
