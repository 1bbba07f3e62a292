/*
 * Owner-drawn tree on a scroll area. Every drawn row comes from the model's VisibleItems list, and
 * a row index, its y position (row times item height minus the scroll value) and its item are
 * worked out from that list on each call, with no row cache. Item calls go to the model, either
 * the control's own or one attached by UseModel. The model's onChanged callback drops a vanished
 * hover item, refreshes the scroll range and repaints. The mouse handlers select through the model
 * and repaint before they emit, and PressRow serves both keyboard choice and screen readers.
 * Picture files load once into a cache keyed by file name.
 */
#include "ui/controls/TreeCtrlEx.h"

#include "ui/controls/AccessibleControls.h"
#include "ui/controls/FocusMark.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"

#include <QKeyEvent>

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace vorla {

CTreeCtrlEx::CTreeCtrlEx(QWidget* parent, int id, const SkinBackground& background, const std::string& openPicture,
                         const std::string& closedPicture, const QRect& rect)
    : QAbstractScrollArea(parent), m_id(id) {
    setGeometry(rect);
    setFrameShape(QFrame::NoFrame);
    setFont(DialogFont());
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    InstallAccessibleControls();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setStyleSheet(
        "QScrollBar:vertical{background:#181a1e;width:8px;margin:0}"
        "QScrollBar::handle:vertical{background:#3c424b;border-radius:3px;min-height:20px;margin:1px}"
        "QScrollBar::handle:vertical:hover{background:#009dc0}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none}");
    // The callback stores the piece it is handed as the background picture.
    background.Piece(rect, this, [this](const QImage& piece) { SetBackgroundPicture(piece); });
    m_openPicture = LoadSkinImage(openPicture);
    m_closedPicture = LoadSkinImage(closedPicture);
    // Attaches the control's own model, which hooks its onChanged callback and sets the scroll
    // range for the empty tree.
    UseModel(nullptr);
    m_reservePicture = false; // on while the control is being made, off afterwards
}

// An attached model may live on after the control, so its callback, which captures this, is
// cleared.
CTreeCtrlEx::~CTreeCtrlEx() { m_model->onChanged = nullptr; }

void CTreeCtrlEx::UseModel(TreeModel* model) {
    // Unhooks the previous model so its changes no longer reach this control. On the first call
    // that is the own model.
    m_model->onChanged = nullptr;
    m_model = model ? model : &m_ownModel;
    m_model->onChanged = [this] {
        // Without this, a deleted hovered item would keep its highlight and be passed on to
        // ItemRect.
        if (m_hover != kTreeNone && !m_model->Exists(m_hover)) m_hover = kTreeNone;
        UpdateScroll();
        viewport()->update();
    };
    // A hover item belongs to the old model, so it is dropped with it.
    m_hover = kTreeNone;
    UpdateScroll();
    viewport()->update();
}

TreeItem CTreeCtrlEx::InsertItem(TreeItem parent, NodeKind kind, bool select, const std::string& picture,
                                 const std::string& text, uint32_t data, uint32_t nodeKind, int textOffset) {
    return m_model->InsertItem(parent, kind, select, picture, text, data, nodeKind, textOffset);
}

TreeItem CTreeCtrlEx::InsertLeafNextTo(TreeItem reference, bool before, const std::string& picture,
                                       const std::string& text, uint32_t data, uint32_t nodeKind) {
    return m_model->InsertLeafNextTo(reference, before, picture, text, data, nodeKind);
}

TreeItem CTreeCtrlEx::AppendLeaf(const std::string& text, const std::string& picture, uint32_t data,
                                 uint32_t nodeKind) {
    return m_model->AppendLeaf(text, picture, data, nodeKind);
}

void CTreeCtrlEx::DeleteItem(TreeItem item) {
    // SetHover clears the tooltip of an item that is going away. The check after the deletion
    // drops the hover when the model no longer holds it, for example a child of a deleted folder.
    if (m_hover == item) SetHover(kTreeNone);
    m_model->DeleteItem(item);
    if (!m_model->Exists(m_hover)) m_hover = kTreeNone;
}

void CTreeCtrlEx::DeleteAll() {
    m_hover = kTreeNone;
    m_model->DeleteAll();
    // The cache is emptied too, so pictures are read from file again when they are next painted.
    m_pictures.clear();
}

void CTreeCtrlEx::SetItem(TreeItem item, const std::string* text, const uint32_t* data) {
    if (text) m_model->SetItemText(item, *text);
    if (data) m_model->SetItemData(item, *data);
}

void CTreeCtrlEx::ToggleExpand(TreeItem item) { m_model->ToggleExpand(item); }

int CTreeCtrlEx::WalkChildren(TreeItem parent, const TreeModel::WalkFn& fn, bool recursive) {
    // kTreeNone walks nothing and returns 0 without asking the model.
    if (parent == kTreeNone) return 0;
    return m_model->WalkChildren(parent, fn, recursive);
}

void CTreeCtrlEx::SelectItem(TreeItem item) {
    m_model->Select(item);
    viewport()->update();
}

void CTreeCtrlEx::SetTextColors(const QColor& normal, const QColor& selected) {
    m_text = normal;
    m_textSelected = selected;
    viewport()->update();
}

void CTreeCtrlEx::SetItemHeight(int height) {
    // Zero or negative heights fall back to 20. This keeps the row divisions in ItemAt, paintEvent
    // and the page step from dividing by zero.
    m_itemHeight = height > 0 ? height : 20;
    UpdateScroll();
    viewport()->update();
}

void CTreeCtrlEx::SetPictureSize(int width, int height) {
    m_pictureWidth = width;
    m_pictureHeight = height;
    viewport()->update();
}

QImage CTreeCtrlEx::Picture(const std::string& file) {
    // An empty name gives a null image and never touches the cache. Whatever LoadSkinImage returns
    // is cached, even a null image, so each file is read at most once until DeleteAll.
    if (file.empty()) return QImage();
    const QString key = QString::fromStdString(file);
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) it = m_pictures.insert(key, LoadSkinImage(file));
    return *it;
}

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

