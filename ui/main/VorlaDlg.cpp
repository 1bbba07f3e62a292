// The main window: initialisation, controls, painting, input, closing and
// destruction. Profiles: VorlaDlgProfiles.cpp. Device and apply:
// VorlaDlgDevice.cpp.
#include "ui/main/VorlaDlg.h"

#include "ui/skin/QtText.h"

#include "app/Log.h"
#include "start/SessionStartSwitch.h"
#include "start/Startup.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "config/SensorCfg.h"
#include "device/DeviceAccess.h"
#include "device/DeviceState.h"
#include "macro/MacroLibrary.h"
#include "platform/Memory.h"
#include "platform/SystemMouse.h"
#include "platform/UserDialogs.h"
#include "profile/StateFiles.h"
#include "resources/KeyboardSteps.h"
#include "resources/SkinFolder.h"
#include "vmouse/Watch.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinCache.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/FocusMark.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/dialogs/FlashDlg.h"
#include "ui/dialogs/MsgDlg.h"
#include "ui/dialogs/SupportDlg.h"
#include "ui/main/AdvDlg.h"
#include "ui/dialogs/QtAssignmentDialogs.h"
#include "ui/main/KeyDlg.h"
#include "ui/main/MacroDlg.h"
#include "ui/main/MainMessages.h"
#include "ui/main/NotifyDlg.h"
#include "ui/main/SkinnedPage.h"
#include "ui/window/WindowShape.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <future>
#include <optional>
#include <vector>

