// `cmake --install` of this build into temporary DESTDIRs: the layout
// desktops expect, files that pass the desktop tools' validators, and
// installed programs that run from there. (The Debian package made of the
// same install rules is checked by tests/package/check-deb.)
#include "tests/support/RunCommand.h"
#include "tests/support/VmouseProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::Quoted;
using testsupport::RunCommand;

namespace {

const fs::path kBuildDir = fs::path(VORLA_BIN_DIR).parent_path();

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Width and height from a PNG's header; 0 x 0 when it is none.
std::pair<int, int> PngSize(const fs::path& path) {
    const std::string bytes = Read(path);
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&bytes](size_t at) {
        int v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

std::string Match(const std::string& text, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

class Install : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("vorla-install-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    // Installs into root/destdir under `prefix`; the folder the prefix lands in.
    fs::path InstallInto(const std::string& destdir, const std::string& prefix) {
        const fs::path dest = root / destdir;
        const auto r = RunCommand("DESTDIR=" + Quoted(dest.string()) + " cmake --install " +
                                  Quoted(kBuildDir.string()) + " --prefix " + prefix + " 2>&1");
        EXPECT_EQ(r.status, 0) << r.out;
        return dest / prefix.substr(1);
    }

    fs::path root;
};

} // namespace

TEST_F(Install, LaysOutTheProgramForTheDesktop) {
    const fs::path usr = InstallInto("dest", "/usr");
    const fs::path app = usr / "lib/vorla";

    // The application folder, with the bundled product as it is.
    for (const char* file : {"vorla", "vorlactl", "vorla-vmouse", "libquorvel.so", "cfg.ini", "text.xml", "appico.ico"})
        EXPECT_TRUE(fs::is_regular_file(app / file)) << file;
    for (const char* program : {"vorla", "vorlactl", "vorla-vmouse"})
        EXPECT_TRUE((fs::status(app / program).permissions() & fs::perms::others_exec) != fs::perms::none) << program;
    size_t skins = 0, bundled = 0;
    for (const auto& e : fs::recursive_directory_iterator(app / "skins")) skins += e.is_regular_file();
    for (const auto& e : fs::recursive_directory_iterator(VORLA_SOURCE_DIR "/product/skins")) bundled += e.is_regular_file();
    EXPECT_EQ(skins, bundled);
    EXPECT_EQ(Read(app / "cfg.ini"), Read(VORLA_SOURCE_DIR "/product/cfg.ini"));

    // On the PATH: links into the application folder, which the programs
    // find through their real path.
    for (const char* program : {"vorla", "vorlactl"}) {
        ASSERT_TRUE(fs::is_symlink(usr / "bin" / program)) << program;
        EXPECT_EQ(fs::read_symlink(usr / "bin" / program), fs::path("../lib/vorla") / program);
    }

    // The udev rule is the one vorlactl makes from the bundled product.
    const std::string rule = Read(usr / "lib/udev/rules.d/70-vorla-mouse.rules");
    EXPECT_EQ(rule, RunCommand(VORLA_BIN_DIR "/vorlactl udev-rule --app-dir " VORLA_SOURCE_DIR "/product").out);
    EXPECT_NE(rule.find("ATTRS{idProduct}==\"2e41\", TAG+=\"uaccess\""), std::string::npos) << rule;

    // One desktop entry; its name, the AppStream id, the icon name and the
    // icon files agree.
    std::vector<fs::path> entries;
    for (const auto& e : fs::directory_iterator(usr / "share/applications")) entries.push_back(e.path());
    ASSERT_EQ(entries.size(), 1u);
    const std::string id = entries[0].stem().string();
    const std::string desktop = Read(entries[0]);
    EXPECT_EQ(Match(desktop, "\nIcon=([^\n]*)"), id);
    EXPECT_EQ(Match(desktop, "\nExec=([^\n]*)"), "vorla");
    const fs::path metainfo = usr / "share/metainfo" / (id + ".metainfo.xml");
    const std::string meta = Read(metainfo);
    EXPECT_EQ(Match(meta, "<id>([^<]*)</id>"), id);
    EXPECT_EQ(Match(meta, "<launchable type=\"desktop-id\">([^<]*)</launchable>"), id + ".desktop");
    EXPECT_NE(Match(meta, "<screenshot type=\"default\">\\s*<caption>[^<]+</caption>\\s*<image>(https://[^<]+)</image>"), "")
        << meta;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const fs::path icon = usr / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                              "apps" / (id + ".png");
        EXPECT_EQ(PngSize(icon), std::make_pair(size, size)) << icon;
    }

    // The desktop's own validators accept both files.
    const auto entryCheck = RunCommand("desktop-file-validate " + Quoted(entries[0].string()) + " 2>&1");
    EXPECT_EQ(entryCheck.status, 0) << entryCheck.out;
    EXPECT_EQ(entryCheck.out, "");
    const auto metaCheck = RunCommand("appstreamcli validate --no-net " + Quoted(metainfo.string()) + " 2>&1");
    EXPECT_EQ(metaCheck.status, 0) << metaCheck.out;

    // The version the program reports is the release the metadata names.
    const auto version = RunCommand(Quoted((usr / "bin/vorla").string()) + " --version 2>&1");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vorla " + Match(meta, "<release version=\"([^\"]+)\"") + "\n");

    // Installing again over it works (the links are replaced).
    InstallInto("dest", "/usr");
    EXPECT_TRUE(fs::is_symlink(usr / "bin/vorla"));
}

