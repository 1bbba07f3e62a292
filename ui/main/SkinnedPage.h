// What every page of the main window shares: it is a child placed in the
// page area, paints its background picture (or, when that picture is
// missing, the part of the main window's background under the page area),
// swallows Enter, Escape, Space and F1, and leaves presses on free spots to
// the main window, which lets the user drag the whole window by the page.
#pragma once

#include <QImage>
#include <QWidget>

#include <string>

namespace vorla {

class SkinnedPage : public QWidget {
    Q_OBJECT
public:
    enum class Fit { Stretch, OwnSize };

    // `picture` is the page's own background in skins/; `mainBackground`
    // the main window's picture for the fallback (null: no fallback, the
    // page is drawn without picture); `area` the page area.
    SkinnedPage(QWidget* parent, const std::string& picture, const QImage* mainBackground, const QRect& area,
                Fit fit = Fit::Stretch);

    const QImage& Background() const { return m_background; }
    bool OwnPicture() const { return m_own; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    QImage m_background;
    bool m_own = false;
    Fit m_fit;
};

// Enter, Escape, Space and F1 (presses and releases): keys a page or the
// main window never lets through.
bool IsSwallowedKey(int key);

} // namespace vorla
