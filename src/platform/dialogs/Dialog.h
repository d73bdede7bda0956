#pragma once
// Modal dialogs built from dialog templates, with field exchange between controls and members.
// The object lives on its own; its window exists only while it is shown.

#include "platform/commands/CmdTarget.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class CDataExchange;
class QDialog;
class QWidget;
struct DialogRes;

class CDialog : public CCmdTarget {
public:
    explicit CDialog(UINT nIDTemplate, QWidget* pParentWnd = nullptr);
    ~CDialog() override;

    // Shows the dialog modally and returns IDOK, IDCANCEL or the code given to EndDialog.
    virtual int DoModal();
    // true: controls into members, with validation; false: members into controls.
    bool UpdateData(bool bSaveAndValidate = true);
    void EndDialog(int nResult);

    QWidget* GetDlgItem(UINT nID) const;
    QDialog* GetSafeHwnd() const { return m_pWindow; }
    UINT GetTemplateID() const { return m_nIDTemplate; }
    bool IsExchanging() const { return m_bExchanging; }

    // Tab order as the template gives it (the controls that take focus by tab).
    QList<QWidget*> TabOrder() const;

    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    // Notifications of the dialog's own controls; ignored while fields are being exchanged.
    void OnBnClicked(UINT nID, std::function<void()> handler);
    void OnEnChange(UINT nID, std::function<void()> handler);

private:
    friend class CDialogWindow;
    void buildControls(const DialogRes& res);
    void onButton(UINT nID);
    void onEditChanged(UINT nID);

    UINT m_nIDTemplate;
    QWidget* m_pParentWnd;
    QDialog* m_pWindow = nullptr;
    std::map<UINT, QWidget*> m_controls;
    std::vector<QWidget*> m_tabOrder;
    std::map<UINT, std::function<void()>> m_clicked;
    std::map<UINT, std::function<void()>> m_changed;
    bool m_bExchanging = false;
};
