#include "ui/main/SkinnedPage.h"

#include "config/AppConfig.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/UiTheme.h"
#include "ui/skin/SkinImage.h"

#include <QKeyEvent>
#include <QPainter>

namespace vorla {

bool IsSwallowedKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space ||
           key == Qt::Key_F1;
}

SkinnedPage::SkinnedPage(QWidget* parent, const std::string& picture, const QImage* mainBackground,
                         const QRect& area, Fit fit)
    : QWidget(parent), m_picture(picture), m_mainBackground(mainBackground ? *mainBackground : QImage()),
      m_hasMain(mainBackground != nullptr), m_area(area), m_fit(fit) {
    // The picture is read when it is first needed: a page that is built
    // hidden and takes no piece of it never reads it at start-up.
    setGeometry(area);
    // The page's texts and its controls without a font of their own: the
    // interface font, else the dialogs' 15-pixel semi-bold sans serif.
    setFont(UiFont());
    hide();
}

void SkinnedPage::LoadBackground() const {
    const QImage own = LoadSkinImage(SkinPath(m_picture));
    m_own = own.width() > 0;
    m_background = m_hasMain ? PageBackground(own, m_mainBackground, m_area) : own;
    m_loaded = true;
    std::vector<PendingPiece> pending;
    pending.swap(m_pending);
    for (const PendingPiece& p : pending)
        if (p.receiver) p.deliver(BackgroundPiece(m_background, p.rect));
}

void SkinnedPage::WhenPiece(const QRect& rect, QObject* receiver, Deliver deliver) const {
    if (m_loaded) deliver(BackgroundPiece(m_background, rect));
    else m_pending.push_back({rect, receiver, std::move(deliver)});
}

const QImage& SkinnedPage::Background() const {
    if (!m_loaded) LoadBackground();
    return m_background;
}

void SkinnedPage::setVisible(bool visible) {
    // A page with a picture covers its whole area.
    if (visible) setAttribute(Qt::WA_OpaquePaintEvent, !Background().isNull());
    QWidget::setVisible(visible);
    // Only the shown page holds its full-size picture; the controls keep
    // their own pieces of it.
    if (!visible && m_loaded) {
        m_background = QImage();
        m_loaded = false;
    }
}

void SkinnedPage::paintEvent(QPaintEvent*) {
    const QImage& background = Background();
    if (background.isNull()) {
        // A picture that could be read before but not any more.
        if (testAttribute(Qt::WA_OpaquePaintEvent)) QPainter(this).fillRect(rect(), Qt::black);
        return;
    }
    QPainter p(this);
    if (m_fit == Fit::Stretch) p.drawImage(rect(), background);
    else p.drawImage(QPoint(0, 0), background);
}

void SkinnedPage::DrawGroupTitle(QPainter& p, const Rect& title, const std::string& text) const {
    const AppConfig& c = Config();
    const QRect r = RectLTRB(title.left, title.top, title.right, title.bottom);
    p.save();
    p.setFont(font());
    p.setPen(Theme().txt);
    const int align = (c.TitleAlign == 0 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine;
    p.drawText(r, align, p.fontMetrics().elidedText(QString::fromStdString(text), Qt::ElideRight, r.width()));
    p.restore();
    DrawDebugFrame(p, r);
}

void SkinnedPage::DrawGroupFrames(QPainter& p, const Rect& firstTitle) const {
    const Colour line = Config().Line_clr;
    if (line == Rgb(1, 1, 1)) return;
    const int y = (firstTitle.top + firstTitle.bottom) / 2;
    const int bottom = y + 445;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(FromColorRef(line), 1));
    for (const int left : {10, width() - 374}) {
        const int right = left == 10 ? 530 : width() - 10;
        p.drawLine(left, y, left, bottom);          // left side
        p.drawLine(left, bottom, right, bottom);    // bottom side
        p.drawLine(right, bottom, right, y);        // right side
        p.drawLine(left, y, left + 20, y);          // top side, before the title
        p.drawLine(left + 120, y, right, y);        // top side, after the title
    }
    p.restore();
}

void SkinnedPage::DrawDebugFrame(QPainter& p, const QRect& r) const {
    if (!Theme().uiDebug) return;
    p.save();
    p.setPen(DebugFrameColor());
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

bool SkinnedPage::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
        if (IsSwallowedKey(static_cast<QKeyEvent*>(e)->key())) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

} // namespace vorla
