// The session start on Windows: a value of the user's Run key. The Task
// Manager's Startup page can turn such a value off without removing it (its
// StartupApproved list marks it): the start then counts as off, and turning
// it on clears that mark.
#include "platform/SessionStart.h"

#include "platform/FileIo.h"
#include "platform/windows/Win32.h"

#include <string>
#include <vector>

namespace vorla {

namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t* const kApprovedKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const char* const kRunPlace = "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::string Reason(LONG status) { return FileErrorText(win32::ErrnoOf(DWORD(status))); }

// The raw data of a value under HKCU\`key`; false when there is none.
bool ReadValue(const wchar_t* key, const std::wstring& name, DWORD& type, std::vector<BYTE>& data) {
    HKEY k = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return false;
    DWORD size = 0;
    LONG status = ::RegQueryValueExW(k, name.c_str(), nullptr, &type, nullptr, &size);
    if (status == ERROR_SUCCESS) {
        data.assign(size, 0);
        status = ::RegQueryValueExW(k, name.c_str(), nullptr, &type, data.data(), &size);
        data.resize(size);
    }
    ::RegCloseKey(k);
    return status == ERROR_SUCCESS;
}

// Deletes a value under HKCU\`key`; a missing key or value is no error.
LONG DeleteValue(const wchar_t* key, const std::wstring& name) {
    HKEY k = nullptr;
    LONG status = ::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_SET_VALUE, &k);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    status = ::RegDeleteValueW(k, name.c_str());
    ::RegCloseKey(k);
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

// Whether the Task Manager turned the value off (the first byte of its mark
// is odd: 3 off, 2 on).
bool TurnedOff(const std::wstring& name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    return ReadValue(kApprovedKey, name, type, data) && type == REG_BINARY && !data.empty() && (data[0] & 1) != 0;
}

std::string WithSeparators(std::string path, char from, char to) {
    for (char& c : path)
        if (c == from) c = to;
    return path;
}

} // namespace

std::string SessionStartPlace(const std::string& name) { return std::string(kRunPlace) + "\\" + name; }

StartCommand SessionStartCommand(const std::string& name) {
    const std::wstring value = win32::Wide(name);
    DWORD type = 0;
    std::vector<BYTE> data;
    if (!ReadValue(kRunKey, value, type, data) || (type != REG_SZ && type != REG_EXPAND_SZ) || TurnedOff(value))
        return {};
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    if (type == REG_EXPAND_SZ) {
        const DWORD n = ::ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
        std::wstring expanded(n, L'\0');
        if (n > 0 && ::ExpandEnvironmentStringsW(text.c_str(), expanded.data(), n) == n) {
            expanded.resize(n - 1);
            text = expanded;
        }
    }
    StartCommand command = WindowsCommandWords(win32::Narrow(text.c_str(), int(text.size())));
    // The program as the program's own paths read (ExecutablePath).
    if (!command.empty()) command[0] = WithSeparators(command[0], '\\', '/');
    return command;
}

bool SetSessionStart(const std::string& name, const std::string&, const StartCommand& command,
                     std::string& error) {
    StartCommand native = command;
    if (!native.empty()) native[0] = WithSeparators(native[0], '/', '\\');
    const std::wstring line = win32::Wide(WindowsCommandLine(native));
    HKEY k = nullptr;
    LONG status = ::RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr);
    if (status == ERROR_SUCCESS) {
        status = ::RegSetValueExW(k, win32::Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(line.c_str()),
                                  DWORD((line.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(k);
    }
    if (status != ERROR_SUCCESS) {
        error = "cannot write " + SessionStartPlace(name) + ": " + Reason(status);
        return false;
    }
    // A mark of the Task Manager's would keep it off.
    if ((status = DeleteValue(kApprovedKey, win32::Wide(name))) != ERROR_SUCCESS) {
        error = "cannot clear the Task Manager's mark of " + name + ": " + Reason(status);
        return false;
    }
    return true;
}

bool RemoveSessionStart(const std::string& name, std::string& error) {
    LONG status = DeleteValue(kRunKey, win32::Wide(name));
    if (status == ERROR_SUCCESS) status = DeleteValue(kApprovedKey, win32::Wide(name));
    if (status != ERROR_SUCCESS) {
        error = "cannot remove " + SessionStartPlace(name) + ": " + Reason(status);
        return false;
    }
    return true;
}

} // namespace vorla
