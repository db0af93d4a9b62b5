#pragma once
// A one-line text prompt (template 608, resizable): a line above the edit,
// a line below it, OK and Cancel. OK is enabled only while the text,
// leading white space removed, is not empty. The lines are shown as plain
// text. Modal; the geometry is saved like any base dialog's.

#include "console/ui/CBaseDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tw::ui {

class CTextPromptDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 608, IDC_LINE1 = 1024, IDC_LINE2 = 1025, IDC_VALUE = 1040 };

    // localStore keeps the geometry (see CBaseDialog).
    CTextPromptDlg(QWidget* parent, SettingsStore* localStore, const QString& caption, const QString& line1,
        const QString& line2, const QString& initialValue);

    // The text entered, after OK; before it, the initial value.
    QString GetValue() const { return m_strValue; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    void UpdateOk();

    QLineEdit* m_edit;
    QPushButton* m_ok;
    QString m_strValue;
    QString m_strCaption;
};

} // namespace tw::ui
