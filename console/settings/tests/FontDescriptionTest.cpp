// The clock font's text form.

#include "console/settings/CFontDescription.h"

#include <gtest/gtest.h>

namespace tw::settings {
namespace font_description_test {

// Checks that a font description can be built from its parts or parsed from
// "face,size,bold,italic", and how the two text forms differ: Text() returns a parsed string
// unchanged, while Format() writes it anew from the fields.
TEST(FontDescriptionTest, BuildsAndParsesTheTextForm)
{
    CFontDescription built(QStringLiteral("Courier New"), 12, 1, 0);
    EXPECT_EQ(built.Text(), QStringLiteral("Courier New,12,1,0"));

    struct Row {
        const char* text;
        const char* face;
        int size, bold, italic;
    };
    // Missing, empty or non-numeric parts give 0, text after the digits is ignored, parts after
    // the fourth are dropped, and a size too large for an int stops at 0x7FFFFFFF.
    const Row rows[] = {
        { "Arial,10,0,1", "Arial", 10, 0, 1 },
        { "Arial", "Arial", 0, 0, 0 },
        { "", "", 0, 0, 0 },
        { "Lucida,, 7x,-3", "Lucida", 0, 7, -3 },
        { "Face,1,2,3,extra", "Face", 1, 2, 3 },
        { "Big,99999999999,+4,abc", "Big", 0x7FFFFFFF, 4, 0 },
    };
    for (const Row& row : rows) {
        CFontDescription font;
        font.Parse(QString::fromLatin1(row.text));
        SCOPED_TRACE(row.text);
        EXPECT_EQ(font.Text(), QString::fromLatin1(row.text)) << "kept as given";
        EXPECT_EQ(font.m_faceName, QString::fromLatin1(row.face));
        EXPECT_EQ(font.m_size, row.size);
        EXPECT_EQ(font.m_bold, row.bold);
        EXPECT_EQ(font.m_italic, row.italic);
    }
    CFontDescription font;
    font.Parse(QStringLiteral("Arial,,1"));
    EXPECT_EQ(font.Format(), QStringLiteral("Arial,0,1,0"));
}

TEST(FontDescriptionTest, AFaceNameWithAPercentSignIsWrittenAsItIs)
{
    // Filling a "%1,%2" pattern one argument at a time would replace the markers inside the face
    // name too, so they must come through untouched.
    CFontDescription built(QStringLiteral("Mono%2 %1"), 12, 1, 0);
    EXPECT_EQ(built.Text(), QStringLiteral("Mono%2 %1,12,1,0"));

    CFontDescription stored;
    stored.Parse(QStringLiteral("100%3 Sans,9,0,1"));
    stored.m_size = 10;
    EXPECT_EQ(stored.Format(), QStringLiteral("100%3 Sans,10,0,1"));
}

} // namespace font_description_test
} // namespace tw::settings
