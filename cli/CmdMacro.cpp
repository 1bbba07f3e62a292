// vorlactl macro: the macro library of a DataFolder, with the same code the
// macro page uses.
//   list               every macro with its folder, id and event count
//   show NAME|ID       one macro's repeat settings and events
//   import FILE        adds a .mck file to the library root
//   export NAME|ID FILE copies a macro's .mck file (an existing FILE only
//                      with --force, never a state file)
// Exit status: 0 done, 1 failed, 2 usage.
#include "base/Utf.h"
#include "cli/Command.h"
#include "cli/Json.h"
#include "cli/ProductContext.h"
#include "macro/EventList.h"
#include "macro/ExportTarget.h"
#include "macro/MacroCodec.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroList.h"
#include "macro/MacroNames.h"

#include <cstdio>
#include <cstdlib>

namespace vorla::cli {

namespace {

// Printed on a usage error, and also handed to product.Start, which can end the command with it
// before any verb is looked at.
const char* kUsage =
    "usage: vorlactl macro list|show NAME|import FILE|export NAME FILE [--force]\n"
    "       [--app-dir DIR] [--data-dir DIR] [--json]\n";

// One macro leaf of the library tree. The item is kept so that export can select it, and the
// record pointer is kept so the macro's data can be read.
struct Entry {
    TreeItem item;
    std::string path;   // library-relative, e.g. "Guns/Spray"
    // Taken from lib.RecordOf. Every use checks it for null first: list skips such entries, and
    // show and export report "no macro".
    MacroRecord* record;
};

// Walks the tree depth first from kTreeRoot, keeping the order Children gives. Folders add their
// text plus "/" to the prefix, and every other item becomes an entry. For example, folder "Guns"
// holding "Spray" gives the path "Guns/Spray". RunMacro fills the tree before calling this.
std::vector<Entry> Entries(MacroLibrary& lib) {
    std::vector<Entry> out;
    // The walk is a std::function and not an auto lambda because it calls itself through the
    // captured reference.
    std::function<void(TreeItem, const std::string&)> walk = [&](TreeItem parent, const std::string& prefix) {
        for (TreeItem child : lib.Tree().Children(parent)) {
            const std::string name = prefix + lib.Tree().ItemText(child);
            // Folders never become entries, so a folder name given to show or export is not found.
            if (lib.IsFolder(child))
                walk(child, name + "/");
            else
                out.push_back({child, name, lib.RecordOf(child)});
        }
    };
    walk(kTreeRoot, "");
    return out;
}

// A macro by its path in the library or by its id (decimal, or hexadecimal
// with 0x; nothing else counts as an id).
const Entry* Find(const std::vector<Entry>& entries, const std::string& which) {
    char* end = nullptr;
    // Only text that starts with a digit is tried as an id. So "Spray" is never parsed, and
    // strtoul never skips leading blanks.
    const bool number = !which.empty() && which[0] >= '0' && which[0] <= '9';
    // Base 0 lets strtoul read a 0x prefix, so "0x1a2b" gives 6699.
    const unsigned long id = number ? std::strtoul(which.c_str(), &end, 0) : 0;
    // The whole text must be consumed. "12abc" stops at 'a', is not an id, and can then match only
    // by path.
    const bool isId = number && end && *end == 0;
    // Both tests run on each entry in library order, so the first entry that matches either way
    // wins.
    for (const Entry& e : entries) {
        if (e.path == which || SameName(e.path, which)) return &e;
        if (isId && e.record && e.record->dwID == id) return &e;
    }
    return nullptr;
}

// Prints one macro, as a single JSON object or as a header line with one line per event. The
// caller makes sure the record is not null.
void PrintMacro(const Entry& e, bool json) {
    const MacroRecord& r = *e.record;
    // The count bounds both event loops, so only the first count entries of Events are read.
    const int count = MacroEventCount(r);
    if (json) {
        Json j;
        j.Open('{');
        j.Field("path", e.path);
        if (!IsValidUtf8(e.path)) j.FieldBool("path_not_utf8", true); // its bytes were replaced
        j.Field("name", MacroName(r));
        j.Field("id", r.dwID);
        j.Field("loop_mode", r.dwLoopMode);
        j.Field("loop_count", r.wLoopCount);
        j.FieldBool("auto_delay", r.bAutoDelay != 0);
        j.Key("events");
        j.Open('[');
        for (int i = 0; i < count; ++i) {
            j.Open('{');
            j.Field("key", r.Events[i].wKey);
            // The event kind passed to ItemText follows wDown, so the same key is named as a press
            // or as a release.
            j.Field("name", EventList::ItemText(r.Events[i].wDown ? kEventPress : kEventRelease, r.Events[i].wKey));
            j.FieldBool("down", r.Events[i].wDown != 0);
            j.Field("delay", r.Events[i].dwDelay);
            j.Close('}');
        }
        j.Close(']');
        j.Close('}');
        std::printf("%s\n", j.Text().c_str());
        return;
    }
    // The id is printed as at least six hex digits with leading zeros, the same form list uses.
    std::printf("%s (\"%s\", id 0x%06x): %d events, repeat mode %u, count %u%s\n", e.path.c_str(),
                MacroName(r).c_str(), r.dwID, count, r.dwLoopMode, r.wLoopCount, r.bAutoDelay ? ", auto delay" : "");
    for (int i = 0; i < count; ++i) {
        const MacroEvent& ev = r.Events[i];
        std::printf("  %2d  %-7s %-12s", i + 1, ev.wDown ? "press" : "release",
                    EventList::ItemText(ev.wDown ? kEventPress : kEventRelease, ev.wKey).c_str());
        // A zero delay prints nothing, so only real pauses appear after an event.
        if (ev.dwDelay) std::printf("  then %u ms", ev.dwDelay);
        std::printf("\n");
    }
}

// Parses the options, starts the product, fills the library tree and snapshots its entries once,
// then runs the verb. A verb that does not match, or has the wrong number of words, ends with the
// usage text and status 2.
int RunMacro(const std::vector<std::string>& args) {
    Options options;
    if (!options.Parse(args, {kHelpOptions, kProductOptions, {{"--json"}, {"--force"}}}))
        return UsageError("macro", options.Error(), kUsage);
    ProductContext product;
    // A status of zero or more from Start ends the command with that status. A negative one lets
    // it go on.
    if (const int status = product.Start(options, kUsage); status >= 0) return status;
    const std::vector<std::string>& pos = options.Positional();
    const bool json = options.Has("--json");
    MacroLibrary& lib = product.Library();
    // FillTree must come before Entries, which only reads the tree.
    lib.FillTree();
    const auto entries = Entries(lib);
    const std::string& verb = pos[0];

    if (verb == "list") {
        if (json) {
            Json j;
            j.Open('[');
            for (const Entry& e : entries) {
                if (!e.record) continue;
                j.Open('{');
                j.Field("path", e.path);
                if (!IsValidUtf8(e.path)) j.FieldBool("path_not_utf8", true); // its bytes were replaced
                j.Field("id", e.record->dwID);
                j.Field("events", MacroEventCount(*e.record));
                j.Close('}');
            }
            j.Close(']');
            std::printf("%s\n", j.Text().c_str());
        } else {
            // The "no macro" note appears only when the walk found no entries at all.
            if (entries.empty()) std::printf("(the library %s holds no macro)\n", lib.Root().c_str());
            for (const Entry& e : entries)
                if (e.record)
                    std::printf("0x%06x  %3d events  %s\n", e.record->dwID, MacroEventCount(*e.record), e.path.c_str());
        }
        return 0;
    }
    if (verb == "show" && pos.size() == 2) {
        const Entry* e = Find(entries, pos[1]);
        if (!e || !e->record) {
            std::fprintf(stderr, "vorlactl macro: no macro %s\n", pos[1].c_str());
            return 1;
        }
        PrintMacro(*e, json);
        return 0;
    }
    if (verb == "import" && pos.size() == 2) {
        // Import writes to the data folder, so the folder is made sure of before anything else
        // happens.
        if (!product.EnsureDataFolder("macro")) return 1;
        // The import takes no file argument: FILE reaches it only as the answer given to the
        // product's dialog boxes.
        product.Boxes().Answer(pos[1]);
        // The result of ImportMacro is not used. Success is judged by the macro count growing.
        const size_t before = MacroList().Count();
        // Nothing is selected, so the import lands in the library root and not inside a selected
        // folder.
        lib.Tree().Select(kTreeNone);
        // The failure is cleared first so that LastFileFailure can only report this import.
        lib.ClearFileFailure();
        lib.ImportMacro();
        // The recorded boxes are printed before the outcome is decided, so their messages appear
        // even when the import failed.
        product.PrintBoxes();
        if (lib.LastFileFailure()) {
            std::fprintf(stderr, "vorlactl macro: %s\n", lib.LastFileFailure().Text().c_str());
            return 1;
        }
        // No file failure and no new macro means a refusal. LastRefusal may be empty, and then the
        // line ends after "was not imported".
        if (MacroList().Count() == before) {
            const std::string& why = lib.LastRefusal();
            std::fprintf(stderr, "vorlactl macro: %s was not imported%s%s\n", pos[1].c_str(), why.empty() ? "" : ": ",
                         why.c_str());
            return 1;
        }
        std::printf("imported %s\n", pos[1].c_str());
        return 0;
    }
    if (verb == "export" && pos.size() == 3) {
        const Entry* e = Find(entries, pos[1]);
        if (!e || !e->record) {
            std::fprintf(stderr, "vorlactl macro: no macro %s\n", pos[1].c_str());
            return 1;
        }
        // The target is checked before anything is selected or written. A non-empty result is the
        // reason for refusing, and nothing is exported.
        const std::string refused = RefuseExportTarget(pos[2], product.DataFolder(), options.Has("--force"));
        if (!refused.empty()) {
            std::fprintf(stderr, "vorlactl macro: %s\n", refused.c_str());
            return 1;
        }
        // Selecting the found item makes ExportMacro work on it, and FILE again reaches it as the
        // boxes' answer.
        lib.Tree().Select(e->item);
        product.Boxes().Answer(pos[2]);
        lib.ClearFileFailure();
        lib.ExportMacro();
        if (lib.LastFileFailure()) {
            std::fprintf(stderr, "vorlactl macro: %s\n", lib.LastFileFailure().Text().c_str());
            return 1;
        }
        std::printf("exported %s to %s\n", e->path.c_str(), pos[2].c_str());
        return 0;
    }
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}

CommandRegistrar reg("macro", "list, show, import and export the macros of the library", &RunMacro);

} // namespace
} // namespace vorla::cli
