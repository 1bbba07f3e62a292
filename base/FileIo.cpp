/*
 * Reads whole files, turns error codes into text, and writes files through a temporary that is
 * renamed over the target. WriteFileAtomically creates a fresh temporary beside the target, writes
 * every block, flushes and closes it, and only then renames it. On any failure the temporary is
 * removed.
 */
#include "base/FileIo.h"

#include "base/Path.h"
#include "platform/FileAccess.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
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
    // The program's own codes get their own words; any other value is taken as a system error
    // number.
    default: return std::strerror(error);
    }
}

WriteResult WriteFileAtomically(const std::string& path, const void* data, size_t size, int& error) {
    return WriteFileAtomically(path, std::vector<ByteBlock>{{data, size}}, error);
}

WriteResult WriteFileAtomically(const std::string& path, const std::vector<ByteBlock>& blocks, int& error) {
    static std::atomic<unsigned> counter{0};
    error = 0;
    // The temporary file is always a new one ("x": never through a file or
    // link that already has its name).
    std::string tmp;
    std::FILE* f = nullptr;
    for (int attempt = 0; attempt < 100 && !f; ++attempt) {
        // A process-wide counter names the temporary, such as "a.dct.tmp3". A name already taken
        // is skipped, up to 100 tries, and any other open error ends the search.
        tmp = path + ".tmp" + std::to_string(counter++);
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
            // A short write that leaves errno unset is reported as a full disk.
            err = errno ? errno : ENOSPC;
            break;
        }
    }
    // Only the first error is kept, and the flush and close still run after a failed write.
    if (std::fflush(f) != 0 && !err) err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
    std::error_code ec;
    if (err) {
        std::filesystem::remove(FsPath(tmp), ec);
        error = err;
        return WriteResult::WriteFailed;
    }
    std::filesystem::rename(FsPath(tmp), FsPath(path), ec);
    if (ec) {
        // The rename error is the one reported, not any error from removing the temporary.
        const std::error_code renameError = ec;
        std::filesystem::remove(FsPath(tmp), ec);
        ec = renameError;
        error = ec.value();
        return WriteResult::CreateFailed;
    }
    return WriteResult::Ok;
}

long long FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(FsPath(path), ec);
    return ec ? -1 : static_cast<long long>(size);
}

} // namespace vorla
