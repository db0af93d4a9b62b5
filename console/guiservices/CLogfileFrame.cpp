/*
 * Puts the log view and a toolbar of its commands into one document window. The view owns the
 * command map; the frame only places those actions on the toolbar and answers two registered
 * messages, one for its position and one for its theme. Closing is turned into hiding, so the view
 * goes on collecting entries.
 */
#include "console/guiservices/CLogfileFrame.h"

#include "console/frame/CAppearance.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

namespace tw::ui {

CLogfileFrame::CLogfileFrame(CDiagnosticLog& log, settings::CPrefs& prefs, const Clock& clock, QObject* mainWindow,
    settings::CSettingsStore* settings, CLogfileView::TraceSwitch traceSwitch)
    : m_toolBar(new QToolBar(QStringLiteral("Standard"), this))
    , m_view(new CLogfileView(log, prefs, clock, mainWindow, settings, std::move(traceSwitch), this))
    , m_prefs(prefs)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view);
    m_toolBar->setObjectName(QStringLiteral("Standard"));
    CommandMap& commands = m_view->Commands();
    // The order table is shared with the view's context menu, and 0 in it stands for a separator.
    for (const int command : CLogfileView::kCommandOrder) {
        if (command == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        QAction* action = commands.Action(command);
        m_toolBar->addAction(action);
        // Only the icon text is shortened; the menu goes on using the action's full text.
        if (command == CLogfileView::ID_LOG_OUTGOING)
            action->setIconText(QStringLiteral("Send"));
        else if (command == CLogfileView::ID_LOG_INCOMING)
            action->setIconText(QStringLiteral("Recv"));
    }
    m_messages.On(shell::RegisteredMessage::OptPosn, &CLogfileFrame::OnOptPosn);
    m_messages.On(shell::RegisteredMessage::NewTheme, &CLogfileFrame::OnNewTheme);
}

CLogfileFrame::SubWindowStyle CLogfileFrame::Style() const
{
    SubWindowStyle style;
    style.deleteOnClose = false;
    style.minimised = true;
    return style;
}

void CLogfileFrame::OnOptPosn(qint64, qint64)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (sub == nullptr || sub->mdiArea() == nullptr)
        return;
    const QSize area = sub->mdiArea()->viewport()->size();
    const int width = area.width() * 80 / 100;
    // The window starts minimised, so it is restored before it gets its place. An area of 1000 by
    // 600 gives a width of 800, a height of 420 and a left edge of 200.
    sub->showNormal();
    sub->setGeometry(area.width() - width, 0, width, area.height() * 70 / 100);
}

void CLogfileFrame::OnNewTheme(qint64, qint64)
{
    CAppearance appearance(m_prefs);
    appearance.SetPaintManager(m_paint).SetCommandBars(this);
    appearance.Apply();
}

QString CLogfileFrame::TabTitle() const
{
    QString title = windowTitle();
    if (title.endsWith(QStringLiteral(" *")))
        title.chop(2);
    return title;
}

bool CLogfileFrame::OnClosing()
{
    // The MDI sub-window around the frame is what must vanish; hiding the frame alone would leave
    // an empty window. Returning false refuses the close.
    QWidget* window = parentWidget() != nullptr ? parentWidget() : this;
    window->showMinimized();
    window->hide();
    return false;
}

} // namespace tw::ui
