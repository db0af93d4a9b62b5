/*
 * Runs the logon dialog from its prefilled fields to a registered session. The constructor merges
 * defaults, remembered settings and command-line options; OnInitDialog then decides whether the
 * logon starts by itself, in which case showEvent posts a message that presses the Logon button.
 * Typed and automatic logons thus both go through accept, which calls DoLogon and, as its last
 * step, CheckAccount. The steps share m_serverAddress, m_serverPort, m_userName and m_trusted, so
 * their order matters. m_loggingOn guards the whole run, because the status pauses process events
 * in between.
 */
#include "console/access/ui/LogonDlg.h"

#include "console/access/AccessProfile.h"
#include "console/access/MasterProfile.h"
#include "console/access/SessionAccount.h"
#include "console/access/UserAccounts.h"
#include "console/access/ui/AuthSvrListDlg.h"
#include "console/access/ui/ChangePasswordDlg.h"
#include "console/access/ui/LoginPictureStatic.h"
#include "console/base/Clock.h"
#include "console/connections/AuthSvrClient.h"
#include "console/connections/AuthSvrSocket.h"
#include "console/core/EventLogWriter.h"
#include "console/core/InstalledSetting.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/Privilege.h"
#include "console/core/VersionInfo.h"
#include "console/messages/MessageRegistry.h"
#include "console/messages/RegisteredMessageEvent.h"
#include "console/settings/CSettingsStore.h"
#include "console/ui/BusyState.h"

#include "platform/hostinfo/HostInfo.h"
#include "platform/registry/Registry.h"

#include <QApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace tw::access {
namespace {

constexpr const char* kPolicyKey = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr const char* kPolicyValue = "DontDisplayLastUserName";
constexpr int kStatusPauseMs = 50;
constexpr int kChangedAddressMs = 1000;
constexpr qsizetype kMaxComputerName = 512;

// The constructor reads these three settings and accept writes them back, so both must use the
// same names.
const QString kUserNameSetting = QStringLiteral("Logon username");
const QString kAddressSetting = QStringLiteral("Logon address");
const QString kPortSetting = QStringLiteral("Logon port");

// The leading decimal digits of a text, 0 without any.
quint64 leadingNumber(const QString& text)
{
    // Text such as "12abc" gives 12 and "abc" gives 0. The comparison with '9' ends the number at
    // digits of other scripts, which isDigit accepts too. Capping at 0xFFFFFFFF in each round
    // keeps the multiplication by ten within 64 bits, however long the text is.
    quint64 number = 0;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > '9')
            break;
        number = std::min<quint64>(number * 10 + (c.unicode() - '0'), 0xFFFFFFFFu);
    }
    return number;
}

// The first IPv4 address of this computer's name; loopback when the name
// has none.
QString firstIpv4Address()
{
    const std::string& first = hostinfo::GetHostInfo().FirstAddress();
    return first.empty() ? QStringLiteral("127.0.0.1") : QString::fromStdString(first);
}

// The mark starts disabled, which QLabel draws greyed; SetMarks and DoLogon enable it by its id
// once its stage is reached.
QLabel* progressMark(QWidget* parent, int id, QStyle::StandardPixmap picture)
{
    auto* mark = new QLabel(parent);
    ui::CBaseDialog::SetControlId(mark, id);
    mark->setPixmap(parent->style()->standardIcon(picture).pixmap(16, 16));
    mark->setEnabled(false);
    return mark;
}

} // namespace

// A value that can't be read counts as no policy, so the name is shown. A Dword 1 becomes the text
// "1" and hides the name; the text "0", or one without leading digits, gives 0 and shows it.
bool ShowLastUserName(const registry::Registry& machine)
{
    const Result<registry::RegistryValue> value = machine.value(kPolicyKey, kPolicyValue);
    if (!value)
        return true;
    // The value is read as text, whatever its type.
    QString text;
    if (value->type == registry::ValueType::Dword) {
        text = QString::number(value->asDword());
    } else {
        text = QString::fromUtf8(value->data.data(), qsizetype(value->data.size()));
    }
    return leadingNumber(text.left(259)) == 0;
}

