// Registered messages the main frame answers without a document window:
// the status bar's relays, the home page, the lock, the marquee's settings
// and the remote-control question.

#include "console/shell/ui/CMainFrame.h"

#include "console/app/ConsoleServices.h"
#include "console/core/ExternalBrowsing.h"
#include "console/settings/CResellerConfig.h"
#include "console/shell/ui/CMainStatusBar.h"
#include "console/ui/BusyState.h"

namespace tw::shell {

// The handler is a template argument, so each status bar method gets a frame method of its own,
// with the signature the other handlers registered through m_messages.On have. The status bar is
// looked up when the message arrives, not when it is connected, so it must exist by the first
// message.
template <qint64 (CMainStatusBar::*Handler)(qint64, qint64)>
qint64 CMainFrame::toStatusBar(qint64 wParam, qint64 lParam)
{
    return (m_wndStatusBar->*Handler)(wParam, lParam);
}

void CMainFrame::connectStatusBarMessages()
{
    m_messages.On(RegisteredMessage::Compress, &CMainFrame::toStatusBar<&CMainStatusBar::OnCompress>);
    m_messages.On(RegisteredMessage::Secure, &CMainFrame::toStatusBar<&CMainStatusBar::OnSecure>);
    m_messages.On(RegisteredMessage::Error, &CMainFrame::toStatusBar<&CMainStatusBar::OnError>);
    m_messages.On(RegisteredMessage::Script, &CMainFrame::toStatusBar<&CMainStatusBar::OnScript>);
    m_messages.On(RegisteredMessage::Logfile, &CMainFrame::toStatusBar<&CMainStatusBar::OnLogfile>);
    m_messages.On(RegisteredMessage::Archive, &CMainFrame::toStatusBar<&CMainStatusBar::OnArchive>);
}

void CMainFrame::connectFrameMessages()
{
    m_messages.On(RegisteredMessage::Rx, &CMainFrame::toStatusBar<&CMainStatusBar::OnReceive>);
    m_messages.On(RegisteredMessage::Tx, &CMainFrame::toStatusBar<&CMainStatusBar::OnSend>);
    m_messages.On(RegisteredMessage::Web, &CMainFrame::toStatusBar<&CMainStatusBar::OnWeb>);
    m_messages.On(RegisteredMessage::CanIntegrateRC, &CMainFrame::OnCanIntegrateRC);
    m_messages.On(RegisteredMessage::MarqueePrefs, &CMainFrame::OnMarqueePrefs);
    m_messages.On(RegisteredMessage::BrowseHomepage, &CMainFrame::OnBrowseHomepage);
    m_messages.On(RegisteredMessage::Lockout, &CMainFrame::OnLockout);
    m_messages.On(RegisteredMessage::DspOptions, &CMainFrame::OnDspOptions);
}

// Only a wParam of exactly 1 is answered with 1; 0, 2 or -1 gives 0.
qint64 CMainFrame::OnCanIntegrateRC(qint64 wParam, qint64)
{
    return wParam == 1 ? 1 : 0;
}

// The answer is 0 whether or not the settings page was shown, so a sender cannot learn from it
// that the frame left the request alone.
qint64 CMainFrame::OnMarqueePrefs(qint64, qint64)
{
    if (ManagesOwnSettings())
        ShowSettings(kMarqueeSettingsPage);
    return 0;
}

qint64 CMainFrame::OnBrowseHomepage(qint64, qint64)
{
    // Held as a named local so that it lasts until the method returns, through the opening of the
    // address; an unnamed temporary would end on this line.
    const ui::CBusyCursor busy;
    const QString address = m_services.resellerConfig().GetUrl();
    // With no address configured nothing is opened, and the answer is the same 0.
    if (!address.isEmpty())
        BrowseWebAddress(m_services.desktopOpener(), address);
    return 0;
}

qint64 CMainFrame::OnLockout(qint64, qint64)
{
    LockProgram();
    return 0;
}

// Both parameters are ignored: a sender can ask for the toggle but cannot say which state it
// wants.
qint64 CMainFrame::OnDspOptions(qint64, qint64)
{
    ToggleDisplayBar();
    return 0;
}

} // namespace tw::shell
