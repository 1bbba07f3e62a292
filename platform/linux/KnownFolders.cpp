/*
 * Finds the running executable and the user's desktop, data, cache and config folders from
 * environment variables, the XDG user-dirs file and the password database, with the home folder as
 * the base of each fallback. Folder results end in a slash and are empty when nothing names a
 * folder. The data, cache and config folders are also created level by level on each call.
 */
#include "platform/KnownFolders.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorla {

namespace {

std::string WithSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// $HOME, else the user's home folder in the password database; empty when
// neither names one (never "/" by accident).
std::string Home() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // An entry whose strings do not fit this buffer makes getpwuid_r fail, and the result is then
    // empty.
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // Only an absolute home other than "/" is taken from the password database.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/' && std::string(found->pw_dir) != "/")
        return found->pw_dir;
    return {};
}

// Reads XDG_DESKTOP_DIR="$HOME/Desktop" from user-dirs.dirs.
std::string DesktopFromUserDirs() {
    std::string config;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
        config = x;
    else if (!Home().empty())
        config = Home() + "/.config";
    else
        return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // One surrounding pair of quotes is stripped. Only a leading $HOME is expanded: with
        // HOME=/home/u, "$HOME/Desktop" becomes "/home/u/Desktop". Any other value must already be
        // absolute, and the first XDG_DESKTOP_DIR line decides.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) value = Home() + value.substr(5);
        if (value.empty() || value[0] != '/') return {};
        return value;
    }
    return {};
}

} // namespace

std::string ExecutablePath() {
    char buf[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    return n <= 0 ? std::string() : std::string(buf, size_t(n));
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const auto slash = path.rfind('/');
    // The trailing slash is kept: "/opt/x/bin/prog" gives "/opt/x/bin/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string DesktopFolder() {
    // The environment variable is taken as it stands, without the absolute-path check XdgFolder
    // applies.
    if (const char* d = std::getenv("XDG_DESKTOP_DIR"); d && *d) return WithSlash(d);
    std::string dir = DesktopFromUserDirs();
    if (!dir.empty()) return WithSlash(dir);
    return Home().empty() ? std::string() : WithSlash(Home() + "/Desktop");
}

namespace {
// $variable when it holds an absolute path, else $HOME/fallback; missing
// levels below the first existing one are created (mode 0700).
std::string XdgFolder(const char* variable, const char* fallback) {
    std::string dir;
    // A relative value is ignored and the HOME fallback is used instead.
    if (const char* d = std::getenv(variable); d && *d && d[0] == '/')
        dir = WithSlash(d);
    else if (!Home().empty())
        dir = WithSlash(Home() + fallback);
    else
        return {};
    // The search starts at index 1 to skip the root slash. Traced: "/home/u/.local/share/" checks
    // /home, /home/u, /home/u/.local and /home/u/.local/share. A failing mkdir is ignored, and the
    // path is returned either way.
    for (size_t slash = dir.find('/', 1); slash != std::string::npos; slash = dir.find('/', slash + 1)) {
        const std::string level = dir.substr(0, slash);
        if (!PathExists(level)) ::mkdir(level.c_str(), 0700);
    }
    return dir;
}
} // namespace

std::string NoLocalAppDataMessage() {
    return "no home folder: HOME is not set and the password database names none, so the profiles have no data "
           "folder (set HOME or XDG_DATA_HOME)";
}

std::string LocalAppDataFolder() { return XdgFolder("XDG_DATA_HOME", "/.local/share"); }

std::string CacheFolder() { return XdgFolder("XDG_CACHE_HOME", "/.cache"); }

std::string ConfigFolder() { return XdgFolder("XDG_CONFIG_HOME", "/.config"); }

bool PathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Returns 0 on success and errno otherwise; the 0755 mode is further narrowed by the process
// umask.
int CreateFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0755) == 0 ? 0 : errno;
}

} // namespace vorla
