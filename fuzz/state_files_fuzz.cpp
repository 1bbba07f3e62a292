// pro.dct and curid.dct through the state-file load of start-up. Input: four
// bytes of curid.dct, one switch byte, then pro.dct: as it is when the switch
// is odd, else cut or zero-filled to the file's size (a file of another size
// loads nothing, and most mutations change the size). The profile list built
// from them is then used as the window uses it (each profile's button words,
// macro buffers and General block for a write) and saved and read back: the
// list never holds more than five, and what was saved reads back whole.
#include "ProductLoaded.h"

#include "config/DefaultKeyTable.h"
#include "device/ButtonWords.h"
#include "device/WriteProfile.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"

#include <algorithm>
#include <vector>

using namespace vorla;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::LoadBundledProduct();
    fuzzsupport::BeginInput();
    const std::string dir = fuzzsupport::FreshFolder("data");
    const size_t idBytes = std::min<size_t>(size, kCurIdDctSize);
    fuzzsupport::WriteBytes(dir + "curid.dct", data, idBytes);
    if (size > idBytes) {
        const bool asItIs = data[idBytes] & 1;
        std::vector<uint8_t> pro(data + idBytes + 1, data + size);
        if (!asItIs) pro.resize(kProDctSize, 0);
        fuzzsupport::WriteBytes(dir + "pro.dct", pro.data(), pro.size());
    }

    ProfileList list;
    const StoredProfiles stored = BuildProfileList(list, dir, true);
    UnreadableProfilesMessage(stored);
    if (list.Count() < 1 || list.Count() > size_t(kProfileCount) || !list.current) __builtin_trap();

    for (const auto& p : list.profiles) {
        ProfileName(*p);
        ModeWords words[kModeCount];
        for (int m = 0; m < kModeCount; ++m) words[m] = BuildModeWords(p->Keys[m], DefaultKeyTable());
        uint8_t buffers[1024] = {};
        AssignMacroBuffers(*p, words, buffers);
        uint8_t general[176] = {};
        PatchGeneralData(*p, general, 175);
    }

    if (!SaveProfiles(list, dir) || !SaveCurrentId(list, dir)) __builtin_trap();
    ProfileList again;
    if (LoadProfiles(again, dir) != int(list.Count())) __builtin_trap();
    if (ReadCurrentId(dir) != list.current->dwID) __builtin_trap();
    return 0;
}
