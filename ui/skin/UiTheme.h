// The theme values the skinned controls share: text colours, tooltips and
// the layout-check frames. Start-up fills it from the configuration; until
// then the configuration's defaults apply.
#pragma once

#include "config/Geometry.h"

#include <QColor>
#include <QRect>
#include <QString>

#include <cstdint>

namespace vorla {

// A stored colour (its byte order is config/Geometry.h's) as Qt's and back.
inline QColor FromColorRef(Colour c) { return QColor(int(RedOf(c)), int(GreenOf(c)), int(BlueOf(c))); }
inline Colour ToColorRef(const QColor& c) { return Rgb(unsigned(c.red()), unsigned(c.green()), unsigned(c.blue())); }

// A rectangle given as left, top, right, bottom (right and bottom excluded).
inline QRect RectLTRB(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}
// A layout rectangle of the configuration as a QRect.
inline QRect ToQRect(const Rect& r) { return RectLTRB(r.left, r.top, r.right, r.bottom); }

struct UiTheme {
    QColor txt{0, 0, 0};                                          // Txt_clr
    QColor btnTxtNr{0, 0, 0}, btnTxtOv{0, 0, 0}, btnTxtDn{0, 0, 0}; // Btn_txt_clr_*
    QColor msgBtnTxtNr{0, 0, 0}, msgBtnTxtOv{0, 0, 0}, msgBtnTxtDn{0, 0, 0}; // clrMsgBtnTxt*
    QColor menuTxtNr{0, 0, 0}, menuTxtOv{0, 0, 0}, menuTxtDn{0, 0, 0};       // Menu_txt_clr_*
    QColor menuBackground{50, 50, 50};
    QColor listTxtNr{0, 0, 0}, listTxtDn{0, 0, 0}; // LstBox_txt_clr_nr / _dn
    QColor listBackground{0, 0, 0};                // LstBox_bkg_clr
    QColor listItem{0, 0, 0};                      // LstBox_item_clr
    QColor macFrame{100, 100, 100};                // clrMacFrame
    QColor edit{20, 20, 20};                       // clrEdit
    QRect subDlg = RectLTRB(38, 92, 950, 592);     // rcSubDlg
    int uiDebug = 0;                               // UIDebug
    int btnTips = 0;                               // BtnTips
};

const UiTheme& Theme();
void SetTheme(const UiTheme& theme);

// The theme of a loaded configuration.
struct AppConfig;
UiTheme ThemeFromConfig(const AppConfig& config);

// The style of the dialogs' edit fields: the theme's edit colour and text
// colour, a thin frame that turns to the accent while the field has the focus.
QString EditStyleSheet();

// The frame colour of layout-check outlines (UIDebug).
inline QColor DebugFrameColor() { return QColor(10, 0, 255); }

} // namespace vorla
