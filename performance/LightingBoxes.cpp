/*
 * Describes the lighting page's boxes in one table. Each entry gives a box id, its section, its
 * place in the section, the kind of value it takes, a label key, the LightingControls field it
 * sets, the colour box it follows (0 for none) and the word the command line uses for it. A light
 * box that follows a colour box takes its kind and label from that box's current colour mode, and
 * choosing a colour resets the light boxes that follow it. LightingWords and LightingFromWords
 * turn a section's controls into words and back, walking the same table in order.
 */
#include "performance/LightingBoxes.h"

#include "config/AppConfig.h"
#include "performance/LightingModes.h"

namespace vorla {

namespace {

constexpr int kNeonColourBox = 51, kEffectColourBox = 67;

// Within a section, the table order is the order in which words are read and written.
const std::vector<LightingBox> kBoxes = {
    {17, kSectionFixed, 0, kLedPercent, "tc_adv_str7", &LightingControls::fixedParam, 0, "BRIGHTNESS"},
    {33, kSectionBreathe, 0, kLedSeconds4to8, "tc_adv_str19", &LightingControls::breatheParam, 0, "PERIOD"},
    {49, kSectionNeon, 0, kLedHertz, "tc_adv_str14", &LightingControls::neonRate, 0, "RATE"},
    {50, kSectionNeon, 1, kLedPlain, "tc_adv_str15", &LightingControls::neonParam, 0, "PARAM"},
    {kNeonColourBox, kSectionNeon, 2, kLedColourMode, "tc_adv_str13", &LightingControls::neonColour, 0, "COLOURS"},
    {52, kSectionNeon, 3, kLedSeconds4to8, "tc_adv_str19", &LightingControls::neonLight, kNeonColourBox, "LIGHT"},
    {65, kSectionEffect, 0, kLedHalfTo5, "tc_adv_str12", &LightingControls::effectParam, 0, "PERIOD"},
    {kEffectColourBox, kSectionEffect, 2, kLedColourMode2, "tc_adv_str13", &LightingControls::effectColour, 0,
     "COLOURS"},
    {68, kSectionEffect, 3, kLedSeconds4to8, "tc_adv_str19", &LightingControls::effectLight, kEffectColourBox, "LIGHT"},
};

// Indexed directly by section value.
const char* const kSectionWords[] = {"fixed", "breathing", "neon", "effect"};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

const std::vector<LightingBox>& LightingBoxes() { return kBoxes; }

const LightingBox* FindLightingBox(int id) {
    for (const LightingBox& b : kBoxes)
        if (b.id == id) return &b;
    return nullptr;
}

const char* LightingSectionWord(int section) {
    // Any other section value gives an empty word.
    return section >= kSectionFixed && section <= kSectionEffect ? kSectionWords[section] : "";
}

int LightingSectionOfWord(const std::string& word) {
    for (int s = kSectionFixed; s <= kSectionEffect; ++s)
        if (word == kSectionWords[s]) return s;
    return kSectionNone;
}

bool LightingShown(const AppConfig& config) { return config.ShowLED != 0; }

int LightingBoxKind(const LightingBox& box, const LightingControls& controls) {
    // A following box has no kind of its own. It takes the kind of the colour mode now stored in
    // its colour box, or 0 when that box is not in the table.
    if (!box.followsBox) return box.kind;
    const LightingBox* colour = FindLightingBox(box.followsBox);
    return colour ? ParamKindOfColourMode(controls.*colour->field) : 0;
}

const char* LightingBoxLabel(const LightingBox& box, const LightingControls& controls) {
    if (!box.followsBox) return box.labelKey;
    const int kind = LightingBoxKind(box, controls);
    // With kind 0 the box keeps its own label; otherwise the label is picked by whether the kind
    // is a percentage.
    if (kind == 0) return box.labelKey;
    return kind == kLedPercent ? "tc_adv_str7" : "tc_adv_str19";
}

std::vector<int> LightingBoxOffers(const LightingBox& box, const LightingControls& controls, const AppConfig& config) {
    // A box outside the controls' current section offers nothing.
    if (controls.section != box.section) return {};
    const int kind = LightingBoxKind(box, controls);
    if (kind == 0) return {};
    if (kind == kLedColourMode || kind == kLedColourMode2) return OfferedColourModes(config.Effet);
    std::vector<int> codes;
    // Codes run from 1 to LedParamCount(kind): a count of 3 gives {1, 2, 3}.
    for (int c = 1; c <= LedParamCount(kind); ++c) codes.push_back(c);
    return codes;
}

void SetLightingBox(LightingControls& controls, const LightingBox& box, int code) {
    // Every light box that follows this box is reset to DefaultLightCode of the new colour code.
    controls.*box.field = code;
    for (const LightingBox& light : kBoxes)
        if (light.followsBox == box.id) controls.*light.field = DefaultLightCode(code);
}

std::vector<std::string> LightingWords(const LightingControls& controls) {
    // With no section chosen, there are no words.
    if (controls.section < kSectionFixed || controls.section > kSectionEffect) return {};
    std::vector<std::string> words{LightingSectionWord(controls.section)};
    for (const LightingBox& b : kBoxes) {
        if (b.section != controls.section) continue;
        const int kind = LightingBoxKind(b, controls);
        if (kind != 0) words.push_back(LedParamText(kind, controls.*b.field));
    }
    return words;
}

std::string LightingFromWords(const std::vector<std::string>& words, const AppConfig& config,
                              LightingControls& controls) {
    if (words.empty()) return "lighting takes a section: fixed, breathing, neon or effect";
    const int section = LightingSectionOfWord(words[0]);
    if (section == kSectionNone)
        return Quoted(words[0]) + " is not a lighting section (fixed, breathing, neon, effect)";
    // Works on a copy from ChooseSection, so controls changes only once every word is accepted.
    LightingControls c = ChooseSection(controls, section);
    // The words name the section's boxes in order; a light box takes one
    // only when the colour mode chosen before it has a light value.
    std::string form;
    size_t at = 1;
    for (const LightingBox& b : kBoxes) {
        if (b.section != section) continue;
        // The kind is read from c, which already holds any colour set by an earlier word, so
        // whether a light box takes a word depends on that word.
        const int kind = LightingBoxKind(b, c);
        if (kind == 0) continue;
        form += std::string(" ") + b.word;
        // With words {"neon"}, the first box finds no word, and the message names its word and
        // those of the later neon boxes, the light box only when the current colour gives it a
        // kind.
        if (at >= words.size()) {
            // Every box's word is needed; say the whole form.
            for (const LightingBox& rest : kBoxes)
                if (rest.section == section && rest.place > b.place && LightingBoxKind(rest, c) != 0)
                    form += std::string(" ") + rest.word;
            return std::string("lighting ") + words[0] + " takes" + form;
        }
        const std::vector<int> offers = LightingBoxOffers(b, c, config);
        bool found = false;
        std::string allowed;
        // A word must equal LedParamText of an offered code exactly. The texts tried before a
        // match are gathered for the error, so on failure every offer is listed.
        for (int code : offers) {
            const std::string text = LedParamText(kind, code);
            if (text == words[at]) {
                SetLightingBox(c, b, code);
                found = true;
                break;
            }
            allowed += (allowed.empty() ? "" : ", ") + Quoted(text);
        }
        if (!found) return Quoted(words[at]) + " is not a value of " + b.word + " (" + allowed + ")";
        ++at;
    }
    // Leftover words are refused, naming the first one and the full form.
    if (at != words.size())
        return Quoted(words[at]) + " is one word too many: lighting " + words[0] + " takes" + form;
    controls = c;
    return {};
}

} // namespace vorla
