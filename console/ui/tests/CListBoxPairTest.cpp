/*
 * Exercises a pair of list views whose entries move between them. Fill() loads both models from
 * comma-separated text and sets the selections, a CListBoxPair call moves or reorders entries, and
 * the test then compares entries and selections with what it expects. The testers attached to the
 * models watch the same changes for inconsistent signals and end the run at the first one.
 */
#include "console/ui/CListBoxPair.h"

#include "console/ui/core/EntriesModel.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QPushButton>

#include <gtest/gtest.h>

namespace c_list_box_pair_test {

using namespace tw::ui;

QStringList Split(const char* text)
{
    // Splitting an empty string would give a list with one empty entry, not an empty list.
    return text[0] == '\0' ? QStringList() : QString::fromLatin1(text).split(QLatin1Char(','));
}

class CListBoxPairTest : public ::testing::Test {
protected:
    CListBoxPairTest()
    {
        first.setModel(&firstEntries);
        second.setModel(&secondEntries);
    }
    void Fill(const char* a, const char* b, int selectedA = -1, int selectedB = -1)
    {
        // The entries go in first, as a row has to exist before it can be selected; -1 stands for
        // no selection.
        firstEntries.SetEntries(Split(a));
        secondEntries.SetEntries(Split(b));
        CListBoxPair::Select(&first, selectedA);
        CListBoxPair::Select(&second, selectedB);
    }

