#include "platform/DynamicLibrary.h"

#include "platform/KnownFolders.h"
#include "platform/windows/Win32.h"

namespace vorla {

namespace {

std::string ErrorText(DWORD error) {
    wchar_t* text = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = win32::Narrow(text);
    if (text) ::LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out.empty() ? "error " + std::to_string(error) : out;
}

} // namespace

bool DynamicLibrary::Load(const std::string& fileName) {
    Unload();
    m_error.clear();
    // The program's folder first, so the copy beside the program wins; then
    // the system's search.
    const std::string local = ExecutableFolder() + fileName;
    const std::string candidates[] = {local, fileName};
    for (const std::string& path : candidates) {
        if (path == local && !PathExists(local)) continue;
        HMODULE module = ::LoadLibraryW(win32::Wide(path).c_str());
        if (module) {
            m_handle = reinterpret_cast<void*>(module);
            m_path = path;
            return true;
        }
        if (!m_error.empty()) m_error += "; ";
        m_error += path + ": " + ErrorText(::GetLastError());
    }
    return false;
}

void DynamicLibrary::Unload() {
    if (m_handle) ::FreeLibrary(reinterpret_cast<HMODULE>(m_handle));
    m_handle = nullptr;
    m_path.clear();
}

void* DynamicLibrary::Symbol(const char* name) const {
    return m_handle ? reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(m_handle), name)) : nullptr;
}

} // namespace vorla
