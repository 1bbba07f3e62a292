// The macro page inside the real main window against a private virtual
// mouse and a temporary data folder: recording from key events (left and
// right modifiers, held keys, measured pauses), editing, repeat settings and
// saving to the .mck; the recorder's limits and refusals; the event list's
// insert menu; the library's operations through its menus; the tree filled
// at start-up, so a profile file's macro never replaces a library macro; and
// a recorded macro bound to a button and written to the mouse.
#include "MainWindowFixture.h"
#include "buttons/FunctionCatalogue.h"
#include "buttons/KeyCapture.h"
#include "device/ButtonWords.h"
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "macro/MacroMenus.h"
#include "profile/CjgFile.h"
#include "tests/support/WidgetTest.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/PickMacroDlg.h"
#include "ui/main/KeyDlg.h"
#include "ui/main/MacroDlg.h"

#include <QFile>
#include <QLineEdit>

#include <algorithm>

using namespace vorla;
using testmain::MainWorld;
using testsupport::ClickMenuRow;
using testsupport::OnTreeItem;
using testsupport::SendMouse;
using testsupport::WhenModal;

namespace {

using testsupport::Click;

// A key as X reports it: the XKB keycode (the physical key) and the keysym.
struct PhysicalKey {
    int qtKey;
    quint32 keycode, keysym;
};
const PhysicalKey kCtrlL{Qt::Key_Control, 37, 0xFFE3}, kCtrlR{Qt::Key_Control, 105, 0xFFE4},
    kShiftR{Qt::Key_Shift, 62, 0xFFE2}, kA{Qt::Key_A, 38, 'a'}, kB{Qt::Key_B, 56, 'b'};

void SendKey(QWidget* target, const PhysicalKey& k, bool press, ulong timeMs, bool autoRepeat = false) {
    QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, k.qtKey, Qt::NoModifier, k.keycode, k.keysym, 0,
                QString(), autoRepeat);
    e.setTimestamp(timeMs);
    QCoreApplication::sendEvent(target, &e);
}

// The event list as (kind, value) pairs.
std::vector<std::pair<uint32_t, uint32_t>> Listed(CMacroDlg* page) {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    TreeModel& m = page->Events().Model();
    for (TreeItem i : m.Children(kTreeRoot)) out.emplace_back(m.Node(i)->kind, m.Node(i)->data);
    return out;
}

using Listing = std::vector<std::pair<uint32_t, uint32_t>>;
constexpr uint32_t P = kEventPress, R = kEventRelease, T = kEventPause;

// The item of the macro tree with `text` below `parent`, or none.
TreeItem Named(CMacroDlg* page, const std::string& text, TreeItem parent = kTreeRoot) {
    TreeModel& m = page->Library().Tree();
    for (TreeItem i : m.Children(parent))
        if (m.ItemText(i) == text) return i;
    return kTreeNone;
}

std::vector<MacroEvent> StoredEvents(const MacroRecord& r) {
    std::vector<MacroEvent> out;
    for (const MacroEvent& e : r.Events) {
        if (e.wKey == 0 && e.dwDelay == 0) break;
        out.push_back(e);
    }
    return out;
}

QByteArray FileBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

MacroRecord MacroWith(const char* name, uint32_t id, std::vector<MacroEvent> events) {
    MacroRecord r{};
    r.dwMagicNumber = MacroMagic;
    r.dwID = id;
    r.wLoopCount = 1;
    r.bAutoDelay = 1;
    SetMacroName(r, name);
    for (size_t i = 0; i < events.size(); ++i) r.Events[i] = events[i];
    return r;
}

} // namespace

class MacroPageTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;
    CVorlaDlg* dlg = nullptr;

    CMacroDlg* OpenPage(const std::string& opt = "TrayIcon=2\n") {
        w = std::make_unique<MainWorld>(opt);
        dlg = w->Open();
        if (!dlg) return nullptr;
        dlg->OnNavigate(CVorlaDlg::kPageMacros);
        return dlg->MacroPage();
    }

    // Restarts the window on the same data folder (its start-up reads the library again).
    CMacroDlg* Reopen() {
        w->window.reset();
        MacroList().Clear();
        dlg = w->Open();
        if (!dlg) return nullptr;
        dlg->OnNavigate(CVorlaDlg::kPageMacros);
        return dlg->MacroPage();
    }

    // The texts of the message boxes shown (not the questions and inputs).
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const RecordedBox& b : w->dialogs.Boxes())
            if (b.kind == "message") out.push_back(b.text);
        return out;
    }

    // A new macro in the root through the page's new-macro button.
    TreeItem NewMacro(CMacroDlg* page, const std::string& name) {
        w->dialogs.Answer(name);
        Click(page->OperationButton(CMacroDlg::kOpNewMacro));
        return Named(page, name);
    }

    // The menu command `id` as the open menu reports it.
    void Choose(CMacroDlg* page, uint32_t id, uint32_t set) {
        QVERIFY(OpenMenuEx());
        page->Send(WM_MENU_COMMAND, WPARAM(id), LPARAM(set));
        QVERIFY(!OpenMenuEx());
    }

    // A right click on `item` of a tree (none: empty space), as the tree
    // makes it: the item under the pointer becomes the selection, then the
    // page hears of it.
    void RightClick(CMacroDlg* page, int treeId, TreeItem item) {
        CTreeCtrlEx* tree = treeId == CMacroDlg::kMacroTreeId ? page->MacroTree() : page->EventTree();
        tree->SelectItem(item);
        page->OnTreeRClick(treeId, item);
    }

    void SelectEvent(CMacroDlg* page, int index) {
        TreeModel& m = page->Events().Model();
        m.Select(m.Children(kTreeRoot).at(size_t(index)));
    }

