/*
 * Shows progress text and a running animation while work on the UI thread goes on, and lets the
 * user cancel it. The constructor disables the owner's window and shows this one; the timer and
 * the Cancel button respond only while events are handled, which the working code does through
 * PumpMessages. Cancelling writes to the caller's flag. Close undoes the disabling and is shared
 * by reject and the destructor.
 */
#include "console/ui/CStatusDlg.h"

#include "console/ui/NumberedResources.h"
#include "console/ui/SysColor.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace tw::ui {
namespace {

// Notes a request to quit the application while events are handled.
class QuitWatch final : public QObject {
public:
    // A filter on the application object sees events for the objects of the GUI thread, hence the
    // check of the receiver in eventFilter.
    QuitWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~QuitWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            seen = true;
        // The event is only noted, not consumed, so the quit request takes its normal course.
        return false;
    }
};

// The frames of a strip side by side, its top-left pixel's colour painted in
// the button face.
QList<QPixmap> animationFrames(int id, int count)
{
    // 32 bits a pixel, so that the scan lines can be read and written as QRgb below.
    QImage strip = QImage::fromData(LoadBitmapResource(id), "BMP").convertToFormat(QImage::Format_RGB32);
    QList<QPixmap> frames;
    if (strip.isNull())
        return frames;
    const QRgb corner = strip.pixel(0, 0);
    const QRgb face = SysColor(tw::syscolors::BtnFace).rgb();
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            if (line[x] == corner)
                line[x] = face;
        }
    }
    // A strip 240 pixels wide with 10 frames gives 24 a frame; a remainder of the division is left
    // out.
    const int width = strip.width() / count;
    for (int i = 0; i < count; ++i)
        frames.append(QPixmap::fromImage(strip.copy(i * width, 0, width, strip.height())));
    return frames;
}

} // namespace

CStatusDlg::CStatusDlg(bool& cancelled, QWidget* owner, const QString& caption, int iconId, int mode)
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
    setWindowIcon(LoadIconResource(iconId));
    m_animation = PlaceControl(new QLabel(this), IDC_ANIMATION, { 7, 7, 24, 20 });
    m_animation->setAlignment(Qt::AlignCenter);
    m_frames = animationFrames(IDB_BUSY, kFrames);
    m_frameTimer.setInterval(kFrameMs);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        // Runs 0 to 9 and back to 0.
        m_nFrame = (m_nFrame + 1) % kFrames;
        ShowFrame();
    });
    ShowFrame();
    m_frameTimer.start();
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

void CStatusDlg::ShowFrame()
{
    // If the strip could not be loaded there are no frames, and the label stays empty.
    if (m_nFrame < m_frames.size())
        m_animation->setPixmap(m_frames[m_nFrame]);
}

void CStatusDlg::SetText(const QString& text)
{
    // The full text is kept because the label may hold a shortened one; resizeEvent shortens it
    // afresh for the new width.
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
    // Lives until the return, so it watches just the events handled by this call.
    const QuitWatch quit;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !quit.seen;
}

void CStatusDlg::Close()
{
    if (!m_bOpen)
        return;
    // Cleared first, so a further call returns at once and cannot enable the owner's window a
    // second time.
    m_bOpen = false;
    m_frameTimer.stop();
    // Enabled before this window hides, so that it can take the activation back. The QPointer is
    // null if the owner's window was deleted meanwhile.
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
