// vorlactl profile: the five profiles of a DataFolder (pro.dct, curid.dct),
// read and changed with the same code the window uses.
//   list            the profiles, the current one marked
//   show N          one profile in full (N = 1..5 or "current")
//   export N FILE   writes profile N with its macros to a .cjg file; an
//                   existing FILE only with --force, never a state file
//   import FILE [N] reads a .cjg file into profile N (default: the current one)
//   reset N         restores the defaults of profile N
//   set N SETTING VALUE... [--apply]
//                   changes one value with the window's rules (cli/ProfileSet.cpp);
//                   --apply then writes the current profile to the mouse
//   functions [N]   the functions the button menu offers (profile N's mode)
// Exit status: 0 done, 1 failed, 2 usage.
#include "platform/FileIo.h"
#include "buttons/FireKey.h"
#include "buttons/FunctionCatalogue.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/ProductContext.h"
#include "cli/ProfileSet.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroList.h"
#include "macro/MacroCodec.h"
#include "profile/CjgFile.h"
#include "app/DataFolderLock.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"
#include "profile/StateFiles.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vorla::cli {

namespace {

const char* kUsage =
    "usage: vorlactl profile list|show N|export N FILE [--force]|import FILE [N]|reset N\n"
    "       |set N SETTING VALUE... [--apply]|functions [N]\n"
    "       [--app-dir DIR] [--data-dir DIR] [--json]\n"
    "SETTING: name TEXT, current, dpi LEVEL VALUE|XxY|on|off, colour LEVEL #rrggbb,\n"
    "       rate MODE HZ, button MODE BUTTON FUNCTION [SPEED COUNT]\n"
    "N is 1 to 5 (or \"current\"); export never replaces pro.dct, curid.dct or mac.dct\n";

// Profile N of the list: 1..5 or "current". Returns the exit status to end
// with (2: not a number, 1: no such profile; the line is printed), or -1.
int ByNumber(ProfileList& list, const std::string& which, ProfileFile*& profile) {
    profile = nullptr;
    if (which == "current") {
        profile = list.current;
    } else {
        unsigned long n = 0;
        if (!ParseCount(which, n)) {
            std::fprintf(stderr, "vorlactl profile: \"%s\" is not a profile number (1 to %d)\n%s", which.c_str(),
                         kProfileCount, kUsage);
            return 2;
        }
        if (n >= 1 && n <= list.Count()) profile = list.profiles[n - 1].get();
    }
    if (!profile) {
        std::fprintf(stderr, "vorlactl profile: no profile %s\n", which.c_str());
        return 1;
    }
    return -1;
}

// The macros a profile file could not hold, one line each.
void PrintLeftOut(const std::vector<LeftOutMacro>& leftOut) {
    if (leftOut.empty()) return;
    std::fprintf(stderr, "vorlactl profile: a profile file holds %d macros; left out:\n", kCjgMacroSlots);
    for (const LeftOutMacro& m : leftOut) {
        const MacroRecord* r = MacroList().FindById(m.macroId);
        std::fprintf(stderr, "  mode %d button %d: macro 0x%06x \"%s\"\n", m.mode + 1, m.button + 1, m.macroId,
                     r ? MacroName(*r).c_str() : "");
    }
}

std::string RateText(uint32_t code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x Hz", code);
    return buf;
}

// A level's colour (red in the low byte) as "#rrggbb".
std::string ColourText(uint32_t color) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return buf;
}

