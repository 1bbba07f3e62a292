// Every skinned control by keyboard and through Qt's accessibility
// interface (what a screen reader is told): buttons, sliders, the tree, the
// menu and the colour squares, each driven by keys only or by its
// interface, and the events a reader announces.
#include "ui/controls/AccessibleControls.h"
#include "ui/controls/ColorSwatch.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PaletteButton.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngHSliderEx.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/controls/ProgressArea.h"
#include "ui/main/ProgressDlg.h"
#include "ui/skin/UiTheme.h"

#include "MessageRecorder.h"
#include "SignalLog.h"
#include "TestSkin.h"

#include <QAccessible>
#include <QtTest>

#include <vector>

using namespace vorla;

namespace {

// The button's three pictures are one flat (40,40,40) face, so any other colour found in a grab
// must have been drawn over the face, such as the focus mark. The parent owns the button.
CPngBtn* NewButton(QWidget* parent, const QString& text, CPngBtn::Type type = CPngBtn::PushButton) {
    auto* b = new CPngBtn(parent);
    QImage face(40, 20, QImage::Format_ARGB32);
    face.fill(QColor(40, 40, 40));
    b->SetPictures(face, face, face);
    b->SetType(type);
    b->SetText(text);
    b->resize(40, 20);
    return b;
}

// Keyboard focus and QTest key clicks need the window to be active, so this waits until it is
// before a test goes on.
void Show(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

} // namespace

// Each test drives a control only by keys or through its QAccessibleInterface, and checks the
// role, name, state and value a reader would get.
class KeyboardAccessTest : public QObject {
    Q_OBJECT
private slots:
    // (The change events reach a screen reader only while one listens: the
    // AT-SPI test, tests/atspi/, hears them.)
    void init() { SetTheme(UiTheme()); }

    // A fresh FocusMarkState per case replays focus-in, focus-out and key steps, then checks
    // whether the mark shows. Tab, Backtab and shortcut focus show it. Window activation and
    // clicks do not, until a key is used. Leaving by window or popup and coming back keeps the
    // earlier state, while leaving by Tab or a click clears it.
    void focusMarkFollowsTheKeyboardNotClicks() {
        struct Case {
            const char* name;
            // For 'k' steps the reason is ignored; only KeyUsed is called.
            std::vector<std::pair<char, Qt::FocusReason>> steps; // 'i' in, 'o' out, 'k' a key
            bool shown;
        } cases[] = {
            {"tab", {{'i', Qt::TabFocusReason}}, true},
            {"backtab", {{'i', Qt::BacktabFocusReason}}, true},
            {"shortcut", {{'i', Qt::ShortcutFocusReason}}, true},
            {"window activated", {{'i', Qt::ActiveWindowFocusReason}}, false},
            {"click", {{'i', Qt::MouseFocusReason}}, false},
            {"click, then a key", {{'i', Qt::MouseFocusReason}, {'k', Qt::NoFocusReason}}, true},
            {"tab, window away and back",
             {{'i', Qt::TabFocusReason}, {'o', Qt::ActiveWindowFocusReason}, {'i', Qt::ActiveWindowFocusReason}}, true},
            {"tab, a menu and back",
             {{'i', Qt::TabFocusReason}, {'o', Qt::PopupFocusReason}, {'i', Qt::PopupFocusReason}}, true},
            {"tab, then tabbed away", {{'i', Qt::TabFocusReason}, {'o', Qt::TabFocusReason}}, false},
            {"tab, then a click elsewhere and back by window",
             {{'i', Qt::TabFocusReason}, {'o', Qt::MouseFocusReason}, {'i', Qt::ActiveWindowFocusReason}}, false},
        };
        for (const Case& c : cases) {
            FocusMarkState mark;
            for (const auto& [kind, reason] : c.steps) {
                if (kind == 'i') mark.FocusIn(reason);
                else if (kind == 'o') mark.FocusOut(reason);
                else mark.KeyUsed();
            }
            QVERIFY2(mark.Shown() == c.shown, c.name);
        }
    }

