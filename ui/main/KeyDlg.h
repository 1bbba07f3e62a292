// The button assignment page: what each mouse button does in each mode,
// the report rate and the desktop mouse settings of the profile. The page
// frame: its background, the profile it shows and the mode it shows it in.
#pragma once

#include "profile/ProfileRecord.h"
#include "ui/main/SkinnedPage.h"

namespace vorla {

class CKeyDlg : public SkinnedPage {
    Q_OBJECT
public:
    static constexpr const char* kPicture = "key_nr.png";

    CKeyDlg(QWidget* parent, const QImage& mainBackground, const QRect& area);

    // Lays the page out for the current sensor, then shows the profile again.
    void ApplySensorLayout();
    // Shows `profile` (null: none) in its own mode.
    void PageFromProfile(ProfileFile* profile);
    // Copies the page into the profile it shows.
    void PageToProfile();
    // Shows mode `mode` (0..2) of the profile; sends nothing to the mouse.
    void SelectMode(int mode);

    int Mode() const { return m_mode; }
    ProfileFile* Profile() const { return m_profile; }

private:
    ProfileFile* m_profile = nullptr;
    int m_mode = 0;
};

} // namespace vorla
