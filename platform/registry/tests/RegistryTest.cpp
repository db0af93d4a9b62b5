#include "platform/registry/Registry.h"

#include <cstdlib>
#include <fstream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <future>

#include "testing/CurrentFolder.h"
#include "testing/EnvironmentOverride.h"
#include "testing/FailingReaddir.h"
#include "testing/FileLockHolder.h"
#include "testing/TempFolder.h"

namespace tw::registry {
namespace registry_test {

class RegistryTest : public ::testing::Test {
protected:
    testsupport::TempFolder m_temp { "twreg" };
    std::filesystem::path m_folder = m_temp.path();
    Registry m_registry { m_folder / "root" };
};

mode_t modeOf(const std::filesystem::path& path)
{
    struct stat info { };
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST_F(RegistryTest, TypedValuesReadBackInInsertionOrder)
{
    const std::string key = "Software\\Dervo\\Tarnwell Authorization Server\\Users\\Admin\\Settings";
    ASSERT_TRUE(m_registry.createKey(key));
    ASSERT_TRUE(m_registry.setString(key, "zeta", "Grüße\nline two"));
    ASSERT_TRUE(m_registry.setDword(key, "alpha", 0xDEADBEEF));
    ASSERT_TRUE(m_registry.setBinary(key, "Key 0", std::string("\0\x01\xff", 3)));
    ASSERT_TRUE(m_registry.setString(key, "", "default"));
    ASSERT_TRUE(m_registry.setDword(key, "ZETA", 7)); // replaces in place, keeps its name

    auto values = m_registry.values(key);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 4u);
    EXPECT_EQ((*values)[0].name, "zeta");
    EXPECT_EQ((*values)[0].type, ValueType::Dword);
    EXPECT_EQ((*values)[1].name, "alpha");
    EXPECT_EQ((*values)[2].name, "Key 0");
    EXPECT_EQ((*values)[3].name, "");

    EXPECT_EQ(*m_registry.getDword(key, "Zeta"), 7u);
    EXPECT_EQ(*m_registry.getDword(key, "alpha"), 0xDEADBEEFu);
    EXPECT_EQ(*m_registry.getBinary(key, "key 0"), std::string("\0\x01\xff", 3));
    EXPECT_EQ(*m_registry.getString(key, ""), "default");
    ASSERT_TRUE(m_registry.setString(key, "zeta", "Grüße\nline two"));
    EXPECT_EQ(*m_registry.getString(key, "zeta"), "Grüße\nline two");
}

TEST_F(RegistryTest, KeysCompareWithoutCaseAndKeepTheirFirstName)
{
    ASSERT_TRUE(m_registry.createKey("Software\\Users\\Admin"));
    ASSERT_TRUE(m_registry.createKey("software\\USERS\\admin\\Settings"));
    ASSERT_TRUE(m_registry.createKey("\\Software\\\\Users\\bob\\"));
    EXPECT_TRUE(m_registry.keyExists("SOFTWARE\\users\\ADMIN\\settings"));
    EXPECT_FALSE(m_registry.keyExists("Software\\Users\\Carol"));

    auto users = m_registry.subKeys("Software\\Users");
    ASSERT_TRUE(users);
    EXPECT_EQ(*users, (std::vector<std::string> { "Admin", "bob" }));
    auto top = m_registry.subKeys("");
    ASSERT_TRUE(top);
    EXPECT_EQ(*top, std::vector<std::string> { "Software" });
}

TEST_F(RegistryTest, MultiStringsKeepEmptyElementsAndTheirRawBytes)
{
    ASSERT_TRUE(m_registry.createKey("Lists"));
    const std::vector<std::string> elements = { "one", "", "drei ü" };
    ASSERT_TRUE(m_registry.setMultiString("Lists", "List StringArray", elements));
    EXPECT_EQ(*m_registry.getMultiString("Lists", "list stringarray"), elements);
    auto raw = m_registry.value("Lists", "List StringArray");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->type, ValueType::MultiString);
    EXPECT_EQ(toString(raw->type), "REG_MULTI_SZ");
    EXPECT_EQ(raw->data, std::string("one\0\0drei ü\0\0", 14));

