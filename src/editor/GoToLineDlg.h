#pragma once
// Asks for the number of the line to move to. A number past either end of the text stands for
// the first or the last line; anything but a number is refused with a beep.

#include "platform/dialogs/Dialog.h"

#include <QString>

class CGoToLineDlg : public CDialog {
public:
    CGoToLineDlg(QWidget* pParent, int nLineCount, int nCurrentLine);

    // The line chosen, from 1 to the line count.
    int GetLine() const { return m_nLine; }

    // The line a typed text stands for, from 1 to the line count; 0 when it is no number.
    static int LineFromText(const QString& text, int nLineCount);

    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QString m_strLine;
    int m_nLineCount;
    int m_nLine;
};
