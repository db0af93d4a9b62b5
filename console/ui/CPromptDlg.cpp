/*
 * Asks for one line of text. SetTexts fills the label and the edit but only stores the caption,
 * which OnInitDialog puts on the window. On OK, accept copies the edit into m_value; Cancel skips
 * that step, so GetValue still answers the initial value.
 */
#include "console/ui/CPromptDlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tw::ui {

CPromptDlg::CPromptDlg(QWidget* parent)
    : CBaseDialog(IDD, parent, nullptr)
    , m_edit(new QLineEdit(this))
    , m_prompt(new QLabel(this))
    , m_caption(QStringLiteral("Caption"))
{
    SetResizable(false);
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setWordWrap(true);
    // Wide enough for about 40 average characters: at 7 pixels each, at least 280 pixels.
    m_edit->setMinimumWidth(m_edit->fontMetrics().averageCharWidth() * 40);
    SetControlId(m_edit, IDC_VALUE);
    SetControlId(m_prompt, IDC_PROMPT);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &CPromptDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CPromptDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addWidget(buttons);
}

void CPromptDlg::SetTexts(const QString& caption, const QString& prompt, const QString& value)
{
    m_caption = caption;
    m_prompt->setText(prompt);
    m_value = value;
    m_edit->setText(value);
}

void CPromptDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowTitle(m_caption);
    m_edit->setFocus();
}

void CPromptDlg::accept()
{
    // Taken before the base class ends the dialog, so GetValue is already right for whoever
    // continues when it closes.
    m_value = m_edit->text();
    CBaseDialog::accept();
}

} // namespace tw::ui
