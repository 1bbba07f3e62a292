// The macro page: the macro library, the recorder and the event list. The
// page frame: its background and whether the recorder is running (it never
// is until the recorder is part of the page).
#pragma once

#include "ui/main/SkinnedPage.h"

namespace vorla {

class CMacroDlg : public SkinnedPage {
    Q_OBJECT
public:
    static constexpr const char* kPicture = "macro_nr.png";

    CMacroDlg(QWidget* parent, const QImage& mainBackground, const QRect& area);

    bool Recording() const { return m_recording; }

private:
    bool m_recording = false;
};

} // namespace vorla