CLogonDlg::CLogonDlg(QWidget* parent, LogonServices services, LogonOptions options)
    : CBaseDialog(IDD, parent, nullptr)
    , m_services(std::move(services))
    , m_options(std::move(options))
{
    m_messages.On(shell::RegisteredMessage::Start, &CLogonDlg::OnStart);
    // A name given by the caller is kept as it is; the length limit applies only to the name
    // looked up here.
    if (m_services.computerName.isEmpty())
        m_services.computerName = connections::CAuthSvrClient::LocalComputerName().left(kMaxComputerName);
    DisableGeometrySave();
    DisableGeometryRestore();
    HideSizeGrip();
    SetResizable(false);

    m_userName = QStringLiteral("System");
    const QString localAddress = firstIpv4Address();
    const QString defaultPort = QString::number(kDefaultPort);
    m_showLastUser = ShowLastUserName(m_services.machine);
    // The "System" set above is the fallback when no name is remembered. Under the hiding policy
    // the remembered name isn't read at all and the field starts empty.
    m_userName = m_showLastUser ? m_services.settings.GetString(kUserNameSetting, m_userName) : QString();
    m_serverAddress = m_services.settings.GetString(kAddressSetting, localAddress);
    m_serverPort = m_services.settings.GetString(kPortSetting, defaultPort);
    // The command line comes last, so it wins over remembered values. A name given there is shown
    // even when the policy hides the last user.
    if (m_options.hasUserName)
        m_userName = m_options.userName;
    if (m_options.hasServerAddress)
        m_serverAddress = m_options.serverAddress;
    if (m_options.hasServerPort)
        m_serverPort = m_options.serverPort;

    setWindowTitle(CVersionInfo().GetProductName());
    auto* layout = new QGridLayout(this);
    auto* picture = new shell::CLoginPictureStatic(this, m_services.programFolder);
    SetControlId(picture, IDC_PICTURE);
    picture->setMinimumSize(96, 96);
    layout->addWidget(picture, 0, 0, 3, 1);

    auto* profile = new QGroupBox(QStringLiteral("Profile"), this);
    auto* profileLayout = new QGridLayout(profile);
    m_userEdit = new QLineEdit(profile);
    SetControlId(m_userEdit, IDC_USER_NAME);
    m_passwordEdit = new QLineEdit(profile);
    SetControlId(m_passwordEdit, IDC_PASSWORD);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(QStringLiteral("&Username:"), profile);
    // The buddy makes the label's underlined letter move the focus to the field.
    userLabel->setBuddy(m_userEdit);
    auto* passwordLabel = new QLabel(QStringLiteral("&Password:"), profile);
    passwordLabel->setBuddy(m_passwordEdit);
    profileLayout->addWidget(userLabel, 0, 0);
    profileLayout->addWidget(m_userEdit, 0, 1);
    profileLayout->addWidget(passwordLabel, 1, 0);
    profileLayout->addWidget(m_passwordEdit, 1, 1);
    layout->addWidget(profile, 0, 1, 1, 2);

    auto* serverBox = new QGroupBox(QStringLiteral("Authorization Server"), this);
    auto* serverLayout = new QHBoxLayout(serverBox);
    m_server = new QLabel(serverBox);
    SetControlId(m_server, IDC_SERVER);
    // The address and port may come from settings or the command line; plain text shows them
    // literally instead of letting QLabel interpret markup in them.
    m_server->setTextFormat(Qt::PlainText);
    auto* select = new QPushButton(QStringLiteral("&Select..."), serverBox);
    SetControlId(select, IDC_SELECT);
    serverLayout->addWidget(m_server, 1);
    serverLayout->addWidget(select);
    layout->addWidget(serverBox, 1, 1, 1, 2);

    auto* marks = new QHBoxLayout;
    marks->addWidget(progressMark(this, IDC_CONNECTED_MARK, QStyle::SP_DriveNetIcon));
    marks->addWidget(progressMark(this, IDC_SECURED_MARK, QStyle::SP_VistaShield));
    marks->addWidget(progressMark(this, IDC_REGISTERED_MARK, QStyle::SP_DialogApplyButton));
    auto* flag = new QPushButton(QStringLiteral("Flag"), this);
    SetControlId(flag, IDC_FLAG);
    flag->setVisible(m_services.showFlag);
    marks->addWidget(flag);
    marks->addStretch(1);
    layout->addLayout(marks, 2, 1, 1, 2);

    m_status = new QLabel(QStringLiteral("Status..."), this);
    SetControlId(m_status, IDC_STATUS);
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status, 3, 0, 1, 3);

    m_logon = new QPushButton(QStringLiteral("Logon"), this);
    SetControlId(m_logon, IDOK);
    m_logon->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, IDCANCEL);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_logon);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 4, 0, 1, 3);

    connect(m_logon, &QPushButton::clicked, this, &CLogonDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CLogonDlg::reject);
    connect(select, &QPushButton::clicked, this, &CLogonDlg::OnSelect);
    // Each edit re-evaluates the Logon button, so it can't stay enabled after the user name has
    // been emptied.
    connect(m_userEdit, &QLineEdit::textChanged, this, &CLogonDlg::UpdateLogonButton);
    connect(m_passwordEdit, &QLineEdit::textChanged, this, &CLogonDlg::UpdateLogonButton);
}

