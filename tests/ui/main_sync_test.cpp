// The window and vorlactl on one data folder, both for real: what vorlactl
// saves while the window runs shows in the window without a restart; the
// window's own saves keep vorlactl's changes of other profiles; a profile
// both changed is not decided without the user.
#include "MainWindowFixture.h"

#include "profile/ProfileCodec.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TestFolder.h"
#include "ui/controls/PngBtn.h"
#include "ui/main/ProgressDlg.h"

#include <QProcess>

using namespace vorla;
using testmain::MainWorld;
using testsupport::CommandResult;

class MainSyncTest : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWorld> w;

    CommandResult Vorlactl(const std::string& args) {
        return testsupport::RunCommand(VORLA_BIN_DIR "/vorlactl " + args + " --app-dir " + w->AppFolder() +
                                       " --data-dir " + w->Data() + " 2>&1");
    }
    CVorlaDlg* Open(int lockWaitMs = kDataFolderLockWaitMs) {
        w = std::make_unique<MainWorld>("TrayIcon=2\n");
        w->options.lockWaitMs = lockWaitMs;
        CVorlaDlg* dlg = w->Open();
        if (!dlg) return nullptr;
        w->dialogs.Answer("Start");
        dlg->OnRenameProfile(); // pro.dct is there from now on
        return dlg;
    }
    static QString Name(const ProfileFile* p) { return p ? QString::fromStdString(ProfileName(*p)) : QString(); }
    int Questions() const {
        int n = 0;
        for (const auto& b : w->dialogs.Boxes()) n += b.kind == "question";
        return n;
    }

