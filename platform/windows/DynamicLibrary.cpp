/*
 * The Windows side of DynamicLibrary: a module from LoadLibraryW is handed out as void*, and a
 * failed load gives a readable reason.
 */
#include "platform/DynamicLibrary.h"

#include "platform/windows/Win32.h"

namespace vorla {

namespace {

// Gets the system's text for error with trailing line breaks and blanks trimmed, or "error N" when
// the system has no text for it.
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

void* DynamicLibrary::OpenFile(const std::string& path, std::string& why) {
    HMODULE module = ::LoadLibraryW(win32::Wide(path).c_str());
    // why is written only on failure; the null return tells the caller to read it.
    if (!module) why = path + ": " + ErrorText(::GetLastError());
    return reinterpret_cast<void*>(module);
}

void DynamicLibrary::CloseFile(void* handle) { ::FreeLibrary(reinterpret_cast<HMODULE>(handle)); }

void* DynamicLibrary::FindSymbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(::GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
}

} // namespace vorla
