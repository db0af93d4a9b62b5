/*
 * Builds the password policy form in code and moves its values into a private copy of the account.
 * The constructor fills a three-column grid through AddNumber and AddFlag, which give each field
 * the control id that OnNeverExpires and accept later look it up by. The copy changes only in
 * accept, so a cancelled dialog leaves it as it was passed in.
 */
#include "console/access/ui/PasswordOptionsDlg.h"

#include "common/text/DecimalText.h"

#include "console/ui/OkCancelButtons.h"
#include "console/ui/WholeCharacterEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tw::access {
namespace {

// The captions and units of the two age rows: 1024 and 1027 belong to the maximum age, 1025 and
// 1026 to the minimum. They must match the ids the constructor hands to AddNumber, as
// OnNeverExpires uses each looked-up control without a null test.
constexpr int kAgeLabels[] = { 1024, 1025, 1026, 1027 };

} // namespace

CPasswordOptionsDlg::CPasswordOptionsDlg(QWidget* parent, const CUserAccount& account)
    : CBaseDialog(kTemplateId, parent, nullptr)
    , m_account(account)
{
    setWindowTitle(QStringLiteral("Password Options"));
    HideSizeGrip();
    SetResizable(false);
    // Must be installed before the first AddNumber or AddFlag, which fetch it back with layout()
    // and cast it unchecked.
    auto* grid = new QGridLayout(this);
    AddNumber(IDC_MAXIMUM_AGE, 1024, QStringLiteral("Maximum age:"), QStringLiteral("days"), 1027, 5,
        account.GetMaximumAge());
    AddNumber(IDC_MINIMUM_AGE, 1025, QStringLiteral("Minimum age:"), QStringLiteral("days"), 1026, 5,
        account.GetMinimumAge());
    // Label id 0 is passed for rows whose caption is not looked up later; the empty unit leaves
    // the third column blank.
    AddNumber(IDC_MINIMUM_LENGTH, 0, QStringLiteral("Minimum length:"), QString(), 0, 2, account.GetMinimumLength());
    AddNumber(IDC_HISTORY_LENGTH, 0, QStringLiteral("History length:"), QString(), 0, 3, account.GetHistoryLength());
    AddNumber(IDC_LOCKOUT_AFTER, 0, QStringLiteral("Lockout after:"), QStringLiteral("bad attempts"), 0, 2,
        account.GetLockoutAfter());
    AddNumber(IDC_LOCKOUT_DURATION, 0, QStringLiteral("Lockout duration:"), QStringLiteral("minutes"), 0, 6,
        account.GetLockoutDuration());
    AddFlag(
        IDC_MUST_CHANGE, QStringLiteral("User must change password at next login"), account.GetMustChangePassword());
    AddFlag(IDC_CANNOT_CHANGE, QStringLiteral("User cannot change password"), account.GetCannotChangePassword());
    QCheckBox* never
        = AddFlag(IDC_NEVER_EXPIRES, QStringLiteral("Password never expires"), account.GetPasswordNeverExpires());
    AddFlag(IDC_DICTIONARY, QStringLiteral("Enforce dictionary checking"), account.GetDictionaryChecking())
        ->setEnabled(false);
    grid->addWidget(ui::AddOkCancelButtons(this), grid->rowCount(), 0, 1, 3);
    connect(never, &QCheckBox::toggled, this, &CPasswordOptionsDlg::OnNeverExpires);
    // The box got its stored state before the signal was connected, so the age fields are brought
    // in line by hand once.
    OnNeverExpires();
}

QLineEdit* CPasswordOptionsDlg::AddNumber(
    int id, int labelId, const QString& label, const QString& unit, int unitId, int limit, std::uint32_t value)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    // Read once, before anything is added: adding the caption raises the count, and a second read
    // would put the edit one row lower.
    const int row = grid->rowCount();
    auto* caption = new QLabel(label, this);
    SetControlId(caption, labelId);
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    caption->setBuddy(edit);
    // A stored number wider than the field is shown whole, so that OK never
    // writes back a cut form of it the user did not type.
    ui::ShowStoredTextWhole(*edit, limit, QString::number(value));
    // The pattern also matches an empty text, so a field may be cleared; signs, spaces and decimal
    // points cannot be typed.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    if (!unit.isEmpty()) {
        auto* unitLabel = new QLabel(unit, this);
        SetControlId(unitLabel, unitId);
        grid->addWidget(unitLabel, row, 2);
    }
    return edit;
}

QCheckBox* CPasswordOptionsDlg::AddFlag(int id, const QString& text, bool value)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* box = new QCheckBox(text, this);
    SetControlId(box, id);
    box->setChecked(value);
    grid->addWidget(box, grid->rowCount(), 0, 1, 3);
    return box;
}

void CPasswordOptionsDlg::OnNeverExpires()
{
    // The state is read from the box itself, so the direct call from the constructor and the
    // toggled signal share one path.
    const bool never = static_cast<QCheckBox*>(GetDlgItem(IDC_NEVER_EXPIRES))->isChecked();
    for (const int id : { IDC_MAXIMUM_AGE, IDC_MINIMUM_AGE })
        GetDlgItem(id)->setEnabled(!never);
    for (const int id : kAgeLabels)
        GetDlgItem(id)->setEnabled(!never);
}

void CPasswordOptionsDlg::accept()
{
    // Digits past 32 bits (a field widened for a wide stored number) are held
    // at the largest number rather than read as 0.
    const auto number
        = [this](int id) { return text::DecimalBits(static_cast<QLineEdit*>(GetDlgItem(id))->text().toStdString()); };
    const auto flag = [this](int id) { return static_cast<QCheckBox*>(GetDlgItem(id))->isChecked(); };
    // Disabled age fields are read as well: with a maximum age of 90 and "never expires" ticked,
    // 90 is still stored and is there again when the flag is cleared. The dictionary flag is not
    // written, so the copy keeps the value it came with.
    m_account.SetMaximumAge(number(IDC_MAXIMUM_AGE));
    m_account.SetMinimumAge(number(IDC_MINIMUM_AGE));
    m_account.SetMinimumLength(number(IDC_MINIMUM_LENGTH));
    m_account.SetHistoryLength(number(IDC_HISTORY_LENGTH));
    m_account.SetLockoutAfter(number(IDC_LOCKOUT_AFTER));
    m_account.SetLockoutDuration(number(IDC_LOCKOUT_DURATION));
    m_account.SetMustChangePassword(flag(IDC_MUST_CHANGE));
    m_account.SetCannotChangePassword(flag(IDC_CANNOT_CHANGE));
    m_account.SetPasswordNeverExpires(flag(IDC_NEVER_EXPIRES));
    // Comes last, so that the account copy is complete before the dialog reports that it was
    // accepted.
    CBaseDialog::accept();
}

} // namespace tw::access
