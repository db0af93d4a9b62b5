/*
 * Runs the registry calls offered to scripts against a private registry that is filled anew for
 * each test. Two families are covered: the RegEnumAllValues and RegGetValue calls, which take a
 * numeric root handle, and the OwnReg calls, which take a root by name. Many tests preset the
 * output arguments with stale content, to prove that a failing call clears them. Failures fall
 * into two kinds: a key that cannot be opened gives an error text ending in the code, while an
 * unknown root name gives false or 0 with an empty error.
 */
#include "agentmodule/src/registry/RegistryConvenience.h"
#include "agentmodule/src/registry/RegistryMirror.h"

#include <map>

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "testing/EnvironmentOverride.h"
#include "testing/PrivateRegistry.h"

namespace tw::quenra::registry {
namespace registry_convenience_test {

using tw::registry::Registry;
using tw::registry::RegistryValue;
using tw::registry::ValueType;

// Held in 64 bits, so the handles stay positive although their top bit is set.
constexpr std::int64_t kCurrentUser = 0x80000001;
constexpr std::int64_t kLocalMachine = 0x80000002;

// A repeated name would keep just its last record here, so the tests check the returned count as
// well.
std::map<std::string, Record> byName(const Records& records)
{
    std::map<std::string, Record> map;
    for (const KeyedRecord& record : records)
        map[record.key] = record.fields;
    return map;
}

class RegistryConvenienceTest : public ::testing::Test {
protected:
    // Puts six values under Software\Tarnwell, the count that AllValuesWithAndWithoutExpansion
    // expects. Adding one here means changing that number.
    void SetUp() override
    {
        m_environment.set("TW_REGISTRY_TEST", "expanded");
        const Registry machine = Registry::localMachine();
        // Empty stays without values and subkeys; other tests use it as a key that exists but has
        // nothing to list.
        ASSERT_TRUE(machine.createKey("Software\\Tarnwell\\Empty").isOk());
        ASSERT_TRUE(machine.setValue("Software\\Tarnwell", RegistryValue::string("", "default")).isOk());
        ASSERT_TRUE(machine.setValue("Software\\Tarnwell", RegistryValue::string("Text", "abc")).isOk());
        ASSERT_TRUE(
            machine.setValue("Software\\Tarnwell", { "Path", ValueType::ExpandString, "%TW_REGISTRY_TEST%/x" }).isOk());
        ASSERT_TRUE(machine.setValue("Software\\Tarnwell", RegistryValue::dword("Count", 0xFFFFFFFF)).isOk());
        // The length is passed because the literal contains NULs and would otherwise end at the
        // first one. Big-endian 00 00 01 00 is 256, read back as "0x100".
        ASSERT_TRUE(
            machine.setValue("Software\\Tarnwell", { "Big", ValueType::DwordBigEndian, std::string("\0\0\1\0", 4) })
                .isOk());
        ASSERT_TRUE(machine.setValue("Software\\Tarnwell", RegistryValue::multiString("List", { "a", "b" })).isOk());
    }

