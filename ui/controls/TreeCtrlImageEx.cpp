/*
 * Picture variant of the tree. Items are leaves with a picture and an optional second picture that
 * is shown while the item is selected or hovered. DrawItem replaces the indented layout: the
 * picture fills the row, is centred in it, or is fitted to it according to m_scaling, with
 * optional centred text and an outline in the selection or hover colour. SelectByData finds an
 * item by its data word anywhere in the tree and selects it.
 */
#include "ui/controls/TreeCtrlImageEx.h"

#include <QPainter>

namespace vorla {

TreeItem CTreeCtrlImageEx::InsertPictureItem(TreeItem parent, const std::string& picture,
                                             const std::string& secondPicture, uint32_t data) {
    // A leaf with no text that is not selected on insert.
    const TreeItem item = m_model->InsertItem(parent, NodeKind::Leaf, false, picture, std::string(), data);
    // The second picture is set only when the model returned a node for the new item.
    if (TreeNode* node = m_model->Node(item)) node->secondPicture = secondPicture;
    return item;
}

TreeItem CTreeCtrlImageEx::SelectByData(uint32_t data) {
    TreeItem found = kTreeNone;
    m_model->WalkChildren(
        kTreeRoot,
        [&](TreeItem item, TreeNode& node, const std::string&) {
            // The lambda returns 1 for a match and 0 otherwise. A miss leaves kTreeNone, and
            // nothing is selected.
            if (node.data != data) return 0;
            found = item;
            return 1;
        },
        true);
    if (found != kTreeNone) SelectItem(found);
    return found;
}

void CTreeCtrlImageEx::DrawItem(QPainter& p, TreeItem item, const TreeNode& node, int, const QRect& row) {
    const bool selected = item == m_model->Selected();
    const bool hovered = m_hoverHighlight && item == m_hover;
    QImage picture = Picture(node.picture);
    if ((selected || hovered) && !node.secondPicture.empty()) {
        const QImage second = Picture(node.secondPicture);
        if (!second.isNull()) picture = second;
    }
    if (!picture.isNull()) {
        QRect target = row;
        if (m_scaling == Scaling::None) {
            // Drawn at its own size and centred, so it may spill past the row. For example, a
            // 40x40 picture in a 60x30 row is placed at offset (10, -5).
            target = QRect(row.topLeft() + QPoint((row.width() - picture.width()) / 2, (row.height() - picture.height()) / 2),
                           picture.size());
        } else if (m_scaling == Scaling::KeepAspect) {
            // Fitted inside the row keeping its aspect and centred. Any other scaling stretches
            // the picture over the whole row.
            const QSize s = picture.size().scaled(row.size(), Qt::KeepAspectRatio);
            target = QRect(row.topLeft() + QPoint((row.width() - s.width()) / 2, (row.height() - s.height()) / 2), s);
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture);
    }
    const QString text = QString::fromStdString(m_model->ItemText(item));
    if (!text.isEmpty()) {
        // m_textRect is relative to the row's top-left, and a null rect means the whole row.
        const QRect r = m_textRect.isNull() ? row : m_textRect.translated(row.topLeft());
        p.setPen(selected ? m_textSelected : m_text);
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, p.fontMetrics().elidedText(text, Qt::ElideRight, r.width()));
    }
    const QRgb outline = selected ? m_selColor : hovered ? m_hoverColor : 0;
    // The mask ignores alpha, so a black selection or hover colour draws no outline. The default
    // hover colour 0xFF000000 is one.
    if ((selected || hovered) && (outline & 0xFFFFFF) != 0) {
        p.setPen(QColor::fromRgba(outline));
        p.setBrush(Qt::NoBrush);
        p.drawRect(row.adjusted(0, 0, -1, -1));
    }
}

} // namespace vorla
