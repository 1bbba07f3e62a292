/*
 * Writes and reads the start-up picture list as a versioned, one-picture-per-line text. Reading
 * filters every line: it drops overlong lines, lines without a tab, unknown variants, paths not
 * strictly inside the skin folder and repeats. It keeps at most kStartupPicturesMax pictures.
 */
#include "resources/StartupPictures.h"

#include <algorithm>

namespace vorla {

namespace {
constexpr std::string_view kFirstLine = "vorla start-up pictures 1";

// "over #rrggbb" with six hex digits, or empty.
bool KnownVariant(std::string_view v) {
    if (v.empty()) return true;
    constexpr std::string_view kOver = "over #";
    if (v.size() != kOver.size() + 6 || v.substr(0, kOver.size()) != kOver) return false;
    // Only lowercase hex passes, so "over #00ff7f" is taken and "over #00FF7F" is refused.
    return std::all_of(v.begin() + kOver.size(), v.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

// Below the folder, by name: no "." or ".." part, no empty part, no control
// characters.
bool BelowFolder(std::string_view path, const std::string& folder) {
    // The folder must end in '/' and the path must be longer than it, so the folder itself never
    // passes.
    if (folder.empty() || folder.back() != '/' || path.size() <= folder.size() ||
        path.substr(0, folder.size()) != folder)
        return false;
    std::string_view rest = path.substr(folder.size());
    for (unsigned char c : rest)
        if (c < 0x20 || c == 0x7f) return false;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // With folder "/s/", "/s/a/b.png" passes; "/s/a/../b.png" stops at "..", and "/s//b.png"
        // stops at the empty part.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}
} // namespace

std::string FormatStartupPictures(const std::vector<StartupPicture>& pictures) {
    std::string text(kFirstLine);
    text += '\n';
    for (const StartupPicture& p : pictures) {
        // A tab or newline in the path would split the line when read back, so that picture is
        // left out. The variant is written unchecked.
        if (p.path.find_first_of("\t\n") != std::string::npos) continue;
        text += p.path;
        text += '\t';
        text += p.variant;
        text += '\n';
    }
    return text;
}

std::vector<StartupPicture> ParseStartupPictures(std::string_view text, const std::string& skinFolder) {
    std::vector<StartupPicture> out;
    size_t end = text.find('\n');
    if (text.substr(0, end) != kFirstLine) return out;
    // A last line without '\n' is still read, because end is npos and the rest is the line. A
    // trailing '\n' gives an empty line, which has no tab and is dropped.
    while (end != std::string_view::npos && out.size() < kStartupPicturesMax) {
        text.remove_prefix(end + 1);
        end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Overlong lines are skipped rather than ending the read, so later lines still count.
        if (line.size() > kStartupPictureLineMax) continue;
        const size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        StartupPicture p{std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))};
        if (!KnownVariant(p.variant) || !BelowFolder(p.path, skinFolder)) continue;
        // A linear search keeps only the first occurrence of each path-and-variant pair; the cap
        // keeps this small.
        if (std::find(out.begin(), out.end(), p) != out.end()) continue;
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace vorla