    ASSERT_TRUE(m_registry.setMultiString("Lists", "Empty", {}));
    EXPECT_EQ(m_registry.value("Lists", "Empty")->data, std::string(1, '\0'));
    EXPECT_TRUE(m_registry.getMultiString("Lists", "Empty")->empty());
    EXPECT_EQ(m_registry.getMultiString("Lists", "Missing").status().code(), kNotFound);
    ASSERT_TRUE(m_registry.setBinary("Lists", "Bytes", "ab"));
    EXPECT_EQ(m_registry.getMultiString("Lists", "Bytes").status().code(), kInvalidData);
}

TEST(RegistryValueTest, MultiStringDataSplitsAtItsNuls)
{
    struct Row {
        std::string data;
        std::vector<std::string> elements;
    };
    const std::vector<Row> rows = {
        { "", {} }, { std::string(1, '\0'), {} }, { std::string("\0\0", 2), { "" } },
        { std::string("a\0b\0\0", 5), { "a", "b" } }, { std::string("a\0b", 3), { "a", "b" } }, // final NULs missing
        { std::string("a\0b\0", 4), { "a", "b" } }, // list terminator missing
    };
    for (const Row& row : rows)
        EXPECT_EQ((RegistryValue { "x", ValueType::MultiString, row.data }.asStrings()), row.elements)
            << row.data.size();
}

TEST_F(RegistryTest, ValueNamesAreOpaqueText)
{
    ASSERT_TRUE(m_registry.createKey("Names"));
    const std::vector<std::string> names
        = { "a:b", "Menu::Option", "a\\b", "a_b", " lead", "trail ", "dots.", "..", "%@" };
    std::uint32_t number = 0;
    for (const std::string& name : names)
        ASSERT_TRUE(m_registry.setDword("Names", name, ++number)) << name;
    number = 0;
    for (const std::string& name : names)
        EXPECT_EQ(*m_registry.getDword("Names", name), ++number) << name;
    auto values = m_registry.values("Names");
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ((*values)[i].name, names[i]);
    EXPECT_EQ(m_registry.getDword("Names", "lead").status().code(), kNotFound);
}

TEST_F(RegistryTest, MissingKeysValuesAndWrongTypesFail)
{
    EXPECT_EQ(m_registry.values("Nowhere").status().code(), kNotFound); // no root yet
    EXPECT_EQ(m_registry.setDword("Nowhere", "x", 1).code(), kNotFound);
    ASSERT_TRUE(m_registry.createKey("Here"));
    EXPECT_EQ(m_registry.setDword("Here\\Nowhere", "x", 1).code(), kNotFound);
    EXPECT_EQ(m_registry.getDword("Here", "x").status().code(), kNotFound);
    ASSERT_TRUE(m_registry.setString("Here", "x", "1"));
    EXPECT_EQ(m_registry.getDword("Here", "x").status().code(), kInvalidData);
    EXPECT_EQ(m_registry.deleteValue("Here", "y").code(), kNotFound);
    EXPECT_EQ(m_registry.setValue("Here", RegistryValue { "d", ValueType::Dword, "12" }).code(), kInvalidParameter);
    EXPECT_EQ(m_registry.createKey(std::string(300, 'k')).code(), kInvalidParameter);
}

TEST_F(RegistryTest, AValueReadSaysWhetherItsKeyExists)
{
    bool keyFound = true;
    EXPECT_EQ(m_registry.value("Nowhere", "x", keyFound).status().code(), kNotFound); // no root yet
    EXPECT_FALSE(keyFound);
    ASSERT_TRUE(m_registry.createKey("Here"));
    EXPECT_EQ(m_registry.value("Here\\Nowhere", "x", keyFound).status().code(), kNotFound);
    EXPECT_FALSE(keyFound);
    EXPECT_EQ(m_registry.value("Here", "x", keyFound).status().code(), kNotFound);
    EXPECT_TRUE(keyFound);
    ASSERT_TRUE(m_registry.setDword("Here", "X", 7));
    const auto found = m_registry.value("here", "x", keyFound);
    ASSERT_TRUE(found);
    EXPECT_TRUE(keyFound);
    EXPECT_EQ(found->asDword(), 7u);
}

TEST_F(RegistryTest, DeletesValuesAndWholeSubtrees)
{
    ASSERT_TRUE(m_registry.createKey("A\\B\\C"));
    ASSERT_TRUE(m_registry.setDword("A\\B", "v", 1));
    ASSERT_TRUE(m_registry.setDword("A\\B", "w", 2));
    ASSERT_TRUE(m_registry.deleteValue("a\\b", "V"));
    auto left = m_registry.values("A\\B");
    ASSERT_TRUE(left);
    ASSERT_EQ(left->size(), 1u);
    EXPECT_EQ(left->front().name, "w");

    ASSERT_TRUE(m_registry.deleteKey("a\\B"));
    EXPECT_FALSE(m_registry.keyExists("A\\B\\C"));
    EXPECT_FALSE(m_registry.keyExists("A\\B"));
    EXPECT_TRUE(m_registry.keyExists("A"));
    EXPECT_EQ(m_registry.deleteKey("A\\B").code(), kNotFound);
    EXPECT_EQ(m_registry.deleteKey("").code(), kInvalidParameter);
    EXPECT_TRUE(m_registry.subKeys("A")->empty());
}

TEST_F(RegistryTest, FoldersArePrivateAndNamesNeverLeaveTheRoot)
{
    for (const char* name : { "..", ".", "a/b", "../../escape", ".lock", ".key" })
        ASSERT_TRUE(m_registry.createKey(std::string("Keys\\") + name)) << name;
    ASSERT_TRUE(m_registry.setBinary("Keys\\..", "Key 0", "secret"));

    auto names = m_registry.subKeys("Keys");
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 6u);
    EXPECT_EQ(*m_registry.getBinary("keys\\..", "Key 0"), "secret");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "escape"));

    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder / "root")) {
        const mode_t expected = entry.is_directory() ? 0700 : 0600;
        EXPECT_EQ(modeOf(entry.path()), expected) << entry.path();
    }
    EXPECT_EQ(modeOf(m_folder / "root"), 0700u);
}

