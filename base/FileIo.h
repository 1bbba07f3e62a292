// Whole-file reads and crash-safe writes for the program's own files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

// Reads at most `maxBytes` from the start of the file. Returns false (with
// the system error in `error`) when the file cannot be opened or read.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, int& error);

// Writes `size` bytes to a temporary file beside `path` and renames it over
// `path`, so a crash or a full disk never leaves a truncated file behind:
// the target holds either its old or its new content. Returns false with the
// system error in `error`; the target is then unchanged.
enum class WriteResult { Ok, CreateFailed, WriteFailed };
WriteResult WriteFileAtomically(const std::string& path, const void* data, size_t size, int& error);

// Size of a file, or -1 when it cannot be looked at.
long long FileSize(const std::string& path);

} // namespace vorla
