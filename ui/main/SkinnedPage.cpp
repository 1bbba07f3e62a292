#include "ui/main/SkinnedPage.h"

#include "resources/SkinFolder.h"
#include "ui/SkinImage.h"

#include <QKeyEvent>
#include <QPainter>

namespace vorla {

bool IsSwallowedKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Space ||
           key == Qt::Key_F1;
}

SkinnedPage::SkinnedPage(QWidget* parent, const std::string& picture, const QImage* mainBackground,
                         const QRect& area, Fit fit)
    : QWidget(parent), m_fit(fit) {
    const QImage own = LoadSkinImage(SkinPath(picture));
    m_own = own.width() > 0;
    m_background = mainBackground ? PageBackground(own, *mainBackground, area) : own;
    setGeometry(area);
    setAttribute(Qt::WA_OpaquePaintEvent, !m_background.isNull());
    hide();
}

void SkinnedPage::paintEvent(QPaintEvent*) {
    if (m_background.isNull()) return;
    QPainter p(this);
    if (m_fit == Fit::Stretch) p.drawImage(rect(), m_background);
    else p.drawImage(QPoint(0, 0), m_background);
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
