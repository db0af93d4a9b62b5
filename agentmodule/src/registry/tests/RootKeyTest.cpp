/*
 * Checks how the text of a root key is recognised, how a root and a path are opened as a registry
 * plus a path inside it, and what text each stored value type gives when read back. The word test
 * needs no registry. The fixture tests first create the keys they need through the machine and
 * user registries, then open them through the functions under test and compare codes, messages and
 * paths.
 */
#include "agentmodule/src/registry/RootKey.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "agentmodule/src/registry/ValueText.h"
#include "platform/security/Accounts.h"
#include "platform/winerror/WinErrorCodes.h"
#include "testing/PrivateRegistry.h"

namespace tw::quenra::registry {
namespace root_key_test {

TEST(RootKeyTest, RootWordsInTableOrder)
{
    // The root word is found inside the given text in any letter case, so "My_Local_Machine" still
    // gives LocalMachine and the HKEY_ prefix is optional. Text holding two root words gives one
    // root, not a failure. "HKLM" and the empty text contain none of the words and give no root.
    const std::pair<const char*, std::optional<RootKey>> cases[] = {
        { "HKEY_LOCAL_MACHINE", RootKey::LocalMachine },
        { "local_machine", RootKey::LocalMachine },
        { "My_Local_Machine", RootKey::LocalMachine },
        { "hkey_users", RootKey::Users },
        { "HKEY_CURRENT_USER", RootKey::CurrentUser },
        { "HKEY_CLASSES_ROOT", RootKey::ClassesRoot },
        { "HKEY_CURRENT_CONFIG", RootKey::CurrentConfig },
        { "HKEY_PERFORMANCE_DATA", RootKey::PerformanceData },
        { "classes_root and users", RootKey::ClassesRoot },
        { "HKLM", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& [text, root] : cases)
        EXPECT_EQ(FindRootKey(text), root) << text;
}

class RootKeyOpenTest : public ::testing::Test {
protected:
    // gtest builds a new fixture object for each test, so this member is in place before the body
    // creates its first key and goes away after the test.
    tw::testsupport::PrivateRegistry m_private;
};

TEST_F(RootKeyOpenTest, OpensKeysOfTheTwoRoots)
{
    ASSERT_TRUE(tw::registry::Registry::localMachine().createKey("SOFTWARE\\Tarnwell"));
    ASSERT_TRUE(tw::registry::Registry::currentUser().createKey("Software\\Mine"));

    // The key was created as "SOFTWARE\\Tarnwell" and is opened in lower case: the look-up ignores
    // case, and the path comes back as the caller spelt it, not as it is stored.
    auto machine = OpenRootKey("HKEY_LOCAL_MACHINE", "software\\tarnwell");
    ASSERT_TRUE(machine) << machine.status().message();
    EXPECT_EQ(machine->registry.root(), m_private.machineRoot());
    EXPECT_EQ(machine->path, "software\\tarnwell");
    auto user = OpenRootKey("current_user", "Software\\Mine");
    ASSERT_TRUE(user) << user.status().message();
    EXPECT_EQ(user->registry.root(), m_private.userRoot());
    // An empty path stands for the root itself and must open like a key.
    EXPECT_TRUE(OpenRootKey("local_machine", ""));
}

TEST_F(RootKeyOpenTest, FailuresCarryTheirCodesAndTexts)
{
    // With this key in place the first row fails for its missing subkey alone, and the success
    // check after the loop has a key to open.
    ASSERT_TRUE(tw::registry::Registry::localMachine().createKey("SOFTWARE"));
    struct Case {
        const char* root;
        const char* path;
        int code;
        const char* text;
    };
    // The code depends on root and path together: HKEY_USERS with an unknown subkey is "not found"
    // (2), but with an empty path it is an invalid handle (6). The last row names a key that
    // exists, so its -1 with an empty text comes from the unrecognised root word alone.
    const Case cases[] = {
        { "HKEY_LOCAL_MACHINE", "SOFTWARE\\Missing", int(tw::winerror::ERROR_FILE_NOT_FOUND),
            "Opening registry key: The system cannot find the file specified.  (2)" },
        { "HKEY_USERS", ".DEFAULT", int(tw::winerror::ERROR_FILE_NOT_FOUND),
            "Opening registry key: The system cannot find the file specified.  (2)" },
        { "HKEY_USERS", "", int(tw::winerror::ERROR_INVALID_HANDLE),
            "Opening registry key: The handle is invalid.  (6)" },
        { "HKEY_PERFORMANCE_DATA", "", int(tw::winerror::ERROR_FILE_NOT_FOUND),
            "Opening registry key: The system cannot find the file specified.  (2)" },
        { "HKEY_CLASSES_ROOT", ".txt", int(tw::winerror::ERROR_FILE_NOT_FOUND),
            "Opening registry key: The system cannot find the file specified.  (2)" },
        { "HKLM", "SOFTWARE", -1, "" },
    };
    for (const Case& c : cases) {
        auto key = OpenRootKey(c.root, c.path);
        ASSERT_FALSE(key) << c.root << " " << c.path;
        // For the plain open only the code is compared; the full message is expected from the
        // reporting form below, which must keep the same code.
        EXPECT_EQ(key.status().code(), c.code) << c.root << " " << c.path;
        auto reported = OpenRootKeyReport(c.root, c.path);
        ASSERT_FALSE(reported) << c.root << " " << c.path;
        EXPECT_EQ(reported.status().code(), c.code) << c.root << " " << c.path;
        EXPECT_EQ(reported.status().message(), c.text) << c.root << " " << c.path;
        // The form for security is compared by its message alone, which must equal that of the
        // reporting form.
        EXPECT_EQ(OpenRootKeyForSecurity(c.root, c.path).status().message(), c.text);
    }
    EXPECT_TRUE(OpenRootKeyReport("local_machine", "software"));
}

TEST_F(RootKeyOpenTest, TheOtherRootsAreKeysOfTheTwoRegistries)
{
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    const tw::registry::Registry user = tw::registry::Registry::currentUser();
    ASSERT_TRUE(machine.createKey("SOFTWARE\\Classes\\.txt"));
    ASSERT_TRUE(machine.createKey("SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Software"));
    ASSERT_TRUE(user.createKey("Environment"));
    // Subkeys of HKEY_USERS are named by account SID, so the name is taken from the effective user
    // at run time and the test works under any account.
    const std::string sid = tw::secdesc::userSid(::geteuid()).toString();
    struct Case {
        const char* root;
        std::string path;
        // The path expected inside the registry that really holds the key, which differs from the
        // path given for these roots.
        std::string opened;
    };
    // Classes and current config put a fixed prefix before the path: ".txt" becomes
    // "SOFTWARE\\Classes\\.txt". HKEY_USERS instead drops the leading SID, so the SID followed by
    // "\\Environment" becomes "Environment", and the SID alone becomes the empty path.
    const Case cases[] = {
        { "HKEY_CLASSES_ROOT", ".txt", "SOFTWARE\\Classes\\.txt" },
        { "HKEY_CLASSES_ROOT", "", "SOFTWARE\\Classes" },
        { "HKEY_CURRENT_CONFIG", "Software", "SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current\\Software" },
        { "HKEY_USERS", sid + "\\Environment", "Environment" },
        { "HKEY_USERS", sid, "" },
    };
    for (const Case& c : cases) {
        const auto key = OpenRootKey(c.root, c.path);
        ASSERT_TRUE(key) << c.root << " " << c.path << ": " << key.status().message();
        EXPECT_EQ(key->path, c.opened);
    }
    // An empty path looks the same in either registry, so the root is compared too, to show that
    // the SID led to the user's one.
    EXPECT_EQ(OpenRootKey("HKEY_USERS", sid)->registry.root(), user.root());
}

// Values of every type number stored in the registry and read back through
// an opened key give the texts of the scripts.
TEST_F(RootKeyOpenTest, ValueTextsFromTheRegistry)
{
    const tw::registry::Registry machine = tw::registry::Registry::localMachine();
    ASSERT_TRUE(machine.createKey("SOFTWARE\\Types"));
    // Data with zero bytes is built with an explicit length, because a string made from the bare
    // literal would end at the first zero. The "expand" row relies on its variable being unset in
    // the environment of the test.
    const std::vector<tw::registry::RegistryValue> stored = {
        { "none", tw::registry::ValueType::None, std::string("\x01\xFF", 2) },
        tw::registry::RegistryValue::string("sz", "text"),
        { "expand", tw::registry::ValueType::ExpandString, "%TW_NEVER_SET_VARIABLE%\\x" },
        tw::registry::RegistryValue::binary("binary", std::string("\x00\x10", 2)),
        tw::registry::RegistryValue::dword("dword", 256),
        { "big", tw::registry::ValueType::DwordBigEndian, std::string("\x00\x00\x01\x00", 4) },
        { "link", tw::registry::ValueType::Link, "target" },
        { "multi", tw::registry::ValueType::MultiString, std::string("a\0b\0\0", 5) },
        { "resources", tw::registry::ValueType::ResourceList, std::string("r\0", 2) },
        { "full", tw::registry::ValueType::FullResourceDescriptor, "f" },
        { "requirements", tw::registry::ValueType::ResourceRequirementsList, "q" },
        { "qword", tw::registry::ValueType::Qword, std::string("\x01\x00\x00\x00\x00\x00\x00\x00", 8) },
    };
    for (const tw::registry::RegistryValue& value : stored)
        ASSERT_TRUE(machine.setValue("SOFTWARE\\Types", value)) << value.name;

    auto key = OpenRootKey("HKEY_LOCAL_MACHINE", "SOFTWARE\\Types");
    ASSERT_TRUE(key) << key.status().message();
    auto values = key->registry.values(key->path);
    ASSERT_TRUE(values) << values.status().message();
    // Rows pair with the stored values by position, so the values must come back in the order they
    // were written. Both number types give "0x100": the big-endian bytes 00 00 01 00 also read as
    // 256. The last type has no name here, so its eight bytes appear as hex pairs.
    const std::pair<const char*, const char*> expected[] = {
        { "REG_NONE", "01 FF " },
        { "REG_SZ", "text" },
        { "REG_EXPAND_SZ", "%TW_NEVER_SET_VARIABLE%\\x" },
        { "REG_BINARY", "00 10 " },
        { "REG_DWORD", "0x100" },
        { "REG_DWORD", "0x100" },
        { "REG_LINK", "target" },
        { "REG_MULTI_SZ", "a b" },
        { "REG_RESOURCE_LIST", "r" },
        { "REG_FULL_RESOURCE_DESCRIPTOR", "f" },
        { "REG_RESOURCE_REQUIREMENTS_LIST", "q" },
        { "Unknown", "01 00 00 00 00 00 00 00 " },
    };
    // This has to stop the test on a mismatch, since the loop below uses the index of a value to
    // read the expected rows.
    ASSERT_EQ(values->size(), std::size(expected));
    for (std::size_t i = 0; i < values->size(); ++i) {
        // A mutable reference is taken because RegValueText works on the caller's data and may
        // change it, as it does for big-endian numbers and multi-strings.
        tw::registry::RegistryValue& value = (*values)[i];
        const auto type = static_cast<std::uint32_t>(value.type);
        EXPECT_EQ(RegTypeName(type), expected[i].first) << value.name;
        EXPECT_EQ(RegValueText(type, true, value.data), expected[i].second) << value.name;
    }
}

} // namespace root_key_test
} // namespace tw::quenra::registry
