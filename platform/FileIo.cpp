#include "platform/FileIo.h"

#include "base/Path.h"
#include "platform/FileAccess.h"
#include "platform/FolderList.h"
#include "platform/Process.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vorla {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, int& error,
                   bool listedAsFile) {
    error = ReadRegularFile(path, out, maxBytes, listedAsFile);
    return error == 0;
}

std::string FileErrorText(int error) {
    switch (error) {
    case 0: return "no error";
    case kErrorNotRegularFile: return "not a regular file";
    case kErrorFileTooLarge: return "file too large";
    case kErrorFileInUse: return "it is in use by another program";
    case kErrorReadOnly: return "it is marked read-only";
    default: return std::strerror(error);
    }
}

bool CannotOpenNow(int error) {
    switch (error) {
    case 0:
    case ENOENT:
    case ENOTDIR:
    case EISDIR:
    case kErrorNotRegularFile:
    case kErrorFileTooLarge: return false; // missing, or not a file of ours
    default: return true;
    }
}

WriteResult WriteFileAtomically(const std::string& path, const void* data, size_t size, int& error) {
    return WriteFileAtomically(path, std::vector<ByteBlock>{{data, size}}, error);
}

namespace {

// The file a chain of symbolic links at `path` ends in (`path` itself when it
// is no link): a save writes there, so that a link (a dotfile setup's) stays
// a link and its target gets the new content.
std::string FinalLinkTarget(const std::string& path) {
    std::filesystem::path at = FsPath(path);
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, ec)) || ec) break;
        const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
        if (ec) break;
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
    return Utf8Path(at);
}

} // namespace

WriteResult WriteFileAtomically(const std::string& linkOrFile, const std::vector<ByteBlock>& blocks, int& error) {
    static std::atomic<unsigned> counter{0};
    error = 0;
    const std::string path = FinalLinkTarget(linkOrFile);
    // A file the user marked read-only keeps its content and its mark.
    if (PathEntryExists(path) && FileIsReadOnly(path)) {
        error = kErrorReadOnly;
        return WriteResult::CreateFailed;
    }
    // The temporary file is always a new one ("x": never through a file or
    // link that already has its name), named for this process, so that
    // another program saving at the same time, or one that died halfway,
    // never stands in its way.
    std::string tmp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        tmp = TemporaryName(path, CurrentProcessId(), counter++);
        f = OpenFile(tmp, "wbx");
        if (!f && errno != EEXIST) break;
    }
    if (!f) {
        error = errno;
        return WriteResult::CreateFailed;
    }
    int err = 0;
    for (const ByteBlock& b : blocks) {
        if (b.size && std::fwrite(b.data, 1, b.size, f) != b.size) {
            err = errno ? errno : ENOSPC;
            break;
        }
    }
    if (std::fflush(f) != 0 && !err) err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
    std::error_code ec;
    if (err) {
        std::filesystem::remove(FsPath(tmp), ec);
        error = err;
        return WriteResult::WriteFailed;
    }
    if (const int renameError = ReplaceWithFile(tmp, path)) {
        std::filesystem::remove(FsPath(tmp), ec);
        error = renameError;
        return WriteResult::CreateFailed;
    }
    return WriteResult::Ok;
}

std::string TemporaryName(const std::string& path, uint32_t processId, unsigned serial) {
    return path + ".tmp." + std::to_string(processId) + "." + std::to_string(serial);
}

int RemoveStaleTemporaries(const std::string& path) {
    const std::filesystem::path target = FsPath(path);
    const std::string head = Utf8Path(target.filename()) + ".tmp";
    std::error_code ec;
    int removed = 0;
    const std::filesystem::path folder = target.parent_path().empty() ? FsPath(".") : target.parent_path();
    std::vector<FolderEntry> entries;
    int listError = 0;
    ListFolderEntries(Utf8Path(folder), entries, listError);
    for (const FolderEntry& entry : entries) {
        const std::string& name = entry.name;
        if (name.compare(0, head.size(), head) != 0) continue;
        const std::string rest = name.substr(head.size());
        bool stale = false;
        if (!rest.empty() && rest.find_first_not_of("0123456789") == std::string::npos) {
            stale = true; // the older form, "pro.dct.tmp7": nothing writes it any more
        } else if (rest.size() > 1 && rest[0] == '.') {
            const size_t dot = rest.find('.', 1);
            const std::string pid = rest.substr(1, dot == std::string::npos ? std::string::npos : dot - 1);
            const unsigned long long id = pid.size() <= 10 ? std::strtoull(pid.c_str(), nullptr, 10) : 0;
            stale = !pid.empty() && pid.find_first_not_of("0123456789") == std::string::npos && id > 0 &&
                    id <= 0xFFFFFFFFull && !ProcessRuns(uint32_t(id));
        }
        if (!stale || !entry.file || entry.link) continue;
        std::error_code removeError;
        if (std::filesystem::remove(folder / FsPath(name), removeError)) ++removed;
    }
    return removed;
}

long long FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(FsPath(path), ec);
    return ec ? -1 : static_cast<long long>(size);
}

} // namespace vorla
