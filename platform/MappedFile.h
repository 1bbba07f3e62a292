// A whole file mapped into memory, private to this process: its pages come
// from the system's file cache as they are first read (nothing is copied),
// and a page written to becomes this process's own copy (the file never
// changes). For large read-mostly data kept on disk ready to use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vorla {

class MappedFile {
public:
    // The regular file at `path`, mapped; null with the reason in `error` (a
    // system error code, kErrorNotRegularFile, or EINVAL for an empty file).
    static std::unique_ptr<MappedFile> Open(const std::string& path, int& error);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    MappedFile(uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t* m_data;
    size_t m_size;
};

} // namespace vorla
