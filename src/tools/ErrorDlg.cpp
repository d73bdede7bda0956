#include "tools/ErrorDlg.h"

#include "res/resource.h"

#include <QDialog>
#include <QLabel>

CErrorDlg::CErrorDlg(QWidget* pParent) : CDialog(IDD_ERROR, pParent) {}

CErrorDlg::CErrorDlg(const QString& strMessage, QWidget* pParent)
    : CDialog(IDD_ERROR, pParent), m_strMessage(strMessage)
{
}

bool CErrorDlg::OnInitDialog()
{
    const bool bResult = CDialog::OnInitDialog();
    if (!m_strMessage.isEmpty())
        ShowMessage();
    return bResult;
}

void CErrorDlg::ShowMessage()
{
    // The message takes the place of both texts of the template. It names a file, whose folder
    // may be long, so the dialog grows downwards when the message needs more lines than the
    // two texts had.
    QDialog* window = GetSafeHwnd();
    const QList<QLabel*> texts = window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    if (texts.size() < 2)
        return;
    const QRect box = texts[0]->geometry().united(texts[1]->geometry());
    texts[1]->hide();
    texts[0]->setText(m_strMessage);
    const int grow = std::max(0, texts[0]->heightForWidth(box.width()) - box.height());
    texts[0]->setGeometry(box.adjusted(0, 0, 0, grow));
    if (grow == 0)
        return;
    window->setFixedSize(window->width(), window->height() + grow);
    if (QWidget* ok = GetDlgItem(IDOK))
        ok->move(ok->x(), ok->y() + grow);
}