int CTreeCtrlEx::RowOf(TreeItem item) const {
    // A linear search of the shown rows. An item inside a closed folder, or one that does not
    // exist, gives -1.
    const auto visible = m_model->VisibleItems();
    for (size_t i = 0; i < visible.size(); ++i)
        if (visible[i].first == item) return int(i);
    return -1;
}

TreeItem CTreeCtrlEx::ItemAt(const QPoint& pos) const {
    // Integer division truncates toward zero, so without this a point a few pixels above the view
    // would map to row 0.
    if (pos.y() < 0) return kTreeNone;
    // For example, with item height 20, scroll value 35 and y 10: (10 + 35) / 20 = 2, the third
    // shown row.
    const int row = (pos.y() + verticalScrollBar()->value()) / m_itemHeight;
    const auto visible = m_model->VisibleItems();
    if (row < 0 || row >= int(visible.size())) return kTreeNone;
    return visible[size_t(row)].first;
}

QRect CTreeCtrlEx::ItemRect(TreeItem item) const {
    const int row = RowOf(item);
    if (row < 0) return QRect();
    // A hidden item gives a null rect. TextRect and the focus mark test for this.
    return QRect(0, row * m_itemHeight - verticalScrollBar()->value(), viewport()->width(), m_itemHeight);
}

QRect CTreeCtrlEx::TextRect(TreeItem item) const {
    const QRect row = ItemRect(item);
    if (row.isNull()) return row;
    // The text starts one indent past the depth's indents. With the indent of 19, depth 0 starts
    // at 19 and depth 2 at 57.
    const int depth = m_model->Depth(item);
    QRect r = row;
    r.setLeft((depth + 1) * m_indent); // buttons and lines at root: one indent per level plus the button
    return r;
}

void CTreeCtrlEx::UpdateScroll() {
    const int total = int(m_model->VisibleItems().size()) * m_itemHeight;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(m_itemHeight);
    // The range is the content height minus what the view shows. For example, 12 rows of 20 in a
    // 200-high viewport give 0..40, and fewer rows than fit give 0..0.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

void CTreeCtrlEx::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    UpdateScroll();
}

