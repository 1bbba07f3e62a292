// A notice through the session's notification service
// (org.freedesktop.Notifications on the session bus): how the popup's texts
// reach a Wayland user while the main window is hidden, since a window there
// cannot place itself. One notice at a time: each replaces the one before.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace vorla {

class DesktopNotice : public QObject {
    Q_OBJECT
public:
    explicit DesktopNotice(QObject* parent = nullptr) : QObject(parent) {}

    // Sends the notice (shown for `timeoutMs`); `failed` runs when the
    // service refuses it or is not there (the log says why, once).
    void Show(const QString& appName, const QString& summary, const QString& body, int timeoutMs,
              std::function<void()> failed);

    // The service's id of the last notice shown (0: none yet).
    uint Id() const { return m_id; }

signals:
    // The service answered the last notice.
    void shown(uint id);

private:
    uint m_id = 0;
    bool m_loggedFailure = false;
};

} // namespace vorla
