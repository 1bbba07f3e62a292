// The skinned push button, check box and radio button of every window: it
// draws skin pictures for its states, an optional icon and an optional text,
// follows the mouse for a hover look and reports clicks through clicked().
// It takes the keyboard focus (Tab), shows it with the focus mark, and
// Space or Enter press it; arrows move among the radios or page tabs of
// its parent.
#pragma once

#include "resources/KeyboardSteps.h"
#include "ui/controls/FocusMark.h"
#include "ui/skin/SkinImage.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>

#include <string>

namespace vorla {

class CPngBtn : public QAbstractButton {
    Q_OBJECT
public:
    enum Type { PushButton = 0, Toggle = 1 };
    // What a screen reader is told the button is; Auto: a push button, or a
    // check box for a toggle.
    enum class Role { Auto, Push, Check, Radio, PageTab, Link, Label };

    explicit CPngBtn(QWidget* parent = nullptr);

    // Pictures. The normal picture sets the size pictures are stretched to.
    void SetPictures(const QImage& normal, const QImage& hover, const QImage& pressed);
    void SetDisabledPicture(const QImage& picture) { m_disabled = picture; update(); }
    void SetHighlightPicture(const QImage& picture) { m_highlight = picture; update(); }
    void SetHighlight(bool on);
    void SetIcon(const QImage& icon, int offset = 5);
    void SetBackground(const QImage& piece) { m_background = piece; update(); }

    // Text and its place: offset 0 centres it, else it starts `offset` pixels
    // from the left.
    void SetText(const QString& text, int offset = 0);
    QString Text() const { return m_text; }
    int TextOffset() const { return m_textOffset; }
    void SetTextRect(const QRect& rect) { m_textRect = rect; update(); }
    void SetTextFormat(int alignmentFlags) { m_textFormat = alignmentFlags; update(); }
    void SetTextColors(const QColor& normal, const QColor& hover, const QColor& pressed);

    void SetType(Type type) { m_type = type; update(); }
    Type GetType() const { return m_type; }
    // Redraws only when the state changes.
    void SetChecked(bool checked);
    bool Checked() const { return m_checked; }
    void SetAutoToggle(bool on) { m_autoToggle = on; }
    void SetPressOffset(bool on) { m_pressOffset = on; }
    void SetUiDebug(int value) { m_uiDebug = value; update(); }
    void SetRole(Role role) { m_role = role; }
    Role GetRole() const;
    // The name a screen reader reads: the accessible name when one is set,
    // else the text, else the tooltip.
    QString SpokenName() const;
    void SetTooltip(const QString& text);

    // Clips the window to the non-transparent pixels of `picture`.
    void MakeShaped(const QImage& picture);
    bool IsShaped() const { return m_shaped; }

    bool Hovering() const { return m_hovering; }

    // The button whose click is being handled, or was handled last (a menu
    // it opens hangs below it for a screen reader); null once it is gone.
    static CPngBtn* LastPressed();
    // Whether the click being handled came from a key (a menu it opens then
    // starts on its first row, where the keyboard goes on).
    static bool ClickingByKeyboard() { return s_keyboardClick; }

    // The picture and text colour the current state draws (for checks).
    enum class Look { Normal, Hover, Pressed, Disabled, Highlight };
    Look CurrentLook() const;
    QColor CurrentTextColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    // Whether the current look moves one pixel left and down.
    bool Shifted() const;
    // Arrow keys among the radios (or page tabs) of the parent.
    bool MoveAmongGroup(StepKey key);

    QImage m_normal, m_hover, m_pressed, m_disabled, m_highlight, m_icon, m_background;
    bool m_highlightOn = false;
    int m_iconOffset = 5;
    QString m_text;
    int m_textOffset = 0;
    QRect m_textRect;
    int m_textFormat = -1;
    QColor m_txtHover{0x64, 0x64, 0x64};
    QColor m_txtNormal{0xC8, 0xC8, 0xC8};
    QColor m_txtPressed{0, 0, 0};
    Type m_type = PushButton;
    bool m_checked = false;
    bool m_autoToggle = false;
    bool m_pressOffset = false;
    bool m_hovering = false;
    bool m_shaped = false;
    int m_uiDebug = 0;
    Role m_role = Role::Auto;
    FocusMarkState m_mark;
    static QPointer<CPngBtn> s_lastPressed;
    static bool s_keyboardClick;
};

// ---------------------------------------------------------------------------
// Factories. Each loads the three pictures (normal, hover, pressed), checks
// them in that order and, at the first one with zero width, shows the plain
// "Warrning" box naming the file and returns null (no button exists then).
// Otherwise it creates a visible button at (left, top) with the size of the
// normal picture (or of the source rectangle), the theme's button text
// colours, the interface font and the normal picture as disabled picture.
// Rectangles are left, top, right, bottom as RectLTRB() builds them.
// ---------------------------------------------------------------------------

struct NaviFolder {}; // selects the page-button form (pictures from skins/navi/)

// Page-button form: pictures from skins/navi/, always a toggle. `rect` places
// the button at its top-left; its full extent sizes the background piece.
CPngBtn* NewSmallPngButton(NaviFolder, QWidget* parent, const std::string& nr, const std::string& ov,
                           const std::string& dn, const QRect& rect, const SkinBackground& background,
                           const QString& text = QString());

// Pictures from skins/; `source` (optional) cuts the pictures first.
CPngBtn* NewSmallPngButton(QWidget* parent, const std::string& nr, const std::string& ov, const std::string& dn,
                           const QRect& rect, const SkinBackground& background, const QRect* source = nullptr,
                           const QString& text = QString());

// Pictures from skins/, placed at `pos`; the background piece of the
// button's own size is taken at `bgPoint` (at `pos` when null).
CPngBtn* NewSmallPngButton3(QWidget* parent, const std::string& nr, const std::string& ov, const std::string& dn,
                            const QPoint& pos, const SkinBackground& background, const QPoint* bgPoint = nullptr,
                            const QRect* source = nullptr, CPngBtn::Type type = CPngBtn::PushButton,
                            const QString& text = QString());

// Three full paths; always a toggle, no text, no tooltip. A missing picture
// shows nothing and makes no button.
CPngBtn* NewPngButtonFromPaths(QWidget* parent, const std::string& nrPath, const std::string& ovPath,
                               const std::string& dnPath, const QPoint& pos, const SkinBackground& background = SkinBackground());

} // namespace vorla