// Scrolling only repaints, because paintEvent reads the scroll value itself instead of shifting
// the viewport's pixels.
void CTreeCtrlEx::scrollContentsBy(int, int) { viewport()->update(); }

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void CTreeCtrlEx::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const QRect client = viewport()->rect();
    // The background picture is stretched over the whole viewport. The plain colour is used only
    // when there is no picture.
    if (!m_background.isNull())
        p.drawImage(client, m_background);
    else
        p.fillRect(client, QColor::fromRgba(m_bgColor));

    const auto visible = m_model->VisibleItems();
    // For example, with scroll value 45 and item height 20, drawing starts at row 2, whose top
    // lies at y -5 and is cut off.
    const int first = verticalScrollBar()->value() / m_itemHeight;
    p.setFont(font());
    for (int i = std::max(0, first); i < int(visible.size()); ++i) {
        const QRect row(0, i * m_itemHeight - verticalScrollBar()->value(), client.width(), m_itemHeight);
        // Stops at the first row that begins below the viewport, so only rows at least partly on
        // screen are drawn.
        if (row.top() > client.bottom()) break;
        const TreeNode* node = m_model->Node(visible[size_t(i)].first);
        if (node) DrawItem(p, node->item, *node, visible[size_t(i)].second, row);
    }
    // Pure black, whatever its alpha, or a fully transparent colour means no frame is drawn.
    if (m_frame.rgb() != qRgb(0, 0, 0) && m_frame.alpha() != 0) {
        // The frame goes round the whole control, scroll bar included.
        QPainter frame(viewport());
        frame.setPen(m_frame);
        frame.setBrush(Qt::NoBrush);
        frame.drawRect(client.adjusted(0, 0, -1, -1));
    }
    // Drawn only with focus and only while the focus-mark state says the mark is shown.
    if (hasFocus() && m_mark.Shown()) {
        // The focus mark goes round the chosen row, or the whole view when none is.
        QPainter mark(viewport());
        const QRect row = ItemRect(m_model->Selected());
        // A selected item hidden inside a closed folder also gives an invalid rect, so the mark
        // goes round the whole view.
        DrawFocusMark(mark, row.isValid() ? row : client);
    }
}

