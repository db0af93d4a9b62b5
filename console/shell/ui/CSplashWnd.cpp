/*
 * Shows a frameless start-up window with a picture above a progress bar that the caller moves
 * along. The constructor chooses the picture by the screen's colour depth and sizes the window to
 * it, or to the template when there is no picture. Afterwards the caller drives the bar by
 * position, by single steps or by a step key, and each change is followed by a redraw of the bar.
 */
#include "console/shell/ui/CSplashWnd.h"

#include "console/shell/SplashSteps.h"
#include "console/ui/CDib.h"
#include "console/ui/CFontHelper.h"
#include "console/ui/CGradientProgressCtrl.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace tw::shell {

namespace {

// The template: 250 x 100 units, the bar over the full width at the bottom.
constexpr int kTemplateWidth = 250;
constexpr int kTemplateHeight = 100;
constexpr int kBarHeight = 10;

// Returns a null pixmap for an empty path, a file that cannot be opened or a failed read; the
// constructor then falls back to the template size.
QPixmap readPicture(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    ui::CDib dib;
    if (dib.Read(file) <= 0)
        return {};
    return QPixmap::fromImage(dib.ToImage());
}

} // namespace

CSplashWnd::CSplashWnd(QWidget* parent, int steps, const QString& pictureFolder)
    : CBaseDialog(IDD, parent, nullptr)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    DisableGeometrySave();
    DisableGeometryRestore();
    HideSizeGrip();
    KeepBusyState();
    SetResizable(false);
    SetTemplateSize(kTemplateWidth, kTemplateHeight);
    // In template units the bar starts at 100 - 10 = 90. Its resulting pixel height is used again
    // below when it is placed under a picture.
    m_bar = PlaceControl(new ui::CGradientProgressCtrl(this), IDC_PROGRESS,
        { 0, kTemplateHeight - kBarHeight, kTemplateWidth, kBarHeight });

    const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    // Without a screen the depth counts as 0, which selects no picture.
    const QString file = PictureFileName(screen != nullptr ? screen->depth() : 0);
    if (!file.isEmpty())
        m_picture = readPicture(QDir(pictureFolder).filePath(file));
    if (!m_picture.isNull()) {
        const int barHeight = m_bar->height();
        setFixedSize(m_picture.width(), m_picture.height() + barHeight);
        // The bar reaches one pixel past each side: for a picture 400 wide it starts at -1 and is
        // 402 wide, so the window cuts off its outermost columns.
        m_bar->setGeometry(-1, m_picture.height(), m_picture.width() + 2, barHeight);
    } else {
        setFixedSize(TemplateSize());
    }

    m_bar->SetTextFont(ui::CFontHelper::CreateSansSerifFont(8, true));
    m_bar->SetTextAlignment(ui::CGradientProgressCtrl::TextLeft);
    m_bar->ShowText(true);
    m_bar->SetColors(Qt::black, Qt::black, Qt::white, QColor(120, 80, 80));
    m_bar->SetRange(0, steps);
    m_bar->SetStep(1);
    m_bar->SetPos(0);

    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // Centring uses the window's own rectangle, so it has to follow the setFixedSize calls
        // above.
        move(area.center() - rect().center());
    }
}

void CSplashWnd::SetRange(int steps)
{
    m_bar->SetRange(0, steps);
    m_bar->Redraw();
}

void CSplashWnd::SetPos(int position)
{
    m_bar->SetPos(position);
    m_bar->Redraw();
}

void CSplashWnd::SetText(const QString& text)
{
    m_bar->SetText(text);
    m_bar->Redraw();
}

void CSplashWnd::StepIt()
{
    m_bar->StepIt();
    m_bar->Redraw();
}

bool CSplashWnd::ShowStep(int key)
{
    const std::optional<SplashStep> step = FindSplashStep(key);
    // An unknown key leaves position and text as they are.
    if (!step)
        return false;
    // Set on the bar directly, because SetText redraws it once for both changes.
    m_bar->SetPos(step->position);
    SetText(QString::fromLatin1(step->text));
    return true;
}

QString CSplashWnd::PictureFileName(int depth)
{
    // Example: depth 4 gives no picture, 8 the 256-colour file and 24 the other one.
    if (depth < 8)
        return {};
    return depth == 8 ? QStringLiteral("Startup_256.bmp") : QStringLiteral("Startup_many.bmp");
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_picture.isNull())
        painter.drawPixmap(0, 0, m_picture);
    else
        painter.fillRect(rect(), palette().window());
}

} // namespace tw::shell
