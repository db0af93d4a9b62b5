/*
 * Turns a menu option's condition text into controls and back, with CMenuApply doing both
 * conversions. The constructor only builds the controls; OnInitDialog loads the caller's choice
 * and condition into them, UpdateEnabling follows each click, and accept writes the result to the
 * members that the caller reads. When the dialog is cancelled those members still hold what the
 * caller passed in.
 */
#include "console/shell/ui/CEnableConditionDlg.h"

#include "console/shell/CMenuApply.h"
#include "console/ui/OkCancelButtons.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tw::shell {

CEnableConditionDlg::CEnableConditionDlg(QWidget* parent, const QStringList& choiceLabels,
    const QStringList& fieldCodes, const QStringList& fieldTitles, int choice, const QString& conditionText,
    bool checksAllowed)
    : CBaseDialog(IDD, parent, nullptr)
    , m_choiceLabels(choiceLabels)
    , m_choice(choice)
    , m_conditionText(conditionText)
    , m_checksAllowed(checksAllowed)
{
    setWindowTitle(QStringLiteral("Enable"));
    DisableGeometrySave();
    DisableGeometryRestore();

    auto* choices = new QGroupBox(this);
    auto* choiceLayout = new QVBoxLayout(choices);
    auto* group = new QButtonGroup(this);
    // The ids do not run on (1047 is followed by 1348), so they are listed. The button's position,
    // not its id, is the choice number.
    const int ids[kChoices] = { IDC_CHOICE_1, IDC_CHOICE_2, IDC_CHOICE_3, IDC_CHOICE_4 };
    for (int i = 0; i < kChoices; ++i) {
        m_choiceButtons[std::size_t(i)] = new QRadioButton(choices);
        SetControlId(m_choiceButtons[std::size_t(i)], ids[i]);
        group->addButton(m_choiceButtons[std::size_t(i)], i);
        choiceLayout->addWidget(m_choiceButtons[std::size_t(i)]);
    }
    // idClicked and the check box's clicked come from the user's clicks, not from setChecked, so
    // code that sets the buttons must call UpdateEnabling itself.
    connect(group, &QButtonGroup::idClicked, this, [this] { UpdateEnabling(); });

    m_checks = new QCheckBox(QStringLiteral("Enable additional checks"), this);
    SetControlId(m_checks, IDC_CHECKS);
    connect(m_checks, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
    m_fieldLabel = new QLabel(QStringLiteral("Field:"), this);
    SetControlId(m_fieldLabel, IDC_FIELD_LABEL);
    m_fields = new QComboBox(this);
    SetControlId(m_fields, IDC_FIELD);
    // accept reads the code back from the first two characters of this text, "SV (Agent)" giving
    // "SV", so the code must come first and be two characters long. A code without a title gets
    // empty brackets.
    for (qsizetype i = 0; i < fieldCodes.size(); ++i)
        m_fields->addItem(QStringLiteral("%1 (%2)").arg(fieldCodes.at(i), fieldTitles.value(i)));
    m_operator = new QComboBox(this);
    SetControlId(m_operator, IDC_OPERATOR);
    m_operator->addItem(QStringLiteral("Contains"));
    m_operator->addItem(QStringLiteral("Equals"));
    m_valueLabel = new QLabel(QStringLiteral("Value:"), this);
    SetControlId(m_valueLabel, IDC_VALUE_LABEL);
    m_value = new QLineEdit(this);
    SetControlId(m_value, IDC_VALUE);
    m_fieldLabel->setBuddy(m_fields);
    m_valueLabel->setBuddy(m_value);
    m_list = new QCheckBox(QStringLiteral("&List of values separated by semicolons"), this);
    SetControlId(m_list, IDC_LIST);

    auto* check = new QGridLayout;
    check->addWidget(m_checks, 0, 0, 1, 3);
    check->addWidget(m_fieldLabel, 1, 0);
    check->addWidget(m_fields, 1, 1);
    check->addWidget(m_operator, 1, 2);
    check->addWidget(m_valueLabel, 2, 0);
    check->addWidget(m_value, 2, 1, 1, 2);
    check->addWidget(m_list, 3, 1, 1, 2);
    check->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(choices);
    layout->addLayout(check);
    layout->addWidget(ui::AddOkCancelButtons(this));
}

// Sets the defaults and the enabling first, so that the early return for an option without a
// condition leaves a consistent dialog. A condition is loaded after that and the enabling worked
// out again. A choice outside 0 to 3 leaves no button checked.
void CEnableConditionDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    for (int i = 0; i < kChoices; ++i)
        m_choiceButtons[std::size_t(i)]->setText(m_choiceLabels.value(i));
    if (m_choice >= 0 && m_choice < kChoices)
        m_choiceButtons[std::size_t(m_choice)]->setChecked(true);
    m_fields->setCurrentIndex(m_fields->count() > 0 ? 0 : -1);
    m_operator->setCurrentIndex(kContains);
    UpdateEnabling();
    if (m_choice <= 0 || m_conditionText.isEmpty())
        return;
    const CMenuApply condition(m_conditionText);
    for (int i = 0; i < m_fields->count(); ++i) {
        if (m_fields->itemText(i).startsWith(condition.GetCode(), Qt::CaseSensitive)) {
            m_fields->setCurrentIndex(i);
            break;
        }
    }
    m_operator->setCurrentIndex(condition.IsExact() ? kEquals : kContains);
    // The box is ticked even when the caller does not allow checks; this is what keeps an existing
    // condition.
    m_checks->setChecked(true);
    m_value->setText(condition.GetValue());
    m_list->setChecked(condition.IsList());
    UpdateEnabling();
}

int CEnableConditionDlg::checkedChoice() const
{
    for (int i = 0; i < kChoices; ++i) {
        if (m_choiceButtons[std::size_t(i)]->isChecked())
            return i;
    }
    return -1;
}

// Choice 0 and no choice at all (-1) rule the additional check out. m_checksAllowed only decides
// whether the box can be clicked: a box ticked from an existing condition still enables the
// fields. The tick survives a change of choice, so going from choice 2 to 0 greys the fields, and
// going back to 2 enables them with their values.
void CEnableConditionDlg::UpdateEnabling()
{
    const bool checkable = checkedChoice() > 0;
    m_checks->setEnabled(m_checksAllowed && checkable);
    m_fieldsEnabled = m_checks->isChecked() && checkable;
    for (QWidget* control :
        std::initializer_list<QWidget*> { m_fieldLabel, m_fields, m_operator, m_valueLabel, m_value, m_list })
        control->setEnabled(m_fieldsEnabled);
}

void CEnableConditionDlg::accept()
{
    // The results are stored before the base class ends the dialog. The condition depends on
    // m_fieldsEnabled as UpdateEnabling last left it, so switching to the first choice drops a
    // condition even though the box is still ticked.
    m_choice = checkedChoice();
    if (m_fieldsEnabled) {
        const CMenuApply condition(m_fields->currentText().left(2), m_value->text(),
            m_operator->currentIndex() == kEquals, m_list->isChecked());
        m_conditionText = condition.GetConditionText();
    } else {
        m_conditionText.clear();
    }
    CBaseDialog::accept();
}

} // namespace tw::shell
