#include "base/FileIo.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vorla {

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, int& error) {
    out.clear();
    error = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = errno;
        return false;
    }
    out.resize(maxBytes);
    const size_t n = std::fread(out.data(), 1, maxBytes, f);
    const bool failed = std::ferror(f) != 0;
    if (failed) error = errno ? errno : EIO;
    std::fclose(f);
    out.resize(n);
    return !failed;
}

WriteResult WriteFileAtomically(const std::string& path, const void* data, size_t size, int& error) {
    static std::atomic<unsigned> counter{0};
    error = 0;
    const std::string tmp = path + ".tmp" + std::to_string(counter++);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = errno;
        return WriteResult::CreateFailed;
    }
    const size_t written = size ? std::fwrite(data, 1, size, f) : 0;
    int err = written == size ? 0 : (errno ? errno : ENOSPC);
    if (std::fflush(f) != 0 && !err) err = errno ? errno : EIO;
    if (std::fclose(f) != 0 && !err) err = errno ? errno : EIO;
    if (err) {
        std::remove(tmp.c_str());
        error = err;
        return WriteResult::WriteFailed;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        error = ec.value();
        return WriteResult::CreateFailed;
    }
    return WriteResult::Ok;
}

long long FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<long long>(size);
}

} // namespace vorla
