// The item tree behind the skinned tree control: the macro library, the
// event list and the macro picker keep their items here, and the control
// draws it. Items are addressed by handles; kTreeRoot is the invisible root.
#pragma once

#include "macro/MacroNames.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorla {

using TreeItem = uint32_t;
constexpr TreeItem kTreeNone = 0;
constexpr TreeItem kTreeRoot = 0xFFFF0000u;

enum class NodeKind : int { Leaf = 1, Folder = 2 };

struct TreeNode {
    TreeItem item = kTreeNone;
    std::string picture;       // picture file shown beside the text, or empty
    std::string secondPicture; // hover / selected picture (picture trees), or empty
    bool ownsPicture = false;
    uint32_t data = 0;         // owner's value: macro id, key code, pause
    uint32_t kind = 0;         // owner's value: event kind in the event list
    NodeKind leafOrFolder = NodeKind::Leaf;
    int textOffset = 0;
    bool expanded = false;
};

class TreeModel {
public:
    static constexpr int kDefaultMaxDepth = kLibraryMaxFolderDepth;

    // A new item as the last child of `parent` (the root or a folder). A
    // folder is refused when the parent already has `maxDepth` or more
    // ancestors. With `select`, the parent opens and the item is selected.
    TreeItem InsertItem(TreeItem parent, NodeKind kind, bool select, const std::string& picture,
                        const std::string& text, uint32_t data, uint32_t nodeKind = 0, int textOffset = 0);
    // A leaf beside `reference`: before it (after its previous sibling, or
    // first) or right after it. None for the root or no item.
    TreeItem InsertLeafNextTo(TreeItem reference, bool before, const std::string& picture,
                              const std::string& text, uint32_t data, uint32_t nodeKind = 0);
    // A leaf as the last child of the root.
    TreeItem AppendLeaf(const std::string& text, const std::string& picture, uint32_t data, uint32_t nodeKind = 0);

    // Removes the item and everything below it. Returns the nodes removed
    // (item first, then its subtree), so owners can free what they hang on them.
    std::vector<TreeNode> DeleteItem(TreeItem item);
    void DeleteAll();

    void SetItemText(TreeItem item, const std::string& text);
    void SetItemData(TreeItem item, uint32_t data);
    void ToggleExpand(TreeItem item);
    void SetExpanded(TreeItem item, bool expanded);

    // Walks the children of `parent` in order; with `recursive`, a child's
    // subtree is walked before the child itself. The next sibling is taken
    // before the callback runs, so the callback may delete the current item.
    // A non-zero callback result stops the walk; returns 1 then, else 0.
    using WalkFn = std::function<int(TreeItem item, TreeNode& node, const std::string& text)>;
    int WalkChildren(TreeItem parent, const WalkFn& fn, bool recursive);

    // Number of ancestors below the invisible root: 0 for the root and for
    // top-level items. Folders nest at most six levels deep.
    int Depth(TreeItem item) const;
    TreeNode* Node(TreeItem item);
    const TreeNode* Node(TreeItem item) const;
    std::string ItemText(TreeItem item) const;
    TreeItem Parent(TreeItem item) const;
    const std::vector<TreeItem>& Children(TreeItem item) const;
    TreeItem Selected() const { return m_selected; }
    void Select(TreeItem item);
    bool Exists(TreeItem item) const { return item == kTreeRoot || m_items.count(item) != 0; }

    // Items in display order (visible ones only: children of closed
    // folders are left out), with their depth below the root (0 = top level).
    std::vector<std::pair<TreeItem, int>> VisibleItems() const;

    int maxDepth = kDefaultMaxDepth;

    // Called after every change, so a control can redraw.
    std::function<void()> onChanged;

    // While one lives, changes are announced once, when the outermost ends
    // (and only when there were any).
    class ChangeBatch {
    public:
        explicit ChangeBatch(TreeModel& model) : m_model(model) { ++m_model.m_batchDepth; }
        ~ChangeBatch() {
            if (--m_model.m_batchDepth == 0 && m_model.m_changedInBatch) {
                m_model.m_changedInBatch = false;
                m_model.Changed();
            }
        }
        ChangeBatch(const ChangeBatch&) = delete;
        ChangeBatch& operator=(const ChangeBatch&) = delete;

    private:
        TreeModel& m_model;
    };

private:
    struct Entry {
        TreeNode node;
        std::string text;
        TreeItem parent = kTreeRoot;
        std::vector<TreeItem> children;
    };
    TreeItem NewItem(TreeItem parent, NodeKind kind, const std::string& picture, const std::string& text,
                     uint32_t data, uint32_t nodeKind, int textOffset, bool ownsPicture);
    void Collect(TreeItem item, std::vector<TreeNode>& out);
    void Changed() {
        if (m_batchDepth > 0) m_changedInBatch = true;
        else if (onChanged) onChanged();
    }
    std::vector<TreeItem>& ChildList(TreeItem parent);

    std::map<TreeItem, Entry> m_items;
    std::vector<TreeItem> m_rootChildren;
    TreeItem m_selected = kTreeNone;
    TreeItem m_nextId = 1;
    int m_batchDepth = 0;
    bool m_changedInBatch = false;
};

} // namespace vorla
