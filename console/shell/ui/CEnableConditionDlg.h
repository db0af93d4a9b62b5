#pragma once
// CEnableConditionDlg: the "Enable" dialog (template 565) in which the menu
// editor of custom displays chooses when a menu option is enabled: one of
// four choices (the caller's labels, e.g. "Always", "1 entry selected", "1 or
// more entries selected", "Never - menu entry is hidden") and, for any choice
// but the first, an additional check of one field of the selected entries
// (a CMenuApply condition).
//
// The caller passes the fields as codes and titles ("SV" / "Agent", then
// the display's columns); the field list shows "<code> (<title>)". After
// IDOK it reads back the choice and the condition text, which is empty when
// no additional check is set. The additional check can be switched on only
// when the caller allows it; a condition the option already has is shown
// and kept either way. UI thread only.

#include "console/ui/CBaseDialog.h"

#include <QStringList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace tw::shell {

class CEnableConditionDlg final : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 565;
    enum ControlId : int {
        IDC_FIELD = 1001,
        IDC_OPERATOR = 1002,
        IDC_CHECKS = 1022,
        IDC_FIELD_LABEL = 1024,
        IDC_VALUE_LABEL = 1025,
        IDC_VALUE = 1040,
        IDC_CHOICE_1 = 1045,
        IDC_CHOICE_2 = 1046,
        IDC_CHOICE_3 = 1047,
        IDC_CHOICE_4 = 1348,
        IDC_LIST = 1827,
    };
    static constexpr int kChoices = 4;
    // The operator list's items.
    enum Operator : int { kContains = 0, kEquals = 1 };

    CEnableConditionDlg(QWidget* parent, const QStringList& choiceLabels, const QStringList& fieldCodes,
        const QStringList& fieldTitles, int choice, const QString& conditionText, bool checksAllowed);

    int GetChoice() const { return m_choice; }
    const QString& GetConditionText() const { return m_conditionText; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void UpdateEnabling();
    int checkedChoice() const;

    QStringList m_choiceLabels;
    int m_choice;
    QString m_conditionText;
    bool m_checksAllowed;
    bool m_fieldsEnabled = false;
    std::array<QRadioButton*, kChoices> m_choiceButtons {};
    QCheckBox* m_checks = nullptr;
    QLabel* m_fieldLabel = nullptr;
    QComboBox* m_fields = nullptr;
    QComboBox* m_operator = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_value = nullptr;
    QCheckBox* m_list = nullptr;
};

} // namespace tw::shell
