#include "agentmodule/src/registry/ValueName.h"

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "testing/PrivateRegistry.h"

namespace tw::quenra::registry {
namespace value_name_test {

using tw::registry::Registry;
using tw::registry::RegistryValue;

TEST(ValueNameTest, UtfEightUnlessTheKeyHoldsTheBytesGiven)
{
    testsupport::PrivateRegistry registry;
    const RegistryKey key { Registry::localMachine(), "Software\\Tarnwell" };
    ASSERT_TRUE(key.registry.createKey(key.path).isOk());
    ASSERT_TRUE(key.registry.setValue(key.path, RegistryValue::string("old\xE9", "before")).isOk());
    struct Row {
        const char* given;
        const char* held;
    };
    const Row rows[] = {
        { "caf\xE9", "caf\xC3\xA9" }, // the ANSI byte, no value of that name
        { "caf\xC3\xA9", "caf\xC3\xA9" }, // UTF-8 as it is
        { "OLD\xE9", "OLD\xE9" }, // the bytes of a value held so, in any ASCII case
        { "old\xC3\xA9", "old\xC3\xA9" }, // its UTF-8 form is another name
        { "", "" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(StoredValueName(key, row.given), row.held) << row.given;
}

} // namespace value_name_test
} // namespace tw::quenra::registry
