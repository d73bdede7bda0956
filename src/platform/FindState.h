#pragma once
// What the Find and Replace dialogs remember from one search to the next, and the one dialog
// that may be open. A single object serves the whole program, so its owner lives as long as the
// program does (the application or the main frame) and hands it to every view.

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
