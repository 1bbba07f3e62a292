// The picture tree of the gun presets: each item is drawn as its picture,
// or its second picture while it is hovered (with hover highlight on) or
// selected, scaled into the row as the owner chooses; the selected and the
// hovered row get a one-pixel outline.
#pragma once

#include "ui/controls/TreeCtrlEx.h"

namespace vorla {

class CTreeCtrlImageEx : public CTreeCtrlEx {
    Q_OBJECT
public:
    enum class Scaling { None, Stretch, KeepAspect };

    using CTreeCtrlEx::CTreeCtrlEx;

    // A picture item without text under the root or a folder.
    TreeItem InsertPictureItem(TreeItem parent, const std::string& picture, const std::string& secondPicture,
                               uint32_t data);
    // Selects the first item whose data equals `data` (the whole tree is
    // searched). Returns it, or kTreeNone.
    TreeItem SelectByData(uint32_t data);

    void SetScaling(Scaling scaling) { m_scaling = scaling; viewport()->update(); }
    // Where the item text goes, relative to the row's top-left.
    void SetItemTextRect(const QRect& rect) { m_textRect = rect; viewport()->update(); }

protected:
    void DrawItem(QPainter& p, TreeItem item, const TreeNode& node, int depth, const QRect& row) override;

private:
    Scaling m_scaling = Scaling::KeepAspect;
    QRect m_textRect;
};

} // namespace vorla
