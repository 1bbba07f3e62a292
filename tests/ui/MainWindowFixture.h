// The main window in a private world, for widget tests: temporary HOME, data,
// runtime and application folders; the bundled cfg.ini with the test's own
// OPT lines in front (the reader keeps the first of a key); the bundled
// text.xml; small solid skin pictures in the default skin's sizes; a private
// vorla-vmouse on its own socket; the real HID access library; recorded
// dialogs and desktop mouse settings.
#pragma once

#include "VirtualMouse.h"

#include "start/Startup.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "device/DeviceState.h"
#include "macro/MacroList.h"
#include "platform/RecordingDialogs.h"
#include "platform/RecordingSystemMouse.h"
#include "platform/SystemMouse.h"
#include "platform/UserDialogs.h"
#include "profile/ProfileCodec.h"
#include "profile/StateFiles.h"
#include "resources/SkinFolder.h"
#include "ui/skin/UiTheme.h"
#include "ui/main/VorlaDlg.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testmain {

// Every picture the main window and its dialogs load, in the sizes of the
// default skin. Pictures named in `leaveOut` are not written.
inline void WriteSkin(const QString& skins, const std::set<std::string>& leaveOut = {}) {
    QDir().mkpath(skins + "/navi");
    auto add = [&](const std::string& name, QSize size, QColor colour) {
        if (leaveOut.count(name)) return;
        QImage image(size, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(skins + "/" + QString::fromStdString(name));
    };
    // The main picture has transparent 8 x 8 corners (cut away by ClrMask).
    if (!leaveOut.count("main_nr.png")) {
        QImage main(988, 700, QImage::Format_ARGB32);
        main.fill(QColor(24, 26, 30));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                main.setPixel(x, y, 0);
                main.setPixel(987 - x, y, 0);
                main.setPixel(x, 699 - y, 0);
                main.setPixel(987 - x, 699 - y, 0);
            }
        main.save(skins + "/main_nr.png");
    }
    // The popup's picture: a transparent 10-pixel border around a panel.
    if (!leaveOut.count("notify.png")) {
        QImage notify(200, 200, QImage::Format_ARGB32);
        notify.fill(Qt::transparent);
        QPainter p(&notify);
        p.fillRect(10, 10, 180, 180, QColor(30, 34, 40));
        p.end();
        notify.save(skins + "/notify.png");
    }
    add("min_nr.png", {22, 22}, QColor(60, 60, 60));
    add("min_ov.png", {22, 22}, QColor(0, 157, 192));
    add("exit_nr.png", {22, 22}, QColor(60, 60, 60));
    add("exit_ov.png", {22, 22}, QColor(0, 157, 192));
    const QSize navi[4] = {{120, 30}, {122, 30}, {130, 30}, {119, 30}};
    for (int i = 0; i < 4; ++i) {
        const std::string base = "navi/navi_btn" + std::to_string(i + 1);
        add(base + "_nr.png", navi[i], QColor(40, 40, 44));
        add(base + "_ov.png", navi[i], QColor(50, 50, 56));
        add(base + "_dn.png", navi[i], QColor(0, 157, 192));
    }
    add("apply_nr.png", {110, 32}, QColor(50, 50, 50));
    add("apply_ov.png", {110, 32}, QColor(60, 60, 60));
    add("apply_dn.png", {110, 32}, QColor(0, 157, 192));
    add("profilebtn_nr.png", {80, 26}, QColor(44, 44, 48));
    add("profilebtn_dn.png", {80, 26}, QColor(0, 157, 192));
    add("btn_nr.png", {98, 29}, QColor(50, 50, 50));
    add("btn_ov.png", {98, 29}, QColor(0, 157, 192));
    add("btn_dn.png", {98, 29}, QColor(0, 120, 150));
    add("progress_nr.png", {530, 64}, QColor(30, 30, 30));
    add("progress_ov.png", {530, 64}, QColor(0, 157, 192));
    add("welcome.png", {520, 300}, QColor(20, 20, 24));
    add("Support_nr.png", {912, 500}, QColor(28, 30, 34));
    add("key_nr.png", {912, 500}, QColor(26, 28, 32));
    add("macro_nr.png", {912, 500}, QColor(27, 29, 33));
    add("bk_nr.png", {912, 500}, QColor(25, 27, 31));
    // The DPI and lighting page.
    add("dpi-bar.png", {344, 10}, QColor(60, 60, 60));
    add("dpi-bar-ov.png", {344, 10}, QColor(0, 157, 192));
    add("slider1.png", {20, 32}, QColor(200, 200, 200));
    add("slider2.png", {20, 32}, QColor(220, 120, 0));
    add("bar_dot.png", {6, 6}, QColor(120, 120, 120));
    for (const char* kind : {"check", "radio", "combo"}) {
        const QSize size = kind[0] == 'c' && kind[1] == 'h' ? QSize(17, 17) : kind[0] == 'r' ? QSize(18, 18) : QSize(100, 27);
        add(std::string(kind) + "_nr.png", size, QColor(50, 50, 50));
        add(std::string(kind) + "_ov.png", size, QColor(70, 70, 70));
        add(std::string(kind) + "_dn.png", size, QColor(0, 157, 192));
    }
    add("msg_nr.png", {530, 200}, QColor(30, 32, 36));
    add("msgico.png", {48, 48}, QColor(0, 157, 192));
    // The button page: key buttons, their numbers, the slider bars, the mouse
    // picture (the lit one red, so a lit mark shows in the pixels).
    add("button_nr.png", {134, 30}, QColor(44, 46, 52));
    add("button_ov.png", {134, 30}, QColor(60, 64, 72));
    add("button_dn.png", {134, 30}, QColor(0, 157, 192));
    for (int i = 1; i <= 10; ++i) add("number" + std::to_string(i) + ".png", {24, 24}, QColor(0, 157, 192));
    add("bar2.png", {269, 12}, QColor(60, 60, 60));
    add("bar2_ov.png", {269, 12}, QColor(0, 157, 192));
    add("slider.png", {28, 18}, QColor(200, 200, 200));
    add("mouse_nr.png", {240, 400}, QColor(90, 90, 90));
    add("mouse_dn.png", {240, 400}, QColor(255, 0, 0));
    // The macro picker.
    add("msg2_nr.png", {400, 350}, QColor(30, 32, 36));
    add("open.png", {16, 16}, QColor(120, 120, 120));
    add("close.png", {16, 16}, QColor(120, 120, 120));
    // The macro page: record button, operation buttons (98 wide: two halves
    // of 49), the pictures of press, release and pause events.
    add("recbtn_nr.png", {148, 29}, QColor(50, 50, 50));
    add("recbtn_dn.png", {148, 29}, QColor(200, 0, 0));
    add("macbtn_nr.png", {98, 28}, QColor(50, 50, 50));
    add("macbtn_ov.png", {98, 28}, QColor(70, 70, 70));
    add("macbtn_dn.png", {98, 28}, QColor(0, 157, 192));
    add("DN_N.png", {16, 16}, QColor(0, 200, 0));
    add("UP_N.png", {16, 16}, QColor(200, 200, 0));
    add("TM_N.png", {16, 16}, QColor(0, 0, 200));
}

