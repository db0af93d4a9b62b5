/*
 * Checks how script output lines become message boxes and how the boxes are then shown. Caption
 * and text lines gather until a line with a box kind closes the box. Showing works through the
 * boxes in order and returns whether the caller may go on; recorded boxes stand in for real ones
 * and supply the answers.
 */
#include "console/customdisplay/ScriptMessageBoxes.h"

#include "console/core/tests/RecordedBoxes.h"

#include <gtest/gtest.h>

namespace tw::customdisplay {
namespace script_message_boxes_test {

using Kind = ScriptMessageBox::Kind;

TEST(ScriptMessageBoxes, TheLinesBuildBoxesInOrder)
{
    struct Case {
        const char* name;
        QStringList lines;
        QList<ScriptMessageBox> boxes;
    };
    // In the first case "@{{TWord" and a bare "@{{T" give "Word\n ": lines are joined by a newline
    // and an empty one becomes a space. A space after the letter is kept, so "@{{B First" gives "
    // First". "@{{DX" and "@{{D" name no known kind and build no box.
    const QList<Case> cases = {
        { "a caption word, a text word, a bare text line and a warning",
            { QStringLiteral("@{{BCaption"), QStringLiteral("@{{TWord"), QStringLiteral("@{{T"),
                QStringLiteral("@{{DW") },
            { { QStringLiteral("Caption"), QStringLiteral("Word\n "), Kind::Warning } } },
        { "each kind, caption and text starting afresh after each box",
            { QStringLiteral("@{{B First"), QStringLiteral("@{{T one"), QStringLiteral("@{{DI"),
                QStringLiteral("@{{T two"), QStringLiteral("@{{DQ"), QStringLiteral("@{{DE") },
            { { QStringLiteral(" First"), QStringLiteral(" one"), Kind::Information },
                { QString(), QStringLiteral(" two"), Kind::Question }, { QString(), QString(), Kind::Error } } },
        { "text that no box follows is never shown, other lines are no part of a box",
            { QStringLiteral("AB : 1"), QStringLiteral("@{{Tlost"), QStringLiteral("@{{DX"), QStringLiteral("@{{D") },
            {} },
        { "a later caption replaces an earlier one",
            { QStringLiteral("@{{Bone"), QStringLiteral("@{{Btwo"), QStringLiteral("@{{DE") },
            { { QStringLiteral("two"), QString(), Kind::Error } } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ReadScriptMessageBoxes(test.lines), test.boxes);
    }
}

TEST(ScriptMessageBoxes, ShowingStopsAtAnErrorOrAQuestionNotAnsweredYes)
{
    struct Case {
        const char* name;
        QList<BoxAnswer> answers;
        bool goesOn;
        QStringList shown;
    };
    // Four boxes: a warning, a question, an error and an information box. "last" must not appear
    // in either case, which proves that showing stopped.
    const QStringList lines { QStringLiteral("@{{Tfirst"), QStringLiteral("@{{DW"), QStringLiteral("@{{Tsure?"),
        QStringLiteral("@{{DQ"), QStringLiteral("@{{Tbad"), QStringLiteral("@{{DE"), QStringLiteral("@{{Tlast"),
        QStringLiteral("@{{DI") };
    const Case cases[] = {
        { "yes, then the error", { BoxAnswer::Yes }, false,
            { QStringLiteral("|first"), QStringLiteral("question:|sure?"), QStringLiteral("error:|bad") } },
        { "no", { BoxAnswer::No }, false, { QStringLiteral("|first"), QStringLiteral("question:|sure?") } },
    };
    for (const Case& test : cases) {
        // Fresh for each case, so no answer or record carries over. Boxes are noted as kind,
        // caption and text, the warning without a kind.
        tw::test::RecordedBoxes boxes;
        for (const BoxAnswer answer : test.answers)
            boxes.Answer({ answer });
        EXPECT_EQ(ShowScriptMessageBoxes(boxes, lines), test.goesOn) << test.name;
        EXPECT_EQ(boxes.boxes(), test.shown) << test.name;
    }
    tw::test::RecordedBoxes boxes;
    // An information box alone lets the caller go on, and its markup arrives as plain characters,
    // unchanged.
    EXPECT_TRUE(ShowScriptMessageBoxes(boxes, { QStringLiteral("@{{T<b>plain</b>"), QStringLiteral("@{{DI") }));
    EXPECT_EQ(boxes.boxes(), QStringList { QStringLiteral("information:|<b>plain</b>") });
}

} // namespace script_message_boxes_test
} // namespace tw::customdisplay
