// One refresh of a custom display over 200 agents on the fake agent, each
// answering with a 1,000-line reply (100 entries of 9 fields and "@"): from
// StartRefresh to the 200th agent's rows in the model, the links opened and
// the scripts sent in a warm-up refresh, repaint delay 0. The baseline is a
// bare client holding 200 handshaken links that sends the same results
// requests and reads the 200 replies into line lists on one thread (the
// serial decode the dispatch lock imposes).

#include "console/agentlinks/AgentConnection.h"
#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/ScriptOutputReply.h"
#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/app/ConsoleServices.h"
#include "console/core/tests/RecordedBoxes.h"
#include "console/display/DisplayService.h"
#include "console/display/DspGenericFormat.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/display/ui/CDspGridView.h"
#include "console/display/ui/DisplayScriptSteps.h"
#include "console/shell/SingleInstance.h"
#include "console/shell/ui/ConsoleBackgroundThreads.h"
#include "console/shell/ui/DeferredConnections.h"
#include "console/ui/grid/GridServices.h"

#include "agent/fake/FakeAgent.h"
#include "common/net/AgentFields.h"
#include "common/net/AgentMessage.h"
#include "common/net/AgentOpcodes.h"
#include "common/net/TransportPolicy.h"
#include "testing/GuiBenchRatios.h"
#include "testing/PrivateRegistry.h"
#include "testing/TempFolder.h"
#include "testing/TempHome.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace tw;
namespace field = net::agent;
namespace opcode = net::agent::opcode;

// These sizes fix the expected result: 200 agents with 100 entries each make the 20,000 rows the
// display has to show before a refresh counts as finished.
constexpr int kAgents = 200;
constexpr int kEntries = 100;
constexpr int kFields = 9;

// Field 0 gives "AA" and field 8 gives "AI". The reply lines and the column definitions both take
// their codes from here, which keeps them matching.
QString Code(int field)
{
    return QStringLiteral("A") + QChar(u'A' + field);
}

// 100 entries of 9 fields, each closed by "@": 1,000 lines.
std::vector<std::string> ReplyLines()
{
    std::vector<std::string> lines;
    for (int entry = 0; entry < kEntries; ++entry) {
        for (int field = 0; field < kFields; ++field)
            lines.push_back(
                Code(field).toStdString() + " : entry " + std::to_string(entry) + " field " + std::to_string(field));
        lines.push_back("@");
    }
    return lines;
}

// One column for each field code in the replies, so that no reply line is without a column.
customdisplay::CCusDspDef Definition()
{
    customdisplay::CCusDspDef definition;
    definition.SetTitle(QStringLiteral("Bench"));
    definition.SetRefreshInterval(0);
    for (int field = 0; field < kFields; ++field) {
        customdisplay::CColumnDefn column;
        column.SetFieldCode(Code(field));
        column.SetTitle(QStringLiteral("Field %1").arg(field));
        column.SetDefault(1);
        definition.AddColumn(column);
    }
    definition.SetMainScriptUNIX({ QStringLiteral("#!/bin/sh"), QStringLiteral("echo") });
    return definition;
}

// What both cases share: the fake agent with its replies, the console's
// side of its key and the environment of a session that may connect to it.
struct Setting {
    // The key and the reply are in place before the agent starts, so no link can reach it half set
    // up. The lambda holds its own copy of the lines, since it is used long after this constructor
    // has returned; building them once also keeps that work out of the timed loops.
    Setting()
    {
        bed.SetConsoleKeys({ "fake agent key" });
        const std::vector<std::string> lines = ReplyLines();
        agent.AddReply(
            opcode::kResults, [lines](net::CAgentMessage& reply) { reply.Put(field::kScriptOutput, lines); });
        if (!agent.Start())
            std::abort();
    }

    // Declared before the agent and therefore destroyed after it.
    connections::testing::LinkTestBed bed;
    agent::fake::FakeAgent agent;
};

