// The macro picker: its layout and place, which files and folders of the
// library it offers, choosing with OK (a folder or nothing is refused with
// the "Tips" box), Enter, Escape, Cancel and close, folders opened by double
// clicks, dragging, and a missing background.
#include "ui/dialogs/PickMacroDlg.h"

#include "KeyboardRound.h"
#include "MessageRecorder.h"
#include "TestSkin.h"
#include "app/TextTable.h"
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlEx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include "tests/support/WidgetTest.h"

using namespace vorla;
using testsupport::OnTreeItem;
using testsupport::Retype;
using testsupport::SendMouse;
using testsupport::WhenModal;
using testsupport::ClickMenuRow;

namespace {

// Flat-colour pictures under the names the picker uses; the last test removes msg2_nr.png.
void AddPickerPictures(TestSkin& skin) {
    skin.Add("msg2_nr.png", QSize(400, 350), QColor(30, 32, 36));
    skin.Add("exit_nr.png", QSize(22, 22), QColor(60, 60, 60));
    skin.Add("exit_ov.png", QSize(22, 22), QColor(0, 157, 192));
    skin.Add("btn_nr.png", QSize(98, 29), QColor(50, 50, 50));
    skin.Add("btn_ov.png", QSize(98, 29), QColor(0, 157, 192));
    skin.Add("open.png", QSize(16, 16), QColor(200, 200, 200));
    skin.Add("close.png", QSize(16, 16), QColor(120, 120, 120));
}

// A library folder of small macro files.
class Library {
public:
    // Each Library has its own temporary folder, which is removed along with it, and the macro
    // root is its Mac subfolder.
    Library() { root = dir.path().toStdString() + "/Mac"; }

