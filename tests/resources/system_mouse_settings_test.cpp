/*
 * Tests ApplySystemMouseSettings and the platform mouse backend. The first fixture installs a
 * RecordingSystemMouse through SetSystemMouse. Each read and write the apply makes is logged in
 * order, and its answers can be seeded or made to fail. The profile's five values are, in turn,
 * wheel lines, double-click time, pointer speed, acceleration on/off and trails. The second
 * fixture points gsettings at a keyfile store in a temporary folder for each test and checks what
 * the backend reads and writes there. It skips the test when gsettings or the GNOME mouse schema
 * is missing.
 */
#include "resources/SystemMouseSettings.h"

#include "platform/RecordingSystemMouse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace vorla;
namespace fs = std::filesystem;

namespace {

using P = SystemMouseParam;

class ApplySystemMouseTest : public ::testing::Test {
protected:
    void SetUp() override { SetSystemMouse(&rec); }
    // Clearing the pointer keeps later code from reaching rec after this fixture is gone.
    void TearDown() override { SetSystemMouse(nullptr); }

    // Seeds the desktop values without logging calls: after an apply, Calls holds only the apply's
    // own reads and writes.
    void SetDesktop(int wheel, int dblclk, SystemMouseValue accel, int speed, int trails) {
        rec.Set(P::WheelScrollLines, {wheel, 0, 0});
        rec.Set(P::DoubleClickTime, {dblclk, 0, 0});
        rec.Set(P::Acceleration, accel);
        rec.Set(P::PointerSpeed, {speed, 0, 0});
        rec.Set(P::MouseTrails, {trails, 0, 0});
    }

    RecordingSystemMouse rec;
};

TEST_F(ApplySystemMouseTest, EqualValuesChangeNothing) {
    SetDesktop(3, 500, {6, 10, 1}, 10, 0);
    const int32_t profile[5] = {3, 500, 10, 1, 0};
    // All five values match the desktop, so nothing is written and the count of settings written
    // is 0.
    EXPECT_EQ(ApplySystemMouseSettings(profile), 0);
    EXPECT_TRUE(rec.Writes().empty());
    // Each setting is still read once so it can be compared.
    ASSERT_EQ(rec.Calls().size(), 5u); // every setting was read
}

TEST_F(ApplySystemMouseTest, ReadsAndWritesInTheFixedOrder) {
    SetDesktop(1, 400, {0, 0, 0}, 4, 7);
    const int32_t profile[5] = {-1, 830, 20, 1, 0}; // wheel -1 = one page per notch
    // Every value differs: wheel 1 against -1, double-click 400 against 830, acceleration off
    // against on, speed 4 against 20, trails 7 against 0. So all five are written.
    EXPECT_EQ(ApplySystemMouseSettings(profile), 5);
    const auto& calls = rec.Calls();
    ASSERT_EQ(calls.size(), 10u);
    // Calls alternate between a read and a write for each setting, in this order, which is not the
    // order of the profile array.
    const P order[5] = {P::DoubleClickTime, P::WheelScrollLines, P::Acceleration, P::PointerSpeed, P::MouseTrails};
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(calls[size_t(2 * i)].write);
        EXPECT_TRUE(calls[size_t(2 * i + 1)].write);
        EXPECT_EQ(calls[size_t(2 * i)].param, order[i]);
        EXPECT_EQ(calls[size_t(2 * i + 1)].param, order[i]);
    }
    EXPECT_EQ(rec.Get(P::DoubleClickTime)[0], 830);
    EXPECT_EQ(rec.Get(P::WheelScrollLines)[0], -1); // written unchanged
    // An acceleration flag of 1 is written as the three values 6, 10, 1.
    EXPECT_EQ(rec.Get(P::Acceleration), (SystemMouseValue{6, 10, 1}));
    EXPECT_EQ(rec.Get(P::PointerSpeed)[0], 20);
    EXPECT_EQ(rec.Get(P::MouseTrails)[0], 0);
}

