/*
 * Tests the catalogue of input field types, which maps codes to names and back, and the names of
 * the field flags. The catalogue is checked both through single lookups and through its whole
 * lists; the flags through a table of masks and the text each one gives.
 */
#include "console/scripts/InputFieldTypes.h"

#include <gtest/gtest.h>

namespace tw::scripts {
namespace input_field_types_test {

TEST(InputFieldTypesTest, Catalogue)
{
    const CInputFieldTypes& types = GetInputFieldTypes();
    ASSERT_NE(types.NameFromCode(21), nullptr);
    EXPECT_EQ(*types.NameFromCode(21), QStringLiteral("Script button"));
    // The codes run from 0 to 28, so 29 is the first one without a name.
    EXPECT_EQ(types.NameFromCode(29), nullptr);
    EXPECT_EQ(types.CodeFromName(QStringLiteral("Script button")), 21U);
    EXPECT_EQ(types.CodeFromName(QStringLiteral("script button")), 0U);
    EXPECT_EQ(types.CodeFromName(QStringLiteral("Text")), 0U);
    // 0 is the answer for an unknown name but also a code in the lists below, so the result alone
    // does not tell the two apart.
    EXPECT_EQ(types.CodeFromName(QStringLiteral("Nothing")), 0U);
    EXPECT_EQ(types.CodeFromName(QStringLiteral("System DSNs")), 6U);

    const QString& joined = types.GetJoinedNames();
    EXPECT_TRUE(joined.startsWith(QStringLiteral("Date (string)\n")));
    EXPECT_TRUE(joined.endsWith(QStringLiteral("\nSystem DSNs")));
    // 29 names need 28 separators; there is none after the last.
    EXPECT_EQ(joined.count(QLatin1Char('\n')), 28);

    std::vector<std::uint32_t> codes;
    QStringList names;
    types.GetLists(codes, names);
    ASSERT_EQ(codes.size(), 29U);
    ASSERT_EQ(names.size(), 29);
    // The lists are not in code order, so a sorted copy shows that each code from 0 to 28 occurs
    // exactly once.
    std::vector<std::uint32_t> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    for (std::uint32_t code = 0; code < 29; ++code)
        EXPECT_EQ(sorted[code], code);
    EXPECT_EQ(names[12], QStringLiteral("List (editable, no word-wrap)"));
    EXPECT_EQ(codes[12], 28U);

    const CInputFieldTypes own;
    EXPECT_EQ(own.GetJoinedNames(), joined);
}

TEST(InputFieldTypesTest, FlagRows)
{
    const QString& names = GetInputFieldFlagNames();
    // The text starts with a separator, which makes the first entry empty.
    EXPECT_TRUE(names.startsWith(QStringLiteral("\nMust fill\nUppercase")));
    EXPECT_TRUE(names.endsWith(QStringLiteral("Wizard prev")));
    QString built = QStringLiteral("old");
    BuildFieldFlagNames(built);
    EXPECT_EQ(built, names);

    // Bit n selects the nth name, counted from 0: 0x11 has bits 0 and 4. Nine names cover bits 0
    // to 8, so 0x200 gives nothing.
    const struct {
        std::uint32_t mask;
        const char* text;
    } cases[] = {
        { 0x0, "" },
        { 0x11, "Must fill, Numeric" },
        { 0x180, "Wizard next, Wizard prev" },
        { 0x200, "" },
        { 0xFFFFFFFF,
            "Must fill, Uppercase, Lowercase, Remove spaces, Numeric, Optional, Read only, Wizard next, "
            "Wizard prev" },
    };
    for (const auto& c : cases) {
        // The old text shows that the result replaces what was there, even when no flag is set.
        QString text = QStringLiteral("old");
        FormatFieldFlags(c.mask, text);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.mask;
    }
}

} // namespace input_field_types_test
} // namespace tw::scripts
