// The product ids discovery tries, the udev rule made from them, the command
// that installs it and the message about a refused node.
#include "app/TextTable.h"
#include "device/DeviceAccess.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vorla;

namespace {

// The rule lines of a rules file (comments and blank lines left out).
std::vector<std::string> RuleLines(const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

std::string Line(const char* vid, const char* pid) {
    return std::string("KERNEL==\"hidraw*\", SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"") + vid +
           "\", ATTRS{idProduct}==\"" + pid + "\", TAG+=\"uaccess\"";
}

} // namespace

TEST(DeviceAccess, ProductIdsDiscoveryTries) {
    struct Case {
        uint16_t configured;
        std::vector<uint16_t> tried;
    } cases[] = {
        {0x2E41, {0x2E41, 0x0063}},
        {0x0063, {0x2E41, 0x0063}}, // a built-in id is not tried twice, and keeps its place
        {0x1234, {0x1234, 0x2E41, 0x0063}},
        {0x0000, {0x0000, 0x2E41, 0x0063}},
    };
    for (const Case& c : cases) EXPECT_EQ(DiscoveryProductIds(c.configured), c.tried) << c.configured;
}

TEST(DeviceAccess, RuleGivesExactlyTheTriedNodes) {
    EXPECT_EQ(RuleLines(UdevRule(0x3C5E, {0x1234, 0x2E41, 0x0063})),
              (std::vector<std::string>{Line("3c5e", "1234"), Line("3c5e", "2e41"), Line("3c5e", "0063")}));
    // sysfs writes the ids as four lower-case hex digits; so must the rule.
    EXPECT_EQ(RuleLines(UdevRule(0x00AB, {0x000C})), (std::vector<std::string>{Line("00ab", "000c")}));
    // The comment tells what the file is and how it is installed.
    const std::string rule = UdevRule(0x3C5E, {0x2E41});
    EXPECT_NE(rule.find("/etc/udev/rules.d/70-vorla-mouse.rules"), std::string::npos) << rule;
    EXPECT_EQ(rule.back(), '\n');
}

TEST(DeviceAccess, InstallCommandQuotesPathsForTheShell) {
    const std::string tail = " | sudo tee /etc/udev/rules.d/70-vorla-mouse.rules >/dev/null && sudo udevadm control "
                             "--reload && sudo udevadm trigger --subsystem-match=hidraw";
    struct Case {
        std::string vorlactl, appDir, printed;
    } cases[] = {
        {"/usr/lib/vorla/vorlactl", "", "/usr/lib/vorla/vorlactl udev-rule"},
        {"/home/ann/My Mouse/vorlactl", "", "'/home/ann/My Mouse/vorlactl' udev-rule"},
        {"/opt/it's/vorlactl", "", "'/opt/it'\\''s/vorlactl' udev-rule"},
        {"/opt/v/vorlactl", "/srv/variant b/", "/opt/v/vorlactl udev-rule --app-dir '/srv/variant b/'"},
        {"/opt/v/vorlactl", "/srv/$(reboot)/", "/opt/v/vorlactl udev-rule --app-dir '/srv/$(reboot)/'"},
    };
    for (const Case& c : cases) EXPECT_EQ(RuleInstallCommand(c.vorlactl, c.appDir), c.printed + tail) << c.vorlactl;
}

TEST(DeviceAccess, PlaceholdersAreFilledOnce) {
    struct Case {
        const char* text;
        const char* filled;
    } cases[] = {
        {"%1 at %2", "NODE at CMD"},
        {"%2, then %1 and %1", "CMD, then NODE and NODE"}, // any order, any number of times
        {"%3 and 100% and %", "%3 and 100% and %"},        // no such argument: left as written
        {"%s %d %n", "%s %d %n"},                          // no printf formats
    };
    for (const Case& c : cases) EXPECT_EQ(FillPlaceholders(c.text, {"NODE", "CMD"}), c.filled) << c.text;
    // An argument's own "%2" is not filled again.
    EXPECT_EQ(FillPlaceholders("%1 %2", {"/dev/%2", "x"}), "/dev/%2 x");
}

TEST(DeviceAccess, MessageNamesTheNodeAndTheCommand) {
    struct Case {
        const char* what;
        std::string text; // tc_access
    } cases[] = {
        {"the language file's text", "Cannot open %1. Run: %2"},
        {"no text: the English one", ""},
    };
    for (const Case& c : cases) {
        ClearTexts();
        if (!c.text.empty()) SetText("tc_access", c.text);
        const std::string message = AccessDeniedMessage("/dev/hidraw7", "vorlactl udev-rule | sudo tee x");
        EXPECT_NE(message.find("/dev/hidraw7"), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("vorlactl udev-rule | sudo tee x"), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(message.find("%"), std::string::npos) << c.what << ": " << message;
    }
    ClearTexts();

    // The bundled language file's text carries both.
    ASSERT_TRUE(LoadTexts(std::string(VORLA_SOURCE_DIR) + "/product/text.xml"));
    const std::string bundled = AccessDeniedMessage("/dev/hidraw7", "CMD");
    EXPECT_NE(bundled.find("/dev/hidraw7"), std::string::npos) << bundled;
    EXPECT_NE(bundled.find("\n\nCMD"), std::string::npos) << bundled;
    ClearTexts();
}