// The bundled cfg.ini with `opt` in front of its own OPT lines.
inline std::string ProductConfig(const std::string& opt) {
    std::ifstream in(VORLA_SOURCE_DIR "/product/cfg.ini");
    std::stringstream all;
    all << in.rdbuf();
    std::string text = all.str();
    const std::string head = "[OPT]\n";
    const size_t at = text.find(head);
    if (at == std::string::npos) return head + opt + text;
    return text.insert(at + head.size(), opt);
}

class MainWorld {
public:
    // `opt`: OPT lines that come first ("TrayIcon=2\n"). `mouse`: start the
    // virtual mouse (plugged in). `leaveOut`: skin pictures not written.
    explicit MainWorld(const std::string& opt, bool mouse = true, const std::set<std::string>& leaveOut = {}) {
        const QString root = m_root.path();
        m_app = root.toStdString() + "/app/";
        for (const char* sub : {"/app/skins", "/home", "/data", "/config", "/sysfs"}) QDir().mkpath(root + sub);
        QDir().mkdir(root + "/run");
        QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Set("HOME", root + "/home");
        Set("XDG_DATA_HOME", root + "/data");
        Set("XDG_CONFIG_HOME", root + "/config"); // the start with the session goes there
        Set("XDG_RUNTIME_DIR", root + "/run");
        Set("QUORVEL_SYSFS", root + "/sysfs"); // no real devices take part
        Set("VORLA_VMOUSE", root + "/run/vm.sock");

        std::ofstream(m_app + "cfg.ini") << ProductConfig(opt);
        QFile::copy(VORLA_SOURCE_DIR "/product/text.xml", QString::fromStdString(m_app + "text.xml"));
        WriteSkin(QString::fromStdString(m_app + "skins"), leaveOut);

        vorla::SetDialogs(&dialogs);
        vorla::SetSystemMouse(&desktop);
        vorla::MacroList().Clear();
        vorla::g_nCurDpiLevel = -1;
        vorla::g_nCurMode = -1;
        vorla::g_bRestore = false;
        if (mouse) StartMouse();
    }

