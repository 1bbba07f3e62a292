/*
 * Sends one notice to the freedesktop notification service; on Windows it reports failure at once.
 * The call carries m_id as the id to replace, so each notice after the first answered one replaces
 * it. The service's answer is stored as the new id and announced by shown. A refusal or a missing
 * bus runs the failed callback and logs only the first such failure.
 */
#include "ui/main/DesktopNotice.h"

#include "app/Log.h"

#include <QtGlobal>
#ifndef Q_OS_WIN
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>
#endif

namespace vorla {

void DesktopNotice::Show(const QString& appName, const QString& summary, const QString& body, int timeoutMs,
                         std::function<void()> failed) {
#ifdef Q_OS_WIN
    // Windows lets the popup place itself; there is no session bus to ask.
    (void)appName, (void)summary, (void)body, (void)timeoutMs;
    if (failed) failed();
#else
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications", "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    QVariantMap hints;
    hints.insert("transient", true);                    // not kept in the history
    hints.insert("urgency", QVariant::fromValue(uchar(0))); // low
    // Notify's arguments in order: application name, id to replace (0 asks for a new notice), icon
    // (none), summary, body, actions (none), hints, expiry in milliseconds.
    call << appName << m_id << QString() << summary << body << QStringList() << hints << timeoutMs;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (!m_loggedFailure) LogPrint("DesktopNotice: no session bus");
        m_loggedFailure = true;
        if (failed) failed();
        return;
    }
    // The watcher is owned by this object and is scheduled for deletion once its answer has been
    // read.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, failed](QDBusPendingCallWatcher*) {
        const QDBusPendingReply<uint> reply = *watcher;
        watcher->deleteLater();
        if (reply.isError()) {
            if (!m_loggedFailure)
                LogPrint("DesktopNotice: the notification service did not take it: %s",
                         reply.error().message().toUtf8().constData());
            m_loggedFailure = true;
            if (failed) failed();
            return;
        }
        m_id = reply.value();
        emit shown(m_id);
    });
#endif
}

} // namespace vorla
