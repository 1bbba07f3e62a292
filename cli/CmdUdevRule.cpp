// vorlactl udev-rule: prints the udev rule that gives the logged-in user the
// hidraw nodes of the mouse a product folder is for: its VID with every
// product id discovery tries. The build makes the installed rule with it.
#include "app/Startup.h"
#include "cli/Command.h"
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
    if (HasFlag(args, "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--app-dir" && i + 1 < args.size()) {
            ++i;
        } else if (a.rfind("--app-dir=", 0) != 0) {
            std::fprintf(stderr, "vorlactl udev-rule: %s '%s'\n%s",
                         a == "--app-dir" ? "no folder after" : a[0] == '-' ? "unknown option" : "unexpected argument",
                         a.c_str(), kUsage);
            return 2;
        }
    }
    RecordingDialogs boxes;
    SetDialogs(&boxes);
    const bool ok = LoadProduct(FlagValue(args, "--app-dir", ExecutableFolder()));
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
