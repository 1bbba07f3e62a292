/*
 * Shows a skinned popup menu built from a flat item list in which each item names its parent by
 * index. One shared session holds the items, pictures and colours for the top popup and every
 * sub-menu. Each popup lists the items under its parent index, draws them with three-slice
 * pictures, tracks the hovered row from pointer and keys, and opens a child popup for items that
 * have children. A final choice closes the whole chain and posts WM_MENU_COMMAND with the item's
 * id and the session's tag to the owner. g_open and g_opener let the accessibility layer find the
 * open menu and its button.
 */
#include "ui/controls/MenuEx.h"

#include "ui/controls/AccessibleControls.h"
#include "ui/controls/PngBtn.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <vector>

namespace vorla {

namespace {

// One menu session: the items, pictures and colours every popup of it shares.
struct MenuSession {
    HWND owner = nullptr;
    uint32_t tag = 0;
    int itemHeight = 20;
    int width = 100;
    // The colours of normal, hovered and pressed text, in that order.
    QColor text[3];
    QColor background;
    // paintEvent uses pictures 0 to 2 for plain rows and 4 to 6 for rows with a sub-menu, each as
    // normal, hovered and pressed.
    QImage pictures[8];
    std::vector<MenuExItem> items;
    bool chosen = false;

    // An item has children when another item's parent equals its index; for example, items 3 and 4
    // with parent 1 make item 1 a sub-menu. The check scans the whole list on every call.
    bool HasChildren(int index) const {
        for (const MenuExItem& it : items)
            if (it.parent == uint32_t(index)) return true;
        return false;
    }
};

// Draws a picture into `r`, keeping 4 pixels on the left and 16 on the right
// unstretched (the sub-menu arrow lives in the right part).
void DrawThreeSlice(QPainter& p, const QImage& img, const QRect& r) {
    if (img.isNull()) return;
    // Each fixed edge is capped at a third of the picture's width, so a narrow picture keeps a
    // middle; a 30-pixel picture gives edges of 4 and 10.
    const int left = std::min(4, img.width() / 3), right = std::min(16, img.width() / 3);
    // A target no wider than both edges together gets the whole picture stretched.
    if (r.width() <= left + right) {
        p.drawImage(r, img);
        return;
    }
    const int h = img.height();
    p.drawImage(QRect(r.left(), r.top(), left, r.height()), img, QRect(0, 0, left, h));
    p.drawImage(QRect(r.left() + left, r.top(), r.width() - left - right, r.height()), img,
                QRect(left, 0, img.width() - left - right, h));
    // QRect::right() is left + width - 1, hence the +1 where the right slice starts.
    p.drawImage(QRect(r.right() + 1 - right, r.top(), right, r.height()), img, QRect(img.width() - right, 0, right, h));
}

class MenuPopup : public QWidget, public AccessibleRows {
public:
    // Each popup is a top-level Qt::Popup window, so it holds the mouse and keyboard while shown
    // and also receives presses outside itself.
    MenuPopup(std::shared_ptr<MenuSession> session, int parentIndex, MenuPopup* parentPopup)
        : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
          m_session(std::move(session)), m_parentPopup(parentPopup) {
        // A popup deletes itself once closed, so m_child is cleared in closeEvent and g_open is a
        // QPointer.
        setAttribute(Qt::WA_DeleteOnClose);
        setMouseTracking(true);
        setFont(UiFont());
        // m_rows maps row positions to indexes into the session's items, in item order.
        for (int i = 0; i < int(m_session->items.size()); ++i)
            if (m_session->items[size_t(i)].parent == uint32_t(parentIndex)) m_rows.push_back(i);
        // The height is at least one row, so an empty popup still has a size.
        resize(m_session->width, std::max(1, int(m_rows.size())) * m_session->itemHeight);
    }
    ~MenuPopup() override {
        if (m_child) m_child->close();
    }

    int RowAt(const QPoint& pos) const {
        if (!rect().contains(pos)) return -1;
        // Rows are of equal height, so the row is y divided by itemHeight; y 45 with a height of
        // 20 is row 2.
        const int row = pos.y() / m_session->itemHeight;
        return row < int(m_rows.size()) ? row : -1;
    }

    // Chooses row `row`: opens its sub-menu or posts the choice and closes all.
    void Activate(int row) {
        if (row < 0) return;
        const int index = m_rows[size_t(row)];
        if (m_session->HasChildren(index)) {
            OpenChild(row);
            return;
        }
        m_session->chosen = true;
        // This copy of the shared pointer keeps the session alive while the popups, deleted once
        // closed, let go of theirs.
        const auto session = m_session;
        Root()->close();
        // The command is posted rather than sent, so the owner handles it after the menu has
        // closed.
        PostMessage(session->owner, WM_MENU_COMMAND, WPARAM(session->items[size_t(index)].id), LPARAM(session->tag));
    }

