/*
 * Reads and writes pro.dct, curid.dct and mac.dct in the data folder. BuildProfileList loads both
 * state files and separates a file that cannot be opened now, which is left alone, from one that
 * opens but gives no profile, which may be renamed by SetAsideUnreadableProfiles. It then adds
 * defaults and picks the current profile. Every writer clears stale temporaries and goes through
 * WriteFileAtomically.
 */
#include "profile/StateFiles.h"

#include "app/Log.h"
#include "base/Bytes.h"
#include "platform/FileIo.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "base/Path.h"
#include "platform/FileAccess.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace vorla {

namespace {

constexpr const char* kProDct = "pro.dct";

// A null `why` is allowed; the text is then dropped.
void SetWhy(std::string* why, const std::string& text) {
    if (why) *why = text;
}

// Why an existing pro.dct cannot be one this program wrote; "" when it can.
// A file that is there but cannot be opened now (held by another program, no
// access) is not judged: `openError` gets the reason and "" is returned.
std::string NotAProfileFile(const std::string& path, int& openError) {
    // Reads at most one byte past kProDctSize. That is enough to spot an oversized file: a
    // 20000-byte file arrives as 10741 bytes and is reported as too big. Only the size is judged,
    // so a 10740-byte file of any content passes.
    std::vector<uint8_t> bytes;
    int err = 0;
    openError = 0;
    if (!ReadFileBytes(path, bytes, kProDctSize + 1, err)) {
        // A busy or denied file returns "" with openError set. Callers must test openError before
        // taking an empty reason as a file fit to replace.
        if (!CannotOpenNow(err)) return FileErrorText(err);
        openError = err;
        return {};
    }
    if (bytes.size() > kProDctSize) return "it holds more than " + std::to_string(kProDctSize) + " bytes";
    if (bytes.size() < kProDctSize)
        return "it holds " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(kProDctSize);
    return {};
}

} // namespace

bool SaveProfiles(const ProfileList& list, const std::string& dataFolder, std::string* why) {
    const std::string path = dataFolder + kProDct;
    // The two state files are saved together: a read-only curid.dct keeps
    // pro.dct from being saved alone.
    const std::string idPath = dataFolder + "curid.dct";
    // Checked before anything is written, so a read-only curid.dct leaves both files untouched.
    if (PathEntryExists(idPath) && FileIsReadOnly(idPath)) {
        SetWhy(why, "cannot write " + idPath + ": " + FileErrorText(kErrorReadOnly) + "; nothing was saved");
        return false;
    }
    if (PathEntryExists(path)) {
        int openError = 0;
        const std::string reason = NotAProfileFile(path, openError);
        // openError comes first, because the reason is also "" when the file could not be opened.
        if (openError) {
            LogPrint("Save pro: %s cannot be opened now (%s); nothing is saved", path.c_str(),
                     FileErrorText(openError).c_str());
            SetWhy(why, "cannot open " + path + " now (" + FileErrorText(openError) +
                            "); nothing was saved, try again in a moment");
            return false;
        }
        if (!reason.empty()) {
            LogPrint("Save pro: %s is kept, it is not a profile file (%s)", path.c_str(), reason.c_str());
            SetWhy(why, path + " is not a profile file (" + reason + "); it is left as it is");
            return false;
        }
    }
    // Zero-filled, so every slot after the last one written has id 0, which LoadProfiles skips.
    std::vector<uint8_t> bytes(kProDctSize, 0);
    size_t slot = 0;
    for (const auto& p : list.profiles) {
        if (slot == size_t(kProfileCount)) break;
        // A profile with id 0 takes no slot, so later ones move up: ids 7, 0, 9 land in slots 0
        // and 1, and slots 2 to 4 stay zero.
        if (p->dwID == 0) continue;
        EncodeProfile(*p, bytes.data() + slot * kProfileRecordSize);
        ++slot;
    }
    int err = 0;
    RemoveStaleTemporaries(path);
    const WriteResult result = WriteFileAtomically(path, bytes.data(), bytes.size(), err);
    if (result == WriteResult::Ok) return true;
    LogPrint(result == WriteResult::CreateFailed ? "Save pro: CreateFile err=%d" : "Save pro: WriteFile err=%d", err);
    SetWhy(why, "cannot write " + path + ": " + FileErrorText(err));
    return false;
}

