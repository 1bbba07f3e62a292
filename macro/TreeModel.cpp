/*
 * Keeps every item in a map from handle to entry (node, text, parent and ordered child handles),
 * while the root, which has no entry, keeps its children in m_rootChildren. Handles come from a
 * counter that starts at 1 and is not reset by DeleteItem or DeleteAll, so a deleted handle stays
 * unknown rather than naming a later item. Each insert, delete and edit ends in Changed(), which
 * calls onChanged at once or, while a ChangeBatch lives, marks the batch so that one call follows
 * when it closes. The selection is a handle, and deleting a subtree that holds it clears it.
 */
#include "macro/TreeModel.h"

#include <algorithm>

namespace vorla {

// Uses at(), so an unknown handle throws std::out_of_range; callers check that the parent exists
// or take it from an existing entry.
std::vector<TreeItem>& TreeModel::ChildList(TreeItem parent) {
    return parent == kTreeRoot ? m_rootChildren : m_items.at(parent).children;
}

// Unlike ChildList, an unknown handle gives a shared empty list instead of throwing.
const std::vector<TreeItem>& TreeModel::Children(TreeItem item) const {
    static const std::vector<TreeItem> none;
    if (item == kTreeRoot) return m_rootChildren;
    const auto it = m_items.find(item);
    return it == m_items.end() ? none : it->second.children;
}

// Only creates the entry; the caller links the handle into the parent's child list at the position
// it wants.
TreeItem TreeModel::NewItem(TreeItem parent, NodeKind kind, const std::string& picture, const std::string& text,
                            uint32_t data, uint32_t nodeKind, int textOffset, bool ownsPicture) {
    const TreeItem id = m_nextId++;
    Entry e;
    e.node.item = id;
    e.node.picture = picture;
    e.node.ownsPicture = ownsPicture;
    e.node.data = data;
    e.node.kind = nodeKind;
    e.node.leafOrFolder = kind;
    e.node.textOffset = textOffset;
    e.text = text;
    e.parent = parent;
    m_items.emplace(id, std::move(e));
    return id;
}

TreeItem TreeModel::InsertItem(TreeItem parent, NodeKind kind, bool select, const std::string& picture,
                               const std::string& text, uint32_t data, uint32_t nodeKind, int textOffset) {
    // Only the root and folders hold children, so an unknown parent or a leaf parent is refused.
    if (!Exists(parent)) return kTreeNone;
    if (parent != kTreeRoot && m_items.at(parent).node.leafOrFolder != NodeKind::Folder) return kTreeNone;
    // Depth counts the parent's ancestors, and a top-level item and the root both give 0. With
    // maxDepth 2: folder A at top level passes (0), B in A passes (Depth(A) is 0), C in B passes
    // (1), and D in C is refused (2). Leaves are never limited.
    if (kind == NodeKind::Folder && Depth(parent) >= maxDepth) return kTreeNone;
    // ownsPicture follows whether a picture was given; the other two inserts pass false.
    const TreeItem id = NewItem(parent, kind, picture, text, data, nodeKind, textOffset, !picture.empty());
    ChildList(parent).push_back(id);
    if (select) {
        // Opening the parent lets the selected item show in VisibleItems once the parent itself is
        // shown.
        if (parent != kTreeRoot) m_items.at(parent).node.expanded = true;
        m_selected = id;
    }
    Changed();
    return id;
}

TreeItem TreeModel::InsertLeafNextTo(TreeItem reference, bool before, const std::string& picture,
                                     const std::string& text, uint32_t data, uint32_t nodeKind) {
    if (reference == kTreeNone || reference == kTreeRoot || !m_items.count(reference)) return kTreeNone;
    const TreeItem parent = m_items.at(reference).parent;
    auto& list = ChildList(parent);
    // The new leaf goes in at the reference's position for before, one past it for after. There is
    // no depth or folder check here, and the selection is left alone.
    auto pos = std::find(list.begin(), list.end(), reference);
    const TreeItem id = NewItem(parent, NodeKind::Leaf, picture, text, data, nodeKind, 0, false);
    list.insert(before ? pos : pos + 1, id);
    Changed();
    return id;
}

TreeItem TreeModel::AppendLeaf(const std::string& text, const std::string& picture, uint32_t data, uint32_t nodeKind) {
    const TreeItem id = NewItem(kTreeRoot, NodeKind::Leaf, picture, text, data, nodeKind, 0, false);
    m_rootChildren.push_back(id);
    Changed();
    return id;
}

// Pre-order: the item, then each child's subtree in child order. Copies are taken before the
// entries are erased, so the caller still gets picture and data.
void TreeModel::Collect(TreeItem item, std::vector<TreeNode>& out) {
    Entry& e = m_items.at(item);
    out.push_back(e.node);
    for (TreeItem c : e.children) Collect(c, out);
}

std::vector<TreeNode> TreeModel::DeleteItem(TreeItem item) {
    std::vector<TreeNode> removed;
    if (item == kTreeNone || item == kTreeRoot || !m_items.count(item)) return removed;
    Collect(item, removed);
    // Only the top item is unlinked from its parent's list; its descendants are reached through
    // nothing else, so erasing their entries is enough.
    auto& list = ChildList(m_items.at(item).parent);
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
    for (const TreeNode& n : removed) {
        if (m_selected == n.item) m_selected = kTreeNone;
        m_items.erase(n.item);
    }
    Changed();
    return removed;
}

void TreeModel::DeleteAll() {
    // m_nextId is kept, so handles from before the clear stay unknown.
    m_items.clear();
    m_rootChildren.clear();
    m_selected = kTreeNone;
    Changed();
}

void TreeModel::SetItemText(TreeItem item, const std::string& text) {
    if (auto it = m_items.find(item); it != m_items.end()) {
        it->second.text = text;
        Changed();
    }
}

void TreeModel::SetItemData(TreeItem item, uint32_t data) {
    if (auto it = m_items.find(item); it != m_items.end()) {
        it->second.node.data = data;
        Changed();
    }
}

void TreeModel::ToggleExpand(TreeItem item) {
    if (auto it = m_items.find(item); it != m_items.end()) {
        it->second.node.expanded = !it->second.node.expanded;
        Changed();
    }
}

void TreeModel::SetExpanded(TreeItem item, bool expanded) {
    if (auto it = m_items.find(item); it != m_items.end()) {
        it->second.node.expanded = expanded;
        Changed();
    }
}

int TreeModel::WalkChildren(TreeItem parent, const WalkFn& fn, bool recursive) {
    if (parent == kTreeNone || !Exists(parent)) return 0;
    // A copy: the callback may delete the current item (and so change the list).
    const std::vector<TreeItem> children = Children(parent);
    for (TreeItem child : children) {
        // A child deleted by an earlier callback is skipped.
        if (!m_items.count(child)) continue;
        // Post-order: the child's subtree is walked first, and a stop inside it ends the whole
        // walk.
        if (recursive && !Children(child).empty() && WalkChildren(child, fn, true)) return 1;
        // Looked up again because the subtree walk may have deleted this child.
        auto it = m_items.find(child);
        if (it == m_items.end()) continue;
        // The callback gets a copy of at most the first 1024 bytes of the text.
        const std::string text = it->second.text.substr(0, 1024);
        if (fn(child, it->second.node, text)) return 1;
    }
    return 0;
}

int TreeModel::Depth(TreeItem item) const {
    // Ancestors below the invisible root: a top-level item has none.
    int depth = 0;
    for (;;) {
        const auto it = m_items.find(item);
        // Also stops at an unknown handle. A folder two levels below a top-level item gives 2.
        if (it == m_items.end() || it->second.parent == kTreeRoot) return depth;
        item = it->second.parent;
        ++depth;
    }
}

TreeNode* TreeModel::Node(TreeItem item) {
    const auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : &it->second.node;
}

const TreeNode* TreeModel::Node(TreeItem item) const {
    const auto it = m_items.find(item);
    return it == m_items.end() ? nullptr : &it->second.node;
}

std::string TreeModel::ItemText(TreeItem item) const {
    const auto it = m_items.find(item);
    return it == m_items.end() ? std::string() : it->second.text;
}

TreeItem TreeModel::Parent(TreeItem item) const {
    const auto it = m_items.find(item);
    return it == m_items.end() ? kTreeNone : it->second.parent;
}

void TreeModel::Select(TreeItem item) {
    // The root and unknown handles clear the selection; onChanged fires even when the selection
    // did not change.
    m_selected = (item == kTreeRoot || !m_items.count(item)) ? kTreeNone : item;
    Changed();
}

std::vector<std::pair<TreeItem, int>> TreeModel::VisibleItems() const {
    std::vector<std::pair<TreeItem, int>> out;
    // Depth-first in child order: a closed folder is listed, but its children are not. The lambda
    // goes through std::function so that it can call itself.
    std::function<void(const std::vector<TreeItem>&, int)> add = [&](const std::vector<TreeItem>& list, int depth) {
        for (TreeItem id : list) {
            out.emplace_back(id, depth);
            const Entry& e = m_items.at(id);
            if (e.node.expanded && !e.children.empty()) add(e.children, depth + 1);
        }
    };
    add(m_rootChildren, 0);
    return out;
}

} // namespace vorla
