/*
 * Pins the text form of a key record from both sides. Fixed expected text guards the layout that
 * formatKeyFile writes, round trips through parseKeyFile show that names, types and data survive
 * it, and a table of broken texts must each fail with kInvalidData. The tests work on strings in
 * memory and need no registry root.
 */
#include "platform/registry/KeyFile.h"

#include <gtest/gtest.h>

#include "platform/registry/Registry.h"

namespace tw::registry {
namespace key_file_test {

TEST(KeyFileTest, WritesTheDocumentedLayout)
{
    // Covers the escapes and the empty field. A lone "@" stands for empty text, so a real "@" has
    // to be written as %40, and "%" as %25. The multi-string data is "a b", its NUL, the NUL of
    // the empty element and the final NUL, hence three %00 at the end.
    const KeyRecord record { "Enhanced Security",
        { RegistryValue::dword("Domain ID", 12), RegistryValue::string("Domain Name", "100% @home"),
            RegistryValue::binary("Key 0", std::string("\x00\xab", 2)), RegistryValue::string("", ""),
            RegistryValue::binary("empty", ""), RegistryValue::multiString("L StringArray", { "a b", "" }) } };
    EXPECT_EQ(formatKeyFile(record),
        "TWREG 1\n"
        "name Enhanced%20Security\n"
        "value dword Domain%20ID 12\n"
        "value string Domain%20Name 100%25%20%40home\n"
        "value binary Key%200 00ab\n"
        "value string @ @\n"
        "value binary empty @\n"
        "value multistring L%20StringArray a%20b%00%00%00\n");
}

TEST(KeyFileTest, RoundTripsAwkwardNamesAndData)
{
    const std::string allBytes = [] {
        std::string bytes;
        for (int i = 0; i < 256; ++i)
            bytes += static_cast<char>(i);
        return bytes;
    }();
    // The name "@" must not come back as the empty name, and the 256-byte string puts NUL,
    // newline, space and "%" into a name as well as into data. 0xFFFFFFFF is the largest dword.
    const KeyRecord record { "@",
        { RegistryValue::string("a b\nc", allBytes), RegistryValue::binary(allBytes, allBytes),
            RegistryValue::string("@", "@"), RegistryValue::dword("max", 0xFFFFFFFFu) } };
    auto parsed = parseKeyFile(formatKeyFile(record));
    ASSERT_TRUE(parsed) << parsed.status().message();
    EXPECT_EQ(parsed->name, "@");
    // Stops here on a differing count, since the loop indexes both lists by the same number.
    ASSERT_EQ(parsed->values.size(), record.values.size());
    for (std::size_t i = 0; i < record.values.size(); ++i) {
        EXPECT_EQ(parsed->values[i].name, record.values[i].name);
        EXPECT_EQ(parsed->values[i].type, record.values[i].type);
        EXPECT_EQ(parsed->values[i].data, record.values[i].data);
    }
}

TEST(KeyFileTest, EveryTypeNumberRoundTrips)
{
    KeyRecord record { "types", {} };
    // Type 4 is left out because these five bytes are no dword; it is added below with four. The
    // explicit length keeps the NULs inside the literal.
    for (const std::uint32_t type : { 0u, 1u, 2u, 3u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 4096u })
        record.values.push_back({ "t" + std::to_string(type), ValueType(type), std::string("a\0b\0\0", 5) });
    record.values.push_back(RegistryValue::dword("t4", 0x100));
    const std::string text = formatKeyFile(record);
    EXPECT_NE(text.find("value expand t2 a%00b%00%00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("value multistring t7 a%00b%00%00\n"), std::string::npos) << text;
    // A type written by its number has its data in hex: 61 00 62 00 00 is "a", NUL, "b", NUL, NUL.
    EXPECT_NE(text.find("value 6 t6 6100620000\n"), std::string::npos) << text;
    EXPECT_NE(text.find("value 4096 t4096 6100620000\n"), std::string::npos) << text;
    EXPECT_EQ(toString(ValueType::ExpandString), "REG_EXPAND_SZ");
    EXPECT_EQ(toString(ValueType::MultiString), "REG_MULTI_SZ");
    EXPECT_EQ(toString(ValueType(4096)), "REG_UNKNOWN");
    auto parsed = parseKeyFile(text);
    ASSERT_TRUE(parsed) << parsed.status().message();
    ASSERT_EQ(parsed->values.size(), record.values.size());
    for (std::size_t i = 0; i < record.values.size(); ++i) {
        EXPECT_EQ(parsed->values[i].type, record.values[i].type) << i;
        EXPECT_EQ(parsed->values[i].data, record.values[i].data) << i;
    }
}

TEST(KeyFileTest, RejectsDamagedFiles)
{
    // Most entries differ from a valid file in one spot. 4294967296 is one above the largest
    // dword, "abc" has an odd number of hex digits and "%4" is an escape cut short. The hex after
    // type 4 is well formed, so it is the number that is refused: a dword has to be written with
    // its word.
    const char* damaged[] = {
        "",
        "TWREG 2\n",
        "TWREG 1\nname a\nname b\n",
        "TWREG 1\nvalue dword x\n",
        "TWREG 1\nvalue dword x 4294967296\n",
        "TWREG 1\nvalue dword x -1\n",
        "TWREG 1\nvalue binary x abc\n",
        "TWREG 1\nvalue binary x zz\n",
        "TWREG 1\nvalue string x %4\n",
        "TWREG 1\nvalue qword x 1\n",
        "TWREG 1\n\n",
        "TWREG 1\nvalue string x a b\n",
        "TWREG 1\nvalue 4 x 01000000\n",
        "TWREG 1\nvalue 7 x abc\n",
        "TWREG 1\nvalue -7 x 00\n",
        "TWREG 1\nvalue expand x %4\n",
    };
    for (const char* text : damaged) {
        auto parsed = parseKeyFile(text);
        // Ends the test at the first text that is accepted, and prints it.
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.status().code(), kInvalidData) << text;
    }
}

} // namespace key_file_test
} // namespace tw::registry