    // Members are destroyed in reverse order, so the handles and the environment override go
    // before the private registry.
    testsupport::PrivateRegistry m_registry;
    testsupport::EnvironmentOverride m_environment;
    RegistryHandles m_handles;
};

TEST_F(RegistryConvenienceTest, AllValuesWithAndWithoutExpansion)
{
    Records values;
    // The path is in lower case here and in mixed case below, and both must find the same key.
    ASSERT_EQ(RegEnumAllValues(m_handles, { kLocalMachine, "software\\tarnwell" }, false, values), 6);
    auto map = byName(values);
    // Gives the value of the named field, or a default-made Value when the record has no such
    // field.
    const auto field = [](const Record& record, const char* key) {
        for (const Field& each : record) {
            if (each.key == key)
                return each.value;
        }
        return Value {};
    };
    EXPECT_EQ(std::get<std::string>(field(map.at(""), "value")), "default");
    EXPECT_EQ(std::get<std::string>(field(map.at("Path"), "value")), "%TW_REGISTRY_TEST%/x");
    EXPECT_EQ(std::get<std::int64_t>(field(map.at("Path"), "type")), 2);
    EXPECT_EQ(std::get<std::string>(field(map.at("Path"), "type_text")), "REG_EXPAND_SZ");
    EXPECT_EQ(std::get<std::string>(field(map.at("Count"), "value")), "0xffffffff");
    EXPECT_EQ(std::get<std::int64_t>(field(map.at("Big"), "type")), 5);
    EXPECT_EQ(std::get<std::string>(field(map.at("Big"), "type_text")), "REG_DWORD");
    EXPECT_EQ(std::get<std::string>(field(map.at("Big"), "value")), "0x100");
    // The list's inner NUL comes back as a blank and its final double NUL is dropped.
    EXPECT_EQ(std::get<std::string>(field(map.at("List"), "value")), "a b");

    // The same Records is passed again and the count is still six, so the map below must hold the
    // expanded path.
    ASSERT_EQ(RegEnumAllValues(m_handles, { kLocalMachine, "Software\\Tarnwell" }, true, values), 6);
    EXPECT_EQ(std::get<std::string>(field(byName(values).at("Path"), "value")), "expanded/x");

    // This call has no expansion flag and expands anyway. Its "type" field holds the type's name,
    // where RegEnumAllValues puts the number there and the name in "type_text".
    ASSERT_TRUE(OwnRegEnumValues("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", values));
    map = byName(values);
    EXPECT_EQ(std::get<std::string>(field(map.at("Path"), "value")), "expanded/x");
    EXPECT_EQ(std::get<std::string>(field(map.at("Path"), "type")), "REG_EXPAND_SZ");
}

TEST_F(RegistryConvenienceTest, KeysThatCannotBeRead)
{
    // The stale record must be gone after the first failing call.
    Records values { { "stale", {} } };
    // The rows mix missing keys under real roots, predefined roots that give no values, and 42, a
    // number that was never handed out as a handle.
    const HandleKey rows[] = { { kLocalMachine, "Software\\Missing" }, { 0x80000000, "" }, { 0x80000006, "" },
        { 42, "" }, { kCurrentUser, "Nothing" } };
    for (const HandleKey& key : rows) {
        EXPECT_EQ(RegEnumAllValues(m_handles, key, false, values), 0) << key.handle;
        EXPECT_TRUE(values.empty());
    }
    // The key exists, so it is the short root name HKLM that is refused.
    EXPECT_FALSE(OwnRegEnumValues("HKLM", "Software\\Tarnwell", values));
    EXPECT_FALSE(OwnRegEnumValues("local_machine", "Software\\Tarnwell\\Empty", values));
}

TEST_F(RegistryConvenienceTest, OneValueByNameWithoutCase)
{
    // The empty name stands for the key's default value. "text" and "COUNT" differ in case from
    // the stored names.
    const std::tuple<const char*, int, const char*, const char*> rows[] = {
        { "", 1, "default", "REG_SZ" },
        { "text", 1, "abc", "REG_SZ" },
        { "COUNT", 1, "0xffffffff", "REG_DWORD" },
        { "missing", 0, "", "" },
    };
    for (const auto& [name, found, text, type] : rows) {
        // Preset in each round, so the "missing" row shows that both outputs are emptied when
        // nothing is found.
        std::string value = "old";
        std::string typeName = "old";
        EXPECT_EQ(RegGetValue(m_handles, { kLocalMachine, "Software\\Tarnwell" }, false, name, value, typeName), found)
            << name;
        EXPECT_EQ(value, text);
        EXPECT_EQ(typeName, type);
    }
}

TEST_F(RegistryConvenienceTest, SubkeysAndCreation)
{
    std::vector<std::string> names { "stale" };
    // The key exists but has no subkeys. The result is false all the same, so false does not prove
    // that a key is missing.
    EXPECT_FALSE(OwnRegEnumKeys("HKEY_LOCAL_MACHINE", "Software\\Tarnwell\\Empty", names));
    EXPECT_TRUE(names.empty());
    std::string error = "old";
    EXPECT_TRUE(OwnRegCreateKey("hkey_local_machine", "Software\\Tarnwell", "New", error));
    EXPECT_EQ(error, "");
    // Creating a key that is already there succeeds too, and the list below still has New once.
    EXPECT_TRUE(OwnRegCreateKey("hkey_local_machine", "Software\\Tarnwell", "New", error));
    EXPECT_EQ(error, "");
    ASSERT_TRUE(OwnRegEnumKeys("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", names));
    EXPECT_EQ(names, (std::vector<std::string> { "Empty", "New" }));

    // The parent must exist: it is not created on the way. The 2 in the error text is
    // ERROR_FILE_NOT_FOUND.
    EXPECT_FALSE(OwnRegCreateKey("HKEY_LOCAL_MACHINE", "Software\\Missing", "New", error));
    EXPECT_TRUE(error.starts_with("Opening registry key: ")) << error;
    EXPECT_TRUE(error.ends_with("(2)")) << error;
    // An unknown root name fails without an error text, so a caller has to test the result and not
    // the text.
    EXPECT_FALSE(OwnRegCreateKey("HKLM", "Software", "New", error));
    EXPECT_EQ(error, "");
}

// The performance root can be named and has a handle, 0x80000004, yet lists nothing, and writing
// below it fails as for a missing key.
TEST_F(RegistryConvenienceTest, ThePerformanceRootIsEmpty)
{
    std::vector<std::string> names { "stale" };
    EXPECT_FALSE(OwnRegEnumKeys("HKEY_PERFORMANCE_DATA", "", names));
    EXPECT_TRUE(names.empty());
    Records values { { "stale", {} } };
    EXPECT_FALSE(OwnRegEnumValues("HKEY_PERFORMANCE_DATA", "", values));
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(RegEnumAllValues(m_handles, { 0x80000004, "" }, false, values), 0);
    std::string value = "old";
    std::string type = "old";
    EXPECT_EQ(RegGetValue(m_handles, { 0x80000004, "" }, false, "Global", value, type), 0);
    // Joining the two strings checks in one step that both were emptied.
    EXPECT_EQ(value + type, "");

    std::string error;
    for (const std::string_view subkey : { "", "Counters" }) {
        // The error text shows that "performance" is accepted as a root name; an unknown name
        // would leave the text empty.
        EXPECT_FALSE(OwnRegCreateKey("performance", subkey, "New", error));
        EXPECT_TRUE(error.starts_with("Opening registry key: ") && error.ends_with("(2)")) << error;
        EXPECT_FALSE(OwnRegSetValue("performance", subkey, "Name", "REG_SZ", "x", error));
        EXPECT_TRUE(error.ends_with("(2)")) << error;
    }
}

TEST_F(RegistryConvenienceTest, SettingAndDeletingValues)
{
    struct Row {
        const char* type;
        const char* value;
        bool result;
        const char* error;
        const char* text; // read back; null: not written
    };
    // Numbers are read from the leading digits: "42abc" gives 42, which is 0x2a, and "abc" gives 0
    // without failing. The big-endian 7 must be stored high byte first, since reading reverses the
    // bytes; stored the other way it would come back as 0x7000000.
    const Row rows[] = {
        { "reg_dword", "42abc", true, "", "0x2a" },
        { "REG_DWORD", "abc", true, "", "0x0" },
        { "REG_DWORD_BIG_ENDIAN", "7", true, "", "0x7" },
        { "REG_SZ", "text", true, "", "text" },
        { "REG_EXPAND_SZ", "x", false, "Unsupported type: REG_EXPAND_SZ", nullptr },
        { "REG_MULTI_SZ", "x", false, "Unsupported type: REG_MULTI_SZ", nullptr },
    };
    for (const Row& row : rows) {
        std::string error = "old";
        // Removes what the row before wrote. Without it the refused REG_EXPAND_SZ row would find
        // "text" from the REG_SZ row. The result is ignored, as the first row has nothing to
        // delete.
        OwnRegDeleteValue("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", "Set");
        EXPECT_EQ(
            OwnRegSetValue("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", "Set", row.type, row.value, error), row.result)
            << row.type;
        EXPECT_EQ(error, row.error);
        std::string value;
        std::string type;
        // For a refused type the lookup must find nothing, which shows that the refusal came
        // without a write.
        EXPECT_EQ(RegGetValue(m_handles, { kLocalMachine, "Software\\Tarnwell" }, false, "Set", value, type),
            row.text != nullptr ? 1 : 0);
        if (row.text != nullptr) {
            EXPECT_EQ(value, row.text);
        }
    }
    std::string error = "old";
    EXPECT_FALSE(OwnRegSetValue("HKLM", "Software\\Tarnwell", "Set", "REG_SZ", "x", error));
    EXPECT_EQ(error, "");
    ASSERT_TRUE(OwnRegSetValue("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", "Set", "REG_SZ", "x", error));
    // Deletion ignores case as well, and the second call returns false because the value is
    // already gone.
    EXPECT_TRUE(OwnRegDeleteValue("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", "SET"));
    EXPECT_FALSE(OwnRegDeleteValue("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", "Set"));
}

TEST_F(RegistryConvenienceTest, KeySecurityAsText)
{
    std::string security = "old";
    std::string error = "old";
    // Checks the form of the text and not its content, so the test does not depend on who owns the
    // key.
    ASSERT_EQ(OwnRegGetSecurity("HKEY_LOCAL_MACHINE", "Software\\Tarnwell", security, error), 1);
    EXPECT_TRUE(security.starts_with("Owner=")) << security;
    EXPECT_NE(security.find("Allow=("), std::string::npos) << security;
    EXPECT_EQ(error, "");
    // Both strings still hold the results of the successful call, so this also shows that the
    // security text is emptied on failure.
    EXPECT_EQ(OwnRegGetSecurity("HKEY_LOCAL_MACHINE", "Software\\Missing", security, error), 0);
    EXPECT_EQ(security, "");
    EXPECT_TRUE(error.starts_with("Opening registry key: ")) << error;
    EXPECT_EQ(OwnRegGetSecurity("HKLM", "Software", security, error), 0);
    EXPECT_EQ(error, "");
}

} // namespace registry_convenience_test
} // namespace tw::quenra::registry