    MenuPopup* Root() {
        MenuPopup* p = this;
        while (p->m_parentPopup) p = p->m_parentPopup;
        return p;
    }

    // The rows a screen reader sees: the items of this menu.
    QAccessible::Role RowsRole() const override { return QAccessible::PopupMenu; }
    QAccessible::Role RowRole() const override { return QAccessible::MenuItem; }
    int RowCount() const override { return int(m_rows.size()); }
    QString RowText(int row) const override {
        // The text is cut to kMenuTextMax characters here, as when drawn.
        return QString::fromStdString(m_session->items[size_t(m_rows[size_t(row)])].text).left(kMenuTextMax);
    }
    QRect RowRect(int row) const override {
        return QRect(0, row * m_session->itemHeight, width(), m_session->itemHeight);
    }
    void RowState(int row, QAccessible::State& state) const override {
        if (m_session->HasChildren(m_rows[size_t(row)])) state.hasPopup = true;
    }
    void PressRow(int row) override { Activate(row); }
    // The hovered row is the current row for a reader; -1 means none.
    int CurrentRow() const override { return m_hover; }
    QWidget* RowsOpener() const override;
    QWidget* OpenSubRows() const override { return m_child; }

    // The row the keyboard or the pointer is on; a screen reader hears it.
    void SetHover(int row) {
        if (row == m_hover) return;
        m_hover = row;
        update();
        // Every change of hover is announced as focus on that row, and TellRowFocus sends nothing
        // for -1.
        TellRowFocus(this, row);
    }

    MenuPopup* Child() const { return m_child; }
    const std::vector<int>& Rows() const { return m_rows; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_session->background);
        for (int row = 0; row < int(m_rows.size()); ++row) {
            const int index = m_rows[size_t(row)];
            const QRect r(0, row * m_session->itemHeight, width(), m_session->itemHeight);
            const bool sub = m_session->HasChildren(index);
            // A row stays lit while its sub-menu is open, even after the pointer has moved into
            // the sub-menu.
            const bool hot = row == m_hover || (m_child && row == m_childRow);
            const bool down = hot && m_pressed;
            const int base = sub ? 4 : 0;
            DrawThreeSlice(p, m_session->pictures[base + (down ? 2 : hot ? 1 : 0)], r);
            p.setPen(m_session->text[down ? 2 : hot ? 1 : 0]);
            const QString text = QString::fromStdString(m_session->items[size_t(index)].text).left(kMenuTextMax);
            // The text is inset 10 pixels on the left and 6 on the right, or 18 where the row
            // keeps room for the arrow.
            const QRect textRect = r.adjusted(10, 0, sub ? -18 : -6, 0);
            p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                       fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const int row = RowAt(e->position().toPoint());
        if (row != m_hover) {
            SetHover(row);
            // Hovering a sub-menu row opens its sub-menu at once, and hovering another row closes
            // one that is open. Leaving all rows (-1) keeps it open.
            if (row >= 0 && m_session->HasChildren(m_rows[size_t(row)]))
                OpenChild(row);
            else if (row >= 0 && m_child)
                CloseChild();
        }
    }
    void leaveEvent(QEvent*) override {
        // While a sub-menu is open, the hover is kept so the path to it stays lit.
        if (!m_child) {
            m_hover = -1;
            update();
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!rect().contains(e->position().toPoint())) {
            // Outside: the menu is dismissed without a choice.
            Root()->close();
            return;
        }
        m_pressed = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        m_pressed = false;
        if (e->button() == Qt::LeftButton) Activate(RowAt(e->position().toPoint()));
        update();
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int n = int(m_rows.size());
        switch (e->key()) {
        case Qt::Key_Home:
            // With no rows, every move key gives -1.
            SetHover(n ? 0 : -1);
            break;
        case Qt::Key_End:
            SetHover(n - 1);
            break;
        case Qt::Key_Escape:
            // Escape closes only a sub-menu, back to its parent; on the top menu it dismisses the
            // whole chain.
            if (m_parentPopup)
                close();
            else
                Root()->close();
            break;
        case Qt::Key_Down:
            // Example with 3 rows: Down from row 2 wraps to 0, and Up from row 0 gives (0 + 2) % 3
            // = 2.
            SetHover(n ? (m_hover + 1) % n : -1);
            break;
        case Qt::Key_Up:
            SetHover(n ? (m_hover + n - 1) % n : -1);
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            break; // the menu keeps the keyboard until it is closed
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Activate ignores -1, so a press with no row lit does nothing.
            Activate(m_hover);
            break;
        case Qt::Key_Right:
            if (m_hover >= 0 && m_session->HasChildren(m_rows[size_t(m_hover)])) {
                OpenChild(m_hover);
                if (m_child) m_child->SetHover(0); // the keyboard goes on in the sub-menu
            }
            break;
        case Qt::Key_Left:
            // Left closes a sub-menu and does nothing on the top menu.
            if (m_parentPopup) close();
            break;
        default:
            break;
        }
    }
    void closeEvent(QCloseEvent* e) override {
        // A parent is unlinked only from its current child, so it stops pointing at a popup that
        // is about to be deleted.
        if (m_parentPopup && m_parentPopup->m_child == this) {
            m_parentPopup->m_child = nullptr;
            m_parentPopup->update();
        }
        QWidget::closeEvent(e);
    }

private:
    void OpenChild(int row) {
        // Asking again for the open row keeps its sub-menu; any other row replaces it.
        if (m_child && m_childRow == row) return;
        CloseChild();
        auto* child = new MenuPopup(m_session, m_rows[size_t(row)], this);
        QPoint at = mapToGlobal(QPoint(width(), row * m_session->itemHeight));
        if (const QScreen* screen = QGuiApplication::screenAt(at)) {
            const QRect avail = screen->availableGeometry();
            // A sub-menu that would cross the screen's right edge opens to the left of this popup.
            // One that would cross the bottom is lifted to fit, but never above the top.
            if (at.x() + child->width() > avail.right()) at.setX(mapToGlobal(QPoint(0, 0)).x() - child->width());
            if (at.y() + child->height() > avail.bottom()) at.setY(std::max(avail.top(), avail.bottom() - child->height()));
        }
        child->move(at);
        m_child = child;
        m_childRow = row;
        child->show();
        update();
    }
    void CloseChild() {
        if (m_child) m_child->close();
        m_child = nullptr;
    }

