// The "Refresh" dialog of "Stress Test Session", offscreen: the sessions it
// offers, the messages it posts to the frame, its title and buttons, and
// its interval.

#include "console/shell/ui/CStressTestSessionDlg.h"

#include "console/messages/MessageMap.h"
#include "console/shell/tests/SessionAccountBed.h"
#include "console/ui/tests/AccessibleAudit.h"
#include "console/ui/tests/FocusAudit.h"
#include "console/ui/tests/MnemonicAudit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace tw::shell {
namespace stress_test_session_dlg_test {

using Dlg = CStressTestSessionDlg;

// A frame that records the sessions it is asked to apply.
class FrameProbe : public QWidget {
public:
    // Only ApplyConfig is mapped, so OnApplyConfig is reached through event() and nowhere else.
    FrameProbe() { m_messages.On(RegisteredMessage::ApplyConfig, &FrameProbe::OnApplyConfig); }
    // The map is asked first; an event it does not take still goes to QWidget, which needs its own
    // events to work as a window.
    bool event(QEvent* e) override { return m_messages.Dispatch(e) || QWidget::event(e); }
    // A message is kept as "wParam:lParam", so "0:0" is session index 0 with a second parameter of
    // 0.
    void OnApplyConfig(qint64 wParam, qint64 lParam) { applied << QStringLiteral("%1:%2").arg(wParam).arg(lParam); }

    QStringList applied;

private:
    MessageMap m_messages { this };
};

class StressTestSessionDlgTest : public ::testing::Test {
protected:
    // The dialog works on the fixture's frame, account and boxes, so it must go before they do; a
    // local of the test body does.
    std::unique_ptr<Dlg> open(const std::vector<SavedSessionChoice>& sessions)
    {
        auto dialog = std::make_unique<Dlg>(&m_frame, sessions, m_bed.Account(), m_bed.Boxes());
        dialog->show();
        return dialog;
    }
    // Controls are found by object name, which is the control's id in decimal. The result is null
    // when no child has both that name and the type T.
    template <typename T> static T* control(const Dlg& dialog, int id)
    {
        return dialog.findChild<T*>(QString::number(id));
    }

