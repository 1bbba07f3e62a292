#include "ui/main/NotifyDlg.h"

#include "config/AppConfig.h"
#include "resources/SkinFolder.h"
#include "ui/main/DesktopNotice.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/window/WindowShape.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace vorla {

namespace {

constexpr int kDefaultSide = 180;
constexpr int kSmallLine = 30;
constexpr int kLargeLine = 48;

QFont SmallFont() { return DialogFont(kSmallLine, QFont::ExtraBold); }
QFont LargeFont() { return DialogFont(kLargeLine, QFont::ExtraBold); }

QString Limited(const std::string& text) {
    return QString::fromStdString(text).left(CNotifyDlg::kTextChars);
}

} // namespace

// A top-most tool window at its own place; on Wayland, against the main
// window, a tooltip of it (the compositor places it there and never gives
// it the keyboard).
static Qt::WindowFlags FlagsFor(CNotifyDlg::Route route) {
    if (route == CNotifyDlg::Route::BesideMainWindow)
        return Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
    return Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
}

CNotifyDlg::CNotifyDlg(QWidget* mainWindow)
    : QWidget(nullptr, FlagsFor(ShapesByTransparency() ? Route::BesideMainWindow : Route::Corner)), m_main(mainWindow),
      m_notice(new DesktopNotice(this)) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    m_hold.setSingleShot(true);
    m_hold.setInterval(kHoldMs);
    m_fade.setInterval(kFadeMs);
    connect(&m_hold, &QTimer::timeout, this, [this] { OnTimer(kHoldTimerId); });
    connect(&m_fade, &QTimer::timeout, this, [this] { OnTimer(kFadeTimerId); });
}

void CNotifyDlg::Create(const QPoint& position) {
    m_picture = LoadSkinImage(SkinRequest{SkinPath("notify.png"), QColor(kKeyColour)});
    m_position = position;
    if (m_picture.width() > 0) {
        resize(m_picture.size());
        // Every pixel that differs from the key colour stays.
        ShapeWindow(this, m_picture, QColor(kKeyColour), 0);
    } else {
        // Without a picture the popup stays a plain rectangle: a shape cut
        // from a key-colour fill would leave nothing to see.
        m_picture = QImage();
        resize(kDefaultSide, kDefaultSide);
        clearMask();
    }
    move(Position());
    hide();
}

QPoint CNotifyDlg::Position() const {
    // On Wayland the popup's place is taken against the main window: its
    // position is an offset from the main window's corner.
    const QPoint origin = ShapesByTransparency() && m_main ? m_main->geometry().topLeft() : QPoint(0, 0);
    if (m_position.x() != 0 && m_position.y() != 0) return origin + m_position;
    if (!m_main) return m_position;
    const QRect main = m_main->frameGeometry();
    return main.center() - QPoint(width() / 2, height() / 2);
}

CNotifyDlg::Route CNotifyDlg::CurrentRoute() const {
    if (!ShapesByTransparency()) return Route::Corner;
    return m_main && m_main->isVisible() ? Route::BesideMainWindow : Route::DesktopNotice;
}

void CNotifyDlg::Show(const std::string& title, const std::string& value1, const std::string& value2,
                      const std::string& caption) {
    m_title = Limited(title);
    m_value1 = Limited(value1);
    m_value2 = Limited(value2);
    m_caption = Limited(caption);
    m_fade.stop();
    m_hold.stop();
    m_alpha = kStartOpacity;
    m_route = CurrentRoute();
    if (m_route == Route::DesktopNotice) {
        hide();
        ShowNotice();
        return;
    }
    ShowWindow();
}

void CNotifyDlg::OnTimer(int id) {
    if (id == kHoldTimerId) {
        m_hold.stop();
        m_fade.start();
    } else if (id == kFadeTimerId) {
        Apply(m_alpha);
        m_alpha -= kFadeStep;
        if (m_alpha <= kFadeStep) {
            m_fade.stop();
            hide();
        }
    }
}

void CNotifyDlg::ShowNotice() {
    QStringList body;
    for (const QString& line : {m_value1, m_value2, m_caption})
        if (!line.isEmpty()) body << line;
    m_notice->Show(QString::fromStdString(Config().Title), m_title, body.join('\n'), kNoticeMs, [this] {
        // Without a notification service the popup shows where the
        // compositor puts it.
        m_route = Route::Unplaced;
        ShowWindow();
    });
}

void CNotifyDlg::ShowWindow() {
    if (windowFlags() != FlagsFor(m_route)) setWindowFlags(FlagsFor(m_route));
    if (m_route == Route::BesideMainWindow) {
        winId(); // the tooltip belongs to the main window
        if (windowHandle() && m_main) windowHandle()->setTransientParent(m_main->windowHandle());
    }
    move(Position());
    show();
    raise();
    update();
    Apply(m_alpha);
    m_hold.start();
}

void CNotifyDlg::Apply(int opacity) {
    m_applied = opacity;
    // A translucent window fades in its own pixels (Wayland has no window
    // opacity); the others fade as a whole.
    if (testAttribute(Qt::WA_TranslucentBackground)) update();
    else setWindowOpacity(opacity / 255.0);
}

QList<QRect> CNotifyDlg::LineRects() const {
    // Title, first value, second value (only when set), caption; centred as
    // a block in the window.
    QList<int> heights{kSmallLine, kLargeLine};
    if (!m_value2.isEmpty()) heights << kLargeLine;
    heights << kSmallLine;
    int total = 0;
    for (int h : heights) total += h;
    const int gap = 4;
    total += gap * int(heights.size() - 1);
    int y = (height() - total) / 2;
    QList<QRect> out;
    for (int h : heights) {
        out << QRect(0, y, width(), h);
        y += h + gap;
    }
    return out;
}

void CNotifyDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (testAttribute(Qt::WA_TranslucentBackground)) p.setOpacity(m_applied / 255.0);
    if (!m_picture.isNull()) p.drawImage(QPoint(0, 0), m_picture);
    else p.fillRect(rect(), QColor(kKeyColour));

    const QList<QRect> lines = LineRects();
    QList<QPair<QString, QFont>> texts{{m_title, SmallFont()}, {m_value1, LargeFont()}};
    if (!m_value2.isEmpty()) texts << qMakePair(m_value2, LargeFont());
    texts << qMakePair(m_caption, SmallFont());
    p.setPen(QColor(kTextColour));
    for (int i = 0; i < texts.size() && i < lines.size(); ++i) {
        p.setFont(texts[i].second);
        p.drawText(lines[i], Qt::AlignCenter | Qt::TextSingleLine, texts[i].first);
    }
}

void CNotifyDlg::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_hold.stop();
        m_fade.stop();
        hide();
    }
}

void CNotifyDlg::keyPressEvent(QKeyEvent* e) { e->accept(); }
void CNotifyDlg::keyReleaseEvent(QKeyEvent* e) { e->accept(); }

} // namespace vorla
