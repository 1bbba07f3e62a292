// The main window's profiles: the list of five, selection, the profile
// buttons, restoring defaults, the profile menu with export, import and
// rename.
#include "ui/main/VorlaDlg.h"

#include "app/Log.h"
#include "start/Startup.h"
#include "app/TextTable.h"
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
    // 1, 2. Loaded profiles, or five new ones when there are none; never
    // more than five. An unreadable pro.dct is moved aside first, so the
    // next save cannot destroy it, and the user is told once.
    // The pages let go of the current profile first: it goes with the old
    // list, and a box below may repaint them before the new one is chosen.
    m_list.current = nullptr;
    RefreshPages();
    m_list.Clear();
    const StoredProfiles stored = vorla::BuildProfileList(m_list, DataFolder(), true);
    const int loaded = stored.loaded;
    const uint32_t storedId = stored.storedId;
    // Also when pro.dct is there but cannot be opened now: the window then
    // shows new profiles, and its saves merge with the file once it can be
    // read (nothing replaces it meanwhile).
    if (const std::string text = UnreadableProfilesMessage(stored); !text.empty()) Dialogs().SystemBox(text, c.Title);
    // 3.
    if (m_list.Count() != size_t(kProfileCount)) Dialogs().SystemBox(kError889, c.Title);

    // 5. A profile list made for another sensor.
    if (loaded > 0) {
        const uint32_t proSensor = m_list.profiles[0]->dwSensorID;
        LogPrint("Switch sensor bAutoSwitch=%x, ProSensor=0x%x, CurSensor=0x%x, DevHandle=0x%lx", unsigned(c.AutoSw),
                 proSensor, unsigned(c.Sensor), HandleValue(m_driver.m_hDevice));
        if (c.AutoSw != 0 && proSensor != uint32_t(c.Sensor)) {
            if (m_driver.IsOpen()) {
                for (auto& p : m_list.profiles) ResetProfileForSensor(*p);
            } else {
                set_cur_sensor(proSensor);
            }
        }
    }

    // 6. The pages were built for the configured sensor; discovery or the
    // stored profiles may have made another one current.
    SensorChanged();

    // 4, 7. The buttons, and the profile with the stored id (or the first).
    int index = 0;
    for (size_t i = 0; i < m_list.Count() && i < size_t(kProfileCount); ++i)
        if (m_list.profiles[i]->dwID == storedId) index = int(i);
    SelectProfile(index);
    // What the files hold now (what this window changed in memory, like a
    // sensor's defaults, stays its own change); the current profile as the
    // window took it. Changes another program saves from here on are taken
    // in as they come.
    m_baseKind = BaseKind::Saved;
    if (!ReadProfileState(DataFolder(), m_base)) {
        m_base = StateOf(m_list);
        m_baseKind = BaseKind::Unsaved; // new profiles, not on disk yet
    }
    m_base.currentId = m_list.current ? m_list.current->dwID : 0;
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
    if (index < 0 || size_t(index) >= m_list.Count() || index >= kProfileCount) {
        RefreshProfileButtons();
        return;
    }
    m_currentIndex = index;
    m_list.current = m_list.profiles[size_t(index)].get();
    RefreshPages();
    RefreshProfileButtons();
}

void CVorlaDlg::RefreshPages() {
    if (m_keyDlg) m_keyDlg->PageFromProfile(m_list.current);
    if (m_advDlg) m_advDlg->SetUI(m_list.current);
}

void CVorlaDlg::RefreshProfileButtons() {
    for (int i = 0; i < kProfileCount; ++i) {
        CPngBtn* b = m_proBtn[i];
        if (!b) continue;
        const bool has = size_t(i) < m_list.Count();
        b->SetText(has ? QString::fromStdString(ProfileName(*m_list.profiles[size_t(i)])) : QString());
        b->SetChecked(has && m_list.current == m_list.profiles[size_t(i)].get());
    }
}


// ---------------------------------------------------------------------------
// Restore defaults

void CVorlaDlg::OnRestore() {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    if (!Dialogs().Question(Hwnd(), Text("tc_msg5"))) return;
    ProfileFile* profile = m_list.current;
    if (!profile) return;
    g_bRestore = true;
    ApplyProfileDefaults(*profile, &m_list);
    RefreshPages();
    RefreshProfileButtons();
    const SensorCfg* sensor = pSensorCfg();
    g_nCurDpiLevel = sensor ? sensor->nDefLevel : 0;
    ShowDpiLevel(g_nCurDpiLevel);
    // Written without the progress dialog, on the write thread (the
    // desktop's tools never run on this one); this waits for it, handling
    // no input meanwhile, so no other write runs.
    m_writing = true;
    m_writer.Start(profile, nullptr, &m_driver, false);
    const bool written = m_writer.Wait();
    m_writing = false;
    if (!written) {
        const std::string& text = Text("tc_error");
        const std::string detail = WriteFailureDetail(m_driver);
        Dialogs().Message(Hwnd(), (text.empty() ? std::string(kRestoreFailed) : text) +
                                      (detail.empty() ? "" : "\n(" + detail + ")"));
    }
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
    if (m_list.current) ExportProfileWithDialog(Hwnd(), *m_list.current);
}

void CVorlaDlg::OnImportProfile() {
    if (RefusedWhileRecording()) return;
    if (!m_list.current || !m_library) return;
    if (!ImportProfileWithDialog(Hwnd(), *m_list.current, *m_library)) return;
    // Kept in memory only: the next apply or rename saves it.
    RefreshPages();
    RefreshProfileButtons();
}

void CVorlaDlg::OnRenameProfile() {
    if (RefusedWhileRecording()) return;
    if (!m_list.current) return;
    std::string name;
    if (!Dialogs().Input(Hwnd(), Text("tc_msg2"), name)) return;
    SetProfileName(*m_list.current, Utf8Left(name, kProfileNameChars));
    RefreshProfileButtons();
    SaveState();
}

} // namespace vorla
