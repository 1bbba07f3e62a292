#include "ui/dialogs/SupportDlg.h"

#include "app/TextTable.h"
#include "ui/skin/InterfaceFont.h"
#include "ui/skin/SkinImage.h"
#include "ui/skin/UiTheme.h"
#include "ui/controls/PngBtn.h"

#include <QDesktopServices>
#include <QUrl>

namespace vorla {

CSupportDlg::CSupportDlg(QWidget* parent, const QRect& area, const QRect& link)
    : SkinnedPage(parent, kPicture, nullptr, area, Fit::OwnSize) {
    // The link's pictures are the page's own picture under it, so only its
    // text shows.
    m_link = new CPngBtn(this);
    m_link->setGeometry(link);
    CPngBtn* b = m_link;
    WhenPiece(link, b, [b](const QImage& piece) { b->SetPictures(piece, piece, piece); });
    const UiTheme& t = Theme();
    if (Text("tc_web").empty()) m_link->SetTextColors(t.btnTxtNr, t.btnTxtNr, t.btnTxtNr);
    else m_link->SetTextColors(t.btnTxtNr, t.btnTxtOv, t.btnTxtDn);
    m_link->setFont(UiFont());
    m_link->SetUiDebug(t.uiDebug);
    m_link->SetText(QString::fromStdString(Text("tc_msg24")), 0);
    // A link when the product names a web page, else only a text.
    if (Text("tc_web").empty()) {
        m_link->setFocusPolicy(Qt::NoFocus);
        m_link->SetRole(CPngBtn::Role::Label);
    } else {
        m_link->SetRole(CPngBtn::Role::Link);
        m_link->setCursor(Qt::PointingHandCursor);
    }
    connect(m_link, &CPngBtn::clicked, this, &CSupportDlg::OnLink);
    m_link->show();
}

void CSupportDlg::OnLink() {
    const std::string& web = Text("tc_web");
    if (web.empty()) return;
    QDesktopServices::openUrl(QUrl::fromUserInput(QString::fromStdString(web)));
}

} // namespace vorla
