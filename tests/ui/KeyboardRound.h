// The keyboard check every window and dialog passes: Tab, pressed from the
// window itself, visits every shown, enabled control that takes the
// keyboard exactly once in reading order before it comes round again, and
// each of them tells a screen reader a role and a non-empty name.
#pragma once

#include "app/TextTable.h"
#include "resources/KeyboardSteps.h"

#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include <algorithm>
#include <set>
#include <vector>

namespace testsupport {

// The bundled language file while it lives (the names a screen reader reads
// are its texts); the texts are cleared again after.
struct BundledTexts {
    BundledTexts() { vorla::LoadTexts(VORLA_SOURCE_DIR "/product/text.xml"); }
    ~BundledTexts() { vorla::ClearTexts(); }
};

inline QString Described(QWidget* c, QWidget* window) {
    const QPoint at = c->mapTo(window, QPoint(0, 0));
    return QString("%1 at %2,%3").arg(c->metaObject()->className()).arg(at.x()).arg(at.y());
}

// Fills `round` with the controls in the order Tab visits them.
inline void CheckKeyboardRound(QWidget* window, std::vector<QWidget*>& round) {
    round.clear();
    window->setFocus(Qt::OtherFocusReason);
    auto tab = [] {
        QWidget* to = QApplication::focusWidget();
        QVERIFY(to);
        QTest::keyClick(to, Qt::Key_Tab);
        QCoreApplication::sendPostedEvents();
    };
    tab();
    QWidget* first = QApplication::focusWidget();
    for (QWidget* at = first; at && at != window && round.size() < 300;) {
        round.push_back(at);
        tab();
        at = QApplication::focusWidget();
        if (at == first) break;
    }
    const std::set<QWidget*> unique(round.begin(), round.end());
    QCOMPARE(unique.size(), round.size());
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!(c->focusPolicy() & Qt::TabFocus) || !c->isVisible() || !c->isEnabled() || c->window() != window) continue;
        QVERIFY2(unique.count(c), qPrintable(Described(c, window) + " is not reached by Tab"));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        QVERIFY(a);
        QVERIFY2(a->role() != QAccessible::Client && a->role() != QAccessible::NoRole,
                 qPrintable(Described(c, window) + " has no role"));
        QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(Described(c, window) + " has no name"));
    }
    // The round is the reading order, from wherever it began.
    std::vector<vorla::PlacedBox> boxes;
    for (QWidget* c : round) {
        const QPoint at = c->mapTo(window, QPoint(0, 0));
        boxes.push_back(vorla::PlacedBox{at.x(), at.y(), c->width(), c->height()});
    }
    const std::vector<int> order = vorla::ReadingOrder(boxes);
    const size_t start = size_t(std::find(order.begin(), order.end(), 0) - order.begin());
    for (size_t k = 0; k < order.size(); ++k) QCOMPARE(order[(start + k) % order.size()], int(k));
}

} // namespace testsupport
