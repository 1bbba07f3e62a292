// Folders the program finds through the platform. Every returned folder ends
// in '/'; an empty string means the folder cannot be determined.
#pragma once

#include <string>

namespace vorla {

// Folder of the running executable (the application folder).
std::string ExecutableFolder();

// The running executable's own path (links resolved on Linux).
std::string ExecutablePath();

// The user's desktop: XDG_DESKTOP_DIR (environment, then user-dirs.dirs),
// else $HOME/Desktop.
std::string DesktopFolder();

// The user's local application data: $XDG_DATA_HOME, else $HOME/.local/share.
// Like the system folder it stands for, it exists once asked for: missing
// levels are created (mode 0700, as the XDG base directory rules ask).
std::string LocalAppDataFolder();

// Why LocalAppDataFolder() found no folder, in the platform's words (which
// setting names it and how to set it): the profiles then have no data folder.
std::string NoLocalAppDataMessage();

// The user's cache (data that can be made again): $XDG_CACHE_HOME, else
// $HOME/.cache; created like LocalAppDataFolder.
std::string CacheFolder();

// The user's configuration: $XDG_CONFIG_HOME, else $HOME/.config (Roaming
// AppData on Windows); created like LocalAppDataFolder.
std::string ConfigFolder();

// Whether a file or folder exists at `path`.
bool PathExists(const std::string& path);

// Creates one folder level. Returns 0 on success, else the system error code
// (an existing folder is not an error here; callers check first).
int CreateFolder(const std::string& path);

} // namespace vorla