TEST_F(Install, InstalledProgramsRunFromThere) {
    const fs::path usr = InstallInto("dest", "/usr");
    const fs::path home = root / "home", run = root / "run";
    fs::create_directories(home);
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    const std::string env = "env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY HOME=" + Quoted(home.string()) +
                            " XDG_DATA_HOME=" + Quoted((home / "data").string()) +
                            " XDG_RUNTIME_DIR=" + Quoted(run.string()) + " ";

    // vorlactl reads the installed product folder.
    const auto config = RunCommand(env + Quoted((usr / "bin/vorlactl").string()) + " config --json 2>/dev/null");
    EXPECT_EQ(config.status, 0) << config.out;
    EXPECT_NE(config.out.find("\"app_dir\": \"" + (usr / "lib/vorla/").string() + "\""), std::string::npos)
        << config.out.substr(0, 400);
    EXPECT_NE(config.out.find("\"ok\": true"), std::string::npos);

    // The window on a virtual display, with the virtual mouse: a picture of it.
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    const fs::path shot = root / "window.png";
    const auto window = RunCommand(env + "VORLA_VMOUSE=" + Quoted(std::getenv("VORLA_VMOUSE")) +
                                   " xvfb-run -a -s '-screen 0 1280x1024x24' " + Quoted((usr / "bin/vorla").string()) +
                                   " --screenshot " + Quoted(shot.string()) + " 2>&1");
    EXPECT_EQ(window.status, 0) << window.out;
    EXPECT_EQ(PngSize(shot), PngSize(VORLA_SOURCE_DIR "/product/skins/main_nr.png")) << window.out;
}

TEST_F(Install, AnyPrefix) {
    const fs::path opt = InstallInto("dest", "/opt/vorla");
    EXPECT_TRUE(fs::is_regular_file(opt / "lib/vorla/vorla"));
    EXPECT_TRUE(fs::is_regular_file(opt / "lib/udev/rules.d/70-vorla-mouse.rules"));
    EXPECT_TRUE(fs::is_directory(opt / "share/icons/hicolor/48x48/apps"));
    const auto rule = RunCommand(Quoted((opt / "bin/vorlactl").string()) + " udev-rule 2>&1");
    EXPECT_EQ(rule.status, 0) << rule.out;
    EXPECT_EQ(rule.out, Read(opt / "lib/udev/rules.d/70-vorla-mouse.rules"));
}
