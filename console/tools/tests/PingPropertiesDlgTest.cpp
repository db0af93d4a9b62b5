/*
 * Works the ping settings dialog as a user would, with key strokes and mouse clicks, and checks
 * what it accepts. The widgets are found by object name, which is the control's number in decimal.
 * Message boxes go to a RecordedBoxes object handed to the dialog, so a refused value leaves a
 * text to compare and does not wait for a click. The tests read the values back through the
 * dialog's getters after OK has been accepted.
 */
#include "console/tools/ui/PingPropertiesDlg.h"

#include "console/core/tests/RecordedBoxes.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace tw::tools {
namespace ping_properties_dlg_test {

using namespace Qt::StringLiterals;

class PingPropertiesDlgTest : public ::testing::Test {
protected:
    void SetUp() override { m_dialog.show(); }

    // findChild returns null when no child of that type and name exists, so a wrong id shows up as
    // a crash in the caller.
    QLineEdit* edit(int id) { return m_dialog.findChild<QLineEdit*>(QString::number(id)); }
    QScrollBar* spin(int id) { return m_dialog.findChild<QScrollBar*>(QString::number(id)); }
    void type(int id, const QString& text)
    {
        // Typed keys are added to the text already there, so the field is emptied first. Typing,
        // unlike setText, also passes through the field's input handling.
        edit(id)->clear();
        QTest::keyClicks(edit(id), text);
    }
    void pressOk() { QTest::mouseClick(m_dialog.findChild<QPushButton*>(u"1"_s), Qt::LeftButton); }

    tw::test::RecordedBoxes m_boxes;
    // Takes the recorder above, so it must be declared after it. The numbers are the echo count,
    // data size and timeout that the first test expects to see.
    CPingPropertiesDlg m_dialog { nullptr, m_boxes, 4, 64, 1000, true };
};

TEST_F(PingPropertiesDlgTest, ShowsTheValuesAndReturnsTheEditedOnes)
{
    EXPECT_EQ(m_dialog.windowTitle(), u"Ping Properties"_s);
    EXPECT_EQ(edit(CPingPropertiesDlg::IDC_ECHO_COUNT)->text(), u"4"_s);
    EXPECT_EQ(edit(CPingPropertiesDlg::IDC_DATA_SIZE)->text(), u"64"_s);
    EXPECT_EQ(edit(CPingPropertiesDlg::IDC_TIMEOUT)->text(), u"1000"_s);
    // Five characters are just enough for the largest timeout, 10000.
    EXPECT_EQ(edit(CPingPropertiesDlg::IDC_DATA_SIZE)->maxLength(), 5);
    EXPECT_EQ(edit(CPingPropertiesDlg::IDC_TIMEOUT)->maxLength(), 5);
    auto* highlight = m_dialog.findChild<QCheckBox*>(u"1573"_s);
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->isChecked());

    // Each value sits on a limit of its range, 20 and 10000 at the top and 0 at the bottom, so
    // this also shows that the limits themselves are allowed.
    type(CPingPropertiesDlg::IDC_ECHO_COUNT, u"20"_s);
    type(CPingPropertiesDlg::IDC_DATA_SIZE, u"0"_s);
    type(CPingPropertiesDlg::IDC_TIMEOUT, u"10000"_s);
    QTest::mouseClick(highlight, Qt::LeftButton);
    pressOk();
    EXPECT_EQ(m_dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_boxes.boxes().isEmpty());
    EXPECT_EQ(m_dialog.GetEchoCount(), 20u);
    EXPECT_EQ(m_dialog.GetDataSize(), 0u);
    EXPECT_EQ(m_dialog.GetTimeout(), 10000u);
    EXPECT_FALSE(m_dialog.GetHighlight());
}

