// vorlactl profile set / functions: values changed on the command line are
// stored and written to a private virtual mouse exactly as the window's own
// code path stores and writes them.
#include "start/Startup.h"
#include "app/TextTable.h"
#include "buttons/FireKey.h"
#include "buttons/FunctionCatalogue.h"
#include "keys/KeyNames.h"
#include "config/AppConfig.h"
#include "config/SensorCatalogue.h"
#include "performance/DpiLevels.h"
#include "performance/LightingModes.h"
#include "performance/LightingSections.h"
#include "config/SensorCfg.h"
#include "platform/RecordingDialogs.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"
#include "tests/support/VmouseProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace vorla;

namespace {

using Result = testsupport::CommandResult;

// The dialog answers a user gives on the button page.
class Answers : public AssignmentDialogs {
public:
    uint32_t combo = 0;
    FireKeyValues fire;
    bool Ask(HWND, const ParameterQuestion& q, ParameterAnswer& a) override {
        a.combo = combo;
        a.fire = fire;
        return q.kind == ParameterKind::Keys || q.kind == ParameterKind::Fire;
    }
    void OpenMacroPage() override {}
};

class ProfileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::TestFolder("vorla-set-");
        fs::create_directories(dir / "a");
        fs::create_directories(dir / "b");
        fs::create_directories(dir / "sys");
        ::setenv("QUORVEL_SYSFS", (dir / "sys").c_str(), 1);
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "share").c_str(), 1);
        SetDialogs(&boxes);
        ASSERT_TRUE(LoadProduct(std::string(VORLA_BIN_DIR) + "/"));
        const uint32_t* values = nullptr;
        int count = 0;
        ASSERT_TRUE(GetDpiList(pSensorCfg()->dwSensorID, values, count));
        dpiList.assign(values, values + count);
    }
    void TearDown() override {
        SetDialogs(nullptr);
        ::unsetenv("QUORVEL_SYSFS");
        fs::remove_all(dir);
    }
    Result Run(const std::string& args, const std::string& folder = "a") {
        const std::string cmd = "timeout 60 " + std::string(VORLA_BIN_DIR) + "/vorlactl " + args + " --app-dir " +
                                VORLA_BIN_DIR + " --data-dir " + (dir / folder).string() + " 2>&1";
        return testsupport::RunCommand(cmd);
    }
    ProfileFile Stored(const std::string& folder, int n = 1) {
        ProfileList list;
        BuildProfileList(list, (dir / folder).string() + "/", false);
        return *list.profiles.at(size_t(n - 1));
    }
    std::string StateFile() const {
        std::ifstream in(dir / "a" / "pro.dct", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::vector<uint8_t> Encoded(const ProfileFile& p) {
        std::vector<uint8_t> out(sizeof(ProfileFile));
        EncodeProfile(p, out.data());
        return out;
    }
    // The first byte offset where two profiles differ, -1 when equal (the
    // offset names the field; printing whole records helps nobody).
    static long FirstDifference(const ProfileFile& a, const ProfileFile& b) {
        const std::vector<uint8_t> x = Encoded(a), y = Encoded(b);
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i] != y[i]) return long(i);
        return -1;
    }
    static std::string Quote(const std::string& s) { return "'" + s + "'"; }
    static bool Has(const Result& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

    fs::path dir;
    RecordingDialogs boxes;
    std::vector<uint32_t> dpiList;
};

} // namespace

