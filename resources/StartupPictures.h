// The skin pictures a start of the window asked for before it first showed,
// in the order asked: kept as a small text file beside the skin cache's
// entries, so the next start reads them all ahead on another thread.
//
//   vorla start-up pictures 1
//   <path>\t<variant>          one line per picture
//
// The file lives in the user's cache folder and is read as untrusted: a line
// that does not hold up is skipped, and only pictures of the skin folder are
// ever taken from it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorla {

struct StartupPicture {
    std::string path;    // a skin file
    std::string variant; // "" or "over #rrggbb" (the skin cache's variants)
    bool operator==(const StartupPicture& o) const { return path == o.path && variant == o.variant; }
};

constexpr size_t kStartupPicturesMax = 1024;
constexpr size_t kStartupPictureLineMax = 4096;

std::string FormatStartupPictures(const std::vector<StartupPicture>& pictures);

// The pictures of `text` whose path lies below `skinFolder` (which ends in
// '/'), at most kStartupPicturesMax, each once; nothing without the first line.
std::vector<StartupPicture> ParseStartupPictures(std::string_view text, const std::string& skinFolder);

} // namespace vorla
