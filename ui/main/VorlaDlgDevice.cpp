// The main window and the mouse: events the mouse sends (the popup),
// arrival and removal, and Apply with its progress dialog.
#include "ui/main/VorlaDlg.h"

#include "app/Log.h"
#include "start/Startup.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "config/SensorCfg.h"
#include "device/ApplyChecks.h"
#include "device/DeviceEvent.h"
#include "device/DeviceState.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileDefaults.h"
#include "profile/StateFiles.h"
#include "ui/controls/MenuEx.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"
#include "ui/main/MacroDlg.h"
#include "ui/main/MainMessages.h"
#include "ui/main/NotifyDlg.h"
#include "ui/main/ProgressDlg.h"

namespace vorla {

// ---------------------------------------------------------------------------
// Events from the mouse

LRESULT CVorlaDlg::OnDeviceEvent(WPARAM wParam, LPARAM) {
    const DeviceEventView view = OnDeviceBehavior(wParam, CurrentProfile(), pSensorCfg(), m_driver.IsOpen());
    if (view.ignored) return 0;
    if (view.showPopup && m_popup) {
        const std::string first = view.values.empty() ? std::string() : view.values[0];
        const std::string second = view.values.size() > 1 ? view.values[1] : std::string();
        m_popup->Show(view.title, first, second, view.caption);
    }
    if (view.switchToMode >= 0 && m_keyDlg) m_keyDlg->SelectMode(view.switchToMode);
    if (view.level >= 0) ShowDpiLevel(view.level);
    return 0;
}

// ---------------------------------------------------------------------------
// Arrival and removal

LRESULT CVorlaDlg::OnDeviceChange(WPARAM wParam, LPARAM) {
    DeviceChange change;
    {
        std::lock_guard<std::mutex> lock(m_changesMutex);
        if (m_changes.empty()) return 0;
        change = m_changes.front();
        m_changes.pop_front();
    }
    if (!NamesOurMouse(change.name, Config())) return 0;
    if (wParam == DBT_DEVICEARRIVAL) OnDeviceArrival();
    else if (wParam == DBT_DEVICEREMOVECOMPLETE) OnDeviceRemoval();
    return 0;
}

void CVorlaDlg::OnDeviceArrival() {
    LogPrint("Device IN");
    m_arrivalTries = 0;
    m_arrivalTimer.start();
}

void CVorlaDlg::OnArrivalTimer() {
    if (m_destroyed) return;
    // A write uses the device link: the search waits for it to end.
    if (m_writing) {
        m_arrivalTimer.start();
        return;
    }
    ++m_arrivalTries;
    ++m_arrivalSearches;
    const int found = m_driver.FindDev();
    if (found == 0 && m_arrivalTries < kArrivalTries) {
        m_arrivalTimer.start();
        return;
    }
    m_arrivalTries = 0;
    if (found == 0) ReportAccessDenied();
    if (found != 1) return;

    ProfileFile* current = CurrentProfile();
    if (current && current->dwSensorID != uint32_t(Config().Sensor)) {
        for (auto& p : List().profiles) ResetProfileForSensor(*p);
        SensorChanged();
    } else if (m_advDlg) {
        m_advDlg->ResetDpiSliders();
    }
    LogPrint("OnDeviceChange: g_nCurDpiLevel=0x%x, bShowPop=%x", unsigned(g_nCurDpiLevel.load()),
             unsigned(Config().Pop));
    if (g_nCurDpiLevel >= 0) ShowDpiLevel(g_nCurDpiLevel);
    // A switch for the program in front kept while the mouse was away.
    if (m_followKept) FollowFront("the mouse arrived; kept for");
}

void CVorlaDlg::SensorChanged() {
    LogPrint("Init UI Layout for 0x%x", unsigned(Config().Sensor));
    if (m_keyDlg) m_keyDlg->ApplySensorLayout(); // the default table and the function menu's DPI lists too
    if (m_advDlg) m_advDlg->ResetDpiSliders();
    RefreshPages();
}

void CVorlaDlg::OnDeviceRemoval() {
    LogPrint("Device OUT");
    // Gone again before it was searched for: the next arrival searches.
    m_arrivalTimer.stop();
    m_arrivalTries = 0;
    m_driver.ClearHandle();
    if (Config().TrayIcon == 1) {
        DestroyMenuEx();
        hide();
    } else {
        m_tray.ShowBalloon("Info", QString::fromStdString(Text("tc_msg15")));
    }
}

// ---------------------------------------------------------------------------
// Apply

void CVorlaDlg::OnApply() {
    DestroyMenuEx();
    if (m_writing) return;
    if (const Step check = m_session->CheckApply(m_driver.IsOpen(), m_driver.Count()); !check.Ok()) {
        Dialogs().Message(Hwnd(), check.text);
        return;
    }
    if (m_keyDlg) m_keyDlg->PageToProfile();
    if (m_advDlg) m_advDlg->GetUI();
    if (RefusedWhileRecording()) return;

    // The write runs on its own thread while the progress dialog is up; the
    // dialog cannot be closed before the write ends, and this waits for the
    // thread in any case, so a write never overlaps another.
    CProgressDlg progress(this);
    m_writing = true;
    progress.SetWriting(true);
    m_writer.Start(CurrentProfile(), progress.Hwnd(), &m_driver);
    progress.exec();
    m_writer.Wait();
    m_writing = false;

    // Saved whatever the write's result; a profile that could not be saved
    // is told even when the mouse took it.
    SaveState();
    ReplayDeferred();
}

} // namespace vorla
