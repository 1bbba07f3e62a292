/*
 * Loads a product folder for the commands and reports what loading recorded. Open routes the
 * message boxes into m_boxes, reads the product, and settles the app and data folders, each with a
 * trailing '/'. Start wraps Open with the help and usage checks, then builds and reads the macro
 * library for that data folder. PrintBoxes relays the recorded boxes to stderr, each once, and the
 * destructor detaches the recorder.
 */
#include "cli/ProductContext.h"

#include "start/Startup.h"
#include "platform/FileIo.h"
#include "base/Path.h"
#include "config/AppConfig.h"
#include "platform/KnownFolders.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vorla::cli {

int ProductContext::Open(const Options& options) {
    std::string app = options.Value("--app-dir"), data = options.Value("--data-dir");
    // An option that is given but empty is refused with status 2 before anything loads; an option
    // that is left out is not an error.
    if ((options.Has("--app-dir") && app.empty()) || (options.Has("--data-dir") && data.empty())) {
        std::fprintf(stderr, "vorlactl: --app-dir and --data-dir need a folder\n");
        return 2;
    }
    SetDialogs(&m_boxes);
    if (!options.Has("--app-dir")) app = ExecutableFolder();
    // An empty app folder gets no '/'; "/opt/v" becomes "/opt/v/" and "/opt/v/" is kept as it is.
    if (!app.empty() && app.back() != '/') app += '/';
    m_appDir = app;
    const bool ok = LoadProduct(app);
    // The read problems are printed whether or not loading succeeded.
    for (const std::string& problem : ProductReadProblems()) std::fprintf(stderr, "vorlactl: %s\n", problem.c_str());
    if (ok) {
        m_dataFolder = options.Has("--data-dir") ? data : DataFolderPath();
        if (!m_dataFolder.empty() && m_dataFolder.back() != '/') m_dataFolder += '/';
    }
    // A product that loads but yields no data folder still ends with status 1, after the boxes
    // recorded so far are printed.
    if (ok && m_dataFolder.empty()) {
        PrintBoxes();
        std::fprintf(stderr, "vorlactl: %s\n", NoLocalAppDataMessage().c_str());
        return 1;
    }
    PrintBoxes();
    if (!ok && !ProductFailure().empty()) std::fprintf(stderr, "vorlactl: %s\n", ProductFailure().c_str());
    return ok ? -1 : 1;
}

int ProductContext::Start(const Options& options, const char* usage) {
    if (options.Help()) {
        std::printf("%s", usage);
        return 0;
    }
    if (options.Positional().empty()) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    if (const int status = Open(options); status >= 0) return status;
    m_library = std::make_unique<MacroLibrary>(m_dataFolder,
                                               LibraryOptions{Config().MacroDir != 0, Config().MacroHasMsKey});
    m_library->LoadMacroList();
    return -1;
}

bool ProductContext::EnsureDataFolder(const char* command) {
    std::string folder = m_dataFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(FsPath(folder), ec);
    if (std::filesystem::exists(st)) {
        if (std::filesystem::is_directory(st)) return true;
        std::fprintf(stderr, "vorlactl %s: the data folder %s is not a folder\n", command, folder.c_str());
        return false;
    }
    // The error_code form of status does not throw. A missing folder is the only error that goes
    // on to creation.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        std::fprintf(stderr, "vorlactl %s: the data folder %s cannot be used: %s\n", command, folder.c_str(),
                     FileErrorText(ec.value()).c_str());
        return false;
    }
    if (const int err = CreateFolder(folder)) {
        std::fprintf(stderr, "vorlactl %s: cannot create the data folder %s: %s\n", command, folder.c_str(),
                     FileErrorText(err).c_str());
        return false;
    }
    return true;
}

void ProductContext::PrintBoxes() {
    const auto boxes = m_boxes.Boxes();
    // m_printed persists across calls, so each box is printed at most once, and boxes of other
    // kinds are passed over for good.
    for (; m_printed < boxes.size(); ++m_printed) {
        const RecordedBox& b = boxes[m_printed];
        if (b.kind != "system" && b.kind != "message") continue;
        std::fprintf(stderr, "%s: %s\n", b.kind == "system" ? b.caption.c_str() : b.kind.c_str(), b.text.c_str());
    }
}

ProductContext::~ProductContext() { SetDialogs(nullptr); }

} // namespace vorla::cli
