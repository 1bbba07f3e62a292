/*
 * Exercises the macro tree's item model. It covers the depth limit for folders, where leaves may
 * go, selection and deletion, inserting next to an item, and walks that may delete as they go. It
 * also covers which rows are visible under folder expansion, and how ChangeBatch folds many
 * changes into one onChanged call. Items are handles that stay comparable after deletion, and
 * kTreeNone marks a refused insert.
 */
#include "macro/TreeModel.h"

#include <gtest/gtest.h>

using namespace vorla;

TEST(TreeModel, FolderDepthLimitAndLeafParents) {
    TreeModel t;
    TreeItem parent = kTreeRoot;
    std::vector<TreeItem> chain;
    for (int i = 0; i < 6; ++i) {
        parent = t.InsertItem(parent, NodeKind::Folder, false, "", "f" + std::to_string(i), 0);
        ASSERT_NE(parent, kTreeNone) << i;
        chain.push_back(parent);
    }
    // Six levels of folders: the sixth has 5 ancestors and takes no folder.
    EXPECT_EQ(t.Depth(chain[0]), 0);
    EXPECT_EQ(t.Depth(chain[5]), 5);
    // A sixth level of folders is as deep as folders go: the seventh is refused, yet a leaf still
    // fits under the sixth.
    EXPECT_EQ(t.InsertItem(chain[5], NodeKind::Folder, false, "", "deep", 0), kTreeNone);
    EXPECT_NE(t.InsertItem(chain[5], NodeKind::Leaf, false, "", "leaf", 0), kTreeNone);

    const TreeItem leaf = t.InsertItem(kTreeRoot, NodeKind::Leaf, false, "", "m", 1);
    // A leaf never takes children, so inserting under it gives kTreeNone.
    EXPECT_EQ(t.InsertItem(leaf, NodeKind::Leaf, false, "", "x", 0), kTreeNone);
}

TEST(TreeModel, SelectOpensParentAndDeleteClearsSelection) {
    TreeModel t;
    const TreeItem f = t.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "f", 0);
    // Inserting with the selection flag set selects the new leaf and expands its parent folder.
    const TreeItem m = t.InsertItem(f, NodeKind::Leaf, true, "", "m", 7);
    EXPECT_TRUE(t.Node(f)->expanded);
    EXPECT_EQ(t.Selected(), m);
    const auto removed = t.DeleteItem(f);
    // DeleteItem returns the folder and everything under it, folder first, with each item's data.
    // Removing the selected leaf this way leaves nothing selected.
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[1].data, 7u);
    EXPECT_EQ(t.Selected(), kTreeNone);
    EXPECT_FALSE(t.Exists(m));
}

TEST(TreeModel, InsertNextToAndWalkWhileDeleting) {
    TreeModel t;
    const TreeItem a = t.AppendLeaf("a", "", 1);
    const TreeItem c = t.AppendLeaf("c", "", 3);
    t.InsertLeafNextTo(c, true, "", "b", 2);
    t.InsertLeafNextTo(c, false, "", "d", 4);
    // Inserting b before c, d after c and 0 before a builds the order 0 a b c d. The root cannot
    // serve as the neighbour.
    t.InsertLeafNextTo(a, true, "", "0", 0);
    EXPECT_EQ(t.InsertLeafNextTo(kTreeRoot, true, "", "x", 0), kTreeNone);

    std::string seen;
    t.WalkChildren(kTreeRoot, [&](TreeItem item, TreeNode&, const std::string& text) {
        seen += text;
        t.DeleteItem(item); // deleting the current item does not end the walk
        return 0;
    }, false);
    // All five leaves are still visited in order even though each one is deleted during its own
    // visit.
    EXPECT_EQ(seen, "0abcd");
    EXPECT_TRUE(t.Children(kTreeRoot).empty());
}

TEST(TreeModel, RecursiveWalkVisitsSubtreeBeforeItsFolderAndStops) {
    TreeModel t;
    const TreeItem f = t.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "f", 0);
    t.InsertItem(f, NodeKind::Leaf, false, "", "x", 0);
    t.InsertItem(kTreeRoot, NodeKind::Leaf, false, "", "y", 0);
    std::string seen;
    EXPECT_EQ(t.WalkChildren(kTreeRoot, [&](TreeItem, TreeNode&, const std::string& text) {
        seen += text;
        return text == "f" ? 1 : 0;
    }, true), 1);
    // A recursive walk visits a folder's contents before the folder itself. The nonzero return for
    // f stops the walk before y and becomes the walk's result.
    EXPECT_EQ(seen, "xf");
    // Walking from kTreeNone calls nothing and returns 0.
    EXPECT_EQ(t.WalkChildren(kTreeNone, [&](TreeItem, TreeNode&, const std::string&) { return 1; }, true), 0);
}

TEST(TreeModel, VisibleItemsFollowExpansion) {
    TreeModel t;
    const TreeItem f = t.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "f", 0);
    t.InsertItem(f, NodeKind::Leaf, false, "", "x", 0);
    // A collapsed folder hides its children. Once it is expanded, the child appears with depth 1.
    EXPECT_EQ(t.VisibleItems().size(), 1u);
    t.ToggleExpand(f);
    const auto v = t.VisibleItems();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].second, 1);
}

// A control redraws after each change, and once after a batch of them (a
// library of thousands of macros filled at start-up); nested batches count
// as one, and a batch without changes announces nothing.
TEST(TreeModel, ChangesInABatchAreAnnouncedOnce) {
    TreeModel t;
    int announced = 0;
    t.onChanged = [&] { ++announced; };
    const TreeItem f = t.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "f", 0);
    EXPECT_EQ(announced, 1);
    {
        TreeModel::ChangeBatch outer(t);
        {
            TreeModel::ChangeBatch inner(t);
            for (int i = 0; i < 100; ++i) t.InsertItem(f, NodeKind::Leaf, false, "", "m", uint32_t(i));
        }
        t.DeleteAll();
        // Neither the nested batch's 100 inserts nor DeleteAll announce anything until the outer
        // batch ends.
        EXPECT_EQ(announced, 1);
    }
    EXPECT_EQ(announced, 2);
    { TreeModel::ChangeBatch quiet(t); }
    EXPECT_EQ(announced, 2);
}
