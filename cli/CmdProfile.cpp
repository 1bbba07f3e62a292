// vorlactl profile: the five profiles of a DataFolder (pro.dct, curid.dct),
// read and changed with the same code the window uses.
//   list            the profiles, the current one marked
//   show N          one profile in full (N = 1..5 or "current")
//   export N FILE   writes profile N with its macros to a .cjg file
//   import FILE [N] reads a .cjg file into profile N (default: the current one)
//   reset N         restores the defaults of profile N
// Exit status: 0 done, 1 failed, 2 usage.
#include "buttons/FunctionCatalogue.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/ProductContext.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroList.h"
#include "profile/CjgFile.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileDefaults.h"
#include "profile/StateFiles.h"

#include <cstdio>
#include <cstdlib>

namespace vorla::cli {

namespace {

const char* kUsage =
    "usage: vorlactl profile list|show N|export N FILE|import FILE [N]|reset N\n"
    "       [--app-dir DIR] [--data-dir DIR] [--json]\n";

// Builds the list as the main window does; `stored` tells whether it came from pro.dct.
void BuildList(const std::string& data, ProfileList& list, bool& stored) {
    const int loaded = LoadProfiles(list, data);
    const uint32_t currentId = ReadCurrentId(data);
    stored = loaded > 0 && currentId != 0;
    if (!stored) AppendDefaultProfiles(list);
    list.current = list.FindById(currentId);
    if (!list.current && !list.profiles.empty()) list.current = list.profiles.front().get();
}

ProfileFile* ByNumber(ProfileList& list, const std::string& which) {
    if (which == "current") return list.current;
    const int n = std::atoi(which.c_str());
    if (n < 1 || size_t(n) > list.Count()) return nullptr;
    return list.profiles[size_t(n) - 1].get();
}

std::string RateText(uint32_t code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x Hz", code);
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
        std::printf("  colour #%02x%02x%02x%s\n", d.Color & 0xFF, (d.Color >> 8) & 0xFF, (d.Color >> 16) & 0xFF,
                    d.bDisable ? "  (off)" : "");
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

bool Save(const ProfileList& list, const std::string& data) {
    return SaveProfiles(list, data) && SaveCurrentId(list, data);
}

int RunProfile(const std::vector<std::string>& args) {
    ProductContext product;
    std::vector<std::string> pos;
    if (const int status = product.Start(args, kUsage, pos); status >= 0) return status;
    const bool json = HasFlag(args, "--json");
    const std::string& data = product.DataFolder();
    MacroLibrary& library = product.Library();

    ProfileList list;
    bool stored = false;
    BuildList(data, list, stored);
    const std::string& verb = pos[0];

    if (verb == "list") {
        PrintList(list, stored, json);
        return 0;
    }
    if (verb == "show" && pos.size() == 2) {
        ProfileFile* p = ByNumber(list, pos[1]);
        if (!p) {
            std::fprintf(stderr, "vorlactl profile: no profile %s\n", pos[1].c_str());
            return 1;
        }
        PrintProfile(list, *p, json);
        return 0;
    }
    if (verb == "export" && pos.size() == 3) {
        ProfileFile* p = ByNumber(list, pos[1]);
        int error = 0;
        if (!p || !WriteProfileFile(pos[2], *p, error)) {
            std::fprintf(stderr, "Create profile failed.\n");
            return 1;
        }
        std::printf("exported profile %s to %s\n", pos[1].c_str(), pos[2].c_str());
        return 0;
    }
    if (verb == "import" && (pos.size() == 2 || pos.size() == 3)) {
        ProfileFile* p = ByNumber(list, pos.size() == 3 ? pos[2] : "current");
        if (!p) {
            std::fprintf(stderr, "vorlactl profile: no such profile\n");
            return 1;
        }
        library.FillTree();
        switch (ImportProfileFile(pos[1], *p, library)) {
        case CjgImportResult::Ok: break;
        case CjgImportResult::OpenFailed: std::fprintf(stderr, "Open macro file failed\n"); return 1;
        case CjgImportResult::ReadFailed: std::fprintf(stderr, "Open profile failed.\n"); return 1;
        case CjgImportResult::NotAProfile: std::fprintf(stderr, "This is not a valid profile\n"); return 1;
        case CjgImportResult::MacroRefused: product.PrintBoxes(); return 1;
        }
        if (!Save(list, data)) {
            std::fprintf(stderr, "vorlactl profile: saving %spro.dct failed\n", data.c_str());
            return 1;
        }
        std::printf("imported %s into profile %d\n", pos[1].c_str(), list.PositionOf(p));
        return 0;
    }
    if (verb == "reset" && pos.size() == 2) {
        ProfileFile* p = ByNumber(list, pos[1]);
        if (!p) {
            std::fprintf(stderr, "vorlactl profile: no profile %s\n", pos[1].c_str());
            return 1;
        }
        ApplyProfileDefaults(*p, &list);
        if (!Save(list, data)) {
            std::fprintf(stderr, "vorlactl profile: saving %spro.dct failed\n", data.c_str());
            return 1;
        }
        std::printf("profile %d reset to the defaults\n", list.PositionOf(p));
        return 0;
    }
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

CommandRegistrar reg("profile", "list, show, export, import and reset the five profiles", &RunProfile);

} // namespace
} // namespace vorla::cli
