/*
 * Exercises ValidatingMask, which holds a text of fixed shape made of literals and editable
 * positions, and answers a change of the edit field with a corrected text and caret, or with
 * nothing when the change can stand. The Field helper plays the edit control: it makes a plain
 * insertion or removal, hands the changed text, the caret and the last key to Update and adopts
 * the answer. Formats are set before anything else, as SetFormat builds the starting text. The
 * grid tests pick the Grid characters before that, which changes what a mask character accepts and
 * how it is stored.
 */
#include "console/ui/core/ValidatingMask.h"

#include <gtest/gtest.h>

namespace validating_mask_test {

using namespace tw::ui;

// What a plain edit does before the mask sees the change.
struct Field {
    ValidatingMask mask;
    QString shown;
    int caret = 0;

    void Apply(const QString& changed, int selectionStart, ValidatingMask::LastKey key)
    {
        // An empty result means that the changed text stands as it is. Otherwise the mask's text
        // and caret replace both.
        if (const auto edit = mask.Update(changed, selectionStart, key)) {
            shown = edit->text;
            caret = edit->caret;
        } else {
            shown = changed;
            caret = selectionStart;
        }
    }
    // The character is inserted, not overwritten: typing 1 at caret 0 of "0.00" passes "10.00"
    // with caret 1. Turning that into "1.00" is the mask's work.
    void Type(QChar c) { Apply(QString(shown).insert(caret, c), caret + 1, ValidatingMask::OtherKey); }
    // Needs a caret of at least 1, since the character before it is removed.
    void Backspace() { Apply(QString(shown).remove(caret - 1, 1), caret - 1, ValidatingMask::BackspaceKey); }
    void Delete() { Apply(QString(shown).remove(caret, 1), caret, ValidatingMask::DeleteKey); }
};

Field Make(const char* mask, const char* prompt)
{
    Field field;
    field.mask.SetFormat(QLatin1String(mask), QLatin1String(prompt));
    field.shown = field.mask.Text();
    return field;
}

TEST(ValidatingMask, FormatBuildsTheTextFromLiteralsAndPrompt)
{
    const struct {
        const char *mask, *prompt, *text;
    } cases[] = {
        { "#.##", "0.00", "0.00" }, { "### 2#:5#:5#", "__0 00:00:00", "__0 00:00:00" },
        { "?"
          "?-#",
            "ab_9", "ab-9" }, // literals come from the mask, not the prompt
        { "##", "", "  " }, // a short prompt is padded
    };
    for (const auto& c : cases) {
        ValidatingMask mask;
        mask.SetFormat(QLatin1String(c.mask), QLatin1String(c.prompt));
        EXPECT_EQ(mask.Text(), QLatin1String(c.text)) << c.mask;
    }
}

TEST(ValidatingMask, PositionsAcceptOnlyTheirKind)
{
    ValidatingMask mask;
    // One position for each kind: any digit, a digit limited by 2, a digit limited by 5, a letter
    // and a literal. The limit itself is still accepted, so position 1 takes 2 but not 3.
    mask.SetFormat(QStringLiteral("#25?-"), QStringLiteral("00000"));
    const struct {
        int position;
        char typed;
        char stored; // 0 refused
    } cases[] = {
        { 0, '9', '9' },
        { 0, 'a', 0 },
        { 1, '2', '2' },
        { 1, '3', 0 },
        { 2, '5', '5' },
        { 2, '6', 0 },
        { 3, 'x', 'x' },
        { 3, 'Q', 'Q' },
        { 3, '1', 0 },
        { 4, '7', '-' }, // a literal stays
        { 5, '1', 0 }, // past the end
        { -1, '1', 0 },
    };
    for (const auto& c : cases) {
        const std::optional<QChar> stored = mask.CheckChar(c.position, QLatin1Char(c.typed));
        // A literal position is not a refusal: it answers with its own character, so 7 typed at
        // position 4 gives "-".
        if (c.stored == 0)
            EXPECT_FALSE(stored.has_value()) << c.position << c.typed;
        else
            EXPECT_EQ(stored, QChar(QLatin1Char(c.stored))) << c.position << c.typed;
    }
    EXPECT_TRUE(mask.IsLiteralPosition(4));
    EXPECT_FALSE(mask.IsLiteralPosition(0));
}

TEST(ValidatingMask, TypingOverwritesAndJumpsLiterals)
{
    Field field = Make("#.##", "0.00");
    field.Type(QLatin1Char('1'));
    EXPECT_EQ(field.caret, 2); // over the point
    field.Type(QLatin1Char('2'));
    field.Type(QLatin1Char('5'));
    EXPECT_EQ(field.shown, QStringLiteral("1.25"));
    EXPECT_EQ(field.caret, 4);

    field.caret = 0;
    field.Type(QLatin1Char('x')); // refused: the text is put back
    EXPECT_EQ(field.shown, QStringLiteral("1.25"));
    EXPECT_EQ(field.caret, 2); // the caret still moves to the next editable position
    field.caret = 4;
    field.Type(QLatin1Char('7')); // past the end: refused
    EXPECT_EQ(field.shown, QStringLiteral("1.25"));
}

TEST(ValidatingMask, HourFieldRefusesANineInTheTens)
{
    Field field = Make("### 2#:5#:5#", "__0 00:00:00");
    field.caret = 4;
    field.Type(QLatin1Char('9'));
    EXPECT_EQ(field.shown, QStringLiteral("__0 00:00:00"));
    // The caret has to be set again, because a refused character moves it on as well.
    field.caret = 4;
    field.Type(QLatin1Char('2'));
    field.Type(QLatin1Char('3'));
    // Position 4 takes the 2 and position 5 the 3; the caret then skips the colon at 6 and stops
    // at 7.
    EXPECT_EQ(field.shown, QStringLiteral("__0 23:00:00"));
    EXPECT_EQ(field.caret, 7);
}

TEST(ValidatingMask, BackspaceAndDeleteRestoreThePrompt)
{
    Field field = Make("#.##", "0.00");
    field.mask.SetText(QStringLiteral("1.25"));
    // SetText changes the mask alone, so the field's copy of the text is refreshed by hand.
    field.shown = field.mask.Text();

    field.caret = 2;
    field.Backspace(); // removes the point: it comes back, the caret stays before it
    EXPECT_EQ(field.shown, QStringLiteral("1.25"));
    EXPECT_EQ(field.caret, 1);
    // From caret 1 this removes the digit at position 0, and the prompt's 0 takes its place.
    field.Backspace();
    EXPECT_EQ(field.shown, QStringLiteral("0.25"));
    EXPECT_EQ(field.caret, 0);

    field.caret = 2;
    // The 2 at position 2 gives way to the prompt's 0, and the caret moves on past it.
    field.Delete();
    EXPECT_EQ(field.shown, QStringLiteral("0.05"));
    EXPECT_EQ(field.caret, 3);
    field.caret = 1;
    field.Delete(); // on the literal: it stays, the caret moves to the next editable position
    EXPECT_EQ(field.shown, QStringLiteral("0.05"));
    EXPECT_EQ(field.caret, 2);
}

TEST(ValidatingMask, DeleteAtTheEndLeavesTheTextWhole)
{
    ValidatingMask mask;
    mask.SetFormat(QStringLiteral("##"), QStringLiteral("00"));
    // The changed text has one character left while the caret stands at 2, beyond its end. The
    // missing position must be filled from the prompt without reading past the text.
    const auto edit = mask.Update(QStringLiteral("0"), 2, ValidatingMask::DeleteKey);
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->text, QStringLiteral("00"));
    EXPECT_EQ(edit->caret, 2);
}

