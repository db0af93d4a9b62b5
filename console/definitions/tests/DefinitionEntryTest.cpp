/*
 * Follows the text of a definition entry through its states: raw bytes taken from a buffer,
 * optionally compressed, then expanded into lines, copied or freed. The tests watch the flags, the
 * two sizes and the text together, since each step must keep them in agreement. Raw size follows
 * the stored bytes, while text size remains that of the uncompressed text.
 */
#include "console/definitions/DefinitionEntry.h"

#include "common/text/BlockStringArray.h"

#include <gtest/gtest.h>

namespace tw::definitions {
namespace definition_entry_test {

// A minimal concrete entry. LoadFull fetches nothing and just sets the loaded flag, which lets a
// test see that flag being copied.
class TextEntry final : public CDefinitionEntry {
public:
    void LoadFull() override { SetLoaded(true); }
    void LoadFromLines(const QStringList&) override { }
};

text::CBlockStringArray buffer(const text::CStringArrayEx& lines)
{
    text::CBlockStringArray block;
    block.SetArray(lines);
    return block;
}

TEST(DefinitionEntryTest, ANewEntryHoldsNothing)
{
    const TextEntry entry;
    EXPECT_FALSE(entry.IsRaw());
    EXPECT_FALSE(entry.IsCompressed());
    EXPECT_FALSE(entry.IsLoaded());
    EXPECT_EQ(entry.GetRawSize(), 0);
    EXPECT_EQ(entry.GetTextSize(), 0);
    // isNull is stricter than isEmpty: a new entry has no raw text at all, not one of length zero.
    EXPECT_TRUE(entry.GetRawText().isNull());
    EXPECT_TRUE(entry.GetLines().isEmpty());
}

TEST(DefinitionEntryTest, RawTextExpandsAtLineFeedsOnce)
{
    TextEntry entry;
    entry.SetTextFromBuffer(buffer({ "first", "zweite Größe" }));
    EXPECT_TRUE(entry.IsRaw());
    EXPECT_EQ(entry.GetRawText(), QByteArray("first\nzweite Größe\n"));
    // Sizes count UTF-8 bytes including line feeds: "first" gives 5 + 1, and "zweite Größe" gives
    // 14 + 1 because ö and ß take two bytes each, 21 in total.
    EXPECT_EQ(entry.GetRawSize(), 21);
    EXPECT_EQ(entry.GetTextSize(), 21);
    EXPECT_TRUE(entry.ExpandText());
    EXPECT_FALSE(entry.IsRaw());
    // The line feed after the last line yields a final empty string, so two lines in give three
    // out.
    EXPECT_EQ(entry.GetLines(), (QStringList { QStringLiteral("first"), QStringLiteral("zweite Größe"), QString() }));
    EXPECT_EQ(entry.GetRawSize(), 21);

    // A second expansion does nothing, even after the lines changed.
    entry.SetTextFromBuffer(buffer({ "x" }));
    EXPECT_TRUE(entry.ExpandText());
    EXPECT_TRUE(entry.ExpandText());
    EXPECT_EQ(entry.GetLines(), (QStringList { QStringLiteral("x"), QString() }));
}

// An empty buffer still makes the entry raw, but expanding it gives an empty list rather than one
// empty line.
TEST(DefinitionEntryTest, AnEmptyBufferGivesAnEmptyRawTextAndNoLines)
{
    TextEntry entry;
    entry.SetTextFromBuffer(text::CBlockStringArray());
    EXPECT_TRUE(entry.IsRaw());
    EXPECT_EQ(entry.GetRawSize(), 0);
    EXPECT_TRUE(entry.ExpandText());
    EXPECT_TRUE(entry.GetLines().isEmpty());
}

TEST(DefinitionEntryTest, CompressedTextExpandsToTheSameLines)
{
    text::CStringArrayEx lines;
    // The lines are nearly identical, so they compress well. The "\\n" is a backslash and an n in
    // the text, not a line feed, and splits nothing.
    for (int i = 0; i < 200; ++i)
        lines.push_back("print \"line " + std::to_string(i) + "\\n\";");
    TextEntry plain;
    plain.SetTextFromBuffer(buffer(lines));
    TextEntry packed;
    packed.SetTextFromBuffer(buffer(lines));
    packed.CompressText();
    EXPECT_TRUE(packed.IsCompressed());
    EXPECT_LT(packed.GetRawSize(), plain.GetRawSize());
    EXPECT_EQ(packed.GetTextSize(), plain.GetTextSize());
    ASSERT_TRUE(plain.ExpandText());
    ASSERT_TRUE(packed.ExpandText());
    EXPECT_EQ(packed.GetLines(), plain.GetLines());

    // Short texts stay as they are.
    TextEntry small;
    small.SetTextFromBuffer(buffer({ "short" }));
    small.CompressText();
    EXPECT_FALSE(small.IsCompressed());
}

TEST(DefinitionEntryTest, CopiesTakeFlagsSizesAndText)
{
    TextEntry source;
    source.SetTextFromBuffer(buffer({ "a", "b" }));
    source.LoadFull();
    TextEntry copy;
    copy.CopyText(source);
    EXPECT_TRUE(copy.IsRaw());
    EXPECT_TRUE(copy.IsLoaded());
    EXPECT_EQ(copy.GetRawText(), source.GetRawText());
    EXPECT_EQ(copy.GetRawSize(), source.GetRawSize());

    TextEntry empty;
    empty.SetTextFromBuffer(text::CBlockStringArray());
    // Copying an empty text over a filled entry has to clear the old text and size, not leave them
    // behind.
    copy.CopyText(empty);
    EXPECT_TRUE(copy.GetRawText().isNull());
    EXPECT_EQ(copy.GetRawSize(), 0);

    source.FreeText();
    EXPECT_TRUE(source.GetRawText().isNull());
    EXPECT_EQ(source.GetRawSize(), 0);
    EXPECT_EQ(source.GetTextSize(), 0);
    EXPECT_TRUE(source.GetLines().isEmpty());
}

} // namespace definition_entry_test
} // namespace tw::definitions