    ~MainWorld() {
        window.reset();
        if (m_started) startup.Exit();
        vm.reset();
        vorla::MacroList().Clear();
        vorla::SetDialogs(nullptr);
        vorla::SetSystemMouse(nullptr);
        for (const char* name :
             {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "QUORVEL_SYSFS", "VORLA_VMOUSE"})
            ::unsetenv(name);
    }

    void StartMouse() { vm = std::make_unique<VirtualMouse>(m_root.path().toStdString() + "/run/vm.sock"); }

    // Start-up as the program runs it, then the main window's initialisation
    // (inside `aroundInit` when given: it runs the function it is passed).
    vorla::CVorlaDlg* Open(const std::function<void(const std::function<void()>&)>& aroundInit = {}) {
        if (!m_started) {
            const auto result = startup.Run(m_app);
            if (result != vorla::AppStartup::Result::OpenWindow) return nullptr;
            m_started = true;
            vorla::SetSkinAppFolder(m_app);
            vorla::SetTheme(vorla::ThemeFromConfig(vorla::Config()));
        }
        options.hidLibrary = VORLA_BIN_DIR "/libquorvel.so";
        window = std::make_unique<vorla::CVorlaDlg>(options);
        if (aroundInit) aroundInit([this] { window->OnInitDialog(); });
        else window->OnInitDialog();
        QCoreApplication::sendPostedEvents();
        return window.get();
    }

    // Runs the queued messages (posted from this thread) once.
    static void Pump() {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : dialogs.Boxes()) out.push_back(b.text);
        return out;
    }
    std::string Boxes() const {
        std::string out;
        for (const auto& b : dialogs.Boxes()) out += "[" + b.kind + "|" + b.caption + "] " + b.text + "\n";
        return out;
    }

    const std::string& AppFolder() const { return m_app; }
    std::string Data() const { return vorla::DataFolder(); }
    bool Exists(const std::string& file) const { return QFile::exists(QString::fromStdString(Data() + file)); }
    qint64 Size(const std::string& file) const { return QFileInfo(QString::fromStdString(Data() + file)).size(); }
    std::string Path(const std::string& name) const { return m_root.path().toStdString() + "/" + name; }

    // The profiles pro.dct holds now.
    std::vector<std::string> SavedNames() const {
        vorla::ProfileList list;
        vorla::LoadProfiles(list, Data());
        std::vector<std::string> out;
        for (const auto& p : list.profiles) out.push_back(vorla::ProfileName(*p));
        return out;
    }

    vorla::VorlaDlgOptions options; // the window's (Open sets the library)
    vorla::RecordingDialogs dialogs;
    vorla::RecordingSystemMouse desktop;
    vorla::AppStartup startup;
    std::unique_ptr<VirtualMouse> vm;
    std::unique_ptr<vorla::CVorlaDlg> window;

private:
    static void Set(const char* name, const QString& value) { ::setenv(name, value.toUtf8().constData(), 1); }

    QTemporaryDir m_root;
    std::string m_app;
    bool m_started = false;
};

} // namespace testmain
