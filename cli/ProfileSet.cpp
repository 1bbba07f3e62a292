/*
 * Prints the button menu's functions for a profile. With json it prints an array of {id, text,
 * kind} objects, one per line, and an empty list prints as "[]". Otherwise it prints only each
 * function's text, one per line.
 */
#include "cli/ProfileSet.h"

#include "buttons/FunctionText.h"
#include "cli/Json.h"

#include <cstdio>
#include <cstdlib>

namespace vorla::cli {

void PrintFunctions(const ProfileFile& p, bool json) {
    const std::vector<FunctionForm> forms = FunctionForms(&p);
    if (json) {
        Json j;
        j.Open('[');
        for (const FunctionForm& f : forms) {
            j.Open('{');
            j.Field("id", f.menuId);
            j.Field("text", f.text);
            j.Field("kind", std::string(f.kind));
            j.Close('}');
        }
        j.Close(']');
        std::printf("%s\n", j.Text().c_str());
        return;
    }
    for (const FunctionForm& f : forms) std::printf("%s\n", f.text.c_str());
}

} // namespace vorla::cli
