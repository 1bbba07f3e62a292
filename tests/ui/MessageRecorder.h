// A real message window for widget tests: it records every message its
// table routes to it, in order, once the queued events have run. Only the
// skinned menu reports by message; the controls signal (SignalLog.h).
#pragma once

#include "tests/support/WidgetTest.h"

#include "ui/window/MessageMap.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

#include <vector>

class MessageRecorder : public QWidget, public vorla::MessageWindow<MessageRecorder> {
    VORLA_DECLARE_MESSAGE_MAP(MessageRecorder)
public:
    explicit MessageRecorder(QWidget* parent = nullptr)
        : QWidget(parent), vorla::MessageWindow<MessageRecorder>(this) {
        resize(1000, 700);
    }

    vorla::LRESULT Record(vorla::WPARAM w, vorla::LPARAM l) {
        got.push_back(vorla::Message{m_current, w, l});
        return 0;
    }

    // Runs the queued messages and returns everything received so far.
    const std::vector<vorla::Message>& Messages() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        return got;
    }
    void Clear() {
        QCoreApplication::sendPostedEvents();
        got.clear();
    }

    std::vector<vorla::Message> got;
    vorla::UINT m_current = 0;

protected:
    // The table cannot tell which of several ids it matched, so every entry
    // goes through its own small trampoline that sets the id first.
    template <vorla::UINT Id>
    vorla::LRESULT On(vorla::WPARAM w, vorla::LPARAM l) {
        m_current = Id;
        return Record(w, l);
    }
};

inline VORLA_BEGIN_MESSAGE_MAP(MessageRecorder)
    VORLA_ON_MESSAGE(vorla::WM_MENU_COMMAND, On<vorla::WM_MENU_COMMAND>)
VORLA_END_MESSAGE_MAP()

using testsupport::SendMouse;
