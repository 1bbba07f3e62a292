/*
 * Implements the UserDialogs interface on Qt. Each method runs its dialog through OnUiThread and
 * hands results back through locals that the lambda captures by reference. Owner handles become
 * widgets through WidgetOf. File filters are rewritten by QtFileFilter. The file and folder
 * methods report success as a non-empty path, because Qt's file dialogs return an empty string on
 * cancel.
 */
#include "ui/dialogs/QtUserDialogs.h"

#include "ui/skin/QtText.h"

#include "ui/dialogs/MsgDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QThread>

namespace vorla {

namespace {

// Runs `fn` on the application's thread and waits for it.
template <class Fn>
void OnUiThread(Fn fn) {
    QCoreApplication* app = QCoreApplication::instance();
    // With no application object there is no UI thread to switch to. On the UI thread itself, a
    // blocking queued call would wait on its own event queue. In both cases the call runs
    // directly.
    if (!app || QThread::currentThread() == app->thread()) {
        fn();
        return;
    }
    // Blocks the caller until the application's event loop has run fn, so the locals captured by
    // reference are still alive while it runs.
    QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

} // namespace

// A handle that is not a QWidget yields null, and the dialog then gets no parent.
QWidget* WidgetOf(HWND hwnd) { return dynamic_cast<QWidget*>(hwnd); }

QString QtFileFilter(const std::string& filter) {
    const QStringList parts = Q(filter).split('|');
    QStringList out;
    // Takes name/pattern pairs and drops a trailing odd part. "Text|*.txt;*.log" has no '(' in its
    // name, so it becomes "Text (*.txt *.log)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        if (!name.contains('(')) name += " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
        out << name;
    }
    // A filter with no pair is passed through whole, so Qt never gets an empty filter for
    // non-empty input.
    if (out.isEmpty() && !filter.empty()) out << Q(filter);
    return out.join(";;");
}

void QtUserDialogs::SystemBox(const std::string& text, const std::string& caption) {
    OnUiThread([&] {
        // The caption picks the icon. "Error" gives the critical icon, the warning captions give
        // the warning icon, and anything else gives the information icon.
        QMessageBox box(caption == "Error" ? QMessageBox::Critical
                        : (caption == "Warning" || caption == "Warrning") ? QMessageBox::Warning
                                                                          : QMessageBox::Information,
                        Q(caption), Q(text), QMessageBox::Ok);
        box.setTextInteractionFlags(Qt::TextSelectableByMouse); // a command in the text can be copied
        box.exec();
    });
}

bool QtUserDialogs::Message(HWND owner, const std::string& text) {
    int result = 0;
    OnUiThread([&] { result = CMsgDlg::Message(WidgetOf(owner), Q(text)); });
    // Only an accepted dialog counts as true.
    return result == QDialog::Accepted;
}

bool QtUserDialogs::Question(HWND owner, const std::string& text) {
    bool ok = false;
    OnUiThread([&] { ok = CMsgDlg::Question(WidgetOf(owner), Q(text)); });
    return ok;
}

bool QtUserDialogs::Input(HWND owner, const std::string& prompt, std::string& text) {
    bool ok = false;
    OnUiThread([&] {
        QString t;
        ok = CMsgDlg::Input(WidgetOf(owner), Q(prompt), t);
        // On cancel, text keeps its old value.
        if (ok) text = t.toStdString();
    });
    return ok;
}

bool QtUserDialogs::NumberInput(HWND owner, const std::string& prompt, int& number) {
    bool ok = false;
    OnUiThread([&] { ok = CMsgDlg::NumberInput(WidgetOf(owner), Q(prompt), number); });
    return ok;
}

bool QtUserDialogs::OpenFile(HWND owner, const std::string& filter, std::string& path) {
    OnUiThread([&] { path = QFileDialog::getOpenFileName(WidgetOf(owner), QString(), QString(), QtFileFilter(filter)).toStdString(); });
    return !path.empty();
}

bool QtUserDialogs::SaveFile(HWND owner, const std::string& filter, const std::string& defaultName,
                             std::string& path) {
    OnUiThread([&] {
        path = QFileDialog::getSaveFileName(WidgetOf(owner), QString(), Q(defaultName), QtFileFilter(filter))
                   .toStdString();
    });
    return !path.empty();
}

bool QtUserDialogs::BrowseFolder(HWND owner, const std::string& title, std::string& path) {
    OnUiThread([&] { path = QFileDialog::getExistingDirectory(WidgetOf(owner), Q(title)).toStdString(); });
    return !path.empty();
}

} // namespace vorla
