#include "agentmodule/src/registry/RegistryNotify.h"

#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "testing/PrivateRegistry.h"
#include "testing/SignalStream.h"

namespace tw::quenra::registry {
namespace registry_notify_test {

constexpr std::int64_t kLocalMachine = 0x80000002;

// Makes the change again and again until the wait has returned, so the
// test needs no timing: whichever change comes after the watch is set
// ends the wait.
template <typename Change>
std::uint32_t waitWhileChanging(Change change, std::int64_t key, bool subtree, std::uint32_t filter)
{
    RegistryHandles handles;
    std::atomic<bool> done { false };
    std::thread changer([&] {
        for (int round = 0; !done; ++round)
            change(round);
    });
    const std::uint32_t code = RegNotifyChangeKeyValue(handles, key, subtree, filter, false, [] {});
    done = true;
    changer.join();
    return code;
}

class RegistryNotifyTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tw::registry::Registry::localMachine().createKey("Watched\\\\Deep").isOk()); }

    testsupport::PrivateRegistry m_registry;
};

TEST_F(RegistryNotifyTest, AValueSetEndsTheWait)
{
    const auto change = [](int round) {
        (void)tw::registry::Registry::localMachine().setDword("Watched", "Count", static_cast<std::uint32_t>(round));
    };
    EXPECT_EQ(waitWhileChanging(change, kLocalMachine, true, 4), 0U);
}

TEST_F(RegistryNotifyTest, ASubkeyBelowEndsTheWaitOfTheSubtree)
{
    const auto change = [](int round) {
        const tw::registry::Registry machine = tw::registry::Registry::localMachine();
        const std::string key = "Watched\\\\Deep\\\\K" + std::to_string(round);
        (void)machine.createKey(key);
        (void)machine.deleteKey(key);
    };
    EXPECT_EQ(waitWhileChanging(change, kLocalMachine, true, 1), 0U);
}

TEST_F(RegistryNotifyTest, ALinkThatCannotBeFollowedInTheSubtreeIsNoError)
{
    // Links that lead to each other: looking through one fails, where a
    // dangling link would just be missing.
    const auto folder = tw::registry::Registry::localMachine().folderOf("Watched\\\\Deep");
    ASSERT_TRUE(folder.isOk());
    ASSERT_EQ(::symlink("loop-b", (*folder / "loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (*folder / "loop-b").c_str()), 0);
    const auto change = [](int round) {
        (void)tw::registry::Registry::localMachine().setDword("Watched", "Count", static_cast<std::uint32_t>(round));
    };
    EXPECT_EQ(waitWhileChanging(change, kLocalMachine, true, 4), 0U);
}

TEST_F(RegistryNotifyTest, SubkeysDeletedDuringTheWalkOfTheSubtreeAreNoError)
{
    // Each deletion moves a whole tree aside and removes it, so folders the
    // walk has listed vanish before it enters them.
    std::atomic<bool> done { false };
    const auto change = [&done](int changer) {
        const tw::registry::Registry machine = tw::registry::Registry::localMachine();
        const std::string key = "Watched\\\\Deep\\\\K" + std::to_string(changer);
        while (!done) {
            for (int branch = 0; branch < 8; ++branch)
                (void)machine.createKey(key + "\\\\B" + std::to_string(branch) + "\\\\C");
            (void)machine.deleteKey(key, true);
        }
    };
    std::vector<std::thread> changers;
    for (int changer = 0; changer < 3; ++changer)
        changers.emplace_back(change, changer);
    RegistryHandles handles;
    std::uint32_t code = 0;
    for (int wait = 0; wait < 400 && code == 0; ++wait)
        code = RegNotifyChangeKeyValue(handles, kLocalMachine, true, 1, false, [] {});
    done = true;
    for (std::thread& changer : changers)
        changer.join();
    EXPECT_EQ(code, 0U);
}

// Each signal that interrupts a wait on a key nothing changes reaches the
// caller at once, not once the key changes, and the caller's handler may
// end the wait.
TEST_F(RegistryNotifyTest, ASignalReachesTheCallerWhoMayEndTheWait)
{
    struct Stopped { };
    RegistryHandles handles;
    const testsupport::SignalStream signals(std::chrono::milliseconds(10));
    ASSERT_TRUE(signals.isRunning());
    int calls = 0;
    EXPECT_THROW(RegNotifyChangeKeyValue(handles, kLocalMachine, false, 4, false,
                     [&calls] {
                         if (++calls == 3)
                             throw Stopped {};
                     }),
        Stopped);
    EXPECT_EQ(calls, 3);
}

TEST_F(RegistryNotifyTest, RefusedForms)
{
    RegistryHandles handles;
    EXPECT_EQ(RegNotifyChangeKeyValue(handles, kLocalMachine, false, 4, true, [] {}), 6U);
    EXPECT_EQ(RegNotifyChangeKeyValue(handles, kLocalMachine, false, 0, false, [] {}), 87U);
    EXPECT_EQ(RegNotifyChangeKeyValue(handles, 77, false, 4, false, [] {}), 6U);
    EXPECT_TRUE(ScriptFlag(1));
    EXPECT_TRUE(ScriptFlag(-1));
    EXPECT_FALSE(ScriptFlag(256));
    EXPECT_TRUE(ScriptFlag(0x1FF));
}

} // namespace registry_notify_test
} // namespace tw::quenra::registry
