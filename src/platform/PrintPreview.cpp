/*
 * Shows a print job on screen in a modal dialog, one page or a two-page spread at a time, with
 * buttons for paging, page mode, zoom and printing. The job paints its pages whenever the preview
 * widget asks for them. Paging and zooming end in showPage, which sets the page and then refreshes
 * the buttons, so their enabled state follows the page, the page count and the zoom step. Print
 * only closes the dialog with its own result code, which DoModal passes to the caller.
 */
#include "platform/PrintPreview.h"

#include "platform/PrintJob.h"
#include "platform/ResourceLoader.h"
#include "platform/UserInterface.h"
#include "res/resource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace {

// The highest zoom step. Each step doubles the fitted size, so step 2 shows four times the fit.
constexpr int kMaxZoom = 2;

} // namespace

CPrintPreview::CPrintPreview(const CPrintJob& job, QPrinter* pPrinter, int& nNumPreviewPages,
                             QWidget* pOwner)
    : QDialog(pOwner), m_job(job), m_nNumPreviewPages(nNumPreviewPages),
      m_pPreview(new QPrintPreviewWidget(pPrinter, this)), m_bTwoPage(nNumPreviewPages >= 2)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(pOwner ? pOwner->window()->windowTitle() : AfxLoadString(IDS_APP_TITLE));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The bar is built before the connections and the updateButtons call below, which use its
    // buttons; its page mode label needs m_bTwoPage to be set already.
    column->addWidget(buildButtonBar());
    column->addWidget(m_pPreview, 1);
    m_pStatus = new QStatusBar(this);
    m_pStatus->setSizeGripEnabled(false);
    m_pStatus->addWidget(new QLabel(AfxLoadString(AFX_IDS_IDLEMESSAGE), m_pStatus), 1);
    column->addWidget(m_pStatus);

    // Connected before updatePreview, as the preview widget gets its pages through this signal.
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { m_job.PaintAll(printer); });
    connect(m_pPreview, &QPrintPreviewWidget::previewChanged, this, &CPrintPreview::updateButtons);
    m_pPreview->setViewMode(m_bTwoPage ? QPrintPreviewWidget::FacingPagesView
                                       : QPrintPreviewWidget::SinglePageView);
    m_pPreview->updatePreview();

    auto* next = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    auto* prev = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(next, &QShortcut::activated, this, &CPrintPreview::OnNextPage);
    connect(prev, &QShortcut::activated, this, &CPrintPreview::OnPrevPage);
    updateButtons();
}

QPushButton* CPrintPreview::addButton(QLayout* bar, UINT nIDText)
{
    auto* button = new QPushButton(AfxLoadString(nIDText), this);
    // Push buttons in a dialog are auto-default in Qt, so without this Enter could press one of
    // them.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    bar->addWidget(button);
    return button;
}

QWidget* CPrintPreview::buildButtonBar()
{
    auto* barWidget = new QWidget(this);
    auto* bar = new QHBoxLayout(barWidget);
    bar->setContentsMargins(4, 4, 4, 4);
    QPushButton* print = addButton(bar, IDS_PREVIEWBAR_PRINT);
    m_pNext = addButton(bar, IDS_PREVIEWBAR_NEXT);
    m_pPrev = addButton(bar, IDS_PREVIEWBAR_PREV);
    // The label names the mode that a press switches to, not the one in force.
    m_pNumPage = addButton(bar, m_bTwoPage ? IDS_PREVIEWBAR_ONEPAGE : IDS_PREVIEWBAR_TWOPAGE);
    m_pZoomIn = addButton(bar, IDS_PREVIEWBAR_ZOOMIN);
    m_pZoomOut = addButton(bar, IDS_PREVIEWBAR_ZOOMOUT);
    QPushButton* close = addButton(bar, IDS_PREVIEWBAR_CLOSE);
    bar->addStretch(1);
    print->setObjectName(QStringLiteral("print"));
    m_pNext->setObjectName(QStringLiteral("next"));
    m_pPrev->setObjectName(QStringLiteral("prev"));
    m_pNumPage->setObjectName(QStringLiteral("numPage"));
    m_pZoomIn->setObjectName(QStringLiteral("zoomIn"));
    m_pZoomOut->setObjectName(QStringLiteral("zoomOut"));
    close->setObjectName(QStringLiteral("close"));
    close->setToolTip(AfxCommandTooltip(AFX_IDS_PREVIEW_CLOSE));
    close->setStatusTip(AfxCommandPrompt(AFX_IDS_PREVIEW_CLOSE));
    connect(print, &QPushButton::clicked, this, &CPrintPreview::OnPrint);
    connect(m_pNext, &QPushButton::clicked, this, &CPrintPreview::OnNextPage);
    connect(m_pPrev, &QPushButton::clicked, this, &CPrintPreview::OnPrevPage);
    connect(m_pNumPage, &QPushButton::clicked, this, &CPrintPreview::OnNumPageChange);
    connect(m_pZoomIn, &QPushButton::clicked, this, &CPrintPreview::OnZoomIn);
    connect(m_pZoomOut, &QPushButton::clicked, this, &CPrintPreview::OnZoomOut);
    connect(close, &QPushButton::clicked, this, &CPrintPreview::reject);
    return barWidget;
}

