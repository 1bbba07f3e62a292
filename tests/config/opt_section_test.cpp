/*
 * Tests ReadOptSection, which fills an AppConfig from the [OPT] section and reports problems as
 * message boxes that BoxRecorder captures. ReadOpt is the shared entry: it adds the section
 * header, records boxes during the read, and returns the config along with the messages when
 * asked. The cases cover the defaults, validation messages and their order, the accepted forms of
 * colours, rectangles and lists, the GunColor and GunValue lists, the early effect of Debug on the
 * log, and the extended-key helpers that read the global Config().
 */
#include "ConfigTesting.h"

#include "app/Log.h"
#include "config/AppConfig.h"
#include "config/OptReader.h"

#include <gtest/gtest.h>

using namespace vorla;
using namespace vorla::testing;

namespace {

// The recorder lives only for this call, so boxes from one read never show up in the next; boxes
// is optional so tests that only check values can ignore messages.
AppConfig ReadOpt(const std::string& opt, Boxes* boxes = nullptr) {
    BoxRecorder rec;
    AppConfig c;
    ReadOptSection(Ini("[OPT]\n" + opt), c);
    if (boxes) *boxes = rec.Boxes();
    return c;
}

// With only appdir and Title given, the one box comes from the absent MacProtocol; every other
// field takes its default.
TEST(OptSection, OnlyAppdirAndTitleGiveTheDefaults) {
    Boxes boxes;
    const AppConfig c = ReadOpt("appdir=Vorla\nTitle=Mouse\n", &boxes);
    EXPECT_EQ(boxes, Boxes{"Error: Macro Protocol is unknown"});
    EXPECT_EQ(c.Sensor, 0x3050);
    EXPECT_EQ(c.VID, 0x3C5E);
    EXPECT_EQ(c.PID, 0x2E41);
    EXPECT_EQ(c.appdir, "Vorla");
    EXPECT_EQ(c.Title, "Mouse");

    // A sample of every kind of default.
    EXPECT_EQ(c.Debug, 0);
    EXPECT_EQ(c.Macro_Opt_X, 580);
    EXPECT_EQ(c.FW, 1);
    EXPECT_FALSE(c.FW15);
    EXPECT_EQ(c.EnhancePrecision, 1);
    EXPECT_EQ(c.ComboRec, 1);
    EXPECT_EQ(c.MinDelay, 10);
    EXPECT_EQ(c.InsertBefore, 1);
    EXPECT_EQ(c.ShowPro, 1);
    EXPECT_EQ(c.TrayIcon, 2);
    EXPECT_EQ(c.ShowDpiColor, 1);
    EXPECT_EQ(c.LedSp, 80);
    EXPECT_EQ(c.ShowEx, 0x10101);
    EXPECT_EQ(c.GunOption4X, 23);
    EXPECT_EQ(c.clrMacFrame, Rgb(100, 100, 100));
    EXPECT_EQ(c.clrEdit, Rgb(20, 20, 20));
    EXPECT_EQ(c.Line_clr, Rgb(52, 54, 62));
    EXPECT_EQ(c.rcMacroList, (Rect{84, 76, 287, 395}));
    EXPECT_EQ(c.rcSubDlg, (Rect{38, 92, 950, 592}));
    EXPECT_EQ(c.rcComboText, (Rect{0, 0, 80, 27}));
    EXPECT_EQ(c.rcNaviBtn[3], (Rect{829, 51, 948, 81}));
    EXPECT_EQ(c.rcHomePageBtn, (Rect{0, 0, 0, 0}));
    EXPECT_EQ(c.ptApply, (Point{716, 646}));
    EXPECT_EQ(c.ptKeyBar[4], (Point{608, 465}));
    EXPECT_EQ(c.nGunColorCount, 7);
    EXPECT_EQ(c.GunColor[3], Rgb(0, 255, 255));
    // GunValue stays all zero because FW defaults to 1, and the 21 defaults are filled in only
    // when FW=15.
    for (uint8_t b : c.GunValue) EXPECT_EQ(b, 0); // not the gun firmware
    for (uint8_t b : c.PSD) EXPECT_EQ(b, 0);
}

// Each case triggers one check on its own; the last case shows that messages follow the order in
// which keys are read, not their order in the text: the rect count of rcMacroList, written fourth,
// is reported first, and ptKey, written third, is reported last.
TEST(OptSection, ValidationMessagesAndTheValuesThatStay) {
    struct Case {
        const char* name;
        std::string opt;
        Boxes boxes;
    } cases[] = {
        {"macro protocol absent", "appdir=V\n", {"Error: Macro Protocol is unknown"}},
        {"macro protocol 3", "appdir=V\nMacProtocol=3\n", {"Error: Macro Protocol is unknown"}},
        {"appdir empty", "MacProtocol=2\nappdir=\n", {"Error: APPDATA=NULL"}},
        {"psd of three", "MacProtocol=1\nappdir=V\nPSD=1,2,3\n", {"Error: Psd value error"}},
        {"snip menu 16", "MacProtocol=1\nappdir=V\nSnipMenu=1,16\n", {"Error: Dpi lock menus > 15"}},
        {"rect of three", "MacProtocol=1\nappdir=V\nrcKeyList=1,2,3\n", {"Error: Wrong rect num"}},
        {"point of one", "MacProtocol=1\nappdir=V\nptMin=5\n", {"Error: Wrong POINT num"}},
        {"everything, in reading order",
         "SnipMenu=0,20\nPSD=1\nptKey=1\nrcMacroList=1\nappdir=\n",
         {"Error: Wrong rect num", "Error: Macro Protocol is unknown", "Error: APPDATA=NULL", "Error: Psd value error",
          "Error: Dpi lock menus > 15", "Error: Wrong POINT num"}},
    };
    for (const auto& c : cases) {
        Boxes boxes;
        ReadOpt(c.opt, &boxes);
        EXPECT_EQ(boxes, c.boxes) << c.name;
    }

    // A failed check leaves values as they are: MacProtocol and SnipMenu keep the bad numbers, PSD
    // stays zero, and a rect or point with the wrong count keeps its default.
    Boxes boxes;
    const AppConfig c = ReadOpt("MacProtocol=3\nSnipMenu=1,16\nPSD=1,2,3\nrcKeyList=1,2,3\nptMin=5\nappdir=V\n", &boxes);
    EXPECT_EQ(c.MacProtocol, 3);                          // stays as read
    EXPECT_EQ(c.SnipMenu[1], 16);                         // stays as read
    for (uint8_t b : c.PSD) EXPECT_EQ(b, 0);              // no identity check
    EXPECT_EQ(c.rcKeyList, (Rect{326, 76, 499, 395}));    // keeps its default
    EXPECT_EQ(c.ptMin, (Point{890, 11}));                 // keeps its default
}

TEST(OptSection, ValueForms) {
    const AppConfig c = ReadOpt(
        "MacProtocol=1\nappdir=V\n"
        "PSD=a1,B2,3,4,5,ff\n"
        "clrEdit=20,30\n"
        "Txt_clr=0x10,20,30\n"
        "Line_clr=1,2,3,4\n"
        "Menu_txt_clr_nr=255\n"
        "LstBox_bkg_clr=10,x,30\n"
        "rcSubDlg=40,90,900,500\n"
        "rcGunList=1,2,3,4,5\n"
        "Btn_txt_clr_nr=1,2,3\nBtn_txt_clr_dn=7,8,9\nclrMsgBtnTxtDn=4,5,6\n"
        "Title=This title is longer than twenty-nine characters\n"
        "VID=65535\nMatchStr=70000\nSwEffect=258\n");
    // PSD is read in hexadecimal, so "a1" and "ff" become 0xA1 and 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(c.PSD, c.PSD + 6), (std::vector<uint8_t>{0xA1, 0xB2, 3, 4, 5, 0xFF}));
    // A colour is packed with red in the low byte, green times 256 and blue times 65536; with two
    // numbers blue stays 0, giving 20 + 30 * 256.
    EXPECT_EQ(c.clrEdit, 20u + 30u * 256u);             // no blue
    // Colour lists are decimal, so "0x10" fails as the first piece and no byte is set.
    EXPECT_EQ(c.Txt_clr, 0u);                            // a hex first piece ends the parse
    EXPECT_EQ(c.Line_clr, Rgb(1, 2, 3));                 // numbers after the third are ignored
    EXPECT_EQ(c.Menu_txt_clr_nr, Rgb(255, 0, 0));        // one number: pure red
    EXPECT_EQ(c.LstBox_bkg_clr, Rgb(10, 0, 0));          // bytes before the bad piece
    // rcSubDlg is given as left, top, width and height: 40 + 900 = 940 and 90 + 500 = 590, while
    // rcGunList keeps its first four numbers as they stand and ignores the fifth.
    EXPECT_EQ(c.rcSubDlg, (Rect{40, 90, 940, 590}));     // left, top, width, height
    EXPECT_EQ(c.rcGunList, (Rect{1, 2, 3, 4}));
    // The message-button text colours default to the button text colours: Nr takes Btn_txt_clr_nr,
    // Ov takes an unset value and stays 0, and an explicit clrMsgBtnTxtDn wins over
    // Btn_txt_clr_dn.
    EXPECT_EQ(c.clrMsgBtnTxtNr, Rgb(1, 2, 3));           // defaults to the button colours
    EXPECT_EQ(c.clrMsgBtnTxtOv, 0u);
    EXPECT_EQ(c.clrMsgBtnTxtDn, Rgb(4, 5, 6));
    EXPECT_EQ(c.Title, "This title is longer than twe");  // 29 characters
    EXPECT_EQ(c.VID, 0xFFFF);
    // Only the low 16 bits of MatchStr are kept, and SwEffect keeps its low byte: 258 is 0x102,
    // which gives 2.
    EXPECT_EQ(c.MatchStr, int16_t(70000 & 0xFFFF));
    EXPECT_EQ(c.SwEffect, 2);
}

// GunColor is read as triplets up to seven colours and stops at the first all-zero triplet; when
// no colour is complete the seven default colours stay, so "9,8,7,0,0,0,1,2,3" gives one colour
// and "1,2" keeps the defaults.
TEST(OptSection, GunColorsEndAtABlackTriplet) {
    struct Case {
        const char* value;
        int count;
        Colour first;
    } cases[] = {
        {"", 7, Rgb(255, 0, 0)},                        // missing: the default list
        {"1,2", 7, Rgb(255, 0, 0)},                     // fewer than one colour: the default list
        {"0,0,0,1,2,3", 7, Rgb(255, 0, 0)},             // the first triplet ends the list at once
        {"9,8,7,0,0,0,1,2,3", 1, Rgb(9, 8, 7)},         // nine numbers, second triplet black: one colour
        {"1,1,1,2,2,2,3,3,3,4,4,4,5,5,5,6,6,6,7,7,7,8,8,8", 7, Rgb(1, 1, 1)}, // at most seven
    };
    for (const auto& c : cases) {
        const AppConfig cfg = ReadOpt(std::string("MacProtocol=1\nappdir=V\nGunColor=") + c.value + "\n");
        EXPECT_EQ(cfg.nGunColorCount, c.count) << c.value;
        EXPECT_EQ(cfg.GunColor[0], c.first) << c.value;
    }
}

// GunValue is read only when FW=15, which also sets FW15; a list shorter than 21 raises a box but
// keeps what it read over the defaults, so index 0 becomes 1 while index 20 keeps the default 8.
TEST(OptSection, GunValueOnlyForFirmware15) {
    const uint8_t kDefault[21] = {13, 40, 10, 11, 45, 10, 11, 41, 10, 11, 0, 10, 12, 44, 10, 12, 0, 10, 8, 0, 8};
    struct Case {
        const char* opt;
        bool fw15;
        Boxes boxes;
        uint8_t first, last;
    } cases[] = {
        {"FW=1\nGunValue=1,2,3\n", false, {}, 0, 0},                             // ignored
        {"FW=15\n", true, {}, 13, 8},                                            // the defaults
        {"FW=15\nGunValue=1,2,3,4,5\n", true, {"Error: GunValue number!=21"}, 1, 8}, // read so far stays
        {"FW=15\nGunValue=9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,9,7\n", true, {}, 9, 7},
    };
    for (const auto& c : cases) {
        Boxes boxes;
        const AppConfig cfg = ReadOpt(std::string("MacProtocol=1\nappdir=V\n") + c.opt, &boxes);
        EXPECT_EQ(cfg.FW15, c.fw15) << c.opt;
        EXPECT_EQ(boxes, c.boxes) << c.opt;
        EXPECT_EQ(cfg.GunValue[0], c.first) << c.opt;
        EXPECT_EQ(cfg.GunValue[20], c.last) << c.opt;
    }
    const AppConfig cfg = ReadOpt("MacProtocol=1\nappdir=V\nFW=15\n");
    EXPECT_TRUE(std::equal(kDefault, kDefault + 21, cfg.GunValue));
}

// The log level is set on every read: a section without Debug returns it to 0 after an earlier
// read set it to 1.
TEST(OptSection, DebugStartsTheLogBeforeTheOtherKeys) {
    ReadOpt("Debug=1\nMacProtocol=1\nappdir=V\n");
    EXPECT_EQ(LogLevel(), 1);
    ReadOpt("MacProtocol=1\nappdir=V\n");
    EXPECT_EQ(LogLevel(), 0);
}

// ExtendedKeyValue takes its values from the global Config(), so the result is stored there first;
// ExKey2, 3, 5 and 6 are unset and give 0. ShowEx holds one byte per mode, and 256 sets only the
// byte of mode index 1.
TEST(OptSection, ExtendedKeys) {
    Config() = ReadOpt("MacProtocol=1\nappdir=V\nExKey1=7\nExKey4=9\nShowEx=256\n");
    const uint32_t expected[] = {7, 0, 0, 9, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ExtendedKeyValue(i), expected[i]) << i;
    EXPECT_FALSE(ExtendedKeysShownInMode(0));
    EXPECT_TRUE(ExtendedKeysShownInMode(1)); // 0x000100: the second mode only
    EXPECT_FALSE(ExtendedKeysShownInMode(2));
}

} // namespace
