/*
 * Keeps one process-wide application folder behind a mutex and builds skin and font paths from it.
 * The folder is either set or, on first read, taken from the executable's folder. Each helper
 * re-reads it, so only paths built after a SetSkinAppFolder use the new folder.
 */
#include "resources/SkinFolder.h"

#include "platform/KnownFolders.h"

#include <mutex>

namespace vorla {

namespace {
std::mutex g_mutex;
std::string g_folder;
bool g_set = false;
} // namespace

void SetSkinAppFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_folder = folder;
    // The helpers append "skins/..." directly, so a set folder gets a trailing '/': "/opt/v"
    // becomes "/opt/v/". An empty folder stays empty.
    if (!g_folder.empty() && g_folder.back() != '/') g_folder += '/';
    g_set = true;
}

std::string SkinAppFolder() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The executable's folder is looked up once; after that, or after any set, the stored value is
    // returned as is.
    if (!g_set) {
        g_folder = ExecutableFolder();
        g_set = true;
    }
    return g_folder;
}

std::string SkinPath(const std::string& name) { return SkinAppFolder() + "skins/" + name; }
std::string NaviSkinPath(const std::string& name) { return SkinAppFolder() + "skins/navi/" + name; }
std::string ChijiSkinPath(const std::string& name) { return SkinAppFolder() + "skins/chiji/" + name; }
std::string AppFontPath() { return SkinAppFolder() + "appfont.ttf"; }

std::array<std::string, 8> MenuImagePaths() {
    // In both rows the pressed picture reuses the hover file and the disabled picture reuses the
    // normal file.
    return {SkinPath("menu_nr.bmp"),    SkinPath("menu_ov.bmp"),    SkinPath("menu_ov.bmp"),
            SkinPath("menu_nr.bmp"),    SkinPath("menusub_nr.bmp"), SkinPath("menusub_ov.bmp"),
            SkinPath("menusub_ov.bmp"), SkinPath("menusub_nr.bmp")};
}

std::string MissingImageText(const char* factory, const std::string& fileName) {
    const std::string f = factory;
    // Only these two factories get " Error." inserted, as in "NewSmallPngSliderBar Error. file
    // a.png not exist". Others read like "NewSmallPngButton. file a.png not exist".
    if (f == "NewSmallPngSliderBar" || f == "NewSmallPngHSliderBarEx")
        return f + " Error. file " + fileName + " not exist";
    return f + ". file " + fileName + " not exist";
}

std::string BareFileName(const std::string& path) {
    // Either separator counts, so "a\\b.png" gives "b.png"; a path with neither is returned whole.
    const auto slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace vorla
