#pragma once
// "Appletviewer": opens one HTML page with the JDK's appletviewer, the class path set first.

#include "platform/dialogs/Dialog.h"
#include "tools/ToolOutput.h"

class CAppletViewerDlg : public CDialog {
public:
    CAppletViewerDlg(QWidget* pParent, const QString& strJavaHome, const QString& strSwingHome);

    void OnOK() override;

    // In exchange order.
    QString m_strJavaHome;
    int m_bRunTool;
    QString m_strHtmlFile;
    QString m_strCommand;
    QString m_strSwingHome;
    QString m_strClassPath;

    // What the last run printed; the main frame takes it when the dialog has closed.
    CToolOutput m_output;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnToolCheck();
    void OnChangeClassPath();
    void OnBrowse();
};