CLogonDlg::~CLogonDlg() = default;

void CLogonDlg::OnInitDialog()
{
    // A user name and password from the command line start the logon without a click. A password
    // given without a user name isn't taken over. Automatic logons clear m_remember, so they leave
    // the remembered user and server of interactive logons untouched.
    if (m_options.hasPassword && m_options.hasUserName) {
        m_password = m_options.password;
        m_userName = m_options.userName;
        m_autoLogon = true;
        m_remember = false;
    } else if (!m_options.userName.isEmpty() && (m_options.become || m_options.becomeStandard)
        && !m_options.ticketLauncher.isEmpty()) {
        m_userName = m_options.userName;
        m_autoLogon = true;
        // Trust is provisional here: for "-b" DoLogon still checks the launcher's privilege and
        // may withdraw it.
        m_trusted = true;
        m_remember = false;
    }
    // The base class fixes the places of the controls: the server text keeps
    // room for the address it may become, with its port.
    const QString port = m_serverPort.size() > 5 ? m_serverPort : QStringLiteral("65535");
    int room = 0;
    for (const QString& address : { m_serverAddress, m_services.computerName, QStringLiteral("255.255.255.255") })
        room = std::max(
            room, m_server->fontMetrics().horizontalAdvance(QStringLiteral("Computer=%1, Port=%2").arg(address, port)));
    // Must be set before the base class's OnInitDialog, which fixes the places of the controls.
    m_server->setMinimumWidth(room);
    CBaseDialog::OnInitDialog();
    SetMarks(false, false, false);
    UpdateServerText();
    const CVersionInfo version;
    m_statusText = QStringLiteral("%1 %2").arg(version.GetVersionText(), version.GetSpecialBuild());
    m_status->setText(m_statusText);
    setWindowIcon(LargeApplicationIcon());
    m_userEdit->setText(m_userName);
    m_passwordEdit->setText(m_password);
    // Needed even though textChanged is connected: setting a text equal to the present one, such
    // as an empty name, emits no signal.
    UpdateLogonButton();
    if (m_userName.isEmpty())
        m_userEdit->setFocus();
    else
        m_passwordEdit->setFocus();
}

