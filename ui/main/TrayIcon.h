// The main window's icon in the notification area. Its double-click and
// right-button release reach the window as WM_TRAYNOTIFY (lParam 515 and
// 517), like every other posted message; the balloon tells the user that
// the mouse was unplugged (WM_RBUTTONUP is 517). Where the desktop has no notification area the
// icon is simply not added.
#pragma once

#include "platform/Message.h"

#include <QIcon>
#include <QString>

#include <memory>

class QSystemTrayIcon;

namespace vorla {

class CTrayIcon {
public:
    static constexpr int kBalloonMs = 5000;

    CTrayIcon();
    ~CTrayIcon();

    // Adds the icon with `tooltip`; its events are posted to `owner`. False
    // (and nothing added) when the desktop has no notification area.
    bool Add(const QIcon& icon, const QString& tooltip, HWND owner);
    void Remove();
    bool Exists() const { return m_icon != nullptr; }

    // The balloon over the icon; only when the icon exists.
    void ShowBalloon(const QString& title, const QString& text);
    // The last balloon shown (title and text), for checks and the log.
    QString LastBalloon() const { return m_lastBalloon; }

    QSystemTrayIcon* Icon() const { return m_icon.get(); }

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QString m_lastBalloon;
};

} // namespace vorla
