#pragma once
// The small box that shows while a job prints. Its Cancel button asks the job to stop; the job
// looks at IsCancelled between pages and closes the box when it ends.

#include <QDialog>

class QPushButton;

class CPrintingDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrintingDlg(const QString& strDocName, QWidget* pOwner = nullptr);

    bool IsCancelled() const { return m_bCancelled; }

    // Cancel, Esc and the close box all stop the job rather than close the box.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_pCancel;
    bool m_bCancelled = false;
};
