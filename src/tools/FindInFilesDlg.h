#pragma once
// Asks what to search for and where: the text or regular expression, whether case matters,
// the folder and the patterns of the files' names.

#include "platform/dialogs/Dialog.h"

#include <QString>

class CFindInFilesDlg : public CDialog {
public:
    explicit CFindInFilesDlg(QWidget* pParent);

    QString m_strText;
    QString m_strFolder;
    QString m_strPatterns;
    int m_bMatchCase = 0;
    int m_bRegularExpression = 0;

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowse();
};