void PrintProfile(const ProfileList& list, const ProfileFile& p, bool json) {
    if (json) {
        Json j;
        j.Open('{');
        j.Field("number", list.PositionOf(&p));
        j.Field("id", p.dwID);
        j.Field("name", ProfileName(p));
        j.FieldBool("current", list.current == &p);
        j.Field("mode", p.nMode);
        j.Key("report_rates");
        j.Open('[');
        for (uint32_t r : p.ReportRate) j.Number(std::strtol(RateText(r).c_str(), nullptr, 10));
        j.Close(']');
        j.Field("sensor", p.dwSensorID);
        j.FieldBool("separate_xy", p.bSeparateXY != 0);
        j.Key("dpi_levels");
        j.Open('[');
        for (const DpiLevel& d : p.Dpi) {
            j.Open('{');
            j.Field("x", d.X);
            j.Field("y", d.Y);
            j.Field("color", d.Color);
            j.Field("colour", ColourText(d.Color)); // as `set` takes it
            j.FieldBool("disabled", d.bDisable != 0);
            j.Close('}');
        }
        j.Close(']');
        j.Key("lighting");
        j.Open('{');
        j.Field("mode", p.nrRGB.Mode);
        j.Field("loop_colour", p.nrRGB.LoopColo);
        j.Field("parameter", p.nrRGB.Parameter);
        j.Field("switch_mode", p.swRGB.Mode);
        j.Field("switch_parameter1", p.swRGB.Parameter1);
        j.Field("switch_parameter2", p.swRGB.Parameter2);
        j.Key("set_words"); // what `set N lighting` takes back
        j.Open('[');
        for (const std::string& w : LightingSetWords(p)) j.String(w);
        j.Close(']');
        j.Close('}');
        j.Key("system_mouse");
        j.Numbers(p.SystemMouse, kSystemMouseSettingCount);
        j.Key("buttons");
        j.Open('[');
        for (int m = 0; m < kModeCount; ++m) {
            j.Open('[');
            for (int k = 0; k < kKeyCount; ++k) {
                const KeyAssign& key = p.Keys[m][k];
                j.Open('{');
                j.Field("function", key.dwFunID);
                j.Field("text", AssignmentText(key));
                j.Field("matrix_index", key.nMatrixIndex);
                j.Field("macro_id", key.dwMacroID);
                j.Field("combo", key.stCombo);
                j.Field("parameter", key.dwParameter);
                if (key.dwFunID == kFunFire) { // SPEED and COUNT of `set ... button`
                    const FireKeyValues fire = UnpackFireParameter(key.dwParameter);
                    j.Field("speed", fire.speed);
                    j.Field("count", fire.count);
                }
                j.Close('}');
            }
            j.Close(']');
        }
        j.Close(']');
        j.Close('}');
        std::printf("%s\n", j.Text().c_str());
        return;
    }
    std::printf("Profile %d%s: \"%s\" (id 0x%06x)\n", list.PositionOf(&p), list.current == &p ? " (current)" : "",
                ProfileName(p).c_str(), p.dwID);
    std::printf("  mode %d; report rates %s, %s, %s; sensor 0x%04x%s\n", p.nMode + 1, RateText(p.ReportRate[0]).c_str(),
                RateText(p.ReportRate[1]).c_str(), RateText(p.ReportRate[2]).c_str(), p.dwSensorID,
                p.bSeparateXY ? ", separate X/Y" : "");
    for (int i = 0; i < kDpiLevelCount; ++i) {
        const DpiLevel& d = p.Dpi[i];
        std::printf("  DPI %d: %d", i + 1, d.X);
        if (p.bSeparateXY) std::printf(" x %d", d.Y);
        std::printf("  colour %s%s\n", ColourText(d.Color).c_str(), d.bDisable ? "  (off)" : "");
    }
    std::printf("  lighting: mode %d, colour loop %d, parameter %d; switch effect %d (%d, %d)\n", p.nrRGB.Mode,
                p.nrRGB.LoopColo, p.nrRGB.Parameter, p.swRGB.Mode, p.swRGB.Parameter1, p.swRGB.Parameter2);
    std::printf("  mouse: wheel %d, double-click %d ms, speed %d, precision %d, trails %d\n", p.SystemMouse[0],
                p.SystemMouse[1], p.SystemMouse[2], p.SystemMouse[3], p.SystemMouse[4]);
    for (int m = 0; m < kModeCount; ++m) {
        std::printf("  mode %d buttons:\n", m + 1);
        for (int k = 0; k < kKeyCount; ++k) {
            const KeyAssign& key = p.Keys[m][k];
            if (key.dwFunID == 0 && key.nMatrixIndex == 0) continue;
            std::printf("    %2d  0x%08x  %s\n", k + 1, key.dwFunID, AssignmentText(key).c_str());
        }
    }
}

