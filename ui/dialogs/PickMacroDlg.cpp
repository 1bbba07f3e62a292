/*
 * Shows the macro library in a see-through tree on the skinned face and hands back the chosen
 * macro's id. The constructor loads the face and, only if it loaded, builds the buttons and fills
 * the tree from the library on disk. OK checks that a macro, not a folder, is selected before it
 * accepts. An event filter passes Enter and Escape pressed in the tree to the dialog's own key
 * handler. The HWND overload takes the library folder and layout from the data folder and the
 * configuration.
 */
#include "ui/dialogs/PickMacroDlg.h"

#include "start/Startup.h"
#include "app/TextTable.h"
#include "config/AppConfig.h"
#include "macro/MacroPickerScan.h"
#include "platform/UserDialogs.h"
#include "resources/SkinFolder.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/dialogs/QtUserDialogs.h"

#include <QKeyEvent>
#include <QPainter>

namespace vorla {

namespace {

QString TextOr(const char* key, const char* fallback) {
    const std::string& t = Text(key);
    return t.empty() ? QString::fromLatin1(fallback) : QString::fromStdString(t);
}

// The list is see-through: its colours keep an alpha of 0xC8.
constexpr QRgb kTreeBackground = 0xC81F1F1Fu;
// The theme colour keeps its RGB but takes the list's alpha, so a selected row is as see-through
// as the list background.
QRgb WithListAlpha(const QColor& c) { return qRgba(c.red(), c.green(), c.blue(), 0xC8); }

} // namespace

CPickMacroDlg::CPickMacroDlg(QWidget* owner, const std::string& libraryRoot, bool folders)
    : SkinnedDialog(owner) {
    setFont(DialogFont(15, 600));
    m_title = QString::fromStdString(Text("tc_macro_list"));
    SetBackground(LoadSkinImage(SkinPath("msg2_nr.png")));
    if (Ready()) Build(libraryRoot, folders);
}

CPickMacroDlg::~CPickMacroDlg() = default;

void CPickMacroDlg::Build(const std::string& libraryRoot, bool folders) {
    // The fixed coordinates fit the msg2_nr face: close at the top right, OK and Cancel side by
    // side at the bottom. Both close and Cancel reject.
    m_close = NewSmallPngButton(this, "exit_nr.png", "exit_ov.png", "exit_ov.png", RectLTRB(360, 12, 382, 34),
                                &Background());
    if (m_close) connect(m_close, &QAbstractButton::clicked, this, &QDialog::reject);
    m_ok = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_nr.png", RectLTRB(170, 302, 268, 331),
                             &Background(), nullptr, TextOr("tc_ok", "OK"));
    if (m_ok) connect(m_ok, &QAbstractButton::clicked, this, &CPickMacroDlg::OnOk);
    m_cancel = NewSmallPngButton(this, "btn_nr.png", "btn_ov.png", "btn_nr.png", RectLTRB(280, 302, 378, 331),
                                 &Background(), nullptr, TextOr("tc_cancel", "Cancel"));
    if (m_cancel) connect(m_cancel, &QAbstractButton::clicked, this, &QDialog::reject);

    const UiTheme& t = Theme();
    m_tree = new CTreeCtrlEx(this, kTreeId, nullptr, SkinPath("open.png"), SkinPath("close.png"),
                             RectLTRB(25, 74, 375, 294));
    m_tree->setAccessibleName(QString::fromStdString(Text("tc_macro_list")));
    m_tree->SetBackgroundColor(kTreeBackground);
    m_tree->SetSelectionColor(WithListAlpha(t.listItem));
    m_tree->SetTextColors(t.listTxtNr, t.listTxtDn);
    m_tree->SetFrameColor(t.macFrame);
    // The list lets the dialog's picture shine through its colours.
    m_tree->viewport()->setAutoFillBackground(false);
    // The tree's model is filled once, here; nothing on disk is changed.
    ScanMacrosForPicker(libraryRoot, folders, m_tree->Model());
    m_tree->installEventFilter(this); // Enter and Escape act on the dialog even while the list has the focus
    m_tree->show();
}

int CPickMacroDlg::exec() {
    if (!Ready()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected; // no background: closed at once, as after Cancel
    }
    return QDialog::exec();
}

QRect CPickMacroDlg::TitleRect() { return RectLTRB(27, 50, 225, 70); }

void CPickMacroDlg::OnOk() {
    const TreeItem selected = m_tree ? m_tree->Selected() : kTreeNone;
    const TreeNode* node = m_tree ? m_tree->FindNode(selected) : nullptr;
    // No selection, an unknown item and a folder all show a notice and return without closing.
    if (!node || node->leafOrFolder != NodeKind::Leaf) {
        Dialogs().SystemBox(Text("tc_macro_msg1"), "Tips");
        return; // the dialog stays open
    }
    // Only the low 24 bits of the node's data form the id; the higher bits are dropped.
    m_result = node->data & 0xFFFFFF;
    accept();
}

void CPickMacroDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (Ready()) p.drawImage(rect(), Background());
    p.setFont(font());
    p.setPen(Theme().txt);
    p.drawText(TitleRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
}

void CPickMacroDlg::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept(); // closes as OK without choosing: the result stays 0
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        SkinnedDialog::keyPressEvent(e);
    }
}

bool CPickMacroDlg::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_tree && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Forwarding to keyPressEvent makes Enter accept and Escape reject while the tree has
            // the focus; returning true stops the tree from handling them as well.
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}


// ---------------------------------------------------------------------------

bool CPickMacroDlg::PickMacro(QWidget* owner, const std::string& libraryRoot, bool folders, uint32_t& macroId) {
    CPickMacroDlg dlg(owner, libraryRoot, folders);
    if (dlg.exec() != QDialog::Accepted) return false;
    // Any accepted close writes macroId, including 0 after Enter.
    macroId = dlg.Result();
    return true;
}

bool CPickMacroDlg::PickMacro(HWND owner, uint32_t& macroId) {
    // The library is "Mac" appended to DataFolder(); a MacroDir of 1 selects the sub-folder
    // layout.
    return PickMacro(WidgetOf(owner), DataFolder() + "Mac", Config().MacroDir == 1, macroId);
}

} // namespace vorla
