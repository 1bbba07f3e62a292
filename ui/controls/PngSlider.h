// The one-thumb skinned slider: CPngSliderBar (the track) with one
// CPngSlider (the thumb). The bar signals its page:
//   valueSet(value):   thumb released, track clicked, or a position set
//                      with notify;
//   valueMoved(value): while a live thumb is dragged, when the value changed.
#pragma once

#include "ui/skin/SkinImage.h"

#include "ui/controls/PngSliderBase.h"

#include <string>

namespace vorla {

class CPngSliderBar;

class CPngSlider : public SliderThumbBase {
    Q_OBJECT
public:
    CPngSlider(CPngSliderBar* bar, const QImage& picture, int number, int ownerId, bool vertical = false);

protected:
    bool Vertical() const override { return m_vertical; }
    int DragPixel(int) const override { return CentrePixel(); } // the thumb's centre decides
    void ReportSet(int value) override;
    void ReportMove(int value) override;

private:
    CPngSliderBar* m_sliderBar;
    bool m_vertical;
    int m_lastMove = -1;
};

class CPngSliderBar : public SliderBarBase {
    Q_OBJECT
public:
    // Fails (returns null thumb) only when the thumb picture is empty.
    CPngSliderBar(QWidget* parent, const QRect& rect, int id, const QImage& background, const QImage& track,
                  const QImage& fill, int trackOffset, const QImage& thumbPicture, int thumbOffset,
                  bool vertical = false);

    CPngSlider* Thumb() const { return m_thumb; }
    SliderThumbBase* FillThumb() const override { return m_thumb; }
    int Id() const { return m_id; }

    // Shortcuts to the thumb.
    void SetPosition(int value, bool notify) { m_thumb->SetPosition(value, notify); }
    int Value() const { return m_thumb->Value(); }

    void TrackClicked(const QPoint& at) override;


signals:
    void valueSet(int value);
    void valueMoved(int value);

private:
    int m_id;
    bool m_vertical;
    CPngSlider* m_thumb = nullptr;
};

// The step slider of the pages: track "bar2.png" (required), fill
// "bar2_ov.png" (optional), thumb `thumbName`; range 1..steps, at step 1.
// A missing track shows "NewSmallPngSliderBar Error. file %s not exist"
// ("Warrning"); a missing thumb "Create slider failed". Null then. The bar
// is as high as its track and thumb need, and at least `minHeight`.
CPngSliderBar* NewSmallPngSliderBar(QWidget* parent, const QPoint& topLeft, int steps, int id,
                                    const SkinBackground& pageBackground, int barY = 3, int thumbY = 0,
                                    const std::string& thumbName = "slider.png", int width = 269, int minHeight = 0);

} // namespace vorla
