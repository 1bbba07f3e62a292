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
#include "buttons/FunctionTable.h"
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
#include "session/ProfileSession.h"
#include "config/ColourText.h"
#include "config/SensorUse.h"
#include "performance/LightingBoxes.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vorla::cli {

namespace {

// Printed on usage errors, and in full after a bad profile number.
const char* kUsage =
    "usage: vorlactl profile list|show N|export N FILE [--force]|import FILE [N]|reset N [--apply]\n"
    "       |set N SETTING VALUE... [--apply]|functions [N]\n"
    "       [--app-dir DIR] [--data-dir DIR] [--json]\n"
    "SETTING: name TEXT, current, dpi LEVEL VALUE|XxY|on|off, colour LEVEL #rrggbb,\n"
    "       rate MODE HZ, button MODE BUTTON FUNCTION [SPEED COUNT]\n"
    "N is 1 to 5 (or \"current\"); export never replaces pro.dct, curid.dct or mac.dct\n";

// Profile N of the list: 1..5 or "current". Returns the exit status to end
// with (2: not a number, 1: no such profile; the line is printed), or -1.
int ByNumber(ProfileList& list, const std::string& which, ProfileFile*& profile) {
    // Cleared first so a caller never reads a pointer left over from an earlier call.
    profile = nullptr;
    if (which == "current") {
        // If the list has no current profile, this stays null and ends in "no profile current"
        // with status 1.
        profile = list.current;
    } else {
        unsigned long n = 0;
        // ParseCount takes plain digits only. "abc" or "-1" ends with status 2, while "0" or "9"
        // parses and then fails the range check with status 1.
        if (!ParseCount(which, n)) {
            std::fprintf(stderr, "vorlactl profile: \"%s\" is not a profile number (1 to %d)\n%s", which.c_str(),
                         kProfileCount, kUsage);
            return 2;
        }
        // N is 1-based and is checked against the list's real size, not against kProfileCount.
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
    // The heading gives the slot limit of a .cjg file. Mode and button are printed 1-based.
    std::fprintf(stderr, "vorlactl profile: a profile file holds %d macros; left out:\n", kCjgMacroSlots);
    for (const LeftOutMacro& m : leftOut) {
        // The macro may no longer be in the list. Its name is then printed as "".
        const MacroRecord* r = MacroList().FindById(m.macroId);
        std::fprintf(stderr, "  mode %d button %d: macro 0x%06x \"%s\"\n", m.mode + 1, m.button + 1, m.macroId,
                     r ? MacroName(*r).c_str() : "");
    }
}

// Prints one profile either as one JSON object or as an indented text block. Its number comes from
// the list's position, and "current" comes from comparing pointers.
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
        // RateNumber gives text and strtol turns it into a JSON number. Text that does not start
        // with a number becomes 0.
        for (uint32_t r : p.ReportRate) j.Number(std::strtol(RateNumber(r).c_str(), nullptr, 10));
        j.Close(']');
        j.Field("sensor", p.dwSensorID);
        j.FieldBool("separate_xy", p.bSeparateXY != 0);
        j.Key("dpi_levels");
        j.Open('[');
        for (const DpiLevel& d : p.Dpi) {
            j.Open('{');
            j.Field("x", d.X);
            j.Field("y", d.Y);
            // Both forms of the colour are given: the raw value, and the hex form that `set ...
            // colour` accepts.
            j.Field("color", d.Color);
            j.Field("colour", ColourHex(d.Color)); // as `set` takes it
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
        for (const std::string& w : LightingWords(LightingFromProfile(p))) j.String(w);
        j.Close(']');
        j.Close('}');
        j.Key("system_mouse");
        // Only the first kSystemMouseSettingCount values are written.
        j.Numbers(p.SystemMouse, kSystemMouseSettingCount);
        j.Key("buttons");
        j.Open('[');
        // The buttons are an array per mode, each holding one object per key, in the same order as
        // Keys.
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
                const FunctionRow* row = FunctionRowOf(key.dwFunID);
                // FunctionRowOf may return null for an unknown function id, and then speed and
                // count are left out.
                if (row && row->parameter == ParameterKind::Fire) { // SPEED and COUNT of `set ... button`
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
    // The mode is printed 1-based, and only the first three report rates are shown.
    std::printf("  mode %d; report rates %s Hz, %s Hz, %s Hz; sensor 0x%04x%s\n", p.nMode + 1,
                RateNumber(p.ReportRate[0]).c_str(), RateNumber(p.ReportRate[1]).c_str(),
                RateNumber(p.ReportRate[2]).c_str(), p.dwSensorID,
                p.bSeparateXY ? ", separate X/Y" : "");
    for (int i = 0; i < kDpiLevelCount; ++i) {
        const DpiLevel& d = p.Dpi[i];
        std::printf("  DPI %d: %d", i + 1, d.X);
        // Y is printed only when X and Y are separate; otherwise X alone stands for both.
        if (p.bSeparateXY) std::printf(" x %d", d.Y);
        std::printf("  colour %s%s\n", ColourHex(d.Color).c_str(), d.bDisable ? "  (off)" : "");
    }
    std::printf("  lighting: mode %d, colour loop %d, parameter %d; switch effect %d (%d, %d)\n", p.nrRGB.Mode,
                p.nrRGB.LoopColo, p.nrRGB.Parameter, p.swRGB.Mode, p.swRGB.Parameter1, p.swRGB.Parameter2);
    std::printf("  mouse: wheel %d, double-click %d ms, speed %d, precision %d, trails %d\n", p.SystemMouse[0],
                p.SystemMouse[1], p.SystemMouse[2], p.SystemMouse[3], p.SystemMouse[4]);
    for (int m = 0; m < kModeCount; ++m) {
        std::printf("  mode %d buttons:\n", m + 1);
        for (int k = 0; k < kKeyCount; ++k) {
            const KeyAssign& key = p.Keys[m][k];
            // A key with function 0 and matrix index 0 counts as unassigned and is not printed.
            if (key.dwFunID == 0 && key.nMatrixIndex == 0) continue;
            std::printf("    %2d  0x%08x  %s\n", k + 1, key.dwFunID, AssignmentText(key).c_str());
        }
    }
}

// When stored is false, the list holds the defaults and not profiles read from pro.dct. JSON
// carries this as a field, and text as a note line.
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

// A refusal as the command line tells it: the product's message, then why.
int Refused(const Step& step) {
    if (!step.text.empty()) std::fprintf(stderr, "%s\n", step.text.c_str());
    // The reason is added only when it says something the product's message has not, so the same
    // line is never printed twice.
    if (!step.why.empty() && step.why != step.text) std::fprintf(stderr, "vorlactl profile: %s\n", step.why.c_str());
    // An invalid step is a usage error (status 2). Any other refusal is a failure (status 1).
    return step.kind == StepKind::Invalid ? 2 : 1;
}

// Checks the command's shape, then opens the profiles through a ProfileSession. Changes are made
// under the data folder's lock. A verb is served after the profile number is resolved, and set and
// reset end by saving, releasing the lock and optionally applying. Read-only verbs never take the
// lock.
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
    // Only these forms write pro.dct. The flag decides both whether the lock is taken and how the
    // session is opened.
    const bool changes = (verb == "import" && (pos.size() == 2 || pos.size() == 3)) ||
                         (verb == "reset" && pos.size() == 2) || (verb == "set" && pos.size() >= 3);
    // Every form is checked before anything is read or locked. For example, "show" without N ends
    // with status 2 at once.
    if (!changes && !(verb == "list" && pos.size() == 1) && !(verb == "show" && pos.size() == 2) &&
        !(verb == "export" && pos.size() == 3) && !(verb == "functions" && pos.size() <= 2)) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }
    // Checked before the session opens, so a misplaced --apply costs no lock and no read.
    if (options.Has("--apply") && verb != "set" && verb != "reset") {
        std::fprintf(stderr, "vorlactl profile: --apply goes with set and reset\n%s", kUsage);
        return 2;
    }

    // A change reads, changes and saves the profiles under the data folder's
    // lock, so that a window or another vorlactl saving at the same moment
    // cannot lose it (or lose theirs).
    ProfileSession session(data);
    // Read-only verbs skip both the data folder check and the lock.
    if (changes) {
        if (!product.EnsureDataFolder("profile")) return 1;
        if (const Step held = session.Hold(); !held.Ok()) {
            std::fprintf(stderr, "vorlactl profile: %s\n", held.why.c_str());
            return 1;
        }
    }
    const Step opened = session.Open(changes);
    if (!opened.Ok()) {
        std::fprintf(stderr, "vorlactl profile: %s\n", opened.text.c_str());
        return 1;
    }
    // Said once per command.
    if (!opened.text.empty()) std::fprintf(stderr, "vorlactl profile: %s\n", opened.text.c_str());
    ProfileList& list = session.List();
    ProfileFile* p = nullptr;
    // Import takes N from its optional third word, and functions defaults to the current profile.
    // For example, "import a.cjg" gives "current" and "import a.cjg 3" gives "3". List gets "" but
    // returns before this is used.
    const std::string which = verb == "import" ? (pos.size() == 3 ? pos[2] : "current")
                              : pos.size() > 1             ? pos[1]
                              : verb == "functions"        ? "current"
                                                           : "";

    if (verb == "list") {
        // The profiles count as stored when at least one was loaded from the data folder.
        PrintList(list, session.Stored().loaded > 0, json);
        return 0;
    }
    // -1 means a profile was found. Any other value is the exit status, and its message is already
    // printed.
    if (const int status = ByNumber(list, which, p); status >= 0) return status;
    // This index is 0-based and is what the session's methods take. Messages add 1 back.
    const int index = list.PositionOf(p) - 1;
    if (verb == "functions") {
        PrintFunctions(*p, json);
        return 0;
    }
    if (verb == "show") {
        PrintProfile(list, *p, json);
        return 0;
    }
    if (verb == "export") {
        std::vector<LeftOutMacro> leftOut;
        // Export does not change the profiles, so it runs without the lock. Left-out macros are
        // only reported after a successful write.
        const Step step = session.Export(pos[2], index, options.Has("--force"), &leftOut);
        if (!step.Ok()) return Refused(step);
        PrintLeftOut(leftOut);
        std::printf("exported profile %s to %s\n", pos[1].c_str(), pos[2].c_str());
        return 0;
    }
    if (verb == "import") {
        // The library tree is filled before the import, which gets the library along with the file
        // and index.
        library.FillTree();
        const Step step = session.Import(pos[1], index, library);
        if (!step.Ok()) {
            // The recorded boxes come before the refusal lines, so the product's own messages
            // lead.
            product.PrintBoxes();
            return Refused(step);
        }
        std::printf("imported %s into profile %d\n", pos[1].c_str(), index + 1);
        return 0;
    }

    // set and reset change a profile in memory; it is saved below.
    SettingEffects effects;
    std::string note;
    if (verb == "set") {
        // The words start at SETTING. "set 2 dpi 1 800" gives {"dpi", "1", "800"}.
        const std::vector<std::string> words(pos.begin() + 2, pos.end());
        const Step step = session.Set(index, words, effects);
        // A malformed setting gets the setting usage and status 2. Other refusals go through
        // Refused below.
        if (step.kind == StepKind::Invalid) {
            std::fprintf(stderr, "vorlactl profile set: %s\nusage: vorlactl profile set N SETTING VALUE... "
                                 "[--apply]\n%s", step.text.c_str(), ProfileSettingUsage());
            return 2;
        }
        if (!step.Ok()) {
            product.PrintBoxes(); // the button page's refusal
            return Refused(step);
        }
        // The step's note is held back and printed only after the save succeeds.
        note = step.text;
    } else {
        session.RestoreDefaults(index);
    }
    // This is checked after the in-memory change but before Save, so a refused --apply leaves
    // pro.dct untouched. For example, with profile 1 current, "set 2 ... --apply" ends with status
    // 2 and nothing saved.
    if (options.Has("--apply") && list.current != p) {
        std::fprintf(stderr, "vorlactl profile: --apply writes the current profile; profile %d is not current "
                             "(set it current first, or leave --apply out)\n", index + 1);
        return 2;
    }
    // Saved while the lock is still held, so nothing written in between can be overwritten.
    if (const Step saved = session.Save(); !saved.Ok()) {
        std::fprintf(stderr, "vorlactl profile: saving %spro.dct failed: %s\n", data.c_str(), saved.why.c_str());
        return 1;
    }
    session.Release(); // the mouse is written without holding the profiles
    if (!note.empty()) std::printf("%s\n", note.c_str());
    if (verb == "set") std::printf("profile %d: %s set\n", index + 1, pos[2].c_str());
    else std::printf("profile %d reset to the defaults\n", index + 1);
    if (!options.Has("--apply")) return 0;
    // The exit status is whatever writing the current profile to the mouse returns.
    return ApplyCurrentProfile(product, json, effects);
}

CommandRegistrar reg("profile", "list, show, export, import, reset and set the five profiles", &RunProfile);

} // namespace
} // namespace vorla::cli