    std::shared_ptr<MenuSession> m_session;
    MenuPopup* m_parentPopup;
    std::vector<int> m_rows;
    int m_hover = -1;
    bool m_pressed = false;
    MenuPopup* m_child = nullptr;
    int m_childRow = -1;
};

// The open top-level menu and the control that opened it; each QPointer turns null when its widget
// is deleted.
QPointer<MenuPopup> g_open;
QPointer<QWidget> g_opener;

QWidget* MenuPopup::RowsOpener() const {
    if (m_parentPopup) return m_parentPopup;
    return g_opener;
}

QImage LoadMenuPicture(const std::string& path) {
    QImage img = LoadSkinImage(path);
    return img;
}

} // namespace

bool MenuExLoaded() { return true; }

void CreateMenuEx(HWND owner, int itemHeight, int width, const QPoint& screenPos, const QColor& textNormal,
                  const QColor& textHover, const QColor& textPressed, const std::array<std::string, 8>& images,
                  uint32_t tag, const QColor& background, const MenuExItem* items, int count) {
    // Any open menu is closed first, so only one session has popups shown.
    DestroyMenuEx();
    // A null or empty item list shows nothing, after the old menu has been closed.
    if (!items || count <= 0) return;
    InstallAccessibleControls();
    auto session = std::make_shared<MenuSession>();
    session->owner = owner;
    session->tag = tag;
    // A zero or negative size falls back to 20 pixels per item and 100 pixels of width.
    session->itemHeight = itemHeight > 0 ? itemHeight : 20;
    session->width = width > 0 ? width : 100;
    session->text[0] = textNormal;
    session->text[1] = textHover;
    session->text[2] = textPressed;
    session->background = background;
    for (int i = 0; i < 8; ++i) session->pictures[i] = LoadMenuPicture(images[size_t(i)]);
    session->items.assign(items, items + count);
    for (MenuExItem& it : session->items) {
        const QString t = QString::fromStdString(it.text);
        // Texts are cut once here, with the length counted in QString characters.
        if (t.size() > kMenuTextMax) it.text = t.left(kMenuTextMax).toStdString();
    }
    // The top popup lists the items whose parent is kMenuTopLevel.
    auto* popup = new MenuPopup(session, kMenuTopLevel, nullptr);
    // A screen reader finds the menu below the control that opened it, and
    // names it after that control.
    CPngBtn* opener = CPngBtn::LastPressed();
    g_opener = opener;
    if (opener) popup->setAccessibleName(opener->SpokenName());
    popup->move(screenPos);
    g_open = popup;
    popup->show();
    // A menu opened from the keyboard starts on its first row, so arrows and Enter work at once; a
    // menu opened by the mouse has no row lit.
    if (CPngBtn::ClickingByKeyboard()) popup->SetHover(0);
}

void DestroyMenuEx() {
    if (g_open) g_open->close();
    g_open = nullptr;
}

// A popup still held but already hidden counts as no open menu.
QWidget* OpenMenuEx() { return g_open && g_open->isVisible() ? g_open.data() : nullptr; }

// The opener counts only while a menu is shown, so ButtonAccessible reports expanded only then.
QWidget* OpenMenuExOpener() { return OpenMenuEx() ? g_opener.data() : nullptr; }

} // namespace vorla
