// The session start on Linux: an XDG autostart entry. The user's own
// folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) comes before
// the system's ($XDG_CONFIG_DIRS, else /etc/xdg): an entry of the same name
// there is what the session runs.
#include "platform/SessionStart.h"

#include "platform/FileIo.h"
#include "base/Path.h"
#include "platform/FileAccess.h"
#include "platform/KnownFolders.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorla {

namespace {

constexpr size_t kMostEntryBytes = 64 * 1024;

std::string UserFolder() {
    const std::string config = ConfigFolder();
    return config.empty() ? std::string() : config + "autostart/";
}

// The system's autostart folders, most important first.
std::vector<std::string> SystemFolders() {
    std::string dirs;
    if (const char* d = std::getenv("XDG_CONFIG_DIRS"); d && *d) dirs = d;
    else dirs = "/etc/xdg";
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t colon = dirs.find(':', start);
        if (colon == std::string::npos) colon = dirs.size();
        const std::string dir = dirs.substr(start, colon - start);
        if (!dir.empty() && dir[0] == '/') out.push_back(dir + (dir.back() == '/' ? "" : "/") + "autostart/");
        start = colon + 1;
    }
    return out;
}

// The command of the entry file at `path`; empty when there is none there.
// `found`: whether a file stands there at all.
StartCommand CommandIn(const std::string& path, bool& found) {
    std::vector<uint8_t> bytes;
    found = PathEntryExists(path);
    if (!found || ReadRegularFile(path, bytes, kMostEntryBytes) != 0) return {};
    return AutostartCommand(std::string(bytes.begin(), bytes.end()));
}

bool MakeUserFolder(std::string& folder, std::string& error) {
    folder = UserFolder();
    if (folder.empty()) {
        error = "the user's configuration folder is not known (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    const std::string path = WithoutTrailingSlash(folder);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        error = path + " is not a folder";
        return false;
    }
    if (const int e = CreateFolder(folder); e != 0) {
        error = "cannot create " + folder + ": " + FileErrorText(e);
        return false;
    }
    return true;
}

} // namespace

std::string SessionStartPlace(const std::string& name) { return UserFolder() + name + ".desktop"; }

StartCommand SessionStartCommand(const std::string& name) {
    // The first file of that name is the one the session reads, also when it
    // turns the start off.
    bool found = false;
    StartCommand command = CommandIn(SessionStartPlace(name), found);
    if (found) return command;
    for (const std::string& folder : SystemFolders()) {
        command = CommandIn(folder + name + ".desktop", found);
        if (found) return command;
    }
    return {};
}

bool SetSessionStart(const std::string& name, const std::string& title, const StartCommand& command,
                     std::string& error) {
    std::string folder;
    if (!MakeUserFolder(folder, error)) return false;
    const std::string path = folder + name + ".desktop";
    const std::string text = AutostartDesktopEntry(command, title);
    int e = 0;
    if (WriteFileAtomically(path, text.data(), text.size(), e) != WriteResult::Ok) {
        error = "cannot write " + path + ": " + FileErrorText(e);
        return false;
    }
    return true;
}

bool RemoveSessionStart(const std::string& name, std::string& error) {
    const std::string path = SessionStartPlace(name);
    if (PathEntryExists(path) && ::unlink(path.c_str()) != 0) {
        error = "cannot remove " + path + ": " + FileErrorText(errno);
        return false;
    }
    // An entry of the system's still starts it: the user's own entry then
    // says Hidden, which turns it off for this user.
    if (SessionStartCommand(name).empty()) return true;
    std::string folder;
    if (!MakeUserFolder(folder, error)) return false;
    const std::string text = "[Desktop Entry]\nType=Application\nName=" + name + "\nHidden=true\n";
    int e = 0;
    if (WriteFileAtomically(path, text.data(), text.size(), e) != WriteResult::Ok) {
        error = "cannot write " + path + ": " + FileErrorText(e);
        return false;
    }
    return true;
}

} // namespace vorla
