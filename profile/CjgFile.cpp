/*
 * Writes and reads .cjg profile files. Building one encodes the profile record into a zeroed
 * buffer and then packs the macros that its macro buttons use from MacroList into the slots behind
 * it. Importing decodes the record and every slot, refuses the whole file if any needed macro name
 * is unusable, then adds each referenced macro to the library under a new id and points the button
 * at it. It undoes those additions if one fails, and only then replaces the current profile. The
 * dialog functions choose the path and turn the result into a message.
 */
#include "profile/CjgFile.h"

#include "app/Log.h"
#include "platform/FileIo.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"

namespace vorla {

// The buffer starts all zero, so unfilled slots have no macro magic and import skips them. Buttons
// are visited mode by mode and button by button, and nothing is deduplicated: two buttons using
// one macro take two slots. With 12 usable macro buttons, slots 0..9 are filled, two entries go to
// `leftOut`, and the log reports 12.
std::vector<uint8_t> BuildProfileFile(const ProfileFile& profile, std::vector<LeftOutMacro>* leftOut) {
    std::vector<uint8_t> bytes(kCjgSize, 0);
    EncodeProfile(profile, bytes.data());
    int slot = 0, wanted = 0;
    for (int m = 0; m < kModeCount; ++m) {
        for (int k = 0; k < kKeyCount; ++k) {
            const KeyAssign& key = profile.Keys[m][k];
            if (!IsMacroFunction(key.dwFunID)) continue;
            const MacroRecord* macro = MacroList().FindById(key.dwMacroID);
            if (!macro) continue;
            ++wanted;
            // Once every slot is used, later buttons still count in `wanted` but are only listed,
            // never encoded.
            if (slot == kCjgMacroSlots) {
                if (leftOut) leftOut->push_back(LeftOutMacro{m, k, key.dwMacroID});
                continue;
            }
            EncodeMacro(*macro, bytes.data() + kProfileRecordSize + size_t(slot) * kMacroRecordSize);
            ++slot;
        }
    }
    if (wanted > kCjgMacroSlots)
        LogPrint("Export profile: %d macro buttons, only the first %d macros are stored", wanted, kCjgMacroSlots);
    return bytes;
}

bool WriteProfileFile(const std::string& path, const ProfileFile& profile, int& error,
                      std::vector<LeftOutMacro>* leftOut) {
    const std::vector<uint8_t> bytes = BuildProfileFile(profile, leftOut);
    // Any result other than Ok counts as failure; the reason is left in `error` by
    // WriteFileAtomically.
    return WriteFileAtomically(path, bytes.data(), bytes.size(), error) == WriteResult::Ok;
}

CjgImportResult ImportProfileFile(const std::string& path, ProfileFile& current, MacroLibrary& library, int* error) {
    std::vector<uint8_t> bytes;
    int readError = 0;
    if (!ReadFileBytes(path, bytes, kCjgSize, readError)) {
        if (error) *error = readError;
        return CjgImportResult::OpenFailed;
    }
    // An empty file is ReadFailed, and `error` is left untouched because the read itself
    // succeeded.
    if (bytes.empty()) return CjgImportResult::ReadFailed;
    bytes.resize(kCjgSize, 0); // missing bytes count as zero

    ProfileFile incoming = DecodeProfile(bytes.data());
    // A record with the wrong magic or an id of zero is rejected before any slot is decoded.
    if (incoming.dwMagic != ProfileMagic || incoming.dwID == 0) return CjgImportResult::NotAProfile;

    // All slots are decoded up front so that the check pass and the add pass see the same data.
    MacroRecord slots[kCjgMacroSlots];
    for (int s = 0; s < kCjgMacroSlots; ++s)
        slots[s] = DecodeMacro(bytes.data() + kProfileRecordSize + size_t(s) * kMacroRecordSize);

    // Names this system cannot store are refused before anything is written.
    library.ClearFileFailure();
    // This pass uses the same matching rule as the adding loop below, so a refusal returns before
    // the library has changed.
    for (int m = 0; m < kModeCount; ++m)
        for (int k = 0; k < kKeyCount; ++k) {
            const KeyAssign& key = incoming.Keys[m][k];
            if (!IsMacroFunction(key.dwFunID)) continue;
            for (const MacroRecord& slot : slots)
                if (slot.dwMagicNumber == MacroMagic && slot.dwID != 0 && slot.dwID == key.dwMacroID &&
                    !library.NameUsable(slot))
                    return CjgImportResult::MacroRefused;
        }
    // All or nothing: a macro the library refuses, or whose file cannot be
    // written, takes back the macros added before it, so a failed import
    // leaves no file of its own behind.
    std::vector<uint32_t> added;
    // Each id in `added` is handed back to the library, so a failed import removes only what this
    // call stored.
    auto fail = [&](CjgImportResult result) {
        for (uint32_t id : added) library.TakeBackAdded(id);
        return result;
    };
    for (int m = 0; m < kModeCount; ++m) {
        for (int k = 0; k < kKeyCount; ++k) {
            KeyAssign& key = incoming.Keys[m][k];
            if (!IsMacroFunction(key.dwFunID)) continue;
            // The first matching slot wins. A button whose id matches no filled slot keeps the
            // file's id unchanged, and each button sharing a macro gets its own new copy.
            for (MacroRecord& slot : slots) {
                // An empty slot is never a macro, whatever the button says.
                if (slot.dwMagicNumber != MacroMagic || slot.dwID == 0) continue;
                if (slot.dwID != key.dwMacroID) continue;
                // The copy gets a fresh id so it cannot collide with macros already in the
                // library, and its Macro_Buffer_ID is reset to 0.
                MacroRecord copy = slot;
                copy.dwID = MakeNewMacroId();
                copy.Macro_Buffer_ID = 0;
                MacroRecord* stored = library.AddMacro(copy);
                if (!stored) return fail(CjgImportResult::MacroRefused);
                // The id is recorded before the file-failure check, so a macro that was stored but
                // whose file could not be written is also taken back.
                added.push_back(stored->dwID);
                if (library.LastFileFailure()) return fail(CjgImportResult::MacroRefused);
                key.dwMacroID = stored->dwID;
                break;
            }
        }
    }
    // `current` is assigned only here, after every step has succeeded, and it keeps its own id so
    // the record replaces it in place.
    incoming.dwID = current.dwID;
    current = incoming;
    return CjgImportResult::Ok;
}

bool ExportProfileWithDialog(HWND owner, const ProfileFile& profile) {
    std::string path;
    if (!Dialogs().SaveFile(owner, kCjgFilter, "*.cjg", path)) return false;
    // ".cjg" is appended unless the chosen path already ends with exactly that lowercase suffix.
    if (path.size() < 4 || path.compare(path.size() - 4, 4, ".cjg") != 0) path += ".cjg";
    int error = 0;
    // The error code is not shown; the user sees only the generic message.
    if (!WriteProfileFile(path, profile, error)) {
        Dialogs().Message(owner, "Create profile failed.");
        return false;
    }
    return true;
}

bool ImportProfileWithDialog(HWND owner, ProfileFile& current, MacroLibrary& library) {
    std::string path;
    if (!Dialogs().OpenFile(owner, kCjgFilter, path)) return false;
    switch (ImportProfileFile(path, current, library)) {
    case CjgImportResult::Ok: return true;
    case CjgImportResult::OpenFailed: Dialogs().Message(owner, "Open macro file failed"); return false;
    case CjgImportResult::ReadFailed: Dialogs().Message(owner, "Open profile failed."); return false;
    case CjgImportResult::NotAProfile: Dialogs().Message(owner, "This is not a valid profile"); return false;
    // No message is shown for a refused macro here.
    case CjgImportResult::MacroRefused: return false;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

} // namespace vorla