// Runs the event loop, sleeping between events, until `done` holds.
void WaitFor(const std::function<bool()>& done)
{
    // `done` is tested before each round of events and has no time limit, so it must be something
    // that the events processed here can bring about.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// Everything up to the end of the warm-up is set up once and not timed; the loop measures a
// refresh over links that are already open. The view is declared after the format, the threads and
// the deferred connections it is given, so it is destroyed before them.
void BM_DisplayRefresh(benchmark::State& state)
{
    Setting setting;
    test::RecordedBoxes boxes;
    ConsoleServices services(systemClock(), boxes);
    // All the agents share the address and port of the one fake agent and differ by title,
    // "agent000" to "agent199".
    for (int index = 0; index < kAgents; ++index)
        services.agentDefinitions().AddAgentFields(QStringLiteral("agent%1").arg(index, 3, 10, QLatin1Char('0')),
            QStringLiteral("127.0.0.1"), QString::number(setting.agent.Port()), {}, {}, {}, true, true, 5);
    QStringList names;
    for (int index = 0; index < kAgents; ++index)
        names.append(services.agentDefinitions().GetAgentAt(index).GetTitle());
    // The console's threads, not started: the Perl thread's queue is empty.
    const shell::ConsoleBackgroundThreads threads(
        services.alarmsThread(), services.perlThread(), services.trendingThread());
    shell::DeferredConnections deferred;
    testsupport::TempFolder slotFolder { "tw-display-bench" };
    // The view takes over this slot in Attach. Index 0 shows that the slot was free in the fresh
    // folder; anything else ends the run.
    auto slot = std::make_unique<CSingleInstance>(QString::fromStdString(slotFolder.path().string()));
    if (slot->AcquireIndex() != 0)
        std::abort();
    const grid::GridServices kit { services.receivers(), services.gridSerials(), services.messageboxes(),
        &services.settingsStore(), &services.prefs() };
    display::CDspGenericFormat format;
    display::CDspGridView view(format, services.displays(), {}, std::chrono::milliseconds(0));
    view.Attach(
        { services.sessionStatus(), services.alarmProcessor(), services.settingsStore(), services.clock(),
            services.agentDefinitions(), kit, setting.bed.context, services.scriptContext(), services.prefs(), threads,
            [&deferred](
                std::unique_ptr<shell::AgentConnectionArray> connections) { deferred.Defer(std::move(connections)); },
            display::DisplayScriptSteps::Factory(services), {}, {}, {} },
        std::move(slot));
    const customdisplay::CCusDspDef definition = Definition();
    view.LoadDefinition(definition, definition);
    const int rows = kAgents * kEntries;
    // The reply count alone would not prove that the rows have reached the model, so a finished
    // refresh also needs no repaint pending and the full 200 x 100 = 20,000 rows.
    const auto refreshed = [&] {
        return view.GetReplyCount() == std::uint32_t(kAgents) && !view.IsRepaintPending()
            && view.Model().rowCount() == rows;
    };
    // The warm-up: links opened, types learned, scripts sent.
    view.SetAgents(names, true);
    // Has to finish before the loop starts, or the first timed refresh would also pay for opening
    // the links.
    WaitFor(refreshed);
    for (auto _ : state) {
        view.StartRefresh(false, false);
        WaitFor(refreshed);
    }
    // Closed links go to `deferred` through the callback given to Attach. They are swept between
    // rounds of events until none is left, while the services and the fake agent still exist.
    view.CloseConnections();
    WaitFor([&] {
        deferred.Sweep();
        return deferred.Count() == 0;
    });
}
// Wall-clock time, because part of the work runs on other threads, whose processor time the main
// thread's figure would miss. It also adds "/real_time" to the benchmark's name, which the ratio
// table in main relies on.
BENCHMARK(BM_DisplayRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least work that gets the same replies across: no view, no format, no event loop. The links
// are connected before the timed loop, as the display's are by its warm-up.
void BM_BareClient(benchmark::State& state)
{
    Setting setting;
    std::vector<std::unique_ptr<connections::CAgentLink>> links;
    for (int index = 0; index < kAgents; ++index) {
        auto link = std::make_unique<connections::CAgentLink>(setting.bed.context, 0, setting.bed.environment);
        link->SetTarget(
            connections::testing::LinkTestBed::Agent(QStringLiteral("bench"), setting.agent.Port()), QString());
        if (!link->Connect(0, 0, 0, 0, connections::kLinkConnected, QStringLiteral("Connected OK")))
            std::abort();
        links.push_back(std::move(link));
    }
    std::uint32_t instance = 0;
    for (auto _ : state) {
        // Each round sends its requests under a new instance number, starting at 1.
        ++instance;
        // All requests go out before the first reply is read, so the agent can work on later ones
        // while earlier replies are being decoded.
        for (std::size_t index = 0; index < links.size(); ++index) {
            net::CAgentMessage request(net::TransportPolicy::console(), setting.bed.host);
            request.SetEncryption(3);
            request.Reset(opcode::kResults);
            request.PutConnection(std::uint32_t(index));
            request.PutInstance(instance);
            if (!links[index]->Send(request))
                std::abort();
        }
        std::vector<std::unique_ptr<connections::CScriptOutputReply>> replies;
        // Reads the links one after another in the order the requests were sent. Starting the
        // thread is part of the measured time.
        std::thread decoder([&] {
            // One message object is reused for all the links; what is kept of each reply is the
            // object FromReply returns.
            net::CAgentMessage reply(net::TransportPolicy::console(), setting.bed.host);
            for (auto& link : links) {
                if (!link->ReceiveMessage(reply))
                    std::abort();
                replies.push_back(connections::CScriptOutputReply::FromReply(reply));
            }
        });
        // `replies` belongs to the decoder until this join; reading its size earlier would be a
        // data race.
        decoder.join();
        if (replies.size() != std::size_t(kAgents))
            state.SkipWithError("a reply is missing");
    }
}
BENCHMARK(BM_BareClient)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The temporary home and the private registry are created before any benchmark runs and last until
// main returns, so they cover every services object made in between.
int main(int argc, char** argv)
{
    const tw::testsupport::TempHome home;
    const tw::testsupport::PrivateRegistry registry;
    // The names must match the reported ones exactly, including the "/real_time" suffix that
    // UseRealTime adds.
    static constexpr tw::testsupport::BenchRatio kRatios[] = {
        { "BM_DisplayRefresh/real_time", "BM_BareClient/real_time", 2.0,
            "per reply the display adds one post to the user-interface thread and one pass over its lines" },
    };
    return tw::testsupport::RunGuiBenchmarksWithRatios(argc, argv, kRatios);
}
