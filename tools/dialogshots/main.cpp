// Renders the dialogs of the button page as a user sees them: the macro
// picker on a small library, the fire-key dialog with its key menu open, and
// the gun presets, and a message box with a long text, each cut to its
// window shape.
#include "app/TextTable.h"
#include "ui/dialogs/ChijiDlg.h"
#include "ui/dialogs/FirekeyDlg.h"
#include "ui/dialogs/MsgDlg.h"
#include "config/AppConfig.h"
#include "config/Configuration.h"
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "ui/dialogs/PickMacroDlg.h"
#include "platform/RecordingDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/controls/TreeCtrlImageEx.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace vorla;

namespace {

// Sends a synthetic mouse move with local and global positions and no buttons, so the control
// takes its hover look without a real pointer.
void Hover(QWidget* w, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// The window as the screen shows it: only the pixels its shape keeps.
QImage GrabWindow(QWidget& w) {
    // Lets the dialog be shown, so that show-time setup runs, without mapping a window on the
    // display.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    // Runs the pending events from show before grabbing, so the grab sees the dialog as shown.
    QCoreApplication::processEvents();
    const QImage img = w.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(img.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // With a mask, only the pixels the window's shape keeps are copied; the rest stay transparent.
    // With an empty mask the whole grab is copied.
    if (!w.mask().isEmpty()) p.setClipRegion(w.mask());
    p.drawImage(0, 0, img);
    return out;
}

bool Save(const QImage& image, const QString& path) {
    // A null image or a failed save is reported on stderr and yields false; the caller still goes
    // on to the other pictures.
    if (image.isNull() || !image.save(path)) {
        std::fprintf(stderr, "dialogshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("dialogshots: wrote %s\n", qPrintable(path));
    return true;
}

void WriteMacro(const std::string& path, uint32_t id) {
    MacroRecord r = NewMacroRecord("m");
    r.dwID = id;
    int error = 0;
    WriteMacroFile(path, r, error);
}

// Builds a throwaway library of six macro files under "Mac", with ids counting up from 0x010101.
// The temporary directory is removed when the function returns, after the grab.
QImage MacroPicker() {
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString() + "/Mac";
    const char* files[] = {"Shooters/Burst fire.mck", "Shooters/Quick reload.mck", "Shooters/Snipers/Hold breath.mck",
                           "Office/Copy and paste.mck", "Screenshot region.mck", "Type my e-mail address.mck"};
    uint32_t id = 0x010101;
    for (const char* f : files) WriteMacro(root + "/" + f, id++);
    CPickMacroDlg dlg(nullptr, root, true);
    CTreeCtrlEx* tree = dlg.Tree();
    TreeItem reload = kTreeNone;
    // Expands the folder whose text is "Shooters" and remembers the "Quick reload" item; if no
    // such item exists, reload stays kTreeNone.
    tree->WalkChildren(
        kTreeRoot,
        [&](TreeItem item, TreeNode&, const std::string& text) {
            if (text == "Shooters") tree->Model().SetExpanded(item, true);
            if (text == "Quick reload") reload = item;
            return 0;
        },
        true);
    tree->SelectItem(reload);
    return GrabWindow(dlg);
}

// The fire-key dialog; with `menu`, its key menu is open under the key
// button with the pointer on its third row.
QImage FireKey(bool menu) {
    KeyAssign current{};
    current.dwFunID = 0x080000A4;
    // Packs three fields into one value: 0xF0 from bit 16 up, 12 in bits 8–15 and 3 in the low
    // bits, which gives 0xF00C03.
    current.dwParameter = 0xF0 << 16 | 12 << 8 | 3;
    CFirekeyDlg dlg(nullptr, current);
    dlg.move(0, 0);
    QImage img = GrabWindow(dlg);
    if (!menu) return img;
    // Clicking the key button opens the menu. The popup's grab is painted onto the dialog image
    // one pixel below the button's bottom-left corner, and the menu is destroyed afterwards so no
    // popup is left open.
    dlg.KeyButton()->click();
    if (QWidget* popup = OpenMenuEx()) {
        Hover(popup, QPoint(20, 50));
        const QImage picture = popup->grab().toImage();
        QPainter p(&img);
        p.drawImage(dlg.KeyButton()->geometry().bottomLeft() + QPoint(0, 1), picture);
        DestroyMenuEx();
    }
    return img;
}

QImage GunPresets() {
    ProfileFile profile{};
    // Starts from the configured gun colours and then changes only entry 1.
    for (int g = 0; g < kGunCount; ++g) profile.GunColor[g] = Config().GunColor[g];
    profile.GunColor[1] = 0x00C89D00; // cyan-ish for the AKM
    KeyAssign current{};
    current.dwFunID = 0x080000C0;
    // 45 << 16 | 30 << 8 | 1 << 4 | 1 gives 0x2D1E11.
    current.dwParameter = 45 << 16 | 30 << 8 | 1 << 4 | 1;
    CChijiDlg dlg(nullptr, profile, current);
    CTreeCtrlImageEx* list = dlg.GunList();
    // Hovers the centre of the fifth top-level row (index 4), so the list has to hold at least
    // five rows.
    Hover(list->viewport(), list->ItemRect(list->Model().Children(kTreeRoot)[4]).center());
    return GrabWindow(dlg);
}

// A message longer than the box's picture has room for: the box grows.
QImage LongMessage() {
    const std::string& busy = Text("tc_lock_busy");
    QString text = QString::fromStdString(busy).replace("%1", "/home/user/.local/share/Vorla").replace("%2", "10");
    text += "\n\n" + QString::fromStdString(Text("tc_desktop_failed"))
                         .replace("%1", QString::fromStdString(Text("tc_adv_str1") + "\n" + Text("tc_adv_str2")));
    CMsgDlg dlg(nullptr, CMsgDlg::KindMessage, text);
    return GrabWindow(dlg);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString folder = VORLA_PRODUCT_DIR;
    // Takes out --app-folder and its value, so that exactly one argument, the output folder, must
    // remain.
    const int at = int(args.indexOf("--app-folder"));
    if (at >= 0 && at + 1 < args.size()) {
        folder = args[at + 1];
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: dialogshots [--app-folder DIR] OUT_DIR\n");
        return 2;
    }
    // Message boxes raised while loading or rendering are recorded instead of shown; they are
    // printed at the end and make the exit status 1.
    RecordingDialogs boxes; // a missing picture is named on stderr, not in a box
    SetDialogs(&boxes);
    SetSkinAppFolder(folder.toStdString());
    const std::string appFolder = SkinAppFolder();
    LoadTexts(appFolder + "text.xml");
    LoadConfiguration(appFolder);
    // Set after the configuration is loaded and before the theme is built from it, so the theme
    // and the dialogs built below see these values.
    Config().FW = 15;
    Config().FW15 = true;
    SetTheme(ThemeFromConfig(Config()));

    const QString out = args.first();
    // Each later Save is called before `&& ok` is evaluated, so every picture is attempted even
    // after an earlier failure.
    bool ok = Save(MacroPicker(), out + "/dialogs-macro-picker.png");
    ok = Save(FireKey(false), out + "/dialogs-fire-key.png") && ok;
    ok = Save(FireKey(true), out + "/dialogs-fire-key-menu.png") && ok;
    ok = Save(GunPresets(), out + "/dialogs-gun-presets.png") && ok;
    ok = Save(LongMessage(), out + "/dialogs-message-long.png") && ok;
    for (const RecordedBox& b : boxes.Boxes()) std::fprintf(stderr, "dialogshots: %s: %s\n", b.caption.c_str(), b.text.c_str());
    SetDialogs(nullptr);
    // Exits with 0 only if every picture was written and no box was recorded, and with 1
    // otherwise; a usage error has already returned 2.
    return ok && boxes.Boxes().empty() ? 0 : 1;
}