// What a writer killed part way leaves: the ".trash" folder of a key it was
// exchanging (holding the old tree) and a temporary key file in a key it was
// writing. The next write in that key removes them; another account's stay.
TEST_F(RegistryTest, AWriteRemovesWhatAKilledWriterLeftBehind)
{
    ASSERT_TRUE(m_registry.createKey("Keys\\Live"));
    ASSERT_TRUE(m_registry.setString("Keys\\Live", "v", "kept"));
    const std::filesystem::path keys = *m_registry.folderOf("Keys");
    const std::filesystem::path trash = keys / ".trash.Ab12Cd";
    const std::filesystem::path temporary = keys / "live" / ".key.tmpZz9Yx8";
    const std::filesystem::path others = keys / ".trash.Other1";
    std::filesystem::create_directories(trash / "key");
    std::ofstream(trash / "key" / ".key") << "TWREG 1\nname Live\n";
    std::ofstream(temporary) << "TWREG 1\n";
    std::filesystem::create_directory(others);
    const bool othersMade = ::chown(others.c_str(), 65534, 65534) == 0;

    ASSERT_TRUE(m_registry.setString("Keys\\Live", "w", "new"));
    EXPECT_FALSE(std::filesystem::exists(trash));
    EXPECT_FALSE(std::filesystem::exists(temporary));
    EXPECT_EQ(std::filesystem::exists(others), othersMade);
    EXPECT_EQ(*m_registry.getString("Keys\\Live", "v"), "kept");
    EXPECT_EQ(*m_registry.getString("Keys\\Live", "w"), "new");
    EXPECT_EQ(*m_registry.subKeys("Keys"), std::vector<std::string> { "Live" });
}

// The clean-up before a write ignores a listing of the key's folder that
// fails part way (a failing disk), as it ignores its other failures: the
// write is made. The test runs again in a child whose listing of the key's
// folder fails at its second entry.
TEST_F(RegistryTest, AWriteIsMadeWhenItsCleanUpCannotListTheKeyToItsEnd)
{
    if (const char* root = std::getenv("TW_REGISTRY_TEST_ROOT");
        root != nullptr && testsupport::failingReaddirFolder()) {
        const Registry registry { std::filesystem::path(root) };
        ASSERT_TRUE(registry.setString("Keys\\Live", "w", "new"));
        EXPECT_EQ(*registry.getString("Keys\\Live", "w"), "new");
        return;
    }
    ASSERT_TRUE(m_registry.createKey("Keys\\Live\\A"));
    ASSERT_TRUE(m_registry.createKey("Keys\\Live\\B"));
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    EXPECT_EQ(testsupport::runSelfWithFailingReaddir(std::string(test.test_suite_name()) + "." + test.name(),
                  std::filesystem::canonical(*m_registry.folderOf("Keys\\Live")).string(),
                  { "TW_REGISTRY_TEST_ROOT=" + (m_folder / "root").string() }),
        0);
    const auto written = m_registry.getString("Keys\\Live", "w");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, "new");
}

