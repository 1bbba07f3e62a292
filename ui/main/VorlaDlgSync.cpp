// The main window and the other programs of its data folder. A watcher on
// pro.dct and curid.dct takes in what vorlactl (or a second program) saved
// while the window runs, and every save of the window merges with it under
// the data folder's lock: a profile only the other program changed takes
// its version, one only the window changed keeps the window's, and for one
// both changed the user chooses. Nothing is lost without the user knowing.
#include "ui/main/VorlaDlg.h"

#include "app/DataFolderLock.h"
#include "app/Log.h"
#include "start/Startup.h"
#include "app/TextTable.h"
#include "base/Path.h"
#include "config/AppConfig.h"
#include "device/DeviceAccess.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "ui/main/ProgressDlg.h"
#include "ui/skin/QtText.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace vorla {

namespace {

constexpr int kSyncDelayMs = 150; // a save renames over the file: wait for the dust to settle
constexpr const char* kProfilesReplacedText =
    "The profiles file was replaced by other profiles while this window holds yours (the file could not be read "
    "before). Save this window's profiles over them? No takes the other profiles.";
constexpr const char* kProfileChangedText =
    "Profile \"%1\" was also changed by another program. Take that program's version? No keeps the changes made "
    "here; Apply saves them.";

} // namespace

void CVorlaDlg::WatchStateFiles() {
    if (!m_stateWatcher) {
        m_stateWatcher = new QFileSystemWatcher(this);
        // The folder tells of files replaced by a rename, the files of writes in place.
        connect(m_stateWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_syncTimer.start(); });
        connect(m_stateWatcher, &QFileSystemWatcher::fileChanged, this, [this] { m_syncTimer.start(); });
        m_syncTimer.setSingleShot(true);
        m_syncTimer.setInterval(kSyncDelayMs);
        connect(&m_syncTimer, &QTimer::timeout, this, &CVorlaDlg::OnStateFilesChanged);
    }
    const QString folder = Q(WithoutTrailingSlash(DataFolder()));
    QStringList paths{folder};
    for (const char* file : {"pro.dct", "curid.dct"})
        if (QFileInfo::exists(folder + "/" + file)) paths << folder + "/" + file;
    for (const QString& path : paths)
        if (!m_stateWatcher->files().contains(path) && !m_stateWatcher->directories().contains(path))
            m_stateWatcher->addPath(path);
}

void CVorlaDlg::OnStateFilesChanged() {
    WatchStateFiles(); // a file replaced by a rename is a new file to watch
    // Not while a write runs or another box asks the user something: the
    // window looks again a moment later.
    QWidget* modal = QApplication::activeModalWidget();
    if (m_writing || (modal && modal != this)) {
        m_syncTimer.start();
        return;
    }
    // Profiles the window keeps over a replacement are saved at once.
    if (SyncWithDisk(true)) SaveState();
}

bool CVorlaDlg::TakeTheirs(const ProfileFile& mine) {
    const std::string& text = Text("tc_profile_changed");
    return Dialogs().Question(Hwnd(), FillPlaceholders(text.empty() ? kProfileChangedText : text, {ProfileName(mine)}));
}

