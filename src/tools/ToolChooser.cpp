#include "tools/ToolChooser.h"

#include "platform/dialogs/DialogOwner.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The message that refuses value, or 0 when it can go onto the tool's command line.
UINT refusalOf(const QString& value)
{
    if (value.contains(u'\r') || value.contains(u'\n') || value.contains(u'"'))
        return IDP_TOOL_NAME_REFUSED;
    // Quotes would not help: the tool still sees a word that starts with '-'.
    if (value.startsWith(u'-'))
        return IDP_TOOL_NAME_OPTION;
    return 0;
}

} // namespace

CToolChooser::CToolChooser(const QString& strInitialName, const QString& strFilter,
                           QWidget* pParentWnd)
    : m_chooser(true, QString(), strInitialName, 0, strFilter, pParentWnd),
      m_strFolderBefore(QDir::currentPath()), m_strFileFolderBefore(AfxFileFolder()),
      m_pParentWnd(pParentWnd)
{
    // A folder removed since its file was opened offers nothing to choose from.
    const bool fileFolderIsThere =
        !m_strFileFolderBefore.isEmpty() && QFileInfo(m_strFileFolderBefore).isDir();
    m_chooser.SetInitialFolder(fileFolderIsThere ? m_strFileFolderBefore : m_strFolderBefore);
}

bool CToolChooser::Accepts(const QString& strValue)
{
    const UINT nRefusal = refusalOf(strValue);
    if (nRefusal == 0)
        return true;
    // The chooser has moved the current folder to the refused file's; the scripts and a bare
    // class or page name chosen earlier belong to the folder before.
    QDir::setCurrent(m_strFolderBefore);
    AfxSetFileFolder(m_strFileFolderBefore);
    AfxMessageBox(AfxFormatString1(nRefusal, GetPathName()), MB_OK | MB_ICONEXCLAMATION,
                  m_pParentWnd);
    return false;
}
