/*
 * Pins the order of the raise mode rows and the label and explanation that go with a mode number.
 */
#include "console/alarms/RaiseModeRows.h"

#include "console/alarms/AlarmDefinition.h"

#include <gtest/gtest.h>

namespace tw::alarms {
namespace raise_mode_rows_test {

TEST(RaiseModeRowsTest, TwentyOneRowsInGroupsAfterSeparators)
{
    const QList<RaiseModeRow> rows = GetRaiseModeRows();
    QList<int> modes;
    for (const RaiseModeRow& row : rows)
        modes.append(row.mode);
    // The list is 17 modes, 0 to 16, and four separators with mode -1. Position 5 is therefore
    // mode 7, which the next checks rely on.
    EXPECT_EQ(modes, (QList<int> { 0, -1, 1, 2, 3, 7, -1, 13, 14, 15, 16, -1, 4, 5, 6, 8, -1, 9, 10, 11, 12 }));
    EXPECT_EQ(rows[5].label, QStringLiteral("Once per agent - if ANY entries do NOT match"));
    EXPECT_EQ(rows[5].explanation, CAlarmDefinition::GetRaiseModeText(7));
    EXPECT_EQ(rows[0].explanation, QStringLiteral("for each entry that matches the criteria (the default)."));
    // Separators pass too, since their texts are --- and not empty.
    for (const RaiseModeRow& row : rows) {
        EXPECT_FALSE(row.label.isEmpty()) << row.mode;
        EXPECT_FALSE(row.explanation.isEmpty()) << row.mode;
    }
}

TEST(RaiseModeRowsTest, TextsOfKnownUnknownAndSeparatorModes)
{
    struct Row {
        int mode;
        const char* label;
        const char* explanation;
    };
    const Row rows[] = {
        { 99, "Unknown", "" },
        { 17, "Unknown", "" },
        { -1, "---", "---" },
        { 16, "Once per agent - if ALL test conditions are matched",
            "once per agent window if all of the test conditions are matched." },
    };
    for (const Row& row : rows) {
        // Both texts start as stale, so the empty explanation of 99 and 17 must really have been
        // written. 17 is the first number past the last mode.
        QString label = QStringLiteral("stale");
        QString explanation = QStringLiteral("stale");
        GetRaiseModeTexts(row.mode, label, explanation);
        EXPECT_EQ(label, QLatin1StringView(row.label)) << row.mode;
        EXPECT_EQ(explanation, QLatin1StringView(row.explanation)) << row.mode;
    }
}

} // namespace raise_mode_rows_test
} // namespace tw::alarms
