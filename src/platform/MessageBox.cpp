/*
 * Shows a message through the program's user interface object, filling in caption and owner; the
 * form that takes an id loads its text and forwards to the other.
 */
#include "platform/MessageBox.h"

#include "platform/ResourceLoader.h"
#include "platform/WinApp.h"
#include "res/resource.h"

#include <QApplication>

int AfxMessageBox(const QString& text, UINT nType, QWidget* pOwner)
{
    const CWinApp* app = AfxGetApp();
    // Without an application object, or while its name is empty, the caption comes from the
    // resources.
    const QString caption =
        app && !app->m_pszAppName.isEmpty() ? app->m_pszAppName : AfxLoadString(IDS_APP_TITLE);
    return AfxUserInterface().MessageBox(pOwner ? pOwner : QApplication::activeWindow(), text,
                                         caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, QWidget* pOwner)
{
    return AfxMessageBox(AfxLoadString(nIDPrompt), nType, pOwner);
}
