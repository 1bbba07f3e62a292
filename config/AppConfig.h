// AppConfig: every value of section OPT of cfg.ini, read once at start-up.
// Field names are the key names. Afterwards only `Sensor` changes (through
// set_cur_sensor). OptKeys.h lists the keys in reading order with their
// types and defaults.
#pragma once

#include "config/Geometry.h"

#include <cstdint>
#include <string>

namespace vorla {

constexpr int kStringKeyChars = 29; // string keys keep at most 29 characters
constexpr int kPsdBytes = 6;
constexpr int kSnipMenuBytes = 28;
constexpr int kGunColorCount = 7;
constexpr int kGunValueBytes = 21;
constexpr int kExtendedKeyPlaces = 5;

struct AppConfig {
    // General and device keys
    int32_t Debug;
    int32_t Suwnd;
    int16_t MatchStr;
    int16_t Macro_Opt_X;
    int32_t BtnTips;
    int32_t MDSW;
    int32_t MenuDB;
    int32_t MenuRate;
    int32_t Effet;
    int32_t ZQ5730;
    int32_t FW;
    int32_t PopByte1;
    int32_t ModeSWBySw;
    int32_t EnhancePrecision;
    int16_t ShowWelcome;
    int32_t Jingmo;
    int32_t ComboRec;
    uint8_t SwEffect;
    uint8_t SwParam;
    int32_t MinDelay;
    int32_t MacroDir;
    int32_t MacPath;
    int32_t MacroHasMsKey;
    int32_t ListTrans;
    int32_t MacOperBtn;
    Rect rcMacroList;
    Rect rcKeyList;
    int32_t MacProtocol;
    Colour clrMacFrame;
    int32_t InsertBefore;
    int32_t MacTitleY;
    int32_t ShowPro;
    Rect rcImportPro;
    Rect rcExportPro;
    Rect rcSupprotBtn;
    Rect rcHomePageBtn;
    Rect rcSubDlg; // the key gives left, top, width, height; stored as left, top, right, bottom
    Rect rcComboText;
    uint16_t VID; // USB ids are unsigned 16-bit values
    uint16_t PID;
    std::string FontName;
    std::string USBString;
    std::string appdir;
    std::string Title;
    int32_t Sensor;
    int32_t Pop;
    int32_t TrayIcon;
    int32_t AutoSw;
    int32_t GoWithNoDev;
    int16_t ShowDpiColor;
    int32_t DpiRGB;
    int32_t DpiColorReadOnly;
    int32_t ShowDpiCheck;
    int32_t ShowUsbRate;
    int32_t KeyMask;
    int32_t LedSp;
    int32_t UIDebug;
    int32_t ShowLED;
    uint8_t PSD[kPsdBytes]; // identity code; all zero: no identity check. Never logged.

    // Colours
    Colour Txt_clr;
    Colour Btn_txt_clr_nr, Btn_txt_clr_ov, Btn_txt_clr_dn;
    Colour clrMsgBtnTxtNr, clrMsgBtnTxtOv, clrMsgBtnTxtDn;
    Colour Menu_txt_clr_nr, Menu_txt_clr_ov, Menu_txt_clr_dn;
    Colour LstBox_txt_clr_nr, LstBox_txt_clr_dn;
    Colour LstBox_bkg_clr;
    Colour LstBox_item_clr;
    Colour clrEdit;
    Colour Line_clr;
    Colour ClrMask;

    uint8_t SnipMenu[kSnipMenuBytes]; // [0] DPI lock on, [1] entry count, [2..] DPI list positions

    // Layout
    Rect rcNaviBtn[4];
    Rect rcTitle[4];
    Rect rcPro[5];
    int32_t TitleAlign;
    int32_t RadioW;
    int32_t CheckW;
    Rect rcProTitle;
    Point ptMin;
    Point ptApply;
    int32_t DpiSliderY;
    int32_t DpiBarY;
    int32_t BarY;
    int32_t ScaleY;
    int32_t SliderY;
    Point ptKey;
    Point ptDpiBar;
    Point ptLedCheck;
    Point ptMark;
    Rect rcGunList;
    int32_t GunItemH;
    Point ptKeyBar[5];

    // Extended keys
    int32_t CustomkeyCode;
    int32_t ShowEx;
    int32_t ExKey[4]; // ExKey1 .. ExKey4

    // Gun presets
    Colour GunColor[kGunColorCount];
    int32_t nGunColorCount; // colours in use (1..7)
    int32_t ShowGunSpeed;
    int32_t GunOption4X;
    int32_t ThreeClickGun;
    uint8_t GunValue[kGunValueBytes]; // read only for firmware family 15; else all zero

    // Derived
    bool FW15; // FW == 15: the firmware family with gun presets
};

// The process-wide configuration.
AppConfig& Config();

// The parameter of extended key `index` (0..4): ExKey1..ExKey4, place 4 is
// always 0; 0 for any other index.
uint32_t ExtendedKeyValue(int index);

// Whether the extended keys are offered while `mode` (0..2) is current.
bool ExtendedKeysShownInMode(int mode);

} // namespace vorla
