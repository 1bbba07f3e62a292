/*
 * Builds and runs the skinned message box in its five kinds from one class. The constructor loads
 * the face, lets a message or question grow to fit its text, then makes the controls for its kind.
 * OK and Cancel store the kind's result and end the modal loop. The static calls create a dialog
 * on the stack, run exec and read the result back. In the key capture kind, an event filter on the
 * dialog and on each control sends every key press and release to the KeyCapture object, which
 * builds the combination. CloseMessageWindows finds open boxes by their shared window title.
 */
#include "ui/dialogs/MsgDlg.h"

#include "app/TextTable.h"
#include "keys/KeyNames.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/input/KeyTranslation.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/PngBtn.h"

#include <QApplication>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace vorla {

namespace {

// Looks up a text-table entry; an empty entry falls back to the given Latin-1 text, so a missing
// translation still labels the control.
QString TextOr(const char* key, const char* fallback) {
    const std::string& t = Text(key);
    return t.empty() ? QString::fromLatin1(fallback) : QString::fromStdString(t);
}

// The modifier boxes, left to right, with their bits.
struct BoxSpec {
    const char* label;
    uint8_t bit;
};
// The array order is both the left-to-right order of the boxes and the index into m_boxes, so box
// i adds kBoxes[i].bit when it is ticked.
constexpr BoxSpec kBoxes[4] = {{"Shift", kBoxShift}, {"Ctrl", kBoxCtrl}, {"Alt", kBoxAlt}, {"Win", kBoxWin}};

// How the text is laid out: wrapped at words, lines kept.
constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
// Below the text: the buttons' row.
constexpr int kBelowText = 50;

// `picture` made taller by `extra` rows: the row at `at` repeated, the rows
// below it moved down (the frame's bottom edge and corners stay as drawn).
QImage Taller(const QImage& picture, int at, int extra) {
    // Example: a face 200 rows tall with at = 100 and extra = 30 gives 230 rows: rows 0..99 are
    // copied unchanged, row 100 fills rows 100..129, then rows 100..199 land in 130..229.
    const int w = picture.width(), h = picture.height();
    QImage out(w, h + extra, picture.format());
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Source mode copies the face's pixels, alpha included, instead of blending them over the
    // transparent fill, so see-through parts stay as drawn.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), picture, QRect(0, 0, w, at));
    for (int y = 0; y < extra; ++y) p.drawImage(QPoint(0, at + y), picture, QRect(0, at, w, 1));
    p.drawImage(QPoint(0, at + extra), picture, QRect(0, at, w, h - at));
    return out;
}

} // namespace

CMsgDlg::CMsgDlg(QWidget* owner, MsgKind kind, const QString& text, bool singleKey, bool modifierBoxes)
    : SkinnedDialog(owner), m_kind(kind), m_modifierBoxes(modifierBoxes),
      m_text(text) {
    // Every kind gets the same title, and CloseMessageWindows matches on it, so changing it here
    // stops the exit path from finding the box.
    setWindowTitle(kMsgTopWindowText);
    setObjectName(kMsgTopWindowText);
    setFont(UiFont());
    m_title = TextOr("tc_tips", "Tips");
    // A screen reader reads the caption the face shows and the message (the
    // window title stays the name other programs find the box by).
    setAccessibleName(m_title);
    setAccessibleDescription(text);
    // Only the capture kind owns a KeyCapture; the other methods test the kind or m_capture before
    // using it.
    if (kind == KindKeyCapture) m_capture = std::make_unique<vorla::KeyCapture>(singleKey, modifierBoxes);
    SetBackground(LoadSkinImage(SkinPath("msg_nr.png")));
    // Build reads width() and height() to place the buttons, so it runs after the face has grown;
    // without a background neither step runs and exec ends the dialog at once.
    if (Ready()) GrowToText();
    if (Ready()) Build();
}

CMsgDlg::~CMsgDlg() = default;

void CMsgDlg::GrowToText() {
    // The input kinds keep their edit under the prompt: only the boxes that
    // show a message grow.
    if (m_kind != KindMessage && m_kind != KindQuestion) return;
    const QRect r = TextRect();
    // The text's room runs from the top of the text rectangle down to kBelowText above the bottom.
    // Example: a message face 200 high with the text at top 98 leaves 200 - 98 - 50 = 52; a text
    // needing 80 gives extra = 28, and the repeated row is 98 + 26 = 124.
    const int room = height() - r.top() - kBelowText;
    // The 1 << 20 height leaves the measure practically unbounded, so the result is the full
    // wrapped height at the rectangle's width, using the flags paintEvent draws with.
    const int needed = QFontMetrics(font(), this).boundingRect(QRect(0, 0, r.width(), 1 << 20), kTextFlags, m_text).height();
    int extra = needed - room;
    if (extra <= 0) return;
    // Never taller than the screen.
    if (const QScreen* s = screen()) extra = qMin(extra, qMax(0, s->availableGeometry().height() - height()));
    if (extra <= 0) return;
    // The row repeated: in the middle of the text's room, where the face is plain.
    SetBackground(Taller(Background(), r.top() + room / 2, extra));
}