// A writer at work holds the root's lock, and its temporary entries live
// only while it does: nothing is removed until it lets go.
TEST_F(RegistryTest, AWriterAtWorkKeepsItsTemporaryFolder)
{
    ASSERT_TRUE(m_registry.createKey("Keys\\Live"));
    const std::filesystem::path trash = *m_registry.folderOf("Keys") / ".trash.Wr1ter";
    testsupport::FileLockHolder writer((m_folder / "root" / ".lock").string());
    ASSERT_TRUE(writer.IsLocked());
    std::filesystem::create_directory(trash);
    auto write = std::async(std::launch::async, [&] { return m_registry.setDword("Keys\\Live", "v", 1); });
    EXPECT_EQ(write.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    EXPECT_TRUE(std::filesystem::exists(trash));
    writer.Release();
    EXPECT_TRUE(write.get());
    EXPECT_FALSE(std::filesystem::exists(trash));
}

// A path of keys that the file system cannot hold whole (longer than its
// path limit) fails part way down; the keys made before the failure go
// again, and the key above them stays as it was.
TEST_F(RegistryTest, AKeyPathThatFailsPartWayLeavesNoKeysMade)
{
    ASSERT_TRUE(m_registry.createKey("Kept"));
    std::string path = "Kept";
    for (int level = 0; level < 24; ++level)
        path += "\\" + std::string(200, 'a') + std::to_string(level);
    bool made = true;
    EXPECT_FALSE(m_registry.createKey(path, made));
    EXPECT_TRUE(m_registry.keyExists("Kept"));
    const auto names = m_registry.subKeys("Kept");
    ASSERT_TRUE(names);
    EXPECT_TRUE(names->empty()) << names->front();
}

TEST_F(RegistryTest, DamagedKeyFileReadsAsInvalidData)
{
    ASSERT_TRUE(m_registry.createKey("K"));
    std::ofstream(m_folder / "root" / "k" / ".key") << "TWREG 1\nvalue dword x notanumber\n";
    EXPECT_EQ(m_registry.values("K").status().code(), kInvalidData);
    EXPECT_EQ(m_registry.setDword("K", "y", 1).code(), kInvalidData);
}

// A ".key" file edited by hand may name one value twice (in either case):
// the later line wins, in the place of the first, so a read, the list of
// values and a delete all see the one value, and a deleted one stays gone.
TEST_F(RegistryTest, AValueNamedTwiceInAnEditedKeyFileIsOneValue)
{
    ASSERT_TRUE(m_registry.createKey("K"));
    std::ofstream(m_folder / "root" / "k" / ".key")
        << "TWREG 1\nname K\nvalue string Port 7250\nvalue dword other 1\nvalue string PORT 8000\n";
    EXPECT_EQ(*m_registry.getString("K", "port"), "8000");
    const auto values = m_registry.values("K");
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 2u);
    EXPECT_EQ(values->front().name, "Port");
    EXPECT_EQ(values->front().data, "8000");

    ASSERT_TRUE(m_registry.deleteValue("K", "Port"));
    EXPECT_EQ(m_registry.getString("K", "Port").status().code(), kNotFound);
    EXPECT_EQ(m_registry.values("K")->size(), 1u);
}

TEST_F(RegistryTest, RootsComeFromTheEnvironment)
{
    ::setenv("TARNWELL_REGISTRY_MACHINE", (m_folder / "machine").c_str(), 1);
    ::setenv("TARNWELL_REGISTRY_USER", (m_folder / "user").c_str(), 1);
    EXPECT_EQ(Registry::localMachine().root(), m_folder / "machine");
    EXPECT_EQ(Registry::currentUser().root(), m_folder / "user");
    ::unsetenv("TARNWELL_REGISTRY_MACHINE");
    ::unsetenv("TARNWELL_REGISTRY_USER");
    ::setenv("XDG_CONFIG_HOME", (m_folder / "config").c_str(), 1);
    EXPECT_EQ(Registry::currentUser().root(), m_folder / "config" / "tarnwell" / "registry");
    EXPECT_EQ(Registry::localMachine().root(), "/var/lib/tarnwell/registry");
    ::unsetenv("XDG_CONFIG_HOME");
}

// A relative root is the folder it names where the root is taken: the
// console takes its roots at start-up and enters its data folder after.
TEST_F(RegistryTest, ARelativeRootStaysWhereItWasTakenWhenTheFolderChanges)
{
    std::filesystem::create_directories(m_folder / "started");
    std::filesystem::create_directories(m_folder / "entered");
    const tw::testsupport::CurrentFolder current;
    current.enter(m_folder / "started");
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TARNWELL_REGISTRY_MACHINE", "machine");
    environment.set("TARNWELL_REGISTRY_USER", "user");
    const Registry roots[] = { Registry::localMachine(), Registry::currentUser() };
    current.enter(m_folder / "entered");
    for (const Registry& root : roots) {
        ASSERT_TRUE(root.createKey("Settings"));
        ASSERT_TRUE(root.setDword("Settings", "Taken", 1));
    }
    for (const char* name : { "machine", "user" }) {
        const Result<std::uint32_t> value = Registry(m_folder / "started" / name).getDword("Settings", "Taken");
        EXPECT_TRUE(value && *value == 1) << name;
        EXPECT_FALSE(std::filesystem::exists(m_folder / "entered" / name)) << name;
    }
}