namespace vorla {

namespace {

constexpr QPoint kPopupPosition(50, 50);
constexpr const char* kMainPicture = "main_nr.png";
constexpr int kButtonGap = 10;    // between restore, apply and cancel
constexpr int kCloseGap = 5;      // between minimise and close
constexpr int kSmallButton = 22;  // minimise and close

bool Empty(const Rect& r) { return r.Width() <= 0 || r.Height() <= 0; }

QString IconPath() { return Q(AppFolder()) + "appico.ico"; }

// Every picture an icon file holds (an .ico holds one for each size); none
// when the file is missing or cannot be read.
std::vector<QImage> ReadIconFrames(const QString& path) {
    constexpr int kMostFrames = 64;
    std::vector<QImage> frames;
    QImageReader reader(path);
    while (int(frames.size()) < kMostFrames) {
        QImage frame = reader.read();
        if (frame.isNull()) break;
        frames.push_back(std::move(frame));
    }
    return frames;
}

} // namespace

// Why each of these is a message: a second instance (another process) and
// the tray icon ask for the window; the listener thread and the device
// notifier's thread report the mouse; the skinned menu reports as its
// library does; the tray menu's commands and the window's own close wait
// until the menu's or the start-up's handler has returned.
VORLA_BEGIN_MESSAGE_MAP(CVorlaDlg)
    VORLA_ON_MESSAGE(WM_TRAYNOTIFY, OnTrayNotify)
    VORLA_ON_MESSAGE(WM_DEVICE_EVENT, OnDeviceEvent)
    VORLA_ON_MESSAGE(WM_MENU_COMMAND, OnMenuCommand)
    VORLA_ON_MESSAGE(WM_COMMAND, OnCommand)
    VORLA_ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
    VORLA_ON_MESSAGE(WM_CLOSE, OnCloseMessage)
    VORLA_ON_MESSAGE(WM_FOCUS_CHANGED, OnFocusChanged)
VORLA_END_MESSAGE_MAP()

CVorlaDlg::CVorlaDlg(VorlaDlgOptions options)
    : QDialog(nullptr, Qt::Window | Qt::FramelessWindowHint), MessageWindow<CVorlaDlg>(this),
      m_options(std::move(options)) {
    const AppConfig& c = Config();
    // Without profiles until BuildProfileList opens them.
    m_session = std::make_unique<ProfileSession>(
        DataFolder(), m_options.lockWaitMs,
        [this](const std::string& folder, int waitMs) { return LockForSession(folder, waitMs); });
    m_visibleFlag = c.TrayIcon != 1 && c.ShowWelcome == 0 && !StartsInTray();
    m_welcomeTimer.setSingleShot(true);
    m_welcomeTimer.setInterval(kWelcomeTimeMs);
    connect(&m_welcomeTimer, &QTimer::timeout, this, &CVorlaDlg::OnWelcomeTimer);
    m_arrivalTimer.setSingleShot(true);
    m_arrivalTimer.setInterval(int(kArrivalPauseMs));
    connect(&m_arrivalTimer, &QTimer::timeout, this, &CVorlaDlg::OnArrivalTimer);
    m_settleTimer.setSingleShot(true);
    connect(&m_settleTimer, &QTimer::timeout, this, &CVorlaDlg::OnSettleTimer);
    m_keptTimer.setSingleShot(true);
    m_keptTimer.setInterval(1000);
    connect(&m_keptTimer, &QTimer::timeout, this, [this] { FollowFront("still kept for"); });
    setFocusPolicy(Qt::StrongFocus);
    qApp->installEventFilter(this);
}

CVorlaDlg::~CVorlaDlg() {
    qApp->removeEventFilter(this);
    OnDestroy();
    // The device link closes its handles and unloads its library with it.
}

int CVorlaDlg::exec() {
    OnInitDialog();
    if (m_closed) return result();
    QEventLoop loop;
    m_loop = &loop;
    const int r = loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    return r;
}

void CVorlaDlg::setVisible(bool visible) {
    if (visible && !m_visibleFlag) return;
    QDialog::setVisible(visible);
}

// ---------------------------------------------------------------------------
// Initialisation

void CVorlaDlg::OnInitDialog() {
    if (m_initialised) return;
    m_initialised = true;
    const AppConfig& c = Config();
    // The controls share their pictures: each file is decoded once (or
    // mapped from the skin cache, after the first start). The window's
    // picture and the large pictures of the page shown first are made on
    // another thread meanwhile, while this one reads the icon and builds the
    // popup and the controls, and after them every other picture the last
    // start asked for before it showed; the other pages read theirs when
    // they are first shown.
    SkinImageBatch pictures;
    std::vector<SkinRequest> ahead = {MainPicture(), SkinPath(CKeyDlg::kPicture), SkinPath("mouse_nr.png")};
    SkinCache* cache = SkinCache::Current();
    if (cache)
        for (SkinRequest& r : cache->ReadStartupPictures(SkinPath(""))) ahead.push_back(std::move(r));
    pictures.Prefetch(ahead);
    // So is the icon's file, on a thread of its own, for step 3.
    std::future<std::vector<QImage>> iconFrames =
        std::async(std::launch::async, ReadIconFrames, IconPath());
    // And the macro library (its tree and its list), for step 12.
    std::future<std::unique_ptr<MacroLibrary>> library =
        ReadLibraryAhead(DataFolder(), LibraryOptions{c.MacroDir != 0, c.MacroHasMsKey});
    // And the desktop's mouse settings are asked for which desktop takes
    // them (its tools, each with a time limit), for the button page.
    ChooseSystemMouseAhead();
    // The font system starts up with the first font resolved: that work
    // is done here, while the window's picture is being decoded.
    UiFont();

    // 2. The welcome screen for two seconds (not for a start in the tray).
    if (c.ShowWelcome != 0 && !StartsInTray()) {
        m_welcome = new CFlashDlg();
        m_welcome->Start();
        m_welcomeTimer.start();
    }

    // 3. The window icon.
    LoadWindowIcon(iconFrames.get());

    // 4. The popup, hidden.
    m_popup = new CNotifyDlg(this);
    m_popup->Create(kPopupPosition);

    // 5. Skinned controls and pages.
    if (!BuildControls()) {
        Dialogs().SystemBox(kLoadSkinsFailed, "Error");
        PostMessage(Hwnd(), WM_CLOSE, 0, 0);
        return;
    }
    BuildPages();
    // What the controls were built from and let go of goes back to the system.
    ReturnFreedMemory();

    // 6. The caption, under which a second start finds this window.
    setWindowTitle(Q(c.Title));
    if (!m_instance.Publish(c.Title, Hwnd())) LogPrint("The window cannot be published for a second start");

    // 7-10. The device link and the mouse.
    m_driver.Load(Hwnd(), m_options.hidLibrary.c_str());
    if (m_driver.Count() >= 2 && ClosingAtStart(Text("tc_msg36"), true)) return;
    const int found = m_driver.FindDev();
    if (found != 1) ReportAccessDenied();
    if (found != 1 && c.Suwnd == 0 && ClosingAtStart(Text("tc_msg15"), true)) return;
    if (!FindSensorCfg(uint32_t(Config().Sensor))) {
        char text[64];
        std::snprintf(text, sizeof(text), "UnSupported Sensor 0x%04x", unsigned(Config().Sensor));
        ClosingAtStart(text, false);
        return;
    }

    // 11. Arrivals and removals of devices.
    m_notifier = CreateDeviceNotifier(vmouse::WatchDefault());
    const bool watching = m_notifier->Start([this](const DeviceChange& change) {
        {
            std::lock_guard<std::mutex> lock(m_changesMutex);
            m_changes.push_back(change);
        }
        PostMessage(Hwnd(), WM_DEVICECHANGE, change.arrival ? DBT_DEVICEARRIVAL : DBT_DEVICEREMOVECOMPLETE, 0);
    });
    if (!watching) LogPrint("Device notices unavailable");

    // 12. The macro library, read ahead with its tree.
    m_library = library.get();
    m_library->SetOwner(Hwnd());
    m_library->LoadMacroList();

    // 13. The profiles and the tray icon.
    bool listBuilt = false;
    if (c.TrayIcon == 1 || c.TrayIcon == 3) {
        BuildProfileList();
        listBuilt = true;
        if (!m_tray.Add(m_icon, Q(c.Title), Hwnd())) {
            LogPrint("No notification area: the tray icon is not added");
            if (StartsInTray()) WaitForNotificationArea();
        }
    } else if (m_options.startInTray) {
        LogPrint("--tray: TrayIcon=%d gives no tray icon; the window shows", int(c.TrayIcon));
    }

    // 14. A list step 13 has just read from the same files is not read a
    // second time: that would only repeat its boxes and, at a first start,
    // make five more profiles (20 ms for each id).
    if (m_visibleFlag) ShowMainWindow(!listBuilt);

    // 15. The DPI level the mouse uses.
    if (g_nCurDpiLevel < 0) {
        const SensorCfg* sensor = pSensorCfg();
        g_nCurDpiLevel = sensor ? sensor->nDefLevel : 0;
    }
    LogPrint("OnInitDialog: g_nCurDpiLevel=0x%x", unsigned(g_nCurDpiLevel.load()));
    ShowDpiLevel(g_nCurDpiLevel);

    // 16. The profile follows the program in front, while shown or hidden.
    StartFollowing();

    // 16. The mode the mouse is in.
    const int mode = g_nCurMode;
    if (mode >= 1 && mode <= 3 && CurrentProfile()) {
        LogPrint("md=%x, pFile->nMode=%x", unsigned(mode - 1), unsigned(CurrentProfile()->nMode));
        if (mode - 1 != CurrentProfile()->nMode) m_keyDlg->SelectMode(mode - 1);
    }

    // What this start asked for, for the next one to read ahead.
    if (cache) cache->KeepStartupPictures(pictures.Served());
}

bool CVorlaDlg::StartsInTray() const {
    const int tray = Config().TrayIcon;
    return m_options.startInTray && (tray == 1 || tray == 3);
}

void CVorlaDlg::WaitForNotificationArea() {
    constexpr int kLookEveryMs = 250;
    m_trayWait.setInterval(kLookEveryMs);
    connect(&m_trayWait, &QTimer::timeout, this, [this] {
        m_trayWaitedMs += m_trayWait.interval();
        if (m_tray.Add(m_icon, Q(Config().Title), Hwnd())) {
            m_trayWait.stop();
            LogPrint("The notification area came up after %d ms: the tray icon is added", m_trayWaitedMs);
            return;
        }
        if (m_trayWaitedMs < m_options.trayWaitMs) return;
        m_trayWait.stop();
        // Some desktops (several Wayland ones) have no notification area:
        // the user gets the window rather than nothing at all.
        LogPrint("--tray: no notification area after %d ms (no tray host runs): the window is shown instead",
                 m_trayWaitedMs);
        std::fprintf(stderr, "vorla: --tray: the desktop has no notification area (no tray host runs); "
                             "the window is shown instead\n");
        m_visibleFlag = true;
        ShowMainWindow(false);
    });
    m_trayWait.start();
}

SkinRequest CVorlaDlg::MainPicture() {
    // With a mask colour, the picture is drawn over it first, so its
    // transparent parts take that colour and fall outside the shape.
    const uint32_t mask = Config().ClrMask;
    return {SkinPath(kMainPicture), mask != 0 ? std::optional<QColor>(FromColorRef(mask)) : std::nullopt};
}

void CVorlaDlg::ReportAccessDenied() {
    const AccessDenial& denied = m_driver.AccessDenied();
    if (!denied.error) return;
    // A plain box: it grows with the text, and the command can be copied from it.
    Dialogs().SystemBox(AccessDeniedMessage(denied.node, RuleInstallCommand(AppFolder() + "vorlactl")), "Warning");
}

bool CVorlaDlg::ClosingAtStart(const std::string& message, bool skinned) {
    if (skinned) Dialogs().Message(Hwnd(), message);
    else Dialogs().SystemBox(message, Config().Title);
    PostMessage(Hwnd(), WM_CLOSE, 0, 0);
    return true;
}

void CVorlaDlg::LoadWindowIcon(std::vector<QImage> frames) {
    QIcon icon;
    for (QImage& frame : frames) icon.addPixmap(QPixmap::fromImage(std::move(frame)));
    if (!icon.isNull()) {
        m_icon = icon;
    } else {
        LogPrint("Load Icon err=%x", unsigned(QFile::exists(IconPath()) ? EINVAL : ENOENT));
        m_icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    setWindowIcon(m_icon);
}

bool CVorlaDlg::BuildControls() {
    const AppConfig& c = Config();
    m_background = LoadSkinImage(MainPicture());
    if (m_background.width() == 0) return false;
    // The shape: every pixel that differs from ClrMask by more than 10.
    if (c.ClrMask != 0) ShapeWindow(this, m_background, FromColorRef(c.ClrMask), 10);
    setFixedSize(m_background.size());
    // paintEvent covers every pixel: no background fill before it (a
    // window shaped by its transparent pixels is cleared by Qt).
    if (!testAttribute(Qt::WA_TranslucentBackground)) setAttribute(Qt::WA_OpaquePaintEvent);
    // Centred on the screen, like the boxes it owns.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const QImage* bg = &m_background;

    // Minimise and close.
    const QPoint min(c.ptMin.x, c.ptMin.y);
    m_minBtn = NewSmallPngButton3(this, "min_nr.png", "min_ov.png", "min_ov.png", min, bg);
    m_closeBtn = NewSmallPngButton3(this, "exit_nr.png", "exit_ov.png", "exit_ov.png",
                                    min + QPoint(kSmallButton + kCloseGap, 0), bg);
    if (m_minBtn) connect(m_minBtn, &CPngBtn::clicked, this, &CVorlaDlg::OnMinimize);
    if (m_closeBtn) connect(m_closeBtn, &CPngBtn::clicked, this, &CVorlaDlg::OnCloseButton);

    // Page buttons.
    for (int i = 0; i < 4; ++i) {
        const std::string base = "navi_btn" + std::to_string(i + 1);
        m_navi[i] = NewSmallPngButton(NaviFolder{}, this, base + "_nr.png", base + "_ov.png", base + "_dn.png",
                                      ToQRect(c.rcNaviBtn[i]), bg, Q(Text("tc_page" + std::to_string(i + 1))));
        if (!m_navi[i]) continue;
        m_navi[i]->SetRole(CPngBtn::Role::PageTab);
        connect(m_navi[i], &CPngBtn::clicked, this, [this, i] { OnNavigate(i + 1); });
    }

    // Restore defaults, apply and cancel: apply at ptApply, the others beside it.
    const QPoint at(c.ptApply.x, c.ptApply.y);
    m_apply = NewSmallPngButton3(this, "apply_nr.png", "apply_ov.png", "apply_dn.png", at, bg, nullptr, nullptr,
                                 CPngBtn::PushButton, Q(Text("tc_apply")));
    if (m_apply) {
        const int step = m_apply->width() + kButtonGap;
        m_restore = NewSmallPngButton3(this, "apply_nr.png", "apply_ov.png", "apply_dn.png", at - QPoint(step, 0),
                                       bg, nullptr, nullptr, CPngBtn::PushButton, Q(Text("tc_restore")));
        m_cancel = NewSmallPngButton3(this, "apply_nr.png", "apply_ov.png", "apply_dn.png", at + QPoint(step, 0),
                                      bg, nullptr, nullptr, CPngBtn::PushButton, Q(Text("tc_cancel")));
        connect(m_apply, &CPngBtn::clicked, this, &CVorlaDlg::OnApply);
    }
    if (m_restore) connect(m_restore, &CPngBtn::clicked, this, &CVorlaDlg::OnRestore);
    if (m_cancel) connect(m_cancel, &CPngBtn::clicked, this, &CVorlaDlg::OnCloseButton);

    // Profile buttons.
    for (int i = 0; i < 5; ++i) {
        m_proBtn[i] = NewSmallPngButton(this, "profilebtn_nr.png", "profilebtn_nr.png", "profilebtn_dn.png",
                                        ToQRect(c.rcPro[i]), bg);
        if (!m_proBtn[i]) continue;
        m_proBtn[i]->SetType(CPngBtn::Toggle);
        m_proBtn[i]->SetRole(CPngBtn::Role::Radio);
        m_proBtn[i]->setVisible(c.ShowPro != 0);
        connect(m_proBtn[i], &CPngBtn::clicked, this, [this, i] { OnSelectProfile(i); });
    }

    // Optional import and export buttons and the home-page link.
    if (!Empty(c.rcImportPro)) {
        m_importBtn = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_dn.png", ToQRect(c.rcImportPro), bg,
                                        nullptr, Q(Text("tc_msg33")));
        if (m_importBtn) connect(m_importBtn, &CPngBtn::clicked, this, &CVorlaDlg::OnImportProfile);
    }
    if (!Empty(c.rcExportPro)) {
        m_exportBtn = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_dn.png", ToQRect(c.rcExportPro), bg,
                                        nullptr, Q(Text("tc_msg32")));
        if (m_exportBtn) connect(m_exportBtn, &CPngBtn::clicked, this, &CVorlaDlg::OnExportProfile);
    }
    if (!Empty(c.rcHomePageBtn)) {
        // An invisible link: its pictures are the background under it.
        const QRect r = ToQRect(c.rcHomePageBtn);
        const QImage piece = BackgroundPiece(m_background, r);
        m_homeBtn = new CPngBtn(this);
        m_homeBtn->SetPictures(piece, piece, piece);
        m_homeBtn->setGeometry(r);
        m_homeBtn->SetUiDebug(c.UIDebug);
        m_homeBtn->setCursor(Qt::PointingHandCursor);
        m_homeBtn->SetRole(CPngBtn::Role::Link);
        m_homeBtn->setAccessibleName(Q(Text("tc_a11y_home")));
        m_homeBtn->show();
        connect(m_homeBtn, &CPngBtn::clicked, this, &CVorlaDlg::OnHomePage);
    }
    if ((c.ShowPro != 0 || c.rcImportPro.Width() != 0) && !m_importBtn && !m_exportBtn) {
        // The caption the window draws opens the profile menu: a control
        // without pictures over it, so that the keyboard reaches it too.
        m_profileTitleBtn = new CPngBtn(this);
        m_profileTitleBtn->setGeometry(ProfileTitleRect());
        m_profileTitleBtn->setAccessibleName(Q(Text("tc_profile")));
        m_profileTitleBtn->show();
        connect(m_profileTitleBtn, &CPngBtn::clicked, this, &CVorlaDlg::OpenProfileMenu);
    }
    return true;
}

