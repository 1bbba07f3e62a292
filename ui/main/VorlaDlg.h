// CVorlaDlg, the main window: the skinned frame with its page buttons,
// profile buttons and the restore, apply and cancel buttons; it owns the
// device link, the five profiles, the four pages, the fading popup and the
// tray icon, follows the mouse being plugged in and out and dispatches the
// program's posted messages.
#pragma once

#include "app/DataFolderLock.h"
#include "device/HidLibrary.h"
#include "device/USBDriver.h"
#include "focus/FocusSettle.h"
#include "focus/SwitchingRole.h"
#include "platform/FocusWatcher.h"
#include "platform/DeviceNotifier.h"
#include "platform/SingleInstance.h"
#include "profile/ProfileList.h"
#include "profile/ProfileSync.h"
#include "session/ProfileSession.h"
#include "ui/window/MessageMap.h"
#include "ui/skin/SkinImage.h"
#include "ui/window/WindowDrag.h"
#include "ui/main/ApplyWriter.h"
#include "ui/main/TrayIcon.h"

#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QEventLoop;
class QFileSystemWatcher;

class QKeyEvent;

namespace vorla {

class CAdvDlg;
class CFlashDlg;
class AssignmentDialogs;
class CKeyDlg;
class CMacroDlg;
class CNotifyDlg;
class CPngBtn;
class CSupportDlg;
class MacroLibrary;

struct VorlaDlgOptions {
    // The HID access library: a file name (the program's folder first) or a path.
    std::string hidLibrary = kHidLibraryFile;
    // vorla --tray: start hidden in the notification area (with TrayIcon 1
    // or 3). Where there is none, the window waits `trayWaitMs` for one (a
    // session starts its panel and its programs at once), then shows.
    bool startInTray = false;
    int trayWaitMs = 5000;
    // How long a save waits for another program's hold on the data folder.
    int lockWaitMs = kDataFolderLockWaitMs;
};

class CVorlaDlg : public QDialog, public MessageWindow<CVorlaDlg> {
    Q_OBJECT
    VORLA_DECLARE_MESSAGE_MAP(CVorlaDlg)
public:
    static constexpr int kPageKeys = 1, kPageMacros = 2, kPageDpi = 3, kPageSupport = 4;
    static constexpr int kArrivalTries = kArrivalSearches;
    static constexpr unsigned kArrivalPauseMs = vorla::kArrivalPauseMs;
    static constexpr int kProfileNameChars = 19;
    static constexpr int kLockBoxDelayMs = 150; // a lock taken sooner shows no box
    static constexpr const char* kLoadSkinsFailed = "Load skins failed.";
    static constexpr const char* kError889 = "error 889";
    static constexpr const char* kRestoreFailed = "Update settings failed";

    explicit CVorlaDlg(VorlaDlgOptions options = VorlaDlgOptions());
    ~CVorlaDlg() override;

    // The window's initialisation, then the modal loop until WM_CLOSE.
    int exec() override;
    void OnInitDialog();

    // While the visible flag is clear, every attempt to show the window is
    // turned into nothing, so it stays hidden.
    void setVisible(bool visible) override;
    // Ends the modal loop and runs the destruction steps.
    void done(int result) override;

