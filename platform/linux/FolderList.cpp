/*
 * Lists one folder's entries, without "." and "..", marking each as folder, regular file and/or
 * symbolic link. The directory entry's type is used when it is definite; for a link or an unknown
 * type, stat on the path, which follows links, decides folder and file, and lstat decides link.
 */
#include "platform/FolderList.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace vorla {

bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>& out, int& error) {
    out.clear();
    error = 0;
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) {
        error = errno;
        return false;
    }
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    for (;;) {
        // errno is cleared so that a null from readdir with errno still 0 means the end of the
        // list, and anything else means a read error.
        errno = 0;
        const dirent* d = ::readdir(dir);
        if (!d) {
            error = errno;
            break;
        }
        const std::string name = d->d_name;
        if (name == "." || name == "..") continue;
        FolderEntry e;
        e.name = name;
        unsigned char type = d->d_type;
        e.link = type == DT_LNK;
        if (type == DT_LNK || type == DT_UNKNOWN) {
            struct stat st {};
            if (type == DT_UNKNOWN) {
                struct stat lst {};
                if (::lstat((prefix + name).c_str(), &lst) == 0) e.link = S_ISLNK(lst.st_mode);
            }
            if (::stat((prefix + name).c_str(), &st) == 0) {
                // For a link these describe its target; a dangling link is neither folder nor
                // file.
                e.folder = S_ISDIR(st.st_mode);
                e.file = S_ISREG(st.st_mode);
            }
        } else {
            e.folder = type == DT_DIR;
            e.file = type == DT_REG;
        }
        out.push_back(std::move(e));
    }
    ::closedir(dir);
    // After a read error the partial list is dropped, so `out` is either complete or empty.
    if (error) out.clear();
    return error == 0;
}

} // namespace vorla
