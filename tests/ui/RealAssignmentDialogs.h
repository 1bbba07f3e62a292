// The assignment dialogs as the button page opens them (the program's own
// adapter), counting the requests to open the macro page. Tests drive the
// dialogs with timers and check what the catalogue stores from their results.
#pragma once

#include "buttons/FunctionCatalogue.h"
#include "ui/dialogs/QtAssignmentDialogs.h"

#include <string>

class RealAssignmentDialogs : public vorla::QtAssignmentDialogs {
public:
    RealAssignmentDialogs(vorla::ProfileFile& profile, std::string libraryRoot = {}, bool folders = true)
        : vorla::QtAssignmentDialogs([&profile] { return &profile; }, [this] { ++macroPageOpened; },
                                     std::move(libraryRoot), folders) {}

    int macroPageOpened = 0;
};

// A profile whose every mode holds the left button on button 0 and the
// middle button elsewhere, and a catalogue whose defaults are the same.
inline void MakeAssignableProfile(vorla::ProfileFile& profile, int mode) {
    using namespace vorla;
    Catalogue() = CatalogueConfig{};
    profile = ProfileFile{};
    profile.dwMagic = ProfileMagic;
    profile.dwID = 1;
    profile.nMode = mode;
    for (int m = 0; m < kModeCount; ++m)
        for (int k = 0; k < kKeyCount; ++k) {
            KeyAssign& d = Catalogue().defaults[m][k];
            d.dwFunID = k == 0 ? kFunLeft : kFunMiddle;
            d.nMatrixIndex = k + 1;
            profile.Keys[m][k] = d;
        }
}
