// The support page: one picture and one link that opens the support address
// of the language file (tc_web) with the desktop's default handler.
#pragma once

#include "ui/main/SkinnedPage.h"

namespace vorla {

class CPngBtn;

class CSupportDlg : public SkinnedPage {
    Q_OBJECT
public:
    static constexpr const char* kPicture = "Support_nr.png";

    // `link` is the link's rectangle in page pixels (rcSupprotBtn).
    CSupportDlg(QWidget* parent, const QRect& area, const QRect& link);

    CPngBtn* Link() const { return m_link; }
    void OnLink();

private:
    CPngBtn* m_link = nullptr;
};

} // namespace vorla