void CMsgDlg::Build() {
    const int w = width(), h = height();
    if (m_kind == KindMessage) m_icon = LoadSkinImage(SkinPath("msgico.png"));

    const UiTheme& t = Theme();
    // The close button sits 22 to 42 pixels in from the right edge of whatever width the face has,
    // and ends the box through OnCancel, as Escape does.
    m_close = NewSmallPngButton(this, "exit_nr.png", "exit_ov.png", "exit_ov.png", RectLTRB(w - 42, 10, w - 22, 32),
                                &Background());
    if (m_close) connect(m_close, &QAbstractButton::clicked, this, &CMsgDlg::OnCancel);

    const QRect right = RectLTRB(w - 129, h - 47, w - 99, h - 15);
    // A question puts OK on the left and Cancel in the right-hand place; every other kind has only
    // OK, in the right-hand place.
    const QRect okRect = m_kind == KindQuestion ? RectLTRB(w - 248, h - 47, w - 149, h - 15) : right;
    m_ok = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_ov.png", okRect, &Background(), nullptr,
                             TextOr("tc_ok", "OK"));
    if (m_ok) {
        m_ok->SetTextColors(t.msgBtnTxtNr, t.msgBtnTxtOv, t.msgBtnTxtDn);
        connect(m_ok, &QAbstractButton::clicked, this, &CMsgDlg::OnOk);
    }
    if (m_kind == KindQuestion) {
        m_cancel = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_ov.png", right, &Background(), nullptr,
                                     TextOr("tc_cancel", "Cancel"));
        if (m_cancel) {
            m_cancel->SetTextColors(t.msgBtnTxtNr, t.msgBtnTxtOv, t.msgBtnTxtDn);
            connect(m_cancel, &QAbstractButton::clicked, this, &CMsgDlg::OnCancel);
        }
    }

    if (m_kind == KindText || m_kind == KindNumber || m_kind == KindKeyCapture) {
        m_edit = new QLineEdit(this);
        m_edit->setGeometry((w - 400) / 2, 100, 400, 24);
        m_edit->setFont(DialogFont(16, 600));
        m_edit->setStyleSheet(EditStyleSheet());
        // 259 matches the left(259) in OnOk, so the stored text is never longer than the edit
        // accepts.
        m_edit->setMaxLength(259);
        m_edit->setAccessibleName(m_text); // the prompt above it
        // Digits only; OnOk's toInt gives 0 for an empty field and, as QString::toInt does, for a
        // number too large for int.
        if (m_kind == KindNumber) m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), m_edit));
        if (m_kind == KindKeyCapture) {
            // The field only shows what CaptureKey writes from the capture's Display; the filter
            // keeps typed keys from reaching it.
            m_edit->setReadOnly(true);
            m_edit->setContextMenuPolicy(Qt::NoContextMenu);
            m_edit->installEventFilter(this);
        }
        m_edit->setFocus();
    }
    if (m_kind == KindKeyCapture) {
        installEventFilter(this);
        // The filter goes on the dialog and on every child that exists now. The modifier boxes are
        // created afterwards, so each box installs the filter itself.
        for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    }
    if (m_kind == KindKeyCapture && m_edit && m_modifierBoxes) {
        // The boxes start 2 pixels in from the edit's left edge and 15 below its bottom, 67 pixels
        // apart, each resized to 17 by 17.
        const int left = m_edit->geometry().left() + 2, top = m_edit->geometry().bottom() + 1 + 15;
        for (int i = 0; i < 4; ++i) {
            const QPoint at(left + 67 * i, top);
            m_boxes[i] = NewPngButtonFromPaths(this, SkinPath("Check_nr.png"), SkinPath("Check_nr.png"),
                                               SkinPath("Check_dn.png"), at, &Background());
            if (m_boxes[i]) {
                m_boxes[i]->resize(17, 17);
                m_boxes[i]->SetAutoToggle(true);
                m_boxes[i]->setAccessibleName(QString::fromLatin1(kBoxes[i].label));
                m_boxes[i]->installEventFilter(this);
            }
        }
    }
}

int CMsgDlg::exec() {
    if (!Ready()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected; // no background: closed at once, as after Cancel
    }
    return QDialog::exec();
}

QRect CMsgDlg::TextRect() const {
    // Both GrowToText and paintEvent use this rectangle, so they agree on the text's room; the
    // message kind starts further right to leave space for the icon drawn at (45, 85).
    return m_kind == KindMessage ? RectLTRB(110, 98, 510, 118) : RectLTRB(65, 75, 465, 95);
}

void CMsgDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Ready()) p.drawImage(rect(), Background());
    p.setFont(font());
    p.setPen(Theme().txt);
    p.drawText(RectLTRB(12, 9, 112, 29), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
    if (m_kind == KindMessage && !m_icon.isNull()) p.drawImage(QPoint(45, 85), m_icon);
    // Wrapped; longer texts run on below the first line.
    const QRect r = TextRect();
    // This height is the same room GrowToText measured, so once the face has grown the whole
    // wrapped text fits.
    p.drawText(QRect(r.left(), r.top(), r.width(), height() - r.top() - kBelowText), kTextFlags, m_text);
    if (m_kind == KindKeyCapture && m_modifierBoxes) {
        for (int i = 0; i < 4; ++i) {
            if (!m_boxes[i]) continue;
            const QRect box = m_boxes[i]->geometry();
            // Each label starts 5 pixels right of its box and is 60 wide by 17 tall, centred on
            // the box's middle row.
            p.drawText(QRect(box.right() + 1 + 5, box.center().y() - 8, 60, 17),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromLatin1(kBoxes[i].label));
        }
    }
}

