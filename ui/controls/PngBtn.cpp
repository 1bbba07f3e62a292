/*
 * Implements CPngBtn and the factories that build it. paintEvent asks CurrentLook() which of five
 * pictures to draw, then layers the background piece, the picture, the icon, the text, the focus
 * mark and a debug frame. Toggles flip m_checked on a mouse press or a press key before
 * QAbstractButton handles the event. The clicked lambda and the key path fill two statics,
 * s_lastPressed and s_keyboardClick, which click handlers read. Each factory runs LoadThree, then
 * Cut, then Make, then sets the type and asks the background for the button's piece.
 */
#include "ui/controls/PngBtn.h"

#include "app/TextTable.h"
#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/window/WindowShape.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/AccessibleControls.h"
#include "ui/controls/FocusMark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vorla {

CPngBtn::CPngBtn(QWidget* parent) : QAbstractButton(parent) {
    setMouseTracking(true);
    setFont(UiFont());
    // The keyboard reaches it with Tab; a click leaves the focus (and its mark) where it was.
    setFocusPolicy(Qt::TabFocus);
    InstallAccessibleControls();
    // Connected first: set before the page's own slot runs.
    connect(this, &QAbstractButton::clicked, this, [this] { s_lastPressed = this; });
}

// Shared by all buttons. Because it is a QPointer, it reads null once the recorded button is
// destroyed.
QPointer<CPngBtn> CPngBtn::s_lastPressed;
// True only while click() runs from keyPressEvent.
bool CPngBtn::s_keyboardClick = false;

CPngBtn* CPngBtn::LastPressed() { return s_lastPressed.data(); }

void CPngBtn::SetPictures(const QImage& normal, const QImage& hover, const QImage& pressed) {
    m_normal = normal;
    m_hover = hover;
    m_pressed = pressed;
    update();
}

void CPngBtn::SetHighlight(bool on) {
    if (m_highlightOn == on) return;
    m_highlightOn = on;
    update();
}

void CPngBtn::SetIcon(const QImage& icon, int offset) {
    m_icon = icon;
    m_iconOffset = offset;
    update();
}

void CPngBtn::SetText(const QString& text, int offset) {
    m_text = text;
    m_textOffset = offset;
    update();
}

void CPngBtn::SetTextColors(const QColor& normal, const QColor& hover, const QColor& pressed) {
    m_txtNormal = normal;
    m_txtHover = hover;
    m_txtPressed = pressed;
    update();
}

void CPngBtn::SetChecked(bool checked) {
    if (m_checked == checked) return;
    m_checked = checked;
    update();
    TellCheckedChanged(this);
}

// Auto follows the type: a Toggle reports Check and a PushButton reports Push.
CPngBtn::Role CPngBtn::GetRole() const {
    if (m_role != Role::Auto) return m_role;
    return m_type == Toggle ? Role::Check : Role::Push;
}

QString CPngBtn::SpokenName() const {
    if (!accessibleName().isEmpty()) return accessibleName();
    if (!m_text.isEmpty()) return m_text;
    return toolTip();
}

void CPngBtn::SetTooltip(const QString& text) { setToolTip(text); }

void CPngBtn::MakeShaped(const QImage& picture) {
    setMask(ShapeRegion(picture));
    m_shaped = true;
}

QSize CPngBtn::sizeHint() const { return m_normal.isNull() ? QSize(20, 20) : m_normal.size(); }

// The checked state wins over everything else: a disabled checked toggle shows Disabled, and any
// other checked button shows Pressed. For example, a disabled checked PushButton still looks
// Pressed. An unchecked PushButton held down shows Pressed, and hover comes before disabled.
CPngBtn::Look CPngBtn::CurrentLook() const {
    if (m_checked) {
        if (m_type == Toggle && !isEnabled()) return Look::Disabled;
        return Look::Pressed;
    }
    if (m_type == PushButton && isDown()) return Look::Pressed;
    if (m_hovering) return Look::Hover;
    if (!isEnabled()) return Look::Disabled;
    return m_highlightOn ? Look::Highlight : Look::Normal;
}

// The Disabled, Highlight and Normal looks all use the normal text colour.
QColor CPngBtn::CurrentTextColor() const {
    switch (CurrentLook()) {
    case Look::Pressed: return m_txtPressed;
    case Look::Hover: return m_txtHover;
    default: return m_txtNormal;
    }
}

