/*
 * Filters a fixed table of candidate lines and then appends the branding's own lines. The order of
 * the table is the display order, so a new line is placed by its position there.
 */
#include "console/ui/core/BackgroundLines.h"

namespace tw::ui {

QStringList BuildBackgroundLines(const BackgroundTexts& texts, bool allLines)
{
    struct Candidate {
        QString text;
        bool onlyWithAllLines;
    };
    // A single space rather than an empty string, because the test for empty text below would drop
    // the blank lines.
    const QString blank = QStringLiteral(" ");
    const Candidate candidates[] = {
        { blank, false },
        { texts.version, false },
        { texts.specialBuild, false },
        { blank, true },
        { texts.url, true },
        { texts.email, true },
    };
    QStringList lines;
    if (!texts.brandingOnly) {
        for (const Candidate& candidate : candidates) {
            if (candidate.onlyWithAllLines && !allLines)
                continue;
            // A candidate without text (the special build of most builds)
            // takes no line.
            if (candidate.text.isEmpty())
                continue;
            lines.append(candidate.text);
        }
    }
    lines.append(texts.extraLines);
    return lines;
}

} // namespace tw::ui