void CMsgDlg::OnOk() {
    switch (m_kind) {
    case KindNumber:
        m_numberResult = m_edit ? m_edit->text().toInt() : 0;
        break;
    case KindText:
        m_textResult = m_edit ? m_edit->text().left(259) : QString();
        // An empty text ends the dialog as rejected, so Input reports false instead of confirming
        // nothing.
        if (m_textResult.isEmpty()) {
            reject();
            return;
        }
        break;
    case KindKeyCapture: {
        uint8_t ticked = 0;
        for (int i = 0; i < 4; ++i)
            if (m_boxes[i] && m_boxes[i]->Checked()) ticked |= kBoxes[i].bit;
        // Ticked boxes count only when they are shown. Confirm's value becomes the capture result,
        // and KeyCapture treats 0 as not confirmed.
        m_captureResult = m_capture ? m_capture->Confirm(m_modifierBoxes ? ticked : 0) : 0;
        break;
    }
    default:
        break;
    }
    accept();
}

void CMsgDlg::OnCancel() {
    // Only the number result is cleared; the text and capture results keep whatever they held.
    m_numberResult = 0;
    reject();
}

void CMsgDlg::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    // In the capture kind the event filter takes every key before this handler, so these cases
    // serve the other kinds, and a capture box ends only through its buttons.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOk();
        return;
    case Qt::Key_Escape:
        OnCancel(); // closes without change
        return;
    default:
        SkinnedDialog::keyPressEvent(e); // Space and F1 are swallowed
    }
}

void CMsgDlg::CaptureKey(QKeyEvent* e) {
    if (e->isAutoRepeat() && e->type() == QEvent::KeyRelease) return; // a held key repeats its press only
    // Each press and release is converted and fed in arrival order; the edit then shows the
    // capture's current text.
    m_capture->Feed(CaptureKeyEvent(*e));
    if (m_edit) m_edit->setText(QString::fromStdString(m_capture->Display()));
}

bool CMsgDlg::eventFilter(QObject* watched, QEvent* e) {
    if (m_kind == KindKeyCapture && m_capture) {
        switch (e->type()) {
        case QEvent::ShortcutOverride:
            // Accepting ShortcutOverride stops any shortcut from firing, so Qt delivers the key as
            // an ordinary KeyPress, which the next case takes.
            e->accept(); // no shortcut may take a key from the capture
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Every key, Enter, Escape, Space, Tab and F1 included, goes to the capture.
            CaptureKey(static_cast<QKeyEvent*>(e));
            return true;
        default:
            break;
        }
    }
    // Other kinds, and non-key events in the capture kind, get QDialog's normal filtering.
    return QDialog::eventFilter(watched, e);
}


// ---------------------------------------------------------------------------

int CMsgDlg::Message(QWidget* owner, const QString& text) {
    CMsgDlg dlg(owner, KindMessage, text);
    // Returns exec's code, QDialog::Accepted or Rejected; without a background it is Rejected at
    // once.
    return dlg.exec();
}

bool CMsgDlg::Question(QWidget* owner, const QString& text) {
    CMsgDlg dlg(owner, KindQuestion, text);
    return dlg.exec() == QDialog::Accepted;
}

bool CMsgDlg::Input(QWidget* owner, const QString& prompt, QString& text) {
    CMsgDlg dlg(owner, KindText, prompt);
    // A cancel and an empty text both leave `text` untouched and return false.
    if (dlg.exec() != QDialog::Accepted || dlg.TextResult().isEmpty()) return false;
    text = dlg.TextResult();
    return true;
}

bool CMsgDlg::NumberInput(QWidget* owner, const QString& prompt, int& number) {
    CMsgDlg dlg(owner, KindNumber, prompt);
    const bool ok = dlg.exec() == QDialog::Accepted;
    // A cancelled dialog writes 0 into `number`.
    number = ok ? dlg.NumberResult() : 0;
    return ok;
}

bool CMsgDlg::KeyCapture(QWidget* owner, const QString& prompt, bool singleKey, bool modifierBoxes,
                         uint32_t& result) {
    CMsgDlg dlg(owner, KindKeyCapture, prompt, singleKey, modifierBoxes);
    if (dlg.exec() != QDialog::Accepted) return false;
    result = dlg.CaptureResult();
    // `result` is written on any OK, even when it is 0; in that case the call returns false.
    return result != 0;
}

void CloseMessageWindows() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QLatin1String(kMsgTopWindowText)) {
            // Rejecting a dialog ends its exec loop with Rejected, so callers of the static calls
            // see a cancel; any other top-level window with this title is simply closed.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        }
    }
}

} // namespace vorla
