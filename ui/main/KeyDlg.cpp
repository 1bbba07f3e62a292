#include "ui/main/KeyDlg.h"

namespace vorla {

CKeyDlg::CKeyDlg(QWidget* parent, const QImage& mainBackground, const QRect& area)
    : SkinnedPage(parent, kPicture, &mainBackground, area) {}

void CKeyDlg::ApplySensorLayout() {
    PageFromProfile(m_profile);
    update();
}

void CKeyDlg::PageFromProfile(ProfileFile* profile) {
    m_profile = profile;
    if (m_profile) SelectMode(m_profile->nMode);
}

void CKeyDlg::PageToProfile() {
    if (m_profile) m_profile->nMode = m_mode;
}

void CKeyDlg::SelectMode(int mode) {
    if (mode < 0 || mode >= kModeCount) mode = 0;
    m_mode = mode;
    if (m_profile) m_profile->nMode = mode;
    update();
}

} // namespace vorla