    // Type and role choose the accessible role. Auto gives Button for a push button and CheckBox
    // for a toggle, and an explicit Radio or PageTab role overrides that.
    void buttonsByKeysAndByInterface_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("expected");
        QTest::newRow("push button") << int(CPngBtn::PushButton) << int(CPngBtn::Role::Auto) << int(QAccessible::Button);
        QTest::newRow("check box") << int(CPngBtn::Toggle) << int(CPngBtn::Role::Auto) << int(QAccessible::CheckBox);
        QTest::newRow("radio") << int(CPngBtn::Toggle) << int(CPngBtn::Role::Radio) << int(QAccessible::RadioButton);
        QTest::newRow("page tab") << int(CPngBtn::Toggle) << int(CPngBtn::Role::PageTab) << int(QAccessible::PageTab);
    }
    void buttonsByKeysAndByInterface() {
        QFETCH(int, type);
        QFETCH(int, role);
        QFETCH(int, expected);
        QWidget page;
        page.resize(200, 100);
        CPngBtn* b = NewButton(&page, "Apply", CPngBtn::Type(type));
        b->SetRole(CPngBtn::Role(role));
        // Auto-toggle makes each click flip a Toggle button's checked state. This is what lets the
        // test count toggles through Checked().
        b->SetAutoToggle(true);
        int clicks = 0;
        connect(b, &CPngBtn::clicked, [&clicks] { ++clicks; });
        Show(page);
        b->setFocus(Qt::TabFocusReason);
        QVERIFY(b->hasFocus());
        // Space and Enter press it once each (on the press, not again on the release).
        QTest::keyClick(b, Qt::Key_Space);
        QTest::keyClick(b, Qt::Key_Return);
        QTest::keyClick(b, Qt::Key_Enter);
        QCOMPARE(clicks, 3);
        // Three clicks from unchecked leave a toggle checked (off, on, off, on). A push button
        // never reports checked.
        QCOMPARE(b->Checked(), type == int(CPngBtn::Toggle)); // toggled three times

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
        QVERIFY(a);
        QCOMPARE(int(a->role()), expected);
        QCOMPARE(a->text(QAccessible::Name), QString("Apply"));
        QVERIFY(a->state().focused);
        if (type == int(CPngBtn::Toggle)) QVERIFY(a->state().checked);
        // The interface's press is a click.
        QVERIFY(a->actionInterface());
        // The interface's press action runs the same click, so the count goes from 3 to 4.
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 4);
        // Disabled: neither keys nor the interface press it.
        b->setEnabled(false);
        QVERIFY(a->state().disabled);
        QTest::keyClick(b, Qt::Key_Space);
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 4);
    }

    // A button with no text is named after its tooltip. An accessible name set afterwards takes
    // precedence over the tooltip.
    void pictureOnlyButtonIsNamedByItsFunction() {
        QWidget page;
        CPngBtn* b = NewButton(&page, QString());
        b->setToolTip("Middle click");
        QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), QString("Middle click"));
        b->setAccessibleName("Button 3: Middle click");
        QCOMPARE(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), QString("Button 3: Middle click"));
    }

    // The mark is drawn in the theme's btnTxtOv colour along the button's edge, while the face
    // inside stays. init resets the theme before the next test.
    void focusMarkInTheSkinsHighlightColour() {
        UiTheme theme;
        theme.btnTxtOv = QColor(0, 157, 192);
        SetTheme(theme);
        QWidget page;
        page.resize(200, 100);
        CPngBtn* b = NewButton(&page, QString());
        Show(page);
        // The window gave it the focus by itself on showing: no mark yet.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(b));
        QCOMPARE(b->grab().toImage().pixelColor(0, 0), QColor(40, 40, 40));
        // Focus is cleared and then given back with a Tab reason, because focus given on showing
        // the window does not show the mark.
        b->clearFocus();
        b->setFocus(Qt::TabFocusReason);
        const QImage marked = b->grab().toImage();
        for (QPoint corner : {QPoint(0, 0), QPoint(39, 0), QPoint(0, 19), QPoint(39, 19), QPoint(20, 0)})
            QCOMPARE(marked.pixelColor(corner), QColor(0, 157, 192));
        QCOMPARE(marked.pixelColor(20, 10), QColor(40, 40, 40)); // the face stays
    }

    // The loop places radio i at x = 10 + 60*(2-i): radio 0 at 130, radio 1 at 70 and radio 2 at
    // 10. Arrow order follows these x positions, not creation order. Moving with an arrow also
    // clicks the radio it lands on.
    void arrowsMoveAmongRadios() {
        QWidget page;
        page.resize(300, 100);
        std::vector<CPngBtn*> radios;
        int chosen = -1;
        for (int i = 0; i < 3; ++i) {
            CPngBtn* r = NewButton(&page, QString("Mode %1").arg(i + 1), CPngBtn::Toggle);
            r->SetRole(CPngBtn::Role::Radio);
            r->move(10 + 60 * (2 - i), 10); // made right to left: order is by place
            connect(r, &CPngBtn::clicked, [&chosen, i] { chosen = i; });
            radios.push_back(r);
        }
        Show(page);
        radios[2]->setFocus(Qt::TabFocusReason); // the leftmost
        QTest::keyClick(radios[2], Qt::Key_Right);
        QCOMPARE(chosen, 1);
        QVERIFY(radios[1]->hasFocus());
        QTest::keyClick(radios[1], Qt::Key_Right);
        // The second Right is pressed on the rightmost radio and does not wrap around, so the
        // choice stays 0.
        QTest::keyClick(radios[0], Qt::Key_Right); // the last stays
        QCOMPARE(chosen, 0);
        QVERIFY(radios[0]->hasFocus());
        // Home jumps to the leftmost radio, radios[2], and clicks it.
        QTest::keyClick(radios[0], Qt::Key_Home);
        QCOMPARE(chosen, 2);
    }

    // TestSkin provides the named pictures the bar loads. The thumb's range 0..10 indexes the
    // value table 100, 150, …, 600, so each step moves by one table entry, 50.
    void slidersByKeysAndByValue() {
        TestSkin skin;
        skin.Add("bar2.png", QSize(269, 12), QColor(60, 60, 60));
        skin.Add("slider.png", QSize(28, 18), Qt::white);
        QWidget page;
        page.resize(400, 100);
        CPngSliderBar* bar = NewSmallPngSliderBar(&page, QPoint(10, 10), 11, 132, nullptr);
        QVERIFY(bar);
        std::vector<int> values;
        for (int i = 0; i < 11; ++i) values.push_back(100 + 50 * i); // 100 .. 600
        bar->Thumb()->SetRange(0, 10);
        bar->Thumb()->SetValueTable(values.data(), int(values.size()));
        bar->Thumb()->SetStep(0, false);
        bar->setAccessibleName("Pointer speed");
        std::vector<int> set;
        connect(bar, &CPngSliderBar::valueSet, [&set](int v) { set.push_back(v); });
        Show(page);
        CPngSlider* thumb = bar->Thumb();
        thumb->setFocus(Qt::TabFocusReason);
        struct Step {
            Qt::Key key;
            int value;
        } steps[] = {{Qt::Key_Right, 150}, {Qt::Key_Up, 100}, {Qt::Key_End, 600}, {Qt::Key_PageUp, 550},
                     {Qt::Key_Home, 100}, {Qt::Key_PageDown, 150}, {Qt::Key_Down, 200}};
        for (const Step& s : steps) {
            QTest::keyClick(thumb, s.key);
            QCOMPARE(bar->Value(), s.value);
            QCOMPARE(set.back(), s.value); // reported as a released drag is
        }
        QTest::keyClick(thumb, Qt::Key_Home);
        const size_t reported = set.size();
        // Left at the first entry leaves the value unchanged, and no valueSet is emitted.
        QTest::keyClick(thumb, Qt::Key_Left); // at the end already: nothing is reported
        QCOMPARE(set.size(), reported);

        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(thumb);
        QCOMPARE(int(a->role()), int(QAccessible::Slider));
        QCOMPARE(a->text(QAccessible::Name), QString("Pointer speed"));
        QAccessibleValueInterface* v = a->valueInterface();
        QVERIFY(v);
        // The accessible minimum and maximum are the first and last table entries, not the index
        // range 0..10.
        QCOMPARE(v->minimumValue().toInt(), 100);
        QCOMPARE(v->maximumValue().toInt(), 600);
        // 420 lies 20 from 400 and 30 from 450, so it snaps to 400. That value is reported through
        // valueSet just as a key step is.
        v->setCurrentValue(420); // the nearest step: 400
        QCOMPARE(bar->Value(), 400);
        QCOMPARE(set.back(), 400);
        QCOMPARE(v->currentValue().toInt(), 400);
        // The bar shows the focus mark round itself.
        QCOMPARE(bar->grab().toImage().pixelColor(0, 0), FocusMarkColor());
    }

    // Four values are given, so End on thumb 1 reaches the last one, 3200. While the thumbs are
    // linked, thumb 2 follows thumb 1. After SetIndependent(true), setting thumb 2 through its
    // interface leaves thumb 1 where it was.
    void linkedDpiThumbsFollowTheKeys() {
        TestSkin skin;
        skin.Add("dpi-bar.png", QSize(344, 8), QColor(60, 60, 60));
        skin.Add("slider1.png", QSize(20, 20), Qt::white);
        skin.Add("slider2.png", QSize(20, 20), Qt::gray);
        QWidget page;
        page.resize(400, 100);
        CPngHSliderBarEx* bar = NewSmallPngHSliderBarEx(&page, QRect(10, 10, 344, 40), 7, nullptr, 10, 0);
        QVERIFY(bar);
        const int values[] = {400, 800, 1600, 3200};
        bar->SetValues(values, 4);
        Show(page);
        bar->Thumb(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(bar->Thumb(1), Qt::Key_End);
        QCOMPARE(bar->Thumb(1)->Value(), 3200);
        QCOMPARE(bar->Thumb(2)->Value(), 3200); // linked: Y follows X
        bar->SetIndependent(true);
        QAccessible::queryAccessibleInterface(bar->Thumb(2))->valueInterface()->setCurrentValue(800);
        QCOMPARE(bar->Thumb(1)->Value(), 3200);
        QCOMPARE(bar->Thumb(2)->Value(), 800);
    }

    // The tree holds a closed folder "Games" with "Reload" inside it, plus a root leaf "Burst".
    // The accessible children are the visible rows in order, so only Games and Burst are counted
    // until the folder opens.
    void treeRowsForAScreenReader() {
        QWidget page;
        page.resize(220, 320);
        CTreeCtrlEx tree(&page, 1, nullptr, "", "", QRect(0, 0, 200, 300));
        const TreeItem folder = tree.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "Games", 1);
        tree.InsertItem(folder, NodeKind::Leaf, false, "", "Reload", 2);
        const TreeItem leaf = tree.AppendLeaf("Burst", "", 3);
        SignalLog told;
        told.Watch(&tree);
        Show(page);
        tree.setFocus(Qt::TabFocusReason);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&tree);
        QCOMPARE(int(a->role()), int(QAccessible::Tree));
        QCOMPARE(a->childCount(), 2); // the closed folder hides its macro
        QAccessibleInterface* first = a->child(0);
        QCOMPARE(int(first->role()), int(QAccessible::TreeItem));
        QCOMPARE(first->text(QAccessible::Name), QString("Games"));
        QVERIFY(first->state().collapsed);
        QVERIFY(first->state().expandable);
        // A reader walks the tree by these links, so indexOfChild must invert child() and every
        // row's parent must be the tree.
        QCOMPARE(a->indexOfChild(a->child(1)), 1);
        QCOMPARE(first->parent(), a);
        // Pressing a row through the interface is a click on it.
        a->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(tree.Selected(), leaf);
        QVERIFY(a->child(1)->state().selected);
        QVERIFY(a->child(1)->state().focused);
        QCOMPARE(told.All().back().name, std::string("itemClicked"));
        // Up moves to Games and Right expands it. Reload then becomes visible row 1 and the count
        // rises to 3.
        QTest::keyClick(&tree, Qt::Key_Up);
        QTest::keyClick(&tree, Qt::Key_Right);
        QCOMPARE(a->childCount(), 3);
        QVERIFY(a->child(0)->state().expanded);
        QCOMPARE(a->child(1)->text(QAccessible::Name), QString("Reload"));
    }

    // Items whose parent is kMenuTopLevel form the top menu. The items with parent 1 appear in the
    // sub-menu of top row 1, "Keys", which is why that row reports hasPopup.
    void menuByKeysAndForAScreenReader() {
        MessageRecorder owner;
        const MenuExItem items[] = {{kMenuTopLevel, 11, "Left click"}, {kMenuTopLevel, 12, "Keys"},
                                    {1, 21, "Ctrl + C"}, {1, 22, "Ctrl + V"}};
        const std::array<std::string, 8> none{};
        CreateMenuEx(owner.Hwnd(), 20, 120, QPoint(10, 10), Qt::white, Qt::cyan, Qt::black, none, 7, Qt::black, items, 4);
        QWidget* menu = OpenMenuEx();
        QVERIFY(menu);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
        QCOMPARE(int(a->role()), int(QAccessible::PopupMenu));
        QCOMPARE(a->childCount(), 2);
        QCOMPARE(int(a->child(1)->role()), int(QAccessible::MenuItem));
        QCOMPARE(a->child(1)->text(QAccessible::Name), QString("Keys"));
        QVERIFY(a->child(1)->state().hasPopup);
        // End selects the last top-level row, "Keys".
        QTest::keyClick(menu, Qt::Key_End);
        QVERIFY(a->child(1)->state().selected);
        // OpenMenuEx returns the top menu, so the sub-menu is found as another visible top-level
        // widget with the PopupMenu role.
        QTest::keyClick(menu, Qt::Key_Right); // the sub-menu, on its first row
        QWidget* sub = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != menu && w->isVisible() && QAccessible::queryAccessibleInterface(w)->role() == QAccessible::PopupMenu)
                sub = w;
        QVERIFY(sub);
        // Down moves from the first sub row to "Ctrl + V", and Space chooses it.
        QTest::keyClick(sub, Qt::Key_Down);
        QTest::keyClick(sub, Qt::Key_Space);
        // The choice reaches the owner as a posted message, so posted events must be delivered
        // before checking. The result is one message whose wParam is the chosen item's id, 22.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!OpenMenuEx());
        QCOMPARE(owner.Messages().size(), size_t(1));
        QCOMPARE(owner.Messages()[0].wParam, WPARAM(22));
        // Escape closes without a choice.
        CreateMenuEx(owner.Hwnd(), 20, 120, QPoint(10, 10), Qt::white, Qt::cyan, Qt::black, none, 7, Qt::black, items, 4);
        // Escape closes the menu and posts nothing, so the message count stays 1.
        QTest::keyClick(OpenMenuEx(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents();
        QVERIFY(!OpenMenuEx());
        QCOMPARE(owner.Messages().size(), size_t(1));
    }

    // The skin pictures are added before the dialog is built, and Ready is checked before use. The
    // progress area is named after the dialog's text and reports the value passed to
    // OnApplyProgress, out of 100.
    void writeProgressForAScreenReader() {
        TestSkin skin;
        skin.Add("progress_nr.png", QSize(530, 120), QColor(30, 30, 30));
        skin.Add("progress_ov.png", QSize(530, 120), QColor(0, 157, 192));
        skin.Add("exit_nr.png", QSize(20, 20), Qt::gray);
        skin.Add("exit_ov.png", QSize(20, 20), Qt::white);
        CProgressDlg dlg(nullptr);
        QVERIFY(dlg.Ready());
        dlg.SetText("Writing the profile");
        dlg.OnApplyProgress(40, 0);
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(dlg.ProgressArea());
        QCOMPARE(int(bar->role()), int(QAccessible::ProgressBar));
        QCOMPARE(bar->text(QAccessible::Name), QString("Writing the profile"));
        QCOMPARE(bar->valueInterface()->currentValue().toInt(), 40);
        QCOMPARE(bar->valueInterface()->maximumValue().toInt(), 100);
        // Setting the value through the interface is ignored: 90 is asked for and the value stays
        // 40.
        bar->valueInterface()->setCurrentValue(90); // only the write moves it
        QCOMPARE(bar->valueInterface()->currentValue().toInt(), 40);
        QCOMPARE(QAccessible::queryAccessibleInterface(dlg.CloseButton())->text(QAccessible::Name), QString("Close"));
    }

    void colourSquaresByKeys() {
        QWidget page;
        page.resize(200, 100);
        auto* swatch = new CColorSwatch(&page);
        swatch->setGeometry(10, 10, 20, 20);
        // Read-only mode stops the swatch from opening a dialog when it is pressed. Its value text
        // is its colour written as #rrggbb.
        swatch->SetReadOnly(1); // no dialog opens in the test: the keys reach it, nothing changes
        swatch->setAccessibleName("Colour of DPI level 1");
        auto* palette = new CPaletteButton(&page);
        palette->move(50, 10);
        palette->SetIndex(4);
        std::vector<int> picked;
        connect(palette, &CPaletteButton::picked, [&picked](int index, bool) { picked.push_back(index); });
        Show(page);
        QAccessibleInterface* s = QAccessible::queryAccessibleInterface(swatch);
        QCOMPARE(int(s->role()), int(QAccessible::Button));
        QCOMPARE(s->text(QAccessible::Name), QString("Colour of DPI level 1"));
        QCOMPARE(s->text(QAccessible::Value), QString("#ffffff"));
        palette->setFocus(Qt::TabFocusReason);
        // Space on the palette button emits picked with its own index, 4, exactly once.
        QTest::keyClick(palette, Qt::Key_Space);
        QCOMPARE(picked, std::vector<int>{4});
        QAccessibleInterface* p = QAccessible::queryAccessibleInterface(palette);
        QCOMPARE(int(p->role()), int(QAccessible::RadioButton));
        QCOMPARE(p->text(QAccessible::Name), QString("#00ff00"));
        // The palette button reports the RadioButton role, and SetSelected shows up as the checked
        // state.
        palette->SetSelected(true);
        QVERIFY(p->state().checked);
    }
};

// QTEST_MAIN builds the QApplication that widgets and accessibility need, then runs each private
// slot, calling init before every one.
QTEST_MAIN(KeyboardAccessTest)
#include "keyboard_access_test.moc"
