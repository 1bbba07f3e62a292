// The skinned tree: the folder depth limit, click reporting (and what is not
// reported), expanding, tooltips for long texts, drawing of the selection and
// folder pictures, and the picture tree.
#include "ui/controls/TreeCtrlEx.h"
#include "ui/controls/TreeCtrlImageEx.h"

#include "SignalLog.h"
#include "TestSkin.h"

#include <QtTest>
#include "tests/support/WidgetTest.h"

using namespace vorla;
using testsupport::OnTreeItem;
using testsupport::Retype;
using testsupport::SendMouse;
using testsupport::WhenModal;
using testsupport::ClickMenuRow;

namespace {
// The centre of an item's text, in viewport coordinates.
void Click(CTreeCtrlEx& tree, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    // Both events go to the viewport, the widget that receives the tree's mouse input, and at the
    // same point, so the press and the release land on the same row.
    SendMouse(tree.viewport(), QEvent::MouseButtonPress, at, button);
    SendMouse(tree.viewport(), QEvent::MouseButtonRelease, at, button);
}
// Follows the order of a real double click (press, release, double-click press, release), so the
// first click selects the item before the double click is reported.
void DoubleClick(CTreeCtrlEx& tree, QPoint at) {
    Click(tree, at);
    SendMouse(tree.viewport(), QEvent::MouseButtonDblClick, at);
    SendMouse(tree.viewport(), QEvent::MouseButtonRelease, at);
}
} // namespace

class TreeTest : public QObject {
    Q_OBJECT
private slots:
    void folderDepthLimit() {
        QWidget page;
        CTreeCtrlEx tree(&page, 261, nullptr, "", "", QRect(0, 0, 200, 300));
        TreeItem parent = kTreeRoot;
        // Six slots: five folders from the loop plus chain[5], the deepest folder allowed.
        TreeItem chain[6];
        for (int i = 0; i < 5; ++i) { // folders with 0..4 ancestors
            chain[i] = tree.InsertItem(parent, NodeKind::Folder, false, "", "f" + std::to_string(i), 0);
            QVERIFY(chain[i] != kTreeNone);
            // Depth counts ancestors below the root, so the first folder under kTreeRoot has depth
            // 0 and chain[4] has depth 4.
            QCOMPARE(tree.Depth(chain[i]), i);
            parent = chain[i];
        }
        // Under a folder with 4 ancestors a folder may still go...
        chain[5] = tree.InsertItem(chain[4], NodeKind::Folder, false, "", "f5", 0);
        QVERIFY(chain[5] != kTreeNone);
        QCOMPARE(tree.Depth(chain[5]), 5);
        // ...but not under one with 5; a leaf may.
        const size_t before = tree.Model().Children(chain[5]).size();
        QCOMPARE(tree.InsertItem(chain[5], NodeKind::Folder, false, "", "f6", 0), kTreeNone);
        QCOMPARE(tree.Model().Children(chain[5]).size(), before);
        // The limit is on folders only: a leaf under the depth-5 folder is accepted.
        QVERIFY(tree.InsertItem(chain[5], NodeKind::Leaf, false, "", "leaf", 0) != kTreeNone);
        // Nothing goes under a leaf.
        const TreeItem leaf = tree.AppendLeaf("top leaf", "", 1);
        // A leaf cannot hold children of any kind, so even a leaf is refused under it.
        QCOMPARE(tree.InsertItem(leaf, NodeKind::Leaf, false, "", "x", 0), kTreeNone);
    }

