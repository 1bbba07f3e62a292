#include "cli/ProductContext.h"

#include "app/Startup.h"
#include "cli/Command.h"
#include "config/AppConfig.h"
#include "platform/KnownFolders.h"

#include <cstdio>

namespace vorla::cli {

const std::vector<std::string> kProductFlags = {"--app-dir", "--data-dir"};

bool ProductContext::Load(const std::vector<std::string>& args) {
    SetDialogs(&m_boxes);
    std::string app = FlagValue(args, "--app-dir", ExecutableFolder());
    if (!app.empty() && app.back() != '/') app += '/';
    m_appDir = app;
    const bool ok = LoadProduct(app);
    if (ok) {
        m_dataFolder = FlagValue(args, "--data-dir", DataFolderPath());
        if (!m_dataFolder.empty() && m_dataFolder.back() != '/') m_dataFolder += '/';
    }
    PrintBoxes();
    return ok;
}

int ProductContext::Start(const std::vector<std::string>& args, const char* usage,
                          std::vector<std::string>& positional) {
    if (HasFlag(args, "--help")) {
        std::printf("%s", usage);
        return 0;
    }
    positional = Positional(args, kProductFlags);
    if (positional.empty()) {
        std::fprintf(stderr, "%s", usage);
        return 2;
    }
    if (!Load(args)) return 1;
    m_library = std::make_unique<MacroLibrary>(m_dataFolder,
                                               LibraryOptions{Config().MacroDir != 0, Config().MacroHasMsKey});
    m_library->LoadMacroList();
    return -1;
}

void ProductContext::PrintBoxes() {
    const auto boxes = m_boxes.Boxes();
    for (; m_printed < boxes.size(); ++m_printed) {
        const RecordedBox& b = boxes[m_printed];
        std::fprintf(stderr, "%s: %s\n", b.kind == "system" ? b.caption.c_str() : b.kind.c_str(), b.text.c_str());
    }
}

ProductContext::~ProductContext() { SetDialogs(nullptr); }

} // namespace vorla::cli