    test::SessionAccountBed m_bed;
    FrameProbe m_frame;
};

TEST_F(StressTestSessionDlgTest, OffersTheRunnableSessionsSortedWithTheirIndexes)
{
    // The list positions are Weekly 0, Hidden 1 and Daily 2. Hidden is dropped and the rest are
    // sorted by name, so row 0 is Daily and its item data is still 2: the data is the place in the
    // list passed in, not the row.
    const auto dialog = open({ { QStringLiteral("Weekly"), test::kAnnMayRun },
        { QStringLiteral("Hidden"), test::kAnnMayNotRun }, { QStringLiteral("Daily"), {} } });
    auto* sessions = control<QComboBox>(*dialog, Dlg::IDC_SESSIONS);
    ASSERT_NE(sessions, nullptr);
    EXPECT_EQ(tw::ui::test::AccessibleFaults(*dialog), "") << "the interval's label names its field and arrows";
    ASSERT_EQ(sessions->count(), 2);
    EXPECT_EQ(sessions->itemText(0), QStringLiteral("Daily"));
    EXPECT_EQ(sessions->itemData(0).toInt(), 2);
    EXPECT_EQ(sessions->itemText(1), QStringLiteral("Weekly"));
    EXPECT_EQ(sessions->itemData(1).toInt(), 0);
    EXPECT_EQ(sessions->currentIndex(), 0);
    EXPECT_EQ(control<QLineEdit>(*dialog, Dlg::IDC_INTERVAL)->text(), QStringLiteral("10"));
    EXPECT_EQ(control<QSpinBox>(*dialog, Dlg::IDC_SPIN)->minimum(), 1);
    EXPECT_EQ(control<QSpinBox>(*dialog, Dlg::IDC_SPIN)->maximum(), 60);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Refresh: OFF"));
}

TEST_F(StressTestSessionDlgTest, TheKeyboardStartsOnTheSessionAndEndsOnTheButtons)
{
    const auto dialog = open({ { QStringLiteral("Weekly"), {} }, { QStringLiteral("Daily"), {} } });
    ASSERT_TRUE(tw::ui::test::OpenForKeyboard(*dialog));
    EXPECT_EQ(dialog->focusWidget(), control<QComboBox>(*dialog, Dlg::IDC_SESSIONS));
    EXPECT_EQ(tw::ui::test::FocusFaults(*dialog), "");
    EXPECT_EQ(tw::ui::test::MnemonicFaults(*dialog), "");
}

TEST_F(StressTestSessionDlgTest, StartAppliesAtOnceAndThenAtTheInterval)
{
    // Sorting puts Alarms in row 0 and Nightly in row 1, while Nightly's own index is 0. The "0:0"
    // below therefore shows that the message carries the index and not the row.
    const auto dialog = open({ { QStringLiteral("Nightly"), {} }, { QStringLiteral("Alarms"), {} } });
    auto* sessions = control<QComboBox>(*dialog, Dlg::IDC_SESSIONS);
    sessions->setCurrentIndex(sessions->findText(QStringLiteral("Nightly")));
    auto* start = control<QPushButton>(*dialog, Dlg::IDOK);
    auto* stop = control<QPushButton>(*dialog, Dlg::IDC_STOP);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(stop->isEnabled());

    start->click();
    // The dialog posts its message, so the frame sees it only once its queue is flushed. This call
    // runs no timers, which keeps the count at the single message of the start itself.
    QCoreApplication::sendPostedEvents(&m_frame);
    EXPECT_EQ(m_frame.applied, QStringList { QStringLiteral("0:0") });
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Refresh: ON"));
    EXPECT_TRUE(dialog->IsRunning());
    EXPECT_EQ(dialog->TimerInterval(), 10'000);
    EXPECT_FALSE(start->isEnabled());
    EXPECT_TRUE(stop->isEnabled());

    stop->click();
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Refresh: OFF"));
    EXPECT_TRUE(start->isEnabled());

    // One step down from 10 writes 9 into the field, and the next start turns it into 9'000
    // milliseconds.
    control<QSpinBox>(*dialog, Dlg::IDC_SPIN)->stepDown();
    EXPECT_EQ(control<QLineEdit>(*dialog, Dlg::IDC_INTERVAL)->text(), QStringLiteral("9"));
    start->click();
    EXPECT_EQ(dialog->TimerInterval(), 9'000);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Refresh: ON"));

    control<QPushButton>(*dialog, Dlg::IDCANCEL)->click();
    EXPECT_FALSE(dialog->IsRunning()) << "Cancel ends the applying";
    // The second start's message is still waiting and arrives here, after Cancel. Two entries in
    // all mean one for each start and none for Cancel.
    QCoreApplication::sendPostedEvents(&m_frame);
    EXPECT_EQ(m_frame.applied, QStringList({ QStringLiteral("0:0"), QStringLiteral("0:0") }));
}

TEST_F(StressTestSessionDlgTest, TheIntervalIsAtLeastOneSecond)
{
    // Empty text and zeros become 1, leading zeros are dropped, and a number too long to hold
    // becomes the maximum. 600 is kept although the arrows stop at 60.
    const std::pair<const char*, int> cases[] = { { "10", 10 }, { "0", 1 }, { "", 1 }, { "000", 1 }, { "0045", 45 },
        { "600", 600 }, { "99999999999999", Dlg::kMaxIntervalSeconds } };
    for (const auto& [text, seconds] : cases)
        EXPECT_EQ(Dlg::IntervalSeconds(QString::fromLatin1(text)), seconds) << text;

    const auto dialog = open({ { QStringLiteral("Nightly"), {} } });
    // Text set directly gets past the arrows' minimum of 1, so the start itself has to raise it.
    control<QLineEdit>(*dialog, Dlg::IDC_INTERVAL)->setText(QStringLiteral("0"));
    dialog->OnStart();
    EXPECT_EQ(dialog->TimerInterval(), 1'000);
}

TEST_F(StressTestSessionDlgTest, WithoutARunnableSessionStartRefuses)
{
    // The only session may not be run, so the list offers none. Start can still be pressed and
    // answers with a box.
    const auto dialog = open({ { QStringLiteral("Hidden"), test::kAnnMayNotRun } });
    control<QPushButton>(*dialog, Dlg::IDOK)->click();
    EXPECT_EQ(m_bed.Boxes().boxes(),
        QStringList { QStringLiteral("error:Error|You must select a session defined in your own library") });
    // Flushing first makes the empty list mean that nothing was posted, not that a message is
    // still waiting.
    QCoreApplication::sendPostedEvents(&m_frame);
    EXPECT_TRUE(m_frame.applied.isEmpty());
    EXPECT_FALSE(dialog->IsRunning());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Refresh: OFF"));
}

} // namespace stress_test_session_dlg_test
} // namespace tw::shell
