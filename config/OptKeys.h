// The keys of section OPT in the order they are read, each with its type,
// its field of AppConfig and its default. The reader (OptReader.cpp) and
// the printers (vorlactl config) walk this one list, so the order, the types
// and the defaults live in exactly one place.
//
// A visitor provides, for a key name, its field and its default:
//   Int(name, int32_t&, int def, Hook)     Int16(name, int16_t& or uint16_t&, int def)
//   Int8(name, uint8_t&, int def)          String(name, std::string&, Hook)
//   Colour(name, Colour&, Colour def)      Rect(name, Rect&, Rect def)
//   SizeRect(name, Rect&, Rect def)        (the key gives left, top, width, height)
//   Point(name, Point&, Point def)
//   Psd(name, uint8_t (&)[6])              SnipMenu(name, uint8_t (&)[28])
//   GunColor(name, Colour (&)[7], int32_t& count)
//   GunValue(name, uint8_t (&)[21], bool read)
// Hook is a function run by the reader right after the key was read (log
// start, validation messages); printers ignore it.
#pragma once

#include "config/AppConfig.h"

namespace vorla {

using OptHook = void (*)(AppConfig&);

// Hooks (OptReader.cpp).
void OptAfterDebug(AppConfig& c);       // starts the diagnostic log
void OptAfterFW(AppConfig& c);          // derives FW15
void OptAfterMacProtocol(AppConfig& c); // "Macro Protocol is unknown"
void OptAfterAppdir(AppConfig& c);      // "APPDATA=NULL", "APPDATA is not one folder name: %s"

// The DataFolder's name from `appdir` must be one path component: not empty,
// not "." or "..", without a separator, so DataFolder stays inside the
// user's data folder.
bool IsDataFolderName(const std::string& name);

template <class V>
void VisitOptKeys(V& v, AppConfig& c) {
    // General and device keys
    v.Int("Debug", c.Debug, 0, OptAfterDebug);
    v.Int("Suwnd", c.Suwnd, 0, nullptr);
    v.Int16("MatchStr", c.MatchStr, 0);
    v.Int16("Macro_Opt_X", c.Macro_Opt_X, 580);
    v.Int("BtnTips", c.BtnTips, 0, nullptr);
    v.Int("MDSW", c.MDSW, 0, nullptr);
    v.Int("MenuDB", c.MenuDB, 0, nullptr);
    v.Int("MenuRate", c.MenuRate, 0, nullptr);
    v.Int("Effet", c.Effet, 0, nullptr);
    v.Int("ZQ5730", c.ZQ5730, 0, nullptr);
    v.Int("FW", c.FW, 1, OptAfterFW);
    v.Int("PopByte1", c.PopByte1, 0, nullptr);
    v.Int("ModeSWBySw", c.ModeSWBySw, 0, nullptr);
    v.Int("EnhancePrecision", c.EnhancePrecision, 1, nullptr);
    v.Int16("ShowWelcome", c.ShowWelcome, 0);
    v.Int("Jingmo", c.Jingmo, 0, nullptr);
    v.Int("ComboRec", c.ComboRec, 1, nullptr);
    v.Int8("SwEffect", c.SwEffect, 0);
    v.Int8("SwParam", c.SwParam, 0);
    v.Int("MinDelay", c.MinDelay, 10, nullptr);
    v.Int("MacroDir", c.MacroDir, 0, nullptr);
    v.Int("MacPath", c.MacPath, 0, nullptr);
    v.Int("MacroHasMsKey", c.MacroHasMsKey, 0, nullptr);
    v.Int("ListTrans", c.ListTrans, 0, nullptr);
    v.Int("MacOperBtn", c.MacOperBtn, 0, nullptr);
    v.Rect("rcMacroList", c.rcMacroList, {84, 76, 287, 395});
    v.Rect("rcKeyList", c.rcKeyList, {326, 76, 499, 395});
    v.Int("MacProtocol", c.MacProtocol, 0, OptAfterMacProtocol);
    v.Colour("clrMacFrame", c.clrMacFrame, Rgb(100, 100, 100));
    v.Int("InsertBefore", c.InsertBefore, 1, nullptr);
    v.Int("MacTitleY", c.MacTitleY, 0, nullptr);
    v.Int("ShowPro", c.ShowPro, 1, nullptr);
    v.Rect("rcImportPro", c.rcImportPro, {0, 0, 0, 0});
    v.Rect("rcExportPro", c.rcExportPro, {0, 0, 0, 0});
    v.Rect("rcSupprotBtn", c.rcSupprotBtn, {160, 400, 770, 430});
    v.Rect("rcHomePageBtn", c.rcHomePageBtn, {0, 0, 0, 0});
    v.SizeRect("rcSubDlg", c.rcSubDlg, {38, 92, 950, 592});
    v.Rect("rcComboText", c.rcComboText, {0, 0, 80, 27});
    v.Int16("VID", c.VID, 0x3C5E);
    v.Int16("PID", c.PID, 0x2E41);
    v.String("FontName", c.FontName, nullptr);
    v.String("USBString", c.USBString, nullptr);
    v.String("appdir", c.appdir, OptAfterAppdir);
    v.String("Title", c.Title, nullptr);
    v.Int("Sensor", c.Sensor, 0x3050, nullptr);
    v.Int("Pop", c.Pop, 0, nullptr);
    v.Int("TrayIcon", c.TrayIcon, 2, nullptr);
    v.Int("AutoSw", c.AutoSw, 0, nullptr);
    v.Int("GoWithNoDev", c.GoWithNoDev, 0, nullptr);
    v.Int16("ShowDpiColor", c.ShowDpiColor, 1);
    v.Int("DpiRGB", c.DpiRGB, 1, nullptr);
    v.Int("DpiColorReadOnly", c.DpiColorReadOnly, 0, nullptr);
    v.Int("ShowDpiCheck", c.ShowDpiCheck, 1, nullptr);
    v.Int("ShowUsbRate", c.ShowUsbRate, 1, nullptr);
    v.Int("KeyMask", c.KeyMask, 0, nullptr);
    v.Int("LedSp", c.LedSp, 80, nullptr);
    v.Int("UIDebug", c.UIDebug, 0, nullptr);
    v.Int("ShowLED", c.ShowLED, 1, nullptr);
    v.Psd("PSD", c.PSD);

    // Colours; the message box buttons default to the skinned buttons' colours just read
    v.Colour("Txt_clr", c.Txt_clr, 0);
    v.Colour("Btn_txt_clr_nr", c.Btn_txt_clr_nr, 0);
    v.Colour("Btn_txt_clr_ov", c.Btn_txt_clr_ov, 0);
    v.Colour("Btn_txt_clr_dn", c.Btn_txt_clr_dn, 0);
    v.Colour("clrMsgBtnTxtNr", c.clrMsgBtnTxtNr, c.Btn_txt_clr_nr);
    v.Colour("clrMsgBtnTxtOv", c.clrMsgBtnTxtOv, c.Btn_txt_clr_ov);
    v.Colour("clrMsgBtnTxtDn", c.clrMsgBtnTxtDn, c.Btn_txt_clr_dn);
    v.Colour("Menu_txt_clr_nr", c.Menu_txt_clr_nr, 0);
    v.Colour("Menu_txt_clr_ov", c.Menu_txt_clr_ov, 0);
    v.Colour("Menu_txt_clr_dn", c.Menu_txt_clr_dn, 0);
    v.Colour("LstBox_txt_clr_nr", c.LstBox_txt_clr_nr, 0);
    v.Colour("LstBox_txt_clr_dn", c.LstBox_txt_clr_dn, 0);
    v.Colour("LstBox_bkg_clr", c.LstBox_bkg_clr, 0);
    v.Colour("LstBox_item_clr", c.LstBox_item_clr, 0);
    v.Colour("clrEdit", c.clrEdit, Rgb(20, 20, 20));
    v.Colour("Line_clr", c.Line_clr, Rgb(52, 54, 62));
    v.Colour("ClrMask", c.ClrMask, 0);
    v.SnipMenu("SnipMenu", c.SnipMenu);

    // Layout
    v.Rect("rcNaviBtn1", c.rcNaviBtn[0], {42, 51, 162, 81});
    v.Rect("rcNaviBtn2", c.rcNaviBtn[1], {191, 51, 313, 81});
    v.Rect("rcNaviBtn3", c.rcNaviBtn[2], {672, 51, 802, 81});
    v.Rect("rcNaviBtn4", c.rcNaviBtn[3], {829, 51, 948, 81});
    v.Rect("rcTitle1", c.rcTitle[0], {33, 25, 133, 45});
    v.Rect("rcTitle2", c.rcTitle[1], {600, 25, 700, 45});
    v.Rect("rcTitle3", c.rcTitle[2], {33, 25, 133, 45});
    v.Rect("rcTitle4", c.rcTitle[3], {560, 25, 660, 45});
    v.Rect("rcPro1", c.rcPro[0], {0, 0, 0, 0});
    v.Rect("rcPro2", c.rcPro[1], {0, 0, 0, 0});
    v.Rect("rcPro3", c.rcPro[2], {0, 0, 0, 0});
    v.Rect("rcPro4", c.rcPro[3], {0, 0, 0, 0});
    v.Rect("rcPro5", c.rcPro[4], {0, 0, 0, 0});
    v.Int("TitleAlign", c.TitleAlign, 0, nullptr);
    v.Int("RadioW", c.RadioW, 18, nullptr);
    v.Int("CheckW", c.CheckW, 17, nullptr);
    v.Rect("rcProTitle", c.rcProTitle, {130, 600, 210, 634});
    v.Point("ptMin", c.ptMin, {890, 11});
    v.Point("ptApply", c.ptApply, {716, 646});
    v.Int("DpiSliderY", c.DpiSliderY, 0, nullptr);
    v.Int("DpiBarY", c.DpiBarY, 11, nullptr);
    v.Int("BarY", c.BarY, 3, nullptr);
    v.Int("ScaleY", c.ScaleY, 8, nullptr);
    v.Int("SliderY", c.SliderY, 0, nullptr);
    v.Point("ptKey", c.ptKey, {90, 0});
    v.Point("ptDpiBar", c.ptDpiBar, {110, 80});
    v.Point("ptLedCheck", c.ptLedCheck, {570, 74});
    v.Point("ptMark", c.ptMark, {337, 65});
    v.Rect("rcGunList", c.rcGunList, {37, 145, 194, 585});
    v.Int("GunItemH", c.GunItemH, 62, nullptr);
    v.Point("ptKeyBar1", c.ptKeyBar[0], {608, 100});
    v.Point("ptKeyBar2", c.ptKeyBar[1], {608, 210});
    v.Point("ptKeyBar3", c.ptKeyBar[2], {608, 320});
    v.Point("ptKeyBar4", c.ptKeyBar[3], {608, 420});
    v.Point("ptKeyBar5", c.ptKeyBar[4], {608, 465});

    // Extended keys
    v.Int("CustomkeyCode", c.CustomkeyCode, 0, nullptr);
    v.Int("ShowEx", c.ShowEx, 0x10101, nullptr);
    v.Int("ExKey1", c.ExKey[0], 0, nullptr);
    v.Int("ExKey2", c.ExKey[1], 0, nullptr);
    v.Int("ExKey3", c.ExKey[2], 0, nullptr);
    v.Int("ExKey4", c.ExKey[3], 0, nullptr);

    // Gun presets
    v.GunColor("GunColor", c.GunColor, c.nGunColorCount);
    v.Int("ShowGunSpeed", c.ShowGunSpeed, 1, nullptr);
    v.Int("GunOption4X", c.GunOption4X, 23, nullptr);
    v.Int("ThreeClickGun", c.ThreeClickGun, 1, nullptr);
    v.GunValue("GunValue", c.GunValue, c.FW15);
}

} // namespace vorla
