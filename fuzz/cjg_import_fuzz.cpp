// A .cjg profile file through the import of the main window and vorlactl:
// into a temporary macro library, then exported again as the program
// exports a profile.
#include "ProductLoaded.h"

#include "macro/MacroLibrary.h"
#include "macro/MacroList.h"
#include "profile/CjgFile.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"

#include <cstring>

using namespace vorla;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::LoadBundledProduct();
    fuzzsupport::BeginInput();
    const std::string dir = fuzzsupport::FreshFolder("data");
    const std::string path = fuzzsupport::Scratch() + "import.cjg";
    fuzzsupport::WriteBytes(path, data, size);

    MacroList().Clear();
    MacroLibrary library(dir, {Config().MacroDir != 0, Config().MacroHasMsKey});
    library.LoadMacroList();
    ProfileFile current = fuzzsupport::DefaultProfile();
    const ProfileFile before = current;
    const CjgImportResult result = ImportProfileFile(path, current, library);
    if (result != CjgImportResult::Ok) {
        // A refused file leaves the profile as it was.
        if (std::memcmp(&before, &current, sizeof current) != 0) __builtin_trap();
    } else {
        if (current.dwID != before.dwID) __builtin_trap();
        std::vector<LeftOutMacro> leftOut;
        const std::vector<uint8_t> bytes = BuildProfileFile(current, &leftOut);
        if (bytes.size() != kCjgSize) __builtin_trap();
    }
    MacroList().Clear();
    return 0;
}
