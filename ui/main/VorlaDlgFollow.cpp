// The main window and the program in front: while the window runs (shown or
// hidden in the tray) and holds the switching role, the profile of the
// program that settles in front is made current and written, through the
// session as Apply is; never during the window's own write, a macro
// recording or one of its dialogs (kept and tried again), nor without the
// mouse (kept until it arrives). The popup shows the new profile's name.
#include "ui/main/VorlaDlg.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "focus/AppRules.h"
#include "focus/ProfileSwitch.h"
#include "focus/SwitchDecision.h"
#include "platform/Process.h"
#include "profile/ProfileCodec.h"
#include "start/Startup.h"
#include "ui/main/MacroDlg.h"
#include "ui/main/MainMessages.h"
#include "ui/main/NotifyDlg.h"

#include <QApplication>

#include <chrono>

namespace vorla {

namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Describe(const FocusedProgram& p) {
    std::string d = p.path.empty() ? "(no executable)" : p.path;
    if (!p.appClass.empty()) d += " (class " + p.appClass + ")";
    return d;
}

} // namespace

void CVorlaDlg::StartFollowing() {
    m_switchRole = std::make_unique<SwitchingRole>(DataFolder(),
                                                   "the Vorla window (process " + std::to_string(CurrentProcessId()) + ")");
    if (!m_switchRole->Held()) {
        m_followDisabled = m_switchRole->Refusal();
        m_switchRole.reset();
        LogPrint("Program in front: %s", m_followDisabled.c_str());
        return;
    }
    std::string why;
    std::unique_ptr<FocusWatcher> watcher = CreateFocusWatcher(why);
    if (watcher && !watcher->Start(
                       [this](const FocusedProgram& p) {
                           {
                               std::lock_guard<std::mutex> lock(m_focusMutex);
                               m_focusChanges.push_back(p);
                           }
                           PostMessage(Hwnd(), WM_FOCUS_CHANGED, 0, 0);
                       },
                       why)) {
        why = std::string(watcher->Name()) + ": " + why;
        watcher.reset();
    }
    if (!watcher) {
        m_followDisabled = why;
        m_switchRole.reset(); // `vorlactl apps watch` may do it where it can
        LogPrint("Program in front: not followed: %s", why.c_str());
        return;
    }
    LogPrint("Program in front: watched with %s", watcher->Name());
    m_focusWatcher = std::move(watcher);
}

void CVorlaDlg::StopFollowing() {
    m_settleTimer.stop();
    m_keptTimer.stop();
    m_focusWatcher.reset(); // joins its thread: no message is posted after this
    m_switchRole.reset();
}

LRESULT CVorlaDlg::OnFocusChanged(WPARAM, LPARAM) {
    FocusedProgram p;
    {
        std::lock_guard<std::mutex> lock(m_focusMutex);
        if (m_focusChanges.empty()) return 0;
        p = m_focusChanges.front();
        m_focusChanges.pop_front();
    }
    // No window in front (the focus passing through the desktop) is no
    // program; this window itself is none either (its user is at work in it).
    if (p.Empty() || (p.pid != 0 && p.pid == CurrentProcessId())) return 0;
    m_settle.Changed(p, NowMs());
    m_settleTimer.start(int(m_settle.WaitMs(NowMs())));
    return 0;
}

void CVorlaDlg::OnSettleTimer() {
    FocusedProgram p;
    const int64_t now = NowMs();
    if (!m_settle.Take(now, p)) {
        const int64_t wait = m_settle.WaitMs(now);
        if (wait >= 0) m_settleTimer.start(int(wait));
        return;
    }
    m_front = p;
    m_keptTimer.stop();
    FollowFront("in front");
}

bool CVorlaDlg::FollowBusy() const {
    if (m_writing || m_switching) return true;
    if (m_macroDlg && m_macroDlg->Recording()) return true;
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != this;
}

void CVorlaDlg::FollowFront(const char* occasion) {
    m_followKept = false;
    if (m_destroyed || !m_session || !CurrentProfile()) return;
    const AppRulesFile file = LoadAppRules(DataFolder(), false);
    if (!file.problem.empty()) LogPrint("Program in front: %s (no rules apply)", file.problem.c_str());
    std::string rule;
    const int wanted = ProfileForProgram(file.rules, m_front, &rule);
    SwitchSituation s;
    s.wanted = wanted;
    s.onMouse = CurrentIndex() + 1;
    s.mousePresent = m_driver.IsOpen();
    s.busy = FollowBusy();
    const SwitchVerdict verdict = DecideSwitch(s);
    LogPrint("Program in front: %s %s: %s; %s", occasion, Describe(m_front).c_str(), rule.c_str(), verdict.why.c_str());
    if (verdict.action == SwitchAction::Later) {
        m_followKept = true;
        if (s.mousePresent) m_keptTimer.start(); // busy: tried again; without the mouse its arrival does
        return;
    }
    if (verdict.action != SwitchAction::Switch) return;

    m_switching = true;
    const Step done = SwitchToProfile(
        *m_session, wanted - 1, m_driver.IsOpen(), m_driver.Count(),
        [this](ProfileFile& profile) {
            // On the write thread, as Apply; this thread handles no input meanwhile.
            m_writing = true;
            m_writer.Start(&profile, nullptr, &m_driver, false);
            const bool ok = m_writer.Wait();
            m_writing = false;
            return ok ? Step::Done() : Step::Refused(m_writer.Failure());
        },
        false);
    m_switching = false;
    RefreshPages();
    RefreshProfileButtons();
    if (done.Ok()) {
        LogPrint("Program in front: profile %d written", wanted);
        if (m_popup && CurrentProfile())
            m_popup->Show(Text("tc_follow_profile"), ProfileName(*CurrentProfile()), std::string(), std::string());
    } else {
        LogPrint("Program in front: profile %d not written: %s", wanted, done.text.c_str());
    }
    ReplayDeferred();
}

} // namespace vorla