TEST_F(ApplySystemMouseTest, AccelerationComparesAllThreeValues) {
    struct Case {
        SystemMouseValue desktop;
        int32_t enhance;
        bool written;
        SystemMouseValue result;
    } cases[] = {
        {{6, 10, 1}, 1, false, {6, 10, 1}},
        {{6, 10, 2}, 1, true, {6, 10, 1}},
        {{0, 0, 0}, 0, false, {0, 0, 0}},
        {{0, 0, 1}, 0, true, {0, 0, 0}},
        {{6, 10, 1}, 0, true, {0, 0, 0}},
        {{0, 0, 0}, 5, true, {6, 10, 1}}, // any non-zero value means on
    };
    for (const Case& c : cases) {
        // Assigning a fresh recorder drops the previous case's calls and values, while the pointer
        // SetUp installed still refers to rec.
        rec = RecordingSystemMouse();
        SetDesktop(3, 500, c.desktop, 10, 0);
        const int32_t profile[5] = {3, 500, 10, c.enhance, 0};
        // Acceleration is the only value that differs in these cases, so the result is 1 or 0. A
        // desktop of 6, 10, 2 still counts as different from 6, 10, 1.
        EXPECT_EQ(ApplySystemMouseSettings(profile), c.written ? 1 : 0);
        EXPECT_EQ(rec.Get(P::Acceleration), c.result);
    }
}

// Double-click differs (500 against 600), and the speed read fails, so both count as different.
// Both writes fail yet are still counted, giving 2, and the profile's speed of 10 is the value
// written.
TEST_F(ApplySystemMouseTest, FailedReadCountsAsDifferenceAndFailedWriteIsIgnored) {
    SetDesktop(3, 500, {6, 10, 1}, 10, 0);
    rec.FailReads(P::PointerSpeed);
    rec.FailWrites(P::PointerSpeed);
    rec.FailWrites(P::DoubleClickTime);
    const int32_t profile[5] = {3, 600, 10, 1, 0};
    EXPECT_EQ(ApplySystemMouseSettings(profile), 2);
    const auto writes = rec.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].param, P::DoubleClickTime);
    EXPECT_EQ(writes[1].param, P::PointerSpeed);
    EXPECT_EQ(writes[1].value[0], 10);
}

