// The DPI and lighting page. The page frame: its background, the profile it
// shows and the DPI level it marks as the one the mouse uses.
#pragma once

#include "profile/ProfileRecord.h"
#include "ui/main/SkinnedPage.h"

namespace vorla {

class CAdvDlg : public SkinnedPage {
    Q_OBJECT
public:
    static constexpr const char* kPicture = "bk_nr.png";

    CAdvDlg(QWidget* parent, const QImage& mainBackground, const QRect& area);

    // Shows `profile` (null: none).
    void SetUI(ProfileFile* profile);
    // Marks level `level` (0..7) as the current one; other values are ignored.
    void ShowCurrentLevel(int level);

    int CurrentLevel() const { return m_level; }
    ProfileFile* Profile() const { return m_profile; }

private:
    ProfileFile* m_profile = nullptr;
    int m_level = -1;
};

} // namespace vorla
