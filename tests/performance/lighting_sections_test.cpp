// The lighting sections of the DPI & lighting page against the profile's
// normal and switch lighting: what the page shows for a profile, what it
// writes back, the values a chosen section starts with.
#include "performance/LightingSections.h"

#include "config/AppConfig.h"
#include "performance/LightingModes.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// Lit sets only the normal mode, loop, parameter and switch lighting. Every other profile field
// stays value-initialised to zero.
ProfileFile Lit(uint16_t nrMode, uint8_t loop, uint8_t parameter, SwitchLighting sw) {
    ProfileFile p{};
    p.nrRGB.Mode = nrMode;
    p.nrRGB.LoopColo = loop;
    p.nrRGB.Parameter = parameter;
    p.swRGB = sw;
    return p;
}

// Only the section is set; every other field keeps the LightingControls defaults.
LightingControls Section(int section) {
    LightingControls c;
    c.section = section;
    return c;
}

// Each row is checked both ways. The profile must read as exactly these controls, and these
// controls must write back the same six profile fields.
TEST(LightingSections, ProfileToControlsAndBack) {
    AppConfig config{};
    struct Row {
        const char* name;
        ProfileFile profile;
        LightingControls controls;
    };
    LightingControls fixed = Section(kSectionFixed);
    fixed.fixedParam = 7;
    LightingControls breathe = Section(kSectionBreathe);
    breathe.breatheParam = 3;
    LightingControls neon = Section(kSectionNeon);
    neon.neonRate = 4;
    neon.neonParam = 6;
    neon.neonColour = 3; // Mode 4
    neon.neonLight = 5;
    LightingControls effect = Section(kSectionEffect);
    effect.effectParam = 2;
    effect.effectColour = 7; // Mode 8, LoopColo 1
    effect.effectLight = 9;
    // Traced from the rows: the switch mode picks the section. Mode 2 gives fixed (normal mode 8)
    // or breathing (normal mode 2). Mode 4 gives neon, with rate and param in Parameter1 and
    // Parameter2. Mode 8 gives the effect, with its param in Parameter1. The normal Parameter
    // carries fixedParam, breatheParam or the light.
    const Row rows[] = {
        {"fixed light", Lit(8, 2, 7, {2, 0, 0}), fixed},
        {"breathing", Lit(2, 2, 3, {2, 0, 0}), breathe},
        {"neon", Lit(4, 0, 5, {4, 4, 6}), neon},
        {"fixed effect", Lit(8, 1, 9, {8, 2, 0}), effect},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_TRUE(LightingFromProfile(r.profile) == r.controls);
        ProfileFile written{};
        // Written starts all zero, so every field compared below is one that LightingToProfile set
        // itself.
        LightingToProfile(r.controls, config, written);
        EXPECT_EQ(written.nrRGB.Mode, r.profile.nrRGB.Mode);
        EXPECT_EQ(written.nrRGB.LoopColo, r.profile.nrRGB.LoopColo);
        EXPECT_EQ(written.nrRGB.Parameter, r.profile.nrRGB.Parameter);
        EXPECT_EQ(written.swRGB.Mode, r.profile.swRGB.Mode);
        EXPECT_EQ(written.swRGB.Parameter1, r.profile.swRGB.Parameter1);
        EXPECT_EQ(written.swRGB.Parameter2, r.profile.swRGB.Parameter2);
    }
}

// None of these profiles match a section, so each reads back as default controls. Switch mode 2
// needs normal mode 8 or 2; modes 0 and 16 are not known switch modes.
TEST(LightingSections, ProfilesNoSectionShows) {
    const ProfileFile rows[] = {
        Lit(4, 0, 1, {2, 0, 0}), // switch group 2 with a normal mode of neither section
        Lit(8, 2, 1, {0, 0, 0}), // unknown switch mode
        Lit(8, 2, 1, {16, 1, 1}),
    };
    for (const ProfileFile& p : rows) EXPECT_TRUE(LightingFromProfile(p) == LightingControls{});
}

