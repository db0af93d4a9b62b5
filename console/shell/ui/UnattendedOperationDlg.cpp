/*
 * Builds a form for running the console as an autostart service and checks its entries before
 * handing them to m_service, which installs, removes, starts and stops the service. The
 * constructor makes and connects the controls; OnInitDialog then fills them and reads the
 * installed state. m_service reports through a callback that adds rows to the status list, so an
 * operation clears that list before it starts. The start button's text follows the running state
 * that m_service gives.
 */
#include "console/shell/ui/UnattendedOperationDlg.h"

#include "console/connections/AuthSvrSocket.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/ui/BusyState.h"
#include "console/ui/NumberedResources.h"
#include "platform/service/ServiceControl.h"
#include "platform/syscolors/SysColors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <utility>

namespace tw::shell {
namespace {

// A label whose "&" marks the mnemonic of `buddy`, which takes the focus.
QLabel* label(const QString& text, QWidget* parent, QWidget* buddy = nullptr)
{
    auto* result = new QLabel(text, parent);
    // Rules out Qt's automatic guess, which would treat a text holding tags as rich text.
    result->setTextFormat(Qt::PlainText);
    result->setBuddy(buddy);
    return result;
}

QColor classic(int index)
{
    const syscolors::Rgb rgb = syscolors::sysColor(index);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A level other than the error and the options line gets the tick. A bitmap that can't be read
// gives an empty icon, so the row still appears, just without a picture.
QIcon levelIcon(int level)
{
    const int bitmap = level == AutostartService::kError ? ui::IDB_CROSS
        : level == AutostartService::kOptionsLine        ? ui::IDB_LOG_INFORMATION
                                                         : ui::IDB_TICK_DARK;
    QImage image = QImage::fromData(ui::LoadBitmapResource(bitmap), "BMP");
    if (image.isNull())
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    // Pixels of exactly this magenta become transparent; a near shade would stay visible.
    pixmap.setMask(pixmap.createMaskFromColor(QColor(255, 0, 255)));
    return QIcon(pixmap);
}

// The position is the value that values() passes on: 0 for no logging up to 3 for both.
// OnLoggingChange also takes 2 and above as logging to disk, so a new order here would change
// both.
const QStringList kLoggingChoices { QStringLiteral("No logging"), QStringLiteral("Log to KOR Log"),
    QStringLiteral("Log to disk file"), QStringLiteral("Log to both") };

} // namespace

// m_service is made from m_context.setup, and members are initialised in the order of their
// declaration, so m_context has to be declared before m_service. The callback writes to
// m_statusList, which the body makes later: no line may be reported before then.
CUnattendedOperationDlg::CUnattendedOperationDlg(
    QWidget* parent, SettingsStore* localStore, MessageBoxPresenter& boxes, UnattendedOperationContext context)
    : CBaseDialog(IDD, parent, localStore)
    , m_boxes(boxes)
    , m_context(std::move(context))
    , m_service(m_context.setup, [this](int level, const QString& text) { addLine(level, text); })
{
    // The rectangles below are x, y, width and height within this 330 by 290 template. Cancel, for
    // example, starts at 265 and is 58 wide, so it ends at 323 and leaves the same margin of 7 as
    // on the left.
    SetTemplateSize(330, 290);
    m_userName = PlaceControl(new QLineEdit(m_context.userName, this), IDC_USER_NAME, { 84, 7, 80, 12 });
    // Labels placed with id 0 are not looked up again. The three that are greyed together with
    // their field have an id of their own for GetDlgItem.
    PlaceControl(label(QStringLiteral("&Username:"), this, m_userName), 0, { 7, 9, 74, 8 });
    m_password = PlaceControl(new QLineEdit(m_context.password, this), IDC_PASSWORD, { 84, 22, 80, 12 });
    m_password->setEchoMode(QLineEdit::Password);
    PlaceControl(label(QStringLiteral("&Password:"), this, m_password), 0, { 7, 24, 74, 8 });
    m_serverAddress
        = PlaceControl(new QLineEdit(m_context.serverAddress, this), IDC_SERVER_ADDRESS, { 84, 37, 80, 12 });
    PlaceControl(label(QStringLiteral("Auth Svr &Address:"), this, m_serverAddress), 0, { 7, 39, 74, 8 });
    m_serverPort = PlaceControl(new QLineEdit(m_context.serverPort, this), IDC_SERVER_PORT, { 84, 52, 80, 12 });
    PlaceControl(label(QStringLiteral("Auth Svr P&ort:"), this, m_serverPort), 0, { 7, 54, 74, 8 });
    m_session = PlaceControl(new QComboBox(this), IDC_SESSION, { 84, 67, 80, 12 });
    PlaceControl(label(QStringLiteral("&Session:"), this, m_session), 0, { 7, 69, 74, 8 });
    m_lockProgram
        = PlaceControl(new QCheckBox(QStringLiteral("&Lock program"), this), IDC_LOCK_PROGRAM, { 7, 84, 80, 10 });
    m_minimize = PlaceControl(new QCheckBox(QStringLiteral("Start &minimized"), this), IDC_MINIMIZE, { 7, 96, 80, 10 });
    // Both start checked whatever an installed service uses; OnInitDialog takes back just the
    // session.
    m_lockProgram->setChecked(true);
    m_minimize->setChecked(true);

    m_systemAccount = PlaceControl(
        new QRadioButton(QStringLiteral("Local System account"), this), IDC_SYSTEM_ACCOUNT, { 170, 7, 150, 10 });
    m_userAccount = PlaceControl(
        new QRadioButton(QStringLiteral("Windows user account =>"), this), IDC_USER_ACCOUNT, { 170, 19, 150, 10 });
    m_systemAccount->setChecked(true);
    m_accountName = PlaceControl(new QLineEdit(this), IDC_ACCOUNT_NAME, { 234, 33, 89, 12 });
    PlaceControl(label(QStringLiteral("User&name:"), this, m_accountName), IDC_ACCOUNT_NAME_LABEL, { 180, 35, 52, 8 });
    m_accountPassword = PlaceControl(new QLineEdit(this), IDC_ACCOUNT_PASSWORD, { 234, 48, 89, 12 });
    m_accountPassword->setEchoMode(QLineEdit::Password);
    PlaceControl(
        label(QStringLiteral("Pass&word:"), this, m_accountPassword), IDC_ACCOUNT_PASSWORD_LABEL, { 180, 50, 52, 8 });
    PlaceControl(label(QStringLiteral("Scripts:"), this), 0, { 170, 69, 62, 8 });
    m_scriptsLogging = PlaceControl(new QComboBox(this), IDC_SCRIPTS_LOGGING, { 234, 67, 89, 12 });
    PlaceControl(label(QStringLiteral("Received Data:"), this), 0, { 170, 84, 62, 8 });
    m_receivedLogging = PlaceControl(new QComboBox(this), IDC_RECEIVED_LOGGING, { 234, 82, 89, 12 });
    m_logFolder = PlaceControl(new QLineEdit(this), IDC_LOG_FOLDER, { 234, 97, 89, 12 });
    PlaceControl(label(QStringLiteral("Log directory:"), this, m_logFolder), IDC_LOG_FOLDER_LABEL, { 170, 99, 62, 8 });
    // Filling an empty list selects its first row, so both start at "No logging".
    for (QComboBox* list : { m_scriptsLogging, m_receivedLogging })
        list->addItems(kLoggingChoices);

    m_information = PlaceControl(label(QStringLiteral("Press 'Install' ")
                                         + QStringLiteral("to configure KOR so that it starts when your system boots. ")
                                         + QStringLiteral("To test the installation, press 'Test'."),
                                     this),
        IDC_INFORMATION, { 7, 112, 316, 19 });
    m_information->setWordWrap(true);
    m_statusList = PlaceControl(new QTreeWidget(this), IDC_STATUS_LIST, { 7, 134, 316, 130 });
    // The list of what Install and Test did has no label.
    m_statusList->setAccessibleName(QStringLiteral("Status"));

    struct Button {
        int id;
        const char* text;
        int x;
    };
    for (const Button& button : { Button { IDC_INSTALL, "&Install", 7 }, Button { IDC_DEINSTALL, "&Deinstall", 71 },
             Button { IDC_START_TEST, "Start / &Test", 135 }, Button { IDC_STATUS_BUTTON, "&Status", 199 },
             Button { IDCANCEL, "Cancel", 265 } }) {
        // No button is the default: Enter in a field would otherwise press
        // the first of them, "&Install".
        auto* made = PlaceControl(
            new QPushButton(QString::fromLatin1(button.text), this), button.id, { button.x, 270, 58, 14 });
        made->setAutoDefault(false);
    }
    // The casts here and below are unchecked. They hold because the loop above has already placed
    // push buttons under these ids.
    m_startTest = static_cast<QPushButton*>(GetDlgItem(IDC_START_TEST));
    connect(static_cast<QPushButton*>(GetDlgItem(IDC_INSTALL)), &QPushButton::clicked, this,
        &CUnattendedOperationDlg::OnInstall);
    connect(static_cast<QPushButton*>(GetDlgItem(IDC_DEINSTALL)), &QPushButton::clicked, this,
        &CUnattendedOperationDlg::OnDeinstall);
    connect(m_startTest, &QPushButton::clicked, this, &CUnattendedOperationDlg::OnStartTest);
    connect(static_cast<QPushButton*>(GetDlgItem(IDC_STATUS_BUTTON)), &QPushButton::clicked, this,
        &CUnattendedOperationDlg::OnStatus);
    connect(
        static_cast<QPushButton*>(GetDlgItem(IDCANCEL)), &QPushButton::clicked, this, &CUnattendedOperationDlg::reject);
    // One signal is enough for the pair: the radio buttons exclude each other, so choosing either
    // one toggles this one.
    connect(m_systemAccount, &QRadioButton::toggled, this, &CUnattendedOperationDlg::OnAccountChoice);
    connect(m_scriptsLogging, &QComboBox::currentIndexChanged, this, &CUnattendedOperationDlg::OnLoggingChange);
    connect(m_receivedLogging, &QComboBox::currentIndexChanged, this, &CUnattendedOperationDlg::OnLoggingChange);

    static const ResizeEntry table[] = {
        { IDC_STATUS_LIST, 2, 2, 0, 0 },
        { IDC_INFORMATION, 2, 0, 0, 0 },
        { IDC_INSTALL, 0, 0, 0, 2 },
        { IDC_DEINSTALL, 0, 0, 0, 2 },
        { IDC_START_TEST, 0, 0, 0, 2 },
        { IDC_STATUS_BUTTON, 0, 0, 0, 2 },
        { IDCANCEL, 0, 0, 0, 2 },
    };
    // The count is given by hand and has to match the rows of the table: a row added or removed
    // there needs a new number here.
    SetResizeTable(table, 7);
}

CUnattendedOperationDlg::~CUnattendedOperationDlg() = default;

void CUnattendedOperationDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowTitle(QStringLiteral("Unattended Operation - Configuration"));
    QFont fixed(QStringLiteral("Courier New"), 10);
    // If Courier New is not installed, the hint makes Qt look for another typewriter-like font.
    fixed.setStyleHint(QFont::TypeWriter);
    m_statusList->setFont(fixed);
    m_statusList->setColumnCount(1);
    m_statusList->setHeaderLabels({ QStringLiteral("Status") });
    m_statusList->setRootIsDecorated(false);
    // The column grows with its longest line, so a long report can be scrolled sideways instead of
    // being cut to the width of the list.
    m_statusList->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    QPalette palette = m_information->palette();
    palette.setColor(QPalette::WindowText, classic(syscolors::CaptionText));
    palette.setColor(QPalette::Window, classic(syscolors::InactiveCaption));
    m_information->setPalette(palette);
    // Without this the label would not paint the Window colour set just above.
    m_information->setAutoFillBackground(true);
    // The presets were made before the signals were connected, so both handlers are called by hand
    // once. With the system account and no logging chosen, they grey the account fields and the
    // log folder.
    OnAccountChoice();
    OnLoggingChange();
    SetQuarterScreenHeight(m_scriptsLogging);
    SetQuarterScreenHeight(m_receivedLogging);
    QStringList sessions = m_context.sessions;
    sessions.sort(Qt::CaseInsensitive);
    // The sort works on a copy and leaves the context's list as it was. With no saved sessions one
    // empty row is added, so that row 0 exists; OnInstall refuses it as a missing session.
    m_session->addItems(sessions.isEmpty() ? QStringList { QString() } : sessions);
    m_session->setCurrentIndex(0);

