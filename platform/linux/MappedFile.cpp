/*
 * Maps a whole regular, non-empty file privately into memory for reading and writing, and reports
 * each failure as an errno-style code. The returned MappedFile owns the mapping, and its
 * destructor unmaps it.
 */
#include "platform/MappedFile.h"

#include "platform/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, int& error) {
    error = 0;
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer before fstat gets the chance
    // to refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) error = errno;
    else if (!S_ISREG(st.st_mode)) error = S_ISDIR(st.st_mode) ? EISDIR : kErrorNotRegularFile;
    else if (st.st_size <= 0) error = EINVAL;
    void* data = MAP_FAILED;
    if (!error) {
        // Readable and writable, copy-on-write: a written page is ours alone.
        data = ::mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) error = errno;
    }
    ::close(fd); // the mapping keeps the file
    if (error) return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(static_cast<uint8_t*>(data), size_t(st.st_size)));
}

MappedFile::~MappedFile() { ::munmap(m_data, m_size); }

} // namespace vorla
