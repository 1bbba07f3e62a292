// Loading a library at run time by file name: the program's own folder
// first, then the system's standard search.
#pragma once

#include <string>

namespace vorla {

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary() { Unload(); }
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // `fileName` like "libquorvel.so" ("quorvel.dll"). False (and Error()
    // says why) when it cannot be loaded.
    bool Load(const std::string& fileName);
    void Unload();
    bool IsLoaded() const { return m_handle != nullptr; }

    // Address of an exported symbol, or null.
    void* Symbol(const char* name) const;

    // Where the loaded library was found; why the last Load failed.
    const std::string& Path() const { return m_path; }
    const std::string& Error() const { return m_error; }

private:
    // This platform's calls (platform/<os>/DynamicLibrary.cpp): open the
    // library file at `path` (null with the reason in `why`), close it, look
    // a symbol up.
    static void* OpenFile(const std::string& path, std::string& why);
    static void CloseFile(void* handle);
    static void* FindSymbol(void* handle, const char* name);

    void* m_handle = nullptr;
    std::string m_path;
    std::string m_error;
};

} // namespace vorla
