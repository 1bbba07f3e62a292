// The program start that startup_bench times: the window's own start-up
// (the same application object as vorla's main) or a blank Qt window of a
// given size. At the first paint of the window it writes the monotonic clock
// and the CPU time the process (all its threads) has used so far, both in
// nanoseconds, to REPORT, then ends the way a user's Exit does.
//
//   startup_probe --report REPORT [Qt options]                 the main window
//   startup_probe --report REPORT --blank WxH [Qt options]     a blank window
//
// It must lie in an application folder (cfg.ini, text.xml, skins/ beside it),
// as vorla does; startup_bench makes one.
#include "ui/app/VorlaApp.h"
#include "ui/main/VorlaDlg.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

long long ClockNs(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// Waits for the first paint of the window `isTarget` accepts; once that
// paint is done (the next turn of the event loop) the time goes to the
// report and `finish` ends the program.
class FirstPaint : public QObject {
public:
    FirstPaint(std::string report, std::function<bool(QWidget*)> isTarget, std::function<void(QWidget*)> finish)
        : m_report(std::move(report)), m_isTarget(std::move(isTarget)), m_finish(std::move(finish)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!m_seen && e->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow() && m_isTarget(w)) {
                m_seen = true;
                QTimer::singleShot(0, w, [this, w] {
                    const long long now = ClockNs(CLOCK_MONOTONIC);
                    const long long cpu = ClockNs(CLOCK_PROCESS_CPUTIME_ID);
                    if (FILE* f = std::fopen(m_report.c_str(), "w")) {
                        std::fprintf(f, "%lld %lld\n", now, cpu);
                        std::fclose(f);
                    }
                    m_finish(w);
                });
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::string m_report;
    std::function<bool(QWidget*)> m_isTarget;
    std::function<void(QWidget*)> m_finish;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv) {
    std::string report;
    int blankW = 0, blankH = 0;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc) report = argv[++i];
        else if (std::strcmp(argv[i], "--blank") == 0 && i + 1 < argc)
            std::sscanf(argv[++i], "%dx%d", &blankW, &blankH);
        else rest.push_back(argv[i]);
    }
    if (report.empty()) {
        std::fprintf(stderr, "usage: startup_probe --report FILE [--blank WxH] [Qt options]\n");
        return 2;
    }
    int n = int(rest.size());
    rest.push_back(nullptr);

    if (blankW > 0 && blankH > 0) {
        QApplication app(n, rest.data());
        QWidget window;
        window.setFixedSize(blankW, blankH);
        FirstPaint probe(report, [&window](QWidget* w) { return w == &window; }, [](QWidget*) { qApp->quit(); });
        app.installEventFilter(&probe);
        window.show();
        return app.exec();
    }

    vorla::CVorlaApp app(n, rest.data());
    FirstPaint probe(report, [](QWidget* w) { return qobject_cast<vorla::CVorlaDlg*>(w) != nullptr; },
                     [](QWidget* w) { static_cast<vorla::CVorlaDlg*>(w)->Exit(); });
    app.installEventFilter(&probe);
    return app.Run();
}
