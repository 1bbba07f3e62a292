// Access to the mouse's device nodes: the product ids discovery tries, the
// udev rule that gives the logged-in user exactly those nodes, and what the
// user is told when a node of the mouse is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorla {

// The product ids discovery tries, in order: the configured one unless it is
// one of the two built-in ids, then 0x2E41, then 0x0063.
std::vector<uint16_t> DiscoveryProductIds(uint16_t configuredPid);

// When the system tells of the mouse's arrival its interfaces may not all be
// there yet: a program searches up to kArrivalSearches times, kArrivalPauseMs
// apart (the first search that long after the last arrival).
constexpr int kArrivalSearches = 6;
constexpr unsigned kArrivalPauseMs = 200;

// The rule's file name under udev's rules.d folders. The number puts it
// before the rules that turn the "uaccess" tag into access rights.
constexpr const char* kUdevRuleFile = "70-vorla-mouse.rules";

// A udev rules file: one line per product id giving the logged-in user
// (TAG+="uaccess") the hidraw nodes of the USB device `vid`:`pid`.
std::string UdevRule(uint16_t vid, const std::vector<uint16_t>& pids);

// The one shell line that installs the rule printed by `vorlactl` (its path)
// for the product folder `appDir` (empty: vorlactl's own folder) and applies
// it to the nodes already present.
std::string RuleInstallCommand(const std::string& vorlactl, const std::string& appDir = {});

// A device node of the mouse that discovery could not open for lack of
// access rights; error 0 when there was none.
struct AccessDenial {
    std::string node; // "/dev/hidraw3"
    int error = 0;    // EACCES or EPERM
};

// What the user is told about a refused node: the text of tc_access with %1
// replaced by the node and %2 by the install command (an English text when
// the language file has none).
std::string AccessDeniedMessage(const std::string& node, const std::string& installCommand);

// `text` with every %1, %2, ... replaced by the argument of that number;
// other characters, and numbers without an argument, stay as they are.
std::string FillPlaceholders(const std::string& text, const std::vector<std::string>& args);

} // namespace vorla
