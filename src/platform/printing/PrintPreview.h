#pragma once
// Print preview: the pages of a print job in a window that covers the main window, with the
// preview's button bar above them. Page Down and Page Up turn the pages, Esc closes. Two pages
// show side by side in rows: 1 and 2, then 3 and 4.

#include <QDialog>

using UINT = unsigned int;

class CPrintJob;
class QGraphicsView;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;
class QStatusBar;

class CPrintPreview : public QDialog {
    Q_OBJECT
public:
    // nNumPreviewPages is the program's choice of one or two pages (0 counts as one); the
    // preview starts with it and the one-page / two-page switch writes it back.
    CPrintPreview(const CPrintJob& job, QPrinter* pPrinter, int& nNumPreviewPages,
                  QWidget* pOwner = nullptr);

    // Shows the preview until it is closed. Returns ID_FILE_PRINT when the user asked to print
    // (the preview has closed by then), IDCANCEL otherwise.
    int DoModal();

    void OnPrint();
    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    void reject() override;

    bool IsTwoPage() const { return m_bTwoPage; }
    int GetZoomLevel() const { return m_nZoom; }
    // The first page shown, counted from 1.
    int GetCurrentPage() const;
    int GetPageCount() const;
    QPrintPreviewWidget* GetPreviewWidget() const { return m_pPreview; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildButtonBar();
    QPushButton* addButton(QLayout* bar, UINT nIDText);
    void arrangeTwoUp();
    QRectF shownRect(int nPage) const;
    void fitShown();
    void applyZoom();
    qreal currentZoom() const;
    void showPage(int nPage);
    void onScrolled();
    int spreadStart(int nPage) const;
    int nextPage() const;
    int prevPage() const;
    void updateButtons();

    const CPrintJob& m_job;
    QPrinter* m_pPrinter;
    int& m_nNumPreviewPages;
    QPrintPreviewWidget* m_pPreview;
    QGraphicsView* m_pView = nullptr; // the preview's own view of its pages
    int m_nPage = 1;
    QStatusBar* m_pStatus = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pPrev = nullptr;
    QPushButton* m_pNumPage = nullptr;
    QPushButton* m_pZoomIn = nullptr;
    QPushButton* m_pZoomOut = nullptr;
    bool m_bTwoPage = false;
    int m_nZoom = 0; // 0 shows whole pages; each step in doubles the size
    qreal m_fitZoom = 1;
};
