/*
 * The constructor builds the controls and sets the bar's range, and OnInitDialog adds what depends
 * on the caption and the owner: title, position and icon. After that the caller drives the window
 * through the three setters, each of which changes one control and then redraws it.
 */
#include "console/ui/CClosingDlg.h"

#include "console/ui/CGradientProgressCtrl.h"
#include "console/ui/NumberedResources.h"

#include <QLabel>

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
    m_progress = PlaceControl(new CGradientProgressCtrl(this), IDC_PROGRESS, { 7, 22, 150, 14 });
    m_progress->ShowText(true);
    m_progress->UseThemeColors(true);
    m_progress->SetRange(m_nLower, m_nUpper);
    m_progress->SetStep(1);
    m_progress->SetPos(0);
}

void CClosingDlg::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    SetDefaultPosition(0, true);
    setWindowIcon(LoadIconResource(IDI_CONSOLE));
}

void CClosingDlg::SetProgress(int position)
{
    m_progress->SetPos(position);
    m_progress->Redraw();
}

void CClosingDlg::StepProgress()
{
    m_progress->StepIt();
    m_progress->Redraw();
}

void CClosingDlg::SetMessage(const QString& message)
{
    m_strMessage = message;
    m_text->setText(message);
    // setText alone only schedules a paint, which would wait until the busy thread returns to its
    // event loop; repaint() paints before it returns.
    m_text->repaint();
}

} // namespace tw::ui
