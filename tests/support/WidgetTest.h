// Helpers shared by the widget tests: acting on the next modal dialog,
// clicking a widget, sending mouse events straight to a widget, typing into a field, choosing a
// row of the open skinned menu, pointing at a tree item.
#pragma once

#include "ui/controls/MenuEx.h"
#include "ui/controls/TreeCtrlEx.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace testsupport {

// Acts on the next modal dialog of type D once the event loop runs. Without
// `seen` the test fails when no such dialog is up; with it, `*seen` tells.
template <class D>
void WhenModal(std::function<void(D*)> act, bool* seen = nullptr) {
    QTimer::singleShot(0, [act, seen] {
        auto* dlg = qobject_cast<D*>(QApplication::activeModalWidget());
        if (seen) *seen = dlg != nullptr;
        else QVERIFY2(dlg, "the expected modal dialog is not up");
        if (dlg) act(dlg);
    });
}

// A left click in the middle of a widget (fails the test when there is none).
inline void Click(QWidget* w) {
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
}

// Mouse events sent straight to a widget, in its own coordinates.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove        ? Qt::MouseButtons(Qt::LeftButton)
                                                                     : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The same for a child widget with `onParent` in its parent's coordinates
// (a slider's thumb, by the pixel on its bar).
inline void SendMouseOnParent(QWidget* child, QEvent::Type type, QPoint onParent) {
    SendMouse(child, type, onParent - child->pos());
}

// Replaces a line edit's text as a user would type it.
inline void Retype(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Clicks row `row` of the open skinned popup menu (rows of `rowHeight`).
inline void ClickMenuRow(int row, int rowHeight = 20) {
    QWidget* popup = vorla::OpenMenuEx();
    QVERIFY2(popup, "no skinned menu is open");
    const QPoint at(20, row * rowHeight + rowHeight / 2);
    SendMouse(popup, QEvent::MouseMove, at);
    SendMouse(popup, QEvent::MouseButtonPress, at);
    SendMouse(popup, QEvent::MouseButtonRelease, at);
    QCoreApplication::sendPostedEvents();
}

// A point on an item's text, in the tree's viewport coordinates.
inline QPoint OnTreeItem(vorla::CTreeCtrlEx& tree, vorla::TreeItem item) {
    const QRect r = tree.TextRect(item);
    return QPoint(r.left() + 10, r.center().y());
}

} // namespace testsupport
