// CParametersDlg's agents: the local agent a startup script asks for, the
// agent selection, and the list of the agents and groups chosen with its
// pictures and tips.

#include "console/display/ui/CParametersDlg.h"

#include "console/agents/AgentDefinitions.h"
#include "console/agents/AgentPictures.h"
#include "console/display/ui/CDspSelServers.h"
#include "console/settings/CPrefs.h"
#include "console/ui/NumberedResources.h"

#include "console/core/LogFunctions.h"

#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>

#include <algorithm>

namespace tw::display {

namespace cparameters_dlg_agents {

QIcon picture(int index)
{
    return QIcon(ui::LoadMaskedBitmapResource(connections::kAgentBitmaps[std::size_t(index)]));
}

} // namespace cparameters_dlg_agents

using namespace cparameters_dlg_agents;

void CParametersDlg::useLocalAgent()
{
    static constexpr std::uint32_t kLocalIcon = 8;
    const QString local = QStringLiteral("Local");
    m_localHost = true;
    connections::CAgentDefinitions& agents = m_services.agents;
    if (agents.Find(local) == nullptr && agents.IsLoaded()) {
        // Another console may have saved agents since the session read the
        // list: it is read again, so that the save below keeps them. A read
        // that fails leaves the session's list as it was, and unsaved. A list
        // that cannot be held (MD5 refused) could not be saved either: it is
        // not read again, and the save below refuses.
        QStringList held;
        QString error;
        if (agents.SerializeForSaving(held, error) && !agents.Load(nullptr, error))
            agents.ParseLines(nullptr, held);
    }
    if (agents.Find(local) == nullptr) {
        agents.AddAgentFields(local, QStringLiteral("127.0.0.1"), QStringLiteral("7251"), QString(),
            QStringLiteral("KOR agent on this computer"), {}, true, true, kLocalIcon);
        // Saved over a list that could not be read, it would replace every
        // stored agent: the local agent is then kept for this session only.
        QString error;
        if (!agents.IsLoaded())
            LogError(QStringLiteral("Save Agent Definitions"),
                QStringLiteral("The agent definitions could not be read: the local agent is not saved."));
        else if (!agents.Save(error))
            LogError(QStringLiteral("Save Agent Definitions"), error);
    }
    m_selectedAgents = { local };
    fillAgentList();
    m_agentList->setEnabled(false);
    m_selectAgents->setEnabled(false);
}

void CParametersDlg::selectAgents()
{
    CDspSelServers dialog(this, m_services.agents, m_services.settings, m_agentMode, m_display.GetTitle(),
        m_selectedAgents, m_services.prefs.GetValue(settings::kAgentsKeepGroups) != 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_selectedAgents = dialog.GetSelection();
    fillAgentList();
}

void CParametersDlg::fillAgentList()
{
    const connections::CAgentDefinitions& agents = m_services.agents;
    m_agentList->clear();
    m_usableAgent = false;
    for (const QString& name : std::as_const(m_selectedAgents)) {
        if (const connections::CAgentGroup* group = agents.FindGroup(name)) {
            auto* item = new QListWidgetItem(picture(connections::kGroupPicture), name, m_agentList);
            item->setToolTip(QString());
            const QStringList& members = group->GetMembers();
            if (std::any_of(members.cbegin(), members.cend(), [&](const QString& member) {
                    const connections::CAgentDefinition* agent = agents.Find(member);
                    return agent != nullptr && agent->IsEnabled();
                }))
                m_usableAgent = true;
        } else if (const connections::CAgentDefinition* agent = agents.Find(name)) {
            const int image
                = agent->IsEnabled() ? connections::AgentPicture(agent->GetIcon()) : connections::kDisabledAgentPicture;
            auto* item = new QListWidgetItem(picture(image), name, m_agentList);
            // Shown as the texts are, whatever they hold.
            item->setToolTip(Qt::convertFromPlainText(agentToolTip(name), Qt::WhiteSpaceNormal));
            m_usableAgent = m_usableAgent || agent->IsEnabled();
        }
    }
    if (m_selectedAgents.isEmpty())
        new QListWidgetItem(
            picture(connections::kDisabledAgentPicture), QStringLiteral("No agents selected!"), m_agentList);
}

QString CParametersDlg::agentToolTip(const QString& name) const
{
    const connections::CAgentDefinition* agent = m_services.agents.Find(name);
    if (agent == nullptr)
        return {};
    return QStringLiteral("Agent = %1\nAddress = %2:%3\nDescription = %4")
        .arg(agent->GetTitle(), agent->GetAddress(), agent->GetPort(), agent->GetDescription());
}

} // namespace tw::display