TEST(ValidatingMask, SetTextTakesTheTextUncheckedAndPadsWithThePrompt)
{
    ValidatingMask mask;
    mask.SetFormat(QStringLiteral("#.##"), QStringLiteral("0.00"));
    mask.SetText(QStringLiteral("x"));
    // The x lands in a digit position, so the check that typing goes through is not applied here.
    EXPECT_EQ(mask.Text(), QStringLiteral("x.00"));
    mask.SetText(QStringLiteral("12345"));
    // The text is cut to the four positions of the mask, and even the literal point is overwritten
    // by the 2.
    EXPECT_EQ(mask.Text(), QStringLiteral("1234"));
}

TEST(ValidatingMask, OwnRewriteChangesNothingAndARemovalAtTheStartShowsThePrompt)
{
    ValidatingMask mask;
    mask.SetFormat(QStringLiteral("#.##"), QStringLiteral("0.00"));
    // The text equals what the mask already holds, as it does when the field reports the mask's
    // own rewrite, so there is nothing to correct.
    EXPECT_FALSE(mask.Update(QStringLiteral("0.00"), 1, ValidatingMask::OtherKey).has_value());
    mask.SetText(QStringLiteral("1.25"));
    // The first digit cut away: the field keeps its shape.
    const std::optional<ValidatingMask::Edit> cut = mask.Update(QStringLiteral(".25"), 0, ValidatingMask::OtherKey);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->text, QStringLiteral("0.25"));
    EXPECT_EQ(cut->caret, 0);
}

