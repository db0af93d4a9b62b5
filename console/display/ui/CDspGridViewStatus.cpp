// The grid view's part of its frame's status bar: the buttons of the
// display's type, the refresh interval, the line count and the state of the
// agents' links.

#include "console/display/ui/CDspGridView.h"

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/display/ui/CDspFrame.h"
#include "console/display/ui/CDspSelServers.h"
#include "console/display/ui/CDspStatusBar.h"
#include "console/settings/CPrefs.h"

namespace tw::display {

void CDspGridView::SetUpStatusBar()
{
    CDspFrame* frame = GetFrame();
    if (frame == nullptr)
        return;
    CDspStatusBar& bar = frame->GetStatusBar();
    bar.ShowLinkStateButton(m_nDisplayType != kPing);
    bar.SetEventsDisplay(m_nDisplayType == kEvents);
    if (m_nDisplayType != kEvents)
        bar.SetAgentsSelected(int(m_astrAgents.size()));
    bar.SetRefreshInterval(int(m_nRefreshInterval), 1);
    bar.SetLineCount(m_format.GetRowCount());
    // The timer's object name doubles as the mark that this part has run: a later call refreshes
    // the bar's fields above and leaves here, so the timeout is connected just once.
    if (!m_linkStateTimer.objectName().isEmpty())
        return;
    m_linkStateTimer.setObjectName(QStringLiteral("1015"));
    m_linkStateTimer.setSingleShot(true);
    m_linkStateTimer.setInterval(500);
    connect(&m_linkStateTimer, &QTimer::timeout, this, [this] { UpdateLinkStateIcon(); });
    m_linkStateTimer.start();
}

void CDspGridView::ScheduleLinkStateIcon()
{
    // A running timer is left alone, so a burst of link changes ends in one update about 500 ms
    // after the first; restarting it each time would keep pushing the update back.
    if (!m_linkStateTimer.isActive())
        m_linkStateTimer.start();
}

void CDspGridView::UpdateLinkStateIcon()
{
    bool failed = false;
    // With no connections the loop leaves this true, and the bar shows kAllConnected.
    bool allConnected = true;
    for (const auto& send : m_sendConnections) {
        const int state = send->GetLink().GetStateOnly();
        failed = failed || state == connections::kLinkFailed;
        allConnected = allConnected && state == connections::kLinkConnected;
    }
    // One failed link outweighs the rest: failed, connected and connected give kLinkFailed, while
    // connecting and connected give kLinksConnecting.
    const int linkState = failed ? CDspStatusBar::kLinkFailed
                                 : (allConnected ? CDspStatusBar::kAllConnected : CDspStatusBar::kLinksConnecting);
    // An unchanged state stops here, so repeated timeouts leave the bar alone.
    if (linkState == m_nLinkState)
        return;
    m_nLinkState = linkState;
    if (CDspFrame* frame = GetFrame())
        frame->GetStatusBar().SetLinkState(linkState);
}

qint64 CDspGridView::OnDspServers(qint64, qint64)
{
    if (m_bPlayback || m_agentDefinitions == nullptr || m_settings == nullptr)
        return 0;
    const bool keepGroups = m_prefs != nullptr && m_prefs->GetValue(settings::kAgentsKeepGroups) != 0;
    CDspSelServers dialog(this, *m_agentDefinitions, *m_settings, m_nDisplayType,
        m_nDisplayType == kCustom ? m_definition.GetTitle() : QString(), m_astrAgents, keepGroups);
    bool accepted = false;
    if (!WhileAsking([&] { accepted = dialog.exec() == QDialog::Accepted; }))
        return 0;
    // The lists are compared in order, so the same names in another order also count as a change
    // and reach SetAgents.
    if (accepted && dialog.GetSelection() != m_astrAgents)
        SetAgents(dialog.GetSelection(), true);
    return 0;
}

} // namespace tw::display