StoredProfiles BuildProfileList(ProfileList& list, const std::string& dataFolder, bool setAside) {
    StoredProfiles stored;
    int profilesError = 0, idError = 0;
    stored.loaded = LoadProfiles(list, dataFolder, &profilesError);
    stored.storedId = ReadCurrentId(dataFolder, &idError);
    const std::string path = dataFolder + kProDct;
    // A file that cannot be opened now is no bad file: nothing is judged,
    // moved or replaced, and the callers change nothing while it lasts.
    if (CannotOpenNow(profilesError))
        stored.cannotOpen = path + " cannot be opened now (" + FileErrorText(profilesError) + ")";
    else if (CannotOpenNow(idError))
        stored.cannotOpen = dataFolder + "curid.dct cannot be opened now (" + FileErrorText(idError) + ")";
    // Judged only when nothing loaded, nothing is busy and the file exists; a missing file is not
    // an unreadable one. A correctly sized file that loaded nothing had no slot with both a
    // non-zero id and the magic. If the file turns busy between the two reads, cannotOpen is set
    // and unreadable is cleared, so the set-aside call moves nothing.
    if (stored.loaded == 0 && stored.cannotOpen.empty() && PathEntryExists(path)) {
        int openError = 0;
        stored.unreadable = NotAProfileFile(path, openError);
        if (openError) {
            stored.cannotOpen = path + " cannot be opened now (" + FileErrorText(openError) + ")";
            stored.unreadable.clear();
        } else if (stored.unreadable.empty()) {
            stored.unreadable = "it holds no valid profile";
        }
        if (setAside) SetAsideUnreadableProfiles(stored, dataFolder);
    }
    // The stored profiles are used even without a current id (the first is
    // then current); new ones are made only when there are none, so the list
    // never holds more than five.
    if (stored.loaded == 0) AppendDefaultProfiles(list);
    // A stored id of 0, or one that no loaded profile has, falls back to the first profile.
    list.current = list.FindById(stored.storedId);
    if (!list.current && !list.profiles.empty()) list.current = list.profiles.front().get();
    return stored;
}

void SetAsideUnreadableProfiles(StoredProfiles& stored, const std::string& dataFolder) {
    // A file already kept is not moved twice, so a caller may call this again after
    // BuildProfileList.
    if (stored.unreadable.empty() || !stored.keptAs.empty()) return;
    const std::string path = dataFolder + kProDct;
    std::string target = path + ".bad";
    // Takes the first free name among pro.dct.bad, pro.dct.bad.2, .3 and so on; the search stops
    // at .bad.9999.
    for (int n = 2; PathEntryExists(target) && n < 10000; ++n) target = path + ".bad." + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(FsPath(path), FsPath(target), ec);
    // On failure keptAs stays empty, so a later call tries the move again.
    if (ec) {
        stored.moveError = ec.message();
        LogPrint("pro.dct cannot be read (%s); moving it to %s failed: %s", stored.unreadable.c_str(), target.c_str(),
                 stored.moveError.c_str());
    } else {
        // Drops the reason from an earlier failed try, so the message reports the move that
        // worked.
        stored.moveError.clear();
        stored.keptAs = target;
        LogPrint("pro.dct cannot be read (%s); kept as %s", stored.unreadable.c_str(), target.c_str());
    }
}

