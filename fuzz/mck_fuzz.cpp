// A .mck macro file through the macro-file read and its supported-key check
// (with the product's mouse-action mask and with every action allowed, as
// the picker reads), then the device macro encoder, both protocols, on what
// the read accepts, and the macro pass of a profile write that binds it.
#include "ProductLoaded.h"

#include "config/DefaultKeyTable.h"
#include "device/ButtonWords.h"
#include "macro/MacroCodec.h"
#include "macro/MacroFile.h"
#include "macro/MacroList.h"
#include "profile/ProfileDefaults.h"

#include <cstring>

using namespace vorla;

namespace {

void Use(const MacroRecord& record) {
    MacroName(record);
    const int events = MacroEventCount(record);
    if (events < 0 || events > kMacroMaxEvents) __builtin_trap();
    for (int protocol : {1, 2}) {
        uint8_t out[kMacroBufferSize + 64];
        std::memset(out, 0xA5, sizeof out);
        const int n = StMacro_To_HdMacro(record, out, protocol);
        if (n < 0 || n > int(kMacroBufferSize)) __builtin_trap();
        for (size_t i = kMacroBufferSize; i < sizeof out; ++i)
            if (out[i] != 0xA5) __builtin_trap(); // never past the mouse's 128 bytes
    }
    // The write's macro pass: the macro bound to a button of every mode.
    MacroList().Clear();
    MacroRecord copy = record;
    copy.dwID = 0x123456;
    const MacroRecord* added = MacroList().Add(copy);
    ProfileFile profile = fuzzsupport::DefaultProfile();
    for (int m = 0; m < kModeCount; ++m) {
        profile.Keys[m][2].dwFunID = 0x05000000;
        profile.Keys[m][2].dwMacroID = added ? added->dwID : copy.dwID;
    }
    ModeWords words[kModeCount];
    for (int m = 0; m < kModeCount; ++m) words[m] = BuildModeWords(profile.Keys[m], DefaultKeyTable());
    uint8_t buffers[1024] = {};
    AssignMacroBuffers(profile, words, buffers);
    MacroList().Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::LoadBundledProduct();
    fuzzsupport::BeginInput();
    static const std::string path = fuzzsupport::FreshFolder("mck") + "input.mck";
    fuzzsupport::WriteBytes(path, data, size);
    for (int mask : {Config().MacroHasMsKey, kAnyMouseAction}) {
        MacroRecord record{};
        int error = 0;
        const MacroFileResult result = ReadMacroFile(path, mask, record, error);
        MacroFileMessage(result, error);
        if (result == MacroFileResult::Ok) Use(record);
    }
    return 0;
}
