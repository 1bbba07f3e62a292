// The main window's profiles: the list of five, selection, the profile
// buttons, restoring defaults, the profile menu with export, import and
// rename.
#include "ui/main/VorlaDlg.h"

#include "app/Log.h"
#include "start/Startup.h"
#include "app/TextTable.h"
#include "ui/skin/QtText.h"
#include "base/Utf.h"
#include "config/AppConfig.h"
#include "config/SensorCfg.h"
#include "device/DeviceState.h"
#include "device/WriteProfile.h"
#include "macro/MacroLibrary.h"
#include "platform/UserDialogs.h"
#include "profile/CjgFile.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"
#include "profile/StateFiles.h"
#include "resources/SkinFolder.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"

#include <algorithm>
#include <vector>

namespace vorla {

namespace {

enum ProfileMenuItem : uint32_t { kProfileMenuExport = 1, kProfileMenuImport = 2, kProfileMenuRename = 3 };
constexpr int kMenuItemHeight = 20;
constexpr uint32_t kProfileMenuTag = 0;

unsigned long HandleValue(const void* h) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)); }

} // namespace

void CVorlaDlg::BuildProfileList() {
    const AppConfig& c = Config();
    // The pages let go of the current profile first: it goes with the old
    // session, and a box below may repaint them before the new one is chosen.
    if (m_session) m_session->List().current = nullptr;
    RefreshPages();
    m_session = std::make_unique<ProfileSession>(
        DataFolder(), m_options.lockWaitMs,
        [this](const std::string& folder, int waitMs) { return LockForSession(folder, waitMs); });
    // 1, 2. Loaded profiles, or five new ones when there are none; never
    // more than five. An unreadable pro.dct is moved aside first, so the
    // next save cannot destroy it, and the user is told once. Also when
    // pro.dct is there but cannot be opened now: the window then shows new
    // profiles, and its saves merge with the file once it can be read
    // (nothing replaces it meanwhile).
    const Step opened = m_session->Open(true);
    if (!opened.text.empty()) Dialogs().SystemBox(opened.text, c.Title);
    ProfileList& list = List();
    // 3.
    if (list.Count() != size_t(kProfileCount)) Dialogs().SystemBox(kError889, c.Title);

    // 5. A profile list made for another sensor.
    if (m_session->Stored().loaded > 0) {
        const uint32_t proSensor = list.profiles[0]->dwSensorID;
        LogPrint("Switch sensor bAutoSwitch=%x, ProSensor=0x%x, CurSensor=0x%x, DevHandle=0x%lx", unsigned(c.AutoSw),
                 proSensor, unsigned(c.Sensor), HandleValue(m_driver.m_hDevice));
        if (c.AutoSw != 0 && proSensor != uint32_t(c.Sensor)) {
            if (m_driver.IsOpen()) {
                for (auto& p : list.profiles) ResetProfileForSensor(*p);
            } else {
                set_cur_sensor(proSensor);
            }
        }
    }

    // 6. The pages were built for the configured sensor; discovery or the
    // stored profiles may have made another one current.
    SensorChanged();

    // 4, 7. The buttons, and the profile with the stored id (or the first).
    SelectProfile(std::max(0, m_session->CurrentIndex()));
    // Changes another program saves from here on are taken in as they come.
    WatchStateFiles();
}

void CVorlaDlg::OnSelectProfile(int index) {
    DestroyMenuEx();
    if (RefusedWhileRecording()) {
        RefreshProfileButtons(); // the pressed button stays the current one
        return;
    }
    SelectProfile(index);
    // Other programs (vorlactl's "current") follow the window's choice.
    SaveState(false);
}

void CVorlaDlg::SelectProfile(int index) {
    ProfileFile* p = index < kProfileCount ? m_session->At(index) : nullptr;
    if (!p) {
        RefreshProfileButtons();
        return;
    }
    List().current = p;
    RefreshPages();
    RefreshProfileButtons();
}

void CVorlaDlg::RefreshPages() {
    ProfileFile* current = m_session ? m_session->Current() : nullptr;
    if (m_keyDlg) m_keyDlg->PageFromProfile(current);
    if (m_advDlg) m_advDlg->SetUI(current);
}

