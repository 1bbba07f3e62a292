// The two-thumb skinned slider of the DPI rows: CPngHSliderBarEx (the track)
// with thumb 1 (X) and thumb 2 (Y), both CPngHSliderEx. The bar signals its
// page, with the thumb's number:
//   thumbSet(thumb, value):   thumb released, track clicked, or a position
//                             set with notify;
//   thumbMoved(thumb, value): while a live thumb is dragged, when the value
//                             differs from the last one any thumb reported.
// Unless the thumbs are independent (X/Y mode), a released thumb pulls the
// other one to its step, so both report their position as set.
#pragma once

#include "ui/skin/SkinImage.h"

#include "ui/controls/PngSliderBase.h"

#include <string>

namespace vorla {

class CPngHSliderBarEx;

class CPngHSliderEx : public SliderThumbBase {
    Q_OBJECT
public:
    CPngHSliderEx(CPngHSliderBarEx* bar, const QImage& picture, int number, int ownerId);


    // Forgets the last changing value (shared by all two-thumb sliders).
    static void ResetLastMove();

protected:
    int DragPixel(int cursor) const override { return cursor; } // the cursor decides
    void ReportSet(int value) override;
    void ReportMove(int value) override;
    void Released(int step) override;

private:
    CPngHSliderBarEx* m_hbar;
};

class CPngHSliderBarEx : public SliderBarBase {
    Q_OBJECT
public:
    CPngHSliderBarEx(QWidget* parent, const QRect& rect, int id, const QImage& background, const QImage& track,
                     const QImage& fill, int trackOffset, const QImage& thumb1, const QImage& thumb2, int thumbOffset);

    bool Valid() const { return m_thumb1 && m_thumb2; }
    CPngHSliderEx* Thumb(int number) const { return number == 2 ? m_thumb2 : m_thumb1; }
    SliderThumbBase* FillThumb() const override { return m_thumb1; }
    int Id() const { return m_id; }

    // Two independent thumbs (X/Y mode) or linked ones; the second thumb is
    // shown only in X/Y mode. Switching it off moves thumb 2 to thumb 1's step.
    void SetIndependent(bool on);
    bool Independent() const { return m_independent; }

    // Both thumbs' value table (steps 0 .. count - 1) and scale positions.
    void SetValues(const int* values, int count);
    void SetScalePositions(const int* positions, int count);

    void TrackClicked(const QPoint& at) override;

    // A released thumb reports its step (inside the bar).
    void ThumbReleased(int step, int number);

signals:
    void thumbSet(int thumb, int value);
    void thumbMoved(int thumb, int value);

private:
    int m_id;
    bool m_independent = false;
    CPngHSliderEx* m_thumb1 = nullptr;
    CPngHSliderEx* m_thumb2 = nullptr;
};

// The DPI slider: track "dpi-bar.png" (required), fill "dpi-bar-ov.png"
// (optional), thumbs `thumb1Name` and `thumb2Name`. A missing track shows
// "NewSmallPngHSliderBarEx Error. file %s not exist" ("Warrning"); missing
// thumbs "Create slider failed". Null then.
CPngHSliderBarEx* NewSmallPngHSliderBarEx(QWidget* parent, const QRect& rect, int id, const SkinBackground& pageBackground,
                                          int barY, int thumbY, const std::string& thumb1Name = "slider1.png",
                                          const std::string& thumb2Name = "slider2.png");

} // namespace vorla
