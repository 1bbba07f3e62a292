#include "profile/StateFiles.h"

#include "app/Log.h"
#include "base/Bytes.h"
#include "base/FileIo.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"
#include "profile/ProfileCodec.h"

#include <vector>

namespace vorla {

bool SaveProfiles(const ProfileList& list, const std::string& dataFolder) {
    std::vector<uint8_t> bytes(kProDctSize, 0);
    size_t slot = 0;
    for (const auto& p : list.profiles) {
        if (slot == size_t(kProfileCount)) break;
        if (p->dwID == 0) continue;
        EncodeProfile(*p, bytes.data() + slot * kProfileRecordSize);
        ++slot;
    }
    int err = 0;
    switch (WriteFileAtomically(dataFolder + "pro.dct", bytes.data(), bytes.size(), err)) {
    case WriteResult::Ok: return true;
    case WriteResult::CreateFailed: LogPrint("Save pro: CreateFile err=%d", err); return false;
    case WriteResult::WriteFailed: LogPrint("Save pro: WriteFile err=%d", err); return false;
    }
    return false;
}

int LoadProfiles(ProfileList& list, const std::string& dataFolder) {
    list.Clear();
    std::vector<uint8_t> bytes;
    int err = 0;
    if (!ReadFileBytes(dataFolder + "pro.dct", bytes, kProDctSize + 1, err)) {
        LogPrint("Open pro file err=%d", err);
        return 0;
    }
    if (bytes.size() != kProDctSize) return 0;
    int loaded = 0;
    for (size_t slot = 0; slot < size_t(kProfileCount); ++slot) {
        const ProfileFile p = DecodeProfile(bytes.data() + slot * kProfileRecordSize);
        if (p.dwID == 0 || p.dwMagic != ProfileMagic) continue;
        list.Add(p);
        ++loaded;
    }
    return loaded;
}

bool SaveCurrentId(const ProfileList& list, const std::string& dataFolder) {
    if (!list.current) return false;
    uint8_t bytes[kCurIdDctSize];
    StoreU32(bytes, list.current->dwID);
    int err = 0;
    return WriteFileAtomically(dataFolder + "curid.dct", bytes, sizeof bytes, err) == WriteResult::Ok;
}

uint32_t ReadCurrentId(const std::string& dataFolder) {
    std::vector<uint8_t> bytes;
    int err = 0;
    if (!ReadFileBytes(dataFolder + "curid.dct", bytes, kCurIdDctSize, err) || bytes.size() < kCurIdDctSize)
        return 0;
    return LoadU32(bytes.data());
}

bool SaveMacroSnapshot(const std::string& dataFolder) {
    std::vector<uint8_t> bytes(kMacDctSize, 0);
    size_t slot = 0;
    for (const auto& r : MacroList()) {
        if (slot == kMacDctSlots) break;
        if (r->dwID == 0 || r->Events[0].wKey == 0) continue;
        EncodeMacro(*r, bytes.data() + slot * kMacroRecordSize);
        ++slot;
    }
    int err = 0;
    switch (WriteFileAtomically(dataFolder + "mac.dct", bytes.data(), bytes.size(), err)) {
    case WriteResult::Ok: return true;
    case WriteResult::CreateFailed: LogPrint("Save macro: CreateFile err=%d", err); return false;
    case WriteResult::WriteFailed: LogPrint("Save macro: WriteFile err=%d", err); return false;
    }
    return false;
}

} // namespace vorla
