/*
 * Renders one large sheet of the skin's pictures as drawn by the program's own controls: the
 * assembled main window with its button page, buttons in each state, toggles, sliders, lists, the
 * popup menu, dialogs and loose pictures. Each cell builds its controls on an off-screen Board and
 * sets a state by a synthetic hover, setDown, checking or disabling. The Board is then grabbed as
 * an image, and windows shaped by a picture are clipped to that picture's shape region. Sheet
 * gives each cell a place as it arrives, wrapping rows at its width, and draws the title, headings
 * and captions only in Render. Texts and layout fall back to built-in values when the loaded text
 * table or configuration is empty.
 */
#include "tools/skingallery/SkinGallery.h"

#include "app/TextTable.h"
#include "buttons/KeyCapture.h"
#include "config/AppConfig.h"
#include "config/SensorCfg.h"
#include "ui/dialogs/PickClrDlg.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/window/WindowShape.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngHSliderEx.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/StepBar.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/controls/TreeCtrlImageEx.h"
#include "ui/dialogs/MsgDlg.h"

#include <QApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include <functional>
#include <vector>

namespace vorla {

namespace {

// Colours of the sheet itself: the background, the caption grey, the heading white and the accent
// bar under the title.
const QColor kSheet(11, 12, 14);
const QColor kCaption(128, 136, 146);
const QColor kHeading(225, 229, 234);
const QColor kAccent(0, 157, 192);

// Returns the loaded text for the key, or the fallback when that text is empty, so the gallery is
// labelled even without a text table.
QString T(const char* key, const char* fallback) {
    const std::string& s = Text(key);
    return s.empty() ? QString::fromUtf8(fallback) : QString::fromStdString(s);
}

// A board: a widget painting a background picture (or a colour) that the
// controls of one gallery cell sit on, grabbed as an image afterwards.
class Board : public QWidget {
public:
    // Kept off screen so it can be shown and grabbed without a window on the display; the default
    // fill is what shows wherever the background picture is missing or transparent.
    Board(QSize size, QImage background = QImage(), QColor fill = QColor(26, 29, 33))
        : m_background(std::move(background)), m_fill(fill) {
        setAttribute(Qt::WA_DontShowOnScreen);
        resize(size);
    }
    // Callers keep the result in a local and pass its address to the button factories as the
    // picture the buttons are drawn on.
    QImage Background() const { return m_background; }
    // Called at the end of paintEvent, after the fill and the background, so the text and overlays
    // it draws land on top; it reads the controls at grab time, so states set earlier are
    // reflected.
    std::function<void(QPainter&)> paintExtra;

protected:
    // Fills first so transparent parts of the background show the fill colour; the background is
    // stretched to the whole board.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_fill);
        if (!m_background.isNull()) p.drawImage(rect(), m_background);
        if (paintExtra) paintExtra(p);
    }

private:
    QImage m_background;
    QColor m_fill;
};

// The default point (4,4) lies inside even the smallest buttons grabbed here.
void Hover(QWidget* w, QPoint at = QPoint(4, 4)) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

// All grabs are converted to premultiplied ARGB so every cell has one format when the sheet draws
// it.
QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// A grab of a window shaped by its picture, as the screen shows it.
QImage GrabShaped(QWidget& w, const QImage& shape) {
    // With a null shape the plain grab is returned; otherwise only the pixels inside
    // ShapeRegion(shape) are kept, and the rest stay transparent as on screen.
    const QImage img = Grab(w);
    if (shape.isNull()) return img;
    QImage out(img.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setClipRegion(ShapeRegion(shape));
    p.drawImage(0, 0, img);
    return out;
}

// The sheet: sections of captioned cells laid out in rows.
class Sheet {
public:
    explicit Sheet(int width) : m_width(width) {}

    // Ends the current row, leaves an 18-pixel gap above every heading but the first, and reserves
    // 40 pixels for the heading, or 58 with a note. For example, the first section at y 120 with a
    // note puts its cells from y 178.
    void Section(const QString& title, const QString& note = QString()) {
        NewRow();
        m_y += m_items.empty() ? 0 : 18;
        m_items.push_back(Item{QImage(), title, note, QPoint(kMargin, m_y), true});
        m_y += note.isEmpty() ? 40 : 58;
        m_x = kMargin;
        m_rowH = 0;
    }
    void Cell(const QImage& image, const QString& caption) {
        // Wraps only when the row already holds a cell, so an image wider than the sheet goes on a
        // row of its own instead of wrapping again and again.
        if (m_x > kMargin && m_x + image.width() > m_width - kMargin) NewRow();
        m_items.push_back(Item{image, caption, QString(), QPoint(m_x, m_y), false});
        // Moves on by the wider of the image and its caption plus the gap; the row's height allows
        // 26 pixels under the tallest image for its caption.
        m_x += std::max(image.width(), CaptionWidth(caption)) + kGap;
        m_rowH = std::max(m_rowH, image.height() + 26);
    }
    void NewRow() {
        // With an empty row (height 0) only x is reset, so repeated NewRow calls add no space.
        if (m_rowH) m_y += m_rowH + 12;
        m_x = kMargin;
        m_rowH = 0;
    }

    QImage Render() {
        // Closes the last row so that m_y includes its height before the image height is fixed at
        // m_y plus the margin.
        NewRow();
        QImage out(m_width, m_y + kMargin, QImage::Format_ARGB32_Premultiplied);
        out.fill(kSheet);
        QPainter p(&out);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Title block.
        QFont title = DialogFont(34, 700);
        p.setFont(title);
        p.setPen(kHeading);
        p.drawText(QRect(kMargin, 26, m_width, 40), Qt::AlignLeft | Qt::AlignVCenter, "Vorla default skin");
        p.setFont(DialogFont(18, 400));
        p.setPen(kCaption);
        p.drawText(QRect(kMargin, 66, m_width, 24), Qt::AlignLeft | Qt::AlignVCenter,
                   "Every control in each of its states, every page and dialog, drawn by the program's own controls "
                   "from skins/.");
        p.fillRect(QRect(kMargin, 98, 64, 3), kAccent);
        for (const Item& it : m_items) {
            if (it.heading) {
                p.setFont(DialogFont(24, 700));
                p.setPen(kHeading);
                p.drawText(QRect(it.at.x(), it.at.y(), m_width, 28), Qt::AlignLeft | Qt::AlignVCenter, it.caption);
                p.fillRect(QRect(it.at.x(), it.at.y() + 32, m_width - 2 * kMargin, 1), QColor(38, 42, 48));
                if (!it.note.isEmpty()) {
                    p.setFont(DialogFont(17, 400));
                    p.setPen(kCaption);
                    p.drawText(QRect(it.at.x(), it.at.y() + 36, m_width - 2 * kMargin, 20),
                               Qt::AlignLeft | Qt::AlignVCenter, it.note);
                }
                continue;
            }
            p.drawImage(it.at, it.image);
            p.setFont(DialogFont(16, 400));
            p.setPen(kCaption);
            // The caption box is at least 400 pixels wide; Cell has already reserved the caption's
            // measured width, so the text does not run into the next cell.
            p.drawText(QRect(it.at.x(), it.at.y() + it.image.height() + 4, std::max(it.image.width(), 400), 18),
                       Qt::AlignLeft | Qt::AlignVCenter, it.caption);
        }
        return out;
    }

    static constexpr int kMargin = 40;
    static constexpr int kGap = 28;

private:
    // A heading item carries the section title in caption, an optional note and no image; a cell
    // carries an image and its caption.
    struct Item {
        QImage image;
        QString caption, note;
        QPoint at;
        bool heading;
    };
    // Uses the same font as Render's captions, so the width Cell reserves matches what is drawn.
    static int CaptionWidth(const QString& caption) { return QFontMetrics(DialogFont(16, 400)).horizontalAdvance(caption); }

    int m_width;
    // Placement starts at y 120, below the title block that Render draws between y 26 and 101.
    int m_x = kMargin, m_y = 120, m_rowH = 0;
    std::vector<Item> m_items;
};

// A null image passes through; otherwise the size is scaled by k with the proportions kept, e.g.
// 912x500 at 0.5 gives 456x250.
QImage Scaled(const QImage& img, qreal k) {
    return img.isNull() ? img : img.scaled(img.size() * k, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage Skin(const char* name) { return LoadSkinImage(SkinPath(name)); }

// One button picture set in its states, on a page background.
enum class ButtonState { Normal, Hover, Pressed, Checked, Disabled };
// Gives the state's word for the captions; the empty string covers values outside the enum.
const char* StateName(ButtonState s) {
    switch (s) {
    case ButtonState::Normal: return "normal";
    case ButtonState::Hover: return "hover";
    case ButtonState::Pressed: return "pressed";
    case ButtonState::Checked: return "checked";
    case ButtonState::Disabled: return "disabled";
    }
    return "";
}

// The board is the button's size (the picture's, or source's when given) plus pad on each side,
// backed by the matching piece of page taken from (40,40). For example, a 100x28 source with pad 8
// gives a 116x44 board. When the factory fails, a null image is returned, which ButtonRow leaves
// off the sheet.
QImage ButtonCell(const std::string& nr, const std::string& ov, const std::string& dn, bool navi, ButtonState state,
                  const QString& text, const QImage& page, int pad = 8, const QRect* source = nullptr) {
    QImage probe = navi ? LoadSkinImage(NaviSkinPath(nr)) : Skin(nr.c_str());
    const QSize size = source ? source->size() : probe.size();
    Board board(size + QSize(2 * pad, 2 * pad), BackgroundPiece(page, QRect(QPoint(40, 40), size + QSize(2 * pad, 2 * pad))));
    const QImage bg = board.Background();
    CPngBtn* b = navi ? NewSmallPngButton(NaviFolder{}, &board, nr, ov, dn, QRect(pad, pad, size.width(), size.height()), &bg, text)
                      : NewSmallPngButton(&board, nr, ov, dn, QRect(pad, pad, size.width(), size.height()), &bg, source, text);
    if (!b) return QImage();
    switch (state) {
    case ButtonState::Hover: Hover(b); break;
    // setDown shows the pressed picture without a click; for Checked the button is first made a
    // toggle, so that SetChecked takes effect.
    case ButtonState::Pressed: b->setDown(true); break;
    case ButtonState::Checked:
        b->SetType(CPngBtn::Toggle);
        b->SetChecked(true);
        break;
    case ButtonState::Disabled: b->setEnabled(false); break;
    default: break;
    }
    return Grab(board);
}

void ButtonRow(Sheet& sheet, const char* label, const std::string& base, bool navi, const QString& text,
               const QImage& page, std::vector<ButtonState> states = {ButtonState::Normal, ButtonState::Hover,
                                                                        ButtonState::Pressed, ButtonState::Disabled},
               bool endRow = true) {
    for (ButtonState s : states) {
        // Picture naming: the pressed picture is _dn, except for profilebtn, exit and min, which
        // use _ov. profilebtn's hover picture is its _nr, and its pressed picture is its _dn. For
        // example, "exit" gives exit_nr, exit_ov and exit_ov, while "profilebtn" gives
        // profilebtn_nr, profilebtn_nr and profilebtn_dn.
        const std::string dn = base + (base == "profilebtn" || base == "exit" || base == "min" ? "_ov.png" : "_dn.png");
        const std::string ov = base == "profilebtn" ? base + "_nr.png" : base + "_ov.png";
        const std::string pressed = base == "profilebtn" ? base + "_dn.png" : dn;
        const QImage img = ButtonCell(base + "_nr.png", ov, pressed, navi, s, text, page);
        if (!img.isNull()) sheet.Cell(img, QString("%1 %2").arg(label, StateName(s)));
    }
    // Passing false lets the next ButtonRow continue on the same row, as exit and min do.
    if (endRow) sheet.NewRow();
}

// The board is 110 pixels wider than the picture for the label, and at least 20 plus 16 pixels
// tall. The label is drawn to the right of the button's geometry at grab time.
QImage ToggleCell(const char* base, ButtonState s, const QString& label, const QImage& page) {
    const QImage nr = Skin((std::string(base) + "_nr.png").c_str());
    Board board(QSize(nr.width() + 110, std::max(nr.height(), 20) + 16), BackgroundPiece(page, QRect(60, 60, 200, 60)));
    const QImage bg = board.Background();
    CPngBtn* b = NewSmallPngButton3(&board, std::string(base) + "_nr.png", std::string(base) + "_ov.png",
                                    std::string(base) + "_dn.png", QPoint(8, 8), &bg, nullptr, nullptr, CPngBtn::Toggle);
    if (!b) return QImage();
    if (s == ButtonState::Hover) Hover(b);
    if (s == ButtonState::Checked) b->SetChecked(true);
    if (s == ButtonState::Disabled) b->setEnabled(false);
    board.paintExtra = [label, b](QPainter& p) {
        p.setFont(UiFont());
        p.setPen(Theme().txt);
        p.drawText(QRect(b->geometry().right() + 9, b->y(), 100, b->height()), Qt::AlignLeft | Qt::AlignVCenter, label);
    };
    return Grab(board);
}

// The value label is drawn at grab time from the bar's Value, so it shows the position set here.
QImage StepSliderCell(int steps, int step, bool live, const QImage& page) {
    Board board(QSize(269 + 32, 18 + 40), BackgroundPiece(page, QRect(300, 200, 301, 58)));
    const QImage bg = board.Background();
    CPngSliderBar* bar = NewStepBar(&board, QPoint(16, 10), steps, 129, &bg);
    if (!bar) return QImage();
    bar->SetPosition(step, false);
    (void)live;
    board.paintExtra = [bar](QPainter& p) {
        p.setFont(UiFont());
        p.setPen(Theme().txt);
        p.drawText(QRect(bar->geometry().right() - 80, bar->geometry().bottom() + 6, 80, 20),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(bar->Value()));
    };
    return Grab(board);
}

// Eight DPI values from 400 to 6400 are spread over a 344-pixel bar, and both thumbs range over
// steps 0–7. When linked (xy false), the second thumb takes xStep too. The labels read each
// thumb's Value at grab time.
QImage DpiSliderCell(bool xy, int xStep, int yStep, const QImage& page) {
    Board board(QSize(344 + 110, 32 + 20), BackgroundPiece(page, QRect(110, 80, 454, 52)));
    const QImage bg = board.Background();
    CPngHSliderBarEx* bar = NewSmallPngHSliderBarEx(&board, QRect(10, 10, 344, 32), 131, &bg, 11, 0);
    if (!bar) return QImage();
    const int values[8] = {400, 800, 1200, 1600, 2400, 3200, 4800, 6400};
    const std::vector<int> ticks = EvenScalePositions(344, 20, 8);
    for (int n : {1, 2}) bar->Thumb(n)->SetRange(0, 7);
    bar->SetValues(values, 8);
    bar->SetScalePositions(ticks.data(), 8);
    bar->SetTicks(Skin("bar_dot.png"), 26);
    bar->SetIndependent(xy);
    bar->Thumb(1)->SetStep(xStep, false);
    bar->Thumb(2)->SetStep(xy ? yStep : xStep, false);
    board.paintExtra = [bar, xy](QPainter& p) {
        p.setFont(UiFont());
        p.setPen(Theme().txt);
        const int x = bar->geometry().right() + 12;
        if (xy) {
            p.drawText(QRect(x, 8, 90, 16), Qt::AlignLeft | Qt::AlignVCenter, QString("X %1").arg(bar->Thumb(1)->Value()));
            p.drawText(QRect(x, 28, 90, 16), Qt::AlignLeft | Qt::AlignVCenter, QString("Y %1").arg(bar->Thumb(2)->Value()));
        } else {
            p.drawText(QRect(x, 18, 90, 18), Qt::AlignLeft | Qt::AlignVCenter, QString::number(bar->Thumb(1)->Value()));
        }
    };
    return Grab(board);
}

QImage MacroTreeCell(const QImage& page) {
    const UiTheme& t = Theme();
    Board board(QSize(240, 260), BackgroundPiece(page, QRect(60, 60, 240, 260)));
    // The folder pictures come from the skin folder. Shooters is expanded before the hover, so the
    // rectangle of Snipers inside it is on the board when Hover aims at it.
    CTreeCtrlEx tree(&board, 261, nullptr, SkinPath("open.png"), SkinPath("close.png"), QRect(16, 16, 208, 228));
    tree.SetBackgroundColor(t.listBackground.rgba());
    tree.SetSelectionColor(QColor(t.listItem.red(), t.listItem.green(), t.listItem.blue(), 230).rgba());
    tree.SetHoverHighlight(true);
    tree.SetHoverColor(qRgba(255, 255, 255, 18));
    tree.SetTextColors(t.listTxtNr, t.listTxtDn);
    tree.SetFrameColor(t.macFrame);
    const TreeItem shooters = tree.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "Shooters", 0);
    const TreeItem reload = tree.InsertItem(shooters, NodeKind::Leaf, false, "", "Quick reload", 1);
    tree.InsertItem(shooters, NodeKind::Leaf, false, "", "Grenade cook and throw", 2);
    const TreeItem inner = tree.InsertItem(shooters, NodeKind::Folder, false, "", "Snipers", 0);
    tree.InsertItem(inner, NodeKind::Leaf, false, "", "Hold breath", 3);
    tree.Model().SetExpanded(shooters, true);
    tree.InsertItem(kTreeRoot, NodeKind::Folder, false, "", "Office", 0);
    tree.InsertItem(kTreeRoot, NodeKind::Leaf, false, "", "Copy and paste", 4);
    tree.InsertItem(kTreeRoot, NodeKind::Leaf, false, "", "Screenshot region", 5);
    tree.SelectItem(reload);
    Hover(tree.viewport(), tree.TextRect(inner).topLeft() + QPoint(20, 10));
    return Grab(board);
}

QImage EventListCell(const QImage& page) {
    const UiTheme& t = Theme();
    Board board(QSize(200, 260), BackgroundPiece(page, QRect(330, 60, 200, 260)));
    CTreeCtrlEx list(&board, 262, nullptr, "", "", QRect(16, 16, 168, 228));
    list.SetBackgroundColor(t.listBackground.rgba());
    list.SetSelectionColor(QColor(t.listItem.red(), t.listItem.green(), t.listItem.blue(), 230).rgba());
    list.SetTextColors(t.listTxtNr, t.listTxtDn);
    list.SetFrameColor(t.macFrame);
    // Each row points at one of these three picture paths, which stay alive for the whole
    // function.
    const std::string dn = SkinPath("DN_N.png"), up = SkinPath("UP_N.png"), tm = SkinPath("TM_N.png");
    struct Row {
        const std::string* pic;
        const char* text;
    } rows[] = {{&dn, "L_Ctrl"}, {&tm, "35 ms"}, {&dn, "C"}, {&tm, "60 ms"}, {&up, "C"},
                {&up, "L_Ctrl"}, {&tm, "120 ms"}, {&dn, "Left click"}, {&up, "Left click"}};
    TreeItem third = kTreeNone;
    for (const Row& r : rows) {
        const TreeItem it = list.AppendLeaf(r.text, *r.pic, 0);
        // Remembers the first "C" row (index 2), which is then selected.
        if (third == kTreeNone && std::string(r.text) == "C") third = it;
    }
    list.SelectItem(third);
    return Grab(board);
}

// Drawn on its own dark fill instead of a page piece. The list has four gun pictures, each with
// its -ov picture; the second row is selected and the third hovered.
QImage GunListCell() {
    Board board(QSize(190, 300), QImage(), QColor(13, 15, 18));
    CTreeCtrlImageEx guns(&board, 17, nullptr, "", "", QRect(16, 16, 158, 268));
    guns.SetItemHeight(62);
    guns.SetBackgroundColor(qRgb(13, 15, 18));
    guns.SetSelectionColor(qRgb(0, 157, 192));
    guns.SetHoverHighlight(true);
    guns.SetHoverColor(qRgb(66, 72, 81));
    guns.SetFrameColor(Qt::black);
    guns.SetScaling(CTreeCtrlImageEx::Scaling::None);
    const char* names[] = {"gun-m4", "gun-akm", "gun-m16", "gun-p9"};
    TreeItem second = kTreeNone, third = kTreeNone;
    for (int i = 0; i < 4; ++i) {
        const TreeItem it = guns.InsertPictureItem(kTreeRoot, ChijiSkinPath(std::string(names[i]) + ".png"),
                                                   ChijiSkinPath(std::string(names[i]) + "-ov.png"), uint32_t(i));
        if (i == 1) second = it;
        if (i == 2) third = it;
    }
    guns.SelectItem(second);
    Hover(guns.viewport(), guns.ItemRect(third).center());
    return Grab(board);
}

QImage MenuCell() {
    const UiTheme& t = Theme();
    Board owner(QSize(10, 10));
    // The two entries whose first field is 3 rather than kMenuTopLevel name the entry whose id is
    // 3.
    const MenuExItem items[] = {{kMenuTopLevel, 1, "Left click"}, {kMenuTopLevel, 2, "Right click"},
                                {kMenuTopLevel, 3, "Keyboard key or combination"}, {kMenuTopLevel, 4, "Media"},
                                {kMenuTopLevel, 5, "DPI switch"}, {3, 10, "Play / Pause"}, {3, 11, "Volume up"},
                                {kMenuTopLevel, 6, "Macro"}, {kMenuTopLevel, 7, "Disabled"}};
    CreateMenuEx(nullptr, 20, 190, QPoint(0, 0), t.menuTxtNr, t.menuTxtOv, t.menuTxtDn, MenuImagePaths(), 0,
                 t.menuBackground, items, 9);
    // OpenMenuEx gives the open popup or null; the menu is destroyed after the grab so the next
    // cell starts with none open.
    QWidget* popup = OpenMenuEx();
    if (!popup) return QImage();
    Hover(popup, QPoint(20, 50));
    QImage menu = Grab(*popup);
    DestroyMenuEx();
    return menu;
}

// The dialog is kept off screen and clipped to the given picture's shape, msg_nr.png unless
// stated.
QImage DialogCell(QWidget& dlg, const char* picture = "msg_nr.png") {
    dlg.setAttribute(Qt::WA_DontShowOnScreen);
    return GrabShaped(dlg, Skin(picture));
}

QImage ProgressCell(int percent) {
    const QImage nr = Skin("progress_nr.png"), ov = Skin("progress_ov.png");
    if (nr.isNull()) return nr;
    Board board(nr.size(), nr);
    // Maps the percentage onto the bar from x 45 to x 486: 62 % gives 62 × 441 / 100 = 273, plus
    // 45, so 318. Only that left part of progress_ov.png is drawn.
    const int x = percent * (486 - 45) / 100 + 45;
    board.paintExtra = [ov, x](QPainter& p) {
        if (!ov.isNull()) p.drawImage(QRect(0, 0, x, ov.height()), ov, QRect(0, 0, x, ov.height()));
        p.setFont(UiFont());
        p.setPen(Qt::white);
        p.drawText(QRect(15, 12, 440, 20), Qt::AlignLeft | Qt::AlignVCenter, T("tc_msg12", "Applying the settings..."));
    };
    return GrabShaped(board, nr); // the window's corners are cut by the picture's transparency
}

// Pixels of exactly the key colour become fully transparent. The three texts are then centred in
// bands at y 28, 68 and 128 over the picture's width.
QImage NotifyCell(const QString& title, const QString& value, const QString& caption) {
    const QImage pic = Skin("notify.png");
    if (pic.isNull()) return pic;
    QImage out = pic.copy();
    // The key colour is cut away by the window.
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if (qRed(line[x]) == 0x22 && qGreen(line[x]) == 0x20 && qBlue(line[x]) == 0x20) line[x] = 0;
    }
    QPainter p(&out);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor cyan(0, 157, 192);
    p.setPen(cyan);
    QFont small = DialogFont(30, 800), big = DialogFont(48, 800);
    p.setFont(small);
    p.drawText(QRect(0, 28, out.width(), 34), Qt::AlignCenter, title);
    p.setFont(big);
    p.drawText(QRect(0, 68, out.width(), 54), Qt::AlignCenter, value);
    p.setFont(small);
    p.drawText(QRect(0, 128, out.width(), 34), Qt::AlignCenter, caption);
    return out;
}

// The places the main window and the button page give their controls: the
// loaded configuration's, else the defaults of the layout keys.
struct GalleryLayout {
    // Built-in places, used when no configuration is loaded.
    QRect navi[4] = {RectLTRB(42, 51, 162, 81), RectLTRB(191, 51, 313, 81), RectLTRB(672, 51, 802, 81),
                     RectLTRB(829, 51, 948, 81)};
    QRect subDlg = RectLTRB(38, 92, 950, 592);
    QPoint ptMin{890, 11}, ptApply{716, 646}, ptKey{90, 0}, ptMark{337, 65};
    QPoint keyBar[4] = {QPoint(608, 100), QPoint(608, 210), QPoint(608, 320), QPoint(608, 420)};
    int keyTop = 116, keyRowH = 13, keyCount = 8;
    QRect wheelMark{110, 44, 20, 62};

    GalleryLayout() {
        const AppConfig& c = Config();
        // A sub-dialog width of zero or less is taken as nothing loaded, and every default is
        // kept.
        if (c.rcSubDlg.Width() <= 0) return; // nothing loaded
        auto rect = [](const Rect& r) { return RectLTRB(r.left, r.top, r.right, r.bottom); };
        for (int i = 0; i < 4; ++i) navi[i] = rect(c.rcNaviBtn[i]);
        subDlg = rect(c.rcSubDlg);
        ptMin = QPoint(c.ptMin.x, c.ptMin.y);
        ptApply = QPoint(c.ptApply.x, c.ptApply.y);
        ptKey = QPoint(c.ptKey.x, c.ptKey.y);
        ptMark = QPoint(c.ptMark.x, c.ptMark.y);
        for (int i = 0; i < 4; ++i) keyBar[i] = QPoint(c.ptKeyBar[i].x, c.ptKeyBar[i].y);
        if (const SensorCfg* s = pSensorCfg()) {
            // The top of the key rows is ptKey.y when that is non-zero, otherwise the sensor's
            // value. The key count is capped at 8, the number of labels MainWindowCell has.
            keyTop = c.ptKey.y ? c.ptKey.y : s->nKeyTop;
            keyRowH = s->nKeyRowH;
            keyCount = std::min(8, int(s->nKeyCount));
            if (s->Marks[2].Width() > 0) wheelMark = rect(s->Marks[2]);
        }
    }
};

// The main window with its own controls at the layout places and the button
// page shown, as the program will put them together.
QImage MainWindowCell() {
    const GalleryLayout L;
    const QImage main = Skin("main_nr.png");
    if (main.isNull()) return main;
    // A transparent fill keeps the picture's transparent corners clear before the shape cuts them.
    Board board(main.size(), main, Qt::transparent);
    const QImage bg = board.Background();
    const char* pages[4] = {"Buttons", "Macros", "Performance", "Support"};
    const char* keys[4] = {"tc_page1", "tc_page2", "tc_page3", "tc_page4"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "navi_btn" + std::to_string(i + 1);
        CPngBtn* b = NewSmallPngButton(NaviFolder{}, &board, n + "_nr.png", n + "_ov.png", n + "_dn.png", L.navi[i], &bg,
                                       T(keys[i], pages[i]));
        // The first page button is checked and the third hovered.
        if (b && i == 0) b->SetChecked(true);
        if (b && i == 2) Hover(b);
    }
    NewSmallPngButton(&board, "min_nr.png", "min_ov.png", "min_ov.png", QRect(L.ptMin, QSize(22, 22)), &bg);
    NewSmallPngButton(&board, "exit_nr.png", "exit_ov.png", "exit_ov.png", QRect(L.ptMin + QPoint(27, 0), QSize(22, 22)),
                      &bg);
    const char* bottom[3][2] = {{"tc_restore", "Restore"}, {"tc_apply", "Apply"}, {"tc_cancel", "Cancel"}};
    // The three buttons sit 130 pixels apart around ptApply: with x 716 they are at 586 (Restore),
    // 716 (Apply) and 846 (Cancel).
    for (int i = 0; i < 3; ++i)
        NewSmallPngButton(&board, "apply_nr.png", "apply_ov.png", "apply_dn.png",
                          QRect(L.ptApply + QPoint(130 * (i - 1), 0), QSize(120, 32)), &bg,
                          nullptr, T(bottom[i][0], bottom[i][1]));
    for (int i = 0; i < 5; ++i) {
        // Five profile buttons 106 pixels apart from the page area's left edge, on the Apply
        // buttons' line.
        CPngBtn* b = NewSmallPngButton(&board, "profilebtn_nr.png", "profilebtn_nr.png", "profilebtn_dn.png",
                                       QRect(L.subDlg.left() + 106 * i, L.ptApply.y(), 100, 30), &bg, nullptr,
                                       QString("Profile %1").arg(i + 1));
        if (b && i == 0) b->SetChecked(true);
    }

    // The button page inside the page area.
    const QRect area = L.subDlg;
    // Made a child of the main board, which owns it and deletes it with itself; it is grabbed as
    // part of the main board.
    auto* page = new Board(area.size(), Skin("key_nr.png"));
    page->setParent(&board);
    page->move(area.topLeft());
    const QImage pageBg = page->Background();
    const char* labels[8] = {"Left click", "Right click", "Middle click", "Forward", "Back", "DPI up", "DPI down", "Fire key"};
    std::vector<CPngBtn*> plates;
    // Each key row is keyRowH + 30 apart: with the defaults 13 and 116, key 2 starts at 116 + 43 ×
    // 2 = 202.
    const int pitch = L.keyRowH + 30;
    for (int k = 0; k < L.keyCount; ++k) {
        const QRect r(L.ptKey.x(), L.keyTop + pitch * k, 134, 30);
        CPngBtn* b = NewSmallPngButton(page, "button_nr.png", "button_ov.png", "button_dn.png", r, &pageBg, nullptr,
                                       labels[k]);
        if (b && k == 2) Hover(b);
        plates.push_back(b);
    }
    const QImage mouseNr = Skin("mouse_nr.png"), mouseDn = Skin("mouse_dn.png");
    const QRect wheel = L.wheelMark; // lit while its key button is hovered
    const QPoint* keyBars = L.keyBar;
    const char* barTitles[4] = {"Pointer speed", "Scroll lines", "Double-click speed", "Report rate"};
    const int barSteps[4] = {11, 10, 10, 4}, barStep[4] = {6, 3, 5, 4};
    std::vector<CPngSliderBar*> bars;
    for (int i = 0; i < 4; ++i) {
        CPngSliderBar* bar = NewStepBar(page, keyBars[i], barSteps[i], 128 + i, &pageBg);
        // A bar whose factory fails is left out, so bars holds only the bars created, and painting
        // goes by position in bars.
        if (!bar) continue;
        bar->SetPosition(barStep[i], false);
        bars.push_back(bar);
    }
    // The two check boxes sit 28 pixels below the anchors of the first two bars, 5 pixels in.
    const QPoint check1At = keyBars[0] + QPoint(5, 18 + 10), check2At = keyBars[1] + QPoint(5, 18 + 10);
    CPngBtn* check1 = NewSmallPngButton3(page, "check_nr.png", "check_ov.png", "check_dn.png", check1At, &pageBg,
                                         nullptr, nullptr, CPngBtn::Toggle);
    if (check1) check1->SetChecked(true);
    NewSmallPngButton3(page, "check_nr.png", "check_ov.png", "check_dn.png", check2At, &pageBg, nullptr, nullptr,
                       CPngBtn::Toggle);
    const char* modes[3] = {"Mode 1", "Mode 2", "Mode 3"};
    for (int m = 0; m < 3; ++m) {
        // Three radios 85 pixels apart, 46 pixels above the first key row and starting 52 pixels
        // left of the key buttons; their labels are drawn 23 pixels to the right.
        const QPoint at(L.ptKey.x() - 52 + 85 * m, L.keyTop - 46);
        CPngBtn* r = NewSmallPngButton3(page, "radio_nr.png", "radio_ov.png", "radio_dn.png", at,
                                        &pageBg, nullptr, nullptr, CPngBtn::Toggle);
        if (r && m == 0) r->SetChecked(true);
    }
    page->paintExtra = [=](QPainter& p) {
        const UiTheme& t = Theme();
        p.setRenderHint(QPainter::Antialiasing);
        // Group frames in Line_clr with the title gaps.
        p.setPen(QColor(52, 54, 62));
        // Two group frames 445 pixels tall from y 35: the left from x 10 to 530, the right from
        // 538 to 902. Each top edge has a gap from x0 + 20 to x0 + 120 where the group title is
        // drawn.
        for (int x0 : {10, 912 - 374}) {
            const int x1 = x0 == 10 ? 530 : 912 - 10, y = 35;
            p.drawLine(x0, y, x0, y + 445);
            p.drawLine(x0, y + 445, x1, y + 445);
            p.drawLine(x1, y + 445, x1, y);
            p.drawLine(x0, y, x0 + 20, y);
            p.drawLine(x0 + 120, y, x1, y);
        }
        p.setFont(UiFont());
        p.setPen(t.txt);
        p.drawText(RectLTRB(33, 25, 133, 45), Qt::AlignCenter, "Buttons");
        p.drawText(RectLTRB(558, 25, 658, 45), Qt::AlignCenter, "Windows");
        for (int m = 0; m < 3; ++m)
            p.drawText(QRect(L.ptKey.x() - 52 + 85 * m + 23, L.keyTop - 46, 62, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       modes[m]);
        for (int k = 0; k < L.keyCount; ++k) {
            const QImage num = LoadSkinImage(SkinPath("number" + std::to_string(k + 1) + ".png"));
            p.drawImage(QPoint(L.ptKey.x() - 40, L.keyTop + pitch * k + 3), num);
        }
        p.drawImage(L.ptMark, mouseNr);
        // Only the wheel's rectangle of mouse_dn.png is drawn over mouse_nr.png, so just the wheel
        // looks lit.
        p.drawImage(L.ptMark + wheel.topLeft(), mouseDn, wheel);
        for (size_t i = 0; i < bars.size(); ++i) {
            const QRect r = bars[i]->geometry();
            p.drawText(QRect(r.left(), r.top() - 28, 220, 20), Qt::AlignLeft | Qt::AlignVCenter, barTitles[i]);
            // The fourth bar shows a fixed "1000 Hz" and the third no number, since Slow and Fast
            // are drawn under it; the others show their position.
            const QString value = i == 3 ? QString("1000 Hz") : i == 2 ? QString() : QString::number(bars[i]->Value());
            p.drawText(QRect(r.right() - 80, r.bottom() + 5, 75, 20), Qt::AlignRight | Qt::AlignVCenter, value);
        }
        p.drawText(QRect(check1At + QPoint(23, 0), QSize(200, 17)), Qt::AlignLeft | Qt::AlignVCenter,
                   "Enhance pointer precision");
        if (bars.size() > 2) {
            const QRect r = bars[2]->geometry();
            p.drawText(QRect(r.left() + 3, r.bottom() + 4, 67, 18), Qt::AlignLeft | Qt::AlignVCenter, "Slow");
            p.drawText(QRect(r.right() - 70, r.bottom() + 4, 67, 18), Qt::AlignRight | Qt::AlignVCenter, "Fast");
        }
        p.drawText(QRect(check2At + QPoint(23, 0), QSize(200, 17)), Qt::AlignLeft | Qt::AlignVCenter, "One page per notch");
    };
    board.paintExtra = [](QPainter& p) {
        p.setFont(UiFont());
        p.setPen(Theme().txt);
        p.drawText(RectLTRB(38, 600, 300, 634), Qt::AlignLeft | Qt::AlignVCenter, T("tc_profile", "Profile"));
    };
    return GrabShaped(board, main);
}

} // namespace

QImage RenderSkinGallery() {
    // Everything is laid out on a sheet 2000 pixels wide; bk_nr.png is the page that button and
    // slider cells cut their backgrounds from.
    Sheet sheet(2000);
    const QImage page = Skin("bk_nr.png");

    sheet.Section("Main window", "main_nr.png with its own controls at the places of the layout keys; the button page is shown.");
    sheet.Cell(MainWindowCell(), "main_nr.png, navi/, min, exit, apply, profilebtn; key_nr.png, mouse_nr/_dn.png, button, number, bar2, slider, check, radio");

    sheet.Section("Pages", "The four page backgrounds (912 x 500), at half size.");
    for (const char* name : {"key_nr.png", "macro_nr.png", "bk_nr.png", "Support_nr.png"}) sheet.Cell(Scaled(Skin(name), 0.5), name);
    sheet.Cell(Scaled(Skin("main_ov.png"), 0.25), "main_ov.png (quarter size)");

    sheet.Section("Buttons", "Image buttons in every state, with the theme's button text colours.");
    ButtonRow(sheet, "btn", "btn", false, "OK", page);
    ButtonRow(sheet, "apply", "apply", false, "Apply", page);
    ButtonRow(sheet, "button", "button", false, "Left click", page);
    ButtonRow(sheet, "profilebtn", "profilebtn", false, "Profile 1", page,
              {ButtonState::Normal, ButtonState::Checked});
    for (bool recording : {false, true}) {
        // The recording look is the pressed state with the Stop text.
        QImage img = ButtonCell("recbtn_nr.png", "recbtn_nr.png", "recbtn_dn.png", false,
                                recording ? ButtonState::Pressed : ButtonState::Normal,
                                recording ? T("tc_macro_stop", "Stop") : T("tc_macro_start", "Record"), page);
        sheet.Cell(img, recording ? "recbtn recording" : "recbtn normal");
    }
    for (ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed}) {
        // macbtn's picture is split into two 100x28 halves, and each half is shown as its own
        // button.
        const QRect left(0, 0, 100, 28), right(100, 0, 100, 28);
        sheet.Cell(ButtonCell("macbtn_nr.png", "macbtn_ov.png", "macbtn_dn.png", false, s, "New", page, 8, &left),
                   QString("macbtn left %1").arg(StateName(s)));
        sheet.Cell(ButtonCell("macbtn_nr.png", "macbtn_ov.png", "macbtn_dn.png", false, s, "Delete", page, 8, &right),
                   QString("macbtn right %1").arg(StateName(s)));
    }
    sheet.NewRow();
    for (ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed}) {
        Board board(QSize(116, 43), BackgroundPiece(page, QRect(40, 40, 116, 43)));
        const QImage bg = board.Background();
        CPngBtn* b = NewSmallPngButton3(&board, "combo_nr.png", "combo_ov.png", "combo_dn.png", QPoint(8, 8), &bg);
        // Stops the combo row at the first failed factory call.
        if (!b) break;
        b->SetText("85%", 10); // the text area of rcComboText: 0, 0, 80, 27
        b->SetTextRect(QRect(0, 0, 80, 27));
        if (s == ButtonState::Hover) Hover(b);
        if (s == ButtonState::Pressed) b->setDown(true);
        sheet.Cell(Grab(board), QString("combo %1").arg(StateName(s)));
    }
    sheet.NewRow();
    // Exit and min share one row, because this call does not end it.
    ButtonRow(sheet, "exit", "exit", false, "", page, {ButtonState::Normal, ButtonState::Hover}, false);
    ButtonRow(sheet, "min", "min", false, "", page, {ButtonState::Normal, ButtonState::Hover});
    const char* pages[4] = {"Buttons", "Macros", "Performance", "Support"};
    for (int i = 0; i < 4; ++i) {
        const std::string n = "navi_btn" + std::to_string(i + 1);
        const QImage main = Skin("main_nr.png");
        for (ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Checked}) {
            QImage img = ButtonCell(n + "_nr.png", n + "_ov.png", n + "_dn.png", true, s, pages[i],
                                    main.copy(QRect(0, 44, 988, 44)).scaled(988, 400), 8);
            sheet.Cell(img, QString("navi %1 %2").arg(i + 1).arg(StateName(s)));
        }
    }
    sheet.NewRow();

    sheet.Section("Toggles", "Radio buttons and check boxes.");
    for (ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Checked, ButtonState::Disabled})
        sheet.Cell(ToggleCell("radio", s, "Mode 1", page), QString("radio %1").arg(StateName(s)));
    for (ButtonState s : {ButtonState::Normal, ButtonState::Hover, ButtonState::Checked, ButtonState::Disabled})
        sheet.Cell(ToggleCell("check", s, "Enabled", page), QString("check %1").arg(StateName(s)));

    sheet.Section("Sliders", "Step sliders (bar2, bar2_ov, slider, bar_dot) and DPI sliders (dpi-bar, dpi-bar-ov, slider1, slider2).");
    sheet.Cell(StepSliderCell(10, 1, false, page), "step slider at the first step");
    sheet.Cell(StepSliderCell(10, 6, false, page), "step slider at step 6");
    sheet.Cell(StepSliderCell(4, 4, false, page), "4 steps, at the last");
    sheet.NewRow();
    sheet.Cell(DpiSliderCell(false, 3, 3, page), "DPI slider, X and Y linked");
    sheet.Cell(DpiSliderCell(true, 5, 2, page), "DPI slider, separate X and Y");

    sheet.Section("Lists and menu", "Skinned trees with folder pictures, the event list pictures, the gun list and the popup menu.");
    sheet.Cell(MacroTreeCell(page), "macro tree: open.png, close.png, selection, hover");
    sheet.Cell(EventListCell(page), "event list: DN_N, TM_N, UP_N");
    sheet.Cell(GunListCell(), "gun list: chiji/gun-*.png, -ov when selected or hovered");
    sheet.Cell(MenuCell(), "popup menu: menu_nr/_ov.bmp, menusub_nr/_ov.bmp");

    sheet.Section("Dialogs", "The message box kinds, the colour picker, the progress dialog, the popup and the splash picture.");
    {
        CMsgDlg message(nullptr, CMsgDlg::KindMessage, "The mouse was not found. Plug it in and try again.");
        sheet.Cell(DialogCell(message), "message (msg_nr.png, msgico.png)");
        CMsgDlg question(nullptr, CMsgDlg::KindQuestion, "Restore the default settings of this profile?");
        Hover(question.OkButton());
        sheet.Cell(DialogCell(question), "question, OK hovered");
        sheet.NewRow();
        CMsgDlg capture(nullptr, CMsgDlg::KindKeyCapture, "Press the keys of the combination.", false, true);
        // The shared capture state is reset before the synthetic key presses and again after them,
        // so the presses do not carry over into later captures.
        KeyCapture::ResetSharedState();
        for (auto [code, sym] : {std::pair<uint32_t, uint32_t>{37, 0xFFE3}, {50, 0xFFE1}, {39, 's'}}) {
            // Key presses carry native scan codes and key symbols with no Qt key, so the capture
            // sees them as if they came from the platform.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, code, sym, 0);
            QCoreApplication::sendEvent(capture.Edit(), &press);
        }
        if (capture.ModifierBox(1)) capture.ModifierBox(1)->SetChecked(true);
        KeyCapture::ResetSharedState();
        sheet.Cell(DialogCell(capture), "key capture with modifier boxes (check_nr/_dn)");
        CMsgDlg text(nullptr, CMsgDlg::KindText, "New name of the profile:");
        text.Edit()->setText("Tournament");
        sheet.Cell(DialogCell(text), "text input");
        sheet.NewRow();
        CPickClrDlg picker(nullptr);
        // Kept off screen before the title and palette are set, as DialogCell does for the others.
        picker.setAttribute(Qt::WA_DontShowOnScreen);
        picker.SetTitle(T("tc_tips", "Tips"));
        picker.OnPaletteButton(3);
        sheet.Cell(DialogCell(picker), "colour picker, cyan selected");
        sheet.Cell(ProgressCell(62), "progress_nr.png with progress_ov.png at 62 %");
    }
    sheet.NewRow();
    sheet.Cell(NotifyCell("DPI", "1600", "Level 3"), "notify.png with the popup texts");
    sheet.Cell(NotifyCell("Mode", "2", "Report rate"), "notify.png");
    sheet.Cell(Skin("welcome.png"), "welcome.png");
    sheet.Cell(Scaled(Skin("msg2_nr.png"), 0.5), "msg2_nr.png (half)");
    sheet.Cell(Scaled(LoadSkinImage(ChijiSkinPath("chiji_nr.png")), 0.4), "chiji/chiji_nr.png (0.4), cut along green");

    sheet.Section("Pictures", "The mouse picture in both looks, key numbers, icons and marks.");
    sheet.Cell(Skin("mouse_nr.png"), "mouse_nr.png");
    sheet.Cell(Skin("mouse_dn.png"), "mouse_dn.png");
    {
        // A strip of ten 30-pixel slots, 24 pixels tall; number i goes at x (i − 1) × 30.
        QImage numbers(10 * 30, 24, QImage::Format_ARGB32_Premultiplied);
        numbers.fill(Qt::transparent);
        QPainter p(&numbers);
        for (int i = 1; i <= 10; ++i) p.drawImage(QPoint((i - 1) * 30, 0), LoadSkinImage(SkinPath("number" + std::to_string(i) + ".png")));
        // Ends painting before the strip is handed to the sheet.
        p.end();
        sheet.Cell(numbers, "number1 .. number10");
    }
    for (const char* name : {"msgico.png", "firekeylogo.png", "plus.png", "open.png", "close.png", "UP_N.png", "DN_N.png", "TM_N.png", "bar_dot.png"})
        sheet.Cell(Skin(name), name);
    {
        QImageReader reader(QString::fromStdString(SkinAppFolder() + "appico.ico"));
        for (int i = 0; i < reader.imageCount(); ++i) {
            reader.jumpToImage(i);
            const QImage icon = reader.read();
            // Only the 16, 32 and 48 pixel icons and those 128 pixels or wider are shown.
            if (icon.width() == 16 || icon.width() == 32 || icon.width() == 48 || icon.width() >= 128)
                sheet.Cell(icon, QString("appico.ico %1").arg(icon.width()));
        }
    }
    // Render ends the last row and draws all the headings, cells and captions placed above.
    return sheet.Render();
}

bool SaveSkinGallery(const QString& path, QString* error) {
    const QImage sheet = RenderSkinGallery();
    // A null sheet or a failed PNG write sets the error text, when one is asked for, and returns
    // false.
    if (sheet.isNull() || !sheet.save(path, "PNG")) {
        if (error) *error = QString("cannot write %1").arg(path);
        return false;
    }
    return true;
}

} // namespace vorla