Field MakeGrid(const char* mask, const char* prompt)
{
    Field field;
    field.mask.SetCharacters(ValidatingMask::Characters::Grid);
    field.mask.SetFormat(QLatin1String(mask), QLatin1String(prompt));
    field.shown = field.mask.Text();
    return field;
}

TEST(ValidatingMask, GridCodeMaskUpperCasesAndTurnsBlanksIntoUnderscores)
{
    Field field = MakeGrid("TTT", "   ");
    field.Type(QLatin1Char('a'));
    field.Type(QLatin1Char(' '));
    field.Type(QLatin1Char('b'));
    EXPECT_EQ(field.shown, QStringLiteral("A_B"));
}

TEST(ValidatingMask, GridCharactersAcceptWhatTheirClassAllows)
{
    const struct {
        const char* mask;
        char typed;
        std::optional<char> stored;
    } cases[] = {
        { "#", '5', '5' },
        { "#", 'x', std::nullopt },
        { "#", ' ', '.' },
        { "#", '.', '.' },
        { "&", '%', '%' },
        { "?", 'q', 'q' },
        { "?", '1', std::nullopt },
        { "A", '7', '7' },
        { "A", '-', std::nullopt },
        { "L", 'Q', 'q' },
        { "U", 'q', 'Q' },
        { "U", '3', std::nullopt },
        { "T", '_', '_' },
        { "T", 'z', 'Z' },
        { "T", '-', std::nullopt },
        { "-", 'a', std::nullopt },
    };
    for (const auto& c : cases) {
        ValidatingMask mask;
        mask.SetCharacters(ValidatingMask::Characters::Grid);
        mask.SetFormat(QLatin1String(c.mask), QStringLiteral("."));
        const auto stored = mask.CheckChar(0, QLatin1Char(c.typed));
        // Both sides must agree on whether there is a value, because c.stored is dereferenced
        // below. The assertion leaves the test before that could happen on an empty one.
        ASSERT_EQ(stored.has_value(), c.stored.has_value()) << c.mask << " " << c.typed;
        if (stored) {
            EXPECT_EQ(*stored, QLatin1Char(*c.stored)) << c.mask << " " << c.typed;
        }
    }
    ValidatingMask mask;
    mask.SetCharacters(ValidatingMask::Characters::Grid);
    mask.SetFormat(QStringLiteral("T-T"), QStringLiteral("   "));
    EXPECT_FALSE(mask.IsLiteralPosition(0));
    EXPECT_TRUE(mask.IsLiteralPosition(1));
}

} // namespace validating_mask_test
