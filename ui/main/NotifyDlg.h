// The fading popup that shows a DPI level, mode or report rate changed on
// the mouse itself: a top-most, borderless window shaped by its picture,
// shown at a fixed opacity for a moment and then faded out step by step. It
// never takes the keyboard focus. On Wayland it is a tooltip of the main
// window, shaped by real transparency, or a desktop notice while the main
// window is hidden (Route).
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <string>

namespace vorla {

class DesktopNotice;

class CNotifyDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStartOpacity = 200; // of 255
    static constexpr int kHoldTimerId = 1204;
    static constexpr int kHoldMs = 300;
    static constexpr int kFadeTimerId = 1205;
    static constexpr int kFadeMs = 20;
    static constexpr int kFadeStep = 10;
    static constexpr int kTextChars = 259;
    static constexpr QRgb kKeyColour = 0x222020; // red 0x22, green 0x20, blue 0x20
    static constexpr QRgb kTextColour = 0x009DC0;
    // A desktop notice stays as long as the popup's hold and fade.
    static constexpr int kNoticeMs = 1000;

    // Where the popup shows: at its own place (X11, Windows); on Wayland,
    // where a window cannot place itself, against the main window while it
    // is visible, else as a desktop notice, and where the compositor puts
    // it when the session has no notification service.
    enum class Route { Corner, BesideMainWindow, DesktopNotice, Unplaced };

    // `mainWindow` is the window the popup is centred over when its position
    // has a zero coordinate.
    explicit CNotifyDlg(QWidget* mainWindow);

    // Loads "notify.png", takes its size (180 x 180 without it), places the
    // window at `position` and cuts its shape; the popup stays hidden.
    void Create(const QPoint& position);

    // Shows the four texts (empty ones are not drawn; the second value line
    // only when it is not empty), at the start opacity, and starts the hold.
    void Show(const std::string& title, const std::string& value1, const std::string& value2,
              const std::string& caption);

    // The timers' ticks.
    void OnTimer(int id);

    // --- For the window and its checks ---
    int Opacity() const { return m_applied; } // the opacity last applied
    Route LastRoute() const { return m_route; }
    DesktopNotice* Notice() const { return m_notice; }
    bool Holding() const { return m_hold.isActive(); }
    bool Fading() const { return m_fade.isActive(); }
    bool HasPicture() const { return !m_picture.isNull(); }
    QString TitleText() const { return m_title; }
    QString Value1() const { return m_value1; }
    QString Value2() const { return m_value2; }
    QString Caption() const { return m_caption; }
    // Where each drawn line sits, top to bottom (for checks).
    QList<QRect> LineRects() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    void Apply(int opacity);
    QPoint Position() const;
    Route CurrentRoute() const;
    void ShowNotice();
    // Shows the window on the route taken, at the start opacity, and starts the hold.
    void ShowWindow();

    QPointer<QWidget> m_main;
    DesktopNotice* m_notice;
    Route m_route = Route::Corner;
    QImage m_picture;  // the picture drawn over the key colour
    QPoint m_position;
    QTimer m_hold, m_fade;
    int m_alpha = kStartOpacity;
    int m_applied = 0;
    QString m_title, m_value1, m_value2, m_caption;
};

} // namespace vorla
