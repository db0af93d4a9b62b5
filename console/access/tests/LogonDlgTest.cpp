/*
 * Runs the logon dialog against a test server, from the typed name and password to the message
 * shown or the accepted result. Accounts are saved through the fixture's own services, while the
 * dialog works through a second client with its own transport and session. Boxes and event-log
 * entries are recorded and the clock is set by the test, so exact texts can be compared and a
 * lockout can run out without waiting. Pressing the logon button returns only when the attempt has
 * ended, so whatever must happen during it is driven by a timer started beforehand. Three tests
 * use the same fixture for the server list dialog.
 */
#include "console/access/ui/LogonDlg.h"

#include "console/access/AccessProfiles.h"
#include "console/access/AccountDigest.h"
#include "console/access/DefinitionAccess.h"
#include "console/access/MasterProfile.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/access/ui/AuthSvrListDlg.h"
#include "console/access/ui/ChangePasswordDlg.h"
#include "console/connections/AuthSvrSocket.h"
#include "console/core/Privilege.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/core/tests/RecordedEvents.h"
#include "console/definitions/tests/DefinitionServerFixture.h"
#include "console/settings/ApplicationState.h"
#include "console/settings/CSettingsStore.h"
#include "console/ui/tests/DialogTestSupport.h"

#include "platform/registry/Registry.h"
#include "testing/Loopback.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace tw::access {
namespace logon_dlg_test {

using namespace std::chrono_literals;

const QString kPolicyKey = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon");

// The account holds a digest of the password, never the text itself. The default profile "Users"
// is one that SaveAccounts stores along with the accounts.
CUserAccount Account(const QString& name, const QString& password, const QString& profile = QStringLiteral("Users"))
{
    CUserAccount account;
    account.SetUserName(name);
    account.SetProfile(profile);
    account.SetPasswordDigest(PasswordDigest(password));
    return account;
}

// Begins with a string of zeros, one for each privilege, so the profile grants exactly the listed
// numbers.
CAccessProfile Profile(const QString& title, std::initializer_list<int> granted)
{
    CAccessProfile profile;
    profile.Set(title, QString(CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
    for (const int number : granted)
        profile.SetPrivilege(number, true);
    return profile;
}

// Once the password change shows, `act` answers it.
void WhenPasswordChangeShows(QObject* context, std::function<void(CChangePasswordDlg&)> act)
{
    // Polls for the dialog, because the logon blocks inside the modal password change and the test
    // cannot act after it. Call this before LogOn. The context owns the timer, which ends with it
    // if the dialog never shows.
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        if (auto* change = qobject_cast<CChangePasswordDlg*>(QApplication::activeModalWidget())) {
            timer->stop();
            // The running lambda, and the `act` inside it, belong to the timer's connection.
            // Deleting later keeps them alive until `act` has returned.
            timer->deleteLater();
            act(*change);
        }
    });
    timer->start(10);
}

// Holds two separate ways to the server: the inherited services, used to prepare and inspect
// accounts, and the logon client with its own transport and session, used by the dialog. Checks
// made through the first therefore see what the dialog really stored.
class LogonDlgTest : public definitions::test::DefinitionServerFixture {
protected:
    void SetUp() override
    {
        DefinitionServerFixture::SetUp();
        m_clock.Set(QDateTime::currentDateTime());
        m_logonClient->SetConnectTimeout(2s);
    }
    // The policy value lies in the machine registry and not in the fixture, so it is removed here
    // to keep it from the next test. The result is ignored because a test that never set the value
    // has nothing to delete.
    void TearDown() override
    {
        static_cast<void>(
            registry::Registry::localMachine().deleteValue(kPolicyKey.toStdString(), "DontDisplayLastUserName"));
        DefinitionServerFixture::TearDown();
    }

    // Builds the collection from the given list without loading what is stored. Tests that save a
    // second time therefore pass their earlier accounts again. The two profiles differ in one
    // point that matters here: "Becomers" holds the privilege to become another user, "Users" does
    // not.
    void SaveAccounts(const std::vector<CUserAccount>& list)
    {
        CUserAccounts accounts(m_services);
        for (const CUserAccount& account : list)
            accounts.Add(account);
        CAccessProfiles profiles(m_services);
        profiles.Add(Profile(QStringLiteral("Users"), { 1 }));
        profiles.Add(
            Profile(QStringLiteral("Becomers"), { static_cast<int>(shell::Privilege::BecomeUserFullPrivileges) }));
        QString error;
        ASSERT_TRUE(accounts.Save(error) && profiles.Save(error)) << error.toStdString();
    }
    // Loads the accounts anew on each call. It returns a copy because the found pointer leads into
    // the local collection, which is gone after the return. An unknown name gives a default
    // account, with its failure recorded by the caller's own checks.
    CUserAccount Stored(const QString& name)
    {
        CUserAccounts accounts(m_services);
        QString error;
        EXPECT_TRUE(accounts.Load(nullptr, error)) << error.toStdString();
        const CUserAccount* found = accounts.FindAccount(name);
        return found != nullptr ? *found : CUserAccount();
    }

