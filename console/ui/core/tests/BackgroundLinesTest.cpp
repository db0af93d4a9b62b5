/*
 * Checks which lines of text BuildBackgroundLines puts out, and in what order, for a set of texts
 * and a switch for all lines. A table pairs variants of one base set with the full expected list,
 * so a missing, extra or misplaced line fails the row.
 */
#include "console/ui/core/BackgroundLines.h"

#include <gtest/gtest.h>

namespace background_lines_test {

using namespace tw::ui;

BackgroundTexts texts()
{
    BackgroundTexts t;
    t.version = QStringLiteral("Version 5.2 build 118");
    t.url = QStringLiteral("https://www.example.com");
    t.email = QStringLiteral("help@example.com");
    return t;
}

struct Row {
    const char* what;
    BackgroundTexts texts;
    bool allLines;
    QStringList lines;
};

TEST(BackgroundLines, CandidatesThenTheBrandingLines)
{
    // A blank line is a single space, not an empty string. The difference matters: an empty text
    // is left out, as the row without an email shows, while a space given as an extra line is
    // kept.
    const QString blank = QStringLiteral(" ");
    BackgroundTexts special = texts();
    special.specialBuild = QStringLiteral("Private build");
    BackgroundTexts extra = texts();
    extra.extraLines = { QStringLiteral("Supplied by Example"), blank };
    BackgroundTexts branded = extra;
    branded.brandingOnly = true;
    BackgroundTexts noEmail = texts();
    noEmail.email.clear();

    // With all lines on, a blank separates the version from the address lines. Branding only wins
    // over that switch: the version and address lines go, and just the extra lines remain.
    const Row rows[] = {
        { "all lines off", texts(), false, { blank, QStringLiteral("Version 5.2 build 118") } },
        { "all lines on", texts(), true,
            { blank, QStringLiteral("Version 5.2 build 118"), blank, QStringLiteral("https://www.example.com"),
                QStringLiteral("help@example.com") } },
        { "special build", special, false,
            { blank, QStringLiteral("Version 5.2 build 118"), QStringLiteral("Private build") } },
        { "extra lines follow", extra, false,
            { blank, QStringLiteral("Version 5.2 build 118"), QStringLiteral("Supplied by Example"), blank } },
        { "branding only", branded, true, { QStringLiteral("Supplied by Example"), blank } },
        { "missing text skipped", noEmail, true,
            { blank, QStringLiteral("Version 5.2 build 118"), blank, QStringLiteral("https://www.example.com") } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(BuildBackgroundLines(row.texts, row.allLines), row.lines);
    }
}

} // namespace background_lines_test
