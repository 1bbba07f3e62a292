// The current sensor as the window follows it: every bundled sensor starts
// clean against a mouse of its own; a mouse of another sensor than cfg.ini
// names is taken at start-up and again after unplugging and plugging in a
// mouse of a third sensor. Each time the DPI sliders, the DPI-lock (sniper)
// list of the function menu and the codes Apply writes are that sensor's.
#include "MainWindowFixture.h"
#include "buttons/FunctionCatalogue.h"
#include "config/SensorCatalogue.h"
#include "config/SensorCfg.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngHSliderEx.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"

#include <QtTest>

using namespace vorla;
using testmain::MainWorld;

namespace {

std::vector<int> DpiList(uint32_t sensor) {
    const uint32_t* values = nullptr;
    int count = 0;
    if (!GetDpiList(sensor, values, count)) return {};
    return std::vector<int>(values, values + count);
}

// The values the first DPI slider offers.
std::vector<int> SliderValues(CVorlaDlg* dlg) { return dlg->DpiPage()->Slider(0)->Thumb(1)->Scale().values; }

// The DPI values the sniper sub-list of the function menu offers.
std::vector<int> SniperValues(const ProfileFile* profile) {
    std::vector<int> out;
    for (const MenuExItem& item : BuildFunctionMenu(profile))
        if ((item.id & 0xFFFF00FFu) == kFunSniper && item.parent != kMenuTopLevel) out.push_back(std::stoi(item.text));
    return out;
}

// Checks everything that depends on the current sensor against `sensor`.
void ExpectSensorEverywhere(CVorlaDlg* dlg, uint32_t sensor) {
    QCOMPARE(pSensorCfg() ? pSensorCfg()->dwSensorID : 0u, sensor);
    const std::vector<int> list = DpiList(sensor);
    QVERIFY(!list.empty());
    QCOMPARE(SliderValues(dlg), list);
    QCOMPARE(Catalogue().dpiList, list);
    for (int dpi : SniperValues(dlg->CurrentProfile()))
        QVERIFY2(std::find(list.begin(), list.end(), dpi) != list.end(), qPrintable(QString::number(dpi)));
    QCOMPARE(dlg->CurrentProfile()->dwSensorID, sensor);
    // The page's buttons follow the sensor's button count.
    for (int i = 0; i < kKeyCount; ++i)
        QCOMPARE(dlg->KeyPage()->KeyButton(i)->isVisibleTo(dlg->KeyPage()), i < pSensorCfg()->nKeyCount);
}

// After Apply, the General block's level codes are the sensor's codes of
// the profile's levels.
void ExpectAppliedCodes(MainWorld& w, CVorlaDlg* dlg, uint32_t sensor) {
    CPngBtn* apply = dlg->ApplyButton();
    QTest::mouseClick(apply, Qt::LeftButton, Qt::NoModifier, apply->rect().center());
    const std::vector<uint8_t> g = w.vm->Bytes("general");
    QVERIFY(g.size() > 100);
    const ProfileFile* p = dlg->CurrentProfile();
    const bool xy = (g[71] & 0x0F) != 0; // separate X/Y level bytes
    for (int i = 0; i < pSensorCfg()->nLevelCount; ++i) {
        const uint8_t code = g[size_t(73 + (xy ? 2 : 1) * i)] & 0x7F;
        QCOMPARE(int(code), int(DpiToHardwareCode(sensor, uint32_t(p->Dpi[i].X))));
    }
}

} // namespace

class SensorChangeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    void cleanup() { w.reset(); }

    void everyBundledSensorStartsClean_data() {
        QTest::addColumn<uint>("sensor");
        QTest::addColumn<int>("code");
        QTest::newRow("12368") << 12368u << 2;
        QTest::newRow("13152") << 13152u << 6;
        QTest::newRow("13095") << 13095u << 14;
        QTest::newRow("38912") << 38912u << 3;
    }
    void everyBundledSensorStartsClean() {
        QFETCH(uint, sensor);
        QFETCH(int, code);
        w = std::make_unique<MainWorld>("TrayIcon=2\nSensor=" + std::to_string(sensor) + "\n");
        w->vm->Do("set sensor-code " + std::to_string(code));
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        QCOMPARE(w->Boxes(), std::string());
        ExpectSensorEverywhere(dlg, sensor);
    }

    void aMouseOfAnotherSensorIsFollowedAtStartAndOnArrival() {
        // cfg.ini names 12368 (AutoSw=1); the mouse has 13152.
        w = std::make_unique<MainWorld>("TrayIcon=2\nSensor=12368\nAutoSw=1\n");
        w->vm->Do("set sensor-code 6");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        QCOMPARE(w->Boxes(), std::string());
        ExpectSensorEverywhere(dlg, 13152);
        ExpectAppliedCodes(*w, dlg, 0x3360);

        // Unplugged, and a mouse of a third sensor (13095) comes.
        w->vm->Do("unplug");
        QTRY_VERIFY(!dlg->Driver().IsOpen());
        w->vm->Do("set sensor-code 14");
        w->vm->Do("plug");
        QTRY_VERIFY_WITH_TIMEOUT(dlg->Driver().IsOpen(), 10000);
        ExpectSensorEverywhere(dlg, 13095);
        ExpectAppliedCodes(*w, dlg, 13095);
    }
};

QTEST_MAIN(SensorChangeTest)
#include "sensor_change_test.moc"
