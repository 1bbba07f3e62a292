#include "ui/window/MessageMap.h"

#include <QCoreApplication>

namespace vorla {

QEvent::Type MessageEvent::EventType() {
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

// A small child of the window that lives on the window's thread and turns
// the queued events back into table dispatches.
class MessageReceiver : public QObject {
public:
    MessageReceiver(MessageWindowBase* window, QObject* parent) : QObject(parent), m_window(window) {}
    ~MessageReceiver() override {
        if (m_window) m_window->Detach();
    }

    bool event(QEvent* e) override {
        if (e->type() == MessageEvent::EventType()) {
            if (m_window) {
                LRESULT ignored = 0;
                m_window->Dispatch(static_cast<MessageEvent*>(e)->message(), ignored);
            }
            return true;
        }
        return QObject::event(e);
    }

    MessageWindowBase* m_window;
};

MessageWindowBase::MessageWindowBase(QObject* window) {
    m_receiver = new MessageReceiver(this, window);
    RegisterMessageTarget(this);
    m_registered = true;
}

MessageWindowBase::~MessageWindowBase() {
    Detach();
}

// Unregisters (so no further post reaches this window) and cuts the link to
// the receiver. Runs once, from whichever is destroyed first.
void MessageWindowBase::Detach() {
    if (m_registered) {
        UnregisterMessageTarget(this);
        m_registered = false;
    }
    if (m_receiver) {
        m_receiver->m_window = nullptr;
        m_receiver = nullptr;
    }
}

void MessageWindowBase::deliver(const Message& msg) {
    // PostMessage holds the registry lock while calling this, so the receiver
    // cannot go away underneath us.
    if (m_receiver) QCoreApplication::postEvent(m_receiver, new MessageEvent(msg));
}

LRESULT MessageWindowBase::Send(UINT id, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    Dispatch(Message{id, wParam, lParam}, result);
    return result;
}

HWND HwndOf(QWidget* widget) {
    return dynamic_cast<MessageTarget*>(widget);
}

HWND ParentHwnd(QWidget* widget) {
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (HWND h = HwndOf(w)) return h;
    return nullptr;
}

} // namespace vorla
