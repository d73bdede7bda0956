#include "platform/printing/PrintingDlg.h"

#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CPrintingDlg::CPrintingDlg(const QString& strDocName, QWidget* pOwner) : QDialog(pOwner)
{
    setWindowTitle(AfxLoadString(IDS_PRINTING_CAPTION));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Input anywhere else waits for the job, but the box itself stays usable while it runs.
    setWindowModality(Qt::ApplicationModal);
    auto* column = new QVBoxLayout(this);
    if (!strDocName.isEmpty()) {
        auto* name = new QLabel(strDocName, this);
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignHCenter);
        column->addWidget(name);
    }
    m_pCancel = new QPushButton(AfxLoadString(IDS_PRINTING_CANCEL), this);
    m_pCancel->setObjectName(QString::number(IDCANCEL));
    m_pCancel->setDefault(true);
    column->addWidget(m_pCancel, 0, Qt::AlignHCenter);
    connect(m_pCancel, &QPushButton::clicked, this, &CPrintingDlg::reject);
    column->setSizeConstraint(QLayout::SetFixedSize);
}

void CPrintingDlg::reject()
{
    m_bCancelled = true;
    m_pCancel->setEnabled(false);
}

void CPrintingDlg::closeEvent(QCloseEvent* event)
{
    reject();
    event->ignore(); // the job takes the box away when it has stopped
}