    // --- Posted messages ---
    LRESULT OnTrayNotify(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceEvent(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusChanged(WPARAM wParam, LPARAM lParam);

    // --- Commands ---
    void OnNavigate(int page);
    void OnCloseButton(); // close and cancel
    void OnMinimize();
    void OnRestore();
    void OnApply();
    void OnSelectProfile(int index);
    void OnExportProfile();
    void OnImportProfile();
    void OnRenameProfile();
    void OnHomePage();
    void OpenProfileMenu();
    // Shows the window; a hidden one reads the profile list from the state
    // files first, unless `buildList` is false (the list was just read).
    void ShowMainWindow(bool buildList = true);
    void Exit();
    void OnWelcomeTimer();

    // --- State, for the application object and for checks ---
    bool VisibleFlag() const { return m_visibleFlag; }
    bool Closed() const { return m_closed; }
    bool Writing() const { return m_writing; }
    int CurrentIndex() const { return m_session->CurrentIndex(); }
    int CurrentPage() const { return m_currentPage; }
    const ProfileList& Profiles() const { return m_session->List(); }
    ProfileFile* CurrentProfile() const { return m_session->Current(); }
    ProfileSession& Session() { return *m_session; }
    CUSBDriver& Driver() { return m_driver; }
    MacroLibrary* Library() const { return m_library.get(); }
    CNotifyDlg* Popup() const { return m_popup; }
    CTrayIcon& Tray() { return m_tray; }
    QMenu* TrayMenu() const { return m_trayMenu; }
    CFlashDlg* Welcome() const { return m_welcome; }
    bool WelcomeTimerActive() const { return m_welcomeTimer.isActive(); }
    // Started with --tray, with a tray icon the configuration asks for.
    bool StartsInTray() const;
    // Searches for the mouse after arrivals since the window started.
    int ArrivalSearches() const { return m_arrivalSearches; }
    CKeyDlg* KeyPage() const { return m_keyDlg; }
    // The pages other than the button page are made when first shown or
    // needed: these make one at once if need be (and bring it to what the
    // window shows); nothing once the window is destroyed, and no macro page
    // before the library is read (start-up step 12).
    CMacroDlg* MacroPage();
    CAdvDlg* DpiPage();
    CSupportDlg* SupportPage();
    QWidget* Page(int page);
    CPngBtn* NaviButton(int page) const { return page >= 1 && page <= 4 ? m_navi[page - 1] : nullptr; }
    CPngBtn* ProfileButton(int index) const { return index >= 0 && index < 5 ? m_proBtn[index] : nullptr; }
    CPngBtn* ApplyButton() const { return m_apply; }
    CPngBtn* RestoreButton() const { return m_restore; }
    CPngBtn* CancelButton() const { return m_cancel; }
    CPngBtn* CloseButton() const { return m_closeBtn; }
    CPngBtn* MinButton() const { return m_minBtn; }
    CPngBtn* ImportButton() const { return m_importBtn; }
    CPngBtn* ExportButton() const { return m_exportBtn; }
    CPngBtn* HomePageButton() const { return m_homeBtn; }
    // The profile caption as a control: it opens the profile menu (export,
    // import, rename) for the keyboard and a screen reader; null when the
    // caption opens no menu.
    CPngBtn* ProfileTitleButton() const { return m_profileTitleBtn; }
    // Following the program in front: whether this window switches the
    // profiles for it, and else why not (another program holds the role, no
    // watcher on this desktop), as the log says it.
    bool FollowsFront() const { return m_focusWatcher != nullptr; }
    const std::string& FollowDisabled() const { return m_followDisabled; }
    QRect ProfileTitleRect() const;
    QRect VersionRect() const;

protected:
    bool Dispatch(const Message& msg, LRESULT& result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    // Whether a key that presses (Space, Enter) goes to `w`: a control with the focus.
    bool TakesPressKeys(const QWidget* w) const;
    // Ctrl+Tab and Alt+digit; true when the key was the window's.
    bool KeyboardCommand(const QKeyEvent& key);
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // While the macro recorder runs, says so (tc_macro_msg17) and returns
    // true: the window's commands wait until recording stops.
    bool RefusedWhileRecording();
    bool BuildControls();
    // The window's background as the controls and the shape take it.
    static SkinRequest MainPicture();
    void BuildPages();
    // Marks `level` on the DPI page (now, or once the page is made).
    void ShowDpiLevel(int level);
    // The window's icon from the pictures of its file (the built-in icon
    // when there are none).
    void LoadWindowIcon(std::vector<QImage> frames);
    bool ClosingAtStart(const std::string& message, bool skinned);
    // After discovery found no mouse: when a node of the mouse was refused
    // for lack of access rights, says which and how to fix it.
    void ReportAccessDenied();
    void BuildProfileList();
    void SelectProfile(int index);
    void RefreshProfileButtons();
    void RefreshPages();
    // The one path for "the current sensor changed" (start-up, arrival with
    // another sensor): lays the pages out anew and shows the profile again.
    void SensorChanged();
    // Saves the profiles (with `profiles`) and the current id, merged with
    // what another program saved since (for a profile both changed the user
    // is asked, with `ask`), under the data folder's lock; a failure is told.
    bool SaveState(bool profiles = true, bool ask = true);
    // The data folder's lock, waited for on a worker thread: this thread
    // goes on handling events meanwhile (the window repaints), and a
    // progress box says what it waits for once the wait takes a moment.
    std::unique_ptr<DataFolderLock> LockDataFolder(const std::string& folder, int waitMs);
    // The session's way to the lock: LockDataFolder, with the window's
    // messages held back meanwhile and run afterwards.
    std::unique_ptr<DataFolderLock> LockForSession(const std::string& folder, int waitMs);
    // Takes in what another program saved since the window last read or
    // wrote the state files (the session's merge; its questions asked in
    // boxes when `ask`). True when the window keeps its profiles over a
    // replacement: they must be saved.
    bool SyncWithDisk(bool ask);
    // A session step's refusal in a box (nothing for Done and Invalid).
    void Tell(const Step& step);
    void WatchStateFiles();
    void OnStateFilesChanged();
    ProfileList& List() { return m_session->List(); }
    // An arrival starts (or starts again) the arrival timer: the search runs
    // when the notices have stopped for a moment, so a burst of arrivals and
    // removals is one search, and the window thread never sleeps for it.
    void OnDeviceArrival();
    // One search of the arrival timer; again later (at most kArrivalTries
    // times) while the mouse is not there yet.
    void OnArrivalTimer();
    void OnDeviceRemoval();
    void ShowTrayMenu();
    // --tray without a notification area yet: looks again until one is
    // there or the wait is over; then the window shows instead.
    void WaitForNotificationArea();
    void ReplayDeferred();
    void OnDestroy();
    // The program in front (VorlaDlgFollow.cpp): takes the switching role and
    // starts the watcher; a settled program's profile is switched to through
    // the session, or kept while the window is busy or the mouse is away.
    void StartFollowing();
    void StopFollowing();
    void OnSettleTimer();
    void FollowFront(const char* occasion);
    bool FollowBusy() const;

    VorlaDlgOptions m_options;
    CUSBDriver m_driver;
    std::unique_ptr<ProfileSession> m_session; // the profiles, as every program of the data folder keeps them
    QFileSystemWatcher* m_stateWatcher = nullptr;
    QTimer m_syncTimer;
    std::unique_ptr<MacroLibrary> m_library;
    std::unique_ptr<AssignmentDialogs> m_assignmentDialogs;
    std::unique_ptr<DeviceNotifier> m_notifier;
    InstanceWindow m_instance;
    CTrayIcon m_tray;
    ApplyWriter m_writer;

    bool m_visibleFlag = false;
    bool m_initialised = false;
    bool m_destroyed = false;
    int m_dpiLevel = -1; // the level the DPI page marks (kept before the page is made)
    bool m_closed = false;
    bool m_writing = false;
    int m_currentPage = 0;

    QImage m_background; // the main picture (drawn over ClrMask when that is set)
    QIcon m_icon;
    CPngBtn* m_minBtn = nullptr;
    CPngBtn* m_closeBtn = nullptr;
    CPngBtn* m_navi[4] = {nullptr, nullptr, nullptr, nullptr};
    CPngBtn* m_restore = nullptr;
    CPngBtn* m_apply = nullptr;
    CPngBtn* m_cancel = nullptr;
    CPngBtn* m_proBtn[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    CPngBtn* m_importBtn = nullptr;
    CPngBtn* m_exportBtn = nullptr;
    CPngBtn* m_homeBtn = nullptr;
    CPngBtn* m_profileTitleBtn = nullptr;

    CKeyDlg* m_keyDlg = nullptr;
    CMacroDlg* m_macroDlg = nullptr;
    CAdvDlg* m_advDlg = nullptr;
    CSupportDlg* m_supportDlg = nullptr;
    CNotifyDlg* m_popup = nullptr;
    CFlashDlg* m_welcome = nullptr;
    QTimer m_welcomeTimer;
    QTimer m_trayWait;
    int m_trayWaitedMs = 0;
    QTimer m_arrivalTimer;
    int m_arrivalTries = 0;
    int m_arrivalSearches = 0;
    QPointer<QMenu> m_trayMenu;
    QEventLoop* m_loop = nullptr;
    WindowDrag m_drag;

    // Device notices, handed from the notifier's thread in the order of the
    // WM_DEVICECHANGE messages posted for them.
    std::mutex m_changesMutex;
    std::deque<DeviceChange> m_changes;
    // The program in front.
    std::unique_ptr<SwitchingRole> m_switchRole;
    std::unique_ptr<FocusWatcher> m_focusWatcher;
    std::string m_followDisabled;
    std::mutex m_focusMutex;
    std::deque<FocusedProgram> m_focusChanges;
    FocusSettle m_settle;
    QTimer m_settleTimer;
    QTimer m_keptTimer; // a switch kept while the window was busy is tried again
    FocusedProgram m_front;
    bool m_followKept = false;
    bool m_switching = false; // a switch runs (its lock wait and write handle events meanwhile)

    // Messages that arrived while a write ran, handled once it has ended.
    std::vector<Message> m_deferred;
};

} // namespace vorla
