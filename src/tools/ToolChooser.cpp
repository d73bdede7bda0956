#include "tools/ToolChooser.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QDir>

namespace {

bool canGoOnAScriptLine(const QString& value)
{
    return !value.contains(u'\r') && !value.contains(u'\n') && !value.contains(u'"');
}

} // namespace

CToolChooser::CToolChooser(const QString& strInitialName, const QString& strFilter,
                           QWidget* pParentWnd)
    : m_chooser(true, QString(), strInitialName, 0, strFilter, pParentWnd),
      m_strFolderBefore(QDir::currentPath()), m_pParentWnd(pParentWnd)
{
    m_chooser.SetInitialFolder(m_strFolderBefore);
}

bool CToolChooser::Accepts(const QString& strValue)
{
    if (canGoOnAScriptLine(strValue))
        return true;
    // The chooser has moved the current folder to the refused file's; the scripts and a bare
    // class or page name chosen earlier belong to the folder before.
    QDir::setCurrent(m_strFolderBefore);
    AfxMessageBox(AfxFormatString1(IDP_TOOL_NAME_REFUSED, GetPathName()),
                  MB_OK | MB_ICONEXCLAMATION, m_pParentWnd);
    return false;
}
