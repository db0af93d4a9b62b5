#include "agentmodule/src/registry/RegistryHive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "agentmodule/src/registry/RegistryMirror.h"
#include "platform/registry/Registry.h"
#include "testing/PrivateRegistry.h"
#include "testing/ProcessesAtOnce.h"
#include "testing/TempFolder.h"

namespace tw::quenra::registry {
namespace registry_hive_test {

constexpr std::int64_t kLocalMachine = 0x80000002;

// Generation `g` of a tree: every key holds "gen" = g, and the odd
// generations have a deeper branch the even ones lack.
std::vector<tw::registry::KeyContents> generation(std::uint32_t g)
{
    const auto gen = [g] { return std::vector { tw::registry::RegistryValue::dword("gen", g) }; };
    std::vector<tw::registry::KeyContents> tree { { "", gen() }, { "A", gen() }, { "B", gen() } };
    if (g % 2 == 1) {
        tree.push_back({ "C", gen() });
        tree.push_back({ "C\\D", gen() });
    }
    return tree;
}

// Ok when every key of the tree at `path` holds the generation of its top
// key and the tree has that generation's shape.
Status isOneGeneration(const tw::registry::Registry& registry, const std::string& path)
{
    const auto top = registry.getDword(path, "gen");
    if (!top)
        return top.status();
    const bool odd = *top % 2 == 1;
    const std::string wanted = " of generation " + std::to_string(*top);
    const auto names = registry.subKeys(path);
    if (!names || *names != (odd ? std::vector<std::string> { "A", "B", "C" } : std::vector<std::string> { "A", "B" }))
        return Status::error("subkeys not those" + wanted);
    std::vector<std::string> keys { "A", "B" };
    if (odd)
        keys.insert(keys.end(), { "C", "C\\D" });
    for (const std::string& key : keys) {
        const auto gen = registry.getDword(path + "\\" + key, "gen");
        if (!gen || *gen != *top)
            return Status::error(key + " not" + wanted);
    }
    return Status::ok();
}

// Another process restores the key again and again while the script saves
// it: every saved file is one state of the key, which a restore reads back
// whole, never keys of two states or a save that fails.
TEST(RegistryHiveTest, AKeySavedWhileAnotherProcessRestoresItIsOneStateOfIt)
{
    constexpr int kSaves = 150;
    testsupport::PrivateRegistry privateRegistry;
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    ASSERT_TRUE(machine.createKey("Live").isOk());
    ASSERT_TRUE(machine.replaceTree("Live", generation(0)).isOk());
    testsupport::TempFolder folder("tw-hive-saves");

    EXPECT_TRUE(testsupport::RunsInProcessesAtOnce(2, [&](int process) {
        if (process == 0) {
            // Bounded, so that a saver that never ends cannot keep it going.
            for (std::uint32_t g = 1; g < 1'000'000 && !std::filesystem::exists(folder.file("done")); ++g) {
                if (!machine.replaceTree("Live", generation(g)).isOk())
                    return false;
            }
            return true;
        }
        RegistryHandles handles;
        std::int64_t live = 0;
        bool saved = RegOpenKey(handles, kLocalMachine, "Live", live) == 0;
        for (int save = 0; saved && save < kSaves; ++save) {
            const std::uint32_t code = RegSaveKey(handles, live, folder.file("hive" + std::to_string(save)));
            if (code != 0)
                folder.write("failed", std::to_string(code));
            saved = code == 0;
        }
        folder.write("done", "");
        return saved;
    }));
    EXPECT_EQ(folder.read("failed"), "");

    RegistryHandles handles;
    for (int save = 0; save < kSaves; ++save) {
        const std::string path = "Copy" + std::to_string(save);
        std::int64_t copy = 0;
        std::int64_t disposition = 0;
        ASSERT_EQ(RegCreateKeyEx(handles, kLocalMachine, path, copy, disposition), 0U);
        ASSERT_EQ(RegRestoreKey(handles, copy, folder.file("hive" + std::to_string(save))), 0U) << save;
        const Status whole = isOneGeneration(machine, path);
        EXPECT_TRUE(whole.isOk()) << "save " << save << ": " << whole.message();
        EXPECT_EQ(handles.Close(copy), 0U);
    }
}

} // namespace registry_hive_test
} // namespace tw::quenra::registry