// The shift applies only with press offset on: for an enabled checked toggle, or for an unchecked
// PushButton while it is held down.
bool CPngBtn::Shifted() const {
    if (!m_pressOffset) return false;
    if (m_checked && m_type == Toggle) return isEnabled();
    return m_type == PushButton && isDown() && !m_checked;
}

void CPngBtn::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The background piece is drawn first, so the transparent parts of the picture show the
    // parent's skin.
    if (!m_background.isNull()) p.drawImage(QPoint(0, 0), m_background);

    const Look look = CurrentLook();
    const QImage* picture = &m_normal;
    switch (look) {
    case Look::Pressed: picture = &m_pressed; break;
    case Look::Hover: picture = &m_hover; break;
    case Look::Disabled: picture = &m_disabled; break;
    case Look::Highlight: picture = &m_highlight; break;
    case Look::Normal: break;
    }
    const int shift = Shifted() ? 1 : 0;
    // Pictures are stretched to the normal picture's size, or to the widget's size when there is
    // none. A shift moves the picture 1 pixel left and down.
    const QSize size = m_normal.isNull() ? this->size() : m_normal.size();
    // A look whose picture was never set, such as Highlight without SetHighlightPicture, draws
    // nothing over the background.
    if (!picture->isNull()) p.drawImage(QRect(QPoint(-shift, shift), size), *picture);

    // Text and icon move while the button is held down with press offset on.
    const int held = (m_pressOffset && isDown()) ? 1 : 0;
    // The icon is drawn only for a PushButton and is centred vertically: a 16-pixel icon in a
    // 24-pixel button sits at y 4, or y 5 while held.
    if (m_type == PushButton && !m_icon.isNull())
        p.drawImage(QPoint(m_iconOffset - held, (height() - m_icon.height()) / 2 + held), m_icon);

    if (!m_text.isEmpty()) {
        // With no text rectangle set, the whole button is used, and the offset moves the left edge
        // to the right.
        QRect r = m_textRect.isNull() ? rect() : m_textRect;
        r.setLeft(r.left() + m_textOffset);
        r.translate(-held, held);
        int flags = m_textFormat;
        // A format of -1 means automatic: a single vertically centred line, centred horizontally
        // when the offset is below 1 and left-aligned otherwise.
        if (flags < 0) flags = Qt::AlignVCenter | Qt::TextSingleLine | (m_textOffset < 1 ? Qt::AlignHCenter : Qt::AlignLeft);
        p.setFont(font());
        p.setPen(CurrentTextColor());
        // Unless word wrap is on, text too wide for the rectangle is cut with an ellipsis at the
        // right.
        const QString shown = (flags & Qt::TextWordWrap) ? m_text : fontMetrics().elidedText(m_text, Qt::ElideRight, r.width());
        p.drawText(r, flags, shown);
    }
    if (hasFocus() && m_mark.Shown()) DrawFocusMark(p, rect());
    if (m_uiDebug) {
        p.setPen(DebugFrameColor());
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CPngBtn::mousePressEvent(QMouseEvent* e) {
    // The flip happens on the press, before QAbstractButton emits clicked on the release, so the
    // page's handler already reads the new Checked().
    if (e->button() == Qt::LeftButton && m_type == Toggle && m_autoToggle) {
        m_checked = !m_checked;
        update();
        TellCheckedChanged(this);
    }
    QAbstractButton::mousePressEvent(e);
}

void CPngBtn::mouseMoveEvent(QMouseEvent* e) {
    // Mouse tracking delivers moves without a held button. This restores hover when the pointer
    // moves inside while m_hovering is false, for example after the button was disabled and
    // enabled again under the pointer.
    if (!m_hovering && rect().contains(e->position().toPoint())) {
        m_hovering = true;
        update();
    }
    QAbstractButton::mouseMoveEvent(e);
}

void CPngBtn::enterEvent(QEnterEvent* e) {
    if (!m_hovering) {
        m_hovering = true;
        update();
    }
    QAbstractButton::enterEvent(e);
}

void CPngBtn::leaveEvent(QEvent* e) {
    if (m_hovering) {
        m_hovering = false;
        update();
    }
    QAbstractButton::leaveEvent(e);
}

void CPngBtn::changeEvent(QEvent* e) {
    // Hover comes before Disabled in CurrentLook(), so disabling must clear it, or a disabled
    // button under the pointer would keep looking hovered.
    if (e->type() == QEvent::EnabledChange && !isEnabled()) m_hovering = false;
    QAbstractButton::changeEvent(e);
}

void CPngBtn::keyPressEvent(QKeyEvent* e) {
    if (m_mark.KeyUsed()) update();
    if (IsPressKey(*e)) {
        e->accept();
        // The key is accepted even when repeating or disabled, so the parent never handles it as
        // well.
        if (e->isAutoRepeat() || !isEnabled()) return;
        if (m_type == Toggle && m_autoToggle) {
            m_checked = !m_checked;
            update();
            TellCheckedChanged(this);
        }
        // click() emits clicked synchronously, so ClickingByKeyboard() is true exactly for the
        // handlers that this click runs.
        s_keyboardClick = true;
        click();
        s_keyboardClick = false;
        return;
    }
    const Role role = GetRole();
    // Arrows move within the group only for the Radio and PageTab roles. When MoveAmongGroup
    // returns false, the key goes to the base class.
    if ((role == Role::Radio || role == Role::PageTab) && MoveAmongGroup(KeyStep(*e))) {
        e->accept();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void CPngBtn::keyReleaseEvent(QKeyEvent* e) {
    if (IsPressKey(*e)) {
        e->accept(); // pressed already, on the key's press
        return;
    }
    QAbstractButton::keyReleaseEvent(e);
}

// Collects the visible, enabled direct children of the parent that share this button's role,
// orders them with ReadingOrder, finds this button's position and steps it between the first and
// last positions.
bool CPngBtn::MoveAmongGroup(StepKey key) {
    if (key == StepKey::None || !parentWidget()) return false;
    std::vector<CPngBtn*> group;
    std::vector<PlacedBox> boxes;
    for (CPngBtn* b : parentWidget()->findChildren<CPngBtn*>(Qt::FindDirectChildrenOnly)) {
        if (b->GetRole() != GetRole() || !b->isVisible() || !b->isEnabled()) continue;
        group.push_back(b);
        boxes.push_back(PlacedBox{b->x(), b->y(), b->width(), b->height()});
    }
    const std::vector<int> order = ReadingOrder(boxes);
    int at = -1;
    for (size_t k = 0; k < order.size(); ++k)
        if (group[size_t(order[k])] == this) at = int(k);
    // A button that is not in the group, because it is hidden or disabled, leaves the key
    // unhandled.
    if (at < 0) return false;
    const int to = SteppedPosition(key, at, 0, int(order.size()) - 1);
    // Staying put at an end still returns true, so the key is consumed and nothing is clicked.
    if (to == at) return true;
    CPngBtn* next = group[size_t(order[size_t(to)])];
    // Focus moves with a keyboard reason, as Tab would, and click() then selects the button and
    // runs its handlers as a mouse press would.
    next->setFocus(Qt::TabFocusReason);
    next->click();
    return true;
}

void CPngBtn::focusInEvent(QFocusEvent* e) {
    m_mark.FocusIn(e->reason());
    update();
    QAbstractButton::focusInEvent(e);
}

void CPngBtn::focusOutEvent(QFocusEvent* e) {
    m_mark.FocusOut(e->reason());
    update();
    QAbstractButton::focusOutEvent(e);
}

// ---------------------------------------------------------------------------
// Factories
// ---------------------------------------------------------------------------

namespace {

// Holds the normal, hover and pressed pictures, in that order.
struct Pictures {
    QImage nr, ov, dn;
};

// Loads the three pictures; on the first with zero width shows the factory's
// box (when `factory` is given) and returns false.
bool LoadThree(const char* factory, const std::string& nr, const std::string& ov, const std::string& dn,
               Pictures& out) {
    // All three pictures are loaded first and then checked in order, and the first one with zero
    // width stops the load.
    const std::string paths[3] = {nr, ov, dn};
    QImage images[3];
    for (int i = 0; i < 3; ++i) images[i] = LoadSkinImage(paths[i]);
    for (int i = 0; i < 3; ++i) {
        if (images[i].width() == 0) {
            // A null factory name fails without showing anything, which is how
            // NewPngButtonFromPaths stays silent.
            if (factory) Dialogs().SystemBox(MissingImageText(factory, BareFileName(paths[i])), kWarrningCaption);
            return false;
        }
    }
    out = Pictures{images[0], images[1], images[2]};
    return true;
}

// A null or empty source keeps the whole pictures. Otherwise all three are cut to the same
// rectangle, so their sizes stay equal.
void Cut(Pictures& p, const QRect* source) {
    if (!source || source->isEmpty()) return;
    p.nr = p.nr.copy(*source);
    p.ov = p.ov.copy(*source);
    p.dn = p.dn.copy(*source);
}

// The normal picture also serves as the disabled picture, and the button takes its size after any
// cut. The tooltip is set only when the theme's btnTips is on.
CPngBtn* Make(QWidget* parent, const Pictures& p, const QPoint& pos, const QString& text) {
    auto* b = new CPngBtn(parent);
    b->SetPictures(p.nr, p.ov, p.dn);
    b->SetDisabledPicture(p.nr);
    const UiTheme& t = Theme();
    b->SetTextColors(t.btnTxtNr, t.btnTxtOv, t.btnTxtDn);
    b->SetUiDebug(t.uiDebug);
    b->setGeometry(QRect(pos, p.nr.size()));
    if (!text.isEmpty()) {
        b->SetText(text);
        if (t.btnTips) b->SetTooltip(text);
    }
    b->show();
    return b;
}

// A button of the skin's window pictures shows no text: a screen reader
// hears what it does.
// (A language file without the key still gives a name.)
void NameByPicture(CPngBtn* b, const std::string& normalPicture) {
    // Buttons that already have text are skipped, and the match uses the bare picture name as the
    // caller passed it, not the skin path.
    if (!b || !b->Text().isEmpty()) return;
    const auto name = [](const char* key, const char* fallback) {
        const std::string& text = Text(key);
        // An empty entry in the text table falls back to the English name.
        return QString::fromStdString(text.empty() ? fallback : text);
    };
    if (normalPicture == "exit_nr.png") b->setAccessibleName(name("tc_a11y_close", "Close"));
    else if (normalPicture == "min_nr.png") b->setAccessibleName(name("tc_a11y_minimize", "Minimise"));
}

// The piece that the background hands to the callback for `rect` becomes the button's background.
void SetPiece(CPngBtn* b, const SkinBackground& background, const QRect& rect) {
    background.Piece(rect, b, [b](const QImage& piece) { b->SetBackground(piece); });
}

} // namespace

// The NaviFolder tag selects this overload. The pictures are not cut and no accessible name is set
// from them.
CPngBtn* NewSmallPngButton(NaviFolder, QWidget* parent, const std::string& nr, const std::string& ov,
                           const std::string& dn, const QRect& rect, const SkinBackground& background, const QString& text) {
    Pictures p;
    if (!LoadThree("NewSmallPngButton", NaviSkinPath(nr), NaviSkinPath(ov), NaviSkinPath(dn), p)) return nullptr;
    CPngBtn* b = Make(parent, p, rect.topLeft(), text);
    b->SetType(CPngBtn::Toggle);
    SetPiece(b, background, rect);
    return b;
}

CPngBtn* NewSmallPngButton(QWidget* parent, const std::string& nr, const std::string& ov, const std::string& dn,
                           const QRect& rect, const SkinBackground& background, const QRect* source, const QString& text) {
    Pictures p;
    if (!LoadThree("NewSmallPngButton", SkinPath(nr), SkinPath(ov), SkinPath(dn), p)) return nullptr;
    Cut(p, source);
    CPngBtn* b = Make(parent, p, rect.topLeft(), text);
    // Receives nr, not the full skin path, so the window-picture names can match.
    NameByPicture(b, nr);
    SetPiece(b, background, rect);
    return b;
}

CPngBtn* NewSmallPngButton3(QWidget* parent, const std::string& nr, const std::string& ov, const std::string& dn,
                            const QPoint& pos, const SkinBackground& background, const QPoint* bgPoint, const QRect* source,
                            CPngBtn::Type type, const QString& text) {
    Pictures p;
    if (!LoadThree("NewSmallPngButton3", SkinPath(nr), SkinPath(ov), SkinPath(dn), p)) return nullptr;
    Cut(p, source);
    CPngBtn* b = Make(parent, p, pos, text);
    NameByPicture(b, nr);
    b->SetType(type);
    // With pos (10,20), a null bgPoint and a 32x32 picture, the piece is taken from
    // QRect(10,20,32,32).
    SetPiece(b, background, QRect(bgPoint ? *bgPoint : pos, p.nr.size()));
    return b;
}

CPngBtn* NewPngButtonFromPaths(QWidget* parent, const std::string& nrPath, const std::string& ovPath,
                               const std::string& dnPath, const QPoint& pos, const SkinBackground& background) {
    Pictures p;
    // Passing a null factory name means a missing picture shows no warning box.
    if (!LoadThree(nullptr, nrPath, ovPath, dnPath, p)) return nullptr;
    CPngBtn* b = Make(parent, p, pos, QString());
    b->SetType(CPngBtn::Toggle);
    SetPiece(b, background, QRect(pos, p.nr.size()));
    return b;
}

} // namespace vorla