    std::unique_ptr<CLogonDlg> MakeDialog(LogonOptions options = {}, QString computerName = QStringLiteral("PC"))
    {
        if (!options.hasServerAddress) {
            options.hasServerAddress = true;
            options.serverAddress = QStringLiteral("127.0.0.1");
            computerName = computerName == QLatin1String("PC") ? QStringLiteral("127.0.0.1") : computerName;
        }
        if (!options.hasServerPort) {
            options.hasServerPort = true;
            options.serverPort = m_bed.Port();
        }
        // Initialised by position, so the order must follow the members of LogonServices.
        LogonServices services { *m_logonClient, m_logonFixed.Services(), m_session, m_settings, m_boxes, m_events,
            m_machine, m_clock, QString(), false, computerName };
        return std::make_unique<CLogonDlg>(nullptr, std::move(services), std::move(options));
    }
    static QLineEdit* Edit(const CLogonDlg& dialog, int id) { return qobject_cast<QLineEdit*>(dialog.GetDlgItem(id)); }
    // Types the user and password and presses Logon; true when it closed with OK.
    static bool LogOn(CLogonDlg& dialog, const QString& user, const QString& password)
    {
        // A dialog left open by a failed attempt is used again as it stands, so several attempts
        // can run in one dialog. The texts set below replace whatever it had filled in.
        if (!dialog.isVisible())
            dialog.show();
        Edit(dialog, CLogonDlg::IDC_USER_NAME)->setText(user);
        Edit(dialog, CLogonDlg::IDC_PASSWORD)->setText(password);
        QTest::mouseClick(qobject_cast<QPushButton*>(dialog.GetDlgItem(CLogonDlg::IDOK)), Qt::LeftButton);
        return dialog.result() == QDialog::Accepted;
    }
    QString LastBox() const { return m_boxes.boxes().isEmpty() ? QString() : m_boxes.boxes().last(); }

    // The following members depend on the order of declaration: the transport takes this client,
    // the services take the transport, and the session takes both. Destruction runs the other way,
    // so the client goes after them.
    std::unique_ptr<connections::CAuthSvrClient> m_logonClient = m_bed.MakeClient();
    definitions::AuthSvrFileTransport m_logonTransport { *m_logonClient };
    definitions::test::FixedServices m_logonFixed { &m_logonTransport };
    tw::test::RecordedBoxes m_boxes;
    CSessionAccount m_session { m_logonFixed.Services(), *m_logonClient, m_boxes };
    settings::ApplicationState m_state;
    settings::CSettingsStore m_settings { m_state, *m_logonClient };
    tools::test::RecordedEvents m_events;
    registry::Registry m_machine = registry::Registry::localMachine();
    definitions::test::FixedClock m_clock { QDateTime::currentDateTime() };
};

TEST_F(LogonDlgTest, EveryFailureShowsItsMessageAndKeepsTheDialogOpen)
{
    // No accounts yet: the server is not taken for a valid one.
    {
        auto dialog = MakeDialog();
        EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("x")));
        EXPECT_EQ(LastBox(),
            QStringLiteral("error:Error|This is not a valid Tarnwell Authorization Server - \nthere are no Tarnwell "
                           "accounts available.\n \nCheck the address and port number (usually 7250)."));
    }
    CUserAccount disabled = Account(QStringLiteral("dis"), QStringLiteral("pw"));
    disabled.SetDisabled(true);
    CUserAccount locked = Account(QStringLiteral("lock"), QStringLiteral("pw"));
    // The lockout begins at the test clock's present time, the clock the dialog is also given.
    locked.SetLockoutTime(quint32(m_clock.now().toSecsSinceEpoch()));
    CUserAccount limited = Account(QStringLiteral("one"), QStringLiteral("pw"));
    limited.SetConnectionLimit(1);
    CUserAccount two = Account(QStringLiteral("two"), QStringLiteral("pw"));
    two.SetConnectionLimit(2);
    SaveAccounts({ Account(QStringLiteral("ann"), QStringLiteral("pw")), disabled, locked, limited, two });

    // Sessions of other clients: "one" once, "two" twice.
    std::vector<std::unique_ptr<connections::CAuthSvrClient>> others;
    // The names differ in case from the accounts on purpose. "ONE" must count against the limit of
    // "one", and "two" and "Two" must add up to 2 sessions of the same account.
    for (const auto& [user, computer] :
        { std::pair { "ONE", "OTHER1" }, std::pair { "two", "OTHER2" }, std::pair { "Two", "OTHER3" } }) {
        others.push_back(m_bed.MakeClient());
        ASSERT_TRUE(m_bed.LogOn(*others.back(), QString::fromLatin1(user), QString::fromLatin1(computer)));
    }

    // Nothing listens on this port, so connecting to it fails.
    const QString closedPort = QString::number(testsupport::freeLoopbackPort());

    struct Case {
        QString port;
        QString user;
        QString password;
        QString box;
        // The password stays in the field when the attempt failed for another reason, such as the
        // connection or the number of sessions. It is emptied for an unknown name, a wrong
        // password, and a disabled or locked account.
        bool passwordKept;
    };
    const QString validating = QStringLiteral("error:Error|Validating username and password...\n \n");
    const Case cases[] = {
        { closedPort, QStringLiteral("ann"), QStringLiteral("pw"),
            QStringLiteral("error:Error|Connecting to 127.0.0.1 port %1...\n \n").arg(closedPort), true },
        { {}, QStringLiteral("zed"), QStringLiteral("pw"), validating + QStringLiteral("No entry found for \"zed\""),
            false },
        { {}, QStringLiteral("ann"), QStringLiteral("wrong"), validating + QStringLiteral("Invalid password entered."),
            false },
        { {}, QStringLiteral("dis"), QStringLiteral("pw"),
            QStringLiteral("error:Error|Account is disabled - contact your System Administrator."), false },
        { {}, QStringLiteral("lock"), QStringLiteral("pw"),
            QStringLiteral("error:Error|Account is locked - contact your System Administrator."), false },
        { {}, QStringLiteral("one"), QStringLiteral("pw"),
            QStringLiteral("error:Error|User \"one\" is already logged on from OTHER1 (127.0.0.1)."), true },
        { {}, QStringLiteral("two"), QStringLiteral("pw"),
            QStringLiteral("error:Error|User \"two\" is already logged in from 2 stations."), true },
    };
    for (const Case& c : cases) {
        LogonOptions options;
        // An empty port in the table leaves the flag off, and MakeDialog then puts in the test
        // server's port.
        options.hasServerPort = !c.port.isEmpty();
        options.serverPort = c.port;
        auto dialog = MakeDialog(options);
        EXPECT_FALSE(LogOn(*dialog, c.user, c.password)) << c.user.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // The connect error ends with the system's text.
        EXPECT_TRUE(c.port.isEmpty() ? LastBox() == c.box : LastBox().startsWith(c.box)) << LastBox().toStdString();
        EXPECT_FALSE(dialog->GetDlgItem(CLogonDlg::IDC_REGISTERED_MARK)->isEnabled());
        EXPECT_EQ(Edit(*dialog, CLogonDlg::IDC_PASSWORD)->text().isEmpty(), !c.passwordKept) << c.user.toStdString();
    }
    // The secure link fails when the keys do not match.
    m_bed.SetConsoleKeys({ "some other key" });
    auto dialog = MakeDialog();
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw")));
    EXPECT_EQ(LastBox(), QStringLiteral("error:Secure Link|Console <-> Authorization Server security key mismatch."));
    EXPECT_FALSE(dialog->GetDlgItem(CLogonDlg::IDC_CONNECTED_MARK)->isEnabled());
}