void CVorlaDlg::BuildPages() {
    const QRect area = ToQRect(Config().rcSubDlg);
    m_keyDlg = new CKeyDlg(this, m_background, area);
    m_keyDlg->setAccessibleName(Q(Text("tc_page1")));
    m_assignmentDialogs = std::make_unique<QtAssignmentDialogs>([this] { return CurrentProfile(); },
                                                                [this] { OnNavigate(kPageMacros); });
    m_keyDlg->SetDevice(&m_driver);
    m_keyDlg->SetAssignmentDialogs(m_assignmentDialogs.get());
    // The other pages are made when first shown or asked for: the window
    // shows sooner, and a page never opened costs no memory.
    OnNavigate(kPageKeys);
}

QWidget* CVorlaDlg::Page(int page) {
    if (m_destroyed || !m_keyDlg) return nullptr;
    const QRect area = ToQRect(Config().rcSubDlg);
    // The controls of a page being made share their pictures.
    std::optional<SkinImageBatch> pictures;
    QWidget* made = nullptr;
    switch (page) {
    case kPageMacros:
        if (m_macroDlg) return m_macroDlg;
        if (!m_library) return nullptr; // before step 12
        pictures.emplace();
        m_macroDlg = new CMacroDlg(this, m_background, area, *m_library);
        m_macroDlg->SetKeyPage(m_keyDlg);
        made = m_macroDlg;
        break;
    case kPageDpi:
        if (m_advDlg) return m_advDlg;
        pictures.emplace();
        m_advDlg = new CAdvDlg(this, m_background, area);
        // What the window has shown so far: the profile and the mouse's level.
        m_advDlg->SetUI(CurrentProfile());
        if (m_dpiLevel >= 0) m_advDlg->ShowCurrentLevel(m_dpiLevel);
        made = m_advDlg;
        break;
    case kPageSupport:
        if (m_supportDlg) return m_supportDlg;
        pictures.emplace();
        m_supportDlg = new CSupportDlg(this, area, ToQRect(Config().rcSupprotBtn));
        made = m_supportDlg;
        break;
    default: return page == kPageKeys ? m_keyDlg : nullptr;
    }
    // Made hidden, like every page but the one navigated to; a screen reader
    // names it as its tab.
    made->setAccessibleName(Q(Text("tc_page" + std::to_string(page))));
    made->hide();
    return made;
}

