/*
 * Tests the line form of CInputField, in which each line is a two-digit key, a blank and a value,
 * and the number readers behind it. Fields are written to lines and read back, then compared with
 * IsEqual, so the tests also pin down what IsEqual takes into account. A table of single cases
 * covers malformed, short and repeated lines. The last test calls LeadingDecimal and LeadingHex
 * directly.
 */
#include "console/scripts/InputField.h"
#include "console/scripts/LineValues.h"

#include <gtest/gtest.h>

namespace tw::scripts {
namespace input_field_test {

QStringList lines(std::initializer_list<const char16_t*> texts)
{
    QStringList result;
    for (const char16_t* text : texts)
        result.append(QString::fromUtf16(text));
    return result;
}

// Gives each property it sets a value other than the default, so one lost on the way through the
// lines makes the comparison fail. The script has an empty and an indented line, because both are
// easily lost.
CInputField sampleField()
{
    CInputField field;
    field.SetCode(QStringLiteral("AB"));
    field.SetComment(QStringLiteral("note"));
    field.SetDefaultValue(QStringLiteral("  padded "));
    field.SetDependsOnCheckbox(QStringLiteral("CK"));
    field.SetDependsOnValue(QStringLiteral("101XYvalue"));
    field.AddListValue(QStringLiteral("Yes"));
    field.AddListValue(QStringLiteral("No"));
    field.SetMask(QStringLiteral("###"));
    field.SetPage(QString::fromUtf16(u"Seite \u00e4"));
    field.SetTag(QStringLiteral("TAG_AB"));
    field.SetTitle(QStringLiteral("~O~FTitle"));
    field.SetValue(QStringLiteral("v"));
    field.SetScript(lines({ u"print 1;", u"", u"    indented" }));
    field.SetFlags(0x11).SetMaxLength(40).SetType(28).SetColumn(3).SetColour(0x00123456).SetColumnSpan(2).SetRowSpan(4);
    field.Disable();
    return field;
}

TEST(InputFieldTest, FreshFieldWritesTwentyLines)
{
    QStringList written;
    CInputField().Write(written);
    // The numbers are eight hexadecimal digits, while key 01 is decimal. The colour starts as
    // 00FFFFFF and both spans as 1, not 0.
    EXPECT_EQ(written,
        lines({ u"01 1", u"02 ", u"03 ", u"04 ", u"05 ", u"06 ", u"07 ", u"08 ", u"09 ", u"10 ", u"11 ", u"12 ",
            u"31 00000000", u"32 00000000", u"33 00000000", u"34 00000000", u"35 00FFFFFF", u"36 00000001",
            u"37 00000001" }));
    // Twelve text keys and seven numbers: the twentieth pattern, key 21, writes one line per script line.
    EXPECT_EQ(written.size(), 19);
}

TEST(InputFieldTest, WriteThenReadGivesAnEqualFieldExceptHidden)
{
    CInputField field = sampleField();
    // The hidden state has no line of its own, so the field read back differs from this one until
    // the state is cleared below.
    field.SetHidden(true);
    QStringList written;
    field.Write(written);
    EXPECT_EQ(written.first(), QStringLiteral("01 0"));
    // An empty script line is still written, as the key and a blank, so the number of script lines
    // survives the round trip.
    EXPECT_TRUE(written.contains(QStringLiteral("21 ")));
    EXPECT_TRUE(written.contains(QStringLiteral("21     indented")));
    EXPECT_TRUE(written.contains(QStringLiteral("33 0000001C")));

    CInputField read;
    read.Read(written);
    EXPECT_FALSE(read.IsEqual(field));
    field.SetHidden(false);
    EXPECT_TRUE(read.IsEqual(field));
    EXPECT_EQ(read.GetListValues(), QStringLiteral("\\Yes\\No"));
}

// The check is a plain function pointer, so the lambdas in the table cannot capture anything; each
// gets a fresh field that has read only its own lines.
struct ReadCase {
    const char* name;
    QStringList lines;
    void (*check)(const CInputField&);
};

TEST(InputFieldTest, LineFormRows)
{
    const ReadCase cases[] = {
        { "indented key keeps the trailing blank", lines({ u"  10 Title " }),
            [](const CInputField& f) { EXPECT_EQ(f.GetTitle(), QStringLiteral("Title ")); } },
        { "keys 13 and 99 are ignored", lines({ u"13 x", u"99 y" }),
            [](const CInputField& f) { EXPECT_TRUE(f.IsEqual(CInputField())); } },
        { "lower-case hex", lines({ u"33 1c" }), [](const CInputField& f) { EXPECT_EQ(f.GetType(), 28U); } },
        { "upper-case hex", lines({ u"33 1C" }), [](const CInputField& f) { EXPECT_EQ(f.GetType(), 28U); } },
        { "a value that is not hexadecimal keeps the member", lines({ u"32 0000000A", u"32 zz", u"36" }),
            [](const CInputField& f) {
                // "32 zz" comes after a valid 0000000A and leaves the 10 in place; "36" without a
                // value leaves the default span of 1.
                EXPECT_EQ(f.GetMaxLength(), 10U);
                EXPECT_EQ(f.GetColumnSpan(), 1U);
            } },
        { "a repeated key overwrites", lines({ u"02 AA", u"02 BB" }),
            [](const CInputField& f) { EXPECT_EQ(f.GetCode(), QStringLiteral("BB")); } },
        { "a short line gives an empty value", lines({ u"10 Old", u"10" }),
            [](const CInputField& f) { EXPECT_TRUE(f.GetTitle().isEmpty()); } },
        { "enabled is decimal", lines({ u"01 0" }), [](const CInputField& f) { EXPECT_FALSE(f.IsEnabled()); } },
        { "the value is not trimmed", lines({ u"21   two blanks" }),
            [](const CInputField& f) { EXPECT_EQ(f.GetScript(), lines({ u"  two blanks" })); } },
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CInputField field;
        field.Read(c.lines);
        c.check(field);
    }
}

TEST(InputFieldTest, ReadingTwiceDoublesOnlyTheScript)
{
    QStringList written;
    sampleField().Write(written);
    CInputField once;
    once.Read(written);
    CInputField twice;
    twice.Read(written);
    twice.Read(written);
    // Script lines are appended, so three lines read twice make six. Once the script is put back,
    // the fields are equal: the other keys overwrite.
    EXPECT_EQ(twice.GetScript().size(), 6);
    twice.SetScript(once.GetScript());
    EXPECT_TRUE(twice.IsEqual(once));
}

TEST(InputFieldTest, ScriptComparedWithoutCaseTitleWithCase)
{
    CInputField a = sampleField();
    CInputField b = sampleField();
    // Only the letter case of the script differs here, and the fields still count as equal; the
    // same change in the title does not.
    b.SetScript(lines({ u"PRINT 1;", u"", u"    INDENTED" }));
    EXPECT_TRUE(a.IsEqual(b));
    b.SetTitle(QStringLiteral("~o~ftitle"));
    EXPECT_TRUE(a != b);
}

TEST(InputFieldTest, ListValuesAndFlags)
{
    CInputField field;
    field.AddListValue(QStringLiteral("Yes"));
    // A backslash stands before each list value, the first one included.
    EXPECT_EQ(field.GetListValues(), QStringLiteral("\\Yes"));
    field.AddListValue(QStringLiteral("No"));
    EXPECT_EQ(field.GetListValues(), QStringLiteral("\\Yes\\No"));
    // HasFlag takes a bit number and not a mask: 0x180 is 128 + 256, which are bits 7 and 8.
    field.SetFlags(0x180);
    EXPECT_TRUE(field.HasFlag(7));
    EXPECT_TRUE(field.HasFlag(8));
    EXPECT_FALSE(field.HasFlag(0));
    field.Reset();
    EXPECT_TRUE(field.IsEqual(CInputField()));
}

TEST(LineValuesTest, NumbersAsTheCLibraryReadsThem)
{
    // 4294967283 is 2 to the power of 32 less 13, so it has the same 32 bits as the -13 read on
    // the next line.
    EXPECT_EQ(LeadingDecimal(u"4294967283"), 4294967283U);
    EXPECT_EQ(std::int32_t(LeadingDecimal(u"-13 rest")), -13);
    EXPECT_EQ(LeadingDecimal(u"  12abc"), 12U);
    EXPECT_EQ(LeadingDecimal(u"abc"), 0U);
    EXPECT_EQ(LeadingHex(u"0x1f"), 0x1FU);
    EXPECT_EQ(LeadingHex(u" FFFFFFFF"), 0xFFFFFFFFU);
    EXPECT_EQ(LeadingHex(u"0x"), 0U);
    // Text without a hexadecimal digit gives no value, unlike the decimal reader's 0, so a caller
    // can tell it from a real zero. "0x" alone still counts as the digit 0.
    EXPECT_FALSE(LeadingHex(u"g1").has_value());
    EXPECT_FALSE(LeadingHex(u"").has_value());
}

} // namespace input_field_test
} // namespace tw::scripts