private slots:
    void cleanup() { w.reset(); }

    // The window and vorlactl give the same result and the same message for
    // one step: the window's rename of profile 1 and vorlactl's of profile
    // 2 store the same name, or are refused with the same text; an export
    // over the state file is refused with the same text.
    void bothFacesTheSameResult_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("told");
        QTest::newRow("a name") << "Work" << "Work" << "";
        QTest::newRow("cut to 19") << "A very long profile name" << "A very long profile" << "cut to 19 characters";
        QTest::newRow("blank") << "   " << "Start" << "A profile name has 1 to 19 characters.";
    }
    void bothFacesTheSameResult() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, told);
        CVorlaDlg* dlg = Open();
        QVERIFY(dlg);
        QCOMPARE(Vorlactl("profile set 2 name Start").status, 0);
        QTRY_COMPARE(dlg->ProfileButton(1)->Text(), QString("Start"));
        w->dialogs.Clear();
        w->dialogs.Answer(typed.toStdString());
        dlg->OnRenameProfile();
        const CommandResult cli = Vorlactl("profile set 2 name '" + typed.toStdString() + "'");
        QTRY_COMPARE(dlg->ProfileButton(1)->Text(), stored);
        const std::vector<std::string> names = w->SavedNames();
        QCOMPARE(QString::fromStdString(names.at(0)), stored);
        QCOMPARE(QString::fromStdString(names.at(1)), stored);
        if (told.startsWith("A profile name")) {
            QCOMPARE(w->BoxTexts().back(), told.toStdString()); // the window's box
            QVERIFY2(cli.out.find(told.toStdString()) != std::string::npos, cli.out.c_str());
            QCOMPARE(cli.status, 1);
        } else {
            QVERIFY2(cli.status == 0, cli.out.c_str());
            QCOMPARE(cli.out.find("cut to 19") != std::string::npos, !told.isEmpty());
        }
        // An export over pro.dct (through a link): refused alike, and
        // pro.dct is kept.
        const std::string before = testsupport::FileText(w->Data() + "pro.dct");
        const std::string link = w->Path("link.cjg");
        QVERIFY(QFile::link(QString::fromStdString(w->Data() + "pro.dct"), QString::fromStdString(link)));
        w->dialogs.Clear();
        w->dialogs.Answer(link);
        dlg->OnExportProfile();
        const CommandResult exported = Vorlactl("profile export 1 " + link + " --force");
        QCOMPARE(exported.status, 1);
        QCOMPARE(w->BoxTexts().back(), std::string("Create profile failed."));
        QVERIFY2(exported.out.find("Create profile failed.") != std::string::npos, exported.out.c_str());
        QCOMPARE(testsupport::FileText(w->Data() + "pro.dct"), before);
    }

    void vorlactlChangesShowWithoutARestart() {
        CVorlaDlg* dlg = Open();
        QVERIFY(dlg);
        QCOMPARE(w->SavedNames().at(0), std::string("Start"));
        const CommandResult set = Vorlactl("profile set 2 name Racing");
        QVERIFY2(set.status == 0, set.out.c_str());
        QTRY_COMPARE(dlg->ProfileButton(1)->Text(), QString("Racing"));
        QCOMPARE(Vorlactl("profile set 2 current").status, 0);
        QTRY_COMPARE(dlg->CurrentIndex(), 1);
        QCOMPARE(Name(dlg->CurrentProfile()), QString("Racing"));
        // The window saves at once after vorlactl, before its watcher spoke:
        // vorlactl's change of profile 3 stays.
        QCOMPARE(Vorlactl("profile set 3 name Office").status, 0);
        w->dialogs.Answer("Mine");
        dlg->OnRenameProfile();
        const std::vector<std::string> names = w->SavedNames();
        QCOMPARE(names.at(1), std::string("Mine"));
        QCOMPARE(names.at(2), std::string("Office"));
        QCOMPARE(Questions(), 0);
        // And the window's choice of profile reaches vorlactl.
        dlg->OnSelectProfile(4);
        QVERIFY(Vorlactl("profile list").out.find("* 5") != std::string::npos);
    }

    void aProfileBothChangedIsTheUsersChoice_data() {
        QTest::addColumn<bool>("takeTheirs");
        QTest::newRow("keep the window's") << false;
        QTest::newRow("take vorlactl's") << true;
    }
    void aProfileBothChangedIsTheUsersChoice() {
        QFETCH(bool, takeTheirs);
        CVorlaDlg* dlg = Open();
        QVERIFY(dlg);
        // An edit of the window not saved yet (as the pages make them).
        SetProfileName(*dlg->CurrentProfile(), "Window");
        w->dialogs.Answer(takeTheirs ? "yes" : "");
        QCOMPARE(Vorlactl("profile set 1 name Script").status, 0);
        QTRY_COMPARE(Questions(), 1);
        QVERIFY(QString::fromStdString(w->Boxes()).contains("\"Window\" was also changed by another program"));
        QCOMPARE(Name(dlg->CurrentProfile()), QString(takeTheirs ? "Script" : "Window"));
        // The next save writes what the user kept, and asks nothing again.
        w->dialogs.Answer("Renamed");
        if (takeTheirs) {
            dlg->OnRenameProfile();
            QCOMPARE(w->SavedNames().at(0), std::string("Renamed"));
        } else {
            dlg->OnSelectProfile(0); // saves the current id only: vorlactl's profile stays on disk
            QCOMPARE(w->SavedNames().at(0), std::string("Script"));
            dlg->OnRenameProfile();
            QCOMPARE(w->SavedNames().at(0), std::string("Renamed"));
        }
        QCOMPARE(Questions(), 1);
    }

    // pro.dct turns into garbage (or goes) while the window holds good
    // profiles; vorlactl then moves it aside and saves new default ones. The
    // window's copy is the only good one left: it is not dropped unasked,
    // and keeping it saves it over the new ones.
    void theOnlyGoodCopyIsKept_data() {
        QTest::addColumn<bool>("garbage");
        QTest::addColumn<bool>("keep");
        QTest::newRow("garbage, keep the window's") << true << true;
        QTest::newRow("garbage, take the new ones") << true << false;
        QTest::newRow("removed, keep the window's") << false << true;
    }
    void theOnlyGoodCopyIsKept() {
        QFETCH(bool, garbage);
        QFETCH(bool, keep);
        CVorlaDlg* dlg = Open();
        QVERIFY(dlg);
        const QString proDct = QString::fromStdString(w->Data() + "pro.dct");
        QVERIFY(QFile::remove(proDct));
        if (garbage) {
            QFile f(proDct);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a profile at all");
        }
        w->dialogs.Answer(keep ? "yes" : "");
        const CommandResult set = Vorlactl("profile set 2 name Fresh");
        QVERIFY2(set.status == 0, set.out.c_str());
        QTRY_COMPARE(Questions(), 1);
        QVERIFY2(QString::fromStdString(w->Boxes()).contains("replaced by other profiles"), w->Boxes().c_str());
        if (keep) {
            QCOMPARE(Name(dlg->CurrentProfile()), QString("Start"));
            QCOMPARE(w->SavedNames().at(0), std::string("Start"));
            QVERIFY(w->SavedNames().at(1) != "Fresh");
        } else {
            QCOMPARE(dlg->ProfileButton(1)->Text(), QString("Fresh"));
            QVERIFY(Name(dlg->CurrentProfile()) != QString("Start"));
            QCOMPARE(w->SavedNames().at(1), std::string("Fresh"));
        }
        // Asked once; the next save merges as always.
        w->dialogs.Answer("Later");
        dlg->OnRenameProfile();
        QCOMPARE(w->SavedNames().at(dlg->CurrentIndex()), std::string("Later"));
        QCOMPARE(Questions(), 1);
    }

    // Another program holds the data folder's lock (a real second process,
    // flock(1) on the lock file): the window's save waits for it on a worker
    // thread. Meanwhile this thread handles events (the test's timer fires
    // in it) and shows the wait in a progress box; the save goes on when the
    // other program lets go, or says so in words when the wait runs out.
    void aSaveWaitsForTheLockOffTheWindowThread_data() {
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("release");
        QTest::newRow("rename, let go") << false << true;
        QTest::newRow("apply, let go") << true << true;
        QTest::newRow("rename, the wait runs out") << false << false;
    }
    void aSaveWaitsForTheLockOffTheWindowThread() {
        QFETCH(bool, apply);
        QFETCH(bool, release);
        // Long enough never to run out where the holder lets go.
        CVorlaDlg* dlg = Open(release ? 25000 : 1500);
        QVERIFY(dlg);
        QProcess holder;
        holder.start("flock", {"-F", QString::fromStdString(w->Data() + ".vorla.lock"), "-c", "echo held; exec sleep 60"});
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll(), QByteArray("held\n"));

        int ticks = 0;
        bool sawWait = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            ++ticks;
            auto* box = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
            if (!box || box->Text() != QString::fromStdString(Text("tc_lock_wait"))) return;
            sawWait = true;
            if (release && holder.state() != QProcess::NotRunning) {
                holder.kill();
                holder.waitForFinished();
            }
        });
        poll.start();
        if (apply) {
            SetProfileName(*dlg->CurrentProfile(), "Waited");
            dlg->OnApply();
        } else {
            w->dialogs.Answer("Waited");
            dlg->OnRenameProfile();
        }
        poll.stop();
        QVERIFY(sawWait);
        QVERIFY(ticks > 1);
        QCOMPARE(Name(dlg->CurrentProfile()), QString("Waited"));
        if (release) {
            QCOMPARE(w->SavedNames().at(0), std::string("Waited"));
            QVERIFY2(!QString::fromStdString(w->Boxes()).contains("Another Vorla program"), w->Boxes().c_str());
            return;
        }
        // Nothing saved, the reason told; the edit stays for the next save.
        QCOMPARE(w->SavedNames().at(0), std::string("Start"));
        QVERIFY2(QString::fromStdString(w->Boxes()).contains("Another Vorla program has been changing the profiles"),
                 w->Boxes().c_str());
        holder.kill();
        holder.waitForFinished();
        w->dialogs.Answer("Waited");
        dlg->OnRenameProfile();
        QCOMPARE(w->SavedNames().at(0), std::string("Waited"));
    }

    void aSaveThatFailsIsTold() {
        CVorlaDlg* dlg = Open();
        QVERIFY(dlg);
        // A folder where pro.dct should be: the save cannot replace it.
        QFile::remove(QString::fromStdString(w->Data() + "pro.dct"));
        QVERIFY(QDir().mkdir(QString::fromStdString(w->Data() + "pro.dct")));
        w->dialogs.Clear();
        w->dialogs.Answer("Lost");
        dlg->OnRenameProfile();
        QVERIFY2(QString::fromStdString(w->Boxes()).contains(QString::fromStdString(Text("tc_msg11"))),
                 w->Boxes().c_str());
        QVERIFY(QString::fromStdString(w->Boxes()).contains("pro.dct"));
    }
};

QTEST_MAIN(MainSyncTest)
#include "main_sync_test.moc"