std::string UnreadableProfilesMessage(const StoredProfiles& stored) {
    // A busy file outranks an unreadable one: only the busy file is reported.
    if (!stored.cannotOpen.empty())
        return "The profiles cannot be read now: " + stored.cannotOpen +
               ". Nothing was changed; try again in a moment.";
    if (stored.unreadable.empty()) return {};
    std::string text = "The profiles in pro.dct cannot be read (" + stored.unreadable + ").";
    // The three endings follow the move: done, failed, or not yet tried.
    if (!stored.keptAs.empty())
        text += " The file is kept as " + stored.keptAs + "; five new profiles were made.";
    else if (!stored.moveError.empty())
        text += " Moving it aside failed (" + stored.moveError +
                "); five new profiles were made, and they are not saved while pro.dct is there.";
    else
        text += " These are five new profiles; the file is moved aside (pro.dct.bad) before profiles are saved.";
    return text;
}

int LoadProfiles(ProfileList& list, const std::string& dataFolder, int* error) {
    list.Clear();
    std::vector<uint8_t> bytes;
    int err = 0;
    if (error) *error = 0;
    // A file of the wrong size returns 0 with `error` still 0. This is how BuildProfileList tells
    // an unreadable file from one that cannot be opened.
    if (!ReadFileBytes(dataFolder + "pro.dct", bytes, kProDctSize + 1, err)) {
        LogPrint("Open pro file err=%d", err);
        if (error) *error = err;
        return 0;
    }
    if (bytes.size() != kProDctSize) return 0;
    int loaded = 0;
    for (size_t slot = 0; slot < size_t(kProfileCount); ++slot) {
        const ProfileFile p = DecodeProfile(bytes.data() + slot * kProfileRecordSize);
        // Empty or foreign slots are skipped and the gap closes, so a profile in slot 3 behind an
        // empty slot 2 becomes the list's third.
        if (p.dwID == 0 || p.dwMagic != ProfileMagic) continue;
        list.Add(p);
        ++loaded;
    }
    return loaded;
}

bool SaveCurrentId(const ProfileList& list, const std::string& dataFolder, std::string* why) {
    if (!list.current) {
        SetWhy(why, "there is no current profile");
        return false;
    }
    uint8_t bytes[kCurIdDctSize];
    StoreU32(bytes, list.current->dwID);
    int err = 0;
    RemoveStaleTemporaries(dataFolder + "curid.dct");
    if (WriteFileAtomically(dataFolder + "curid.dct", bytes, sizeof bytes, err) == WriteResult::Ok) return true;
    SetWhy(why, "cannot write " + dataFolder + "curid.dct: " + FileErrorText(err));
    return false;
}

uint32_t ReadCurrentId(const std::string& dataFolder, int* error) {
    std::vector<uint8_t> bytes;
    int err = 0;
    const bool read = ReadFileBytes(dataFolder + "curid.dct", bytes, kCurIdDctSize, err);
    if (error) *error = read ? 0 : err;
    // Fewer than four bytes, including an empty file, gives 0 with `error` left at 0.
    if (!read || bytes.size() < kCurIdDctSize) return 0;
    return LoadU32(bytes.data());
}

bool SaveMacroSnapshot(const std::string& dataFolder) {
    std::vector<uint8_t> bytes(kMacDctSize, 0);
    size_t slot = 0;
    for (const auto& r : MacroList()) {
        if (slot == kMacDctSlots) break;
        // A macro with id 0, or whose first event has key 0, takes no slot. After 2000 are written
        // the rest are dropped.
        if (r->dwID == 0 || r->Events[0].wKey == 0) continue;
        EncodeMacro(*r, bytes.data() + slot * kMacroRecordSize);
        ++slot;
    }
    int err = 0;
    RemoveStaleTemporaries(dataFolder + "mac.dct");
    switch (WriteFileAtomically(dataFolder + "mac.dct", bytes.data(), bytes.size(), err)) {
    case WriteResult::Ok: return true;
    case WriteResult::CreateFailed: LogPrint("Save macro: CreateFile err=%d", err); return false;
    case WriteResult::WriteFailed: LogPrint("Save macro: WriteFile err=%d", err); return false;
    }
    return false;
}

} // namespace vorla
