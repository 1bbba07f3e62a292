#include "ui/main/AdvDlg.h"

namespace vorla {

CAdvDlg::CAdvDlg(QWidget* parent, const QImage& mainBackground, const QRect& area)
    : SkinnedPage(parent, kPicture, &mainBackground, area) {}

void CAdvDlg::SetUI(ProfileFile* profile) {
    m_profile = profile;
    update();
}

void CAdvDlg::ShowCurrentLevel(int level) {
    if (level < 0 || level >= kDpiLevelCount) return;
    m_level = level;
    update();
}

} // namespace vorla