    void clicksAreReportedOnlyOnChange() {
        QWidget page;
        CTreeCtrlEx tree(&page, 261, nullptr, "", "", QRect(0, 0, 200, 300));
        SignalLog told;
        // Watching starts before the items are appended; the expected log below holds only clicks,
        // so appending reports nothing.
        told.Watch(&tree);
        const TreeItem a = tree.AppendLeaf("alpha", "", 1);
        const TreeItem b = tree.AppendLeaf("beta", "", 2);
        // Below both rows of the 300-high tree, where no item lies.
        const QPoint empty(50, 250);

        Click(tree, OnTreeItem(tree, a));
        Click(tree, OnTreeItem(tree, a)); // the selected item again: nothing
        Click(tree, OnTreeItem(tree, b));
        Click(tree, empty);       // empty space: reported with kTreeNone, no selection left
        QCOMPARE(tree.Selected(), kTreeNone);
        Click(tree, empty);       // empty again: nothing
        // Only three reports: the second click on alpha and the second click on empty space are
        // dropped because the selection did not change. kTreeNone is logged as a long, like real
        // items.
        QCOMPARE(told.All(), (std::vector<Signalled>{
                                 {"itemClicked", {long(a)}}, {"itemClicked", {long(b)}}, {"itemClicked", {long(kTreeNone)}}}));
        told.Clear();

        // With notify-only-on-change off every click is reported.
        tree.SetNotifyOnlyOnChange(false);
        Click(tree, OnTreeItem(tree, a));
        Click(tree, OnTreeItem(tree, a));
        // Both clicks on the same item are reported once reporting only on change is turned off.
        QCOMPARE(told.Count(), size_t(2));
        told.Clear();

        // Right button: reported on release, selecting the item under it.
        SendMouse(tree.viewport(), QEvent::MouseButtonPress, OnTreeItem(tree, b), Qt::RightButton);
        // The right press alone reports nothing; the report waits for the release.
        QCOMPARE(told.Count(), size_t(0));
        SendMouse(tree.viewport(), QEvent::MouseButtonRelease, OnTreeItem(tree, b), Qt::RightButton);
        QCOMPARE(told.All(), (std::vector<Signalled>{{"itemRightClicked", {long(b)}}}));
        // The right release also moves the selection to beta.
        QCOMPARE(tree.Selected(), b);
        told.Clear();

        // With the mouse disabled nothing happens.
        tree.SetMouseEnabled(false);
        Click(tree, OnTreeItem(tree, a));
        Click(tree, OnTreeItem(tree, a), Qt::RightButton);
        // With the mouse disabled neither button reports anything, and the selection stays on beta
        // from the right click.
        QCOMPARE(told.Count(), size_t(0));
        QCOMPARE(tree.Selected(), b);
    }

    void doubleClickOpensFoldersAndButtonClickToo() {
        QWidget page;
        CTreeCtrlEx tree(&page, 17, nullptr, "", "", QRect(0, 0, 200, 300));
        SignalLog told;
        told.Watch(&tree);
        const TreeItem folder = tree.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "folder", 0);
        const TreeItem inner = tree.InsertItem(folder, NodeKind::Leaf, false, "", "inner", 5);
        // A null rectangle means the item has no row, because its folder is still closed.
        QVERIFY(tree.ItemRect(inner).isNull()); // closed: not visible

        DoubleClick(tree, OnTreeItem(tree, folder));
        QVERIFY(tree.FindNode(folder)->expanded);
        QVERIFY(!tree.ItemRect(inner).isNull());
        // The double click first reports the click that selected the folder, then the double click
        // that opened it.
        QCOMPARE(told.All(), (std::vector<Signalled>{{"itemClicked", {long(folder)}}, {"itemDoubleClicked", {long(folder)}}}));
        told.Clear();

        // A double click on empty space only clears the selection.
        DoubleClick(tree, QPoint(100, 280));
        // Only the absence of a double-click report is checked; the selection being cleared may
        // still be reported as a click.
        for (const Signalled& s : told.All()) QVERIFY(s.name != "itemDoubleClicked");

