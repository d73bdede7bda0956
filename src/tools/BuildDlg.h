#pragma once
// "Build Your Java": compiles one source file with the JDK's javac.

#include "platform/dialogs/Dialog.h"
#include "tools/ToolOutput.h"

class CBuildDlg : public CDialog {
public:
    CBuildDlg(QWidget* pParent, const QString& strSwingHome, const QString& strJavaHome);

    void OnOK() override;

    // In exchange order.
    int m_bRunTool;
    QString m_strSourceFile;
    QString m_strArguments;
    QString m_strJavaHome;
    QString m_strSwingHome;
    QString m_strCommand;

    // What the last run printed; the main frame takes it when the dialog has closed.
    CToolOutput m_output;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    void OnToolCheck();
    void OnChangeArguments();
    void OnBrowse();
};
