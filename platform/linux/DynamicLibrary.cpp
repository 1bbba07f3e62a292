#include "platform/DynamicLibrary.h"

#include "platform/KnownFolders.h"

#include <dlfcn.h>

namespace vorla {

bool DynamicLibrary::Load(const std::string& fileName) {
    Unload();
    m_error.clear();
    // The program's folder first, so the copy beside the program wins.
    const std::string local = ExecutableFolder() + fileName;
    const std::string candidates[] = {local, fileName};
    for (const std::string& path : candidates) {
        if (path == local && !PathExists(local)) continue;
        m_handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_path = path;
            return true;
        }
        const char* why = ::dlerror();
        if (!m_error.empty()) m_error += "; ";
        m_error += why ? why : "dlopen failed";
    }
    return false;
}

void DynamicLibrary::Unload() {
    if (m_handle) ::dlclose(m_handle);
    m_handle = nullptr;
    m_path.clear();
}

void* DynamicLibrary::Symbol(const char* name) const { return m_handle ? ::dlsym(m_handle, name) : nullptr; }

} // namespace vorla
