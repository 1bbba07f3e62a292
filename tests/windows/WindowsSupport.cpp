// The Windows side of the shared tests' helpers (PosixCompat.h, Fifo.h).
#include "platform/windows/Win32.h"
#include "tests/support/Fifo.h"

#include <cstring>

namespace testsupport {

// The user's shell folders as the registry keeps them (where the shell reads
// the known folders from; Wine has no SHSetKnownFolderPath).
void PointKnownFolder(const char* variable, const char* value) {
    const wchar_t* name = !std::strcmp(variable, "XDG_DESKTOP_DIR") ? L"Desktop"
                          : !std::strcmp(variable, "XDG_DATA_HOME") ? L"Local AppData"
                                                                     : nullptr;
    if (!name) return;
    const std::wstring path = win32::Wide(value);
    ::RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                      name, REG_EXPAND_SZ, path.c_str(), DWORD((path.size() + 1) * sizeof(wchar_t)));
}

std::string Utf8(const wchar_t* text) { return win32::Narrow(text); }

void* CreatePipe(const std::string& path) {
    HANDLE pipe = ::CreateNamedPipeW(win32::Wide(path).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 512, 512, 0,
                                     nullptr);
    return pipe == INVALID_HANDLE_VALUE ? nullptr : pipe;
}

void ClosePipe(void* pipe) { ::CloseHandle(pipe); }

} // namespace testsupport