// The limits are tried from just outside, such as 0 and 21 for 1 to 20. Text that is not a number
// gets the same message as a number out of range.
TEST_F(PingPropertiesDlgTest, EachValueOutsideItsRangeKeepsTheDialogOpen)
{
    struct Row {
        int id;
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        { CPingPropertiesDlg::IDC_ECHO_COUNT, "0", "&Number of packets:\n \nThe value must be between 1 and 20." },
        { CPingPropertiesDlg::IDC_ECHO_COUNT, "21", "&Number of packets:\n \nThe value must be between 1 and 20." },
        { CPingPropertiesDlg::IDC_ECHO_COUNT, "many", "&Number of packets:\n \nThe value must be between 1 and 20." },
        { CPingPropertiesDlg::IDC_DATA_SIZE, "2049",
            "&Send buffer size (bytes):\n \nThe value must be between 0 and 2048." },
        { CPingPropertiesDlg::IDC_DATA_SIZE, "-1",
            "&Send buffer size (bytes):\n \nThe value must be between 0 and 2048." },
        { CPingPropertiesDlg::IDC_TIMEOUT, "50",
            "&Timeout (milliseconds):\n \nThe value must be between 100 and 10000." },
        { CPingPropertiesDlg::IDC_TIMEOUT, "10001",
            "&Timeout (milliseconds):\n \nThe value must be between 100 and 10000." },
    };
    for (const Row& row : rows) {
        // The dialog stays open between rows, so the bad value of the previous row is still in its
        // field. Without this reset that value could be reported in place of the new one.
        type(CPingPropertiesDlg::IDC_ECHO_COUNT, u"4"_s);
        type(CPingPropertiesDlg::IDC_DATA_SIZE, u"64"_s);
        type(CPingPropertiesDlg::IDC_TIMEOUT, u"1000"_s);
        type(row.id, QString::fromLatin1(row.text));
        pressOk();
        EXPECT_TRUE(m_dialog.isVisible()) << row.text;
        ASSERT_FALSE(m_boxes.boxes().isEmpty());
        EXPECT_EQ(m_boxes.boxes().last(), u"error:Invalid Value|"_s + QString::fromLatin1(row.message)) << row.text;
        // The focus must return to the field at fault, so that the user can correct it at once.
        EXPECT_EQ(m_dialog.focusWidget(), edit(row.id)) << row.text;
    }
    // One box per press of OK: a single bad value must not bring up several messages.
    EXPECT_EQ(m_boxes.boxes().size(), std::size(rows));
}

// The timeout is typed first, yet the count is reported, so the order of the checks decides and
// not the order of typing. Checking stops at the first bad value.
TEST_F(PingPropertiesDlgTest, TheEchoCountIsCheckedFirst)
{
    type(CPingPropertiesDlg::IDC_TIMEOUT, u"5"_s);
    type(CPingPropertiesDlg::IDC_ECHO_COUNT, u"30"_s);
    pressOk();
    ASSERT_EQ(m_boxes.boxes().size(), 1);
    EXPECT_TRUE(m_boxes.boxes()[0].contains(u"between 1 and 20"_s));
}

TEST_F(PingPropertiesDlgTest, TheArrowsStepWithinTheirRange)
{
    QLineEdit* count = edit(CPingPropertiesDlg::IDC_ECHO_COUNT);
    // The scroll bars hold the field's range negated: 1 to 20 becomes -20 to -1. A scroll bar's
    // value falls as it moves up, so the negation makes Up raise the number, from 4 to 5 below. At
    // 20 the bar is at its minimum and Up changes nothing.
    EXPECT_EQ(spin(CPingPropertiesDlg::IDC_ECHO_COUNT_SPIN)->minimum(), -20);
    EXPECT_EQ(spin(CPingPropertiesDlg::IDC_ECHO_COUNT_SPIN)->maximum(), -1);
    EXPECT_EQ(spin(CPingPropertiesDlg::IDC_TIMEOUT_SPIN)->minimum(), -10000);
    EXPECT_EQ(spin(CPingPropertiesDlg::IDC_DATA_SIZE_SPIN)->maximum(), 0);
    count->setFocus();
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->text(), u"5"_s);
    type(CPingPropertiesDlg::IDC_ECHO_COUNT, u"20"_s);
    QTest::keyClick(count, Qt::Key_Up);
    EXPECT_EQ(count->text(), u"20"_s);
    QTest::keyClick(count, Qt::Key_Down);
    EXPECT_EQ(count->text(), u"19"_s);
}

} // namespace ping_properties_dlg_test
} // namespace tw::tools
