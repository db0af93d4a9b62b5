#pragma once
// Asks for one line of text (template 926): a prompt (control 1803) above
// an edit (control 1167), OK (the default) and Cancel. The caption, prompt
// and initial value are set before the dialog opens; the edit has the
// focus. The prompt is shown as plain text. Modal.

#include "console/ui/CBaseDialog.h"

class QLabel;
class QLineEdit;

namespace tw::ui {

class CPromptDlg : public CBaseDialog {
    Q_OBJECT

public:
    enum { IDD = 926, IDC_VALUE = 1167, IDC_PROMPT = 1803 };

    explicit CPromptDlg(QWidget* parent);

    void SetTexts(const QString& caption, const QString& prompt, const QString& value);
    // The value typed, once the dialog ended with OK; before that the
    // initial value.
    QString GetValue() const { return m_value; }

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QLineEdit* m_edit;
    QLabel* m_prompt;
    QString m_value;
    QString m_caption;
};

} // namespace tw::ui