TEST_F(LogonDlgTest, APortThatIsNoPortIsRefusedByTheValueTyped)
{
    SaveAccounts({ Account(QStringLiteral("ann"), QStringLiteral("pw")) });
    const QString refusal
        = QStringLiteral("error:Error|\"%1\" is not a valid port number: give a number from 1 to 65535.");
    // Shortened to 16 bits, 70000 would become 70000 - 65536 = 4464 and look like a port. "72x"
    // must not be read as 72, and the last value does not fit into 32 bits. The message repeats
    // the text as typed, and the socket check shows that no connection was begun.
    for (const char* typed : { "70000", "65536", "abc", "-1", "0", "72x", "99999999999" }) {
        LogonOptions options;
        options.hasServerPort = true;
        options.serverPort = QString::fromLatin1(typed);
        auto dialog = MakeDialog(options);
        EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw"))) << typed;
        EXPECT_EQ(LastBox(), refusal.arg(QString::fromLatin1(typed))) << typed;
        EXPECT_FALSE(dialog->GetDlgItem(CLogonDlg::IDC_CONNECTED_MARK)->isEnabled()) << typed;
        EXPECT_EQ(m_logonClient->GetSocket(), net::kInvalidSocket) << typed;
    }
    // The ends of the range are ports, blanks around them allowed.
    for (const char* typed : { "1", " 65535 " }) {
        LogonOptions options;
        options.hasServerPort = true;
        options.serverPort = QString::fromLatin1(typed);
        auto dialog = MakeDialog(options);
        EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw"))) << typed;
        EXPECT_TRUE(LastBox().startsWith(
            QStringLiteral("error:Error|Connecting to 127.0.0.1 port %1...").arg(QString::fromLatin1(typed).trimmed())))
            << LastBox().toStdString();
    }
}

TEST_F(LogonDlgTest, TheAddressAndTheUserNameAreShownAsTyped)
{
    // Percent signs with a digit, as in a link-local address's zone, are not places to fill.
    CUserAccount limited = Account(QStringLiteral("ops%2"), QStringLiteral("pw"));
    limited.SetConnectionLimit(2);
    SaveAccounts({ limited });
    std::vector<std::unique_ptr<connections::CAuthSvrClient>> others;
    for (const char* computer : { "OTHER1", "OTHER2" }) {
        others.push_back(m_bed.MakeClient());
        ASSERT_TRUE(m_bed.LogOn(*others.back(), QStringLiteral("ops%2"), QString::fromLatin1(computer)));
    }
    auto dialog = MakeDialog();
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ops%2"), QStringLiteral("pw")));
    EXPECT_EQ(LastBox(), QStringLiteral("error:Error|User \"ops%2\" is already logged in from 2 stations."));

    LogonOptions options;
    options.hasServerAddress = true;
    // The same trap in the connecting message: filling the port after the address would replace
    // the %2 of the zone with the port number.
    options.serverAddress = QStringLiteral("fe80::1%2");
    auto zoned = MakeDialog(options);
    EXPECT_FALSE(LogOn(*zoned, QStringLiteral("ops%2"), QStringLiteral("pw")));
    EXPECT_TRUE(
        LastBox().startsWith(QStringLiteral("error:Error|Connecting to fe80::1%2 port %1...\n \n").arg(m_bed.Port())))
        << LastBox().toStdString();
}

