#pragma once
// "Execute Java": runs one class, chosen as its .class file, with the JDK's java.

#include "platform/dialogs/Dialog.h"
#include "tools/ToolOutput.h"

class CExecuteJavaDlg : public CDialog {
public:
    CExecuteJavaDlg(QWidget* pParent, const QString& strJavaHome, const QString& strSwingHome);

    void OnOK() override;

    // In exchange order.
    QString m_strArguments;
    int m_bRunTool;
    QString m_strClassName;
    QString m_strJavaHome;
    QString m_strCommand;
    QString m_strSwingHome;

    // What the last run printed; the main frame takes it when the dialog has closed.
    CToolOutput m_output;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnToolCheck();
    void OnChangeArguments();
    void OnBrowse();
};
