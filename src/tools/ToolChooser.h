#pragma once
// The file chooser behind the Browse buttons of the tool dialogs. It opens in the folder of the
// file last opened (by any way), chosen or saved, else in the current folder, where the scripts
// are written and run; and it refuses a name that a script line cannot carry.

#include "platform/dialogs/FileDialog.h"

#include <QString>

class CToolChooser {
public:
    CToolChooser(const QString& strInitialName, const QString& strFilter, QWidget* pParentWnd);

    void SetTitle(const QString& title) { m_chooser.SetTitle(title); }

    // IDOK or IDCANCEL.
    int DoModal() { return m_chooser.DoModal(); }

    // The confirmed file, as each dialog takes it.
    QString GetPathName() const { return m_chooser.GetPathName(); }
    QString GetFileName() const { return m_chooser.GetFileName(); }
    QString GetFileTitle() const { return m_chooser.GetFileTitle(); }

    // Whether strValue, the part of the confirmed file that goes onto the tool's command line,
    // can go there. A line break would end the line and a double quote would end the word, so
    // the rest of the name would run as commands or arguments, and a leading '-' would make it
    // an option of the tool: such a name is refused with a message, and the chooser is undone
    // as if it had been cancelled.
    bool Accepts(const QString& strValue);

private:
    CFileDialog m_chooser;
    QString m_strFolderBefore;
    QString m_strFileFolderBefore;
    QWidget* m_pParentWnd;
};
