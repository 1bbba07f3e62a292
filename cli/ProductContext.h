// What the profile, macro and device commands share: loading a product
// folder exactly as the program's start-up does (texts, configuration,
// default buttons, catalogue) without showing any box, and finding its
// DataFolder.
#pragma once

#include "platform/RecordingDialogs.h"

#include <string>
#include <vector>

namespace vorla::cli {

// Options every such command takes: --app-dir DIR (default: vorlactl's own
// folder) and --data-dir DIR (default: the DataFolder the product names).
extern const std::vector<std::string> kProductFlags;

class ProductContext {
public:
    // Loads the product; false (with the boxes printed to stderr) when the
    // configuration fails as start-up would.
    bool Load(const std::vector<std::string>& args);
    const std::string& DataFolder() const { return m_dataFolder; }
    RecordingDialogs& Boxes() { return m_boxes; }
    // Prints the recorded boxes to stderr ("caption: text" or "message: text").
    void PrintBoxes();
    ~ProductContext();

private:
    RecordingDialogs m_boxes;
    std::string m_dataFolder;
    size_t m_printed = 0;
};

} // namespace vorla::cli