void CVorlaDlg::ShowDpiLevel(int level) {
    if (level < 0 || level >= kDpiLevelCount) return; // the page keeps the one it marks
    m_dpiLevel = level;
    if (m_advDlg) m_advDlg->ShowCurrentLevel(level);
}

CMacroDlg* CVorlaDlg::MacroPage() { return static_cast<CMacroDlg*>(Page(kPageMacros)); }
CAdvDlg* CVorlaDlg::DpiPage() { return static_cast<CAdvDlg*>(Page(kPageDpi)); }
CSupportDlg* CVorlaDlg::SupportPage() { return static_cast<CSupportDlg*>(Page(kPageSupport)); }

// ---------------------------------------------------------------------------
// Painting and input

QRect CVorlaDlg::ProfileTitleRect() const { return ToQRect(Config().rcProTitle); }

QRect CVorlaDlg::VersionRect() const {
    // In the caption bar, after the home-page link (the logo) and before the
    // minimise button.
    const AppConfig& c = Config();
    const int left = Empty(c.rcHomePageBtn) ? 24 : c.rcHomePageBtn.right + 16;
    return QRect(left, c.ptMin.y, qMax(0, c.ptMin.x - 16 - left), kSmallButton);
}

void CVorlaDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const AppConfig& c = Config();
    // A rectangular window shows black where its picture is transparent.
    if (c.ClrMask == 0) p.fillRect(rect(), Qt::black);
    p.drawImage(QPoint(0, 0), m_background);
    p.setFont(UiFont());
    p.setPen(FromColorRef(c.Txt_clr));
    QColor muted = FromColorRef(c.Txt_clr);
    muted.setAlpha(160);
    p.setPen(muted);
    p.drawText(VersionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Q(Text("tc_version")));
    p.setPen(FromColorRef(c.Txt_clr));
    // The profile caption; without profile buttons only when an import button has its place.
    if (c.ShowPro != 0 || c.rcImportPro.Width() != 0)
        p.drawText(ProfileTitleRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Q(Text("tc_profile")));
}

