/*
 * Loads shared libraries with dlopen, resolving every symbol at load time (RTLD_NOW) and keeping
 * them out of the global symbol scope (RTLD_LOCAL).
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace vorla {

void* DynamicLibrary::OpenFile(const std::string& path, std::string& why) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // dlerror gives the reason; a fixed text stands in when it has none.
        const char* error = ::dlerror();
        why = error ? error : "dlopen failed";
    }
    return handle;
}

void DynamicLibrary::CloseFile(void* handle) { ::dlclose(handle); }

void* DynamicLibrary::FindSymbol(void* handle, const char* name) { return ::dlsym(handle, name); }

} // namespace vorla
