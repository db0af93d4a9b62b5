// A display's connections handed to the frame: a receiving connection whose
// loop still reads the sender's link keeps the list from deletion; once the
// sender closes its link the loop ends and the sweep deletes the list.

#include "console/shell/ui/AgentConnectionList.h"

#include "console/agentlinks/AgentLink.h"
#include "console/agentlinks/tests/LinkTestBed.h"
#include "console/shell/ui/DeferredConnections.h"

#include "agent/fake/FakeAgent.h"

#include <gtest/gtest.h>

namespace tw::shell {
namespace agent_connection_list_test {

using connections::CAgentConnection;
using connections::testing::LinkTestBed;
using connections::testing::RecordKeeper;
using connections::testing::WaitUntil;

// The message number that the link calls of the test are given together with the keeper's id.
constexpr std::uint32_t kReply = std::uint32_t(connections::testing::kReplyMessage);

TEST(AgentConnectionListTest, AListIsDeletedOnlyOnceItsReceiveLoopHasEnded)
{
    LinkTestBed bed;
    bed.SetConsoleKeys({ "fake agent key" });
    agent::fake::FakeAgent agent;
    ASSERT_TRUE(agent.Start());
    RecordKeeper keeper { bed.receivers };

    auto sender = std::make_unique<CAgentConnection>(bed.context);
    sender->SetAgent(LinkTestBed::Agent(QStringLiteral("web1"), agent.Port()), QStringLiteral("test"));
    sender->SetNotify(true);
    sender->Connect(keeper.id, kReply, 0);
    // The receive loop below reads this sender's link, so the link must be up before the loop is
    // queued.
    ASSERT_TRUE(WaitUntil([&] { return keeper.LastState() == connections::kLinkConnected; }));
    auto receiver = std::make_unique<CAgentConnection>(bed.context);
    // This connection is given no work. It makes the list count two connections of which only one
    // is busy.
    auto idle = std::make_unique<CAgentConnection>(bed.context);
    receiver->QueueReceiveLoop(keeper.id, kReply, *sender);
    // Queuing does not mean running yet. Without the wait the list could still look idle, and the
    // first sweep would delete it.
    ASSERT_TRUE(WaitUntil([&] { return receiver->IsBusy(); }));

    std::vector<std::unique_ptr<CAgentConnection>> handed;
    handed.push_back(std::move(receiver));
    handed.push_back(std::move(idle));
    DeferredConnections deferred;
    auto list = std::make_unique<AgentConnectionList>(std::move(handed));
    // Ownership moves to `deferred` below, and this reference is the only way left to look at the
    // list. It must not be used after the sweep that deletes it.
    const AgentConnectionList& watched = *list;
    EXPECT_EQ(watched.Count(), 2);
    EXPECT_EQ(watched.BusyCount(), 1) << "the receive loop";
    deferred.Defer(std::move(list));
    // Sweep returns how many lists it deleted: none while the loop runs, one after it has ended.
    EXPECT_EQ(deferred.Sweep(), 0);
    EXPECT_EQ(deferred.Count(), 1);

    sender->Close(keeper.id, kReply, 0);
    // The loop ends some time after the sender's Close, so the test waits for it before it sweeps
    // again.
    ASSERT_TRUE(WaitUntil([&] { return watched.BusyCount() == 0; }));
    EXPECT_EQ(deferred.Sweep(), 1);
    EXPECT_EQ(deferred.Count(), 0);
}

} // namespace agent_connection_list_test
} // namespace tw::shell
