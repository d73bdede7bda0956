#pragma once
#include "platform/dialogs/Dialog.h"

#include <QString>

// Shown instead of a launch when no file was chosen or the tool's box is not ticked, or, with a
// message of its own, when something else keeps the tool from running.
class CErrorDlg : public CDialog {
public:
    explicit CErrorDlg(QWidget* pParent = nullptr);
    explicit CErrorDlg(const QString& strMessage, QWidget* pParent = nullptr);

    bool OnInitDialog() override;

private:
    void ShowMessage();

    QString m_strMessage;
};