    // Members are destroyed in reverse order, so the models outlive the testers and views that
    // point to them, and the views outlive the pair.
    EntriesModel firstEntries;
    EntriesModel secondEntries;
    QAbstractItemModelTester firstTester { &firstEntries, QAbstractItemModelTester::FailureReportingMode::Fatal };
    QAbstractItemModelTester secondTester { &secondEntries, QAbstractItemModelTester::FailureReportingMode::Fatal };
    QListView first;
    QListView second;
    CListBoxPair pair { &first, &second };
};

TEST_F(CListBoxPairTest, MoveSelectedPlacesAndSelects)
{
    struct Case {
        const char* first;
        const char* second;
        int selectedFirst;
        int selectedSecond;
        bool sorted;
        const char* firstAfter;
        const char* secondAfter;
        int selectionFirstAfter;
        int selectionSecondAfter;
    };
    const Case cases[] = {
        // After the target's selection; the source selects the entry that took the place.
        { "a,b,c", "x,y", 1, 0, false, "a,c", "x,b,y", 1, 1 },
        // Without a target selection: appended.
        { "a,b,c", "x,y", 0, -1, false, "b,c", "x,y,a", 0, 2 },
        // The last entry moved: the new last is selected.
        { "a,b,c", "x", 2, -1, false, "a,b", "x,c", 1, 1 },
        // A sorted target sorts in whatever its selection; the moved entry is selected,
        // not an earlier one that begins like it.
        { "ab", "abc,b,z", 0, 2, true, "", "ab,abc,b,z", -1, 0 },
        // No selection in the source: nothing.
        { "a,b", "x", -1, 0, false, "a,b", "x", -1, 0 },
    };
    for (const Case& c : cases) {
        // The model is shared by all cases, so the flag is set every time, and before Fill() so
        // that it already holds when entries are loaded and moved.
        secondEntries.SetSorted(c.sorted);
        Fill(c.first, c.second, c.selectedFirst, c.selectedSecond);
        pair.MoveSelectedToSecond();
        EXPECT_EQ(firstEntries.Entries(), Split(c.firstAfter)) << c.first << " | " << c.second;
        EXPECT_EQ(secondEntries.Entries(), Split(c.secondAfter)) << c.first << " | " << c.second;
        EXPECT_EQ(CListBoxPair::Selection(&first), c.selectionFirstAfter) << c.first;
        EXPECT_EQ(CListBoxPair::Selection(&second), c.selectionSecondAfter) << c.first;
    }
}

TEST_F(CListBoxPairTest, MoveAllKeepsTheSourceOrderInAnUnsortedTarget)
{
    // The three entries go in after x at index 0 and take indexes 1 to 3, so y ends up last and
    // the selection is on b, the last one moved.
    Fill("c,a,b", "x,y", -1, 0);
    pair.MoveAllToSecond();
    EXPECT_TRUE(firstEntries.Entries().isEmpty());
    EXPECT_EQ(secondEntries.Entries(), Split("x,c,a,b,y"));
    EXPECT_EQ(CListBoxPair::Selection(&second), 3);

    firstEntries.SetSorted(true);
    // In a sorted target the selection on m does not matter: each entry goes to its sorted place.
    Fill("m", "c,a,b", 0, -1);
    pair.MoveAllToFirst();
    EXPECT_EQ(firstEntries.Entries(), Split("a,b,c,m"));
    EXPECT_TRUE(secondEntries.Entries().isEmpty());
}

TEST_F(CListBoxPairTest, MoveUpAndDownStopAtTheEnds)
{
    struct Case {
        bool up;
        int selected;
        const char* after;
        int selectedAfter;
    };
    const Case cases[] = {
        { true, 1, "b,a,c", 0 },
        { true, 0, "a,b,c", 0 },
        { true, -1, "a,b,c", -1 },
        { false, 1, "a,c,b", 2 },
        { false, 2, "a,b,c", 2 },
        { false, -1, "a,b,c", -1 },
    };
    for (const Case& c : cases) {
        Fill("", "a,b,c", -1, c.selected);
        c.up ? pair.MoveUp() : pair.MoveDown();
        EXPECT_EQ(secondEntries.Entries(), Split(c.after)) << c.up << c.selected;
        EXPECT_EQ(CListBoxPair::Selection(&second), c.selectedAfter) << c.up << c.selected;
    }
    Fill("", "a", -1, 0);
    pair.MoveDown();
    EXPECT_EQ(secondEntries.Entries(), Split("a"));
}

TEST_F(CListBoxPairTest, EnableButtonByKind)
{
    struct Case {
        const char* first;
        const char* second;
        int selectedFirst;
        int selectedSecond;
        QList<bool> enabled; // kinds 0 to 6
    };
    // In these cases kind 1 is on where the first list has entries, and kinds 0, 3 and 4 where the
    // second has. Kind 5 needs a selection in the second list that is not its top entry, so it is
    // on in the third case alone.
    const Case cases[] = {
        { "", "", -1, -1, { false, false, false, false, false, false, false } },
        { "a", "x,y", 0, 0, { true, true, true, true, true, false, true } },
        { "a", "x,y", -1, 1, { true, true, false, true, true, true, false } },
        { "", "x", -1, 0, { true, false, false, true, true, false, false } },
    };
    QPushButton button;
    for (const Case& c : cases) {
        Fill(c.first, c.second, c.selectedFirst, c.selectedSecond);
        for (int kind = 0; kind <= 6; ++kind) {
            // Starting from the opposite state proves that EnableButton() sets it, both on and
            // off.
            button.setEnabled(!c.enabled[kind]);
            pair.EnableButton(kind, &button);
            EXPECT_EQ(button.isEnabled(), c.enabled[kind]) << "kind " << kind << " " << c.first << "|" << c.second;
        }
    }
    button.setEnabled(false);
    pair.EnableButton(7, &button);
    EXPECT_FALSE(button.isEnabled());
}

TEST_F(CListBoxPairTest, SelectEntriesAndGetEntries)
{
    Fill("alpha,Beta,alp", "gamma", -1, -1);
    // Whole entries are compared without regard to case: alp does not take alpha, BETA takes Beta,
    // and none is skipped. gamma, which is not asked for, goes back to the first list. The second
    // list follows the order of the request.
    pair.SelectEntries({ QStringLiteral("alp"), QStringLiteral("BETA"), QStringLiteral("none") });
    // The stale entry shows that GetEntries() replaces what the list held.
    QStringList entries { QStringLiteral("stale") };
    pair.GetEntries(entries);
    EXPECT_EQ(entries, Split("alp,Beta"));
    EXPECT_EQ(firstEntries.Entries(), Split("alpha,gamma"));
    pair.AddToSecond(QStringLiteral("z"));
    pair.AddToFirst(QStringLiteral("y"));
    pair.GetEntries(entries);
    EXPECT_EQ(entries, Split("alp,Beta,z"));
    EXPECT_EQ(firstEntries.Entries(), Split("alpha,gamma,y"));
}

} // namespace c_list_box_pair_test
