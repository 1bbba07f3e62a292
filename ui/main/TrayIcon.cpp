/*
 * Holds a QSystemTrayIcon that exists only between a successful Add and Remove or destruction. Add
 * first removes any earlier icon, so a second call replaces it. ShowBalloon records the last title
 * and text only while an icon exists.
 */
#include "ui/main/TrayIcon.h"

#include <QSystemTrayIcon>

namespace vorla {

CTrayIcon::CTrayIcon() = default;
CTrayIcon::~CTrayIcon() { Remove(); }

bool CTrayIcon::Add(const QIcon& icon, const QString& tooltip, HWND owner) {
    Remove();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
    m_icon = std::make_unique<QSystemTrayIcon>(icon);
    m_icon->setToolTip(tooltip);
    // The icon is the connection's context, so the forwarding ends when the icon is reset. Only
    // double-click and context activations are posted; other reasons are dropped.
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [owner](QSystemTrayIcon::ActivationReason reason) {
                         if (reason == QSystemTrayIcon::DoubleClick)
                             PostMessage(owner, WM_TRAYNOTIFY, 0, WM_LBUTTONDBLCLK);
                         else if (reason == QSystemTrayIcon::Context)
                             PostMessage(owner, WM_TRAYNOTIFY, 0, WM_RBUTTONUP);
                     });
    m_icon->show();
    return true;
}

void CTrayIcon::Remove() {
    if (!m_icon) return;
    m_icon->hide();
    m_icon.reset();
}

void CTrayIcon::ShowBalloon(const QString& title, const QString& text) {
    if (!m_icon) return;
    m_lastBalloon = title + ": " + text;
    m_icon->showMessage(title, text, QSystemTrayIcon::Information, kBalloonMs);
}

} // namespace vorla
