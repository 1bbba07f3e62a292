/*
 * Holds the one process-wide UiTheme and builds a theme from an AppConfig. Each stored colour goes
 * through FromColorRef and the sub-dialog rectangle through RectLTRB. EditStyleSheet reads the
 * theme when it is called, so a sheet built before SetTheme keeps the old colours.
 */
#include "ui/skin/UiTheme.h"

#include "config/AppConfig.h"

namespace vorla {

namespace {
UiTheme& Current() {
    // Made on first use, so Theme returns the defaults before start-up calls SetTheme.
    static UiTheme theme;
    return theme;
}
} // namespace

const UiTheme& Theme() { return Current(); }
// Assigns in place, so references obtained from Theme stay valid and see the new values.
void SetTheme(const UiTheme& theme) { Current() = theme; }

QString EditStyleSheet() {
    const UiTheme& t = Theme();
    return QString("QLineEdit{background:%1;color:%2;border:1px solid #3a3f47;border-radius:3px;padding:0 6px;"
                   "selection-background-color:#009dc0;}"
                   "QLineEdit:focus{border:1px solid #009dc0;}")
        .arg(t.edit.name(), t.txt.name());
}

UiTheme ThemeFromConfig(const AppConfig& c) {
    // menuBackground is not taken from the configuration and keeps its default.
    UiTheme t;
    t.txt = FromColorRef(c.Txt_clr);
    t.btnTxtNr = FromColorRef(c.Btn_txt_clr_nr);
    t.btnTxtOv = FromColorRef(c.Btn_txt_clr_ov);
    t.btnTxtDn = FromColorRef(c.Btn_txt_clr_dn);
    t.msgBtnTxtNr = FromColorRef(c.clrMsgBtnTxtNr);
    t.msgBtnTxtOv = FromColorRef(c.clrMsgBtnTxtOv);
    t.msgBtnTxtDn = FromColorRef(c.clrMsgBtnTxtDn);
    t.menuTxtNr = FromColorRef(c.Menu_txt_clr_nr);
    t.menuTxtOv = FromColorRef(c.Menu_txt_clr_ov);
    t.menuTxtDn = FromColorRef(c.Menu_txt_clr_dn);
    t.listTxtNr = FromColorRef(c.LstBox_txt_clr_nr);
    t.listTxtDn = FromColorRef(c.LstBox_txt_clr_dn);
    t.listBackground = FromColorRef(c.LstBox_bkg_clr);
    t.listItem = FromColorRef(c.LstBox_item_clr);
    t.macFrame = FromColorRef(c.clrMacFrame);
    t.edit = FromColorRef(c.clrEdit);
    // Right and bottom are exclusive: with the defaults, left 38 and right 950 give a width of
    // 912.
    t.subDlg = RectLTRB(c.rcSubDlg.left, c.rcSubDlg.top, c.rcSubDlg.right, c.rcSubDlg.bottom);
    t.uiDebug = c.UIDebug;
    t.btnTips = c.BtnTips;
    return t;
}

} // namespace vorla
