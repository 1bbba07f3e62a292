/*
 * Reads and writes single .mck files and turns read failures into user messages. A read takes the
 * bytes, unscrambles them, decodes them, then checks the magic number and the supported keys. A
 * write clears the change bits, encodes, scrambles and writes atomically. On a missing folder it
 * creates the folder through MakeSureFolderExist and tries once more.
 */
#include "macro/MacroFile.h"

#include "app/Log.h"
#include "platform/FileIo.h"
#include "base/Path.h"
#include "macro/MacroCodec.h"
#include "macro/MacroList.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vorla {

MacroFileResult ReadMacroFile(const std::string& path, int msKeyMask, MacroRecord& out, int& error,
                              bool listedAsFile) {
    // Only a regular file is read, and opening never blocks: a FIFO or a
    // device among the macro files is refused at once.
    std::vector<uint8_t> bytes;
    // At most kMacroRecordSize bytes are read. A shorter result means the file is too short.
    if (!ReadFileBytes(path, bytes, kMacroRecordSize, error, listedAsFile)) return MacroFileResult::OpenFailed;
    if (bytes.size() != kMacroRecordSize) return MacroFileResult::ReadFailed;
    for (uint8_t& b : bytes) b = UnscrambleByte(b);
    MacroRecord r = DecodeMacro(bytes.data());
    // The magic number is checked only after unscrambling and decoding.
    if (r.dwMagicNumber != MacroMagic) return MacroFileResult::NotAMacro;
    // A nonzero result from CheckSupportedKeys rejects the macro.
    if (CheckSupportedKeys(r, msKeyMask)) return MacroFileResult::Unsupported;
    // The buffer id is reset, so an id stored in the file never carries over.
    r.Macro_Buffer_ID = 0;
    out = r;
    return MacroFileResult::Ok;
}

// Returns an empty string for Ok. The two file-system failures include the error number in hex.
std::string MacroFileMessage(MacroFileResult result, int error) {
    char buf[96];
    // The box shows a system error number; a FIFO or device in a file's
    // place (which has none) shows as an invalid argument.
    if (error < 0) error = EINVAL;
    switch (result) {
    case MacroFileResult::Ok: return {};
    case MacroFileResult::OpenFailed:
        std::snprintf(buf, sizeof buf, "Open macro file failed. error=0x%x", unsigned(error));
        return buf;
    case MacroFileResult::ReadFailed:
        std::snprintf(buf, sizeof buf, "Read macro file failed. error=0x%x", unsigned(error));
        return buf;
    case MacroFileResult::NotAMacro: return "This is not a valid macro file.";
    case MacroFileResult::Unsupported: return "This macro contains unsupported key.";
    }
    return {};
}

bool MakeSureFolderExist(const std::string& path) {
    const auto slash = path.find_last_of(kPathSeparators);
    // A path with no separator, or one whose only separator is at position 0, has no folder to
    // create.
    if (slash == std::string::npos || slash == 0) return true;
    const std::string dir = path.substr(0, slash);
    std::error_code ec;
    // An existing folder needs nothing. create_directories then makes every missing level at once.
    if (std::filesystem::is_directory(FsPath(dir), ec)) return true;
    std::filesystem::create_directories(FsPath(dir), ec);
    if (ec) {
        LogPrint("MakeSureFolderExist: create dir %s, err=0x%x", dir.c_str(), unsigned(ec.value()));
        return false;
    }
    return true;
}

bool WriteMacroFile(const std::string& path, MacroRecord& record, int& error) {
    // The change bits are cleared before encoding, so the file holds them cleared.
    record.dwDirty &= ~(kMacroDirtyEvents | kMacroDirtyRepeat);
    uint8_t bytes[kMacroRecordSize];
    EncodeMacro(record, bytes);
    for (uint8_t& b : bytes) b = ScrambleByte(b);
    WriteResult result = WriteFileAtomically(path, bytes, sizeof bytes, error);
    // Only a create failure with ENOENT, meaning a missing folder, gets the folder made and one
    // more attempt. Other failures return at once.
    if (result == WriteResult::CreateFailed && error == ENOENT) {
        MakeSureFolderExist(path);
        result = WriteFileAtomically(path, bytes, sizeof bytes, error);
    }
    if (result == WriteResult::CreateFailed) LogPrint("MyCreateFile: %s, error=0x%x", path.c_str(), unsigned(error));
    return result == WriteResult::Ok;
}

} // namespace vorla
