/*
 * Edits one name and its numbers in two text fields. The field texts drive whether OK can be
 * pressed, and pressing it copies them into members, which the getters return, before the
 * characters of the number are checked. A refused number shows a message and leaves the dialog
 * open for correction.
 */
#include "console/alarms/sms/ui/CGsmAddressDlg.h"

#include "console/alarms/sms/CSmsNotifier.h"

#include "console/core/MessageBoxPresenter.h"
#include "console/ui/OkCancelButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::alarms {

CGsmAddressDlg::CGsmAddressDlg(QWidget* parent, const QString& name, const QString& number, MessageBoxPresenter& boxes)
    : CBaseDialog(IDD, parent, nullptr)
    , m_boxes(boxes)
    , m_name(new QLineEdit(name, this))
    , m_number(new QLineEdit(number, this))
    , m_nameText(name)
    , m_numberText(number)
{
    setWindowTitle(QStringLiteral("GSM Address"));
    SetResizable(false);
    SetControlId(m_name, IDC_NAME);
    SetControlId(m_number, IDC_NUMBER);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Name:"), m_name);
    fields->addRow(QStringLiteral("Number:"), m_number);
    auto* hint = new QLabel(QStringLiteral("Separate several numbers with a semicolon, for example:\n"
                                           "+441234567890;+491234567890"),
        this);
    QDialogButtonBox* buttons = ui::AddOkCancelButtons(this);
    // updateOk uses this pointer unchecked, so it must be set before the first call below.
    m_ok = qobject_cast<QPushButton*>(GetDlgItem(IDOK));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(hint);
    layout->addWidget(buttons);

    // The starting texts were set before these connections, so no signal reports them; the direct
    // call to updateOk sets the first state of OK.
    connect(m_name, &QLineEdit::textChanged, this, &CGsmAddressDlg::updateOk);
    connect(m_number, &QLineEdit::textChanged, this, &CGsmAddressDlg::updateOk);
    updateOk();
}

void CGsmAddressDlg::updateOk()
{
    m_ok->setEnabled(!m_name->text().isEmpty() && !m_number->text().isEmpty());
}

void CGsmAddressDlg::accept()
{
    m_nameText = m_name->text();
    m_numberText = m_number->text();
    // Returning without the base accept is what keeps the dialog open.
    if (!CSmsNotifier::IsValidNumber(m_numberText)) {
        m_boxes.showError(QStringLiteral("Invalid Number"),
            QStringLiteral("Invalid number - a number may only contain +, 0 to 9 and ;."));
        return;
    }
    CBaseDialog::accept();
}

} // namespace tw::alarms
