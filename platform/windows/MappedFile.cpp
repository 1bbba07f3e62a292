/*
 * Maps a whole regular disk file into memory as a copy-on-write view and reports failures as
 * errno-style codes through error. Open checks in turn that the file opens, lies on disk, has a
 * size above zero that fits in size_t, and maps; any failed step returns null with error set. The
 * destructor unmaps the view.
 */
#include "platform/MappedFile.h"

#include "platform/FileIo.h"
#include "platform/windows/Win32.h"

namespace vorla {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, int& error) {
    error = 0;
    const std::wstring wide = win32::WidePath(path);
    win32::Handle file(win32::OpenForReading(wide));
    if (!file) {
        error = win32::OpenErrno(wide, ::GetLastError());
        return nullptr;
    }
    // Pipes, consoles and other non-disk handles cannot back a file mapping, so they are refused
    // here.
    if (::GetFileType(file.Get()) != FILE_TYPE_DISK) {
        error = kErrorNotRegularFile;
        return nullptr;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size)) {
        error = win32::LastErrno();
        return nullptr;
    }
    // An empty file cannot be mapped, and a size above SIZE_MAX could not be addressed by this
    // process.
    if (size.QuadPart <= 0 || uint64_t(size.QuadPart) > SIZE_MAX) {
        error = EINVAL;
        return nullptr;
    }
    // Copy-on-write: a written page is ours alone, the file never changes.
    win32::Handle mapping(::CreateFileMappingW(file.Get(), nullptr, PAGE_WRITECOPY, 0, 0, nullptr));
    if (!mapping) {
        error = win32::LastErrno();
        return nullptr;
    }
    // Offset 0 and length 0 map the file from its start to its end.
    void* data = ::MapViewOfFile(mapping.Get(), FILE_MAP_COPY, 0, 0, 0);
    if (!data) {
        error = win32::LastErrno();
        return nullptr;
    }
    // The view keeps the file and the mapping.
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<uint8_t*>(data), size_t(size.QuadPart)));
}

MappedFile::~MappedFile() { ::UnmapViewOfFile(m_data); }

} // namespace vorla
