// The owner-drawn tree of the macro library, the event list and the macro
// picker. It draws the items of its TreeModel itself, signals clicks with
// the item (kTreeNone: none):
//   itemClicked       left button down (not again on the selected item when
//                     notify-only-on-change is on);
//   itemDoubleClicked left double click on an item (it also opens or closes it);
//   itemRightClicked  right button released;
// the keyboard does the same (arrows, Page Up/Down, Home/End choose a row,
// Right/Left open and close, Enter is a double click, the menu key a right
// click). A click is signalled last, after the
// tree has done its own part, so a slot may change the tree.
#pragma once

#include "macro/TreeModel.h"
#include "ui/controls/AccessibleControls.h"
#include "ui/controls/FocusMark.h"
#include "ui/skin/SkinImage.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>

#include <functional>

namespace vorla {

class CTreeCtrlEx : public QAbstractScrollArea, public AccessibleRows {
    Q_OBJECT
public:
    // `background`: the picture the control's background is cut from (the
    // part under `rect`); `openPicture` / `closedPicture`: files of the
    // folder button of an open and a closed folder.
    CTreeCtrlEx(QWidget* parent, int id, const SkinBackground& background, const std::string& openPicture,
                const std::string& closedPicture, const QRect& rect);
    ~CTreeCtrlEx() override;

    int Id() const { return m_id; }
    TreeModel& Model() { return *m_model; }
    // Draws `model` instead of the control's own items (null: its own
    // again). The model must outlive the control or be detached first.
    void UseModel(TreeModel* model);

    // --- Item operations (see TreeModel) ---
    TreeItem InsertItem(TreeItem parent, NodeKind kind, bool select, const std::string& picture,
                        const std::string& text, uint32_t data, uint32_t nodeKind = 0, int textOffset = 0);
    TreeItem InsertLeafNextTo(TreeItem reference, bool before, const std::string& picture, const std::string& text,
                              uint32_t data, uint32_t nodeKind = 0);
    TreeItem AppendLeaf(const std::string& text, const std::string& picture, uint32_t data, uint32_t nodeKind = 0);
    void DeleteItem(TreeItem item);
    void DeleteAll();
    void SetItem(TreeItem item, const std::string* text, const uint32_t* data);
    void ToggleExpand(TreeItem item);
    int WalkChildren(TreeItem parent, const TreeModel::WalkFn& fn, bool recursive);
    int Depth(TreeItem item) const { return m_model->Depth(item); }
    TreeNode* FindNode(TreeItem item) { return m_model->Node(item); }
    std::string ItemText(TreeItem item) const { return m_model->ItemText(item); }
    TreeItem Selected() const { return m_model->Selected(); }
    void SelectItem(TreeItem item);
    // Scrolls so that `item`'s row is seen.
    void EnsureVisible(TreeItem item);

    // --- Settings ---
    void SetBackgroundPicture(const QImage& picture) { m_background = picture; viewport()->update(); }
    void SetBackgroundColor(QRgb argb) { m_bgColor = argb; viewport()->update(); }
    void SetSelectionColor(QRgb argb) { m_selColor = argb; viewport()->update(); }
    void SetHoverColor(QRgb argb) { m_hoverColor = argb; viewport()->update(); }
    void SetHoverHighlight(bool on) { m_hoverHighlight = on; viewport()->update(); }
    void SetTextColors(const QColor& normal, const QColor& selected);
    void SetFrameColor(const QColor& color) { m_frame = color; viewport()->update(); } // black: no frame
    void SetItemHeight(int height);
    int ItemHeight() const { return m_itemHeight; }
    void SetPictureSize(int width, int height);
    void SetPictureGap(int gap) { m_pictureGap = gap; viewport()->update(); }
    void SetReservePictureSpace(bool on) { m_reservePicture = on; viewport()->update(); }
    void SetMaxDepth(int depth) { m_model->maxDepth = depth; }
    void SetMouseEnabled(bool on) { m_mouseEnabled = on; }
    void SetNotifyOnlyOnChange(bool on) { m_notifyOnChange = on; }
    void SetTooltipLength(int chars) { m_tooltipLength = chars; }
    void SetDebugFrames(bool on) { m_debugFrames = on; viewport()->update(); }

    // --- Geometry, for hit tests and checks ---
    // The item under a viewport point, or kTreeNone.
    TreeItem ItemAt(const QPoint& pos) const;
    QRect ItemRect(TreeItem item) const;     // full row, viewport coordinates
    QRect TextRect(TreeItem item) const;     // where the tree puts the text (after indent and button)
    TreeItem HoverItem() const { return m_hover; }
    // Text of the tooltip shown for the hovered item, empty when none.
    QString TooltipText() const { return m_tooltip; }
    int Indent() const { return m_indent; }

    // What a screen reader hears for an item that shows only a picture.
    void SetSpokenNames(std::function<QString(const TreeNode&)> name) { m_spokenName = std::move(name); }

    // The rows a screen reader sees: the shown items, in display order.
    QAccessible::Role RowsRole() const override { return QAccessible::Tree; }
    QAccessible::Role RowRole() const override { return QAccessible::TreeItem; }
    int RowCount() const override { return int(m_model->VisibleItems().size()); }
    QString RowText(int row) const override;
    QRect RowRect(int row) const override;
    void RowState(int row, QAccessible::State& state) const override;
    void PressRow(int row) override;
    int CurrentRow() const override { return RowOf(m_model->Selected()); }

    // The picture of a file (cached; null when missing).
    QImage Picture(const std::string& file);

signals:
    void itemClicked(vorla::TreeItem item);
    void itemDoubleClicked(vorla::TreeItem item);
    void itemRightClicked(vorla::TreeItem item);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

    // Draws one visible row; `row` is its full rectangle.
    virtual void DrawItem(QPainter& p, TreeItem item, const TreeNode& node, int depth, const QRect& row);
    void UpdateScroll();
    int RowOf(TreeItem item) const;
    void SetHover(TreeItem item);

    TreeModel m_ownModel;
    TreeModel* m_model = &m_ownModel;
    int m_id;
    QImage m_background;
    QImage m_openPicture, m_closedPicture;
    QRgb m_bgColor = 0xFF000000;
    QRgb m_selColor = 0x96FFFFFF;
    QRgb m_hoverColor = 0xFF000000;
    bool m_hoverHighlight = false;
    QColor m_text{200, 200, 200};
    QColor m_textSelected{255, 255, 255};
    QColor m_frame{0x64, 0x64, 0x64};
    int m_itemHeight = 20;
    int m_pictureWidth = 18;
    int m_pictureHeight = 18;
    int m_pictureGap = 2;
    bool m_reservePicture = true;
    bool m_mouseEnabled = true;
    bool m_notifyOnChange = true;
    int m_tooltipLength = 20;
    bool m_debugFrames = false;
    int m_indent = 19;
    TreeItem m_hover = kTreeNone;
    FocusMarkState m_mark;
    std::function<QString(const TreeNode&)> m_spokenName;
    QString m_tooltip;
    QHash<QString, QImage> m_pictures;
};

} // namespace vorla
