// The DPI and lighting page: one slider row per DPI level (value, optional
// separate Y value, colour, enable box) and the lighting sections below the
// lighting title. Every change is copied at once into the current profile.
#pragma once

#include "performance/DpiLevels.h"
#include "performance/LightingSections.h"
#include "record/ProfileRecord.h"
#include "ui/window/MessageMap.h"
#include "ui/main/SkinnedPage.h"

#include <QString>
#include <array>
#include <vector>

namespace vorla {

class CPngBtn;
class CPngHSliderBarEx;
class CColorSwatch;

class CAdvDlg : public SkinnedPage, public MessageWindow<CAdvDlg> {
    Q_OBJECT
    VORLA_DECLARE_MESSAGE_MAP(CAdvDlg)
public:
    static constexpr const char* kPicture = "bk_nr.png";
    static constexpr int kFirstSliderId = 131;
    static constexpr int kBarWidth = 344;
    static constexpr int kRowHeight = 36;
    // Lighting sections (radio index 0..3) and their parameter box ids.
    enum LedBoxId {
        kBoxFixedParam = 17,
        kBoxBreatheParam = 33,
        kBoxNeonRate = 49,
        kBoxNeonParam = 50,
        kBoxNeonColour = 51,
        kBoxNeonLight = 52,
        kBoxFixedEffectParam = 65,
        kBoxFixedEffectColour = 67,
        kBoxFixedEffectLight = 68,
    };

    CAdvDlg(QWidget* parent, const QImage& mainBackground, const QRect& area);

    // Gives every slider the current sensor's values and shows the rows in use.
    void ResetDpiSliders();
    // Shows `profile` (null: none).
    void SetUI(ProfileFile* profile);
    // Copies the page into the current profile (nothing without one).
    void GetUI();
    // Marks level `level` (0..7) as the current one; other values are ignored.
    void ShowCurrentLevel(int level);

    int CurrentLevel() const { return m_level; }
    ProfileFile* Profile() const { return m_profile; }

    // The user's actions, as the controls report them.
    void OnEnableClicked(int row);
    void OnXyClicked();
    void OnRadioClicked(int section);
    void OnBoxClicked(int boxId);

    // Controls, for the window's checks.
    CPngHSliderBarEx* Slider(int row) const { return m_rows[row].slider; }
    CPngBtn* EnableBox(int row) const { return m_rows[row].enable; }
    CColorSwatch* Swatch(int row) const { return m_rows[row].swatch; }
    CPngBtn* XDisplay(int row) const { return m_rows[row].xText; }
    CPngBtn* YDisplay(int row) const { return m_rows[row].yText; }
    CPngBtn* XyToggle() const { return m_xy; }
    CPngBtn* Radio(int section) const { return m_radios[section]; }
    int SelectedSection() const; // -1: none
    int BoxCode(int boxId) const;
    int BoxKind(int boxId) const;
    QString BoxText(int boxId) const;
    QString BoxLabel(int boxId) const;
    CPngBtn* Box(int boxId) const;
    bool LightingShown() const { return m_ledShown; }
    // The items of the menu a click on the box opens (empty: none opens).
    std::vector<int> MenuCodes(int boxId) const;

    // A DPI row's thumb dragged (the value it would take) and set.
    void OnThumbMoved(int row, int thumb, int value);
    void OnThumbSet(int row, int thumb);
    LRESULT OnMenuCommand(WPARAM wParam, LPARAM lParam);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    struct Row {
        CPngHSliderBarEx* slider = nullptr;
        CPngBtn* enable = nullptr;
        CColorSwatch* swatch = nullptr;
        CPngBtn* xText = nullptr;
        CPngBtn* yText = nullptr;
    };
    struct LedBox {
        int id = 0;
        int section = 0;
        int kind = 0;
        int code = 0;
        QString label;
        QRect labelRect;
        CPngBtn* btn = nullptr;
    };

    void BuildDpiRows();
    // The DPI rows as the controls hold them.
    DpiRows RowsFromPage() const;
    void BuildLighting();
    QRect RowRect(int row) const;
    int LevelsInUse() const;
    bool XySensor() const;
    void UpdateDisplays(int row, int thumb);
    void ShowRowValues(int row);
    void SelectSection(int section);
    LedBox* FindBox(int boxId);
    const LedBox* FindBox(int boxId) const;
    void SetBox(int boxId, int kind, int code);
    void FollowColourMode(const LightingControls& controls);
    LightingControls LightingFromBoxes() const;
    void ShowLighting(const LightingControls& controls);
    void SetLightingUI();
    void GetLightingUI();
    void DrawText(QPainter& p, const QRect& r, const QString& text, int flags);

    ProfileFile* m_profile = nullptr;
    int m_level = -1;
    std::array<Row, kDpiLevelCount> m_rows{};
    CPngBtn* m_xy = nullptr;
    std::array<CPngBtn*, 4> m_radios{};
    std::array<QRect, 4> m_titleRects{};
    std::array<QString, 4> m_titles{};
    std::vector<LedBox> m_boxes;
    std::vector<std::pair<QRect, QString>> m_extraLabels;
    bool m_ledShown = true;
    QImage m_plus; // "plus.png" beside the two colour-list radios, decoded once
};

} // namespace vorla
