/*
 * Builds the text around device access: the ordered product ids that discovery tries, a udev rules
 * file that tags those hidraw nodes with uaccess, the shell line that prints that rule into
 * rules.d and reloads udev, and the message shown when a node is refused. AccessDeniedMessage
 * takes the translated tc_access text, or the built-in English text when that is empty, and fills
 * %1 and %2 through FillPlaceholders. RuleInstallCommand passes its paths through ShellWord so
 * that each one reaches the shell as a single word.
 */
#include "device/DeviceAccess.h"

#include "app/TextTable.h"

#include <cstdio>

namespace vorla {

namespace {

// Compared by value in DiscoveryProductIds, so a configured id equal to either of these is not
// listed twice.
constexpr uint16_t kBuiltInPids[] = {0x2E41, 0x0063};

// Used only when the language file's tc_access text is empty; %1 is the node and %2 the install
// command.
constexpr const char* kDefaultAccessText =
    "The mouse is connected at %1, but your user may not open it, so its settings cannot be read or "
    "changed. Give the logged-in user access by installing the device rule once with this command, "
    "then start the program again:\n\n%2";

// A word for the shell: bare when it holds only safe characters, else in
// single quotes.
std::string ShellWord(const std::string& word) {
    // An empty word starts out unsafe, so it comes back as '' and still counts as one shell
    // argument.
    bool safe = !word.empty();
    for (unsigned char c : word)
        safe = safe && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '/' || c == '.' || c == '_' || c == '-' || c == '+' || c == ',' || c == ':');
    if (safe) return word;
    std::string out = "'";
    // Each single quote closes the quoted run, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s', and "a b" becomes 'a b'.
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::vector<uint16_t> DiscoveryProductIds(uint16_t configuredPid) {
    std::vector<uint16_t> ids;
    // Example: a configured 0x1234 gives {0x1234, 0x2E41, 0x0063}, while a configured 0x0063 gives
    // just {0x2E41, 0x0063}.
    if (configuredPid != kBuiltInPids[0] && configuredPid != kBuiltInPids[1]) ids.push_back(configuredPid);
    ids.insert(ids.end(), std::begin(kBuiltInPids), std::end(kBuiltInPids));
    return ids;
}

std::string UdevRule(uint16_t vid, const std::vector<uint16_t>& pids) {
    char vendor[8];
    // Four lower-case hex digits, the same form the product ids take below.
    std::snprintf(vendor, sizeof(vendor), "%04x", unsigned(vid));
    std::string out =
        "# Gives the user at the local desktop access to the mouse's HID interfaces\n"
        "# (hidraw), so its settings can be read and written without root.\n"
        "# Made by `vorlactl udev-rule` for vendor " +
        std::string(vendor) +
        " and every product id discovery tries.\n"
        "# Install as /etc/udev/rules.d/" +
        kUdevRuleFile +
        ", then\n"
        "#   udevadm control --reload && udevadm trigger --subsystem-match=hidraw\n";
    for (uint16_t pid : pids) {
        char line[160];
        std::snprintf(line, sizeof(line),
                      "KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"%s\", ATTRS{idProduct}==\"%04x\", "
                      "TAG+=\"uaccess\"\n",
                      vendor, unsigned(pid));
        out += line;
    }
    return out;
}

std::string RuleInstallCommand(const std::string& vorlactl, const std::string& appDir) {
    std::string print = ShellWord(vorlactl) + " udev-rule";
    // An empty appDir adds no option, so the printed rule falls back to vorlactl's own folder.
    if (!appDir.empty()) print += " --app-dir " + ShellWord(appDir);
    // tee runs under sudo because a plain shell redirection would not have root rights; the
    // trigger reapplies the rule to nodes that already exist.
    return print + " | sudo tee /etc/udev/rules.d/" + kUdevRuleFile +
           " >/dev/null && sudo udevadm control --reload && sudo udevadm trigger --subsystem-match=hidraw";
}

std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only %1 to %9 count as placeholders; %0, %%, a trailing % and a number with no argument
        // (%3 with two arguments) are copied unchanged.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            // Example: "%2" gives n = 1, which selects the second argument.
            const size_t n = size_t(text[i + 1] - '1');
            if (n < args.size()) {
                out += args[n];
                // Skips the digit so it is not copied after the argument.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string AccessDeniedMessage(const std::string& node, const std::string& installCommand) {
    const std::string& text = Text("tc_access");
    return FillPlaceholders(text.empty() ? kDefaultAccessText : text, {node, installCommand});
}

} // namespace vorla