void CLogonDlg::showEvent(QShowEvent* event)
{
    CBaseDialog::showEvent(event);
    if (!m_autoLogon)
        return;
    // Cleared before posting, so hiding and showing the dialog again doesn't start a second
    // automatic logon.
    m_autoLogon = false;
    repaint();
    // Posted rather than called, so showEvent returns before the logon begins with its pauses and
    // boxes; the repaint above has already drawn the dialog.
    QCoreApplication::postEvent(
        this, new shell::RegisteredMessageEvent(shell::MessageRegistry::type(shell::RegisteredMessage::Start), 0, 0));
}

void CLogonDlg::OnStart(qint64, qint64)
{
    // The click goes through the button's signal to accept, just as the user's would. With the
    // button disabled, for instance because the port is empty, the dialog simply stays open for
    // input.
    if (m_logon->isEnabled())
        m_logon->click();
}

void CLogonDlg::UpdateServerText()
{
    m_server->setText(QStringLiteral("Computer=%1, Port=%2").arg(m_serverAddress, m_serverPort));
    UpdateLogonButton();
}

void CLogonDlg::UpdateLogonButton()
{
    // An empty password doesn't disable the button; a user name of blanks does. The address and
    // port are tested untrimmed here, and DoLogon trims them and checks the port.
    m_logon->setEnabled(!m_loggingOn && !m_userEdit->text().trimmed().isEmpty() && !m_serverAddress.isEmpty()
        && !m_serverPort.isEmpty());
}

void CLogonDlg::SetMarks(bool connected, bool secured, bool registered)
{
    GetDlgItem(IDC_CONNECTED_MARK)->setEnabled(connected);
    GetDlgItem(IDC_SECURED_MARK)->setEnabled(secured);
    GetDlgItem(IDC_REGISTERED_MARK)->setEnabled(registered);
}

void CLogonDlg::OnSelect()
{
    CAuthSvrListDlg list(this, m_services.settings, m_serverAddress, m_serverPort);
    // A cancelled list leaves the address and port as they were.
    if (list.DoModal() != QDialog::Accepted)
        return;
    m_serverAddress = list.GetAddress();
    m_serverPort = list.GetPort();
    UpdateServerText();
}

