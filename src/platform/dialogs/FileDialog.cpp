/*
 * Turns the classic flag word into a chooser request, has the interface in force ask the user, and
 * derives the name parts from the path that comes back. The getters are empty until DoModal has
 * returned IDOK once. A later cancelled run leaves the earlier path in place.
 */
#include "platform/dialogs/FileDialog.h"

#include "platform/dialogs/DialogOwner.h"

#include "res/resource.h"

#include <QDir>
#include <QFileInfo>

CFileDialog::CFileDialog(bool bOpenFileDialog, const QString& defExt, const QString& fileName,
                         UINT flags, const QString& filter, QWidget* pParentWnd)
    : m_pParentWnd(pParentWnd)
{
    m_request.open = bOpenFileDialog;
    m_request.defaultExt = defExt;
    m_request.initialName = fileName;
    m_request.filter = filter;
    m_request.hideReadOnly = flags & OFN_HIDEREADONLY;
    m_request.overwritePrompt = flags & OFN_OVERWRITEPROMPT;
    m_request.pathMustExist = flags & OFN_PATHMUSTEXIST;
    m_request.fileMustExist = flags & OFN_FILEMUSTEXIST;
}

int CFileDialog::DoModal()
{
    QString path;
    // An accepted but empty path counts as a cancel, so neither the current directory nor the kept
    // folder moves.
    if (!AfxUserInterface().ChooseFile(m_pParentWnd, m_request, &path) || path.isEmpty())
        return IDCANCEL;
    m_strPath = QFileInfo(path).absoluteFilePath();
    // The choosers leave the chosen file's folder as the current directory; the tool scripts
    // are written there.
    QDir::setCurrent(QFileInfo(m_strPath).absolutePath());
    AfxNoteFileFolder(m_strPath);
    return IDOK;
}

QString CFileDialog::GetFileName() const
{
    return QFileInfo(m_strPath).fileName();
}

QString CFileDialog::GetFileTitle() const
{
    const QString name = GetFileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For a.tar.gz the title is a.tar; for .profile it is empty.
    return dot < 0 ? name : name.left(dot);
}

QString CFileDialog::GetFileExt() const
{
    const QString name = GetFileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // For a.tar.gz this gives gz; a name ending in a dot gives an empty string, as one without a
    // dot does.
    return dot < 0 ? QString() : name.mid(dot + 1);
}
