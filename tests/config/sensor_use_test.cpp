// What a sensor definition puts in use, as the button page and vorlactl
// offer it; and the colour text both read and print.
#include "config/SensorUse.h"

#include "app/TextTable.h"
#include "config/ColourText.h"
#include "config/SensorCfg.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// Each row fixes how the counts are clamped. Without a definition there is one mode and no
// buttons. Modes are held to 1..3 and buttons to 0..10, so 7 and 12 give 3 and 10, and 0 and -1
// give 1 and 0. Rates are offered in order up to the first zero.
TEST(SensorUse, ModesButtonsAndRates) {
    struct Row {
        const char* name;
        bool defined;
        int modes, keys;
        std::vector<uint32_t> rates; // RATE1..4
        int modesInUse, buttonsInUse;
        std::vector<uint32_t> offered;
    };
    const Row rows[] = {
        {"no definition", false, 0, 0, {}, 1, 0, {}},
        {"three modes, ten buttons", true, 3, 10, {0x125, 0x250, 0x500, 0x1000}, 3, 10, {0x125, 0x250, 0x500, 0x1000}},
        {"one mode, eight buttons", true, 1, 8, {0x500, 0x1000, 0, 0}, 1, 8, {0x500, 0x1000}},
        {"a 0 ends the rates", true, 2, 6, {0x125, 0, 0x500, 0}, 2, 6, {0x125}},
        {"counts held to what there is", true, 7, 12, {0, 0, 0, 0}, 3, 10, {}},
        {"counts below", true, 0, -1, {0x1000, 0, 0, 0}, 1, 0, {0x1000}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SensorCfg s{};
        s.nModeCount = r.modes;
        s.nKeyCount = r.keys;
        // Only the rates a row lists are written; the other Rates entries stay zero from the
        // value-initialised s.
        for (size_t i = 0; i < r.rates.size(); ++i) s.Rates[i] = r.rates[i];
        // A row with no definition passes nullptr, so all three functions are checked on a null
        // sensor.
        const SensorCfg* sensor = r.defined ? &s : nullptr;
        EXPECT_EQ(ModesInUse(sensor), r.modesInUse);
        EXPECT_EQ(ButtonsInUse(sensor), r.buttonsInUse);
        EXPECT_EQ(OfferedRates(sensor), r.offered);
    }
}

// The rate's hex digits print as decimal text, so 0x1000 reads "1000" and 0x125 reads "125".
// RateText adds the tc_hz text after a space.
TEST(SensorUse, RateTextAndItsNumber) {
    SetText("tc_hz", "Hz");
    SensorCfg s{};
    s.Rates[0] = 0x125;
    s.Rates[1] = 0x1000;
    EXPECT_EQ(RateText(0x1000), "1000 Hz");
    EXPECT_EQ(RateNumber(0x125), "125");
    EXPECT_EQ(OfferedRateOf(&s, "1000"), 0x1000u);
    // OfferedRateOf returns 0 for a rate the sensor does not offer, for a number written in hex,
    // and for a null sensor.
    EXPECT_EQ(OfferedRateOf(&s, "500"), 0u);  // not offered
    EXPECT_EQ(OfferedRateOf(&s, "0x1000"), 0u);
    EXPECT_EQ(OfferedRateOf(nullptr, "1000"), 0u);
}

// Parsing needs a leading '#' and exactly six hex digits. The bytes are stored in reverse, so
// "#123456" becomes 0x563412.
TEST(ColourText, StoredOrderAndText) {
    struct Row {
        const char* text;
        bool ok;
        Colour stored; // red in the low byte
    };
    const Row rows[] = {
        {"#ff0000", true, 0x0000FF}, {"#00ff00", true, 0x00FF00}, {"#0000FF", true, 0xFF0000},
        {"#123456", true, 0x563412}, {"123456", false, 0},        {"#12345", false, 0},
        {"#12345g", false, 0},       {"#1234567", false, 0},      {"", false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        Colour c = 7;
        EXPECT_EQ(ParseColourHex(r.text, c), r.ok);
        if (!r.ok) continue;
        EXPECT_EQ(c, r.stored);
        // ColourHex prints lower case, so "#0000FF" must come back as "#0000ff".
        std::string lower = r.text;
        for (char& ch : lower) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(ColourHex(c), lower);
    }
}

} // namespace
} // namespace vorla
