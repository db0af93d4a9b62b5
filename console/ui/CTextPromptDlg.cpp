/*
 * Builds a small prompt from a caption, two lines and an initial value, and keeps the edited text
 * once OK is chosen. Every change in the edit reaches UpdateOk through textChanged, which switches
 * the OK button. accept copies the edit into the stored value before the base class ends the
 * dialog, so after Cancel the stored value is still the initial one.
 */
#include "console/ui/CTextPromptDlg.h"

#include "console/ui/NumberedResources.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tw::ui {
namespace {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Left to itself a QLabel guesses the format and would render a text that looks like HTML.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CTextPromptDlg::CTextPromptDlg(QWidget* parent, SettingsStore* localStore, const QString& caption, const QString& line1,
    const QString& line2, const QString& initialValue)
    : CBaseDialog(IDD, parent, localStore)
    , m_strValue(initialValue)
    , m_strCaption(caption)
{
    SetTemplateSize(188, 70);
    PlaceControl(plainLabel(line1, this), IDC_LINE1, { 7, 7, 174, 8 });
    m_edit = PlaceControl(new QLineEdit(initialValue, this), IDC_VALUE, { 7, 18, 174, 14 });
    PlaceControl(plainLabel(line2, this), IDC_LINE2, { 7, 35, 174, 8 });
    m_ok = PlaceControl(new QPushButton(QStringLiteral("OK"), this), IDOK, { 77, 50, 50, 14 });
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 131, 50, 50, 14 });
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &CTextPromptDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CTextPromptDlg::reject);
    // Connected after the edit has received its initial value, so that value triggers no call;
    // OnInitDialog makes the first one.
    connect(m_edit, &QLineEdit::textChanged, this, &CTextPromptDlg::UpdateOk);
    static const ResizeEntry table[] = {
        { IDC_LINE1, 2, 0, 0, 0 },
        { IDC_LINE2, 2, 0, 0, 0 },
        { IDC_VALUE, 2, 0, 0, 0 },
        { IDOK, 0, 0, 0, 2 },
        { IDCANCEL, 0, 0, 0, 2 },
    };
    SetResizeTable(table, 5);
}

void CTextPromptDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    setWindowIcon(LoadIconResource(IDI_APPLICATION));
    setWindowTitle(m_strCaption);
    UpdateOk();
}

void CTextPromptDlg::UpdateOk()
{
    // Trimming serves the test alone: three spaces keep OK disabled, while " a " enables it and is
    // stored with its spaces.
    m_ok->setEnabled(!m_edit->text().trimmed().isEmpty());
}

void CTextPromptDlg::accept()
{
    m_strValue = m_edit->text();
    CBaseDialog::accept();
}

} // namespace tw::ui
