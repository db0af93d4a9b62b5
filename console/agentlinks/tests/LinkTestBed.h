#pragma once
// What the agent-link tests share: the console's side of the keys in a
// private registry, a comms host, the registry of receivers, the system's
// ping, the environment the links read and the connections context, and
// an offscreen receiver that keeps every record it is handed.

#include "console/agentlinks/AgentLinesReply.h"
#include "console/agentlinks/AgentTextReply.h"
#include "console/agentlinks/CommsErrorReport.h"
#include "console/agentlinks/CommsStatus.h"
#include "console/agentlinks/ConnectionsContext.h"
#include "console/agentlinks/PingReply.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/ServerTypeReply.h"
#include "console/agents/AgentDefinition.h"
#include "console/connections/tests/AuthSvrTestBed.h"
#include "console/core/LogEntry.h"
#include "console/core/tests/LogCapture.h"
#include "console/messages/MessageMap.h"
#include "console/messages/ReceiverRegistry.h"
#include "console/tools/SystemIcmpEcho.h"

#include "common/net/CommsHost.h"
#include "testing/TempFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tw::connections::testing {

// The messages the tests' requests name.
inline constexpr shell::RegisteredMessage kReplyMessage = shell::RegisteredMessage::DisplayData;
inline constexpr shell::RegisteredMessage kErrorMessage = shell::RegisteredMessage::CommsError;

// Runs the event loop until `done` holds or `timeoutMs` pass.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Keeps what it receives: status records, error reports and the replies of
// kReplyMessage, whatever their kind.
class RecordKeeper final : public QObject {
public:
    explicit RecordKeeper(shell::ReceiverRegistry& registry)
        : m_registry(registry)
    {
        m_messages.On(shell::RegisteredMessage::CommsStatus, &RecordKeeper::OnStatus);
        m_messages.On(kErrorMessage, &RecordKeeper::OnError);
        m_messages.On(kReplyMessage, &RecordKeeper::OnReply);
        id = registry.add(this);
    }
    ~RecordKeeper() override { m_registry.remove(id); }

    bool event(QEvent* event) override { return m_messages.Dispatch(event) || QObject::event(event); }

    template <typename Record> std::vector<Record*> Replies() const
    {
        std::vector<Record*> found;
        for (const auto& reply : replies)
            if (auto* record = dynamic_cast<Record*>(reply.get()))
                found.push_back(record);
        return found;
    }
    // The state of the last status record; -1 before the first.
    int LastState() const { return statuses.empty() ? -1 : statuses.back()->state; }

    quint32 id = 0;
    std::vector<std::unique_ptr<CCommsStatus>> statuses;
    std::vector<std::unique_ptr<CCommsErrorReport>> errors;
    std::vector<std::unique_ptr<shell::MessageRecord>> replies;
    // Called for each reply while it is handled.
    std::function<void()> onReply;

private:
    void OnStatus(std::unique_ptr<CCommsStatus> status) { statuses.push_back(std::move(status)); }
    void OnError(std::unique_ptr<CCommsErrorReport> report) { errors.push_back(std::move(report)); }
    void OnReply(std::unique_ptr<shell::MessageRecord> reply)
    {
        replies.push_back(std::move(reply));
        if (onReply)
            onReply();
    }

    shell::ReceiverRegistry& m_registry;
    shell::MessageMap m_messages { this };
};

// The nine lines a refused connect to "web1", the fake Linux agent on
// `port`, logged in the Errors list under the refusal; empty (with the
// failures) when there is not exactly one such entry of nine lines.
inline QStringList RefusalLogged(tw::test::LogCapture& log, std::uint16_t port, const QString& refusal)
{
    const std::vector<const CLogEntry*> entries = log.WithTitle(refusal);
    EXPECT_EQ(entries.size(), 1u);
    if (entries.size() != 1)
        return {};
    EXPECT_EQ(entries[0]->GetEntryCode(), kLogErrors);
    const QStringList lines = entries[0]->GetLines();
    EXPECT_EQ(lines.size(), 9);
    if (lines.size() != 9)
        return {};
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Timestamp ..........: ")));
    EXPECT_GT(lines[0].size(), QStringLiteral("Timestamp ..........: ").size());
    const QStringList rest {
        QStringLiteral("Target agent .......: web1"),
        QStringLiteral("Target address .....: 127.0.0.1"),
        QStringLiteral("Target port ........: %1").arg(port),
        QStringLiteral("Agent type .........: UNIX"),
        QStringLiteral("Agent subtype ......: LINUX"),
        QStringLiteral("Action .............: Connect::connect()"),
        QStringLiteral("Location ...........: Access checks"),
        QStringLiteral("Error description ..: %1 (see profile)").arg(refusal),
    };
    EXPECT_EQ(lines.mid(1), rest);
    return lines;
}

class LinkTestBed {
public:
    LinkTestBed()
    {
        environment.profile.GrantAll();
        environment.profile.UpdateAllAgentsFlag();
        environment.userName = QStringLiteral("tester");
        environment.computer = QStringLiteral("TESTPC (tester)");
        environment.authSvrAddress = QStringLiteral("127.0.0.1");
    }

    // The console's keys under the sub tree ("KOR\Management Console"
    // unless told), slots 0, 1, ...
    void SetConsoleKeys(
        const std::vector<std::string>& keys, const std::string& subTree = std::string(security::kConsoleKeys))
    {
        for (unsigned slot = 0; slot < 10; ++slot)
            m_keys.Store().DeleteKey(subTree, slot);
        for (unsigned slot = 0; slot < keys.size(); ++slot)
            m_keys.Store().SetKey(subTree, slot, keys[slot]);
    }

    void DamageConsoleKeys(const std::string& subTree = std::string(security::kConsoleKeys)) const
    {
        m_keys.Damage(subTree);
    }

    static CAgentDefinition Agent(const QString& title, std::uint16_t port, const QString& proxy = {})
    {
        CAgentDefinition agent;
        agent.SetTitle(title);
        agent.SetAddress(QStringLiteral("127.0.0.1"));
        agent.SetPort(QString::number(port));
        agent.SetProxy(proxy);
        return agent;
    }
    void AddProxy(const QString& title, std::uint16_t port, const QString& next = {})
    {
        CProxyServer proxy;
        proxy.SetTitle(title);
        proxy.SetAddress(QStringLiteral("127.0.0.1"));
        proxy.SetPort(QString::number(port));
        proxy.SetProxy(next);
        environment.proxies.push_back(proxy);
    }

    // The session's profile lets it connect to Windows NT agents only.
    void AllowWindowsNtOnly()
    {
        environment.profile = access::CAccessProfile();
        environment.profile.SetPrivilegeString(QString(access::CAccessProfile::kPrivilegeCount, QLatin1Char('0')));
        environment.profile.SetPrivilege(50, true);
    }

    LinkEnvironment environment;
    testsupport::TempFolder folder { "tw-agentlinks" };
    net::StderrCommsHost host;
    shell::ReceiverRegistry receivers;
    tools::SystemIcmpEcho icmpEcho;
    tools::SystemHostResolver resolver;

private:
    PrivateKeyStore m_keys { folder.makeFolder("registry") };

public:
    ConnectionsContext context { { host, m_keys.Store(), receivers, icmpEcho, resolver, [this] { return environment; },
        QStringLiteral("Tarnwell") } };
};

} // namespace tw::connections::testing
