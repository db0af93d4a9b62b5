#include "console/ui/CStatusDlg.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace tw::ui {
namespace {

// Notes a request to quit the application while events are handled.
class QuitWatch final : public QObject {
public:
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            seen = true;
        return false;
    }
};

} // namespace

CStatusDlg::CStatusDlg(bool& cancelled, QWidget* owner, const QString& caption, int mode)
    : CBaseDialog(IDD, nullptr, nullptr)
    , m_pbCancelled(&cancelled)
    , m_mainWindow(owner != nullptr ? owner->window() : nullptr)
    , m_nMode(mode)
{
    setWindowTitle(caption.isEmpty() ? QStringLiteral("Status") : caption);
    DisableGeometrySave();
    SetResizable(false);
    KeepBusyState();
    SetTemplateSize(178, 48);
    auto* animation = PlaceControl(new QProgressBar(this), IDC_ANIMATION, { 7, 7, 24, 20 });
    animation->setRange(0, 0);
    animation->setTextVisible(false);
    m_wndText = PlaceControl(new QLabel(this), IDC_TEXT, { 38, 7, 133, 20 });
    m_wndText->setTextFormat(Qt::PlainText);
    m_wndText->setWordWrap(m_nMode != kPathEllipsis);
    auto* cancel = PlaceControl(new QPushButton(QStringLiteral("Cancel"), this), IDCANCEL, { 64, 30, 50, 14 });
    connect(cancel, &QPushButton::clicked, this, &CStatusDlg::reject);
    if (!m_mainWindow.isNull())
        m_mainWindow->setEnabled(false);
    m_bOpen = true;
    show();
}

CStatusDlg::~CStatusDlg()
{
    Close();
}

void CStatusDlg::SetText(const QString& text)
{
    m_strText = text;
    ShowText();
}

void CStatusDlg::ShowText()
{
    if (m_nMode == kPathEllipsis)
        m_wndText->setText(m_wndText->fontMetrics().elidedText(m_strText, Qt::ElideMiddle, m_wndText->width()));
    else
        m_wndText->setText(m_strText);
}

void CStatusDlg::resizeEvent(QResizeEvent* event)
{
    CBaseDialog::resizeEvent(event);
    ShowText();
}

bool CStatusDlg::PumpMessages()
{
    const QuitWatch quit;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !quit.seen;
}

void CStatusDlg::Close()
{
    if (!m_bOpen)
        return;
    m_bOpen = false;
    if (!m_mainWindow.isNull())
        m_mainWindow->setEnabled(true);
    hide();
}

void CStatusDlg::reject()
{
    *m_pbCancelled = true;
    Close();
    setResult(QDialog::Rejected);
}

} // namespace tw::ui
