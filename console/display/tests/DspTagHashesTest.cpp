/*
 * Checks the Perl text that gives a script hashes keyed by tag, one holding column codes and one
 * holding the startup values of input fields. The tests build a display definition, let the
 * writers append lines to a list and compare the whole list, so head, padding and closing line all
 * count. WritePerlTagHash is also called directly with awkward keys and values. SetInputParam is
 * checked apart from these, on its pair of name and value lists.
 */
#include "console/display/DspTagHashes.h"

#include "console/customdisplay/CusDspDef.h"
#include "console/display/tests/DisplayTestData.h"
#include "console/scripts/tests/ScriptTestContext.h"

#include <gtest/gtest.h>

namespace tw::display {
namespace dsp_tag_hashes_test {

using test::Lines;

// Columns are added in the order given, which is the order the expected lines follow.
customdisplay::CCusDspDef Tagged(std::initializer_list<std::pair<const char*, const char*>> columns)
{
    customdisplay::CCusDspDef definition;
    for (const auto& [code, tag] : columns) {
        customdisplay::CColumnDefn column;
        column.SetFieldCode(QString::fromLatin1(code));
        column.SetTag(QString::fromUtf8(tag));
        definition.AddColumn(column);
    }
    return definition;
}

TEST(DspTagHashes, KeysOfTwoAndSixLettersLineUpTheirEqualsSigns)
{
    QStringList lines;
    // The column with an empty tag gets no line. {"ab"} is four characters shorter than
    // {"abcdef"}, so five spaces stand before its equals sign instead of one.
    WriteCodesByTag(lines, Tagged({ { "NA", "ab" }, { "XX", "" }, { "SZ", "abcdef" } }));
    EXPECT_EQ(lines,
        Lines({ "#", "#   Column codes and tags", "#", "my %CodesByTag = ();", "$CodesByTag{\"ab\"}     = \"NA\";",
            "$CodesByTag{\"abcdef\"} = \"SZ\";", "#" }));
}

TEST(DspTagHashes, NoTagGivesTheHeadAndAnEmptyHash)
{
    QStringList lines;
    WriteCodesByTag(lines, Tagged({ { "NA", "" } }));
    EXPECT_EQ(lines, Lines({ "#", "#   Column codes and tags", "#", "my %CodesByTag = ();", "#" }));
}

// The code AA becomes a live Perl variable, $INPUT_AA. A code with a quote in it cannot form a
// variable name, so its whole text is written as an escaped string. The field without a tag is
// left out.
TEST(DspTagHashes, StartupValuesAreTheInputVariablesOfWellFormedCodesOnly)
{
    customdisplay::CCusDspDef definition;
    for (const auto& [code, tag] : { std::pair { "AA", "Name" }, std::pair { "A\"", "Odd" }, std::pair { "BB", "" } }) {
        scripts::CInputField field;
        field.SetCode(QString::fromLatin1(code));
        field.SetTag(QString::fromLatin1(tag));
        definition.AddField(field);
    }
    QStringList lines;
    WriteStartupByTag(lines, definition);
    EXPECT_EQ(lines,
        Lines({ "#", "#   Startup values and tags", "#", "my %StartupByTag = ();",
            "$StartupByTag{\"Name\"} = $INPUT_AA;", "$StartupByTag{\"Odd\"}  = \"\\$INPUT_A\\\"\";", "#" }));
}

// Perl expands $ and @ inside double quotes, and @{[ ]} would even run an expression there, so
// both signs must be escaped.
TEST(DspTagHashes, HostileKeysAndValuesStayInsideTheirStrings)
{
    struct Case {
        const char* key;
        const char* value;
        const char* line;
    };
    const Case cases[] = {
        { "a b", "NA", "$H{\"a b\"} = \"NA\";" },
        { "$x", "NA", "$H{\"\\$x\"} = \"NA\";" },
        { "k", "$INPUT_AA; system(1)", "$H{\"k\"} = \"\\$INPUT_AA\\; system\\(1\\)\";" },
        { "k", "@{[ 1 ]}", "$H{\"k\"} = \"\\@{[ 1 ]}\";" },
        { "k", "$INPUT_", "$H{\"k\"} = \"\\$INPUT_\";" },
    };
    for (const Case& c : cases) {
        QStringList lines;
        WritePerlTagHash(lines, QStringLiteral("One\nline"), QStringLiteral("H"), { QString::fromUtf8(c.key) },
            { QString::fromUtf8(c.value) });
        // Three head lines, the declaration, one assignment and the closing line make six, so the
        // assignment has index 4. A line feed left in the title would turn its second half into
        // Perl code.
        ASSERT_EQ(lines.size(), 6) << c.key;
        EXPECT_EQ(lines[1], QStringLiteral("#   One line")) << "a comment stays one line";
        EXPECT_EQ(lines[4], QString::fromUtf8(c.line)) << c.key << " " << c.value;
    }
}

// Names and values are matched by position, so both lists must grow together. Case counts: "aa" is
// added beside "AA" and does not replace its value.
TEST(DspTagHashes, SetInputParamReplacesByExactNameAndAppendsNewOnes)
{
    struct Case {
        const char* name;
        const char* value;
        QStringList names;
        QStringList values;
    };
    const Case cases[] = {
        { "BB", "2", Lines({ "AA", "BB" }), Lines({ "a", "2" }) },
        { "CC", "3", Lines({ "AA", "BB", "CC" }), Lines({ "a", "b", "3" }) },
        { "aa", "x", Lines({ "AA", "BB", "aa" }), Lines({ "a", "b", "x" }) },
    };
    for (const Case& c : cases) {
        QStringList names = Lines({ "AA", "BB" });
        QStringList values = Lines({ "a", "b" });
        SetInputParam(names, values, QString::fromLatin1(c.name), QString::fromLatin1(c.value));
        EXPECT_EQ(names, c.names) << c.name;
        EXPECT_EQ(values, c.values) << c.name;
    }
}

} // namespace dsp_tag_hashes_test
} // namespace tw::display