bool CVorlaDlg::SyncWithDisk(bool ask) {
    ProfileState disk;
    bool busy = false;
    const bool readable = ReadProfileState(DataFolder(), disk, &busy);
    // Held by another program for a moment: nothing to judge now; the next
    // change of the files or the next save looks again.
    if (busy) return false;
    const ProfileState mine = StateOf(m_list);
    switch (JudgeDisk(m_base, m_baseKind, readable ? &disk : nullptr, mine)) {
    case DiskVerdict::Nothing: return false;
    case DiskVerdict::Unreadable:
        // The window's profiles are the only good copy now; what comes next
        // on disk is not taken in unasked.
        if (m_baseKind == BaseKind::Saved && m_list.Count() > 0) {
            m_baseKind = BaseKind::Lost;
            LogPrint("The profiles on disk cannot be read; this window keeps its own");
        }
        return false;
    case DiskVerdict::Replaced: return TakeReplacement(disk, ask);
    case DiskVerdict::Merge: break;
    }
    const ProfileMerge merge = MergeProfiles(m_base, mine, disk);
    bool shownChanged = false, anyTaken = false;
    for (size_t i = 0; i < merge.changes.size() && i < disk.profiles.size(); ++i) {
        SlotChange change = merge.changes[i];
        if (change == SlotChange::Both) {
            const bool theirs = ask && i < m_list.Count() && TakeTheirs(*m_list.profiles[i]);
            LogPrint("Profile %d was changed here and by another program: %s", int(i) + 1,
                     theirs ? "the other program's version is taken" : "this window's version is kept");
            change = theirs ? SlotChange::Theirs : SlotChange::Mine;
        }
        if (change != SlotChange::Theirs) continue;
        anyTaken = true;
        shownChanged |= TakeProfile(i, disk.profiles[i]);
    }
    if (merge.currentFromDisk) shownChanged |= TakeCurrent(disk.currentId);
    // What the disk holds now is what the next change is measured against;
    // an edit the window kept stays an edit, saved by the next save.
    m_base = disk;
    m_baseKind = BaseKind::Saved;
    LogPrint("The profiles were changed by another program: %s", anyTaken || merge.currentFromDisk ? "taken in" : "kept");
    if (shownChanged) RefreshPages();
    RefreshProfileButtons();
    return false;
}

bool CVorlaDlg::TakeProfile(size_t i, const ProfileFile& theirs) {
    if (i >= m_list.Count()) {
        m_list.Add(theirs);
        return false;
    }
    *m_list.profiles[i] = theirs; // in place: the pages keep their pointer
    return m_list.profiles[i].get() == m_list.current;
}

bool CVorlaDlg::TakeCurrent(uint32_t id) {
    for (size_t i = 0; i < m_list.Count(); ++i)
        if (m_list.profiles[i]->dwID == id && m_list.profiles[i].get() != m_list.current) {
            m_currentIndex = int(i);
            m_list.current = m_list.profiles[i].get();
            return true;
        }
    return false;
}

bool CVorlaDlg::TakeReplacement(const ProfileState& disk, bool ask) {
    // Asked only where the user can answer; a save that was not asked keeps
    // the window's copy (it was about to save it anyway).
    bool keepMine = true;
    if (ask) {
        const std::string& text = Text("tc_profiles_replaced");
        keepMine = Dialogs().Question(Hwnd(), text.empty() ? kProfilesReplacedText : text);
    }
    LogPrint("The profiles on disk were replaced by another program: %s",
             keepMine ? "this window's profiles are saved over them" : "the other program's profiles are taken");
    // Measured against the disk from now on: kept, every profile of the
    // window is an edit of its own that the save writes.
    m_base = disk;
    m_baseKind = BaseKind::Saved;
    if (keepMine) return true;
    bool shownChanged = false;
    for (size_t i = 0; i < disk.profiles.size(); ++i) shownChanged |= TakeProfile(i, disk.profiles[i]);
    shownChanged |= TakeCurrent(disk.currentId);
    if (shownChanged) RefreshPages();
    RefreshProfileButtons();
    return false;
}

