#include "console/ui/CClosingDlg.h"

#include <QLabel>
#include <QProgressBar>

namespace tw::ui {

CClosingDlg::CClosingDlg(QWidget* parent, int upper, const QString& caption)
    : CBaseDialog(IDD, parent, nullptr)
    , m_nUpper(upper)
    , m_strCaption(caption)
{
    setWindowTitle(QStringLiteral("Closing"));
    DisableGeometrySave();
    SetResizable(false);
    KeepBusyState();
    SetTemplateSize(164, 43);
    m_text = PlaceControl(new QLabel(this), IDC_MESSAGE, { 7, 7, 150, 10 });
    m_text->setTextFormat(Qt::PlainText);
    m_progress = PlaceControl(new QProgressBar(this), IDC_PROGRESS, { 7, 22, 150, 14 });
    m_progress->setTextVisible(true);
    m_progress->setRange(m_nLower, m_nUpper);
    m_progress->setValue(0);
}

void CClosingDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    SetDefaultPosition(0, true);
}

void CClosingDlg::SetProgress(int position)
{
    m_progress->setValue(position);
    m_progress->repaint();
}

void CClosingDlg::StepProgress()
{
    SetProgress(m_progress->value() + 1);
}

void CClosingDlg::SetMessage(const QString& message)
{
    m_strMessage = message;
    m_text->setText(message);
    m_text->repaint();
}

} // namespace tw::ui