    // Writes one valid macro with the magic number, the given id, one loop and one event; error
    // receives WriteMacroFile's code if the write fails.
    void Macro(const std::string& relative, uint32_t id, uint16_t key = 0x41) {
        MacroRecord r{};
        r.dwMagicNumber = MacroMagic;
        r.dwID = id;
        r.wLoopCount = 1;
        r.Events[0] = {key, 1, 10};
        int error = 0;
        QVERIFY(WriteMacroFile(root + "/" + relative, r, error));
    }
    void Raw(const std::string& relative, const QByteArray& bytes) {
        // Creates the parent folder by cutting the path at its last '/'; for example, "a/b.mck"
        // creates root/a.
        QDir().mkpath(QString::fromStdString(root + "/" + relative).section('/', 0, -2));
        QFile f(QString::fromStdString(root + "/" + relative));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The standard set: macros at the top, in folders two deep, and files
    // that are no macros.
    void Fill() {
        // Of these seven files the picker lists only Reload, mouse side, Burst and Breath; the
        // dot-file, the short file and the file with the wrong magic are all left out.
        Macro("Reload.mck", 0x010203);
        Macro("mouse side.mck", 0x020304, 0xF3); // a mouse action some products do not play
        Macro("Shooters/Burst.mck", 0x030405);
        Macro("Shooters/Snipers/Breath.mck", 0x040506);
        Macro(".hidden.mck", 0x050607);
        Raw("short.mck", QByteArray(100, '\x11'));
        Raw("text.mck", QByteArray(834, 'x')); // right size, wrong magic
    }

    QTemporaryDir dir;
    std::string root;
};

// Texts of the tree: "name" for macros, "[name]" for folders, children
// indented below their folder.
QStringList TreeTexts(CTreeCtrlEx& tree, TreeItem parent = kTreeRoot, const QString& indent = QString()) {
    // Depth-first: each folder is followed by its children, indented two more spaces per level.
    QStringList out;
    for (TreeItem item : tree.Model().Children(parent)) {
        const TreeNode* node = tree.FindNode(item);
        const QString text = QString::fromStdString(tree.ItemText(item));
        if (node->leafOrFolder == NodeKind::Folder) {
            out << indent + "[" + text + "]";
            out << TreeTexts(tree, item, indent + "  ");
        } else {
            out << indent + text;
        }
    }
    return out;
}

// Records the item whose text matches and returns kTreeNone when nothing does.
TreeItem Find(CTreeCtrlEx& tree, const std::string& text) {
    TreeItem found = kTreeNone;
    tree.WalkChildren(
        kTreeRoot,
        [&](TreeItem item, TreeNode&, const std::string& t) {
            if (t != text) return 0;
            found = item;
            return 1;
        },
        true);
    return found;
}

// The click goes to the viewport, because that is where the tree takes mouse input.
void Click(CTreeCtrlEx& tree, TreeItem item) {
    SendMouse(tree.viewport(), QEvent::MouseButtonPress, OnTreeItem(tree, item));
    SendMouse(tree.viewport(), QEvent::MouseButtonRelease, OnTreeItem(tree, item));
}

} // namespace

class PickMacroDlgTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // Sets the texts for the picker's title and its refusal box, and empties the macro list so
        // the check that the picker adds nothing starts from zero.
        ClearTexts();
        SetText("tc_macro_list", "Macros");
        SetText("tc_macro_msg1", "Please select a macro first.");
        MacroList().Clear();
    }

    void layoutAndPlaceOverTheOwner() {
        TestSkin skin;
        AddPickerPictures(skin);
        Library lib;
        QWidget owner;
        owner.setGeometry(100, 50, 1000, 700);
        // The third argument chooses whether subfolders are offered, as the data rows below show.
        CPickMacroDlg dlg(&owner, lib.root, true);
        QVERIFY(dlg.Ready());
        QCOMPARE(dlg.size(), QSize(400, 350));
        // Centred over the owner: (1000 - 400) / 2 = 300 and (700 - 350) / 2 = 175 are added to
        // the owner's corner.
        QCOMPARE(dlg.pos(), QPoint(100 + 300, 50 + 175));
        QCOMPARE(dlg.Tree()->geometry(), QRect(25, 74, 350, 220));
        QCOMPARE(dlg.Tree()->Id(), 17);
        QCOMPARE(dlg.CloseButton()->geometry(), QRect(360, 12, 22, 22));
        QCOMPARE(dlg.OkButton()->geometry(), QRect(170, 302, 98, 29));
        QCOMPARE(dlg.CancelButton()->geometry(), QRect(280, 302, 98, 29));
        QCOMPARE(dlg.OkButton()->Text(), QString("OK"));
        QCOMPARE(dlg.CancelButton()->Text(), QString("Cancel"));
        QCOMPARE(CPickMacroDlg::TitleRect(), QRect(27, 50, 198, 20));
        QVERIFY(skin.boxes.Boxes().empty());
    }

    void offersTheLibraryAsItIsOnDisk_data() {
        QTest::addColumn<bool>("folders");
        QTest::addColumn<QStringList>("texts");
        // At each level, macros come before folders, names are shown without ".mck", and names are
        // sorted without regard to case, so "mouse side" comes before "Reload".
        QTest::newRow("with folders") << true
                                      << QStringList{"mouse side", "Reload", "[Shooters]", "  Burst", "  [Snipers]",
                                                     "    Breath"};
        // Without folders, only the root's macros remain.
        QTest::newRow("root only") << false << QStringList{"mouse side", "Reload"};
    }
    void offersTheLibraryAsItIsOnDisk() {
        QFETCH(bool, folders);
        QFETCH(QStringList, texts);
        TestSkin skin;
        AddPickerPictures(skin);
        Library lib;
        lib.Fill();
        CPickMacroDlg dlg(nullptr, lib.root, folders);
        QCOMPARE(TreeTexts(*dlg.Tree()), texts);
        QCOMPARE(dlg.Tree()->Selected(), kTreeNone); // nothing chosen at first
        // The picker only looks: the macro list and the files stay as they were.
        QCOMPARE(MacroList().Count(), size_t(0));
        // Each macro row's data is the id read from its file.
        QCOMPARE(dlg.Tree()->FindNode(Find(*dlg.Tree(), "Reload"))->data, 0x010203u);
        QVERIFY(skin.boxes.Boxes().empty());
    }

    void everyControlByKeyboardAndNamed() {
        TestSkin skin;
        testsupport::BundledTexts texts;
        AddPickerPictures(skin);
        Library lib;
        lib.Fill();
        CPickMacroDlg dlg(nullptr, lib.root, true);
        dlg.show();
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        std::vector<QWidget*> round;
        testsupport::CheckKeyboardRound(&dlg, round);
        // Tab must reach at least three widgets.
        QVERIFY(round.size() >= 3);
        // The tree by keys: Down chooses the first row, as a click does.
        CTreeCtrlEx& tree = *dlg.Tree();
        tree.setFocus(Qt::TabFocusReason);
        QTest::keyClick(&tree, Qt::Key_Down);
        // The Down key gave the tree a selection.
        QVERIFY(tree.Selected() != kTreeNone);
    }

    void okNeedsAMacro() {
        TestSkin skin;
        AddPickerPictures(skin);
        Library lib;
        lib.Fill();
        lib.Macro("Shooters/Copied later.mck", 0xAB123456); // not in the macro list, high bits set
        CPickMacroDlg dlg(nullptr, lib.root, true);
        dlg.show();
        CTreeCtrlEx& tree = *dlg.Tree();

        dlg.OkButton()->click(); // nothing selected
        Click(tree, Find(tree, "Shooters"));
        dlg.OkButton()->click(); // a folder
        // Both refusals leave the picker open.
        QVERIFY(dlg.isVisible());
        const auto boxes = skin.boxes.Boxes();
        QCOMPARE(boxes.size(), size_t(2));
        for (const RecordedBox& b : boxes) {
            QCOMPARE(b.kind, std::string("system")); // the plain box, not the skinned one
            QCOMPARE(b.caption, std::string("Tips"));
            QCOMPARE(b.text, std::string("Please select a macro first."));
        }

        // Expanding the folder shows the child row so it can be clicked.
        tree.Model().SetExpanded(Find(tree, "Shooters"), true);
        Click(tree, Find(tree, "Copied later"));
        dlg.OkButton()->click();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Only the low 24 bits of the id are kept: 0xAB123456 gives 0x123456.
        QCOMPARE(dlg.Result(), 0x123456u);
        // Choosing a macro raised no further refusal box.
        QCOMPARE(skin.boxes.Boxes().size(), size_t(2));
    }

    void theModalCallHandsBackTheChoice() {
        TestSkin skin;
        AddPickerPictures(skin);
        Library lib;
        lib.Fill();
        uint32_t id = 99;
        WhenModal<CPickMacroDlg>([](CPickMacroDlg* d) {
            Click(*d->Tree(), Find(*d->Tree(), "mouse side"));
            d->OkButton()->click();
        });
        // PickMacro returns true on OK and writes the chosen id.
        QVERIFY(CPickMacroDlg::PickMacro(nullptr, lib.root, true, id));
        QCOMPARE(id, 0x020304u);
    }

    void keysAndButtonsThatEndThePicker_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("Enter in the list") << "enter-list" << true;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("close") << "close" << false;
    }
    void keysAndButtonsThatEndThePicker() {
        QFETCH(QString, how);
        QFETCH(bool, confirmed);
        TestSkin skin;
        AddPickerPictures(skin);
        Library lib;
        lib.Fill();
        uint32_t id = 77;
        WhenModal<CPickMacroDlg>([how](CPickMacroDlg* d) {
            Click(*d->Tree(), Find(*d->Tree(), "Reload")); // selected, but only OK takes it
            if (how == "enter") QTest::keyClick(d, Qt::Key_Return);
            if (how == "enter-list") QTest::keyClick(d->Tree(), Qt::Key_Return);
            if (how == "escape") QTest::keyClick(d, Qt::Key_Escape);
            if (how == "cancel") d->CancelButton()->click();
            if (how == "close") d->CloseButton()->click();
        });
        // Enter, whether sent to the dialog or to the list, confirms; Escape, Cancel and close
        // decline and leave id unchanged.
        QCOMPARE(CPickMacroDlg::PickMacro(nullptr, lib.root, true, id), confirmed);
        QCOMPARE(id, confirmed ? 0u : 77u); // Enter closes as OK with no macro chosen
        // Enter ends the picker without the refusal box that OK would show.
        QVERIFY(skin.boxes.Boxes().empty());
    }

    void doubleClicksOpenFoldersAndChooseNothing() {
        TestSkin skin;
        AddPickerPictures(skin);
        Library lib;
        lib.Fill();
        CPickMacroDlg dlg(nullptr, lib.root, true);
        dlg.show();
        CTreeCtrlEx& tree = *dlg.Tree();
        const TreeItem folder = Find(tree, "Shooters");
        QVERIFY(!tree.FindNode(folder)->expanded);
        const QPoint at = OnTreeItem(tree, folder);
        // Press, release, double-click, release: the same order Qt sends for a real double click.
        SendMouse(tree.viewport(), QEvent::MouseButtonPress, at);
        SendMouse(tree.viewport(), QEvent::MouseButtonRelease, at);
        SendMouse(tree.viewport(), QEvent::MouseButtonDblClick, at);
        SendMouse(tree.viewport(), QEvent::MouseButtonRelease, at);
        // Delivers anything posted during the double click before the check.
        QCoreApplication::sendPostedEvents();
        QVERIFY(tree.FindNode(folder)->expanded);
        QVERIFY(dlg.isVisible());
        // Opening the folder chose nothing and did not close the picker.
        QCOMPARE(dlg.Result(), 0u);
    }

    void theBackgroundDragsTheDialog() {
        TestSkin skin;
        AddPickerPictures(skin);
        Library lib;
        CPickMacroDlg dlg(nullptr, lib.root, true);
        dlg.move(200, 100);
        dlg.show();
        const QPoint start = dlg.pos();
        // Presses on the background at (200, 20), above the tree, which starts at y=74.
        SendMouse(&dlg, QEvent::MouseButtonPress, QPoint(200, 20));
        SendMouse(&dlg, QEvent::MouseMove, QPoint(230, 60));
        SendMouse(&dlg, QEvent::MouseButtonRelease, QPoint(230, 60));
        // The dialog moves by the pointer's offset: (230 - 200, 60 - 20) = (30, 40).
        QCOMPARE(dlg.pos(), start + QPoint(30, 40));
    }

    void missingBackgroundEndsAtOnceAsCancelled() {
        TestSkin skin;
        AddPickerPictures(skin);
        QFile::remove(QString::fromStdString(skin.Path("msg2_nr.png")));
        Library lib;
        lib.Fill();
        uint32_t id = 5;
        QVERIFY(!CPickMacroDlg::PickMacro(nullptr, lib.root, true, id)); // returns without a modal loop
        // The id passed in is left as it was.
        QCOMPARE(id, 5u);
        QVERIFY(skin.boxes.Boxes().empty());
    }
};

QTEST_MAIN(PickMacroDlgTest)
#include "pick_macro_dlg_test.moc"