TEST_F(LogonDlgTest, FailedLogonsCountTowardsTheLockoutAndASuccessClearsThem)
{
    CUserAccount ann = Account(QStringLiteral("ann"), QStringLiteral("pw"));
    // Two failures lock the account. The duration of 1 has run out once the clock is moved on by
    // 120 seconds below.
    ann.SetLockoutAfter(2);
    ann.SetLockoutDuration(1);
    SaveAccounts({ ann, Account(QStringLiteral("simple"), QStringLiteral("pw")) });

    auto dialog = MakeDialog();
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("simple"), QStringLiteral("wrong")));
    // No lockout was set for "simple", and its failure leaves the count at 0.
    EXPECT_EQ(Stored(QStringLiteral("simple")).GetFailedLogons(), 0u);
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("wrong")));
    EXPECT_EQ(Stored(QStringLiteral("ann")).GetFailedLogons(), 1u);
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("wrong")));
    EXPECT_EQ(Stored(QStringLiteral("ann")).GetFailedLogons(), 2u);
    // Locked: the right password is refused and not counted again.
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw")));
    EXPECT_EQ(LastBox(), QStringLiteral("error:Error|Account is locked - contact your System Administrator."));
    EXPECT_EQ(Stored(QStringLiteral("ann")).GetFailedLogons(), 2u);
    // After the lockout duration the same password logs on and clears the count.
    m_clock.Set(m_clock.now().addSecs(120));
    EXPECT_TRUE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw")));
    EXPECT_EQ(Stored(QStringLiteral("ann")).GetFailedLogons(), 0u);
    EXPECT_TRUE(dialog->GetDlgItem(CLogonDlg::IDC_REGISTERED_MARK)->isEnabled());
    EXPECT_EQ(m_logonClient->GetUserName(), QStringLiteral("ann"));
}

// Another console saves the accounts while this logon checks the password:
// the failed logon is counted on the accounts as they are then stored.
TEST_F(LogonDlgTest, AFailedLogonKeepsWhatAnotherConsoleSavedMeanwhile)
{
    CUserAccount ann = Account(QStringLiteral("ann"), QStringLiteral("pw"));
    ann.SetLockoutAfter(3);
    SaveAccounts({ ann });
    auto dialog = MakeDialog();
    dialog->show();
    QTimer other;
    // Fires while LogOn is still running, since the logon lets events through while it waits for
    // the server. The status text tells when the validation has begun, and earlier ticks do
    // nothing.
    QObject::connect(&other, &QTimer::timeout, &other, [&] {
        const auto* status = qobject_cast<QLabel*>(dialog->GetDlgItem(CLogonDlg::IDC_STATUS));
        if (status->text() != QLatin1String("Validating username and password..."))
            return;
        other.stop();
        // Starts from the account as first saved, with a count of 0, and stores 1 together with
        // the new account "bob". The dialog's own failure must then make it 2. Had the dialog
        // written back the accounts it read earlier, the count would be 1 and "bob" would be gone.
        CUserAccount counted = ann;
        counted.CountFailedLogon(m_clock.now().toSecsSinceEpoch());
        SaveAccounts({ counted, Account(QStringLiteral("bob"), QStringLiteral("pw")) });
    });
    other.start(1);
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("wrong")));
    // A stopped timer proves that the other save took place during the logon. Without it the
    // checks below would not test the overlap.
    EXPECT_FALSE(other.isActive());
    EXPECT_EQ(Stored(QStringLiteral("ann")).GetFailedLogons(), 2u);
    EXPECT_EQ(Stored(QStringLiteral("bob")).GetUserName(), QStringLiteral("bob"));
}

TEST_F(LogonDlgTest, ANameTypedInAnotherCaseLogsOnAsTheAccountItNames)
{
    // Logon finds the account whatever the case; the definitions' user lines
    // name it as stored, so a session under the typed case slipped past the
    // line that takes bob's rights away.
    SaveAccounts({ Account(QStringLiteral("bob"), QStringLiteral("pw")) });
    const QStringList lines { QStringLiteral("User=[* Everybody *] Access=[Edit + Execute]"),
        QStringLiteral("User=[bob] Access=[None]") };
    for (const QString& typed : { QStringLiteral("bob"), QStringLiteral("BOB"), QStringLiteral("Bob") }) {
        auto dialog = MakeDialog();
        ASSERT_TRUE(LogOn(*dialog, typed, QStringLiteral("pw"))) << LastBox().toStdString();
        EXPECT_EQ(dialog->GetUserName(), QStringLiteral("bob")) << typed.toStdString();
        m_session.SetUserName(dialog->GetUserName());
        // Made without a user name, so it is judged for the session. The name set just above
        // decides whether the second line applies.
        const CDefinitionAccess access(lines, m_session);
        EXPECT_FALSE(access.CanEdit()) << typed.toStdString();
        EXPECT_FALSE(access.CanExecute()) << typed.toStdString();
    }
}