void CVorlaDlg::mousePressEvent(QMouseEvent* e) {
    DestroyMenuEx();
    if (e->button() == Qt::LeftButton && ProfileTitleRect().contains(e->position().toPoint()) && !m_importBtn &&
        !m_exportBtn) {
        OpenProfileMenu();
        return;
    }
    if (!m_drag.Press(this, e)) QDialog::mousePressEvent(e);
}

void CVorlaDlg::mouseMoveEvent(QMouseEvent* e) {
    if (!m_drag.Move(this, e)) QDialog::mouseMoveEvent(e);
}

void CVorlaDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (!m_drag.Release(e)) QDialog::mouseReleaseEvent(e);
}

bool CVorlaDlg::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(e);
        // While the recorder runs, every key anywhere in the window is recorded
        // and goes no further (no control, shortcut or parent sees it).
        if (m_macroDlg && m_macroDlg->Recording()) {
            if (type != QEvent::ShortcutOverride) m_macroDlg->RecordKey(*key);
            e->accept();
            return true;
        }
        if (type == QEvent::KeyPress && KeyboardCommand(*key)) {
            e->accept();
            return true;
        }
        // Enter, Escape, Space and F1 reach only a control that has the
        // keyboard focus (and shows it): never the window or a page.
        if (IsSwallowedKey(key->key()) && !TakesPressKeys(static_cast<QWidget*>(watched))) {
            e->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool CVorlaDlg::TakesPressKeys(const QWidget* w) const {
    if (w == this || (w->focusPolicy() & Qt::TabFocus) == 0) return false;
    return w->hasFocus() && w->isEnabled();
}

// The window's own keys: Ctrl+Tab / Ctrl+Shift+Tab turn the pages, Alt+1..5
// choose a profile.
bool CVorlaDlg::KeyboardCommand(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
        const bool forward = key.key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        const int page = TurnedPage(m_currentPage, 4, forward);
        if (CPngBtn* b = NaviButton(page)) {
            b->setFocus(Qt::TabFocusReason);
            b->click();
        }
        return true;
    }
    if (mods == Qt::AltModifier && key.key() >= Qt::Key_1 && key.key() <= Qt::Key_9) {
        const int index = ProfileOfDigit(key.key() - Qt::Key_0, kProfileCount);
        CPngBtn* b = ProfileButton(index);
        if (!b || !b->isVisible() || !b->isEnabled()) return false;
        b->setFocus(Qt::ShortcutFocusReason);
        b->click();
        return true;
    }
    return false;
}

