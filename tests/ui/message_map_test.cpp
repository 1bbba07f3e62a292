// Posted messages reach their window on its own thread, in order, through
// the window's handler table; posting to a destroyed window does nothing.
#include "ui/window/MessageMap.h"

#include <QThread>
#include <QWidget>
#include <QtTest>

#include <thread>
#include <vector>

using namespace vorla;

namespace {

// The widget is also a message window: the base is given the derived type and the widget itself,
// and the macros below bind message ids to its two handlers.
class Receiver : public QWidget, public MessageWindow<Receiver> {
    VORLA_DECLARE_MESSAGE_MAP(Receiver)
public:
    Receiver() : MessageWindow<Receiver>(this) {}

    // Records the message and the thread it ran on, and returns 7 so that the result of Send can
    // be checked.
    LRESULT OnEvent(WPARAM w, LPARAM l) {
        got.push_back({WM_DEVICE_EVENT, w, l});
        threads.push_back(QThread::currentThread());
        return 7;
    }
    LRESULT OnProgress(WPARAM w, LPARAM l) {
        got.push_back({WM_APPLY_PROGRESS, w, l});
        threads.push_back(QThread::currentThread());
        return 0;
    }

    // Handled messages, in the order they arrived.
    std::vector<Message> got;
    std::vector<QThread*> threads;
};

// The handler table: only these two ids are dispatched, and any other id posted to a Receiver is
// dropped.
VORLA_BEGIN_MESSAGE_MAP(Receiver)
    VORLA_ON_MESSAGE(WM_DEVICE_EVENT, OnEvent)
    VORLA_ON_MESSAGE(WM_APPLY_PROGRESS, OnProgress)
VORLA_END_MESSAGE_MAP()

} // namespace

class MessageMapTest : public QObject {
    Q_OBJECT
private slots:
    void postedMessageArrivesThroughTheTableInOrder() {
        Receiver r;
        QVERIFY(PostMessage(r.Hwnd(), WM_DEVICE_EVENT, 5, 1234));
        QVERIFY(PostMessage(r.Hwnd(), WM_MENU_COMMAND, 1, 2)); // no handler: dropped
        QVERIFY(PostMessage(r.Hwnd(), WM_APPLY_PROGRESS, 0xFF, -1));
        QVERIFY(r.got.empty()); // queued, not called on the spot
        // Delivering the queue runs both handlers in posting order and skips the unmapped message.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(r.got.size(), size_t(2));
        QCOMPARE(r.got[0].id, WM_DEVICE_EVENT);
        QCOMPARE(r.got[0].wParam, WPARAM(5));
        QCOMPARE(r.got[0].lParam, LPARAM(1234));
        QCOMPARE(r.got[1].id, WM_APPLY_PROGRESS);
        // An lParam of -1 arrives as the same signed value.
        QCOMPARE(r.got[1].lParam, LPARAM(-1));
    }

    void postFromAnotherThreadIsHandledOnTheWindowThread() {
        Receiver r;
        HWND h = r.Hwnd();
        // The worker captures only the handle, never the widget.
        std::thread worker([h] {
            for (int i = 0; i < 100; ++i) PostMessage(h, WM_DEVICE_EVENT, WPARAM(i), 0);
        });
        worker.join();
        // QTRY_COMPARE keeps the event loop turning until all 100 messages arrive or it times out.
        QTRY_COMPARE(r.got.size(), size_t(100));
        // Posting order from the other thread is kept.
        for (int i = 0; i < 100; ++i) QCOMPARE(r.got[size_t(i)].wParam, WPARAM(i));
        // Every handler ran on the test's own thread, not the worker's.
        for (QThread* t : r.threads) QCOMPARE(t, QThread::currentThread());
    }

    void postToDestroyedWindowFails() {
        HWND h = nullptr;
        {
            Receiver r;
            h = r.Hwnd();
            QVERIFY(PostMessage(h, WM_DEVICE_EVENT, 1, 1)); // pending when it dies
        }
        // The handle is no longer valid once the widget is gone: posting to it returns false, just
        // as posting to a null handle does.
        QVERIFY(!PostMessage(h, WM_DEVICE_EVENT, 1, 1));
        QVERIFY(!PostMessage(nullptr, WM_DEVICE_EVENT, 1, 1));
        QCoreApplication::sendPostedEvents(); // the pending one is discarded safely
    }

    void sendDispatchesAtOnceWithTheResult() {
        Receiver r;
        // Send calls the handler at once and returns its value; an id with no handler gives 0.
        QCOMPARE(r.Send(WM_DEVICE_EVENT, 1, 2), LRESULT(7));
        QCOMPARE(r.Send(WM_CLOSE, 0, 0), LRESULT(0));
        QVERIFY(r.Handles(WM_APPLY_PROGRESS));
        QVERIFY(!r.Handles(WM_CLOSE));
    }

    void parentHandleIsTheNearestMessageWindow() {
        Receiver top;
        QWidget middle(&top);
        QWidget child(&middle);
        // ParentHwnd climbs past plain widgets to the nearest ancestor that has a handle; a plain
        // widget has no handle of its own, and the top window has no parent handle.
        QCOMPARE(ParentHwnd(&child), top.Hwnd());
        QCOMPARE(HwndOf(&middle), HWND(nullptr));
        QCOMPARE(ParentHwnd(&top), HWND(nullptr));
    }
};

QTEST_MAIN(MessageMapTest)
#include "message_map_test.moc"
