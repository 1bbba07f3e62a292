/*
 * Carries out each profile operation on the data folder and returns its outcome as a Step. Open
 * reads the list and records m_base, the state later merges are measured against. Edits change the
 * in-memory list, and most of them then call Save. Save uses the lock kept by Hold or takes one,
 * and SaveNow first runs an unasked Sync so another program's saves are merged before anything is
 * written. Sync compares m_base, the list and the disk; it then asks, takes in the disk's copy or
 * keeps this one, and makes the disk the new base.
 */
#include "session/ProfileSession.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "platform/FileIo.h"
#include "base/Path.h"
#include "config/AppConfig.h"
#include "config/SensorCfg.h"
#include "device/ApplyChecks.h"
#include "device/DeviceAccess.h"
#include "device/DeviceState.h"
#include "device/WriteProfile.h"
#include "macro/ExportTarget.h"
#include "macro/MacroLibrary.h"
#include "performance/DpiLevels.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"
#include "resources/SystemMouseSettings.h"


namespace vorla {

namespace {

constexpr const char* kProfilesReplacedText =
    "The profiles file was replaced by other profiles while this window holds yours (the file could not be read "
    "before). Save this window's profiles over them? No takes the other profiles.";
constexpr const char* kProfileChangedText =
    "Profile \"%1\" was also changed by another program. Take that program's version? No keeps the changes made "
    "here; Apply saves them.";

// A text of the language file, or ours when it has none.
std::string TextOr(const char* key, const std::string& fallback) {
    // An empty language text counts as missing, so the built-in English text is used.
    const std::string& text = Text(key);
    return text.empty() ? fallback : text;
}

} // namespace

void SyncAnswers::Answer(const Step& question, bool yes) {
    // Only these two kinds are recorded; answers to any other Step change nothing. ProfileChanged
    // answers are keyed by the question's profile index.
    if (question.ask == Ask::ProfileChanged) taken[question.profile] = yes;
    else if (question.ask == Ask::ProfilesReplaced) replaced = yes ? 1 : 0;
}

ProfileSession::ProfileSession(std::string dataFolder, int lockWaitMs, LockTaker takeLock)
    : m_data(std::move(dataFolder)), m_lockWaitMs(lockWaitMs), m_takeLock(std::move(takeLock)) {}

ProfileSession::~ProfileSession() = default;

ProfileFile* ProfileSession::At(int index) const {
    // A negative or past-the-end index gives null. Each edit below turns that into "There is no
    // profile N." with N one-based.
    return index >= 0 && size_t(index) < m_list.Count() ? m_list.profiles[size_t(index)].get() : nullptr;
}

std::unique_ptr<DataFolderLock> ProfileSession::TakeLock() {
    // An injected taker wins; otherwise the lock is taken here, waiting up to m_lockWaitMs on this
    // thread.
    if (m_takeLock) return m_takeLock(m_data, m_lockWaitMs);
    return std::make_unique<DataFolderLock>(m_data, m_lockWaitMs);
}

Step ProfileSession::Hold() {
    // Calling Hold again while holding does nothing. Save reuses the kept lock instead of taking
    // its own until Release drops it.
    if (m_held) return Step::Done();
    std::unique_ptr<DataFolderLock> lock = TakeLock();
    if (!lock->Held()) return Step::Refused(lock->Failure(), lock->Failure());
    m_held = std::move(lock);
    return Step::Done();
}

void ProfileSession::Release() { m_held.reset(); }

// ---------------------------------------------------------------------------
// Open

Step ProfileSession::Open(bool change) {
    m_list.Clear();
    m_stored = BuildProfileList(m_list, m_data, change);
    m_baseKind = BaseKind::Saved;
    bool busy = false;
    // Any file that cannot be opened, or any failed state read, makes the freshly built list the
    // base. It is marked Unsaved so Sync knows nothing on disk matches it.
    if (!m_stored.cannotOpen.empty() || !ReadProfileState(m_data, m_base, &busy)) {
        m_base = StateOf(m_list);
        m_baseKind = BaseKind::Unsaved; // new profiles, not on disk yet
    }
    // The current id always comes from the list built here, replacing whatever id the state read
    // gave.
    m_base.currentId = m_list.current ? m_list.current->dwID : 0;
    // Held by another program: the profiles shown are new ones, and neither
    // they nor a change may stand in for what is there. A program that goes
    // on (the window) merges with the file once it can be read.
    if (!m_stored.cannotOpen.empty()) return Step::Refused(UnreadableProfilesMessage(m_stored), m_stored.cannotOpen);
    return Step::Done(UnreadableProfilesMessage(m_stored));
}

// ---------------------------------------------------------------------------
// Edits

Step ProfileSession::Rename(int index, const std::string& text) {
    ProfileFile* p = At(index);
    if (!p) return Step::Refused("There is no profile " + std::to_string(index + 1) + ".");
    std::string name;
    // FitProfileName may return Done with a text to show. That text is returned after a successful
    // save, and a failed save's Refused replaces it.
    Step fit = FitProfileName(text, name);
    if (!fit.Ok()) return fit;
    SetProfileName(*p, name);
    Step saved = Save(true);
    return saved.Ok() ? fit : saved;
}

Step ProfileSession::SelectCurrent(int index) {
    ProfileFile* p = At(index);
    if (!p) return Step::Refused("There is no profile " + std::to_string(index + 1) + ".");
    m_list.current = p;
    // Save(false) writes only which profile is current, not the profiles.
    return Save(false);
}

Step ProfileSession::Import(const std::string& file, int index, MacroLibrary& library) {
    ProfileFile* p = At(index);
    if (!p) return Step::Refused("There is no profile " + std::to_string(index + 1) + ".");
    // The library tree is filled and its last failure cleared first, so LastFileFailure below
    // reflects only this import.
    library.FillTree();
    library.ClearFileFailure();
    int error = 0;
    switch (ImportProfileFile(file, *p, library, &error)) {
    case CjgImportResult::Ok: break;
    case CjgImportResult::OpenFailed:
        return Step::Refused("Open macro file failed", "cannot open " + file + ": " + FileErrorText(error));
    case CjgImportResult::ReadFailed: return Step::Refused("Open profile failed.", file + " is empty");
    case CjgImportResult::NotAProfile: return Step::Refused("This is not a valid profile", file);
    case CjgImportResult::MacroRefused:
        return Step::Refused(library.LastFileFailure() ? library.LastFileFailure().Text() : std::string(),
                             library.LastFileFailure() ? library.LastFileFailure().Text() : std::string());
    }
    // A macro of the file that could not be written leaves the profile unsaved.
    if (library.LastFileFailure())
        return Step::Refused(library.LastFileFailure().Text(), library.LastFileFailure().Text());
    // The macros are in the library now: the profile that plays them is
    // saved with them.
    return Save(true);
}

Step ProfileSession::RestoreDefaults(int index) {
    ProfileFile* p = At(index);
    if (!p) return Step::Refused("There is no profile " + std::to_string(index + 1) + ".");
    ApplyProfileDefaults(*p, &m_list);
    // Nothing is saved here. The flag and the DPI level take effect on the next write to the
    // mouse, and the level falls back to 0 when no sensor configuration is loaded.
    g_bRestore = true;
    const SensorCfg* sensor = pSensorCfg();
    g_nCurDpiLevel = sensor ? sensor->nDefLevel : 0;
    return Step::Done();
}

Step ProfileSession::Export(const std::string& file, int index, bool replace, std::vector<LeftOutMacro>* leftOut) {
    const ProfileFile* p = At(index);
    if (!p) return Step::Refused("There is no profile " + std::to_string(index + 1) + ".");
    // A non-empty reason means the target is not allowed; it becomes the detail under a fixed
    // message.
    const std::string refused = RefuseExportTarget(file, m_data, replace);
    if (!refused.empty()) return Step::Refused("Create profile failed.", refused);
    int error = 0;
    if (!WriteProfileFile(file, *p, error, leftOut))
        return Step::Refused("Create profile failed.", "cannot write " + file + ": " + FileErrorText(error));
    return Step::Done();
}

Step ProfileSession::Set(int index, const std::vector<std::string>& words, SettingEffects& effects) {
    ProfileFile* p = At(index);
    if (!p) return Step::Refused("There is no profile " + std::to_string(index + 1) + ".");
    // "current" alone selects the profile in memory only, unlike SelectCurrent, which saves. All
    // other words go to SetProfileSetting.
    if (!words.empty() && words[0] == "current") {
        if (words.size() != 1) return Step::Invalid("current takes no value");
        m_list.current = p;
        return Step::Done();
    }
    return SetProfileSetting(*p, words, effects);
}

// ---------------------------------------------------------------------------
// Merge and save

bool ProfileSession::TakeProfile(size_t i, const ProfileFile& theirs) {
    // A disk slot past the end of the list is appended. An appended profile cannot already be
    // current, so the result is false.
    if (i >= m_list.Count()) {
        m_list.Add(theirs);
        return false;
    }
    *m_list.profiles[i] = theirs; // in place: whoever shows it keeps its pointer
    // True when the overwritten slot is the current profile, so the caller knows the shown content
    // changed.
    return m_list.profiles[i].get() == m_list.current;
}

bool ProfileSession::TakeCurrent(uint32_t id) {
    // Only a switch to a different profile counts. An id that is already current, or not found,
    // returns false and changes nothing.
    for (const auto& p : m_list.profiles)
        if (p->dwID == id && p.get() != m_list.current) {
            m_list.current = p.get();
            return true;
        }
    return false;
}

Step ProfileSession::Sync(const SyncAnswers& answers, SyncResult* result) {
    // The scratch result lets callers pass null. Either way the result is cleared first, so
    // nothing carries over from an earlier call.
    SyncResult scratch;
    SyncResult& r = result ? *result : scratch;
    r = SyncResult{};
    ProfileState disk;
    bool busy = false;
    const bool readable = ReadProfileState(m_data, disk, &busy);
    // Held by another program for a moment: nothing to judge now; the next
    // look or the next save looks again.
    if (busy) return Step::Done();
    const ProfileState mine = StateOf(m_list);
    // A busy file already returned above without touching m_base, so the next call simply compares
    // again. JudgeDisk gets null when the disk could not be read.
    switch (JudgeDisk(m_base, m_baseKind, readable ? &disk : nullptr, mine)) {
    case DiskVerdict::Nothing: return Step::Done();
    case DiskVerdict::Unreadable:
        // This session's profiles are the only good copy now; what comes
        // next on disk is not taken in unasked.
        if (m_baseKind == BaseKind::Saved && m_list.Count() > 0) {
            // Only a Saved base that has profiles becomes Lost, so the log line appears once.
            // Later unreadable looks keep Lost as it is.
            m_baseKind = BaseKind::Lost;
            LogPrint("The profiles on disk cannot be read; this program keeps its own");
        }
        return Step::Done();
    case DiskVerdict::Replaced: {
        // Asked where the user can answer; unasked, this program's copy is
        // kept (it was about to be saved anyway).
        if (answers.askUser && answers.replaced < 0)
            return Step::Question(Ask::ProfilesReplaced, TextOr("tc_profiles_replaced", kProfilesReplacedText), -1,
                                  true);
        // With nobody to ask, this program's copy is kept, the default the question text
        // describes.
        const bool keepMine = answers.askUser ? answers.replaced == 1 : true;
        LogPrint("The profiles on disk were replaced by another program: %s",
                 keepMine ? "this program's profiles are saved over them" : "the other program's profiles are taken");
        // Measured against the disk from now on: kept, every profile held
        // here is an edit of its own that the save writes.
        m_base = disk;
        m_baseKind = BaseKind::Saved;
        if (keepMine) {
            r.saveOwn = true;
            // The flag outlives this result, so even a later Save(false) that only switches the
            // current profile writes every profile.
            m_saveOwn = true; // whatever the next save is for
            return Step::Done();
        }
        // Taking theirs copies every disk slot in place or appends it, then follows the disk's
        // current id.
        for (size_t i = 0; i < disk.profiles.size(); ++i) r.currentChanged |= TakeProfile(i, disk.profiles[i]);
        r.currentChanged |= TakeCurrent(disk.currentId);
        r.listChanged = true;
        return Step::Done();
    }
    case DiskVerdict::Merge: break;
    }
    // Each slot is judged against the base; a slot changed on both sides needs an answer.
    const ProfileMerge merge = MergeProfiles(m_base, mine, disk);
    // Every question first, then the merge in one go.
    for (size_t i = 0; i < merge.changes.size() && i < disk.profiles.size(); ++i) {
        // One question per call: the first unanswered Both slot is returned, the caller records it
        // with Answer and calls Sync again, and the merge is recomputed. For example, with slots 1
        // and 3 changed on both sides, call one asks about 1, call two about 3, and call three
        // merges.
        if (merge.changes[i] != SlotChange::Both || !answers.askUser || answers.taken.count(int(i))) continue;
        const std::string name = i < m_list.Count() ? ProfileName(*m_list.profiles[i]) : std::string();
        return Step::Question(Ask::ProfileChanged,
                              FillPlaceholders(TextOr("tc_profile_changed", kProfileChangedText), {name}), int(i),
                              false);
    }
    bool anyTaken = false;
    for (size_t i = 0; i < merge.changes.size() && i < disk.profiles.size(); ++i) {
        SlotChange change = merge.changes[i];
        if (change == SlotChange::Both) {
            const auto answer = answers.taken.find(int(i));
            // A Both slot takes the disk's version only with a recorded yes while asking;
            // unanswered or unasked, it stays this program's.
            const bool theirs = answers.askUser && answer != answers.taken.end() && answer->second;
            LogPrint("Profile %d was changed here and by another program: %s", int(i) + 1,
                     theirs ? "the other program's version is taken" : "this program's version is kept");
            change = theirs ? SlotChange::Theirs : SlotChange::Mine;
        }
        if (change != SlotChange::Theirs) continue;
        anyTaken = true;
        r.currentChanged |= TakeProfile(i, disk.profiles[i]);
    }
    if (merge.currentFromDisk) r.currentChanged |= TakeCurrent(disk.currentId);
    // listChanged reports whether anything was taken from disk, not merely whether the disk
    // changed.
    r.listChanged = anyTaken || merge.currentFromDisk;
    // What the disk holds now is what the next change is measured against;
    // an edit kept here stays an edit, written by the next save.
    m_base = disk;
    m_baseKind = BaseKind::Saved;
    LogPrint("The profiles were changed by another program: %s", r.listChanged ? "taken in" : "kept");
    return Step::Done();
}

Step ProfileSession::Save(bool profiles) {
    // A kept lock is reused. Otherwise a lock is taken for this save alone and released when
    // `lock` leaves scope on return.
    if (m_held) return SaveNow(profiles);
    std::unique_ptr<DataFolderLock> lock = TakeLock();
    if (!lock->Held()) {
        LogPrint("Save: %s", lock->Failure().c_str());
        // With a timeout and a language text for it, the message names the folder and the wait in
        // whole seconds; 2500 ms shows as 2.
        if (lock->TimedOut() && !Text("tc_lock_busy").empty())
            return Step::Refused(FillPlaceholders(Text("tc_lock_busy"), {WithoutTrailingSlash(m_data),
                                                                          std::to_string(m_lockWaitMs / 1000)}),
                                 lock->Failure());
        return Step::Refused(TextOr("tc_msg11", "The file could not be saved.") + "\n" + lock->Failure(),
                             lock->Failure());
    }
    return SaveNow(profiles);
}

Step ProfileSession::SaveNow(bool profiles) {
    // A save that came since the last look: taken in without asking (this
    // program's own edits win).
    SyncResult sync;
    SyncAnswers unasked;
    unasked.askUser = false;
    // Unasked, this Sync never returns a question. Its result matters only through saveOwn.
    Sync(unasked, &sync);
    if (sync.saveOwn || m_saveOwn) profiles = true;
    // Unreadable stored files that Open recorded are set aside before anything is written.
    SetAsideUnreadableProfiles(m_stored, m_data);
    std::string why;
    // The profiles are written only when asked. The current id is written unless that write
    // failed, and `why` holds the failure.
    const bool ok = (!profiles || SaveProfiles(m_list, m_data, &why)) && SaveCurrentId(m_list, m_data, &why);
    if (!ok) {
        LogPrint("Save: %s", why.c_str());
        return Step::Refused(TextOr("tc_msg11", "The file could not be saved.") + "\n" + why, why);
    }
    // After a profile write, the written list becomes the base and any pending save-own is done. A
    // failed save returns above with the base unchanged, so the edits still count as this
    // program's on the next Sync.
    if (profiles) {
        m_base.profiles = StateOf(m_list).profiles;
        m_baseKind = BaseKind::Saved;
        m_saveOwn = false;
    }
    // The current id is written on every successful save, so the base follows it either way.
    m_base.currentId = m_list.current ? m_list.current->dwID : 0;
    return Step::Done();
}

// ---------------------------------------------------------------------------
// Apply

Step ProfileSession::CheckApply(bool mouseOpen, int miceConnected) const {
    // Device checks come first, so their refusal wins over a missing current profile.
    const ApplyRefusal refusal = RefuseApply(mouseOpen, miceConnected, Config());
    if (refusal != ApplyRefusal::None) return Step::Refused(Text(ApplyRefusalText(refusal)));
    if (!m_list.current) return Step::Refused("There is no profile to write.");
    return Step::Done();
}

void ProfileSession::DpiLevelSwitchedOff(int level) const {
    // A negative level or no current profile leaves g_nCurDpiLevel unchanged. Otherwise the new
    // level is worked out from the current profile's DPI rows.
    if (level < 0 || !m_list.current) return;
    const int levels = DpiLevelsInUse(pSensorCfg());
    g_nCurDpiLevel =
        CurrentAfterSwitchingOff(DpiRowsFromProfile(*m_list.current, levels), levels, level, g_nCurDpiLevel);
}

Step ProfileSession::Write(ProfileFile& profile, HWND progress, CUSBDriver& driver, std::string* desktopFailedText) {
    std::vector<SystemMouseParam> desktopFailed;
    const bool ok = WriteProfile(&profile, progress, &driver, WM_APPLY_PROGRESS, &desktopFailed);
    // The text is cleared first, so a reused string never keeps an earlier write's failures.
    if (desktopFailedText) desktopFailedText->clear();
    // Desktop failures are only reported; the Step depends on WriteProfile's return alone.
    if (!desktopFailed.empty()) {
        LogPrint("Apply: the desktop did not take %d mouse setting(s)", int(desktopFailed.size()));
        if (desktopFailedText) *desktopFailedText = DesktopFailedMessage(desktopFailed, profile.SystemMouse);
    }
    if (ok) return Step::Done();
    const std::string detail = WriteFailureDetail(driver);
    // When the driver gives a detail, it is added in parentheses on its own line and also serves
    // as the reason.
    return Step::Refused(TextOr("tc_error", kDefaultWriteError) + (detail.empty() ? "" : "\n(" + detail + ")"), detail);
}

// ---------------------------------------------------------------------------

std::string DesktopFailedMessage(const std::vector<SystemMouseParam>& failed, const int32_t (&values)[5]) {
    std::string names;
    for (SystemMouseParam p : failed) {
        // Only the wheel setting gets its profile value, so a -1 picks the page-per-notch label;
        // the other keys do not depend on the value.
        const SystemMouseValue v{p == SystemMouseParam::WheelScrollLines ? values[kWheelLines] : 0, 0, 0};
        const std::string& name = Text(SystemMouseParamTextKey(p, v));
        // Settings whose label text is empty are skipped; the rest are joined one per line into
        // %1.
        if (name.empty()) continue;
        names += (names.empty() ? "" : "\n") + name;
    }
    return FillPlaceholders(TextOr("tc_desktop_failed", "Your desktop did not take these mouse settings:\n%1"), {names});
}

} // namespace vorla
