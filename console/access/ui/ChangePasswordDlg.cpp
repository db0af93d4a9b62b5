/*
 * Builds the password form and, on OK, hands the three entered texts to ChangeOwnPassword, then
 * shows the caption and text of its outcome; only a successful change reaches the base class's
 * accept.
 */
#include "console/access/ui/ChangePasswordDlg.h"

#include "console/access/PasswordChange.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/OkCancelButtons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace tw::access {

CChangePasswordDlg::CChangePasswordDlg(QWidget* parent, definitions::CDefinitionServices& services,
    connections::CAuthSvrClient& client, const QString& user, MessageBoxPresenter& messageBoxes)
    : CBaseDialog(kTemplateId, parent, nullptr)
    , m_services(services)
    , m_client(client)
    , m_user(user)
    , m_messageBoxes(messageBoxes)
{
    setWindowTitle(QStringLiteral("Change Password"));
    HideSizeGrip();
    SetResizable(false);
    // The layout has to be on the dialog first: AddPassword and the button row fetch it back
    // through layout() and cast it without a check.
    new QFormLayout(this);
    AddPassword(IDC_OLD_PASSWORD, QStringLiteral("&Old password:"));
    AddPassword(IDC_NEW_PASSWORD, QStringLiteral("&New password:"));
    AddPassword(IDC_CONFIRMATION, QStringLiteral("&Confirm new password:"));
    static_cast<QFormLayout*>(layout())->addRow(ui::AddOkCancelButtons(this));
}

QLineEdit* CChangePasswordDlg::AddPassword(int id, const QString& label)
{
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    edit->setEchoMode(QLineEdit::Password);
    static_cast<QFormLayout*>(layout())->addRow(label, edit);
    return edit;
}

void CChangePasswordDlg::accept()
{
    // The cast relies on AddPassword having given each of these ids to a QLineEdit.
    const auto text = [this](int id) { return static_cast<QLineEdit*>(GetDlgItem(id))->text(); };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const PasswordChangeOutcome outcome = ChangeOwnPassword(
        m_services, m_client, m_user, text(IDC_OLD_PASSWORD), text(IDC_NEW_PASSWORD), text(IDC_CONFIRMATION));
    // Restored before either box appears, so the user doesn't answer it under the wait cursor;
    // each override needs its own restore.
    QApplication::restoreOverrideCursor();
    if (!outcome.changed) {
        m_messageBoxes.showError(outcome.caption, outcome.text);
        return;
    }
    m_messageBoxes.showInformation(outcome.caption, outcome.text);
    CBaseDialog::accept();
}

} // namespace tw::access
