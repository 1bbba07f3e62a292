#include "ui/main/MacroDlg.h"

namespace vorla {

CMacroDlg::CMacroDlg(QWidget* parent, const QImage& mainBackground, const QRect& area)
    : SkinnedPage(parent, kPicture, &mainBackground, area) {}

} // namespace vorla
