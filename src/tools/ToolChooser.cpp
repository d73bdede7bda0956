#include "tools/ToolChooser.h"

#include "platform/dialogs/DialogOwner.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool canGoOnAScriptLine(const QString& value)
{
    return !value.contains(u'\r') && !value.contains(u'\n') && !value.contains(u'"');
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
    if (canGoOnAScriptLine(strValue))
        return true;
    // The chooser has moved the current folder to the refused file's; the scripts and a bare
    // class or page name chosen earlier belong to the folder before.
    QDir::setCurrent(m_strFolderBefore);
    AfxSetFileFolder(m_strFileFolderBefore);
    AfxMessageBox(AfxFormatString1(IDP_TOOL_NAME_REFUSED, GetPathName()),
                  MB_OK | MB_ICONEXCLAMATION, m_pParentWnd);
    return false;
}
