// A program's session with the five profiles of a data folder: opening them
// (the lock, the read, the repair of an unreadable file), the edits
// (rename, switch the current profile, restore defaults, import and export
// a profile file, one setting by its words), the merge with what another
// program saved, the save, and Apply (its checks and the write). The main
// window, vorlactl and every later caller go through here; each step comes
// back as a Step (done, refused with the message and why, or a question).
//
// The caller decides only how to wait and how to ask: it hands in how the
// data folder's lock is taken (the window waits for it off its thread) and
// answers questions itself, or takes their defaults where nobody can be
// asked.
#pragma once

#include "app/DataFolderLock.h"
#include "macro/ExportTarget.h"
#include "platform/Message.h"
#include "platform/SystemMouse.h"
#include "profile/CjgFile.h"
#include "profile/ProfileList.h"
#include "profile/ProfileSync.h"
#include "profile/StateFiles.h"
#include "session/ProfileSettings.h"
#include "session/SessionStep.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorla {

class CUSBDriver;
class MacroLibrary;

// The answers given so far to the questions of a merge.
struct SyncAnswers {
    bool askUser = true;        // false: every question takes its default
    std::map<int, bool> taken;  // ProfileChanged, by profile: yes = take the other program's version
    int replaced = -1;          // ProfilesReplaced: 1 yes (save ours over them), 0 no, -1 not asked yet

    // Records the answer to `question`.
    void Answer(const Step& question, bool yes);
};

// What a merge did to the profiles held.
struct SyncResult {
    bool currentChanged = false; // the current profile's content, or which profile is current, changed
    bool listChanged = false;    // any profile or the current choice changed
    bool saveOwn = false;        // this program's profiles must be saved over a replacement
};

class ProfileSession {
public:
    using LockTaker = std::function<std::unique_ptr<DataFolderLock>(const std::string& dataFolder, int waitMs)>;

    // `dataFolder` ends in '/'. `takeLock` takes the data folder's lock
    // (the default waits on this thread).
    explicit ProfileSession(std::string dataFolder, int lockWaitMs = kDataFolderLockWaitMs,
                            LockTaker takeLock = nullptr);
    ~ProfileSession();
    ProfileSession(const ProfileSession&) = delete;
    ProfileSession& operator=(const ProfileSession&) = delete;

    const std::string& DataFolder() const { return m_data; }

    // --- Open -------------------------------------------------------------
    // Reads pro.dct and curid.dct: the stored profiles, or five new ones
    // when none can be read. `change`: this program will save, so an
    // unreadable pro.dct is moved aside at once (pro.dct.bad). Refused when
    // a state file is there but cannot be opened now (nothing may be saved
    // or applied then). Done's text is what the user is told once about an
    // unreadable file (empty when there is nothing to tell).
    Step Open(bool change);
    const StoredProfiles& Stored() const { return m_stored; }

    // Takes the lock and keeps it until Release() (a read-change-save that
    // runs start to end, like a command). Refused when it cannot be had.
    Step Hold();
    void Release();

    ProfileList& List() { return m_list; }
    const ProfileList& List() const { return m_list; }
    ProfileFile* Current() const { return m_list.current; }
    int CurrentIndex() const { return m_list.PositionOf(m_list.current) - 1; }
    ProfileFile* At(int index) const;

    // --- Edits ------------------------------------------------------------
    // Each of these is saved at once (a failed save is their Refused).
    Step Rename(int index, const std::string& text);
    Step SelectCurrent(int index);
    Step Import(const std::string& file, int index, MacroLibrary& library);

    // The defaults of profile `index` (of the current sensor), kept in
    // memory; the next write to the mouse restores its lighting and starts
    // at the default DPI level (the default level is made current now).
    Step RestoreDefaults(int index);

    // Writes profile `index` with its macros to `file`. Never over the data
    // folder's state files, a folder, a device or a read-only file; an
    // existing file only with `replace`. `leftOut` receives the macro
    // buttons a profile file cannot hold.
    Step Export(const std::string& file, int index, bool replace, std::vector<LeftOutMacro>* leftOut = nullptr);

    // One setting by its words ("dpi 2 1600"; "current"), in memory.
    Step Set(int index, const std::vector<std::string>& words, SettingEffects& effects);

    // --- Merge and save ---------------------------------------------------
    // Takes in what another program saved since this session read or saved
    // (ProfileSync's rules). Asks (Question) for each profile both changed,
    // and when the file was replaced while this session holds the only good
    // copy; take the step again with the answer. Done when nothing is left
    // to ask (also when the files cannot be read now).
    Step Sync(const SyncAnswers& answers, SyncResult* result = nullptr);

    // Saves under the lock, after taking in (unasked) what was saved since:
    // the profiles too when `profiles`, else only which one is current.
    // Refused (lock busy, the files cannot be written) with the message.
    Step Save(bool profiles = true);

    // --- Apply ------------------------------------------------------------
    // Whether Apply may write now: the mouse open (unless the product
    // writes without one) and alone.
    Step CheckApply(bool mouseOpen, int miceConnected) const;

    // A DPI level was switched off by a change just made: the mouse's
    // current level moves on when it was that one (as on the DPI page).
    void DpiLevelSwitchedOff(int level) const;

    // Writes `profile` to the mouse and the desktop its mouse settings (any
    // thread; `progress` gets the write's progress messages). Refused with
    // the product's failure text. `desktopFailed` gets what the user is told
    // about mouse settings the desktop did not take (empty when it took
    // them all; they do not fail the write).
    static Step Write(ProfileFile& profile, HWND progress, CUSBDriver& driver, std::string* desktopFailed = nullptr);

    // Whether the base the session merges against is on disk.
    BaseKind Kind() const { return m_baseKind; }

private:
    Step SaveNow(bool profiles);
    std::unique_ptr<DataFolderLock> TakeLock();
    bool TakeProfile(size_t i, const ProfileFile& theirs);
    bool TakeCurrent(uint32_t id);

    std::string m_data;
    int m_lockWaitMs;
    LockTaker m_takeLock;
    std::unique_ptr<DataFolderLock> m_held;
    ProfileList m_list;
    StoredProfiles m_stored;
    ProfileState m_base;
    BaseKind m_baseKind = BaseKind::Unsaved;
    bool m_saveOwn = false; // this session's profiles were kept over a replacement: the next save writes them
};

// The mouse settings the desktop did not take, as the user is told.
std::string DesktopFailedMessage(const std::vector<SystemMouseParam>& failed, const int32_t (&values)[5]);

} // namespace vorla