int CPrintPreview::DoModal()
{
    if (QWidget* owner = parentWidget())
        setGeometry(owner->window()->geometry());
    else
        resize(800, 600);
    // Any result other than Print is reported as IDCANCEL.
    return AfxUserInterface().RunModal(this) == int(ID_FILE_PRINT) ? int(ID_FILE_PRINT)
                                                                   : int(IDCANCEL);
}

int CPrintPreview::GetCurrentPage() const
{
    return spreadStart(m_pPreview->currentPage());
}

int CPrintPreview::GetPageCount() const
{
    return m_pPreview->pageCount();
}

// Two pages show side by side as in a book: the first page alone on the right, then 2 and 3,
// 4 and 5, and so on. A spread is named by its first page.
int CPrintPreview::spreadStart(int nPage) const
{
    if (!m_bTwoPage || nPage <= 1)
        return nPage;
    // Page 5 shares a spread with 4, so it gives 4, and 4 gives itself.
    return nPage % 2 == 0 ? nPage : nPage - 1;
}

int CPrintPreview::nextPage() const
{
    const int page = GetCurrentPage();
    if (!m_bTwoPage)
        return page + 1;
    // Spreads begin at 1, 2, 4, 6, so only the first step is a single page. From 4 in a job of 5
    // pages this gives 6, past the count, and Next is disabled.
    return page == 1 ? 2 : page + 2;
}

int CPrintPreview::prevPage() const
{
    const int page = GetCurrentPage();
    if (!m_bTwoPage)
        return page - 1;
    // Mirrors nextPage: 4 goes to 2, 2 to 1, and 1 to 0, which the callers read as no previous
    // page.
    return page <= 2 ? page - 1 : page - 2;
}

void CPrintPreview::showPage(int nPage)
{
    m_pPreview->setCurrentPage(nPage);
    updateButtons();
}

void CPrintPreview::updateButtons()
{
    m_pNext->setEnabled(nextPage() <= GetPageCount());
    m_pPrev->setEnabled(prevPage() >= 1);
    m_pZoomIn->setEnabled(m_nZoom < kMaxZoom);
    m_pZoomOut->setEnabled(m_nZoom > 0);
}

void CPrintPreview::OnPrint()
{
    // Nothing is printed here: the code ends the dialog, and the caller of DoModal acts on it.
    done(ID_FILE_PRINT);
}

void CPrintPreview::reject()
{
    // Qt also calls reject for Escape and for closing the window, so those end with IDCANCEL too.
    done(IDCANCEL);
}

void CPrintPreview::OnNextPage()
{
    // The Page Down shortcut works even while the Next button is disabled, so the bound is checked
    // again here.
    if (nextPage() <= GetPageCount())
        showPage(nextPage());
}

void CPrintPreview::OnPrevPage()
{
    if (prevPage() >= 1)
        showPage(prevPage());
}

void CPrintPreview::OnNumPageChange()
{
    // Read before the mode flips, then placed by spreadStart under the new mode: single page 5
    // becomes the spread that begins at 4.
    const int page = m_pPreview->currentPage();
    m_bTwoPage = !m_bTwoPage;
    m_nNumPreviewPages = m_bTwoPage ? 2 : 1;
    m_pNumPage->setText(
        AfxLoadString(m_bTwoPage ? IDS_PREVIEWBAR_ONEPAGE : IDS_PREVIEWBAR_TWOPAGE));
    m_pPreview->setViewMode(m_bTwoPage ? QPrintPreviewWidget::FacingPagesView
                                       : QPrintPreviewWidget::SinglePageView);
    // A fitted view is fitted again for the new mode; a magnified one is not.
    if (m_nZoom == 0)
        m_pPreview->fitInView();
    showPage(spreadStart(page));
}

void CPrintPreview::OnZoomIn()
{
    if (m_nZoom == kMaxZoom)
        return;
    // The fitted factor is taken only on leaving step 0, because the later factors are multiples
    // of it: a fit of 0.5 gives 1.0 at step 1 and 2.0 at step 2.
    if (m_nZoom == 0)
        m_fitZoom = m_pPreview->zoomFactor();
    // Noted before the factor changes and shown again afterwards, so that zooming stays on the
    // same page.
    const int page = GetCurrentPage();
    ++m_nZoom;
    m_pPreview->setZoomFactor(m_fitZoom * (1 << m_nZoom));
    showPage(page);
}

void CPrintPreview::OnZoomOut()
{
    if (m_nZoom == 0)
        return;
    const int page = GetCurrentPage();
    --m_nZoom;
    // Step 0 fits the page anew instead of going back to m_fitZoom, so it also suits a window
    // resized in the meantime.
    if (m_nZoom == 0)
        m_pPreview->fitInView();
    else
        m_pPreview->setZoomFactor(m_fitZoom * (1 << m_nZoom));
    showPage(page);
}

bool CPrintPreview::event(QEvent* event)
{
    // The main window's status bar is hidden under the preview, so prompts show here.
    if (event->type() == QEvent::StatusTip) {
        m_pStatus->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}
