// The main window and the other programs of its data folder. A watcher on
// pro.dct and curid.dct takes in what vorlactl (or a second program) saved
// while the window runs, and every save of the window merges with it under
// the data folder's lock: a profile only the other program changed takes
// its version, one only the window changed keeps the window's, and for one
// both changed the user chooses. Nothing is lost without the user knowing.
#include "ui/main/VorlaDlg.h"

#include "app/DataFolderLock.h"
#include "app/Log.h"
#include "app/Startup.h"
#include "app/TextTable.h"
#include "base/Path.h"
#include "config/AppConfig.h"
#include "device/DeviceAccess.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "ui/skin/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemWatcher>

namespace vorla {

namespace {

constexpr int kSyncDelayMs = 150; // a save renames over the file: wait for the dust to settle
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
    SyncWithDisk(true);
}

bool CVorlaDlg::TakeTheirs(const ProfileFile& mine) {
    const std::string& text = Text("tc_profile_changed");
    return Dialogs().Question(Hwnd(), FillPlaceholders(text.empty() ? kProfileChangedText : text, {ProfileName(mine)}));
}

void CVorlaDlg::SyncWithDisk(bool ask) {
    ProfileState disk;
    if (!ReadProfileState(DataFolder(), disk) || disk == m_base) return;
    const ProfileState mine = StateOf(m_list);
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
        if (i < m_list.Count()) {
            *m_list.profiles[i] = disk.profiles[i]; // in place: the pages keep their pointer
            shownChanged |= m_list.profiles[i].get() == m_list.current;
        } else {
            m_list.Add(disk.profiles[i]);
        }
    }
    if (merge.currentFromDisk) {
        for (size_t i = 0; i < m_list.Count(); ++i)
            if (m_list.profiles[i]->dwID == disk.currentId && m_list.profiles[i].get() != m_list.current) {
                m_currentIndex = int(i);
                m_list.current = m_list.profiles[i].get();
                shownChanged = true;
            }
    }
    // What the disk holds now is what the next change is measured against;
    // an edit the window kept stays an edit, saved by the next save.
    m_base = disk;
    LogPrint("The profiles were changed by another program: %s", anyTaken || merge.currentFromDisk ? "taken in" : "kept");
    if (shownChanged) RefreshPages();
    RefreshProfileButtons();
}

bool CVorlaDlg::SaveState(bool profiles, bool ask) {
    SyncWithDisk(ask);
    std::string why;
    bool ok = false;
    {
        DataFolderLock lock(DataFolder());
        if (!lock.Held()) {
            why = lock.Failure();
        } else {
            // A save that came between the question and the lock: taken in
            // without asking again (the window's own edits win).
            SyncWithDisk(false);
            ok = (!profiles || SaveProfiles(m_list, DataFolder(), &why)) && SaveCurrentId(m_list, DataFolder(), &why);
        }
    }
    if (ok) {
        if (profiles) m_base.profiles = StateOf(m_list).profiles;
        m_base.currentId = m_list.current ? m_list.current->dwID : 0;
        WatchStateFiles();
        return true;
    }
    LogPrint("SaveState: %s", why.c_str());
    const std::string& text = Text("tc_msg11");
    const std::string message = (text.empty() ? std::string("The file could not be saved.") : text) + "\n" + why;
    if (isVisible()) Dialogs().Message(Hwnd(), message);
    else Dialogs().SystemBox(message, Config().Title);
    return false;
}

} // namespace vorla