TEST_F(LogonDlgTest, AnExpiredPasswordLeadsIntoThePasswordChange)
{
    CUserAccount ann = Account(QStringLiteral("ann"), QStringLiteral("old pass"));
    ann.SetMustChangePassword(true);
    SaveAccounts({ ann });
    auto dialog = MakeDialog();

    // Cancelled: the logon fails with the password emptied.
    WhenPasswordChangeShows(dialog.get(), [](CChangePasswordDlg& change) { change.reject(); });
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("old pass")));
    EXPECT_EQ(LastBox(), QStringLiteral("information:Password|Your password has expired."));
    EXPECT_TRUE(Edit(*dialog, CLogonDlg::IDC_PASSWORD)->text().isEmpty());

    // Changed: the logon goes on with the new password stored.
    WhenPasswordChangeShows(dialog.get(), [](CChangePasswordDlg& change) {
        for (const int id : { CChangePasswordDlg::IDC_OLD_PASSWORD, CChangePasswordDlg::IDC_NEW_PASSWORD,
                 CChangePasswordDlg::IDC_CONFIRMATION })
            qobject_cast<QLineEdit*>(change.GetDlgItem(id))
                ->setText(id == CChangePasswordDlg::IDC_OLD_PASSWORD ? QStringLiteral("old pass")
                                                                     : QStringLiteral("new pass"));
        change.accept();
    });
    // The logon is made with the old password, the one still stored when the button is pressed.
    // The accounts loaded below must hold the new password and no longer carry the demand to
    // change it.
    EXPECT_TRUE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("old pass")));
    EXPECT_EQ(m_session.GetUserName(), QStringLiteral("ann"));
    CUserAccounts accounts(m_services);
    QString error;
    ASSERT_TRUE(accounts.Load(nullptr, error));
    EXPECT_TRUE(accounts.CheckPassword(QStringLiteral("ann"), QStringLiteral("new pass")));
    EXPECT_FALSE(accounts.FindAccount(QStringLiteral("ann"))->GetMustChangePassword());
}

// A blank is a character of a password like any other: one chosen with blanks
// around it in the password change logs on with them, and only with them.
TEST_F(LogonDlgTest, APasswordWithBlanksAroundItLogsOnAsChosen)
{
    CUserAccount ann = Account(QStringLiteral("ann"), QStringLiteral("old pass"));
    ann.SetMustChangePassword(true);
    SaveAccounts({ ann });
    const QString chosen = QStringLiteral(" new pass\t ");
    auto changing = MakeDialog();
    WhenPasswordChangeShows(changing.get(), [&chosen](CChangePasswordDlg& change) {
        for (const int id : { CChangePasswordDlg::IDC_OLD_PASSWORD, CChangePasswordDlg::IDC_NEW_PASSWORD,
                 CChangePasswordDlg::IDC_CONFIRMATION })
            qobject_cast<QLineEdit*>(change.GetDlgItem(id))
                ->setText(id == CChangePasswordDlg::IDC_OLD_PASSWORD ? QStringLiteral("old pass") : chosen);
        change.accept();
    });
    ASSERT_TRUE(LogOn(*changing, QStringLiteral("ann"), QStringLiteral("old pass")));
    // The dialogs here share one client. The first logon's connection ends before the stored
    // password is tried from new dialogs.
    m_logonClient->CloseSocket();

    auto trimmedPassword = MakeDialog();
    EXPECT_FALSE(LogOn(*trimmedPassword, QStringLiteral("ann"), chosen.trimmed()));
    EXPECT_EQ(
        LastBox(), QStringLiteral("error:Error|Validating username and password...\n \nInvalid password entered."));
    auto asChosen = MakeDialog();
    // Blanks around the user name are cut, those around the password are not: " ann " logs on as
    // "ann", while the password is compared and returned exactly as chosen.
    EXPECT_TRUE(LogOn(*asChosen, QStringLiteral(" ann "), chosen)) << LastBox().toStdString();
    EXPECT_EQ(asChosen->GetPassword(), chosen);
    EXPECT_EQ(asChosen->GetUserName(), QStringLiteral("ann"));
}

