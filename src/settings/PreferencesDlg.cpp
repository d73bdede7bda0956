/*
 * Exchanges two folder paths between the dialog's fields and its members, each limited to 255
 * characters.
 */
#include "settings/PreferencesDlg.h"

#include "platform/dialogs/DataExchange.h"
#include "res/resource.h"

// The Swing home comes first; both are QString, so swapped arguments would still compile.
CPreferencesDlg::CPreferencesDlg(QWidget* pParent, QString strSwingHome, QString strJavaHome)
    : CDialog(IDD_PREFERENCES, pParent)
{
    m_strJavaHome = std::move(strJavaHome);
    m_strSwingHome = std::move(strSwingHome);
}

void CPreferencesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_PREF_JAVA_HOME, m_strJavaHome);
    DDV_MaxChars(pDX, m_strJavaHome, 255);
    DDX_Text(pDX, IDC_PREF_SWING_HOME, m_strSwingHome);
    DDV_MaxChars(pDX, m_strSwingHome, 255);
}