        // A press on the folder's button area closes it.
        const QRect text = tree.TextRect(folder);
        // Half an indent left of the text lands in the button area in front of the folder; a
        // single press there closes the folder, which the earlier double click opened.
        Click(tree, QPoint(text.left() - tree.Indent() / 2, text.center().y()));
        QVERIFY(!tree.FindNode(folder)->expanded);
    }

    void keysWalkTheTreeAsClicksDo() {
        QWidget page;
        CTreeCtrlEx tree(&page, 1, nullptr, "", "", QRect(0, 0, 200, 300));
        SignalLog told;
        told.Watch(&tree);
        const TreeItem a = tree.AppendLeaf("a", "", 1);
        const TreeItem folder = tree.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "f", 3);
        const TreeItem inner = tree.InsertItem(folder, NodeKind::Leaf, false, "", "in", 4);
        tree.SelectItem(a);
        QTest::keyClick(&tree, Qt::Key_Down);
        QCOMPARE(tree.Selected(), folder);
        // A count of one also shows that SelectItem called from code reported nothing; only the
        // Down key did.
        QCOMPARE(told.Count(), size_t(1)); // itemClicked, as a click on it
        QTest::keyClick(&tree, Qt::Key_Right); // opens the folder
        QVERIFY(tree.FindNode(folder)->expanded);
        // End reaches inner because the open folder now shows it as the last row.
        QTest::keyClick(&tree, Qt::Key_End);
        QCOMPARE(tree.Selected(), inner);
        // Left on a leaf moves to its folder; a second Left on the open folder closes it.
        QTest::keyClick(&tree, Qt::Key_Left); // to its folder
        QCOMPARE(tree.Selected(), folder);
        QTest::keyClick(&tree, Qt::Key_Left); // closes it
        QVERIFY(!tree.FindNode(folder)->expanded);
        QTest::keyClick(&tree, Qt::Key_Home);
        QCOMPARE(tree.Selected(), a);
        // Up at the first row does not wrap around to the last one.
        QTest::keyClick(&tree, Qt::Key_Up); // stays at the first row
        QCOMPARE(tree.Selected(), a);
        const size_t before = told.Count();
        QTest::keyClick(&tree, Qt::Key_Return);
        // Return adds exactly one report, a double click on the selected item; the Menu key is
        // then reported as a right click.
        QCOMPARE(told.Count(), before + 1);
        QCOMPARE(told.All().back().name, std::string("itemDoubleClicked"));
        QTest::keyClick(&tree, Qt::Key_Menu);
        QCOMPARE(told.All().back().name, std::string("itemRightClicked"));
    }

    void longTextsGetATooltip() {
        QWidget page;
        CTreeCtrlEx tree(&page, 1, nullptr, "", "", QRect(0, 0, 200, 300));
        // The two lengths, 20 and 21 characters, sit on either side of the tooltip limit: only the
        // longer text gets a tooltip, and the tooltip holds the whole text.
        const TreeItem twenty = tree.AppendLeaf(std::string(20, 'x'), "", 1);
        const TreeItem twentyOne = tree.AppendLeaf(std::string(21, 'y'), "", 2);
        SendMouse(tree.viewport(), QEvent::MouseMove, OnTreeItem(tree, twenty));
        QCOMPARE(tree.HoverItem(), twenty);
        QVERIFY(tree.TooltipText().isEmpty());
        SendMouse(tree.viewport(), QEvent::MouseMove, OnTreeItem(tree, twentyOne));
        QCOMPARE(tree.TooltipText(), QString(21, 'y'));
        // Moving over empty space clears both the hovered item and the tooltip.
        SendMouse(tree.viewport(), QEvent::MouseMove, QPoint(10, 280));
        QCOMPARE(tree.HoverItem(), kTreeNone);
        QVERIFY(tree.TooltipText().isEmpty());
    }

    void walkWhileDeletingVisitsEverySibling() {
        QWidget page;
        CTreeCtrlEx tree(&page, 1, nullptr, "", "", QRect(0, 0, 200, 300));
        for (uint32_t i = 0; i < 5; ++i) tree.AppendLeaf("item", "", i);
        std::vector<uint32_t> seen;
        tree.WalkChildren(
            kTreeRoot,
            [&](TreeItem item, TreeNode& node, const std::string&) {
                // node.data holds the number given to AppendLeaf, 0 to 4.
                seen.push_back(node.data);
                // Deleting the item being visited must not cut the walk short: all five siblings
                // are still seen.
                tree.DeleteItem(item);
                return 0;
            },
            false);
        QCOMPARE(seen.size(), size_t(5));
        QVERIFY(tree.Model().Children(kTreeRoot).empty());
        // Walking from kTreeNone gives 0, so the callback's 1 never reaches the result.
        QCOMPARE(tree.WalkChildren(kTreeNone, [](TreeItem, TreeNode&, const std::string&) { return 1; }, true), 0);
    }

    void drawsSelectionFolderPicturesAndFrame() {
        TestSkin skin;
        // The open and closed pictures get different colours so that a single pixel tells which
        // one is drawn.
        skin.Add("open.png", QSize(12, 12), QColor(0, 200, 0));
        skin.Add("close.png", QSize(12, 12), QColor(200, 0, 0));
        QWidget page;
        CTreeCtrlEx tree(&page, 1, nullptr, skin.Path("open.png"), skin.Path("close.png"), QRect(0, 0, 200, 100));
        // 0xFF101010 is read back below as (16, 16, 16), and the selection colour 0xFF0000FF as
        // (0, 0, 255).
        tree.SetBackgroundColor(0xFF101010);
        tree.SetSelectionColor(0xFF0000FF);
        const TreeItem folder = tree.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "f", 0);
        const TreeItem leaf = tree.AppendLeaf("leaf", "", 0);
        tree.SelectItem(leaf);
        QImage shot = tree.viewport()->grab().toImage();
        // The button column is one indent wide, starting at the folder row's top; its centre falls
        // on the 12x12 folder picture.
        const QRect folderButton(0, tree.ItemRect(folder).top(), tree.Indent(), 20);
        QCOMPARE(QColor(shot.pixel(folderButton.center())), QColor(200, 0, 0)); // closed folder picture
        QCOMPARE(QColor(shot.pixel(150, tree.ItemRect(leaf).center().y())), QColor(0, 0, 255)); // selection
        // (150, 80) lies below both rows of the 100-high tree, so only the background is drawn
        // there.
        QCOMPARE(QColor(shot.pixel(150, 80)), QColor(16, 16, 16));                // background
        // Column 0 carries the frame, grey (0x64, 0x64, 0x64) until a frame colour is set.
        QCOMPARE(QColor(shot.pixel(0, 80)), QColor(0x64, 0x64, 0x64));            // frame
        tree.ToggleExpand(folder);
        shot = tree.viewport()->grab().toImage();
        // After ToggleExpand opens the folder, the same pixel shows the open picture.
        QCOMPARE(QColor(shot.pixel(folderButton.center())), QColor(0, 200, 0)); // open folder picture
        tree.SetFrameColor(Qt::black);
        shot = tree.viewport()->grab().toImage();
        // After the frame colour is set to black, column 0 shows the background, so no frame is
        // drawn.
        QCOMPARE(QColor(shot.pixel(0, 80)), QColor(16, 16, 16)); // frame colour 0: no frame
    }

    void pictureTreeShowsSecondPictureAndSelectsByData() {
        TestSkin skin;
        // Both selected-state pictures share one colour, which the test expects on the selected
        // row only.
        skin.Add("chiji/gun-m4.png", QSize(150, 50), QColor(80, 80, 80));
        skin.Add("chiji/gun-m4-ov.png", QSize(150, 50), QColor(0, 157, 192));
        skin.Add("chiji/gun-akm.png", QSize(150, 50), QColor(90, 90, 90));
        skin.Add("chiji/gun-akm-ov.png", QSize(150, 50), QColor(0, 157, 192));
        QWidget page;
        CTreeCtrlImageEx tree(&page, 1, nullptr, "", "", QRect(0, 0, 157, 200));
        // Rows 62 high are taller than the 50-high pictures, leaving room above the picture for
        // the selection outline.
        tree.SetItemHeight(62);
        // Without scaling the 150x50 pictures keep their size, so x = 78 falls inside a picture in
        // the 157-wide tree.
        tree.SetScaling(CTreeCtrlImageEx::Scaling::None);
        tree.SetSelectionColor(0xFFFFFFFF);
        const TreeItem m4 = tree.InsertPictureItem(kTreeRoot, skin.Path("chiji/gun-m4.png"),
                                                   skin.Path("chiji/gun-m4-ov.png"), 0);
        const TreeItem akm = tree.InsertPictureItem(kTreeRoot, skin.Path("chiji/gun-akm.png"),
                                                    skin.Path("chiji/gun-akm-ov.png"), 1);
        QCOMPARE(tree.SelectByData(1), akm);
        // SelectByData selects the item with the given data and returns it; data 9 matches no item
        // and gives kTreeNone.
        QCOMPARE(tree.SelectByData(9), kTreeNone);
        QImage shot = tree.viewport()->grab().toImage();
        // The unselected m4 row shows its first picture; the selected akm row shows its second.
        QCOMPARE(QColor(shot.pixel(78, tree.ItemRect(m4).center().y())), QColor(80, 80, 80));
        QCOMPARE(QColor(shot.pixel(78, tree.ItemRect(akm).center().y())), QColor(0, 157, 192));
        // The top line of the selected row is drawn in the white selection colour, as an outline.
        QCOMPARE(QColor(shot.pixel(78, tree.ItemRect(akm).top())), QColor(255, 255, 255)); // outline
        // The height set by SetItemHeight is used exactly for the row's rectangle.
        QCOMPARE(tree.ItemRect(akm).height(), 62);
    }
};

// QTEST_MAIN builds the application and runs each private slot; the .moc include is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TreeTest)
#include "tree_test.moc"