void PrintList(const ProfileList& list, bool stored, bool json) {
    if (json) {
        Json j;
        j.Open('{');
        j.FieldBool("stored", stored);
        j.Key("profiles");
        j.Open('[');
        for (const auto& p : list.profiles) {
            j.Open('{');
            j.Field("number", list.PositionOf(p.get()));
            j.Field("id", p->dwID);
            j.Field("name", ProfileName(*p));
            j.FieldBool("current", list.current == p.get());
            j.Close('}');
        }
        j.Close(']');
        j.Close('}');
        std::printf("%s\n", j.Text().c_str());
        return;
    }
    if (!stored) std::printf("(no stored profiles: these are the defaults a first start makes)\n");
    for (const auto& p : list.profiles)
        std::printf("%c %d  0x%06x  %s\n", list.current == p.get() ? '*' : ' ', list.PositionOf(p.get()), p->dwID,
                    ProfileName(*p).c_str());
}

// Saves both state files; false with the reason printed.
bool Save(const ProfileList& list, const std::string& data) {
    std::string why;
    if (SaveProfiles(list, data, &why) && SaveCurrentId(list, data, &why)) return true;
    std::fprintf(stderr, "vorlactl profile: saving %spro.dct failed: %s\n", data.c_str(), why.c_str());
    return false;
}

