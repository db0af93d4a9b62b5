/*
 * Checks what construction, Reset, copying and destruction do to trees of CFavouriteNode. A node
 * holds its children by value, so a root owns its whole subtree, and copying or resetting it
 * reaches down to the grandchildren. The Reset and copy tests start from the same two-level tree,
 * which a helper builds afresh for each.
 */
#include "console/core/FavouriteNode.h"

#include <gtest/gtest.h>

namespace tw {
namespace favourite_node_test {

CFavouriteNode folderWithGrandchildren()
{
    CFavouriteNode root;
    root.title = QStringLiteral("Default Collection");
    root.type = CFavouriteNode::kFolder;
    CFavouriteNode favourite;
    favourite.number = -1;
    favourite.ownerName = QStringLiteral("Own Library");
    favourite.definitionName = QStringLiteral("Disk space");
    favourite.title = QStringLiteral("Disk space");
    favourite.type = CFavouriteNode::kAlarm;
    favourite.ownerKind = CFavouriteNode::kOwnLibrary;
    CFavouriteNode folder;
    folder.type = CFavouriteNode::kFolder;
    folder.children.push_back(favourite);
    root.children.push_back(folder);
    root.children.push_back(favourite);
    return root;
}

TEST(FavouriteNodeTest, ANewNodeIsAnEmptyDisplayOfAMappedLibrary)
{
    const CFavouriteNode node;
    EXPECT_EQ(node.number, 0);
    EXPECT_TRUE(node.ownerName.isEmpty());
    EXPECT_TRUE(node.definitionName.isEmpty());
    EXPECT_TRUE(node.title.isEmpty());
    EXPECT_EQ(node.type, CFavouriteNode::kDisplay);
    EXPECT_EQ(node.ownerKind, CFavouriteNode::kMappedLibrary);
    EXPECT_EQ(node.GetChildCount(), 0);
    // No storage may be reserved for a node without children.
    EXPECT_EQ(node.children.capacity(), 0u);
}

TEST(FavouriteNodeTest, ResetReleasesTheWholeSubtree)
{
    CFavouriteNode node = folderWithGrandchildren();
    ASSERT_EQ(node.GetChildCount(), 2);
    // Reset returns the node itself, so calls can be chained.
    EXPECT_EQ(&node.Reset(), &node);
    EXPECT_EQ(node, CFavouriteNode());
    // Equality does not see spare capacity, so the release of the storage is checked separately.
    EXPECT_EQ(node.children.capacity(), 0u);
    node.Reset();
    EXPECT_EQ(node, CFavouriteNode());
}

TEST(FavouriteNodeTest, CopiesAreDeep)
{
    const CFavouriteNode original = folderWithGrandchildren();
    CFavouriteNode copy = original;
    EXPECT_EQ(copy, original);
    copy.children[0].children[0].title = QStringLiteral("changed");
    EXPECT_EQ(original.children[0].children[0].title, QStringLiteral("Disk space"));
}

TEST(FavouriteNodeTest, DeepTreesAreDestroyedWhole)
{
    CFavouriteNode root;
    CFavouriteNode* level = &root;
    for (int depth = 0; depth < 200; ++depth) {
        // Each list gets a single element and is not touched again, so the pointer to its last
        // child stays valid on the way down.
        level->children.emplace_back();
        level = &level->children.back();
    }
    level->title = QStringLiteral("deepest");
    EXPECT_EQ(root.GetChildCount(), 1);
}

} // namespace favourite_node_test
} // namespace tw
