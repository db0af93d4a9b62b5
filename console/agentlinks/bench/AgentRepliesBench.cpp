// 200 agent connections, secured and paired with their receive loops as a
// display opens them, each asking the fake agent for a script's results
// (opcode 15) of 1,000 lines: from the requests to the last record handled
// by an offscreen receiver. The baseline is a bare client on 200 secured
// sockets that sends the same requests, decodes the replies on one thread
// (the serial decode the dispatch lock imposes) and posts each line list to
// the same receiver.

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/tests/LinkTestBed.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/TransportPolicy.h"
#include "testing/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <thread>

namespace {

using namespace tw;
using namespace tw::connections;
using namespace tw::connections::testing;
namespace field = net::agent;
namespace opcode = net::agent::opcode;

constexpr int kConnections = 200;
constexpr int kLines = 1000;
constexpr std::uint32_t kReply = std::uint32_t(kReplyMessage);

std::vector<std::string> OutputLines()
{
    std::vector<std::string> lines;
    for (int line = 0; line < kLines; ++line)
        lines.push_back("line " + std::to_string(line) + " of the script's output");
    return lines;
}

// The fake agent with its 1,000-line results and the bed's keys.
struct Setting {
    Setting()
    {
        bed.SetConsoleKeys({ "fake agent key" });
        const std::vector<std::string> lines = OutputLines();
        agent.AddReply(
            opcode::kResults, [lines](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, lines); });
        if (!agent.Start())
            std::abort();
    }
    CAgentDefinition Agent() const { return LinkTestBed::Agent(QStringLiteral("bench"), agent.Port()); }

    LinkTestBed bed;
    agent::fake::FakeAgent agent;
    RecordKeeper keeper { bed.receivers };
};

// Every record arrives as an event, so the wait sleeps in the event loop
// between them, as a window's thread does.
void WaitForRecords(RecordKeeper& keeper, std::size_t count)
{
    while (keeper.replies.size() < count)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void BM_Connections(benchmark::State& state)
{
    Setting setting;
    std::vector<std::unique_ptr<CAgentConnection>> senders;
    std::vector<std::unique_ptr<CAgentConnection>> receivers;
    for (int index = 0; index < kConnections; ++index) {
        auto sender = std::make_unique<CAgentConnection>(setting.bed.context);
        sender->SetContext(std::uint32_t(index));
        sender->SetAgent(setting.Agent(), QStringLiteral("bench"));
        sender->SetNotify(true);
        sender->Connect(setting.keeper.id, kReply, std::uint32_t(index));
        senders.push_back(std::move(sender));
    }
    // A display starts each receive loop when its sender reports itself
    // connected.
    std::vector<bool> paired(kConnections, false);
    std::size_t seen = 0;
    int pairedCount = 0;
    if (!WaitUntil(
            [&] {
                for (; seen < setting.keeper.statuses.size(); ++seen) {
                    const CCommsStatus& status = *setting.keeper.statuses[seen];
                    if (status.state == kLinkFailed)
                        std::abort();
                    if (status.state != kLinkConnected || paired[status.lparam])
                        continue;
                    paired[status.lparam] = true;
                    auto receiver = std::make_unique<CAgentConnection>(setting.bed.context);
                    receiver->QueueReceiveLoop(setting.keeper.id, kReply, *senders[status.lparam]);
                    receivers.push_back(std::move(receiver));
                    ++pairedCount;
                }
                return pairedCount == kConnections;
            },
            120000))
        std::abort();

    std::uint32_t instance = 0;
    for (auto _ : state) {
        setting.keeper.replies.clear();
        ++instance;
        for (auto& sender : senders)
            sender->SendTimedRequest(PacketType::Send, opcode::kResults, setting.keeper.id, kReply, instance);
        WaitForRecords(setting.keeper, kConnections);
    }
    receivers.clear();
    senders.clear();
}
BENCHMARK(BM_Connections)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareClient(benchmark::State& state)
{
    Setting setting;
    std::vector<std::unique_ptr<CAgentLink>> links;
    for (int index = 0; index < kConnections; ++index) {
        auto link = std::make_unique<CAgentLink>(setting.bed.context, 0, setting.bed.environment);
        link->SetTarget(setting.Agent(), QStringLiteral("bench"));
        if (!link->Connect(0, 0, 0, 0, kLinkConnected, QStringLiteral("Connected OK")))
            std::abort();
        links.push_back(std::move(link));
    }
    const QEvent::Type type = shell::MessageRegistry::type(kReplyMessage);
    std::uint32_t instance = 0;
    for (auto _ : state) {
        setting.keeper.replies.clear();
        ++instance;
        for (std::size_t index = 0; index < links.size(); ++index) {
            net::CAgentMessage request(net::TransportPolicy::console(), setting.bed.host);
            request.SetEncryption(3);
            request.Reset(opcode::kResults);
            request.PutWindow(setting.keeper.id);
            request.Put(field::kMessage, kReply);
            request.PutConnection(std::uint32_t(index));
            request.PutInstance(instance);
            if (!links[index]->Send(request))
                std::abort();
        }
        std::thread decoder([&] {
            net::CAgentMessage reply(net::TransportPolicy::console(), setting.bed.host);
            for (auto& link : links) {
                if (!link->ReceiveMessage(reply))
                    std::abort();
                setting.bed.receivers.post(setting.keeper.id, type, 0, 0, CScriptOutputReply::FromReply(reply));
            }
        });
        WaitForRecords(setting.keeper, kConnections);
        decoder.join();
    }
}
BENCHMARK(BM_BareClient)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_Connections/real_time", "BM_BareClient/real_time", 1.5 },
    };
    return tw::testsupport::RunBenchmarksWithRatios(argc, argv, kRatios);
}