void CTreeCtrlEx::DrawItem(QPainter& p, TreeItem item, const TreeNode& node, int depth, const QRect& row) {
    // Columns of a row at depth d, with indent i: the indents fill 0..d*i, the button or leaf
    // picture takes the column [d*i, (d+1)*i), and the text starts at (d+1)*i.
    const int textLeft = (depth + 1) * m_indent;
    const bool folder = node.leafOrFolder == NodeKind::Folder;
    const int picW = m_pictureWidth > 0 ? m_pictureWidth : 0;
    const int picH = std::min(m_itemHeight, m_pictureHeight);

    QRect buttonArea, pictureArea;
    const QImage picture = Picture(node.picture);
    if (folder) {
        // A folder's button takes the column just before the text, and its picture follows the
        // text start after the gap. A leaf's picture takes the button column instead.
        buttonArea = QRect(textLeft - m_indent, row.top(), m_indent, row.height());
        pictureArea = QRect(textLeft + m_pictureGap, row.top(), picW, row.height());
    } else if (!picture.isNull() || m_reservePicture) {
        pictureArea = QRect(textLeft - m_indent, row.top(), m_indent, row.height());
    }
    // For example, a folder at depth 1 with picture width 18 and gap 2 starts its text at 38 + 2 +
    // 18 = 58 plus textOffset, while a leaf at depth 1 starts at 38 plus textOffset. Both end 5
    // pixels before the row's right edge.
    QRect textArea(textLeft + node.textOffset + (folder ? m_pictureGap + picW : 0), row.top(), 0, row.height());
    textArea.setRight(row.right() - 5);

    const bool selected = item == m_model->Selected();
    // The selection fill wins over the hover fill, and hover is painted only when highlighting is
    // on.
    if (selected)
        p.fillRect(row, QColor::fromRgba(m_selColor));
    else if (m_hoverHighlight && item == m_hover)
        p.fillRect(row, QColor::fromRgba(m_hoverColor));

    if (folder) {
        const QImage& fp = node.expanded ? m_openPicture : m_closedPicture;
        if (!fp.isNull()) {
            QSize s = fp.size();
            // The button is shrunk, keeping its aspect, only when it is larger than its column. It
            // is centred, then nudged one pixel down and right.
            if (s.width() > buttonArea.width() || s.height() > buttonArea.height())
                s.scale(buttonArea.size(), Qt::KeepAspectRatio);
            p.drawImage(QRect(buttonArea.center() - QPoint(s.width() / 2, s.height() / 2) + QPoint(1, 1), s), fp);
        }
    }
    if (!picture.isNull() && !pictureArea.isEmpty()) {
        // With a picture width set, the picture is fitted into width by min(item height, picture
        // height), keeping its aspect; otherwise it keeps its own size. For example, a 32x16
        // picture in an 18x18 box is drawn 18x9.
        QSize s = m_pictureWidth > 0 ? QSize(picW, picH) : picture.size();
        if (m_pictureWidth > 0) s = picture.size().scaled(s, Qt::KeepAspectRatio);
        p.drawImage(QRect(pictureArea.center() - QPoint(s.width() / 2, s.height() / 2) + QPoint(1, 1), s), picture);
    }
    const QString text = QString::fromStdString(m_model->ItemText(item));
    p.setPen(selected ? m_textSelected : m_text);
    p.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               p.fontMetrics().elidedText(text, Qt::ElideRight, textArea.width()));
    // Layout check: the row is outlined in red, the text area in green, the picture area in blue.
    if (m_debugFrames) {
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QColor(255, 0, 0));
        p.drawRect(row.adjusted(0, 0, -1, -1));
        p.setPen(QColor(0, 255, 0));
        p.drawRect(textArea.adjusted(0, 0, -1, -1));
        if (!pictureArea.isEmpty()) {
            p.setPen(QColor(0, 0, 255));
            p.drawRect(pictureArea.adjusted(0, 0, -1, -1));
        }
        p.restore();
    }
}

// ---------------------------------------------------------------------------
// Mouse and keys
// ---------------------------------------------------------------------------

void CTreeCtrlEx::mousePressEvent(QMouseEvent* e) {
    e->accept();
    if (!m_mouseEnabled || e->button() != Qt::LeftButton) return;
    const QPoint pos = e->position().toPoint();
    const TreeItem hit = ItemAt(pos);
    const TreeItem before = m_model->Selected();
    // A press on empty space still goes to the model, with kTreeNone.
    m_model->Select(hit);
    viewport()->update();
    if (hit != kTreeNone) {
        setFocus(Qt::MouseFocusReason);
        if (pos.x() < TextRect(hit).left()) m_model->ToggleExpand(hit); // the button or the indent
    }
    // With notify-on-change on, a press on the item already selected emits nothing, and neither
    // does a miss when nothing was selected. Any expand toggle above has already happened.
    if (m_notifyOnChange && hit == before) return;
    // The selection notice and the signal come after the model update and repaint, so a slot sees
    // the final state.
    TellTreeSelection(this);
    emit itemClicked(hit);
}

void CTreeCtrlEx::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (!m_mouseEnabled || e->button() != Qt::LeftButton) return;
    const TreeItem hit = ItemAt(e->position().toPoint());
    m_model->Select(hit);
    viewport()->update();
    // A miss selects kTreeNone but toggles and emits nothing.
    if (hit == kTreeNone) return;
    m_model->ToggleExpand(hit);
    emit itemDoubleClicked(hit);
}

void CTreeCtrlEx::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    // The right button acts on release. It selects first and emits even for a miss, with
    // kTreeNone.
    if (!m_mouseEnabled || e->button() != Qt::RightButton) return;
    const TreeItem hit = ItemAt(e->position().toPoint());
    m_model->Select(hit);
    viewport()->update();
    emit itemRightClicked(hit);
}