void CVorlaDlg::closeEvent(QCloseEvent* e) {
    // A close from the desktop (not through our own buttons) exits.
    e->ignore();
    if (!m_closed) Exit();
}

// ---------------------------------------------------------------------------
// Navigation, closing, showing

void CVorlaDlg::OnNavigate(int page) {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    for (CPngBtn* b : m_navi)
        if (b) b->SetChecked(false);
    // The chosen page is not hidden first: a hidden page lets go of its
    // picture and would only read it again.
    QWidget* pages[] = {m_keyDlg, m_macroDlg, m_advDlg, m_supportDlg};
    for (int i = 1; i <= 4; ++i)
        if (QWidget* w = pages[i - 1]; w && i != page) w->hide();
    if (QWidget* w = Page(page)) w->show();
    if (CPngBtn* b = NaviButton(page)) b->SetChecked(true);
    m_currentPage = page;
}

bool CVorlaDlg::focusNextPrevChild(bool next) {
    // Tab follows the controls as they are read, on the page shown now.
    QWidget* to = NextInReadingOrder(this, QApplication::focusWidget(), next);
    if (!to) return QDialog::focusNextPrevChild(next);
    to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool CVorlaDlg::RefusedWhileRecording() {
    if (!m_macroDlg || !m_macroDlg->Recording()) return false;
    Dialogs().Message(Hwnd(), Text("tc_macro_msg17"));
    return true;
}

void CVorlaDlg::OnCloseButton() {
    DestroyMenuEx();
    if (RefusedWhileRecording()) return;
    g_bRestore = false;
    const int tray = Config().TrayIcon;
    if (tray == 1 || tray == 3) hide();
    else Exit();
}

void CVorlaDlg::OnMinimize() { showMinimized(); }

void CVorlaDlg::Exit() {
    CloseMessageWindows();
    PostMessage(Hwnd(), WM_CLOSE, 0, 0);
}

void CVorlaDlg::ShowMainWindow(bool buildList) {
    if (isVisible()) {
        showNormal();
        raise();
        activateWindow();
        return;
    }
    if (buildList) BuildProfileList();
    m_visibleFlag = true;
    showNormal();
    raise();
    activateWindow();
}

void CVorlaDlg::OnWelcomeTimer() {
    m_welcomeTimer.stop();
    if (m_welcome) {
        m_welcome->close();
        delete m_welcome;
        m_welcome = nullptr;
    }
    const int tray = Config().TrayIcon;
    if (tray == 2 || tray == 3) ShowMainWindow();
}

void CVorlaDlg::OnHomePage() {
    const std::string& web = Text("tc_mainweb");
    if (!web.empty()) QDesktopServices::openUrl(QUrl::fromUserInput(Q(web)));
}

// ---------------------------------------------------------------------------
// Messages

bool CVorlaDlg::Dispatch(const Message& msg, LRESULT& result) {
    // While a write runs, nothing may touch the profiles or the device link:
    // messages wait until it has ended. After the destruction steps nothing
    // is handled any more.
    if (m_destroyed) return true;
    if (m_writing) {
        m_deferred.push_back(msg);
        return true;
    }
    return MessageWindow<CVorlaDlg>::Dispatch(msg, result);
}

void CVorlaDlg::ReplayDeferred() {
    std::vector<Message> pending;
    pending.swap(m_deferred);
    for (const Message& m : pending) Send(m.id, m.wParam, m.lParam);
}

LRESULT CVorlaDlg::OnTrayNotify(WPARAM, LPARAM lParam) {
    if (lParam == WM_LBUTTONDBLCLK) ShowMainWindow();
    else if (lParam == WM_RBUTTONUP) ShowTrayMenu();
    return 0;
}

void CVorlaDlg::ShowTrayMenu() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->raise();
    QMenu menu;
    m_trayMenu = &menu;
    const HWND self = Hwnd();
    connect(menu.addAction(Q(Text("tc_config"))), &QAction::triggered, this,
            [self] { PostMessage(self, WM_COMMAND, ID_TRAY_SHOW, 0); });
    const std::string& sessionText = Text("tc_session_start");
    QAction* session = menu.addAction(Q(sessionText.empty() ? kSessionStartText : sessionText));
    session->setCheckable(true);
    session->setChecked(SessionStartIsOn());
    connect(session, &QAction::triggered, this,
            [self](bool on) { PostMessage(self, WM_COMMAND, ID_TRAY_SESSION_START, on ? 1 : 0); });
    menu.addSeparator();
    connect(menu.addAction(Q(Text("tc_exit"))), &QAction::triggered, this,
            [self] { PostMessage(self, WM_COMMAND, ID_TRAY_EXIT, 0); });
    menu.exec(QCursor::pos());
    m_trayMenu = nullptr;
}

