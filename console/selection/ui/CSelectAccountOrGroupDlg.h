#pragma once
// CSelectAccountOrGroupDlg (template 702, "Select Account or Group"): picks
// one Windows account or group of a managed computer, whose file access
// the explorers show in their "Access" column, and whether it becomes that
// computer's default. "&None" answers OK with an empty selection. Without
// groups only an account can be chosen. UI thread only.

#include "console/ui/CBaseDialog.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace tw::selection {

class CSelectAccountOrGroupDlg : public ui::CBaseDialog {
    Q_OBJECT

public:
    static constexpr quint32 IDD = 702;
    enum ControlId : int {
        IDC_ACCOUNTS = 1001,
        IDC_GROUPS = 1002,
        IDC_ACCOUNT = 1045,
        IDC_GROUP = 1046,
        IDC_NOTE = 1074,
        IDC_NONE = 1136,
        IDC_DEFAULT = 1460,
    };

    CSelectAccountOrGroupDlg(QWidget* parent, const QString& label, const QString& current, const QStringList& accounts,
        const QStringList& groups, bool saveAsDefault);

    QString GetSelection() const { return m_result; }
    bool GetSaveAsDefault() const { return m_saveAsDefault; }

    void OnNone();
    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QString m_label;
    QString m_current;
    QStringList m_accounts;
    QStringList m_groups;
    bool m_saveAsDefault;
    QString m_result;
    QCheckBox* m_default;
    QComboBox* m_accountList;
    QComboBox* m_groupList;
    QRadioButton* m_account;
    QRadioButton* m_group;
};

} // namespace tw::selection