// One value of each kind through vorlactl, the last with --apply; the same
// changes made through the window's code path on a second DataFolder and
// written by `device apply` leave the mouse with the same blocks.
TEST_F(ProfileSetTest, SetAndApplyMatchTheWindowPath) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    ASSERT_EQ(Run("profile reset 1").status, 0);
    ASSERT_EQ(Run("profile reset 1", "b").status, 0);
    const uint32_t dpi = dpiList[dpiList.size() / 2];
    KeyAssign combo{}, dpiUp{}, fire{};
    combo.dwFunID = kFunCombo, combo.stCombo = MakeCombo(kModLCtrl, 'C', 0);
    dpiUp.dwFunID = kFunDpiUp;
    fire.dwFunID = kFunFire, fire.dwParameter = PackFireParameter({0x41, 9, 3});

    // Neon with the second colour mode offered, and its light where it has one.
    const int colour = OfferedColourModes(Config().Effet).at(1), lightKind = ParamKindOfColourMode(colour);
    std::string neon = "lighting neon '" + LedParamText(kLedHertz, 3) + "' '" + LedParamText(kLedPlain, 7) + "' '" +
                       LedParamText(kLedColourMode, colour) + "'";
    if (lightKind) neon += " '" + LedParamText(lightKind, 2) + "'";

    const std::string commands[] = {
        neon,
        "name 'Game 1'",
        "dpi 2 " + std::to_string(dpi),
        "dpi 3 off",
        "colour 1 '#112233'",
        "rate 2 500",
        "button 1 3 " + Quote(AssignmentText(dpiUp)),
        "button 1 4 " + Quote(AssignmentText(combo)),
        "button 1 5 " + Quote(AssignmentText(fire)) + " 9 3",
        "current --apply",
    };
    for (const std::string& c : commands) {
        const Result r = Run("profile set 1 " + c);
        EXPECT_EQ(r.status, 0) << c << "\n" << r.out;
    }
    const auto matrix = vm.Bytes("matrix"), general = vm.Bytes("general"), mode = vm.Bytes("mode");

    // The window: the DPI page's GetUI, the button page's menu choices.
    ProfileList list;
    const std::string b = (dir / "b").string() + "/";
    BuildProfileList(list, b, false);
    ProfileFile& p = *list.profiles[0];
    SetProfileName(p, "Game 1");
    p.Dpi[1].X = int32_t(dpi);
    p.Dpi[2].bDisable = 1;
    p.Dpi[0].Color = 0x332211;
    // The page's GetUI: one value per level, levels beyond those in use off.
    DpiRowsToProfile(DpiRowsFromProfile(p, DpiLevelsInUse(pSensorCfg())), p);
    p.ReportRate[1] = 0x500;
    LightingControls lights = ChooseSection(LightingFromProfile(p), kSectionNeon);
    lights.neonRate = 3, lights.neonParam = 7, lights.neonColour = colour, lights.neonLight = lightKind ? 2 : 0;
    LightingToProfile(lights, Config(), p);
    Answers answers;
    answers.combo = combo.stCombo;
    answers.fire = {0x41, 9, 3};
    ASSERT_EQ(SelectionToAssignment(nullptr, &p, kFunDpiUp, 2, answers), StoreResult::Stored);
    ASSERT_EQ(SelectionToAssignment(nullptr, &p, kFunCombo, 3, answers), StoreResult::Stored);
    ASSERT_EQ(SelectionToAssignment(nullptr, &p, kFunFire, 4, answers), StoreResult::Stored);
    list.current = &p;
    ASSERT_TRUE(SaveProfiles(list, b) && SaveCurrentId(list, b));

    ProfileFile viaCli = Stored("a");
    viaCli.dwID = p.dwID; // each reset makes its own id
    EXPECT_EQ(FirstDifference(viaCli, p), -1);

    const Result apply = Run("device apply", "b");
    ASSERT_EQ(apply.status, 0) << apply.out;
    EXPECT_EQ(vm.Bytes("matrix"), matrix);
    EXPECT_EQ(vm.Bytes("general"), general);
    EXPECT_EQ(vm.Bytes("mode"), mode);
}

// Switching off the level the mouse is on moves the mouse to the next level
// that is on, as the DPI page does; vorlactl learns the mouse's level when
// it writes (--apply). Without it the mouse would land one level lower.
TEST_F(ProfileSetTest, SwitchingOffTheMousesLevelMovesItOn) {
    testsupport::VmouseProcess vm;
    ASSERT_TRUE(vm.Ready());
    ASSERT_EQ(Run("profile reset 1").status, 0);
    ASSERT_EQ(Run("profile set 1 current --apply").status, 0);
    const auto before = vm.Bytes("general");
    ASSERT_GT(before.size(), 70u);
    const int position = before[70] >> 4, enabled = before[70] & 0x0F;
    ASSERT_GE(enabled, 3);
    const ProfileFile p = Stored("a");
    for (int i = 0; i < enabled; ++i) ASSERT_EQ(p.Dpi[i].bDisable, 0) << i; // levels 1..enabled are on
    // The mouse is on level `position`; switch that level off.
    const Result r = Run("profile set 1 dpi " + std::to_string(position) + " off --apply");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto after = vm.Bytes("general");
    EXPECT_EQ(after[70] & 0x0F, enabled - 1);
    // The next level up is now the position-th level on (the last wraps to the first).
    EXPECT_EQ(after[70] >> 4, position < enabled ? position : 1);
}

