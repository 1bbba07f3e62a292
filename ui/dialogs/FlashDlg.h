// The welcome screen: one picture, "welcome.png", centred on the screen for
// the two seconds the main window gives it. No caption, no frame, no
// buttons; the keyboard cannot close it, the mouse can drag it.
#pragma once

#include "ui/window/WindowDrag.h"

#include <QImage>
#include <QWidget>

namespace vorla {

class CFlashDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kPicture = "welcome.png";

    CFlashDlg();

    // Loads the picture, names, sizes and places the window and shows it.
    // Without a picture the window closes itself and false is returned.
    bool Start();

    bool HasPicture() const { return m_picture.width() > 0; }

    // Where a picture goes on a screen: centred, computed on unsigned values,
    // and 10 wherever that gives 0 or a place beyond the screen.
    static QPoint Place(const QSize& screen, const QSize& picture);

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QImage m_picture;
    WindowDrag m_drag;
};

} // namespace vorla