private slots:
    void init() { KeyCapture::ResetSharedState(); }
    void cleanup() {
        DestroyMenuEx();
        w.reset();
    }

    void pageLayoutFromTheLayoutKeys() {
        CMacroDlg* page = OpenPage("TrayIcon=2\nMacro_Opt_X=600\nrcKeyList=330,80,500,390\n");
        QVERIFY(page);
        QVERIFY(page->isVisible());
        QCOMPARE(page->MacroTree()->geometry(), RectLTRB(84, 76, 287, 395));
        QCOMPARE(page->EventTree()->geometry(), RectLTRB(330, 80, 500, 390));
        QCOMPARE(page->RecordButton()->geometry().topLeft(), QPoint(600, 80));
        QCOMPARE(page->AutoDelayBox()->geometry().topLeft(), QPoint(600, 135));
        QCOMPARE(page->Radio(1)->geometry().topLeft(), QPoint(600, 162));
        QCOMPARE(page->Radio(2)->geometry().topLeft(), QPoint(600, 190));
        QCOMPARE(page->Radio(0)->geometry().topLeft(), QPoint(600, 218));
        QCOMPARE(page->CountBox()->geometry(), RectLTRB(626, 241, 706, 263));
        QCOMPARE(page->InsertButton()->geometry(), RectLTRB(600, 313, 793, 340));
        QCOMPARE(page->SaveButton()->geometry(), RectLTRB(600, 373, 748, 402));
        QVERIFY(!page->SaveButton()->isVisible());
        // Operation buttons: two under each tree, 15 pixels below it, each
        // half of the picture.
        QCOMPARE(page->OperationButton(CMacroDlg::kOpNewMacro)->geometry(), RectLTRB(84, 410, 133, 438));
        QCOMPARE(page->OperationButton(CMacroDlg::kOpDelete)->geometry(), RectLTRB(133, 410, 182, 438));
        QCOMPARE(page->OperationButton(CMacroDlg::kOpEditEvent)->geometry(), RectLTRB(330, 405, 379, 433));
        QCOMPARE(page->RecordButton()->Text(), QString::fromStdString(Text("tc_macro_start")));
    }

    void libraryIsInTheTreeFromStartUp() {
        CMacroDlg* page = OpenPage();
        QVERIFY(page);
        int error = 0;
        MacroRecord top1 = MacroWith("Top", 0x010101, {{0x41, 1, 0}});
        MacroRecord inner = MacroWith("Inner", 0x020202, {{0x42, 1, 0}});
        QVERIFY(WriteMacroFile(w->Data() + "Mac/Top.mck", top1, error));
        QVERIFY(WriteMacroFile(w->Data() + "Mac/Games/Inner.mck", inner, error));
        page = Reopen();
        QVERIFY(page);
        // Filled when the page was made, before anyone looked at it.
        const TreeItem top = Named(page, "Top"), games = Named(page, "Games");
        QVERIFY(top && games);
        QVERIFY(Named(page, "Inner", games));
        QCOMPARE(MacroList().Count(), size_t(2));
        QCOMPARE(page->Library().RecordOf(top)->dwID, 0x010101u);
    }

    void recordEditRepeatAndSave() {
        CMacroDlg* page = OpenPage();
        QVERIFY(page);
        const TreeItem item = NewMacro(page, "Combo");
        QVERIFY(item);
        QCOMPARE(page->Library().Tree().Selected(), item);
        QVERIFY(page->SaveButton()->isVisible());
        QVERIFY(page->AutoDelayBox()->Checked()); // a new macro records its pauses

        Click(page->RecordButton());
        QVERIFY(page->Recording());
        QCOMPARE(page->RecordButton()->Text(), QString::fromStdString(Text("tc_macro_stop")));
        QVERIFY(page->RecordButton()->Checked());
        // Keys are taken wherever the focus is inside the window: here the
        // main window itself and the macro tree.
        QWidget* tree = page->MacroTree()->viewport();
        SendKey(dlg, kCtrlL, true, 1000);
        SendKey(tree, kCtrlR, true, 1100);
        SendKey(tree, kA, true, 1200);
        SendKey(tree, kA, true, 1230, true); // the keyboard repeats a held key
        SendKey(tree, kA, true, 1260);       // a second press without release
        SendKey(tree, kA, false, 1500);
        SendKey(dlg, kCtrlR, false, 41600); // 40 s later
        SendKey(dlg, kCtrlL, false, 41700);
        QCOMPARE(Listed(page), (Listing{{P, 17}, {T, 100}, {P, 163}, {T, 100}, {P, 0x41}, {T, 300}, {R, 0x41},
                                        {T, kMaxPauseMs}, {R, 163}, {T, 100}, {R, 17}}));
        // Nothing else happens while recording.
        Click(dlg->NaviButton(CVorlaDlg::kPageKeys));
        Click(dlg->ApplyButton());
        Click(page->Radio(1));
        QCOMPARE(Messages(), std::vector<std::string>(3, Text("tc_macro_msg17")));
        QCOMPARE(dlg->CurrentPage(), int(CVorlaDlg::kPageMacros));
        QVERIFY(page->Radio(0)->Checked());
        w->dialogs.Clear();

        Click(page->RecordButton());
        QVERIFY(!page->Recording());
        QCOMPARE(page->RecordButton()->Text(), QString::fromStdString(Text("tc_macro_start")));
        QVERIFY(page->SaveButton()->isVisible());

        // Edit the 300 ms pause, choose "repeat while held", save.
        SelectEvent(page, 5);
        w->dialogs.Answer("250");
        page->OnTreeDblClk(CMacroDlg::kEventListId, page->Events().Model().Selected());
        QCOMPARE(Listed(page)[5], std::make_pair(T, 250u));
        Click(page->Radio(1));
        QVERIFY(!page->CountBox()->isVisible());
        Click(page->SaveButton());
        QVERIFY(!page->SaveButton()->isVisible());
        QCOMPARE(w->Boxes(), std::string("[number|] ") + Text("tc_macro_msg12") + "\n");

        MacroRecord saved{};
        int error = 0;
        QCOMPARE(ReadMacroFile(w->Data() + "Mac/Combo.mck", 0x7F, saved, error), MacroFileResult::Ok);
        QCOMPARE(MacroName(saved), std::string("Combo"));
        QCOMPARE(saved.dwLoopMode, 2u);
        QCOMPARE(int(saved.bAutoDelay), 1);
        const std::vector<MacroEvent> expected{{17, 1, 100}, {163, 1, 100}, {0x41, 1, 250}, {0x41, 0, kMaxPauseMs},
                                               {163, 0, 100}, {17, 0, 0}};
        const std::vector<MacroEvent> got = StoredEvents(saved);
        QCOMPARE(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].wKey, expected[i].wKey);
            QCOMPARE(got[i].wDown, expected[i].wDown);
            QCOMPARE(got[i].dwDelay, expected[i].dwDelay);
        }
        // The next start shows it as saved.
        page = Reopen();
        const TreeItem again = Named(page, "Combo");
        QVERIFY(again);
        page->Library().Tree().Select(again);
        page->OnTreeClick(CMacroDlg::kMacroTreeId, again);
        QCOMPARE(Listed(page).size(), size_t(11));
        QVERIFY(page->Radio(1)->Checked());
    }

    void recordedMacroBoundToAButtonReachesTheMouse() {
        CMacroDlg* page = OpenPage();
        QVERIFY(page);
        QVERIFY(NewMacro(page, "Burst"));
        Click(page->AutoDelayBox()); // off: no pauses
        Click(page->RecordButton());
        QWidget* target = page->EventTree()->viewport();
        SendKey(target, kB, true, 10);
        SendKey(target, kB, false, 20);
        SendKey(target, kShiftR, true, 30);
        SendKey(target, kShiftR, false, 40);
        Click(page->RecordButton());
        Click(page->SaveButton());
        QCOMPARE(Listed(page), (Listing{{P, 0x42}, {R, 0x42}, {P, 161}, {R, 161}}));
        const MacroRecord* record = page->SelectedRecord();
        QVERIFY(record);
        const uint32_t id = record->dwID;

        // The button page's macro function offers the same library.
        Click(dlg->NaviButton(CVorlaDlg::kPageKeys));
        CKeyDlg* keys = dlg->KeyPage();
        WhenModal<CPickMacroDlg>([](CPickMacroDlg* d) {
            CTreeCtrlEx& tree = *d->Tree();
            const std::vector<TreeItem> items = tree.Model().Children(kTreeRoot);
            QCOMPARE(items.size(), size_t(1));
            QCOMPARE(tree.ItemText(items[0]), std::string("Burst"));
            tree.SelectItem(items[0]);
            d->OnOk();
        });
        keys->OnKeyButton(4);
        keys->Send(WM_MENU_COMMAND, WPARAM(kFunMacro), LPARAM(4));
        ProfileFile* p = keys->Profile();
        QCOMPARE(p->Keys[0][4].dwMacroID, id);
        Click(dlg->ApplyButton());
        QCOMPARE(Messages(), std::vector<std::string>());

        // Its word names a buffer, and the buffer holds the encoded macro.
        const std::vector<uint8_t> matrix = w->vm->Bytes("matrix");
        const size_t at = size_t(1025 + 4 * (p->Keys[0][4].nMatrixIndex - 1));
        QVERIFY(at + 3 < matrix.size());
        const int buffer = (matrix[at + 1] >> 4) & 0xF;
        QVERIFY(buffer >= 1 && buffer <= 8);
        uint8_t expected[128] = {};
        StMacro_To_HdMacro(*MacroList().FindById(id), expected);
        QVERIFY(std::equal(expected, expected + 128, matrix.begin() + (buffer - 1) * 128));

        // Deleting the macro gives the button its default back.
        Click(dlg->NaviButton(CVorlaDlg::kPageMacros));
        page->Library().Tree().Select(Named(page, "Burst"));
        w->dialogs.Answer("yes");
        Click(page->OperationButton(CMacroDlg::kOpDelete));
        QVERIFY(!QFile::exists(QString::fromStdString(w->Data() + "Mac/Burst.mck")));
        QCOMPARE(p->Keys[0][4].dwFunID, Catalogue().defaults[0][4].dwFunID);
        QCOMPARE(keys->KeyButton(4)->Text(), QString::fromStdString(AssignmentText(p->Keys[0][4])));
    }

    void recorderLimits() {
        CMacroDlg* page = OpenPage("TrayIcon=2\nMacProtocol=1\n");
        QVERIFY(page);
        QVERIFY(NewMacro(page, "Long"));
        Click(page->AutoDelayBox());
        Click(page->RecordButton());
        // 62 key items reach the device size of 128: every further call
        // says the macro is full, up to the 90th; later calls are dropped.
        for (int i = 0; i < 100; ++i) page->TakeKey(uint8_t(0x41 + i % 2), (i / 2) % 2 != 0, 1000);
        QCOMPARE(Listed(page).size(), size_t(62));
        QCOMPARE(Messages(), std::vector<std::string>(90 - 62, Text("tc_macro_msg18")));
        Click(page->RecordButton());
        // No macro selected: recording does not start.
        w->dialogs.Clear();
        page->Library().Tree().Select(kTreeNone);
        Click(page->RecordButton());
        QVERIFY(!page->Recording());
        QCOMPARE(Messages(), std::vector<std::string>{Text("tc_macro_msg1")});
    }

    void repeatCountRules() {
        CMacroDlg* page = OpenPage();
        QVERIFY(page);
        QVERIFY(NewMacro(page, "Count"));
        QLineEdit* count = page->CountBox();
        QVERIFY(count->isVisible());
        testsupport::Retype(count, "70000");
        QCOMPARE(count->text(), QString("1"));
        QCOMPARE(Messages(), std::vector<std::string>{"Loop Count = 1 ~ 65535"});
        testsupport::Retype(count, "12");
        Click(page->SaveButton());
        MacroRecord saved{};
        int error = 0;
        QCOMPARE(ReadMacroFile(w->Data() + "Mac/Count.mck", 0x7F, saved, error), MacroFileResult::Ok);
        QCOMPARE(int(saved.wLoopCount), 12);
        QCOMPARE(saved.dwLoopMode, 0u);
        // Radio 3 hides the box; radio 1 brings it back with 1.
        Click(page->Radio(2));
        QVERIFY(!count->isVisible());
        QCOMPARE(page->LoopMode(), 1u);
        Click(page->Radio(0));
        QVERIFY(count->isVisible());
        QCOMPARE(count->text(), QString("1"));
        // Another macro drops the unsaved change; coming back shows the stored 12.
        QVERIFY(NewMacro(page, "Other"));
        const TreeItem first = Named(page, "Count");
        page->Library().Tree().Select(first);
        page->OnTreeClick(CMacroDlg::kMacroTreeId, first);
        QCOMPARE(count->text(), QString("12"));
        QVERIFY(!page->SaveButton()->isVisible());
    }

    void insertMenuAndEventEditing() {
        CMacroDlg* page = OpenPage();
        QVERIFY(page);
        QVERIFY(NewMacro(page, "Edited"));
        Click(page->InsertButton());
        QWidget* menu = OpenMenuEx();
        QVERIFY(menu);
        QCOMPARE(menu->width(), page->InsertButton()->width() - 3);
        // Key press, key release, pause and the five clicks of MacroHasMsKey 31.
        QCOMPARE(InsertMenuItems(Config().MacroHasMsKey).size(), size_t(8));
        // A key press through the capture box.
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            SendKey(d->Edit(), kA, true, 5);
            SendKey(d->Edit(), kA, false, 6);
            d->OkButton()->click();
        });
        Choose(page, InsertItemId(kInsertPress), kInsertMenuSet);
        QCOMPARE(Listed(page), (Listing{{P, 0x41}}));
        // A left click before the selected event: press, 50 ms, release (the
        // new macro's stored auto-delay is on).
        SelectEvent(page, 0);
        Click(page->InsertButton());
        Choose(page, InsertItemId(0xF0), kInsertMenuSet);
        QCOMPARE(Listed(page), (Listing{{P, 0xF0}, {T, 50}, {R, 0xF0}, {P, 0x41}}));
        // A 5 ms pause appended becomes MinDelay.
        page->Events().Model().Select(kTreeNone);
        w->dialogs.Answer("5");
        Click(page->InsertButton());
        Choose(page, InsertItemId(kInsertPause), kInsertMenuSet);
        QCOMPARE(Listed(page).back(), std::make_pair(T, 10u));
        // The event menu on an item: edit and delete; nothing on empty space.
        RightClick(page, CMacroDlg::kEventListId, kTreeNone);
        QVERIFY(!OpenMenuEx());
        SelectEvent(page, 1);
        RightClick(page, CMacroDlg::kEventListId, page->Events().Model().Selected());
        Choose(page, kMenuDeleteEvent, kEventMenuSet);
        QCOMPARE(Listed(page), (Listing{{P, 0xF0}, {R, 0xF0}, {P, 0x41}, {T, 10}}));
        // Editing a key keeps its kind.
        SelectEvent(page, 2);
        WhenModal<CMsgDlg>([](CMsgDlg* d) {
            SendKey(d->Edit(), kB, true, 7);
            SendKey(d->Edit(), kB, false, 8);
            d->OkButton()->click();
        });
        Click(page->OperationButton(CMacroDlg::kOpEditEvent));
        QCOMPARE(Listed(page)[2], std::make_pair(P, 0x42u));
        Click(page->SaveButton());
        MacroRecord saved{};
        int error = 0;
        QCOMPARE(ReadMacroFile(w->Data() + "Mac/Edited.mck", 0x7F, saved, error), MacroFileResult::Ok);
        const std::vector<MacroEvent> got = StoredEvents(saved);
        QCOMPARE(got.size(), size_t(3));
        QCOMPARE(got[0].wKey, uint16_t(0xF0));
        QCOMPARE(got[2].wKey, uint16_t(0x42));
        QCOMPARE(got[2].dwDelay, 10u);
        // No event selected: editing says so.
        w->dialogs.Clear();
        page->Events().Model().Select(kTreeNone);
        Click(page->OperationButton(CMacroDlg::kOpEditEvent));
        QCOMPARE(Messages(), std::vector<std::string>{Text("tc_macro_msg1")});
    }

    void libraryOperationsThroughTheMenus() {
        CMacroDlg* page = OpenPage();
        QVERIFY(page);
        CTreeCtrlEx* tree = page->MacroTree();
        // A real right click on empty space opens the menu with folders (MacroDir 1).
        const QPoint empty(20, tree->viewport()->height() - 10);
        SendMouse(tree->viewport(), QEvent::MouseButtonPress, empty, Qt::RightButton);
        SendMouse(tree->viewport(), QEvent::MouseButtonRelease, empty, Qt::RightButton);
        QVERIFY(OpenMenuEx());
        // Row 1 of set 0x313: new folder.
        w->dialogs.Answer("Games");
        ClickMenuRow(1);
        MainWorld::Pump();
        const TreeItem games = Named(page, "Games");
        QVERIFY(games);
        // A macro inside the folder, saved into its folder on disk.
        RightClick(page, CMacroDlg::kMacroTreeId, games);
        w->dialogs.Answer("Inner");
        Choose(page, kMenuNewMacro, 0x337);
        QVERIFY(Named(page, "Inner", games));
        Click(page->SaveButton());
        QVERIFY(QFile::exists(QString::fromStdString(w->Data() + "Mac/Games/Inner.mck")));
        // Invalid and taken names are refused.
        w->dialogs.Clear();
        RightClick(page, CMacroDlg::kMacroTreeId, Named(page, "Inner", games));
        w->dialogs.Answer("in-ner");
        Choose(page, kMenuRename, 0x2C);
        RightClick(page, CMacroDlg::kMacroTreeId, kTreeNone);
        w->dialogs.Answer("GAMES");
        Choose(page, kMenuNewFolder, 0x313);
        QCOMPARE(Messages(), (std::vector<std::string>{"Invalid file name.", Text("tc_macro_msg8")}));
        // Rename moves the file.
        RightClick(page, CMacroDlg::kMacroTreeId, Named(page, "Inner", games));
        w->dialogs.Answer("Renamed");
        Choose(page, kMenuRename, 0x2C);
        QVERIFY(QFile::exists(QString::fromStdString(w->Data() + "Mac/Games/Renamed.mck")));
        QVERIFY(!QFile::exists(QString::fromStdString(w->Data() + "Mac/Games/Inner.mck")));
        // Export the macro, import it again at the top level under the file's name.
        const std::string exported = w->Path("Shared.mck");
        RightClick(page, CMacroDlg::kMacroTreeId, Named(page, "Renamed", games));
        w->dialogs.Answer(exported);
        Choose(page, kMenuExportMacro, 0x2C);
        QCOMPARE(FileBytes(exported), FileBytes(w->Data() + "Mac/Games/Renamed.mck"));
        RightClick(page, CMacroDlg::kMacroTreeId, kTreeNone);
        w->dialogs.Answer(exported);
        Choose(page, kMenuImportMacro, 0x313);
        const TreeItem shared = Named(page, "Shared");
        QVERIFY(shared);
        QVERIFY(QFile::exists(QString::fromStdString(w->Data() + "Mac/Shared.mck")));
        QVERIFY(page->Library().RecordOf(shared)->dwID != page->Library().RecordOf(Named(page, "Renamed", games))->dwID);
        // Delete the folder (asked first): its files go and its macros leave the list.
        const size_t before = MacroList().Count();
        RightClick(page, CMacroDlg::kMacroTreeId, games);
        w->dialogs.Answer("yes");
        Choose(page, kMenuDelete, 0x337);
        QVERIFY(!Named(page, "Games"));
        QVERIFY(!QFile::exists(QString::fromStdString(w->Data() + "Mac/Games")));
        QCOMPARE(MacroList().Count(), before - 1);
        // While recording the tree's menu is refused.
        page->Library().Tree().Select(shared);
        Click(page->RecordButton());
        w->dialogs.Clear();
        RightClick(page, CMacroDlg::kEventListId, kTreeNone);
        QCOMPARE(Messages(), std::vector<std::string>{Text("tc_macro_msg17")});
        QVERIFY(!OpenMenuEx());
        Click(page->RecordButton());
    }

    void profileFileNeverReplacesALibraryMacro() {
        CMacroDlg* page = OpenPage();
        QVERIFY(page);
        // The library holds Reload; a profile file carries another macro of that name.
        int error = 0;
        const std::string libraryFile = w->Data() + "Mac/Reload.mck";
        MacroRecord library = MacroWith("Reload", 0x0A0A0A, {{0x52, 1, 10}, {0x52, 0, 0}});
        QVERIFY(WriteMacroFile(libraryFile, library, error));
        ProfileFile* current = dlg->CurrentProfile();
        ProfileFile carried = *current;
        MacroList().Add(MacroWith("Reload", 0x0B0B0B, {{0x41, 1, 20}, {0x41, 0, 0}}));
        carried.Keys[0][3].dwFunID = kFunMacro;
        carried.Keys[0][3].dwMacroID = 0x0B0B0B;
        const std::string cjg = w->Path("carried.cjg");
        QVERIFY(WriteProfileFile(cjg, carried, error));
        const QByteArray before = FileBytes(libraryFile);

        page = Reopen();
        QVERIFY(page);
        QVERIFY(Named(page, "Reload"));
        w->dialogs.Answer(cjg);
        dlg->OnImportProfile();
        // The library file is untouched; the imported macro took a free name
        // and the button plays it.
        QCOMPARE(FileBytes(libraryFile), before);
        const TreeItem imported = Named(page, "Reload (2)");
        QVERIFY(imported);
        const MacroRecord* record = page->Library().RecordOf(imported);
        QVERIFY(record);
        QCOMPARE(dlg->CurrentProfile()->Keys[0][3].dwMacroID, record->dwID);
        QCOMPARE(StoredEvents(*record).front().wKey, uint16_t(0x41));
        QVERIFY(QFile::exists(QString::fromStdString(w->Data() + "Mac/Reload (2).mck")));
    }
};

QTEST_MAIN(MacroPageTest)
#include "macro_page_test.moc"
