/*
 * Builds the accessibility report by driving the main window through pages 1 to 4. For each page
 * it navigates, flushes posted events so the page switch is processed, and asks Qt's accessibility
 * layer for the role and name of every control the keyboard reaches. Each control yields one
 * tab-separated line. A control with no role, the generic client role or an empty name is also
 * listed as a problem, together with its class name. At the end the window returns to the page it
 * showed when the report began.
 */
#include "ui/main/AccessReport.h"

#include "ui/main/VorlaDlg.h"

#include <QAccessible>
#include <QCoreApplication>

namespace vorla {

namespace {

QString RoleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button: return "push button";
    case QAccessible::CheckBox: return "check box";
    case QAccessible::RadioButton: return "radio button";
    case QAccessible::PageTab: return "page tab";
    case QAccessible::Link: return "link";
    case QAccessible::Slider: return "slider";
    case QAccessible::Tree: return "tree";
    case QAccessible::EditableText: return "text";
    default: break;
    }
    return QString("role %1").arg(int(role));
}

} // namespace

AccessReport ReportAccess(CVorlaDlg& window) {
    AccessReport report;
    const int shown = window.CurrentPage();
    for (int page = 1; page <= 4; ++page) {
        window.OnNavigate(page);
        QCoreApplication::sendPostedEvents();
        for (QWidget* c : window.findChildren<QWidget*>()) {
            // Skips controls without Tab focus, controls hidden or disabled within the window, and
            // controls that belong to another top-level window.
            if (!(c->focusPolicy() & Qt::TabFocus) || !c->isVisibleTo(&window) || !c->isEnabled() || c->window() != &window)
                continue;
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            const QAccessible::Role role = a ? a->role() : QAccessible::NoRole;
            const QString name = a ? a->text(QAccessible::Name).trimmed() : QString();
            const QPoint at = c->mapTo(&window, QPoint(0, 0));
            // A line reads like "page 2\tcheck box\t<name>\t(40,120)", with the position relative
            // to the window.
            const QString line = QString("page %1\t%2\t%3\t(%4,%5)").arg(page).arg(RoleName(role), name).arg(at.x()).arg(at.y());
            report.lines << line;
            if (role == QAccessible::NoRole || role == QAccessible::Client || name.isEmpty())
                report.problems << line + "\t" + c->metaObject()->className();
        }
    }
    // If CurrentPage reported no page (below 1), the window is left on page 4.
    if (shown >= 1) window.OnNavigate(shown);
    return report;
}

} // namespace vorla
