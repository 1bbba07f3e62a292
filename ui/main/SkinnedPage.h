// What every page of the main window shares: it is a child placed in the
// page area, paints its background picture (or, when that picture is
// missing, the part of the main window's background under the page area),
// swallows Enter, Escape, Space and F1, and leaves presses on free spots to
// the main window, which lets the user drag the whole window by the page.
#pragma once

#include "config/Geometry.h"
#include "ui/skin/SkinImage.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace vorla {

class SkinnedPage : public QWidget, public PieceSource {
    Q_OBJECT
public:
    enum class Fit { Stretch, OwnSize };

    // `picture` is the page's own background in skins/; `mainBackground`
    // the main window's picture for the fallback (null: no fallback, the
    // page is drawn without picture); `area` the page area.
    SkinnedPage(QWidget* parent, const std::string& picture, const QImage* mainBackground, const QRect& area,
                Fit fit = Fit::Stretch);

    // The background picture; a hidden page lets go of it and reads it again
    // here when it is next needed (painting, or a control taking a piece).
    const QImage& Background() const;
    bool OwnPicture() const { return m_own; }
    // Controls take their pieces of the picture through this: a page built
    // hidden reads its picture when it is first shown, not at start-up.
    const PieceSource* Pieces() const { return this; }
    void WhenPiece(const QRect& rect, QObject* receiver, Deliver deliver) const override;

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent*) override;

    // A group title in its rectangle: the page font, Txt_clr, one line,
    // vertically centred, an ellipsis when too long, centred when TitleAlign
    // is 0 (else left-aligned); outlined when UIDebug is set.
    void DrawGroupTitle(QPainter& p, const Rect& title, const std::string& text) const;
    // The two group frames whose top edge lies at the vertical middle of the
    // page's first title rectangle: x 10 .. 530 and width - 374 .. width - 10,
    // 445 high, with a 100-pixel gap in the top side 20 pixels from the left
    // corner for the title. Line_clr 1,1,1 turns them off.
    void DrawGroupFrames(QPainter& p, const Rect& firstTitle) const;
    // A one-pixel layout outline when UIDebug is set.
    void DrawDebugFrame(QPainter& p, const QRect& r) const;
    bool event(QEvent* e) override;

private:
    void LoadBackground() const;

    std::string m_picture;
    QImage m_mainBackground; // shared with the main window; null: no fallback
    bool m_hasMain;
    QRect m_area;
    mutable QImage m_background;
    mutable bool m_loaded = false;
    mutable bool m_own = false;
    Fit m_fit;
    struct PendingPiece {
        QRect rect;
        QPointer<QObject> receiver;
        Deliver deliver;
    };
    mutable std::vector<PendingPiece> m_pending; // waiting for the picture to be read
};

// Enter, Escape, Space and F1 (presses and releases): keys a page or the
// main window never lets through.
bool IsSwallowedKey(int key);

} // namespace vorla
