// What the profile, macro and device commands share: loading a product
// folder exactly as the program's start-up does (texts, configuration,
// default buttons, catalogue) without showing any box, and finding its
// DataFolder.
#pragma once

#include "cli/Options.h"
#include "macro/MacroLibrary.h"
#include "platform/RecordingDialogs.h"

#include <memory>

#include <string>
#include <vector>

namespace vorla::cli {

class ProductContext {
public:
    // Loads the product of --app-dir (kProductOptions). Returns -1 to go on,
    // else the exit status to end with: 2 for an empty --app-dir or
    // --data-dir, 1 when the configuration fails as start-up would (the
    // boxes are printed to stderr).
    int Open(const Options& options);

    // The common opening of a command: --help prints `usage`; no positional
    // argument is a usage error; then the product is loaded and the macro
    // library read into MacroList. Returns the exit status to end with, or
    // -1 to go on.
    int Start(const Options& options, const char* usage);

    // Before a command writes: creates a missing DataFolder as start-up does
    // (one level). False, with a line on stderr, when there is none.
    bool EnsureDataFolder(const char* command);

    // The DataFolder's macro library (after Start).
    MacroLibrary& Library() { return *m_library; }
    const std::string& DataFolder() const { return m_dataFolder; }
    // The product folder read (ends in '/').
    const std::string& AppDir() const { return m_appDir; }
    RecordingDialogs& Boxes() { return m_boxes; }
    // Prints the recorded message boxes to stderr ("caption: text" or
    // "message: text"); the file choosers and prompts the commands answer
    // themselves are not shown.
    void PrintBoxes();
    ~ProductContext();

private:
    RecordingDialogs m_boxes;
    std::string m_dataFolder;
    std::string m_appDir;
    size_t m_printed = 0;
    std::unique_ptr<MacroLibrary> m_library;
};

} // namespace vorla::cli