LRESULT CVorlaDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ID_TRAY_SHOW) ShowMainWindow();
    else if (wParam == ID_TRAY_EXIT && !RefusedWhileRecording()) Exit();
    else if (wParam == ID_TRAY_SESSION_START) {
        std::string message;
        if (!SwitchSessionStart(lParam != 0, message)) Dialogs().Message(Hwnd(), message);
    }
    return 0;
}

LRESULT CVorlaDlg::OnCloseMessage(WPARAM, LPARAM) {
    done(QDialog::Rejected);
    return 0;
}

void CVorlaDlg::done(int result) {
    if (m_closed) return;
    m_closed = true;
    OnDestroy();
    QDialog::done(result);
    if (m_loop) m_loop->exit(result);
}

// ---------------------------------------------------------------------------
// Destruction

void CVorlaDlg::OnDestroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    m_instance.Withdraw();
    m_welcomeTimer.stop();
    m_trayWait.stop();
    m_arrivalTimer.stop();
    StopFollowing();
    delete m_welcome;
    m_welcome = nullptr;
    delete m_popup;
    m_popup = nullptr;
    m_syncTimer.stop();
    // A start refused before the profiles were read has nothing to save.
    if (CurrentProfile()) SaveState(false, false);
    List().Clear();
    m_tray.Remove();
    m_driver.StopListener();
    if (m_notifier) m_notifier->Stop();
    m_notifier.reset();
    DestroyMenuEx();
    for (QWidget* page : {static_cast<QWidget*>(m_keyDlg), static_cast<QWidget*>(m_macroDlg),
                          static_cast<QWidget*>(m_advDlg), static_cast<QWidget*>(m_supportDlg)})
        delete page;
    m_keyDlg = nullptr;
    m_macroDlg = nullptr;
    m_advDlg = nullptr;
    m_supportDlg = nullptr;
    m_background = QImage();
}

} // namespace vorla
