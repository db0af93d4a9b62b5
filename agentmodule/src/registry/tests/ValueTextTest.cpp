/*
 * Checks the texts made from registry data without a registry: type names, value texts, expanded
 * environment references and service type words. Most tests run a table of inputs against exact
 * expected texts. Tests that need environment variables set them through an override object first,
 * since expansion reads the environment at the time of the call.
 */
#include "agentmodule/src/registry/ValueText.h"
#include "agentmodule/src/registry/ServiceTypeText.h"

#include <gtest/gtest.h>

#include "agentmodule/src/registry/EnvironmentText.h"
#include "testing/EnvironmentOverride.h"

namespace tw::quenra::registry {
namespace value_text_test {

TEST(ValueTextTest, TypeNamesOfEveryTypeNumber)
{
    // The index is the type number, so the order of the rows matters; 4 and 5 share one name.
    const char* names[] = { "REG_NONE", "REG_SZ", "REG_EXPAND_SZ", "REG_BINARY", "REG_DWORD", "REG_DWORD", "REG_LINK",
        "REG_MULTI_SZ", "REG_RESOURCE_LIST", "REG_FULL_RESOURCE_DESCRIPTOR", "REG_RESOURCE_REQUIREMENTS_LIST" };
    for (std::uint32_t type = 0; type < std::size(names); ++type)
        EXPECT_EQ(RegTypeName(type), names[type]) << type;
    EXPECT_EQ(RegTypeName(11), "Unknown");
    EXPECT_EQ(RegTypeName(0xFFFFFFFFu), "Unknown");
}

TEST(ValueTextTest, TextsOfEveryTypeNumber)
{
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TW_VALUE_TEXT_TEST", "C:\\Programs");
    struct Case {
        std::uint32_t type;
        bool expand;
        std::string data;
        std::string text;
        // What the caller's buffer holds after the call, which for some types differs from the
        // input.
        std::string dataAfter;
    };
    const std::string ab("a\0b\0\0", 5);
    // Type 5 is swapped in place: 00 00 01 00 gives "0x100" and leaves 00 01 00 00. Type 7 turns
    // the zero between strings into a space and stops at the first double zero, so "a\0\0b\0\0"
    // gives just "a". A type 4 value shorter than four bytes is still read, FF giving "0xff".
    const Case cases[] = {
        { 0, false, std::string("\x01\xFF", 2), "01 FF ", std::string("\x01\xFF", 2) },
        { 1, false, std::string("text\0rest", 9), "text", std::string("text\0rest", 9) },
        { 1, false, "no terminator", "no terminator", "no terminator" },
        { 2, true, "%TW_VALUE_TEXT_TEST%\\x", "C:\\Programs\\x", "%TW_VALUE_TEXT_TEST%\\x" },
        { 2, false, "%TW_VALUE_TEXT_TEST%\\x", "%TW_VALUE_TEXT_TEST%\\x", "%TW_VALUE_TEXT_TEST%\\x" },
        { 3, false, std::string("\x01\xFF", 2), "01 FF ", std::string("\x01\xFF", 2) },
        { 3, false, "", "", "" },
        { 4, false, std::string("\x00\x01\x00\x00", 4), "0x100", std::string("\x00\x01\x00\x00", 4) },
        { 4, false, std::string("\xFF", 1), "0xff", std::string("\xFF", 1) },
        { 5, false, std::string("\x00\x00\x01\x00", 4), "0x100", std::string("\x00\x01\x00\x00", 4) },
        { 6, false, std::string("link\0", 5), "link", std::string("link\0", 5) },
        { 7, false, ab, "a b", std::string("a b\0\0", 5) },
        { 7, false, std::string("a\0\0b\0\0", 6), "a", std::string("a\0\0b\0\0", 6) },
        { 8, false, std::string("r8\0x", 4), "r8", std::string("r8\0x", 4) },
        { 9, false, "r9", "r9", "r9" },
        { 10, false, "r10", "r10", "r10" },
        { 11, false, std::string("\x0A\x00", 2), "0A 00 ", std::string("\x0A\x00", 2) },
        { 4096, false, "z", "7A ", "z" },
    };
    for (const Case& c : cases) {
        // Works on a copy, because the row is const and the call may rewrite its argument.
        std::string data = c.data;
        EXPECT_EQ(RegValueText(c.type, c.expand, data), c.text) << c.type;
        EXPECT_EQ(data, c.dataAfter) << c.type;
    }
}

TEST(ValueTextTest, ExpansionThatDoesNotFitStaysUnexpanded)
{
    tw::testsupport::EnvironmentOverride environment;
    // The two lengths bracket the limit: 5000 characters do not fit and the reference stays as
    // written, 4000 do. The same data serves both calls because expansion leaves it unchanged.
    environment.set("TW_VALUE_TEXT_LONG", std::string(5000, 'x'));
    std::string data = "%TW_VALUE_TEXT_LONG%";
    EXPECT_EQ(RegValueText(2, true, data), "%TW_VALUE_TEXT_LONG%");
    environment.set("TW_VALUE_TEXT_LONG", std::string(4000, 'x'));
    EXPECT_EQ(RegValueText(2, true, data), std::string(4000, 'x'));
}

TEST(ValueTextTest, EnvironmentReferences)
{
    tw::testsupport::EnvironmentOverride environment;
    environment.set("TW_ENV_A", "alpha");
    // Unset explicitly, so that a variable inherited from the environment cannot change the
    // result.
    environment.unset("TW_ENV_NOPE");
    // When a name is unknown, its closing percent sign may still open the next reference: in
    // "%TW_ENV_NOPE%TW_ENV_A%" the text "%TW_ENV_NOPE" is kept and "%TW_ENV_A%" becomes "alpha".
    const std::pair<const char*, const char*> cases[] = {
        { "%TW_ENV_A%", "alpha" },
        { "x%TW_ENV_A%y%TW_ENV_A%", "xalphayalpha" },
        { "%TW_ENV_NOPE%", "%TW_ENV_NOPE%" },
        { "%TW_ENV_NOPE%TW_ENV_A%", "%TW_ENV_NOPEalpha" },
        { "100%", "100%" },
        { "%%", "%%" },
        { "", "" },
    };
    for (const auto& [text, expanded] : cases)
        EXPECT_EQ(ExpandEnvironmentText(text), expanded) << text;
}

TEST(ValueTextTest, ServiceTypeBitsInTableOrder)
{
    // The words follow the table, not the bit values: 0x133 starts with "Own process" (0x10)
    // although 0x1 and 0x2 are also set. Bits without a word, such as 0x4, add nothing.
    const std::pair<std::uint32_t, const char*> cases[] = {
        { 0, "" },
        { 0x10, "Own process" },
        { 0x110, "Own process, Interactive" },
        { 0x3, "Kernel driver, File system driver" },
        { 0x133, "Own process, Shared process, Kernel driver, File system driver, Interactive" },
        { 0x4 | 0x8 | 0x200, "" },
    };
    for (const auto& [type, text] : cases)
        EXPECT_EQ(ServiceTypeText(type), text) << type;
}

} // namespace value_text_test
} // namespace tw::quenra::registry
