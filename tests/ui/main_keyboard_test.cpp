// The main window with the keyboard only: Tab walks every control of each
// page in reading order, Ctrl+Tab turns the pages, Alt+digit chooses a
// profile, Space opens a key button's menu and the menu's keys assign; and
// every control a Tab reaches tells a screen reader its role and its name.
#include "KeyboardRound.h"
#include "MainWindowFixture.h"
#include "tests/support/WidgetTest.h"

#include "resources/KeyboardSteps.h"
#include "ui/controls/MenuEx.h"
#include "ui/controls/PngBtn.h"
#include "ui/main/AccessReport.h"
#include "ui/main/AdvDlg.h"
#include "ui/main/KeyDlg.h"
#include "ui/main/MacroDlg.h"
#include "ui/skin/UiTheme.h"

#include <QAccessible>
#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include <set>

using namespace vorla;
using testmain::MainWorld;

namespace {

CVorlaDlg* OpenActive(MainWorld& w) {
    CVorlaDlg* dlg = w.Open();
    if (!dlg) return nullptr;
    dlg->show();
    dlg->activateWindow();
    if (!QTest::qWaitForWindowActive(dlg)) return nullptr;
    return dlg;
}

void Key(CVorlaDlg* dlg, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : dlg;
    QTest::keyClick(to, key, mods);
    MainWorld::Pump();
}

} // namespace

class MainKeyboardTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