// The Linux backend against a private settings store (the gsettings keyfile
// backend in a temporary folder), so the user's real desktop is not touched.
class GnomeSystemMouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skips before touching the environment when gsettings cannot be found.
        if (std::system("command -v gsettings >/dev/null 2>&1") != 0) GTEST_SKIP() << "gsettings not installed";
        // A folder named after each test keeps tests from reading each other's keyfile.
        dir = fs::temp_directory_path() /
              ("vorla-gsettings-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The keyfile backend, with XDG_CONFIG_HOME in the scratch folder, stores values in
        // dir/glib-2.0/settings/keyfile, which Keyfile reads.
        setenv("GSETTINGS_BACKEND", "keyfile", 1);
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        setenv("XDG_CURRENT_DESKTOP", "GNOME", 1);
        if (std::system("gsettings list-keys org.gnome.desktop.peripherals.mouse >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "GNOME mouse settings schema not installed";
    }
    void TearDown() override {
        unsetenv("GSETTINGS_BACKEND");
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_CURRENT_DESKTOP");
        // Only the schema-less test sets XDG_DATA_DIRS; unsetting it here covers every test.
        unsetenv("XDG_DATA_DIRS");
        fs::remove_all(dir);
    }
    std::string Keyfile() {
        // If no keyfile was written, the result is an empty string.
        std::ifstream in(dir / "glib-2.0/settings/keyfile");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir;
};

TEST_F(GnomeSystemMouseTest, WritesWhatTheDesktopExposesAndReadsItBack) {
    auto backend = CreatePlatformSystemMouse();
    SystemMouseValue v{};
    ASSERT_TRUE(backend->Write(P::DoubleClickTime, {620, 0, 0}));
    ASSERT_TRUE(backend->Read(P::DoubleClickTime, v));
    EXPECT_EQ(v[0], 620);

    for (int speed : {1, 4, 10, 13, 20}) {
        ASSERT_TRUE(backend->Write(P::PointerSpeed, {speed, 0, 0}));
        ASSERT_TRUE(backend->Read(P::PointerSpeed, v));
        EXPECT_EQ(v[0], speed);
    }
    // The last speed written is 20, and the keyfile holds it as speed=1.0 on the desktop's own
    // scale.
    EXPECT_NE(Keyfile().find("speed=1.0"), std::string::npos) << Keyfile();

    ASSERT_TRUE(backend->Write(P::Acceleration, {0, 0, 0}));
    ASSERT_TRUE(backend->Read(P::Acceleration, v));
    EXPECT_EQ(v, (SystemMouseValue{0, 0, 0}));
    // Acceleration off is stored as the flat acceleration profile.
    EXPECT_NE(Keyfile().find("accel-profile='flat'"), std::string::npos);
    ASSERT_TRUE(backend->Write(P::Acceleration, {6, 10, 1}));
    ASSERT_TRUE(backend->Read(P::Acceleration, v));
    EXPECT_EQ(v, (SystemMouseValue{6, 10, 1}));

    // No desktop setting for these two.
    EXPECT_FALSE(backend->Read(P::WheelScrollLines, v));
    // Wheel lines and trails have no GNOME key, so reads and writes of them report failure.
    EXPECT_FALSE(backend->Write(P::WheelScrollLines, {3, 0, 0}));
    EXPECT_FALSE(backend->Write(P::MouseTrails, {0, 0, 0}));
}

TEST_F(GnomeSystemMouseTest, ApplyGoesThroughTheDesktopBackend) {
    auto backend = CreatePlatformSystemMouse();
    // Makes the apply go through the real backend; the pointer is cleared again before backend is
    // destroyed.
    SetSystemMouse(backend.get());
    const int32_t profile[5] = {3, 410, 16, 0, 0};
    // Wheel 3, double-click 410, speed 16, acceleration off, no trails.
    ApplySystemMouseSettings(profile);
    SetSystemMouse(nullptr);
    const std::string keyfile = Keyfile();
    EXPECT_NE(keyfile.find("double-click=410"), std::string::npos) << keyfile;
    EXPECT_NE(keyfile.find("accel-profile='flat'"), std::string::npos) << keyfile;
    SystemMouseValue v{};
    // A new backend reading 16 back shows the speed reached the keyfile.
    ASSERT_TRUE(CreatePlatformSystemMouse()->Read(P::PointerSpeed, v)); // a fresh reader sees it
    EXPECT_EQ(v[0], 16);
    // Applying the same profile again finds nothing to change.
    SetSystemMouse(backend.get());
    // Double-click, speed and acceleration already match, so nothing is written.
    EXPECT_EQ(ApplySystemMouseSettings(profile), 0); // the two it lacks are not even tried
    SetSystemMouse(nullptr);
}

TEST_F(GnomeSystemMouseTest, WithoutTheSchemaEverythingFails) {
    unsetenv("DISPLAY"); // no X server to fall back on either
    // With the data and schema folders pointing at the empty scratch folder, the GNOME mouse
    // schema cannot be found.
    setenv("XDG_DATA_DIRS", dir.c_str(), 1); // no schemas there
    setenv("GSETTINGS_SCHEMA_DIR", dir.c_str(), 1);
    auto backend = CreatePlatformSystemMouse();
    SystemMouseValue v{};
    EXPECT_FALSE(backend->Read(P::DoubleClickTime, v));
    EXPECT_FALSE(backend->Write(P::DoubleClickTime, {500, 0, 0}));
    unsetenv("GSETTINGS_SCHEMA_DIR");
    // Nothing was written, so there is no keyfile and the text is empty.
    EXPECT_EQ(Keyfile(), "");
}

} // namespace