void CTreeCtrlEx::SetHover(TreeItem item) {
    if (item == m_hover) return;
    m_hover = item;
    m_tooltip.clear();
    QToolTip::hideText();
    const QString text = QString::fromStdString(m_model->ItemText(item));
    // A tooltip appears only when the text is longer than m_tooltipLength characters (20 by
    // default). It is placed at the row's bottom-left, and any hover change first hides the
    // previous one.
    if (item != kTreeNone && text.size() > m_tooltipLength) {
        m_tooltip = text;
        const QRect r = ItemRect(item);
        QToolTip::showText(viewport()->mapToGlobal(r.bottomLeft()), text, viewport());
    }
    // Without hover highlighting nothing on screen depends on the hover item, so no repaint is
    // needed.
    if (m_hoverHighlight) viewport()->update();
}

// The hover follows the pointer because mouse tracking is switched on in the constructor.
void CTreeCtrlEx::mouseMoveEvent(QMouseEvent* e) { SetHover(ItemAt(e->position().toPoint())); }

void CTreeCtrlEx::leaveEvent(QEvent* e) {
    SetHover(kTreeNone);
    QAbstractScrollArea::leaveEvent(e);
}

void CTreeCtrlEx::EnsureVisible(TreeItem item) {
    const int row = RowOf(item);
    if (row < 0) return;
    QScrollBar* bar = verticalScrollBar();
    const int top = row * m_itemHeight;
    // Scrolls as little as needed: a row above the view moves to its top, a row below moves to its
    // bottom. For example, row 10 at height 20 in a 100-high view with value 0: top 200, and 220 >
    // 100, so the value becomes 120.
    if (top < bar->value()) bar->setValue(top);
    else if (top + m_itemHeight > bar->value() + viewport()->height())
        bar->setValue(top + m_itemHeight - viewport()->height());
}

