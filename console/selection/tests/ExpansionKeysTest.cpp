// The expansion keys of a selection tree and the walks that collect and
// restore them, over a view that records what it is told.

#include "console/selection/ExpansionKeys.h"
#include "console/selection/SelectionNodes.h"
#include "console/selection/SelectionTree.h"
#include "console/selection/tests/TreeDump.h"
#include "console/ui/core/TreeItemModel.h"

#include <QPersistentModelIndex>

#include <gtest/gtest.h>

#include <vector>

namespace tw::selection {
namespace expansion_keys_test {

// Expands on request; a selection in single-expand mode expands the node.
class RecordingView final : public ExpansionView {
public:
    // Looks through the recorded expansions one by one. The index is turned into a persistent one
    // first, because that is what the list holds.
    bool IsExpanded(const QModelIndex& node) const override
    {
        return std::find(expanded.begin(), expanded.end(), QPersistentModelIndex(node)) != expanded.end();
    }
    void Expand(const QModelIndex& node) override { expanded.push_back(node); }
    // Records the selection and the expansion together, so one Select leaves an entry in both
    // lists. A restore that called Expand as well would show up as a duplicate in `expanded`.
    void Select(const QModelIndex& node) override
    {
        selected.push_back(node);
        Expand(node);
    }
    void ScrollToTop(const QModelIndex& node) override { top = node; }

    // Keeps the order of the calls and any repeats, which lets the tests check positions and sizes
    // as well as membership.
    std::vector<QPersistentModelIndex> expanded;
    std::vector<QPersistentModelIndex> selected;
    QPersistentModelIndex top;
};

class ExpansionKeysTest : public ::testing::Test {
protected:
    // Builds two top folders: Own Library, with Accounts\Inner\a and Sorted\b below it, and Tools
    // with c. The tree object is local and ends with SetUp; the tests read only the filled model.
    void SetUp() override
    {
        SelectionTree tree(m_model, kAlarmsCategory);
        const auto own = [](const char* title, const char* path) {
            return SelectionEntry { QString::fromUtf8(title), QString::fromUtf8(path), 0, 0, 0, 0 };
        };
        tree.FillSorted({ own("a", "Own Library\\Accounts\\Inner"), own("b", "Own Library\\{1}Sorted"),
                            { QStringLiteral("c"), QStringLiteral("Tools"), (1U << 16) | 2, 0, 0, 0 } },
            kAlarmImage, false);
    }
    QModelIndex Find(const QStringList& path) const { return test::FindNode(m_model, path); }

    ui::TreeItemModel m_model;
};

TEST_F(ExpansionKeysTest, AKeyJoinsTheLowWordsAndTextsFromTheTopAfterTheSortPrefixesWentAway)
{
    EXPECT_EQ(NodeKey(m_model, Find({ QStringLiteral("Own Library"), QStringLiteral("Accounts") })),
        QStringLiteral("0000FFFC Own Library\\0000FFFC Accounts"));
    // The path was given as "{1}Sorted", yet both the lookup and the key use plain "Sorted". A
    // saved key therefore carries no trace of the sort prefix.
    EXPECT_EQ(NodeKey(m_model, Find({ QStringLiteral("Own Library"), QStringLiteral("Sorted") })),
        QStringLiteral("0000FFFC Own Library\\0000FFFC Sorted"));
    EXPECT_EQ(NodeKey(m_model, Find({ QStringLiteral("Tools"), QStringLiteral("c") })),
        QStringLiteral("0000FFFE Tools\\00000000 c"));
    EXPECT_EQ(ExpansionSettingsKey(10), QStringLiteral("Main Selection Bar paths 10"));
}

TEST_F(ExpansionKeysTest, OnlyExpandedNodesThatAreShownAreCollectedInTheOrderShown)
{
    RecordingView view;
    view.Expand(Find({ QStringLiteral("Tools") }));
    view.Expand(Find({ QStringLiteral("Own Library"), QStringLiteral("Accounts") }));
    // Accounts is hidden while Own Library is collapsed.
    EXPECT_EQ(CollectExpandedPaths(m_model, view), QStringList { QStringLiteral("0000FFFE Tools") });
    // The view was told Tools, Accounts, Own Library, but the result follows the rows of the tree
    // from the top. Accounts was marked expanded earlier and counts from now on, since its parent
    // is open.
    view.Expand(Find({ QStringLiteral("Own Library") }));
    EXPECT_EQ(CollectExpandedPaths(m_model, view),
        (QStringList { QStringLiteral("0000FFFC Own Library"),
            QStringLiteral("0000FFFC Own Library\\0000FFFC Accounts"), QStringLiteral("0000FFFE Tools") }));
}

TEST_F(ExpansionKeysTest, TheRestoreReachesNodesItMadeVisibleAndInSingleExpandModeSelectsThem)
{
    // Accounts is listed before its parent, so going through the keys in list order would meet a
    // node that is still hidden. Inner appears only as part of a longer key, and that does not
    // expand it.
    const QStringList keys { QStringLiteral("0000FFFC Own Library\\0000FFFC Accounts"),
        QStringLiteral("0000FFFC Own Library"), QStringLiteral("0000fffe tools"),
        QStringLiteral("0000FFFC Own Library\\0000FFFC Accounts\\0000FFFC Inner\\000A0000 a") };
    for (const bool single : { false, true }) {
        // A new view for each mode, otherwise the second pass would add to the counts of the
        // first.
        RecordingView view;
        RestoreExpansion(m_model, keys, single, view);
        const QModelIndex own = Find({ QStringLiteral("Own Library") });
        const QModelIndex accounts = Find({ QStringLiteral("Own Library"), QStringLiteral("Accounts") });
        // The leaf has no children and the key of "Tools" differs in case.
        ASSERT_EQ(view.expanded.size(), 2u) << single;
        // The parent comes first although its key is second in the list.
        EXPECT_EQ(view.expanded[0], QPersistentModelIndex(own));
        EXPECT_EQ(view.expanded[1], QPersistentModelIndex(accounts));
        // In single-expand mode both nodes are selected while `expanded` still holds two entries,
        // so the restore calls either Select or Expand for a node, not both.
        EXPECT_EQ(view.selected.size(), single ? 2u : 0u);
        if (single) {
            EXPECT_EQ(view.selected.back(), QPersistentModelIndex(accounts));
        }
        // In both modes the view ends up scrolled to the outer folder, not to the node expanded
        // last.
        EXPECT_EQ(view.top, QPersistentModelIndex(own));
    }
}

} // namespace expansion_keys_test
} // namespace tw::selection
