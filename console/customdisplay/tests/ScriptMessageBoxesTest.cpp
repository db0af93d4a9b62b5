#include "console/customdisplay/ScriptMessageBoxes.h"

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

} // namespace script_message_boxes_test
} // namespace tw::customdisplay
