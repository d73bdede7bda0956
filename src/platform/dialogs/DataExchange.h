#pragma once
// Field exchange between a dialog's controls and its members.

#include <QString>

using UINT = unsigned int;

class CDialog;
class QWidget;

class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, bool bSaveAndValidate)
        : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
    {
    }

    // Marks the control that the following validation speaks of.
    QWidget* PrepareCtrl(UINT nIDC);
    QWidget* PrepareEditCtrl(UINT nIDC);
    // Stops the exchange: later fields are left alone; the focus goes to the last control.
    void Fail();

    bool m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    UINT m_idLastControl = 0;
    bool m_bEditLastControl = false;
    bool m_bFailed = false;
};

void DDX_Text(CDataExchange* pDX, UINT nIDC, QString& value);
void DDX_Check(CDataExchange* pDX, UINT nIDC, int& value);
void DDV_MaxChars(CDataExchange* pDX, const QString& value, int nChars);

// The input limit of an edit control: typing stops there, a longer text set by the program stays.
void AfxSetEditLimit(QWidget* pEdit, int nChars);
int AfxGetEditLimit(const QWidget* pEdit);
QString AfxGetEditText(const QWidget* pEdit);
void AfxSetEditText(QWidget* pEdit, const QString& text);
