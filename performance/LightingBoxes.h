// The parameter boxes of the lighting sections, one row each: the section
// it belongs to, its place in the section, the value set it offers, its
// label, the field of LightingControls it holds and, for a light box, the
// colour box whose colour mode decides its value set. The DPI & lighting
// page lays the boxes out from these rows and vorlactl's `set N lighting`
// reads its words in the same order; both ask here what a box offers.
#pragma once

#include "performance/LightingSections.h"

#include <string>
#include <vector>

namespace vorla {

struct AppConfig;

struct LightingBox {
    int id;                          // the page's id of the box
    int section;                     // kSectionFixed .. kSectionEffect
    int place;                       // 0, 1: first row, left and right; 2, 3: colour row, left and right
    int kind;                        // LedParamKind the box starts with
    const char* labelKey;            // its label's text key
    int LightingControls::*field;    // the value it holds
    int followsBox;                  // the colour box a light box follows; 0 for others
    const char* word;                // what `set N lighting` calls the value (RATE, PARAM, COLOURS, LIGHT, ...)
};

// Every box, section by section, in the order of the section's words.
const std::vector<LightingBox>& LightingBoxes();
const LightingBox* FindLightingBox(int id);

// The section's words for vorlactl ("fixed", "breathing", "neon", "effect")
// and the section of a word (kSectionNone for none).
const char* LightingSectionWord(int section);
int LightingSectionOfWord(const std::string& word);

// Whether the product shows the lighting settings at all (ShowLED).
bool LightingShown(const AppConfig& config);

// The value set of a box now: a light box follows its colour box's colour
// mode (0 when that mode has no light value); the others keep their kind.
int LightingBoxKind(const LightingBox& box, const LightingControls& controls);

// The label key of a box now: a light box of a percent set is a
// brightness, else a period.
const char* LightingBoxLabel(const LightingBox& box, const LightingControls& controls);

// The codes a box's menu offers now: none unless its section is chosen;
// the colour modes the product allows (Effet); else every code of its set.
std::vector<int> LightingBoxOffers(const LightingBox& box, const LightingControls& controls, const AppConfig& config);

// Puts `code` into a box as its menu does: a new colour mode gives its light
// box that mode's first value.
void SetLightingBox(LightingControls& controls, const LightingBox& box, int code);

// The words `set N lighting` takes back for these controls (section first;
// a light box only where its colour mode has one); empty without a section.
std::vector<std::string> LightingWords(const LightingControls& controls);

// The controls for `words` (section first) starting from `controls`: each
// word must be a text its box offers. Empty on success; else what is wrong,
// naming the texts allowed.
std::string LightingFromWords(const std::vector<std::string>& words, const AppConfig& config,
                              LightingControls& controls);

} // namespace vorla