TEST_F(LogonDlgTest, LocalhostBecomesTheComputerName)
{
    SaveAccounts({ Account(QStringLiteral("ann"), QStringLiteral("pw")) });
    LogonOptions options;
    options.hasServerAddress = true;
    // Recognised in spite of the capitals and the blank at the end. The computer name handed to
    // the dialog takes its place, here an address on which the test server can be reached.
    options.serverAddress = QStringLiteral("LocalHost ");
    auto dialog = MakeDialog(options, QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw")));
    EXPECT_EQ(dialog->GetServerAddress(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(qobject_cast<QLabel*>(dialog->GetDlgItem(CLogonDlg::IDC_SERVER))->text(),
        QStringLiteral("Computer=127.0.0.1, Port=%1").arg(m_bed.Port()));

    // With this computer's own name the connection goes there.
    const QString computer = connections::CAuthSvrClient::LocalComputerName();
    // With no computer name handed in, the client's own name for this computer is used. The result
    // of the logon is not checked, because it depends on whether that name leads to the test
    // server. What counts is the address the client was given.
    auto named = MakeDialog(options, QString());
    LogOn(*named, QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(m_logonClient->GetAddress(), computer);
}

TEST_F(LogonDlgTest, DetailsAreRememberedUnlessTheCommandLineGaveThem)
{
    SaveAccounts({ Account(QStringLiteral("ann"), QStringLiteral("pw")) });
    auto dialog = MakeDialog();
    ASSERT_TRUE(LogOn(*dialog, QStringLiteral(" ann "), QStringLiteral("pw")));
    EXPECT_EQ(m_settings.GetString(QStringLiteral("Logon username"), {}), QStringLiteral("ann"));
    EXPECT_EQ(m_settings.GetString(QStringLiteral("Logon address"), {}), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m_settings.GetString(QStringLiteral("Logon port"), {}), m_bed.Port());

    // The next dialog starts from them, the focus on the password.
    LogonServices services { *m_logonClient, m_logonFixed.Services(), m_session, m_settings, m_boxes, m_events,
        m_machine, m_clock, QString(), false, QStringLiteral("PC") };
    CLogonDlg next(nullptr, services, {});
    next.show();
    EXPECT_EQ(Edit(next, CLogonDlg::IDC_USER_NAME)->text(), QStringLiteral("ann"));
    EXPECT_EQ(next.GetServerPort(), m_bed.Port());

    // "-usr=" with "-pwd=" logs on by itself and stores nothing.
    SaveAccounts(
        { Account(QStringLiteral("ann"), QStringLiteral("pw")), Account(QStringLiteral("bob"), QStringLiteral("b")) });
    LogonOptions options;
    options.hasUserName = options.hasPassword = true;
    options.userName = QStringLiteral("bob");
    options.password = QStringLiteral("b");
    auto automatic = MakeDialog(options);
    automatic->show();
    // Nobody presses the button. The macro runs the event loop until the dialog has accepted by
    // itself or the time for trying is over.
    QTRY_COMPARE(automatic->result(), int(QDialog::Accepted));
    EXPECT_EQ(automatic->GetUserName(), QStringLiteral("bob"));
    // The name remembered from the earlier logon must survive, though "bob" has logged on since.
    EXPECT_EQ(m_settings.GetString(QStringLiteral("Logon username"), {}), QStringLiteral("ann"));
}

TEST_F(LogonDlgTest, TheHiddenLastUserPolicyEmptiesTheNameAndStoresNone)
{
    // A text value counts by the number it begins with: "12 seconds" gives 12 and hides the name,
    // while "none" gives 0 and shows it. A number hides the name unless it is 0. With no value
    // present, as checked first below, the name is shown.
    const struct {
        registry::RegistryValue value;
        bool shown;
    } policies[] = {
        { registry::RegistryValue::string("DontDisplayLastUserName", "0"), true },
        { registry::RegistryValue::string("DontDisplayLastUserName", "12 seconds"), false },
        { registry::RegistryValue::string("DontDisplayLastUserName", "none"), true },
        { registry::RegistryValue::dword("DontDisplayLastUserName", 1), false },
        { registry::RegistryValue::dword("DontDisplayLastUserName", 0), true },
    };
    EXPECT_TRUE(ShowLastUserName(m_machine));
    ASSERT_TRUE(m_machine.createKey(kPolicyKey.toStdString()).isOk());
    for (const auto& policy : policies) {
        ASSERT_TRUE(m_machine.setValue(kPolicyKey.toStdString(), policy.value).isOk());
        EXPECT_EQ(ShowLastUserName(m_machine), policy.shown) << policy.value.data;
    }

    SaveAccounts({ Account(QStringLiteral("ann"), QStringLiteral("pw")) });
    // A name from an earlier logon is in the settings, so the empty field below is the work of the
    // policy and not of missing data. With no name the logon button is disabled.
    m_settings.SetString(QStringLiteral("Logon username"), QStringLiteral("earlier"));
    ASSERT_TRUE(m_machine.setValue(kPolicyKey.toStdString(), policies[1].value).isOk());
    auto dialog = MakeDialog();
    dialog->show();
    EXPECT_TRUE(Edit(*dialog, CLogonDlg::IDC_USER_NAME)->text().isEmpty());
    EXPECT_FALSE(dialog->GetDlgItem(CLogonDlg::IDOK)->isEnabled());
    ASSERT_TRUE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw")));
    // "unset" would come back if the entry were missing. The empty text shows that the logon wrote
    // over "earlier" instead of leaving it or removing the entry.
    EXPECT_EQ(m_settings.GetString(QStringLiteral("Logon username"), QStringLiteral("unset")), QString());
}

TEST_F(LogonDlgTest, TheServerListPutsTheChoiceFirstWithoutDuplicates)
{
    // The stored list holds "b.example" twice. With the current "a.example" put first and
    // duplicates dropped, two entries remain.
    m_settings.SetStringArray(QString::fromLatin1(CAuthSvrListDlg::kAddressList),
        { QStringLiteral("b.example"), QStringLiteral("a.example"), QStringLiteral("b.example") });
    m_settings.SetStringArray(QString::fromLatin1(CAuthSvrListDlg::kPortList), { QStringLiteral("7250") });
    CAuthSvrListDlg list(nullptr, m_settings, QStringLiteral("a.example"), QStringLiteral("7251"));
    list.show();
    auto* addresses = qobject_cast<QComboBox*>(list.GetDlgItem(CAuthSvrListDlg::IDC_ADDRESS));
    auto* ports = qobject_cast<QComboBox*>(list.GetDlgItem(CAuthSvrListDlg::IDC_PORT));
    ASSERT_EQ(addresses->count(), 2);
    EXPECT_EQ(addresses->itemText(0), QStringLiteral("a.example"));
    EXPECT_EQ(addresses->itemText(1), QStringLiteral("b.example"));
    EXPECT_EQ(ports->currentText(), QStringLiteral("7251"));
    EXPECT_EQ(qobject_cast<QLabel*>(list.GetDlgItem(CAuthSvrListDlg::IDC_PORT_TEXT))->text(),
        QStringLiteral("The port assigned to the Authorization Server. The default port number is 7250."));
    // OK stays disabled while the fields still hold the address and port the dialog was opened
    // with.
    EXPECT_FALSE(list.GetDlgItem(CAuthSvrListDlg::IDOK)->isEnabled());
    addresses->setCurrentIndex(1);
    ports->setEditText(QStringLiteral("7250"));
    EXPECT_TRUE(list.GetDlgItem(CAuthSvrListDlg::IDOK)->isEnabled());
    list.accept();
    EXPECT_EQ(list.GetAddress(), QStringLiteral("b.example"));
    // Accepting stores the new choice at the front and keeps the other entries behind it, so the
    // order of the list shows which server was chosen last.
    EXPECT_EQ(m_settings.GetStringArray(QString::fromLatin1(CAuthSvrListDlg::kAddressList)),
        QStringList({ QStringLiteral("b.example"), QStringLiteral("a.example") }));
    EXPECT_EQ(m_settings.GetStringArray(QString::fromLatin1(CAuthSvrListDlg::kPortList)),
        QStringList({ QStringLiteral("7250"), QStringLiteral("7251") }));
}

TEST_F(LogonDlgTest, TheServerListKeepsATypedAddressAndPortAsTyped)
{
    m_settings.SetStringArray(QString::fromLatin1(CAuthSvrListDlg::kAddressList), { QStringLiteral("Backup.example") });
    m_settings.SetStringArray(QString::fromLatin1(CAuthSvrListDlg::kPortList), { QStringLiteral("7250") });
    CAuthSvrListDlg list(nullptr, m_settings, QStringLiteral("a.example"), QStringLiteral("7251"));
    list.show();
    // An editable combo box completes typed text from its list regardless of case. "backup" could
    // so turn into "Backup.example", and "72" into "7250". The dialog must return what was typed.
    ui::test::TypeIntoCombo(
        *qobject_cast<QComboBox*>(list.GetDlgItem(CAuthSvrListDlg::IDC_ADDRESS)), QStringLiteral("backup"));
    ui::test::TypeIntoCombo(
        *qobject_cast<QComboBox*>(list.GetDlgItem(CAuthSvrListDlg::IDC_PORT)), QStringLiteral("72"));
    QTest::mouseClick(qobject_cast<QPushButton*>(list.GetDlgItem(CAuthSvrListDlg::IDOK)), Qt::LeftButton);
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.GetAddress(), QStringLiteral("backup")) << "not the listed Backup.example";
    EXPECT_EQ(
        m_settings.GetStringArray(QString::fromLatin1(CAuthSvrListDlg::kPortList)).value(0), QStringLiteral("72"));
}

// Blanks and no-break spaces typed or pasted around an address or a port are no
// part of them: the lists keep one entry for one server.
TEST_F(LogonDlgTest, TheServerListTakesAnAddressAndPortWithoutTheBlanksAroundThem)
{
    m_settings.SetStringArray(QString::fromLatin1(CAuthSvrListDlg::kAddressList), { QStringLiteral("backup.example") });
    m_settings.SetStringArray(QString::fromLatin1(CAuthSvrListDlg::kPortList), { QStringLiteral("7250") });
    CAuthSvrListDlg list(nullptr, m_settings, QStringLiteral("a.example"), QStringLiteral("7251"));
    list.show();
    // Cut at both ends, the text equals the stored entry, which moves to the front. Kept with its
    // blanks it would be a third entry for the same server.
    ui::test::TypeIntoCombo(*qobject_cast<QComboBox*>(list.GetDlgItem(CAuthSvrListDlg::IDC_ADDRESS)),
        QStringLiteral(" backup.example\u00A0"));
    ui::test::TypeIntoCombo(
        *qobject_cast<QComboBox*>(list.GetDlgItem(CAuthSvrListDlg::IDC_PORT)), QStringLiteral(" 7250 "));
    QTest::mouseClick(qobject_cast<QPushButton*>(list.GetDlgItem(CAuthSvrListDlg::IDOK)), Qt::LeftButton);
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(list.GetAddress(), QStringLiteral("backup.example"));
    EXPECT_EQ(list.GetPort(), QStringLiteral("7250"));
    EXPECT_EQ(m_settings.GetStringArray(QString::fromLatin1(CAuthSvrListDlg::kAddressList)),
        QStringList({ QStringLiteral("backup.example"), QStringLiteral("a.example") }));
    EXPECT_EQ(m_settings.GetStringArray(QString::fromLatin1(CAuthSvrListDlg::kPortList)),
        QStringList({ QStringLiteral("7250"), QStringLiteral("7251") }));
}

TEST_F(LogonDlgTest, AnAddressThatNeverAnswersFailsWithinTheConnectTimeOut)
{
    // The connection attempt to this listener gets no answer, unlike the refused one at a closed
    // port, so only the time-out can end it. It is shortened to 200 ms to keep the test quick.
    const testsupport::UnansweredListener silent = testsupport::listenUnanswered();
    ASSERT_TRUE(silent.listener.socket.isValid());
    m_logonClient->SetConnectTimeout(200ms);
    LogonOptions options;
    options.hasServerPort = true;
    options.serverPort = QString::number(silent.listener.port);
    options.unattended = true;
    options.session = QStringLiteral("Night");
    auto dialog = MakeDialog(options);
    EXPECT_FALSE(LogOn(*dialog, QStringLiteral("ann"), QStringLiteral("pw")));
    EXPECT_TRUE(LastBox().startsWith(
        QStringLiteral("error:Error|Connecting to 127.0.0.1 port %1...\n \n").arg(silent.listener.port)))
        << LastBox().toStdString();
    // Unattended, the failure is also an event-log entry.
    ASSERT_EQ(m_events.Entries().size(), 1u);
    const tools::EventEntry& entry = m_events.Entries()[0];
    EXPECT_EQ(entry.type, tools::EventType::Error);
    EXPECT_EQ(entry.category, 3);
    EXPECT_EQ(entry.eventId, 7u);
    // The entry's strings are joined before being split into lines, so the check does not depend
    // on how the text was divided among them. Only the first six lines are compared, because the
    // error text after them ends with the system's own words.
    const QStringList lines = entry.strings.join(QString()).split(u'\n');
    EXPECT_EQ(lines.mid(0, 6),
        QStringList({ QStringLiteral("Tarnwell Unattended Mode Login Failure"),
            QStringLiteral("Tarnwell Username .......: ann"),
            QStringLiteral("Tarnwell Auth Server ....: 127.0.0.1:%1").arg(silent.listener.port),
            QStringLiteral("Tarnwell Session ........: Night"), QString(), QStringLiteral("---  Error  ---") }));
}

TEST_F(LogonDlgTest, ABecomeUserStartIsTrustedOnlyWithATicketOfAnAccountHoldingThePrivilege)
{
    CUserAccount mirror = Account(QStringLiteral("mia"), QStringLiteral("pw"));
    mirror.SetAccountType(CUserAccount::kMirror);
    // The base account is named in another case than it is stored. "mia" has the profile "Users"
    // herself, so the privilege she needs can only come from "ann".
    mirror.SetBaseAccount(QStringLiteral("ANN"));
    SaveAccounts({ Account(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("Becomers")),
        Account(QStringLiteral("joe"), QStringLiteral("pw")), Account(QStringLiteral("bob"), QStringLiteral("b")),
        mirror });
    struct Case {
        QString launcher;
        bool become;
        bool trusted;
    };
    // With full rights asked for, "joe" is refused for want of the privilege, while "ann" holds it
    // and "mia" has it through her base account. In the last case "joe" asks only for the standard
    // form, which needs no privilege.
    for (const Case& c : { Case { {}, true, false }, Case { QStringLiteral("joe"), true, false },
             Case { QStringLiteral("ann"), true, true }, Case { QStringLiteral("mia"), true, true },
             Case { QStringLiteral("joe"), false, true } }) {
        LogonOptions options;
        options.hasUserName = true;
        options.userName = QStringLiteral("bob");
        options.become = c.become;
        options.becomeStandard = !c.become;
        options.ticketLauncher = c.launcher;
        auto dialog = MakeDialog(options);
        // The recorded boxes pile up over the whole loop, so a new one is recognised by the grown
        // count.
        const qsizetype boxes = m_boxes.boxes().size();
        dialog->show();
        if (c.launcher.isEmpty()) {
            // No ticket: the normal logon waits for the password.
            QCoreApplication::processEvents();
            EXPECT_EQ(dialog->result(), 0);
            EXPECT_EQ(m_boxes.boxes().size(), boxes);
            EXPECT_FALSE(dialog->IsTrusted());
            continue;
        }
        // The logon starts by itself after the dialog shows. Waiting for either a new box or
        // acceptance ends the wait in both the refused and the trusted cases.
        QTRY_VERIFY(m_boxes.boxes().size() > boxes || dialog->result() == QDialog::Accepted);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.trusted) << c.launcher.toStdString();
        EXPECT_EQ(dialog->IsTrusted(), c.trusted) << c.launcher.toStdString();
        if (!c.trusted) {
            // No password was given in the options, so a launcher that is not trusted ends with
            // the same message as a wrong password.
            EXPECT_EQ(LastBox(),
                QStringLiteral("error:Error|Validating username and password...\n \nInvalid password entered."));
        }
    }
}

} // namespace logon_dlg_test
} // namespace tw::access
