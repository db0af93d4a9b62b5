/*
 * Holds the console behind a password prompt. The constructor lays out the controls, OnInitDialog
 * puts the product and user name in the caption, and accept hands the typed text to the
 * authorization client. Since reject and closeEvent are overridden to do nothing, the base class's
 * accept, reached after a successful validation, is the way this code ends the dialog. A refusal
 * leaves it open with its caption restored.
 */
#include "console/guiservices/CLockProgramDlg.h"

#include "console/base/Clock.h"
#include "console/connections/AuthSvrClient.h"
#include "console/core/MessageBoxPresenter.h"
#include "console/core/VersionInfo.h"
#include "console/ui/BusyState.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tw {

CLockProgramDlg::CLockProgramDlg(QWidget* mainWindow, connections::CAuthSvrClient& client, const QString& userName,
    const Clock& clock, MessageBoxPresenter& messageBoxes)
    : CBaseDialog(IDD, mainWindow, nullptr)
    , m_client(client)
    , m_userName(userName)
    , m_messageBoxes(messageBoxes)
    , m_password(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("Title..."));
    SetResizable(false);
    HideSizeGrip();
    // Shows as twelve password characters that are not the user's password.
    const qint64 now = clock.now().toMSecsSinceEpoch();
    // The zero padding keeps the length at twelve: 1700000000123 ms splits into 1700000000 s and
    // 123 ms, giving "6553F100" and "007B". The largest remainder, 999, is 3E7 and fits the four
    // digits.
    m_password->setText(QStringLiteral("%1%2")
                            .arg(quint32(now / 1000), 8, 16, QLatin1Char('0'))
                            .arg(quint32(now % 1000), 4, 16, QLatin1Char('0'))
                            .toUpper());
    SetControlId(m_password, IDC_PASSWORD);
    m_password->setEchoMode(QLineEdit::Password);

    auto* picture = new QLabel(this);
    picture->setPixmap(LargeApplicationIcon());
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("This program is locked!\n \nEnter your KOR password to continue..."), this);
    text->setTextFormat(Qt::PlainText);
    // The text asks for the password: it names the field for a screen reader.
    text->setBuddy(m_password);
    auto* proceed = new QPushButton(QStringLiteral("Continue"), this);
    SetControlId(proceed, IDOK);
    proceed->setDefault(true);
    auto* show = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarMaxButton), QStringLiteral("&Show"), this);
    SetControlId(show, IDC_SHOW);
    auto* hide = new QPushButton(style()->standardIcon(QStyle::SP_TitleBarMinButton), QStringLiteral("&Hide"), this);
    SetControlId(hide, IDC_HIDE);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(text);
    layout->addWidget(m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(show);
    buttons->addWidget(hide);
    buttons->addStretch();
    buttons->addWidget(proceed);
    layout->addLayout(buttons);

    connect(proceed, &QPushButton::clicked, this, &CLockProgramDlg::accept);
    connect(show, &QPushButton::clicked, this, &CLockProgramDlg::OnShowMainWindow);
    connect(hide, &QPushButton::clicked, this, &CLockProgramDlg::OnHideMainWindow);
}

void CLockProgramDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowIcon(LargeApplicationIcon());
    setWindowTitle(QStringLiteral("%1 (%2)").arg(CVersionInfo().GetProductName(), m_userName));
}

void CLockProgramDlg::accept()
{
    // Saved first, because the progress caption set below overwrites it and a refusal must bring
    // it back.
    const QString caption = windowTitle();
    QString profile;
    QString error;
    bool accepted = false;
    {
        // The inner block ends the busy cursor's life before the error box can open.
        const ui::CBusyCursor busy;
        setWindowTitle(QStringLiteral("Validating password..."));
        accepted = m_client.ValidateUser(m_userName, m_password->text(), true, profile, error);
    }
    if (accepted) {
        CBaseDialog::accept();
        return;
    }
    m_messageBoxes.showError(QStringLiteral("Error"), QStringLiteral("Error validating password.\n \n") + error);
    setWindowTitle(caption);
}

void CLockProgramDlg::reject() { }

// Ignoring the event keeps the window open; accepting it would let the window close without a
// validated password.
void CLockProgramDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void CLockProgramDlg::OnShowMainWindow()
{
    // window() climbs from the parent to its top-level window, so the parent may be a nested
    // widget. Without a parent there is nothing to show.
    if (parentWidget() != nullptr)
        parentWidget()->window()->showMaximized();
}

void CLockProgramDlg::OnHideMainWindow()
{
    if (parentWidget() != nullptr)
        parentWidget()->window()->showMinimized();
    // Minimising the main window can take the dialogs it owns off the screen with it, so the
    // dialog is shown and raised again afterwards.
    show();
    raise();
}

} // namespace tw
