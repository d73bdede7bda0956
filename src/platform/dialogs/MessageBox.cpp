#include "platform/dialogs/MessageBox.h"

#include "platform/dialogs/DialogOwner.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QApplication>
#include <QCursor>

int AfxMessageBox(const QString& text, UINT nType, QWidget* pOwner)
{
    const CDialogOwner* owner = AfxDialogOwner();
    const QString name = owner ? owner->AppName() : QString();
    const QString caption = name.isEmpty() ? AfxLoadString(IDS_APP_TITLE) : name;
    // A box waits for the user: under the wait cursor of the open or save that reports through
    // it, it would look as busy as that work. The wait cursor comes back when the box goes.
    const bool busy = QApplication::overrideCursor() != nullptr;
    if (busy)
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const int answer = AfxUserInterface().MessageBox(pOwner ? pOwner : QApplication::activeWindow(),
                                                     text, caption, nType);
    if (busy)
        QApplication::restoreOverrideCursor();
    return answer;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, QWidget* pOwner)
{
    return AfxMessageBox(AfxLoadString(nIDPrompt), nType, pOwner);
}
