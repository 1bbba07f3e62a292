// Posted window messages on Qt windows.
//
// A window that receives posted messages derives from QWidget (or QDialog)
// first and from MessageWindow<Itself> second, and lists its handlers in a
// table, the way a message map does:
//
//     class CProgressDlg : public QDialog, public MessageWindow<CProgressDlg> {
//         VORLA_DECLARE_MESSAGE_MAP(CProgressDlg)
//         LRESULT OnApplyProgress(WPARAM wParam, LPARAM lParam);
//     };
//
//     VORLA_BEGIN_MESSAGE_MAP(CProgressDlg)
//         VORLA_ON_MESSAGE(WM_APPLY_PROGRESS, OnApplyProgress)
//     VORLA_END_MESSAGE_MAP()
//
// Only what crosses a thread or a process, and the skinned menu, travels
// this way (platform/Message.h lists them); a control tells its page on the
// same thread with a typed Qt signal.
//
// The window registers itself as a MessageTarget while it lives. Any thread
// may PostMessage() to its handle; the message travels as a queued event to
// the window's own thread and is dispatched there through the table.
// Messages without a table entry are dropped.
#pragma once

#include "platform/Message.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdint>
#include <vector>

namespace vorla {

using LRESULT = intptr_t;

// The one event type that carries a posted message.
class MessageEvent : public QEvent {
public:
    explicit MessageEvent(const Message& msg) : QEvent(EventType()), m_msg(msg) {}
    static QEvent::Type EventType();
    const Message& message() const { return m_msg; }

private:
    Message m_msg;
};

template <class T>
struct MessageEntry {
    UINT id;
    LRESULT (T::*handler)(WPARAM, LPARAM);
};

template <class T>
using MessageTable = std::vector<MessageEntry<T>>;

class MessageReceiver;

// The part every message window shares: registration and the queued hand-over.
class MessageWindowBase : public MessageTarget {
public:
    MessageWindowBase(const MessageWindowBase&) = delete;
    MessageWindowBase& operator=(const MessageWindowBase&) = delete;

    HWND Hwnd() { return this; }

    // Called by PostMessage on the posting thread: queues the message for the
    // window's thread.
    void deliver(const Message& msg) override;

    // Dispatches at once on the calling thread (the window's own thread), like
    // sending a message. Returns the handler's result, 0 without a handler.
    LRESULT Send(UINT id, WPARAM wParam, LPARAM lParam);

    // Whether the table has a handler for `id`.
    virtual bool Handles(UINT id) const = 0;

protected:
    explicit MessageWindowBase(QObject* window);
    ~MessageWindowBase() override;

    virtual bool Dispatch(const Message& msg, LRESULT& result) = 0;

private:
    friend class MessageReceiver;
    void Detach();

    MessageReceiver* m_receiver = nullptr;
    bool m_registered = false;
};

template <class T>
class MessageWindow : public MessageWindowBase {
public:
    bool Handles(UINT id) const override {
        for (const auto& e : T::MessageEntries())
            if (e.id == id) return true;
        return false;
    }

protected:
    explicit MessageWindow(QObject* window) : MessageWindowBase(window) {}

    bool Dispatch(const Message& msg, LRESULT& result) override {
        for (const auto& e : T::MessageEntries()) {
            if (e.id == msg.id) {
                result = (static_cast<T*>(this)->*e.handler)(msg.wParam, msg.lParam);
                return true;
            }
        }
        return false;
    }
};

// The message handle of a widget: the widget itself when it is a message
// window, else null (posting to null does nothing).
HWND HwndOf(QWidget* widget);

// The nearest message window among `widget`'s parents (not the widget itself).
HWND ParentHwnd(QWidget* widget);

} // namespace vorla

#define VORLA_DECLARE_MESSAGE_MAP(Class)                                                                  \
public:                                                                                                    \
    static const vorla::MessageTable<Class>& MessageEntries();

#define VORLA_BEGIN_MESSAGE_MAP(Class)                                                                    \
    const vorla::MessageTable<Class>& Class::MessageEntries() {                                                 \
        using ThisClass = Class;                                                                          \
        static const vorla::MessageTable<Class> table = {
#define VORLA_ON_MESSAGE(id, handler) {(id), &ThisClass::handler},
#define VORLA_END_MESSAGE_MAP()                                                                           \
    }                                                                                                     \
    ;                                                                                                     \
    return table;                                                                                         \
    }