// Writers in several processes each add their own values to one key; the
// exclusive lock around every read-modify-write means none is lost.
TEST_F(RegistryTest, ConcurrentWritersInSeveralProcessesLoseNothing)
{
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 25;
    ASSERT_TRUE(m_registry.createKey("Shared"));
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kValuesEach; ++i)
                ok = ok
                    && m_registry
                           .setDword("Shared", "w" + std::to_string(writer) + "_" + std::to_string(i),
                               static_cast<std::uint32_t>(i))
                           .isOk();
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto values = m_registry.values("Shared");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), static_cast<std::size_t>(kWriters * kValuesEach));
}

// The answer of `use`, run in a child process with a mount namespace of its
// own (and its own user namespace when the test does not run as root) once
// `mount` has made its mounts there; -1 when the namespace or the mounts
// cannot be made here.
int answerInOwnMounts(const std::function<bool()>& mount, const std::function<int()>& use)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::close(pipe[0]);
        const auto answer = [&](int code) {
            static_cast<void>(::write(pipe[1], &code, sizeof code));
            ::_exit(0);
        };
        const int flags = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (::unshare(flags) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount())
            answer(-1);
        answer(use());
    }
    ::close(pipe[1]);
    int code = -1;
    if (::read(pipe[0], &code, sizeof code) != sizeof code)
        code = -3;
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return code;
}

// `root` made a read-only bind mount of itself.
bool mountReadOnly(const std::filesystem::path& root)
{
    return ::mount(root.c_str(), root.c_str(), nullptr, MS_BIND, nullptr) == 0
        && ::mount(nullptr, root.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// A write on a full disk says so: the disk-full code, as the file layer maps
// ENOSPC, not the I/O failure of any other error. The disk is a real one: a
// tmpfs of 64 KiB, mounted in a mount namespace of a child process, filled to
// the last byte.
TEST_F(RegistryTest, AWriteOnAFullDiskFailsWithTheDiskFullCode)
{
    const std::filesystem::path disk = m_folder / "disk";
    std::filesystem::create_directory(disk);
    const int code = answerInOwnMounts([&] { return ::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") == 0; },
        [&] {
            Registry full(disk / "root");
            if (!full.createKey("Settings"))
                return -2;
            std::ofstream filler(disk / "filler", std::ios::binary);
            const std::string block(4096, 'x');
            while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) { }
            return full.setString("Settings", "Colour", std::string(8192, 'b')).code();
        });
    ASSERT_NE(code, -3) << "the child gave no answer";
    if (code == -1)
        GTEST_SKIP() << "no mount namespace for a small disk here";
    EXPECT_EQ(code, kDiskFull);
}

// A registry on a read-only mount is read as one this account may only
// read is: under a shared lock on the lock file opened for reading.
TEST_F(RegistryTest, ARegistryOnAReadOnlyMountIsRead)
{
    ASSERT_TRUE(m_registry.createKey("Settings"));
    ASSERT_TRUE(m_registry.setString("Settings", "Colour", "blue"));
    const std::filesystem::path root = m_folder / "root";
    const int code = answerInOwnMounts([&] { return mountReadOnly(root); },
        [&] {
            Registry registry(root);
            const auto colour = registry.getString("Settings", "Colour");
            return !colour ? colour.status().code() : *colour == "blue" ? 0 : -2;
        });
    if (code == -1)
        GTEST_SKIP() << "no mount namespace for a read-only mount here";
    EXPECT_EQ(code, 0);
}

// A write to a registry on a read-only mount is refused as one by an account
// without the right to write is, with access denied, not the I/O failure of
// a broken disk; the value stays.
TEST_F(RegistryTest, AWriteOnAReadOnlyMountIsRefusedWithAccessDenied)
{
    ASSERT_TRUE(m_registry.createKey("Settings"));
    ASSERT_TRUE(m_registry.setString("Settings", "Colour", "blue"));
    const std::filesystem::path root = m_folder / "root";
    const int code = answerInOwnMounts([&] { return mountReadOnly(root); },
        [&] { return Registry(root).setString("Settings", "Colour", "red").code(); });
    if (code == -1)
        GTEST_SKIP() << "no mount namespace for a read-only mount here";
    EXPECT_EQ(code, kAccessDenied);
    EXPECT_EQ(*m_registry.getString("Settings", "Colour"), "blue");
}

} // namespace registry_test
} // namespace tw::registry
