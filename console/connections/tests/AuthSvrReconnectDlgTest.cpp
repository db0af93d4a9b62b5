// The "Authorization Server" reconnect dialog, offscreen, against the real
// server: what it shows, that it retries until the server is back and the
// request is answered, and that Cancel between attempts ends the process.

#include "console/connections/tests/AuthSvrTestBed.h"

#include "console/connections/HeadlessReconnectHandler.h"
#include "console/connections/ui/AuthSvrReconnectDlg.h"
#include "console/connections/ui/DialogReconnectHandler.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace tw::connections::testing {
namespace auth_svr_reconnect_dlg_test {

using namespace std::chrono_literals;

// Runs the modal reconnect dialog against a server that the tests kill and restart. A request on
// the broken link blocks inside the reconnect handler, whose dialog spins its own event loop. The
// timer set up by WatchDialog() fires in that loop, and this is how a test acts on the dialog
// while its own call is still waiting. The short timings keep the retry cycle fast.
const ReconnectTiming kFast { 100ms, 10ms, 10ms };

QString textOf(const QWidget* dialog, int id)
{
    // The dialog's widgets are found by object name, which is their numeric id in decimal. A
    // missing label gives a marker text, so a comparison fails readably instead of dereferencing
    // null.
    const auto* label = dialog->findChild<QLabel*>(QString::number(id));
    return label ? label->text() : QStringLiteral("<missing>");
}

QPushButton* cancelOf(const QWidget* dialog)
{
    return dialog->findChild<QPushButton*>(QString::number(CAuthSvrReconnectDlg::IDCANCEL));
}

class AuthSvrReconnectDlgTest : public ::testing::Test {
protected:
    // The order matters: logon and the stored setting need a working link, and the reconnect
    // handler is attached only afterwards. The exit handler records the code instead of ending the
    // process, so the tests can go on and check it.
    void SetUp() override
    {
        ASSERT_TRUE(m_bed.StartServer());
        ASSERT_TRUE(m_bed.LogOn(*m_client, QStringLiteral("alice")));
        ASSERT_TRUE(m_client->RegSetString(QStringLiteral("Colour"), QStringLiteral("blue")));
        m_client->SetExitHandler([this](int code) { m_exitCodes.push_back(code); });
        m_client->SetReconnectHandler(&m_handler);
    }

    // Calls `step` with the open reconnect dialog every few milliseconds
    // while the UI thread runs, and notes every look at the dialog where
    // Cancel could be pressed during an attempt.
    void WatchDialog(std::function<void(QWidget* dialog)> step)
    {
        m_watch.setInterval(5ms);
        // `step` is copied into the slot because the parameter is gone once WatchDialog() returns.
        // Whatever `step` itself captured by reference must live until m_watch is stopped.
        QObject::connect(&m_watch, &QTimer::timeout, [this, step] {
            QWidget* dialog = QApplication::activeModalWidget();
            // Ticks before the dialog opens or after it has closed find no modal widget and do
            // nothing.
            if (!dialog)
                return;
            m_seenDialog = true;
            if (textOf(dialog, CAuthSvrReconnectDlg::IDC_MESSAGE).startsWith(QStringLiteral("Connecting to"))
                && cancelOf(dialog)->isEnabled())
                ++m_cancelDuringAttempt;
            // Runs after the check above because a step may press Cancel and so change the state
            // being checked.
            step(dialog);
        });
        m_watch.start();
    }

