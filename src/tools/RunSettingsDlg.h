#pragma once
// "Run Settings": what Build and Run gives javac and java for the files under one source root.
// OK keeps them in the profile for that root; Reset puts the defaults back in the fields.

#include "platform/dialogs/Dialog.h"
#include "tools/RunSettings.h"

class CRunSettingsDlg : public CDialog {
public:
    CRunSettingsDlg(QWidget* pParent, const QString& strRoot, const CRunSettings& settings);

    const CRunSettings& GetSettings() const { return m_settings; }
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowse();
    void OnReset();
    void fromSettings();
    bool toSettings();

    QString m_strRoot;
    CRunSettings m_settings;
    QString m_strArguments;
    QString m_strJvmOptions;
    QString m_strCompilerOptions;
    QString m_strClassPath; // one entry a line
    QString m_strWorkingFolder;
    QString m_strAppletWidth;
    QString m_strAppletHeight;
    int m_bCompileAll = 0;
    int m_bWarmCompiler = 1;
};