void CVorlaDlg::RefreshProfileButtons() {
    for (int i = 0; i < kProfileCount; ++i) {
        CPngBtn* b = m_proBtn[i];
        if (!b) continue;
        const ProfileFile* p = m_session ? m_session->At(i) : nullptr;
        b->SetText(p ? QString::fromStdString(ProfileName(*p)) : QString());
        b->setAccessibleName(Q(Text("tc_a11y_profile")).arg(i + 1).arg(b->Text()));
        b->SetChecked(p && m_session->Current() == p);
    }
}


// ---------------------------------------------------------------------------
// Restore defaults

void CVorlaDlg::OnRestore() {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    if (!Dialogs().Question(Hwnd(), Text("tc_msg5"))) return;
    ProfileFile* profile = m_session->Current();
    if (!profile) return;
    m_session->RestoreDefaults(m_session->CurrentIndex());
    RefreshPages();
    RefreshProfileButtons();
    ShowDpiLevel(g_nCurDpiLevel);
    // Written without the progress dialog, on the write thread (the
    // desktop's tools never run on this one); this waits for it, handling
    // no input meanwhile, so no other write runs.
    m_writing = true;
    m_writer.Start(profile, nullptr, &m_driver, false);
    const bool written = m_writer.Wait();
    m_writing = false;
    if (!written) Dialogs().Message(Hwnd(), m_writer.Failure());
    SaveState();
    ReplayDeferred();
}

// ---------------------------------------------------------------------------
// The profile menu, export, import, rename

void CVorlaDlg::OpenProfileMenu() {
    if (RefusedWhileRecording()) return;
    std::vector<MenuExItem> items;
    items.push_back(MenuExItem{kMenuTopLevel, kProfileMenuExport, Text("tc_msg32")});
    items.push_back(MenuExItem{kMenuTopLevel, kProfileMenuImport, Text("tc_msg33")});
    if (!Text("tc_msg3").empty()) items.push_back(MenuExItem{kMenuTopLevel, kProfileMenuRename, Text("tc_msg3")});
    const QRect title = ProfileTitleRect();
    const int height = kMenuItemHeight * int(items.size());
    const int width = qMax(title.width(), 160);
    // Above the caption, which sits at the bottom of the window.
    const QPoint corner = mapToGlobal(QPoint(title.left(), title.top() - height));
    const UiTheme& t = Theme();
    CreateMenuEx(Hwnd(), kMenuItemHeight, width, corner, t.menuTxtNr, t.menuTxtOv, t.menuTxtDn, MenuImagePaths(),
                 kProfileMenuTag, t.menuBackground, items.data(), int(items.size()));
}

LRESULT CVorlaDlg::OnMenuCommand(WPARAM wParam, LPARAM) {
    DestroyMenuEx();
    switch (wParam) {
    case kProfileMenuExport: OnExportProfile(); break;
    case kProfileMenuImport: OnImportProfile(); break;
    case kProfileMenuRename: OnRenameProfile(); break;
    default: break;
    }
    return 0;
}

void CVorlaDlg::OnExportProfile() {
    if (RefusedWhileRecording()) return;
    if (!m_session->Current()) return;
    std::string path;
    if (!Dialogs().SaveFile(Hwnd(), kCjgFilter, "*.cjg", path)) return;
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cjg") != 0) path += ".cjg";
    // The file dialog asked before replacing a file.
    const Step step = m_session->Export(path, m_session->CurrentIndex(), true);
    if (!step.Ok()) LogPrint("Export profile: %s", step.why.c_str());
    Tell(step);
}

void CVorlaDlg::OnImportProfile() {
    if (RefusedWhileRecording()) return;
    if (!m_session->Current() || !m_library) return;
    std::string path;
    if (!Dialogs().OpenFile(Hwnd(), kCjgFilter, path)) return;
    SyncWithDisk(true);
    const Step step = m_session->Import(path, m_session->CurrentIndex(), *m_library);
    if (!step.Ok()) LogPrint("Import profile: %s", step.why.c_str());
    Tell(step);
    RefreshPages();
    RefreshProfileButtons();
}

void CVorlaDlg::OnRenameProfile() {
    if (RefusedWhileRecording()) return;
    if (!m_session->Current()) return;
    std::string name;
    if (!Dialogs().Input(Hwnd(), Text("tc_msg2"), name)) return;
    // What another program saved is taken in first, asking where both
    // changed a profile; the rename then saves.
    SyncWithDisk(true);
    const Step step = m_session->Rename(m_session->CurrentIndex(), name);
    RefreshProfileButtons();
    if (step.Ok()) WatchStateFiles();
    Tell(step);
}

} // namespace vorla