// Fixed and breathing do not keep their own switch lighting. They write the configuration's
// SwEffect, with SwParam in both parameters. The second call overwrites the same profile p.
TEST(LightingSections, FixedAndBreathingTakeTheSwitchLightingFromTheConfiguration) {
    AppConfig config{};
    ProfileFile p{};
    LightingToProfile(Section(kSectionFixed), config, p);
    EXPECT_EQ(p.swRGB.Mode, 2); // SwEffect 0: effect 2
    config.SwEffect = 4;
    config.SwParam = 3;
    LightingToProfile(Section(kSectionBreathe), config, p);
    EXPECT_EQ(p.swRGB.Mode, 4);
    EXPECT_EQ(p.swRGB.Parameter1, 3);
    EXPECT_EQ(p.swRGB.Parameter2, 3);
}

// Neon with colour mode 0 leaves the normal Mode at 2. It still writes loop 2, its light 6 as
// Parameter and switch mode 4. Controls with no section then change only LoopColo, from 4 to 2,
// leaving both modes at 8.
TEST(LightingSections, UnknownColourModeKeepsTheNormalModeAndNoSectionChangesOnlyTheLoop) {
    AppConfig config{};
    ProfileFile p = Lit(2, 4, 1, {2, 0, 0});
    LightingControls neon = Section(kSectionNeon);
    neon.neonColour = 0;
    neon.neonLight = 6;
    LightingToProfile(neon, config, p);
    EXPECT_EQ(p.nrRGB.Mode, 2);
    EXPECT_EQ(p.nrRGB.LoopColo, 2);
    EXPECT_EQ(p.nrRGB.Parameter, 6);
    EXPECT_EQ(p.swRGB.Mode, 4);

    ProfileFile q = Lit(8, 4, 9, {8, 1, 0});
    LightingToProfile(LightingControls{}, config, q);
    EXPECT_EQ(q.nrRGB.Mode, 8);
    EXPECT_EQ(q.nrRGB.LoopColo, 2);
    EXPECT_EQ(q.swRGB.Mode, 8);
}

// Choosing a known section sets it and resets only that section's fields to their defaults.
// fixedParam 4 survives every choice except fixed, and effectParam 5 survives every choice except
// effect. The unknown section 7 returns the controls unchanged.
TEST(LightingSections, AChosenSectionStartsWithItsDefaultsAndKeepsTheOthers) {
    LightingControls before;
    before.fixedParam = 4;
    before.effectParam = 5;
    struct Row {
        int section;
        LightingControls expected;
    };
    LightingControls fixed = before, breathe = before, neon = before, effect = before;
    fixed.section = kSectionFixed;
    fixed.fixedParam = 9;
    breathe.section = kSectionBreathe;
    breathe.breatheParam = 1;
    neon.section = kSectionNeon;
    neon.neonRate = 1;
    neon.neonParam = 3;
    neon.neonColour = 1;
    neon.neonLight = 1;
    effect.section = kSectionEffect;
    effect.effectParam = 2;
    effect.effectColour = 1;
    effect.effectLight = 1;
    const Row rows[] = {{kSectionFixed, fixed}, {kSectionBreathe, breathe}, {kSectionNeon, neon},
                        {kSectionEffect, effect}, {7, before}};
    for (const Row& r : rows) EXPECT_TRUE(ChooseSection(before, r.section) == r.expected) << r.section;
}

// By these rows, colour modes 2, 5 and 7 start their light at 9 and mode 3 at 4. Modes 1, 4 and 6,
// and the unknown 0, start at 1.
TEST(LightingSections, DefaultLightCodeFollowsTheColourModesKind) {
    struct Row {
        int colourMode, code;
    } rows[] = {{1, 1}, {2, 9}, {3, 4}, {4, 1}, {5, 9}, {6, 1}, {7, 9}, {0, 1}};
    for (const Row& r : rows) EXPECT_EQ(DefaultLightCode(r.colourMode), r.code) << r.colourMode;
}

} // namespace
} // namespace vorla