int RunProfile(const std::vector<std::string>& args) {
    Options options;
    if (!options.Parse(args, {kHelpOptions, kProductOptions, {{"--json"}, {"--force"}, {"--apply"}}}))
        return UsageError("profile", options.Error(), kUsage);
    ProductContext product;
    if (const int status = product.Start(options, kUsage); status >= 0) return status;
    const std::vector<std::string>& pos = options.Positional();
    const bool json = options.Has("--json");
    const std::string& data = product.DataFolder();
    MacroLibrary& library = product.Library();
    const std::string& verb = pos[0];
    const bool changes = (verb == "import" && (pos.size() == 2 || pos.size() == 3)) ||
                         (verb == "reset" && pos.size() == 2) || (verb == "set" && pos.size() >= 3);
    if (!changes && !(verb == "list" && pos.size() == 1) && !(verb == "show" && pos.size() == 2) &&
        !(verb == "export" && pos.size() == 3) && !(verb == "functions" && pos.size() <= 2)) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }

    // A change reads, changes and saves the profiles under the data folder's
    // lock, so that a window or another vorlactl saving at the same moment
    // cannot lose it (or lose theirs).
    std::unique_ptr<DataFolderLock> lock;
    if (changes) {
        if (!product.EnsureDataFolder("profile")) return 1;
        lock = std::make_unique<DataFolderLock>(data);
        if (!lock->Held()) {
            std::fprintf(stderr, "vorlactl profile: %s\n", lock->Failure().c_str());
            return 1;
        }
    }
    ProfileList list;
    StoredProfiles stored = BuildProfileList(list, data, false);
    if (!stored.cannotOpen.empty()) { // neither the defaults nor a change stand in for what is there
        std::fprintf(stderr, "vorlactl profile: %s\n", UnreadableProfilesMessage(stored).c_str());
        return 1;
    }
    // Said once per command; a command that saves first moves the file aside.
    auto tellUnreadable = [&stored] {
        const std::string text = UnreadableProfilesMessage(stored);
        if (!text.empty()) std::fprintf(stderr, "vorlactl profile: %s\n", text.c_str());
    };
    ProfileFile* p = nullptr;
    const std::string which = verb == "import" ? (pos.size() == 3 ? pos[2] : "current")
                              : pos.size() > 1             ? pos[1]
                              : verb == "functions"        ? "current"
                                                           : "";

    if (verb == "list") {
        tellUnreadable();
        PrintList(list, stored.loaded > 0, json);
        return 0;
    }
    if (const int status = ByNumber(list, which, p); status >= 0) return status;
    if (verb == "functions") {
        tellUnreadable();
        PrintFunctions(*p, json);
        return 0;
    }
    if (verb == "show") {
        tellUnreadable();
        PrintProfile(list, *p, json);
        return 0;
    }
    if (verb == "export") {
        tellUnreadable();
        const std::string refused = RefuseTarget(pos[2], data, options.Has("--force"));
        if (!refused.empty()) {
            std::fprintf(stderr, "Create profile failed.\nvorlactl profile: %s\n", refused.c_str());
            return 1;
        }
        int error = 0;
        std::vector<LeftOutMacro> leftOut;
        if (!WriteProfileFile(pos[2], *p, error, &leftOut)) {
            std::fprintf(stderr, "Create profile failed.\nvorlactl profile: cannot write %s: %s\n", pos[2].c_str(),
                         FileErrorText(error).c_str());
            return 1;
        }
        PrintLeftOut(leftOut);
        std::printf("exported profile %s to %s\n", pos[1].c_str(), pos[2].c_str());
        return 0;
    }

    // import, reset and set change a profile and save pro.dct.
    SetEffects effects;
    if (verb == "import") {
        library.FillTree();
        library.ClearFileFailure();
        int error = 0;
        const CjgImportResult result = ImportProfileFile(pos[1], *p, library, &error);
        switch (result) {
        case CjgImportResult::Ok: break;
        case CjgImportResult::OpenFailed:
            std::fprintf(stderr, "Open macro file failed\nvorlactl profile: cannot open %s: %s\n", pos[1].c_str(),
                         FileErrorText(error).c_str());
            return 1;
        case CjgImportResult::ReadFailed:
            std::fprintf(stderr, "Open profile failed.\nvorlactl profile: %s is empty\n", pos[1].c_str());
            return 1;
        case CjgImportResult::NotAProfile:
            std::fprintf(stderr, "This is not a valid profile\nvorlactl profile: %s\n", pos[1].c_str());
            return 1;
        case CjgImportResult::MacroRefused:
            product.PrintBoxes();
            if (library.LastFileFailure())
                std::fprintf(stderr, "vorlactl profile: %s\n", library.LastFileFailure().Text().c_str());
            return 1;
        }
        // A macro of the file that could not be written leaves the profile unsaved.
        if (library.LastFileFailure()) {
            std::fprintf(stderr, "vorlactl profile: %s\n", library.LastFileFailure().Text().c_str());
            return 1;
        }
    } else if (verb == "set") {
        const std::vector<std::string> words(pos.begin() + 2, pos.end());
        if (const int status = SetProfileValue(list, *p, words, effects); status >= 0) {
            product.PrintBoxes();
            return status;
        }
        if (options.Has("--apply") && list.current != p) {
            std::fprintf(stderr, "vorlactl profile: --apply writes the current profile; profile %d is not current "
                                 "(set it current first, or leave --apply out)\n", list.PositionOf(p));
            return 2;
        }
    } else {
        ApplyProfileDefaults(*p, &list);
    }
    SetAsideUnreadableProfiles(stored, data);
    tellUnreadable();
    if (!Save(list, data)) return 1;
    lock.reset(); // the mouse is written without holding the profiles
    if (verb == "set") {
        std::printf("profile %d: %s set\n", list.PositionOf(p), pos[2].c_str());
        if (!options.Has("--apply")) return 0;
        return ApplyCurrentProfile(product, json, effects);
    }
    if (verb == "import") std::printf("imported %s into profile %d\n", pos[1].c_str(), list.PositionOf(p));
    else std::printf("profile %d reset to the defaults\n", list.PositionOf(p));
    return 0;
}

CommandRegistrar reg("profile", "list, show, export, import, reset and set the five profiles", &RunProfile);

} // namespace
} // namespace vorla::cli
