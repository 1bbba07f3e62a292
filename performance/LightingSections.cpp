/*
 * Converts between the profile's nrRGB/swRGB records and the page's LightingControls.
 * LightingFromProfile picks the section from swRGB.Mode (1 or 2: fixed or breathing by nrRGB.Mode;
 * 4: neon; 8: effect), and LightingToProfile writes the chosen section back. ChooseSection gives a
 * newly chosen section its starting codes, and DefaultLightCode resets a light box after its
 * colour mode changes.
 */
#include "performance/LightingSections.h"

#include "app/Log.h"
#include "config/AppConfig.h"
#include "performance/LightingModes.h"

namespace vorla {

bool LightingControls::operator==(const LightingControls& o) const {
    return section == o.section && fixedParam == o.fixedParam && breatheParam == o.breatheParam &&
           neonRate == o.neonRate && neonParam == o.neonParam && neonColour == o.neonColour &&
           neonLight == o.neonLight && effectParam == o.effectParam && effectColour == o.effectColour &&
           effectLight == o.effectLight;
}

LightingControls LightingFromProfile(const ProfileFile& p) {
    LightingControls c;
    // The colour mode of the normal light, with its parameter.
    auto showLight = [&](int& colour, int& light) {
        // When the normal Mode has no colour mode, both boxes stay 0 and the light box is left
        // empty.
        const int mode = ColourModeOfNormal(p.nrRGB.Mode, p.nrRGB.LoopColo);
        if (mode == 0) return;
        colour = mode;
        light = p.nrRGB.Parameter;
    };
    switch (p.swRGB.Mode) {
    case 1:
    case 2:
        // Any other normal Mode here (for example 4) leaves the section at kSectionNone.
        if (p.nrRGB.Mode == 8) {
            c.section = kSectionFixed;
            c.fixedParam = p.nrRGB.Parameter;
        } else if (p.nrRGB.Mode == 2) {
            c.section = kSectionBreathe;
            c.breatheParam = p.nrRGB.Parameter;
        }
        break;
    case 4:
        c.section = kSectionNeon;
        c.neonRate = p.swRGB.Parameter1;
        c.neonParam = p.swRGB.Parameter2;
        showLight(c.neonColour, c.neonLight);
        break;
    case 8:
        c.section = kSectionEffect;
        c.effectParam = p.swRGB.Parameter1;
        showLight(c.effectColour, c.effectLight);
        break;
    default: break;
    }
    return c;
}

void LightingToProfile(const LightingControls& c, const AppConfig& config, ProfileFile& p) {
    // Fixed and breathing leave LoopColo at 2, so their pair reads back as colour mode 2 (Mode 8)
    // or 1 (Mode 2).
    p.nrRGB.LoopColo = 2;
    auto switchGroup = [&] {
        // SwParam fills both switch parameters; when SwEffect is 0, effect 2 is used with zero
        // parameters.
        if (config.SwEffect != 0) p.swRGB = SwitchLighting{config.SwEffect, config.SwParam, config.SwParam};
        else p.swRGB = SwitchLighting{2, 0, 0};
    };
    auto light = [&](int colour, int parameter, const char* invalid) {
        unsigned mode = 0, loop = 0;
        // An unknown colour (for example 0) keeps the old Mode and LoopColo, but the parameter is
        // still written.
        if (ColourModeToNormal(colour, mode, loop)) {
            p.nrRGB.Mode = uint16_t(mode);
            p.nrRGB.LoopColo = uint8_t(loop);
        } else {
            LogPrint("%s", invalid);
        }
        p.nrRGB.Parameter = uint8_t(parameter);
    };
    switch (c.section) {
    case kSectionFixed:
        p.nrRGB.Mode = 8;
        p.nrRGB.Parameter = uint8_t(c.fixedParam);
        switchGroup();
        break;
    case kSectionBreathe:
        p.nrRGB.Mode = 2;
        p.nrRGB.Parameter = uint8_t(c.breatheParam);
        switchGroup();
        break;
    case kSectionNeon:
        light(c.neonColour, c.neonLight, "CAdvDlg::GetUI Get Invalid Led Mode");
        p.swRGB = SwitchLighting{4, uint8_t(c.neonRate), uint8_t(c.neonParam)};
        break;
    case kSectionEffect:
        light(c.effectColour, c.effectLight, "CAdvDlg::GetUI Get Invalid Led Mode.");
        // The effect section has no second parameter, so it is written as 0.
        p.swRGB = SwitchLighting{8, uint8_t(c.effectParam), 0};
        break;
    default: break;
    }
}

// Works on a copy. An unknown section returns the copy untouched with its old section, and the
// other sections' codes are kept either way.
LightingControls ChooseSection(LightingControls c, int section) {
    switch (section) {
    case kSectionFixed: c.fixedParam = 9; break;
    case kSectionBreathe: c.breatheParam = 1; break;
    case kSectionNeon:
        c.neonRate = 1;
        c.neonParam = 3;
        c.neonColour = 1;
        c.neonLight = 1;
        break;
    case kSectionEffect:
        c.effectParam = 2;
        c.effectColour = 1;
        c.effectLight = 1;
        break;
    default: return c;
    }
    c.section = section;
    return c;
}

int DefaultLightCode(int colourMode) {
    const int kind = ParamKindOfColourMode(colourMode);
    // Colour mode 2 gives 9 ("85%"), mode 3 gives 4 ("2.0 s"), and the seconds modes or an unknown
    // mode give 1.
    return kind == kLedPercent ? 9 : kind == kLedHalfTo7_5 ? 4 : 1;
}

} // namespace vorla