std::unique_ptr<DataFolderLock> CVorlaDlg::LockDataFolder() {
    // Shared with the worker, which may outlive nothing here: it is joined
    // before this returns.
    struct Wait {
        std::atomic<bool> done{false};
        std::unique_ptr<DataFolderLock> lock;
        QPointer<QEventLoop> loop;
        QPointer<CProgressDlg> box;
    };
    auto wait = std::make_shared<Wait>();
    QEventLoop loop;
    wait->loop = &loop;
    // The lock belongs to the open file, not to the thread that took it:
    // this thread holds it from here on.
    std::thread worker([wait, folder = DataFolder(), waitMs = m_options.lockWaitMs] {
        wait->lock = std::make_unique<DataFolderLock>(folder, waitMs);
        wait->done = true;
        QMetaObject::invokeMethod(qApp, [wait] {
            if (wait->loop) wait->loop->quit();
            if (wait->box && wait->box->isVisible()) wait->box->done(QDialog::Accepted);
        }, Qt::QueuedConnection);
    });
    // A lock taken at once shows nothing; until then no input reaches the
    // window, which still repaints.
    QTimer::singleShot(kLockBoxDelayMs, &loop, &QEventLoop::quit);
    if (!wait->done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!wait->done) {
        LogPrint("Another program holds the data folder's lock: waiting up to %d ms", m_options.lockWaitMs);
        CProgressDlg box(this);
        if (box.Ready()) {
            const std::string& text = Text("tc_lock_wait");
            box.SetText(Q(text.empty() ? std::string("Waiting for another Vorla program...") : text));
            box.SetWriting(true); // it ends when the wait ends
            // The bar shows how much of the longest wait has passed.
            QElapsedTimer elapsed;
            elapsed.start();
            QTimer tick;
            tick.setInterval(100);
            const int waitMs = qMax(1, m_options.lockWaitMs);
            connect(&tick, &QTimer::timeout, &box, [&box, &elapsed, waitMs] {
                box.Send(WM_APPLY_PROGRESS, WPARAM(qMin<qint64>(100, elapsed.elapsed() * 100 / waitMs)), 0);
            });
            tick.start();
            wait->box = &box;
            if (!wait->done) box.exec();
            box.SetWriting(false);
        }
    }
    // Without the box's pictures the wait goes on in a plain event loop.
    while (!wait->done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(wait->lock);
}

bool CVorlaDlg::SaveState(bool profiles, bool ask) {
    // The window's copy, kept over profiles that replaced it, is saved
    // whatever this save was for.
    if (SyncWithDisk(ask)) profiles = true;
    std::string why;
    bool ok = false, busy = false;
    // Nothing touches the profiles or the device link while the lock is
    // waited for: messages wait (Dispatch), the watcher looks again later.
    const bool wasWriting = m_writing;
    m_writing = true;
    {
        const std::unique_ptr<DataFolderLock> lock = LockDataFolder();
        if (!lock->Held()) {
            why = lock->Failure();
            busy = lock->TimedOut();
        } else {
            // A save that came between the question and the lock: taken in
            // without asking again (the window's own edits win).
            if (SyncWithDisk(false)) profiles = true;
            ok = (!profiles || SaveProfiles(m_list, DataFolder(), &why)) && SaveCurrentId(m_list, DataFolder(), &why);
        }
    }
    m_writing = wasWriting;
    // What waited for the lock runs once this save has returned.
    if (!wasWriting && !m_deferred.empty())
        QMetaObject::invokeMethod(this, [this] { if (!m_writing) ReplayDeferred(); }, Qt::QueuedConnection);
    if (ok) {
        if (profiles) {
            m_base.profiles = StateOf(m_list).profiles;
            m_baseKind = BaseKind::Saved;
        }
        m_base.currentId = m_list.current ? m_list.current->dwID : 0;
        WatchStateFiles();
        return true;
    }
    LogPrint("SaveState: %s", why.c_str());
    std::string message;
    if (busy && !Text("tc_lock_busy").empty()) {
        message = FillPlaceholders(Text("tc_lock_busy"), {WithoutTrailingSlash(DataFolder()),
                                                          std::to_string(m_options.lockWaitMs / 1000)});
    } else {
        const std::string& text = Text("tc_msg11");
        message = (text.empty() ? std::string("The file could not be saved.") : text) + "\n" + why;
    }
    if (isVisible()) Dialogs().Message(Hwnd(), message);
    else Dialogs().SystemBox(message, Config().Title);
    return false;
}

} // namespace vorla
