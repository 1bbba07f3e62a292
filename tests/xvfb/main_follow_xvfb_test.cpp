// The main window follows the program in front on a real X server with a
// real window manager (openbox, started here): two X programs brought to the
// front with xdotool switch its current profile and write it to the virtual
// mouse, shown and hidden in the tray; the popup names the new profile.
#include "../ui/MainWindowFixture.h"
#include "tests/support/XDesktop.h"

#include "start/Startup.h"
#include "ui/controls/PngBtn.h"
#include "profile/StateFiles.h"
#include "ui/main/NotifyDlg.h"

#include <QGuiApplication>

#include <fstream>

using namespace vorla;
using testmain::MainWorld;

namespace {

bool WindowManaged() { return std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0; }

// Starts a focus_window program; its window id.
std::string StartWindow(const char* program, const char* cls, std::vector<pid_t>& started) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string();
    started.push_back(testsupport::Spawn({std::string(VORLA_BIN_DIR) + "/../tests/" + program, cls}, fds[1]));
    ::close(fds[1]);
    std::string id;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') id += c;
    ::close(fds[0]);
    return id;
}

unsigned FeatureSets(const VirtualMouse& vm) {
    const std::string show = vm.Do("show");
    const size_t at = show.find("transfers: ");
    return at == std::string::npos ? 0 : unsigned(std::stoul(show.substr(at + 11)));
}

} // namespace

class MainFollowXvfbTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != "xcb") QSKIP("needs the X server (run under scripts/xvfb-test)");
    }

    void switchesShownAndHidden() {
        std::vector<pid_t> started;
        if (!WindowManaged()) started.push_back(testsupport::Spawn({"openbox"}));
        QTRY_VERIFY_WITH_TIMEOUT(WindowManaged(), 10000);
        {
            auto w = std::make_unique<MainWorld>("TrayIcon=3\n");
            CVorlaDlg* dlg = w->Open();
            QVERIFY2(dlg->FollowsFront(), dlg->FollowDisabled().c_str());
            std::ofstream(DataFolder() + "apps.txt") << "program focus_window_a = 2\nclass Beta = 3\n";
            const std::string a = StartWindow("focus_window_a", "Alpha", started);
            const std::string b = StartWindow("focus_window_b", "Beta", started);
            QVERIFY(!a.empty() && !b.empty());

            // Shown: A comes to the front -> profile 2, written and named in the popup.
            const unsigned before = FeatureSets(*w->vm);
            QCOMPARE(std::system(("xdotool windowactivate --sync " + a).c_str()), 0);
            // B came to the front first when it started (profile 3): wait for A's switch itself.
            QTRY_COMPARE_WITH_TIMEOUT(dlg->CurrentIndex(), 1, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(dlg->Popup()->TitleText(), QString("Profile"), 5000); // after the write
            for (int i = 0; i < 5; ++i) QCOMPARE(dlg->ProfileButton(i)->Checked(), i == 1);
            QTRY_COMPARE_WITH_TIMEOUT(dlg->Popup()->Value1(), QString::fromStdString(ProfileName(*dlg->CurrentProfile())),
                                      5000); // A's write done, not B's
            QVERIFY(FeatureSets(*w->vm) > before);
            QCOMPARE(ReadCurrentId(DataFolder()), dlg->CurrentProfile()->dwID);

            // Hidden in the tray: B by its class -> profile 3.
            QTest::mouseClick(dlg->CloseButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            QVERIFY(!dlg->isVisible());
            QCOMPARE(std::system(("xdotool windowactivate --sync " + b).c_str()), 0);
            QTRY_COMPARE_WITH_TIMEOUT(dlg->CurrentIndex(), 2, 5000);

            // Without the mouse the switch waits for it.
            w->vm->Do("unplug");
            QTRY_VERIFY(!dlg->Driver().IsOpen());
            QCOMPARE(std::system(("xdotool windowactivate --sync " + a).c_str()), 0);
            QTest::qWait(2 * kFocusSettleMs);
            QCOMPARE(dlg->CurrentIndex(), 2);
            w->vm->Do("plug");
            QTRY_COMPARE_WITH_TIMEOUT(dlg->CurrentIndex(), 1, 8000);
        }
        for (pid_t pid : started) testsupport::EndProcess(pid);
    }
};

QTEST_MAIN(MainFollowXvfbTest)
#include "main_follow_xvfb_test.moc"