// The keyboard does what the pointer does: arrows, Page Up/Down, Home/End
// choose a row (as a click on it), Right opens a folder, Left closes it or
// goes to its folder, Enter acts as a double click, the menu key (or
// Shift+F10) as a right click.
void CTreeCtrlEx::keyPressEvent(QKeyEvent* e) {
    e->accept();
    if (m_mark.KeyUsed()) viewport()->update();
    // With the mouse switched off, keys do nothing beyond the mark repaint above.
    if (!m_mouseEnabled) return;
    const auto visible = m_model->VisibleItems();
    const TreeItem current = m_model->Selected();
    const TreeNode* node = m_model->Node(current);
    const bool folder = node && node->leafOrFolder == NodeKind::Folder;
    // Choosing goes through PressRow like a screen reader's press: select, scroll into view,
    // notify. It never toggles.
    auto choose = [this](TreeItem item) { PressRow(RowOf(item)); };
    switch (e->key()) {
    case Qt::Key_Right:
        // Right on a closed folder opens it. Otherwise it falls through and steps to the next row,
        // such as an open folder's first child.
        if (folder && !node->expanded) {
            m_model->ToggleExpand(current);
            return;
        }
        break;
    case Qt::Key_Left:
        if (folder && node->expanded) {
            m_model->ToggleExpand(current);
            return;
        }
        // Left on a leaf or a closed folder moves to its parent unless the parent is the root.
        // Left never steps rows.
        if (node && m_model->Parent(current) != kTreeRoot && m_model->Parent(current) != kTreeNone) {
            choose(m_model->Parent(current));
            return;
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (current != kTreeNone) {
            m_model->ToggleExpand(current);
            emit itemDoubleClicked(current);
        }
        return;
    case Qt::Key_Menu:
        emit itemRightClicked(current);
        return;
    case Qt::Key_F10:
        if (e->modifiers() & Qt::ShiftModifier) emit itemRightClicked(current);
        return;
    default:
        break;
    }
    StepKey key = KeyStep(*e);
    // Right is forced to step forward whatever KeyStep makes of it.
    if (e->key() == Qt::Key_Right) key = StepKey::Forward;
    if (e->key() == Qt::Key_Left || key == StepKey::None || visible.empty()) return;
    int row = RowOf(current);
    if (key == StepKey::PageBack || key == StepKey::PageForward) {
        // A page of rows is what the view shows.
        const int page = std::max(1, viewport()->height() / m_itemHeight - 1);
        // With nothing selected, Page Up and Page Down both go to row 0.
        const int moved = row < 0 ? 0 : row + (key == StepKey::PageForward ? page : -page);
        row = std::clamp(moved, 0, int(visible.size()) - 1);
    } else {
        // With nothing selected, Back and Last go to the last row and the other steps go to the
        // first. Otherwise SteppedPosition moves within 0..count-1.
        row = row < 0 ? (key == StepKey::Back || key == StepKey::Last ? int(visible.size()) - 1 : 0)
                      : SteppedPosition(key, row, 0, int(visible.size()) - 1);
    }
    choose(visible[size_t(row)].first);
}
void CTreeCtrlEx::keyReleaseEvent(QKeyEvent* e) { e->accept(); }

namespace {
TreeItem ItemOfRow(const TreeModel& model, int row) {
    const auto visible = model.VisibleItems();
    // Rows outside the shown range map to kTreeNone.
    return row >= 0 && row < int(visible.size()) ? visible[size_t(row)].first : kTreeNone;
}
} // namespace

QString CTreeCtrlEx::RowText(int row) const {
    const TreeItem item = ItemOfRow(*m_model, row);
    const QString text = QString::fromStdString(m_model->ItemText(item));
    const TreeNode* node = m_model->Node(item);
    // An empty text, as for a picture-only item, is replaced by the spoken-name callback when one
    // is set.
    return text.isEmpty() && node && m_spokenName ? m_spokenName(*node) : text;
}

QRect CTreeCtrlEx::RowRect(int row) const {
    const QRect r = ItemRect(ItemOfRow(*m_model, row)).intersected(viewport()->rect());
    // The row is clipped to the viewport, so an off-screen row gives an empty rect. The result is
    // moved from viewport to control coordinates.
    return r.isEmpty() ? QRect() : r.translated(viewport()->pos());
}

void CTreeCtrlEx::RowState(int row, QAccessible::State& state) const {
    const TreeNode* node = m_model->Node(ItemOfRow(*m_model, row));
    // Only folders report expand state. Leaves leave the state untouched.
    if (!node || node->leafOrFolder != NodeKind::Folder) return;
    state.expandable = true;
    state.expanded = node->expanded;
    state.collapsed = !node->expanded;
}

void CTreeCtrlEx::PressRow(int row) {
    const TreeItem item = ItemOfRow(*m_model, row);
    // Ignored for a row outside the shown range or while the mouse is switched off.
    if (item == kTreeNone || !m_mouseEnabled) return;
    const TreeItem before = m_model->Selected();
    m_model->Select(item);
    EnsureVisible(item);
    viewport()->update();
    // The selection notice goes out here even when the signal below is skipped for an unchanged
    // selection.
    TellTreeSelection(this);
    if (!(m_notifyOnChange && item == before)) emit itemClicked(item);
}

void CTreeCtrlEx::focusInEvent(QFocusEvent* e) {
    // A click gives the tree the keys without the mark; the keyboard shows it.
    m_mark.FocusIn(e->reason());
    viewport()->update();
    // Reports the selected row to screen readers. It is -1 when nothing is selected or the
    // selection is hidden.
    TellRowFocus(this, CurrentRow());
    QAbstractScrollArea::focusInEvent(e);
}

void CTreeCtrlEx::focusOutEvent(QFocusEvent* e) {
    m_mark.FocusOut(e->reason());
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(e);
}

void CTreeCtrlEx::wheelEvent(QWheelEvent* e) {
    QAbstractScrollArea::wheelEvent(e);
    // The base class scrolls. The extra update repaints in case the value did not change.
    viewport()->update();
}

} // namespace vorla
