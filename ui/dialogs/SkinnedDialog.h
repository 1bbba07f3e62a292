// The base of the skinned dialogs: a frameless dialog whose face is one
// picture of the skin. It takes the picture's size and shape, opens centred
// on its owner's window (or the screen without one), is dragged from any
// free spot, and swallows the keys that would otherwise click a control
// behind the user's back (Enter and Space that reach the dialog itself, not a
// focused control; F1) unless a dialog says otherwise. Escape closes it
// without change (reject). Tab walks its controls in reading order.
#pragma once

#include "ui/window/WindowDrag.h"

#include <QColor>
#include <QDialog>
#include <QImage>

#include <initializer_list>
#include <optional>
#include <vector>

namespace vorla {

class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    explicit SkinnedDialog(QWidget* owner);

    // Whether the dialog has its picture.
    bool Ready() const { return !m_background.isNull(); }
    const QImage& Background() const { return m_background; }

protected:
    // Takes `picture` as the face: the dialog gets its size, its shape (the
    // pixels that are not transparent; with `key`, also not within
    // `tolerance` of that colour) and its place, centred on the owner.
    // A null picture leaves the dialog as it is.
    void SetBackground(const QImage& picture, const std::optional<QColor>& key = std::nullopt, int tolerance = 0);
    // Moves the dialog to the middle of its owner's window, or of the screen.
    void CentreOnOwner();
    // The keys keyPressEvent swallows.
    void SetSwallowedKeys(std::initializer_list<int> keys) { m_swallowed = keys; }
    // Draws the picture over the whole dialog, or fills it with `fallback`
    // when there is none.
    void PaintBackground(QPainter& p, const QColor& fallback = QColor(30, 32, 36)) const;

    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage m_background;
    std::vector<int> m_swallowed;
    WindowDrag m_drag;
};

} // namespace vorla
