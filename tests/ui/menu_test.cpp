// The skinned popup menu: size and place from the caller, the choice posted
// with its tag, sub-menus, and dismissal or DestroyMenuEx posting nothing.
#include "ui/controls/MenuEx.h"

#include "MessageRecorder.h"
#include "TestSkin.h"

#include <QtTest>

using namespace vorla;

namespace {
// A default-built array of eight strings, passed by the tests that do not exercise pictures;
// drawsPicturesAndColours passes MenuImagePaths() instead.
std::array<std::string, 8> NoPictures() { return {}; }

// Hovers, presses and releases at x=20 in the middle of a row, the way a real pointer reaches a
// row before pressing it; each test here passes a row height of 20 to CreateMenuEx.
void ClickRow(QWidget* popup, int row) {
    // Example: row 1 gives y = 1 * 20 + 10 = 30, the vertical middle of the second row.
    const QPoint at(20, row * 20 + 10);
    SendMouse(popup, QEvent::MouseMove, at);
    SendMouse(popup, QEvent::MouseButtonPress, at);
    SendMouse(popup, QEvent::MouseButtonRelease, at);
}
} // namespace

class MenuTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test slot, so a menu that a failing test left open does not carry over into
    // the next test.
    void cleanup() { DestroyMenuEx(); }

    void choiceIsPostedWithTheTag() {
        MessageRecorder owner;
        const MenuExItem items[] = {{kMenuTopLevel, 1, "Export"}, {kMenuTopLevel, 2, "Import"},
                                    {kMenuTopLevel, 3, "Rename"}};
        // Read from the checks below: owner handle, row height 20, width 130, top-left corner
        // (300, 200), three colours, the pictures, the tag 0xABCD, one more colour, then the items
        // and their count.
        CreateMenuEx(owner.Hwnd(), 20, 130, QPoint(300, 200), Qt::gray, Qt::cyan, Qt::white, NoPictures(), 0xABCD,
                     QColor(50, 50, 50), items, 3);
        QWidget* popup = OpenMenuEx();
        QVERIFY(popup);
        // The width is the 130 passed in, the height is three rows of 20 (60), and the corner is
        // the point that was given.
        QCOMPARE(popup->geometry(), QRect(300, 200, 130, 60));
        // Row 1 is "Import", so the expected id is 2.
        ClickRow(popup, 1);
        // Making a choice closes the menu.
        QVERIFY(!OpenMenuEx());
        const auto got = owner.Messages();
        QCOMPARE(got.size(), size_t(1));
        QCOMPARE(got[0].id, WM_MENU_COMMAND);
        // wParam carries the chosen item's id, and lParam carries the tag that was given to
        // CreateMenuEx.
        QCOMPARE(got[0].wParam, WPARAM(2));
        QCOMPARE(got[0].lParam, LPARAM(0xABCD));
    }

    void dismissingPostsNothing() {
        MessageRecorder owner;
        const MenuExItem items[] = {{kMenuTopLevel, 1, "One"}};
        CreateMenuEx(owner.Hwnd(), 20, 100, QPoint(10, 10), Qt::gray, Qt::cyan, Qt::white, NoPictures(), 7,
                     QColor(50, 50, 50), items, 1);
        // Escape sent to the open popup dismisses it without a choice.
        QTest::keyClick(OpenMenuEx(), Qt::Key_Escape);
        QVERIFY(!OpenMenuEx());

        CreateMenuEx(owner.Hwnd(), 20, 100, QPoint(10, 10), Qt::gray, Qt::cyan, Qt::white, NoPictures(), 7,
                     QColor(50, 50, 50), items, 1);
        // Closing the menu from code also posts nothing.
        DestroyMenuEx();
        QVERIFY(!OpenMenuEx());
        DestroyMenuEx(); // nothing open: nothing happens
        // Neither Escape nor DestroyMenuEx posted anything to the owner.
        QVERIFY(owner.Messages().empty());
    }

    void aNewMenuReplacesTheOpenOne() {
        MessageRecorder owner;
        const MenuExItem a[] = {{kMenuTopLevel, 1, "A"}};
        const MenuExItem b[] = {{kMenuTopLevel, 2, "B"}, {kMenuTopLevel, 3, "C"}};
        CreateMenuEx(owner.Hwnd(), 20, 100, QPoint(0, 0), Qt::gray, Qt::cyan, Qt::white, NoPictures(), 1,
                     QColor(50, 50, 50), a, 1);
        // Held as a QPointer because replacing the menu may delete this popup; the pointer then
        // reads null instead of dangling.
        QPointer<QWidget> first = OpenMenuEx();
        CreateMenuEx(owner.Hwnd(), 20, 100, QPoint(0, 0), Qt::gray, Qt::cyan, Qt::white, NoPictures(), 2,
                     QColor(50, 50, 50), b, 2);
        // The first popup counts as replaced if it was either deleted or hidden.
        QVERIFY(!first || !first->isVisible());
        // Two rows of 20 pixels show that the open popup is the second menu.
        QCOMPARE(OpenMenuEx()->height(), 40);
    }

    void subMenusOpenOnHoverAndPostTheirChoice() {
        MessageRecorder owner;
        // Item 1 opens a sub-menu holding items 2 and 3.
        const MenuExItem items[] = {{kMenuTopLevel, 10, "Plain"}, {kMenuTopLevel, 11, "More"}, {1, 12, "Inner A"},
                                    {1, 13, "Inner B"}};
        // The first field of each item is its parent's index: kMenuTopLevel for root rows, and 1
        // for the rows under "More".
        CreateMenuEx(owner.Hwnd(), 20, 120, QPoint(100, 100), Qt::gray, Qt::cyan, Qt::white, NoPictures(), 5,
                     QColor(50, 50, 50), items, 4);
        QWidget* root = OpenMenuEx();
        QCOMPARE(root->height(), 40); // only the top-level items
        // y=30 is the middle of row 1, "More"; hovering alone, with no click, opens the sub-menu.
        SendMouse(root, QEvent::MouseMove, QPoint(20, 30));
        QWidget* sub = nullptr;
        // The sub-menu is found as the one other visible top-level widget that has the Qt::Popup
        // flag.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != root && w->isVisible() && w->windowFlags().testFlag(Qt::Popup)) sub = w;
        QVERIFY(sub);
        QCOMPARE(sub->height(), 40);
        // The sub-menu opens beside the root, one menu width (120) to the right.
        QCOMPARE(sub->x(), root->x() + 120);
        // Row 1 of the sub-menu is "Inner B", whose id is 13.
        ClickRow(sub, 1);
        // A choice in a sub-menu closes the whole menu, the root included.
        QVERIFY(!OpenMenuEx());
        const auto got = owner.Messages();
        QCOMPARE(got.size(), size_t(1));
        QCOMPARE(got[0].wParam, WPARAM(13));
        // A sub-menu choice also carries the tag of the whole menu, 5.
        QCOMPARE(got[0].lParam, LPARAM(5));
    }

    void drawsPicturesAndColours() {
        TestSkin skin;
        // The normal and hover row pictures are flat colours, so single pixels can be compared.
        skin.Add("menu_nr.bmp", QSize(120, 20), QColor(40, 40, 40));
        skin.Add("menu_ov.bmp", QSize(120, 20), QColor(0, 90, 110));
        const std::array<std::string, 8> images = MenuImagePaths();
        MessageRecorder owner;
        // Row 0 gets a 60-character text, far wider than the 120-pixel menu.
        const MenuExItem items[] = {{kMenuTopLevel, 1, std::string(60, 'W')}, {kMenuTopLevel, 2, "Two"}};
        CreateMenuEx(owner.Hwnd(), 20, 120, QPoint(0, 0), Qt::gray, Qt::cyan, Qt::white, images, 0,
                     QColor(50, 50, 50), items, 2);
        QWidget* popup = OpenMenuEx();
        SendMouse(popup, QEvent::MouseMove, QPoint(5, 30)); // hover row 1
        const QImage shot = popup->grab().toImage();
        // Pixel (2, 2) is in row 0, which is not hovered, and shows the normal picture; (2, 22) is
        // in the hovered row 1 and shows the hover picture.
        QCOMPARE(QColor(shot.pixel(2, 2)), QColor(40, 40, 40));
        QCOMPARE(QColor(shot.pixel(2, 22)), QColor(0, 90, 110));
    }
};

QTEST_MAIN(MenuTest)
#include "menu_test.moc"