// Bad values are usage errors naming what is allowed; the window's rules
// refuse with the window's texts; nothing is saved either way.
TEST_F(ProfileSetTest, RefusalsSaveNothing) {
    ASSERT_EQ(Run("profile reset 1").status, 0);
    ASSERT_EQ(Run("profile set 1 button 1 1 " + Quote(Text("tc_click"))).status, 0);
    const std::string before = StateFile();
    KeyAssign middle{};
    middle.dwFunID = kFunMiddle;
    const struct {
        std::string args;
        int status;
        std::string says;
    } cases[] = {
        {"dpi 2 " + std::to_string(dpiList[0] + 1), 2, std::to_string(dpiList[0]) + ", "},
        {"dpi 2 800x1600", 2, "separate X and Y"},
        {"dpi 9 800", 2, "DPI level (1 to " + std::to_string(pSensorCfg()->nLevelCount) + ")"},
        {"dpi 2 maybe", 2, "not a DPI value"},
        {"colour 1 112233", 2, "#rrggbb"},
        {"colour 1 '#12345g'", 2, "#rrggbb"},
        {"rate 1 300", 2, "(125, 250, 500, 1000)"},
        {"rate 4 500", 2, "mode (1 to " + std::to_string(pSensorCfg()->nModeCount) + ")"},
        {"name ''", 1, "1 to 19 characters"},
        {"name '  '", 1, "1 to 19 characters"},
        {"button 1 11 " + Quote(Text("tc_middle")), 2, "button (1 to " + std::to_string(pSensorCfg()->nKeyCount) + ")"},
        {"button 1 2 'No such function'", 2, "profile functions"},
        {"button 1 2 " + Quote(AssignmentText(middle)) + " 9 3", 2, "fire key only"},
        {"lights on", 2, "not a setting"},
        {"lighting glow", 2, "not a lighting section"},
        {"lighting fixed 56%", 2, "\"" + LedParamText(kLedPercent, 1) + "\""},
        {"lighting breathing", 2, "takes PERIOD"},
        {"dpi 2", 2, "LEVEL and VALUE"},
        // Button 1 holds the only left click of the mode.
        {"button 1 1 " + Quote(Text("tc_middle")), 1, Text("tc_msg1")},
        // --apply writes the current profile only.
        {"name Other --apply", 2, "not current"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = Run((c.says == "not current" ? "profile set 2 " : "profile set 1 ") + c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_TRUE(Has(r, c.says)) << r.out;
    }
    EXPECT_TRUE(StateFile() == before);
    // A longer name is cut to what the profile holds, as the window's
    // rename does, and that is said.
    const Result cut = Run("profile set 1 name 'twenty characters!!!'");
    EXPECT_EQ(cut.status, 0) << cut.out;
    EXPECT_TRUE(Has(cut, "cut to 19 characters: \"twenty characters!!\"")) << cut.out;
    // The last level switched on stays on, refused with the page's text.
    const int levels = pSensorCfg()->nLevelCount;
    for (int level = 1; level <= levels; ++level) Run("profile set 1 dpi " + std::to_string(level) + " off");
    const Result last = Run("profile set 1 dpi " + std::to_string(levels) + " off");
    EXPECT_EQ(last.status, 1) << last.out;
    EXPECT_TRUE(Has(last, Text("tc_msg28"))) << last.out;
    int on = 0;
    const ProfileFile stored = Stored("a");
    for (int level = 0; level < levels; ++level) on += stored.Dpi[level].bDisable == 0;
    EXPECT_EQ(on, 1);
}

// What `show --json` prints goes back into `set`: a fresh profile given the
// shown name, levels, colours, rates and every button's text ends up equal.
TEST_F(ProfileSetTest, ShowRoundTripsThroughSet) {
    ASSERT_EQ(Run("profile reset 1").status, 0);
    ASSERT_EQ(Run("profile reset 1", "b").status, 0);
    KeyAssign fire{};
    fire.dwFunID = kFunFire, fire.dwParameter = PackFireParameter({0xF0, 20, 4});
    const int colour = OfferedColourModes(Config().Effet).back(), lightKind = ParamKindOfColourMode(colour);
    std::string effect = "lighting effect '" + LedParamText(kLedHalfTo5, 4) + "' '" + LedParamText(kLedColourMode2, colour) + "'";
    if (lightKind) effect += " '" + LedParamText(lightKind, 1) + "'";
    for (const std::string& c : std::vector<std::string>{effect, "name Loop", "dpi 4 " + std::to_string(dpiList[1]), "dpi 5 off",
                                 "colour 6 '#a0b0c0'", "rate 3 250", "button 2 6 " + Quote(AssignmentText(fire)) + " 20 4",
                                 "button 3 2 'Ctrl + Shift + F5'", "button 1 3 " + Quote(Text("tc_dpiloop"))}) {
        const Result r = Run("profile set 1 " + c);
        ASSERT_EQ(r.status, 0) << c << "\n" << r.out;
    }
    const Result shown = Run("profile show 1 --json");
    ASSERT_EQ(shown.status, 0) << shown.out;
    // The values in the order show prints them.
    auto all = [&](const std::string& key) {
        std::vector<std::string> out;
        const std::string head = "\"" + key + "\": ";
        for (size_t at = shown.out.find(head); at != std::string::npos; at = shown.out.find(head, at + 1)) {
            const size_t from = at + head.size();
            size_t to = shown.out.find_first_of(",}\n", from);
            if (shown.out[from] == '"') to = shown.out.find('"', from + 1) + 1;
            std::string v = shown.out.substr(from, to - from);
            if (!v.empty() && v[0] == '"') v = v.substr(1, v.size() - 2);
            out.push_back(v);
        }
        return out;
    };
    std::vector<std::string> sets = {"name " + Quote(all("name").at(0))};
    const auto xs = all("x"), colours = all("colour"), disabled = all("disabled"), rates = all("report_rates");
    for (int level = 1; level <= pSensorCfg()->nLevelCount; ++level) {
        sets.push_back("dpi " + std::to_string(level) + " " + xs.at(size_t(level - 1)));
        sets.push_back("colour " + std::to_string(level) + " '" + colours.at(size_t(level - 1)) + "'");
        sets.push_back("dpi " + std::to_string(level) + (disabled.at(size_t(level - 1)) == "true" ? " off" : " on"));
    }
    const std::string rateList = shown.out.substr(shown.out.find("\"report_rates\""));
    int mode = 1;
    for (size_t at = rateList.find('[') + 1; mode <= 3; ++mode) {
        const size_t end = rateList.find_first_of(",]", at);
        std::string v = rateList.substr(at, end - at);
        v.erase(0, v.find_first_not_of(" \n"));
        v.erase(v.find_last_not_of(" \n") + 1);
        sets.push_back("rate " + std::to_string(mode) + " " + v);
        at = end + 1;
    }
    std::string lighting = "lighting";
    const size_t wordsAt = shown.out.find("\"set_words\": [");
    ASSERT_NE(wordsAt, std::string::npos) << shown.out;
    const std::string words = shown.out.substr(wordsAt + 14, shown.out.find(']', wordsAt) - wordsAt - 14);
    for (size_t q = words.find('"'); q != std::string::npos; q = words.find('"', words.find('"', q + 1) + 1))
        lighting += " " + Quote(words.substr(q + 1, words.find('"', q + 1) - q - 1));
    sets.push_back(lighting);
    const auto texts = all("text"), functions = all("function");
    const std::string json = shown.out;
    size_t fireAt = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        const int m = int(i / kKeyCount) + 1, k = int(i % kKeyCount) + 1;
        if (k > pSensorCfg()->nKeyCount || texts[i].empty()) continue;
        std::string c = "button " + std::to_string(m) + " " + std::to_string(k) + " " + Quote(texts[i]);
        if (std::stoul(functions[i]) == kFunFire) {
            fireAt = json.find("\"speed\": ", fireAt) + 9;
            c += " " + json.substr(fireAt, json.find_first_of(",\n", fireAt) - fireAt);
            const size_t countAt = json.find("\"count\": ", fireAt) + 9;
            c += " " + json.substr(countAt, json.find_first_of(",\n}", countAt) - countAt);
        }
        sets.push_back(c);
    }
    for (const std::string& c : sets) {
        const Result r = Run("profile set 1 " + c, "b");
        EXPECT_EQ(r.status, 0) << c << "\n" << r.out;
    }
    ProfileFile a = Stored("a"), b = Stored("b");
    b.dwID = a.dwID;
    EXPECT_EQ(FirstDifference(a, b), -1);
}