void CLogonDlg::Pause(int milliseconds)
{
    // The status stays readable while the windows keep painting; the user's
    // clicks wait until the logon has finished.
    QEventLoop loop;
    // The timer ends the local loop. A pause of 0 still lets pending events other than user input
    // be processed.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void CLogonDlg::SetStatusText(const QString& text, int pauseMs)
{
    // Kept beside the label so that accept can put an earlier status back and DoLogon can quote
    // the failed step in its box.
    m_statusText = text;
    m_status->setText(text);
    // Painted at once, because the caller may go straight on to a call that holds up the event
    // loop.
    m_status->repaint();
    Pause(pauseMs);
}

void CLogonDlg::ShowLogonError(const QString& text, const QString& caption, bool information)
{
    // An unattended failure is written to the event log before the box appears, so the entry
    // exists even while nobody is there to close the box. It names the user and server from the
    // members, which DoLogon has by then set from the fields.
    if (m_options.unattended) {
        const QStringList lines { QStringLiteral("Tarnwell Unattended Mode Login Failure"),
            QStringLiteral("Tarnwell Username .......: %1").arg(m_userName),
            QStringLiteral("Tarnwell Auth Server ....: %1:%2").arg(m_serverAddress, m_serverPort),
            QStringLiteral("Tarnwell Session ........: %1").arg(m_options.session), QString(),
            QStringLiteral("---  %1  ---").arg(caption), text };
        tools::CEventLogWriter(m_services.eventLog)
            .Report(tools::EventType::Error, 3, 7, lines.join(QLatin1Char('\n')));
    }
    if (information)
        m_services.messageBoxes.showInformation(caption, text);
    else
        m_services.messageBoxes.showError(caption, text);
}

void CLogonDlg::ClearPassword()
{
    // Both copies have to go: DoLogon reads the field again at the next attempt, while GetPassword
    // returns the member.
    m_password.clear();
    m_passwordEdit->clear();
}

void CLogonDlg::accept()
{
    // accept can be reached without a click on the button, so the button's condition is tested
    // again here.
    if (m_loggingOn || !m_logon->isEnabled())
        return;
    // Set before the first pause, whose event loop could otherwise let a second logon or a reject
    // in. UpdateLogonButton reads the flag, so it is called after each change of it.
    m_loggingOn = true;
    UpdateLogonButton();
    bool loggedOn = false;
    {
        const ui::CBusyCursor busy;
        SetMarks(false, false, false);
        const QString typed = m_serverAddress;
        m_serverAddress = m_serverAddress.toLower().trimmed();
        // Loopback names are replaced by the computer's own name, which is then connected to,
        // shown and remembered. " LocalHost " is lowered and trimmed to "localhost" and so matches
        // too; the message still quotes the address as it was typed.
        if (m_serverAddress == QLatin1String("localhost") || m_serverAddress == QLatin1String("127.0.0.1")) {
            const QString previous = m_statusText;
            SetStatusText(QStringLiteral("Changed %1 to %2").arg(typed, m_services.computerName), kChangedAddressMs);
            // The notice is temporary: the status that stood before it comes back after the pause.
            m_statusText = previous;
            m_status->setText(previous);
            m_serverAddress = m_services.computerName;
        }
        UpdateServerText();
        loggedOn = DoLogon();
    }
    m_loggingOn = false;
    UpdateLogonButton();
    if (!loggedOn) {
        // The marks may have been lit up to the stage that failed; the next attempt starts with
        // all of them off.
        SetMarks(false, false, false);
        m_passwordEdit->setFocus();
        return;
    }
    if (m_remember) {
        // Written only after a successful logon. Under the hiding policy an empty name is stored,
        // which also wipes a name remembered earlier.
        m_services.settings.SetString(kUserNameSetting, m_showLastUser ? m_userName : QString());
        m_services.settings.SetString(kAddressSetting, m_serverAddress);
        m_services.settings.SetString(kPortSetting, m_serverPort);
    }
    CBaseDialog::accept();
}

void CLogonDlg::reject()
{
    // Cancelling is ignored while the sequence runs, since DoLogon is still working on this dialog
    // further up the stack.
    if (m_loggingOn)
        return;
    m_cancelled = true;
    CBaseDialog::reject();
}

bool CLogonDlg::DoLogon()
{
    m_userName = m_userEdit->text().trimmed();
    // The password is taken whole: the password change stores blanks around
    // a new password as part of it, so one trimmed here could never log on.
    m_password = m_passwordEdit->text();
    m_serverAddress = m_serverAddress.trimmed();
    m_serverPort = m_serverPort.trimmed();
    connections::CAuthSvrClient& client = m_services.client;

    // Checked before any connection is tried; text that isn't a valid port leaves the optional
    // empty.
    const std::optional<std::uint16_t> port = connections::ValidPortText(m_serverPort);
    if (!port) {
        const QString refusal
            = QStringLiteral("\"%1\" is not a valid port number: give a number from 1 to 65535.").arg(m_serverPort);
        SetStatusText(refusal, 0);
        ShowLogonError(refusal, QStringLiteral("Error"));
        return false;
    }
    SetStatusText(
        QStringLiteral("Connecting to %1 port %2...").arg(m_serverAddress, QString::number(*port)), kStatusPauseMs);
    QString error;
    if (!client.Connect(m_serverAddress, m_serverPort, error)) {
        // Taken before the error replaces it, so the box shows both the step, "Connecting to ...",
        // and the reason it failed.
        const QString status = m_statusText;
        m_statusText = error;
        m_status->setText(error);
        ShowLogonError(status + QStringLiteral("\n") + QStringLiteral(" \n") + error, QStringLiteral("Error"));
        return false;
    }
    GetDlgItem(IDC_CONNECTED_MARK)->setEnabled(true);
    SetStatusText(QStringLiteral("Establishing secure connection..."), kStatusPauseMs);
    if (!client.SecureLink(error)) {
        ShowLogonError(error, QStringLiteral("Secure Link"));
        return false;
    }
    GetDlgItem(IDC_SECURED_MARK)->setEnabled(true);
    QStringList lines;
    // A server that answers with an empty list is refused like one whose file can't be read, since
    // no user could be validated against it.
    if (!client.ReadAccountsFile(lines, error) || lines.isEmpty()) {
        ShowLogonError(QStringLiteral("This is not a valid Tarnwell Authorization Server - \n")
                + QStringLiteral("there are no Tarnwell accounts available.\n \n")
                + QStringLiteral("Check the address and port number (usually 7250)."),
            QStringLiteral("Error"));
        return false;
    }
    CUserAccounts accounts(m_services.definitions);
    accounts.ParseLines(nullptr, lines);
    // Has to stand between reading the accounts, which it searches, and ValidateUser and
    // CheckAccount, which both depend on m_trusted. A launcher without the privilege doesn't end
    // the logon: it goes on as an ordinary one with the password from the field. "-sb" alone skips
    // this test.
    if (m_trusted && m_options.become && !LauncherMayBecome(accounts))
        m_trusted = false;

    const QString validating = QStringLiteral("Validating username and password...");
    SetStatusText(validating, kStatusPauseMs);
    if (!client.ValidateUser(m_userName, m_password, !m_trusted, m_profileName, error)) {
        m_statusText = error;
        m_status->setText(error);
        ShowLogonError(validating + QStringLiteral("\n") + QStringLiteral(" \n") + error, QStringLiteral("Error"));
        // Cleared only after the box, so the user returns to an empty password field. The failures
        // before this point keep the password for another try.
        ClearPassword();
        const QString exempt
            = InstalledText(m_services.machine, kLockoutExemptName, QString::fromLatin1(kDefaultLockoutExempt));
        // Another console may have saved the accounts since they were read:
        // the failure is counted on the accounts as they now stand.
        CUserAccounts current(m_services.definitions);
        QString saveError;
        // The exempt account is compared without regard to case and its failures aren't counted.
        // When the accounts can't be loaded nothing is counted either; the logon is refused in
        // both cases.
        if (m_userName.compare(exempt, Qt::CaseInsensitive) != 0 && current.Load(nullptr, saveError)) {
            if (const CUserAccount* found = current.FindAccount(m_userName); found != nullptr) {
                // FindAccount gives a const account, so the count is raised on a copy that Replace
                // puts back into the list before Save.
                CUserAccount counted = *found;
                counted.CountFailedLogon(m_services.clock.now().toSecsSinceEpoch());
                current.Replace(m_userName, counted);
                current.Save(saveError);
            }
        }
        return false;
    }
    return CheckAccount(accounts);
}

bool CLogonDlg::CheckAccount(CUserAccounts& accounts)
{
    const CUserAccount* found = accounts.FindAccount(m_userName);
    if (found == nullptr)
        return false;
    // A copy of the account as read at the start of this logon. The checks below all use it, even
    // after a password change has saved newer data.
    const CUserAccount account = *found;
    // The account is found whatever the case of the name typed; the session
    // goes on under the account's own name, which the definitions' user
    // lines and owners name exactly.
    m_userName = account.GetUserName();
    const std::int64_t now = m_services.clock.now().toSecsSinceEpoch();
    // A trusted logon skips the disabled, locked and expired checks, but not the connection limit
    // below.
    if (!m_trusted) {
        if (account.GetDisabled()) {
            ShowLogonError(
                QStringLiteral("Account is disabled - contact your System Administrator."), QStringLiteral("Error"));
            ClearPassword();
            return false;
        }
        if (account.IsLockedOut(now)) {
            ShowLogonError(
                QStringLiteral("Account is locked - contact your System Administrator."), QStringLiteral("Error"));
            ClearPassword();
            return false;
        }
        if (account.IsPasswordExpired(now)) {
            // Shown as information, because an expired password can be put right on the spot: a
            // successful change lets this same logon go on, a cancelled one ends it.
            ShowLogonError(QStringLiteral("Your password has expired."), QStringLiteral("Password"), true);
            m_services.session.SetUserName(m_userName);
            int outcome = QDialog::Rejected;
            {
                const ui::CBusyCursor busy;
                CChangePasswordDlg change(
                    this, m_services.definitions, m_services.client, m_userName, m_services.messageBoxes);
                outcome = change.exec();
            }
            if (outcome != QDialog::Accepted) {
                ClearPassword();
                return false;
            }
        }
    }
    // A limit of 0 means no limit and must not reach CheckConnectionLimit, which would refuse
    // every user there because no count is below 0.
    if (account.GetConnectionLimit() != 0 && !CheckConnectionLimit(m_userName, account.GetConnectionLimit()))
        return false;

    // Done after the last check that can refuse, so a refused logon isn't registered with the
    // server.
    m_services.client.RegisterUser(m_userName, m_services.computerName);
    GetDlgItem(IDC_REGISTERED_MARK)->setEnabled(true);
    // With no failures on the account as first read, the accounts are neither loaded again nor
    // saved.
    if (account.GetFailedLogons() != 0) {
        // The password change may have saved the account meanwhile: clear
        // the count on the list as it now stands.
        CUserAccounts current(m_services.definitions);
        QString error;
        if (current.Load(nullptr, error)) {
            if (const CUserAccount* stored = current.FindAccount(m_userName); stored != nullptr) {
                CUserAccount cleared = *stored;
                cleared.ClearFailedLogons();
                current.Replace(m_userName, cleared);
                current.Save(error);
            }
        }
    }
    return true;
}

bool CLogonDlg::CheckConnectionLimit(const QString& user, quint32 limit)
{
    QStringList addresses;
    QStringList computers;
    QStringList users;
    m_services.client.GetUsers(addresses, computers, users);
    quint32 count = 0;
    qsizetype first = -1;
    // The three lists run in parallel: entry i of each belongs to the same session. With a limit
    // of 3, two sessions of the user pass and a third existing one refuses the logon.
    for (qsizetype i = 0; i < users.size(); ++i) {
        if (users[i].compare(user, Qt::CaseInsensitive) != 0)
            continue;
        if (first < 0)
            first = i;
        ++count;
        // One match already reaches a limit of 1, and its index is all the message needs.
        if (limit == 1)
            break;
    }
    if (count < limit)
        return true;
    if (limit == 1) {
        // value() gives an empty text if the address or computer list is shorter than the user
        // list.
        ShowLogonError(QStringLiteral("User \"%1\" is already logged on from %2 (%3).")
                           .arg(user, computers.value(first), addresses.value(first)),
            QStringLiteral("Error"));
    } else {
        ShowLogonError(
            QStringLiteral("User \"%1\" is already logged in from %2 stations.").arg(user, QString::number(limit)),
            QStringLiteral("Error"));
    }
    return false;
}

bool CLogonDlg::LauncherMayBecome(const CUserAccounts& accounts)
{
    const CUserAccount* launcher = accounts.FindAccount(m_options.ticketLauncher);
    // A mirror account holds the privileges of the account it mirrors.
    if (launcher != nullptr && launcher->IsMirror())
        launcher = accounts.FindAccount(launcher->GetBaseAccount());
    if (launcher == nullptr)
        return false;
    CAccessProfile profile;
    QString error;
    // A profile that can't be fetched counts as lacking the privilege, so the logon falls back to
    // the full checks without a box of its own.
    if (!m_services.client.GetProfile(launcher->GetProfile(), profile, error))
        return false;
    CMasterProfile master;
    master.Load(m_services.definitions);
    // The master profile is applied before the question is asked, so the answer takes its settings
    // into account and not just the launcher's own profile.
    master.ApplyTo(profile);
    return profile.HasPrivilege(static_cast<int>(shell::Privilege::BecomeUserFullPrivileges));
}

} // namespace tw::access
