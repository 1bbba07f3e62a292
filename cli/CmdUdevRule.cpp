// vorlactl udev-rule: prints the udev rule that gives the logged-in user the
// hidraw nodes of the mouse a product folder is for: its VID with every
// product id discovery tries. The build makes the installed rule with it.
#include "start/Startup.h"
#include "cli/Command.h"
#include "cli/Options.h"
#include "config/AppConfig.h"
#include "device/DeviceAccess.h"
#include "platform/KnownFolders.h"
#include "platform/RecordingDialogs.h"
#include "platform/UserDialogs.h"

#include <cstdio>

namespace vorla::cli {

namespace {

const char* kUsage =
    "usage: vorlactl udev-rule [--app-dir DIR]\n"
    "  prints the udev rule for the mouse of the product folder DIR (default: vorlactl's own folder).\n"
    "  Install it with:\n"
    "    vorlactl udev-rule | sudo tee /etc/udev/rules.d/70-vorla-mouse.rules\n"
    "    sudo udevadm control --reload && sudo udevadm trigger --subsystem-match=hidraw\n";

int Run(const std::vector<std::string>& args) {
    Options options;
    if (!options.Parse(args, {kHelpOptions, {{"--app-dir", true}}})) return UsageError("udev-rule", options.Error(), kUsage);
    if (options.Help()) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!options.Positional().empty())
        return UsageError("udev-rule", "unexpected argument '" + options.Positional()[0] + "'", kUsage);
    RecordingDialogs boxes;
    SetDialogs(&boxes);
    const bool ok = LoadProduct(options.Value("--app-dir", ExecutableFolder()));
    SetDialogs(nullptr);
    if (!ok) {
        for (const RecordedBox& b : boxes.Boxes()) std::fprintf(stderr, "%s: %s\n", b.caption.c_str(), b.text.c_str());
        std::fprintf(stderr, "vorlactl udev-rule: the product folder cannot be read, so its mouse is unknown\n");
        return 1;
    }
    const AppConfig& c = Config();
    std::fputs(UdevRule(uint16_t(c.VID), DiscoveryProductIds(uint16_t(c.PID))).c_str(), stdout);
    return 0;
}

CommandRegistrar g_register("udev-rule", "print the udev rule that lets the logged-in user reach the mouse", Run);

} // namespace

} // namespace vorla::cli