private slots:
    void initTestCase() { QAccessible::setActive(true); }
    void cleanup() {
        DestroyMenuEx();
        w.reset();
    }

    void everyPageIsWalkedAndNamed() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        const QByteArray shots = qgetenv("VORLA_FOCUS_SHOTS");
        if (!shots.isEmpty()) {
            // The pictures for docs/ show the bundled skin, not the test's plain one.
            const QString from = VORLA_BIN_DIR "/skins", to = QString::fromStdString(w->AppFolder() + "skins");
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = to + file.mid(from.size());
                QDir().mkpath(QFileInfo(target).path());
                QFile::remove(target);
                QFile::copy(file, target);
            }
        }
        CVorlaDlg* dlg = OpenActive(*w);
        QVERIFY(dlg);
        for (int page = 1; page <= 4; ++page) {
            dlg->OnNavigate(page);
            MainWorld::Pump();
            std::vector<QWidget*> round;
            testsupport::CheckKeyboardRound(dlg, round);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(round.size() > 8, qPrintable(QString("page %1: %2 controls").arg(page).arg(round.size())));
            // The focus mark on a control of the page (VORLA_FOCUS_SHOTS=DIR keeps the pictures for docs/).
            QWidget* inside = nullptr;
            for (int pass = 0; pass < 2 && !inside; ++pass)
                for (QWidget* c : round) {
                    auto* b = qobject_cast<CPngBtn*>(c);
                    // A button with a text first: its mark is seen best.
                    if (!inside && b && !b->IsShaped() && dlg->Page(page)->isAncestorOf(c) &&
                        (pass == 1 || !b->Text().isEmpty()))
                        inside = c;
                }
            QVERIFY(inside);
            inside->setFocus(Qt::TabFocusReason);
            MainWorld::Pump();
            const QImage shot = dlg->grab().toImage();
            const QPoint corner = inside->mapTo(dlg, QPoint(0, 0));
            QCOMPARE(shot.pixelColor(corner), Theme().btnTxtOv);
            if (!shots.isEmpty()) {
                const char* names[] = {"buttons", "macros", "dpi", "support"};
                shot.save(QString("%1/focus-%2.png").arg(QString::fromLocal8Bit(shots)).arg(names[page - 1]));
            }
        }
    }

    void theProgramsOwnAccessReport() {
        // What `vorla --check-access` writes (where no screen reader runs, as under Wine).
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = w->Open();
        QVERIFY(dlg);
        dlg->OnNavigate(CVorlaDlg::kPageDpi);
        const AccessReport report = ReportAccess(*dlg);
        QCOMPARE(report.problems, QStringList());
        QVERIFY(report.lines.size() > 60);
        QVERIFY(!report.lines.filter(QRegularExpression("^page 1\tpush button\tButton 3: Middle click\t")).isEmpty());
        QVERIFY(!report.lines.filter(QRegularExpression("^page 3\tslider\tDPI level 1\t")).isEmpty());
        QVERIFY(!report.lines.filter(QRegularExpression("^page 2\ttree\tMacros\t")).isEmpty());
        QCOMPARE(dlg->CurrentPage(), int(CVorlaDlg::kPageDpi)); // the page shown before
        // A control without a name is told.
        dlg->NaviButton(1)->setAccessibleName(" ");
        dlg->NaviButton(1)->SetText(QString());
        QCOMPARE(ReportAccess(*dlg).problems.size(), qsizetype(4)); // once on each page
    }

    void pagesTurnAndProfilesChooseByKeys() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = OpenActive(*w);
        QVERIFY(dlg);
        dlg->OnNavigate(1);
        struct Turn {
            Qt::KeyboardModifiers mods;
            int page;
        } turns[] = {{Qt::ControlModifier, 2}, {Qt::ControlModifier, 3}, {Qt::ControlModifier | Qt::ShiftModifier, 2},
                     {Qt::ControlModifier | Qt::ShiftModifier, 1}, {Qt::ControlModifier | Qt::ShiftModifier, 4},
                     {Qt::ControlModifier, 1}};
        for (const Turn& t : turns) {
            Key(dlg, Qt::Key_Tab, t.mods);
            QCOMPARE(dlg->CurrentPage(), t.page);
        }
        for (int digit : {2, 5, 1}) {
            Key(dlg, Qt::Key(Qt::Key_0 + digit), Qt::AltModifier);
            QCOMPARE(dlg->CurrentIndex(), digit - 1);
        }
        Key(dlg, Qt::Key_9, Qt::AltModifier); // names no profile
        QCOMPARE(dlg->CurrentIndex(), 0);
        QCOMPARE(w->Boxes(), std::string());
    }

    void keyButtonByKeysOnly() {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        CVorlaDlg* dlg = OpenActive(*w);
        QVERIFY(dlg);
        dlg->OnNavigate(1);
        CKeyDlg* page = dlg->KeyPage();
        CPngBtn* three = page->KeyButton(2);
        QCOMPARE(QAccessible::queryAccessibleInterface(three)->text(QAccessible::Name),
                 QString("Button 3: ") + three->Text());
        // Tab to button 3, Space opens its menu, Down + Enter choose the second row.
        dlg->setFocus(Qt::OtherFocusReason);
        for (int i = 0; i < 100 && QApplication::focusWidget() != three; ++i) Key(dlg, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(three));
        Key(dlg, Qt::Key_Space);
        QWidget* menu = OpenMenuEx();
        QVERIFY(menu);
        // A screen reader finds the menu below the button, named after it.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(three);
        QAccessibleInterface* below = button->child(button->childCount() - 1);
        QVERIFY(below);
        QCOMPARE(below->object(), static_cast<QObject*>(menu));
        QCOMPARE(below->parent(), button);
        QCOMPARE(below->text(QAccessible::Name), button->text(QAccessible::Name));
        QVERIFY(button->state().expanded);
        // Opened by a key, it starts on its first row: one Down is the second.
        QCOMPARE(QAccessible::queryAccessibleInterface(menu)->focusChild() != nullptr ||
                     QAccessible::queryAccessibleInterface(menu)->child(0)->state().selected,
                 true);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        MainWorld::Pump();
        QVERIFY(!OpenMenuEx());
        QCOMPARE(three->Text(), QString("Right click"));
        QCOMPARE(QAccessible::queryAccessibleInterface(three)->text(QAccessible::Name), QString("Button 3: Right click"));
        // Escape closes the menu without change.
        Key(dlg, Qt::Key_Return);
        QVERIFY(OpenMenuEx());
        QTest::keyClick(OpenMenuEx(), Qt::Key_Down);
        QTest::keyClick(OpenMenuEx(), Qt::Key_Escape);
        MainWorld::Pump();
        QVERIFY(!OpenMenuEx());
        QCOMPARE(three->Text(), QString("Right click"));
        // Space on a window's free spot presses nothing.
        dlg->setFocus(Qt::OtherFocusReason);
        Key(dlg, Qt::Key_Space);
        QVERIFY(!OpenMenuEx());
    }
};

QTEST_MAIN(MainKeyboardTest)
#include "main_keyboard_test.moc"
