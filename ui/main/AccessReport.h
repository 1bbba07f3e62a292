// What a screen reader finds in the main window, page by page, through Qt's
// accessibility interface from inside the program (`vorla --check-access
// FILE`: the check that runs where no screen reader can, like Wine).
#pragma once

#include <QString>
#include <QStringList>

namespace vorla {

class CVorlaDlg;

struct AccessReport {
    QStringList lines;    // page, role, name of each control the keyboard reaches
    QStringList problems; // a control without a role or a name
};

// Shows each page in turn (the first one again at the end) and lists its
// shown, enabled controls that take the keyboard.
AccessReport ReportAccess(CVorlaDlg& window);

} // namespace vorla