    // Comes after the sessions are added, since the installed session is looked for among those
    // rows. The call also fills the status list and sets the start button's text.
    const QString installed = reportStatus();
    if (!installed.isEmpty()) {
        for (int index = 0; index < m_session->count(); ++index) {
            // The start of a title is enough for a match. The sort puts a shorter title before a
            // longer one that begins with it, so "Main" is met before "Main 2". With no match the
            // first row stays selected.
            if (m_session->itemText(index).startsWith(installed)) {
                m_session->setCurrentIndex(index);
                break;
            }
        }
    }
}

void CUnattendedOperationDlg::OnAccountChoice()
{
    const bool userAccount = m_userAccount->isChecked();
    // The labels are greyed along with their fields. Text already typed is kept, so switching to
    // the system account and back loses nothing.
    for (const int id : { IDC_ACCOUNT_NAME, IDC_ACCOUNT_PASSWORD, IDC_ACCOUNT_NAME_LABEL, IDC_ACCOUNT_PASSWORD_LABEL })
        GetDlgItem(id)->setEnabled(userAccount);
}

void CUnattendedOperationDlg::OnLoggingChange()
{
    // One folder serves both logs, so either list is enough: scripts at 1 (KOR log) and received
    // data at 2 (disk file) enable it, while 1 and 1 leave it greyed.
    const bool toDisk = m_scriptsLogging->currentIndex() >= 2 || m_receivedLogging->currentIndex() >= 2;
    m_logFolder->setEnabled(toDisk);
    GetDlgItem(IDC_LOG_FOLDER_LABEL)->setEnabled(toDisk);
}

// Called by m_service for each line it reports. The list owns the new item and deletes it on
// clear(); the level is kept in the row's user data beside the icon drawn from it.
void CUnattendedOperationDlg::addLine(int level, const QString& text)
{
    auto* item = new QTreeWidgetItem(m_statusList, { text });
    item->setIcon(0, levelIcon(level));
    item->setData(0, Qt::UserRole, level);
}

// Goes before the m_service call whose lines it is to head, because clearing afterwards would drop
// them. clear() removes the rows but keeps the heading.
void CUnattendedOperationDlg::startList(const QString& heading)
{
    m_statusList->setHeaderLabels({ heading });
    m_statusList->clear();
}

void CUnattendedOperationDlg::setStartText(bool running)
{
    // The mnemonic is T in both texts, so the same key works whether the button starts or stops.
    m_startTest->setText(running ? QStringLiteral("S&top") : QStringLiteral("Start / &Test"));
}

// True for a Yes alone; another answer counts as a refusal. Callers make No the default except
// when starting the service.
bool CUnattendedOperationDlg::ask(const QString& title, const QString& text, bool warning, bool yesIsDefault)
{
    const BoxButtons buttons { warning ? BoxButtons::Icon::Warning : BoxButtons::Icon::Question,
        yesIsDefault ? BoxAnswer::Yes : BoxAnswer::No };
    return m_boxes.ask(title, text, buttons) == BoxAnswer::Yes;
}

bool CUnattendedOperationDlg::checkFilled(QLineEdit* field, const char* name)
{
    // The trimmed text is put back into the field, so values(), which reads the fields later, gets
    // it without the outer blanks.
    field->setText(field->text().trimmed());
    if (!field->text().isEmpty())
        return true;
    m_boxes.showError(QStringLiteral("Error"), QStringLiteral("%1 must be specified.").arg(QLatin1String(name)));
    return false;
}

// Reads the form as it stands and checks nothing, so OnInstall has to finish its checks before
// calling it. The account name goes along even when the system account is chosen; userAccount
// tells the two cases apart.
AutostartValues CUnattendedOperationDlg::values() const
{
    AutostartValues values;
    values.userName = m_userName->text();
    values.password = m_password->text();
    values.serverAddress = m_serverAddress->text();
    values.serverPort = m_serverPort->text();
    values.session = m_session->currentText();
    values.lockProgram = m_lockProgram->isChecked();
    values.minimize = m_minimize->isChecked();
    values.userAccount = m_userAccount->isChecked();
    values.accountName = m_accountName->text();
    values.scriptsLogging = m_scriptsLogging->currentIndex();
    values.receivedLogging = m_receivedLogging->currentIndex();
    // The service's console reads the file in a folder of its own, as
    // another account: a relative folder is written as the one it names here.
    const QString logFolder = m_logFolder->text();
    // With C:/KOR as the current folder, "logs" becomes C:/KOR/logs, and an absolute path stays as
    // it is. A blank entry is passed on as typed, because resolving an empty one would give the
    // current folder itself.
    values.logFolder = logFolder.trimmed().isEmpty() ? logFolder : QDir::current().absoluteFilePath(logFolder);
    return values;
}

void CUnattendedOperationDlg::OnInstall()
{
    // Up to the last question nothing is removed or installed, so a return leaves an existing
    // service alone. The chain stops at the first empty field, so one error box appears at a time.
    if (!checkFilled(m_userName, "Username") || !checkFilled(m_serverAddress, "Authorization Server Address")
        || !checkFilled(m_serverPort, "Authorization Server Port"))
        return;
    if (m_session->currentText().trimmed().isEmpty()) {
        m_boxes.showError(QStringLiteral("Error"), QStringLiteral("Session must be specified."));
        return;
    }
    // The account fields are greyed and may be empty for the system account, so they are checked
    // just for a user account.
    if (m_userAccount->isChecked()) {
        if (!checkFilled(m_accountName, "Logon Username"))
            return;
        // The password only has to be there: the service never receives it.
        if (m_accountPassword->text().trimmed().isEmpty()) {
            m_boxes.showError(QStringLiteral("Error"), QStringLiteral("Logon Password must be specified."));
            return;
        }
    }
    // A value line of the options file ends at its first "#": such a value
    // would read back cut off there.
    for (const auto& [value, name] :
        { std::pair(m_userName->text(), "Username"), std::pair(m_serverAddress->text(), "Authorization Server Address"),
            std::pair(m_serverPort->text(), "Authorization Server Port"),
            std::pair(m_session->currentText(), "Session"), std::pair(m_logFolder->text(), "Log directory") }) {
        // The log directory is checked even while it is greyed, since values() passes it on
        // whatever the logging choice is.
        if (value.contains(u'#')) {
            m_boxes.showError(
                QStringLiteral("Error"), QStringLiteral("%1 cannot contain \"#\".").arg(QLatin1String(name)));
            return;
        }
    }
    // The unattended console logs on with this port: one no server can have
    // would fail that logon at every start.
    if (!connections::ValidPortText(m_serverPort->text())) {
        m_boxes.showError(
            QStringLiteral("Error"), QStringLiteral("Authorization Server Port must be a number from 1 to 65535."));
        return;
    }
    // An empty password is questioned only in a Become User session; otherwise it is accepted
    // without a word. No is the default here, so pressing Enter does not carry on by accident.
    if (m_context.becomeUser && m_password->text().isEmpty()
        && !ask(QStringLiteral("Install"),
            QStringLiteral("This KOR session was started using the Become User option.\nAs a result, the Password "
                           "field has not been automatically filled in.\n\nIf the specified account has a password "
                           "set Unattended Mode will\nbe unable to start -- are you sure you want to continue?"),
            true, false))
        return;
    if (!ask(QStringLiteral("Install"), QStringLiteral("Install service 'KOR Autostart' with these values ?"), false,
            false))
        return;
    ui::CBusyCursor busy;
    startList(QStringLiteral("Installing"));
    // An earlier service is removed before the new one is installed, so the values are not mixed
    // with an old installation.
    m_service.Remove();
    // Drops the lines that Remove() reported, so the list shows those of the installation alone.
    m_statusList->clear();
    m_service.Install(values());
    // The account password does not stay in the form after an attempt. Installing again with a
    // user account means typing it again.
    m_accountPassword->clear();
}

void CUnattendedOperationDlg::OnDeinstall()
{
    if (!ask(QStringLiteral("Deinstall"), QStringLiteral("Really deinstall service 'KOR Autostart' ?"), false, false))
        return;
    startList(QStringLiteral("Deinstalling"));
    ui::CBusyCursor busy;
    m_service.Remove();
    // The state is asked for again rather than taken as stopped, so the button still offers Stop
    // if the service is running after the removal.
    setStartText(m_service.IsRunning());
}

// Used both at opening and by the Status button. ReportStatus gives the running state as its
// result and the installed session through its argument; an empty session tells OnInitDialog to
// leave the selection alone.
QString CUnattendedOperationDlg::reportStatus()
{
    startList(QStringLiteral("Installation Status"));
    QString session;
    setStartText(m_service.ReportStatus(session));
    return session;
}

void CUnattendedOperationDlg::OnStatus()
{
    ui::CBusyCursor busy;
    // The returned session is dropped on purpose: asking for the status does not change the
    // session the user has selected.
    reportStatus();
}

void CUnattendedOperationDlg::OnStartTest()
{
    // This one value picks the question, goes into StartOrStop and sets the button's text at the
    // end. Stopping has No as its default answer, starting has Yes.
    bool running = m_service.IsRunning();
    const bool go = running
        ? ask(QStringLiteral("Stop Service"),
            QStringLiteral("The service 'KOR Autostart' will now be stopped.\n\n") + QStringLiteral("Continue ?"),
            false, false)
        : ask(QStringLiteral("Start Service"),
            QStringLiteral("The service 'KOR Autostart' will now be started. KOR will start\n")
                + QStringLiteral("using the session entered on this form.\n \nContinue ?"),
            false, true);
    if (!go)
        return;
    // Disabled until the work and a possible error box are over, so a second click cannot begin
    // another start or stop in between.
    m_startTest->setEnabled(false);
    {
        ui::CBusyCursor busy;
        startList(QStringLiteral("Testing"));
        // An empty text means success. Otherwise it is the message for the box, and the code still
        // goes on to update the button and enable it again.
        if (const QString failure = m_service.StartOrStop(running); !failure.isEmpty())
            m_boxes.showError(QStringLiteral("Error"), failure);
    }
    setStartText(running);
    m_startTest->setEnabled(true);
}

} // namespace tw::shell
