#pragma once
// What the Find and Replace dialogs remember from one search to the next, and the one dialog
// that may be open. A single object serves the whole program. The open dialog refers to it until
// the dialog is gone, and the dialog is a child of the main window, so the object has to outlive
// that window: the application object holds it, not the frame (whose members go before its
// child windows do).

#include <QPointer>
#include <QString>

class CFindReplaceDialog;

struct CFindState {
    QString m_strFind;
    QString m_strReplace;
    bool m_bCase = false;
    bool m_bNext = true; // searching down
    QPointer<CFindReplaceDialog> m_pDialog;
};
