/*
 * Runs a table of names through the validator, with a fresh box recorder per name so that one
 * case's message cannot count for the next. An accepted name must show no box, a refused one
 * exactly one.
 */
#include "console/access/NameValidator.h"

#include "console/core/tests/RecordedBoxes.h"

#include <gtest/gtest.h>

namespace tw::access {
namespace name_validator_test {

TEST(NameValidatorTest, LettersDigitsAndFourMarksPass)
{
    // Letters beyond ASCII pass too, and so does the empty name.
    const std::pair<QString, bool> cases[] = {
        { QStringLiteral("Ann Smith_2-$"), true },
        { QStringLiteral("J\u00f6rg \u4e2d"), true },
        { QString(), true },
        { QStringLiteral("ann.smith"), false },
        { QStringLiteral("a/b"), false },
    };
    for (const auto& [name, valid] : cases) {
        tw::test::RecordedBoxes boxes;
        EXPECT_EQ(CNameValidator(name, QStringLiteral("User Name"), boxes).Validate(), valid) << name.toStdString();
        EXPECT_EQ(boxes.boxes(),
            valid ? QStringList()
                  : QStringList { QStringLiteral(
                      "User Name|The User Name may contain a-z, A-Z, 0-9, _, -, space, and $ only.") })
            << name.toStdString();
    }
}

} // namespace name_validator_test
} // namespace tw::access