    // Members are built in this order: the client comes from the test bed, and the handler takes
    // the address of the main window.
    AuthSvrTestBed m_bed;
    std::unique_ptr<CAuthSvrClient> m_client = m_bed.MakeClient();
    QWidget m_mainWindow;
    CDialogReconnectHandler m_handler { &m_mainWindow, kFast };
    std::vector<int> m_exitCodes;
    QTimer m_watch;
    bool m_seenDialog = false;
    int m_cancelDuringAttempt = 0;
};

TEST_F(AuthSvrReconnectDlgTest, TheDialogShowsWhereAndWhenTheLinkWasLost)
{
    const QDateTime lost(QDate(2024, 3, 5), QTime(14, 3, 9));
    // The first timing value is an hour instead of 100 ms, so the dialog stays in its opening
    // state while it is examined. The clock is a callback returning a fixed time, which gives
    // "05-Mar-2024 14:03:09".
    CAuthSvrReconnectDlg dialog(
        *m_client, QStringLiteral("Disconnection"), &m_mainWindow, { 1h, 10ms, 10ms }, [&] { return lost; });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Authorization Server"));
    EXPECT_EQ(textOf(&dialog, CAuthSvrReconnectDlg::IDC_ADDRESS), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(textOf(&dialog, CAuthSvrReconnectDlg::IDC_PORT), m_bed.Port());
    EXPECT_EQ(textOf(&dialog, CAuthSvrReconnectDlg::IDC_CONTEXT), QStringLiteral("alice/PC"));
    EXPECT_EQ(textOf(&dialog, CAuthSvrReconnectDlg::IDC_FAILED), QStringLiteral("05-Mar-2024 14:03:09"));
    EXPECT_EQ(textOf(&dialog, CAuthSvrReconnectDlg::IDC_MESSAGE), QStringLiteral("Disconnection"));
    ASSERT_NE(cancelOf(&dialog), nullptr);
    EXPECT_EQ(cancelOf(&dialog)->text(), QStringLiteral("Close QUENRA Korvane"));
    EXPECT_FALSE(cancelOf(&dialog)->isEnabled()) << "until the first attempt has failed";
    // Escape normally rejects a QDialog. While Cancel is disabled it must not become a way round
    // the button.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(AuthSvrReconnectDlgTest, TheDialogRetriesUntilTheServerIsBackAndTheRequestIsRepeated)
{
    ASSERT_EQ(m_bed.Server().Stop(SIGKILL), -1);
    bool restarted = false;
    WatchDialog([&](QWidget* dialog) {
        // An enabled Cancel means that an attempt has just failed. The flag makes the server start
        // once, although the timer keeps ticking.
        if (!restarted && cancelOf(dialog)->isEnabled()) {
            EXPECT_EQ(textOf(dialog, CAuthSvrReconnectDlg::IDC_MESSAGE), QStringLiteral("Connection refused."));
            restarted = true;
            EXPECT_TRUE(m_bed.Server().Start());
        }
    });
    // Blocks until the dialog has restored the link. "blue" instead of the default "none" shows
    // that the request was repeated and that the setting survived the server's restart.
    EXPECT_EQ(m_client->RegGetString(QStringLiteral("Colour"), QStringLiteral("none")), QStringLiteral("blue"));
    // Stopped before `restarted`, which the step refers to, goes out of scope.
    m_watch.stop();

    EXPECT_TRUE(m_seenDialog);
    EXPECT_TRUE(restarted);
    EXPECT_EQ(m_cancelDuringAttempt, 0);
    EXPECT_TRUE(m_exitCodes.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(m_client->GetEncryption(), net::kModeSessionKey);
}

TEST_F(AuthSvrReconnectDlgTest, CancelBetweenAttemptsEndsTheProcess)
{
    ASSERT_EQ(m_bed.Server().Stop(SIGKILL), -1);
    WatchDialog([](QWidget* dialog) {
        if (cancelOf(dialog)->isEnabled())
            QTest::mouseClick(cancelOf(dialog), Qt::LeftButton);
    });
    QStringList lines;
    QString error;
    // Returns false instead of never returning, because the exit handler set in SetUp() only notes
    // the code.
    EXPECT_FALSE(m_client->ReadFileLines(false, QStringLiteral("Notes.txt"), lines, error));
    m_watch.stop();

    EXPECT_EQ(m_exitCodes, std::vector<int>({ CAuthSvrClient::kExitReconnectCancelled }));
    EXPECT_EQ(m_cancelDuringAttempt, 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The dialog needs both a main window and an attended run. A true flag or a null window is each
// enough for the headless handler.
TEST(AuthSvrReconnectHandlerTest, TheDialogOnlyWhereAUserCanAnswerIt)
{
    QWidget mainWindow;
    EXPECT_NE(dynamic_cast<CDialogReconnectHandler*>(MakeAuthSvrReconnectHandler(&mainWindow, false).get()), nullptr);
    EXPECT_NE(dynamic_cast<CHeadlessReconnectHandler*>(MakeAuthSvrReconnectHandler(&mainWindow, true).get()), nullptr);
    EXPECT_NE(dynamic_cast<CHeadlessReconnectHandler*>(MakeAuthSvrReconnectHandler(nullptr, false).get()), nullptr);
}

} // namespace auth_svr_reconnect_dlg_test
} // namespace tw::connections::testing
