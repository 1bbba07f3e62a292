// The lighting boxes' rows: what each box offers, how a light box follows
// its colour mode, and the words vorlactl takes for them (read back from
// what it prints).
#include "performance/LightingBoxes.h"

#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "performance/LightingModes.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// The fixture gives the text keys of the units and the seven colour modes readable names. The rows
// of WordsInAndBack use these names ("3 Hz", "Cycle", "Red lit") as words, so both parsing and
// printing depend on them.
class LightingBoxesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetText("tc_s", "s");
        SetText("tc_hz", "Hz");
        // These keys are paired by index with the names on the next line. The loop bound of 7 must
        // match the length of both arrays.
        const char* modes[] = {"tc_adv_str16", "tc_adv_str17", "tc_adv_str18", "tc_adv_str20",
                               "tc_adv_str21", "tc_adv_str22", "tc_adv_str23"};
        const char* names[] = {"Cycle", "Cycle lit", "Rainbow", "Red", "Red lit", "Green", "Green lit"};
        for (int i = 0; i < 7; ++i) SetText(modes[i], names[i]);
        // With Effet 0xF the colour box offers all seven colour modes, and with 0 it offers only
        // three (see WhatABoxOffers). Every test that leaves this value alone therefore gets the
        // full list.
        config.Effet = 0xF;
    }
    AppConfig config{};
};

// For each section, this checks several things. No two boxes share a place, each box is found
// again by its id, and a box it follows lies in the same section. The section must have at least
// one box, and its word must map back to it.
TEST_F(LightingBoxesTest, EverySectionHasItsBoxesInPlace) {
    for (int s = kSectionFixed; s <= kSectionEffect; ++s) {
        SCOPED_TRACE(s);
        int places = 0;
        for (const LightingBox& b : LightingBoxes()) {
            if (b.section != s) continue;
            // Each place is a bit of an int mask. Boxes at places 0 and 2 give 0b101, and a second
            // box at place 2 finds its bit already set and fails here.
            EXPECT_EQ(places & (1 << b.place), 0) << "two boxes in one place";
            places |= 1 << b.place;
            EXPECT_EQ(FindLightingBox(b.id), &b);
            if (b.followsBox) {
                EXPECT_EQ(FindLightingBox(b.followsBox)->section, s);
            }
        }
        EXPECT_NE(places, 0);
        EXPECT_EQ(LightingSectionOfWord(LightingSectionWord(s)), s);
    }
}

TEST_F(LightingBoxesTest, WhatABoxOffers) {
    // The neon section starts from ChooseSection's defaults. Each row below then overrides only
    // neonColour and Effet.
    LightingControls neon = ChooseSection(LightingControls{}, kSectionNeon);
    const LightingBox& colour = *FindLightingBox(51);
    const LightingBox& light = *FindLightingBox(52);
    struct Row {
        const char* name;
        int effet;
        int colourMode;
        const LightingBox* box;
        std::vector<int> offers;
        int kind;
        const char* label;
    };
    // The light box's kind, label and offered codes change with the colour mode. Mode 1 offers
    // five codes, mode 2 offers ten and mode 3 offers fifteen. The colour list 1, 2, 3, 4, 6, 5, 7
    // is not in numeric order, and the vector comparison checks that order too.
    const Row rows[] = {
        {"every colour mode", 0xF, 1, &colour, {1, 2, 3, 4, 6, 5, 7}, kLedColourMode, "tc_adv_str13"},
        {"the product allows three", 0, 1, &colour, {1, 2, 3}, kLedColourMode, "tc_adv_str13"},
        {"light of a cycle: a period", 0xF, 1, &light, {1, 2, 3, 4, 5}, kLedSeconds4to8, "tc_adv_str19"},
        {"light of a lit mode: a brightness", 0xF, 2, &light, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, kLedPercent,
         "tc_adv_str7"},
        {"light of the rainbow", 0xF, 3, &light, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, kLedHalfTo7_5,
         "tc_adv_str19"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        config.Effet = r.effet;
        neon.neonColour = r.colourMode;
        EXPECT_EQ(LightingBoxOffers(*r.box, neon, config), r.offers);
        EXPECT_EQ(LightingBoxKind(*r.box, neon), r.kind);
        EXPECT_STREQ(LightingBoxLabel(*r.box, neon), r.label);
    }
    // A box of a section not chosen offers nothing.
    EXPECT_TRUE(LightingBoxOffers(*FindLightingBox(67), neon, config).empty());
}

// Choosing colour mode 2 on box 67 must replace the effect light with DefaultLightCode(2), which
// is 9. A light of 4 would not fit the new mode.
TEST_F(LightingBoxesTest, ANewColourModeStartsItsLightAnew) {
    LightingControls c = ChooseSection(LightingControls{}, kSectionEffect);
    // This value differs from DefaultLightCode(2), so the last check shows the light was reset
    // rather than kept.
    c.effectLight = 4;
    SetLightingBox(c, *FindLightingBox(67), 2);
    EXPECT_EQ(c.effectColour, 2);
    EXPECT_EQ(c.effectLight, DefaultLightCode(2));
}

// Each row is parsed into fresh controls. An accepted row must give an empty message and print
// back exactly its own words, so accepted words must already be in printed form. A refused row's
// message must contain the given part.
TEST_F(LightingBoxesTest, WordsInAndBack) {
    struct Row {
        std::vector<std::string> words;
        const char* wrong; // part of the message; "" when taken
    };
    const Row rows[] = {
        {{"fixed", "55%"}, ""},
        {{"breathing", "6 s"}, ""},
        {{"neon", "3 Hz", "5", "Cycle", "4 s"}, ""},
        {{"neon", "3 Hz", "5", "Rainbow", "7.5 s"}, ""},
        {{"effect", "1.5 s", "Red lit", "100%"}, ""},
        {{"disco"}, "is not a lighting section"},
        {{}, "takes a section"},
        {{"fixed"}, "lighting fixed takes BRIGHTNESS"},
        {{"fixed", "56%"}, "\"56%\" is not a value of BRIGHTNESS (\"5%\""},
        {{"neon", "3 Hz", "5", "Cycle"}, "takes RATE PARAM COLOURS LIGHT"},
        {{"neon", "3 Hz", "5", "Purple", "4 s"}, "is not a value of COLOURS"},
        {{"fixed", "55%", "more"}, "one word too many"},
    };
    for (const Row& r : rows) {
        // The trace reads as the first word plus the word count, e.g. "neon 5". An empty row uses
        // "(none)" because words[0] would not exist.
        SCOPED_TRACE(r.words.empty() ? "(none)" : r.words[0] + " " + std::to_string(r.words.size()));
        LightingControls c;
        const std::string why = LightingFromWords(r.words, config, c);
        EXPECT_NE(why.find(r.wrong), std::string::npos) << why;
        if (std::string(r.wrong).empty()) {
            EXPECT_TRUE(why.empty()) << why;
            EXPECT_EQ(LightingWords(c), r.words);
        } else {
            // The controls start as the default, so equality here shows a refusal left no partial
            // values behind.
            EXPECT_EQ(c, LightingControls{}) << "nothing changes on a refusal";
        }
    }
}

} // namespace
} // namespace vorla
