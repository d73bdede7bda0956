/*
 * Shows a print job's pages in a modal window built around Qt's QPrintPreviewWidget. It also
 * drives the graphics view inside that widget, to set two pages side by side and to scroll to
 * enlarged pages. Buttons and shortcuts change m_nPage, m_bTwoPage or m_nZoom, then applyZoom sets
 * the scale and showPage brings the page into view. Scrolling reports back through onScrolled,
 * which rewrites m_nPage, so code that zooms or rearranges saves the page first. The window itself
 * prints nothing: it ends with a code that tells the caller what was chosen.
 */
#include "platform/printing/PrintPreview.h"

#include "platform/dialogs/UserInterface.h"
#include "platform/printing/PrintJob.h"
#include "platform/resources/ResourceLoader.h"
#include "res/resource.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Two steps of doubling, so the largest view is four times the fitted size.
constexpr int kMaxZoom = 2;

// The preview widget lays its pages out one below the other; for two pages they go in rows of
// two instead. Both orders read by rows, so sorting by position gives the pages in order.
QList<QGraphicsItem*> pageItems(const QGraphicsView* view)
{
    // items() gives stacking order, which says nothing about page numbers, hence the sort.
    QList<QGraphicsItem*> items = view->scene()->items();
    std::sort(items.begin(), items.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return a->pos().y() != b->pos().y() ? a->pos().y() < b->pos().y()
                                            : a->pos().x() < b->pos().x();
    });
    return items;
}

} // namespace

// The job and the page-count variable are held by reference and must outlive the dialog.
// m_bTwoPage is set before the body runs because buildButtonBar chooses a label by it.
CPrintPreview::CPrintPreview(const CPrintJob& job, QPrinter* pPrinter, int& nNumPreviewPages,
                             QWidget* pOwner)
    : QDialog(pOwner), m_job(job), m_pPrinter(pPrinter), m_nNumPreviewPages(nNumPreviewPages),
      m_pPreview(new QPrintPreviewWidget(pPrinter, this)), m_bTwoPage(nNumPreviewPages >= 2)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(pOwner ? pOwner->window()->windowTitle() : AfxLoadString(IDS_APP_TITLE));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildButtonBar());
    column->addWidget(m_pPreview, 1);
    m_pStatus = new QStatusBar(this);
    m_pStatus->setSizeGripEnabled(false);
    m_pStatus->addWidget(new QLabel(AfxLoadString(AFX_IDS_IDLEMESSAGE), m_pStatus), 1);
    column->addWidget(m_pStatus);

    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { m_job.PaintAll(printer); });
    // updatePreview asks for the pages through paintRequested, so the connection above has to
    // exist by now. The steps below need the finished page items: arrangeTwoUp moves them, and
    // applyZoom then measures them where they lie.
    m_pPreview->updatePreview();
    m_pView = m_pPreview->findChild<QGraphicsView*>();
    connect(m_pView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CPrintPreview::onScrolled);
    // The view's size changes arrive as resize events on its viewport, where eventFilter picks
    // them up to refit two pages.
    m_pView->viewport()->installEventFilter(this);
    if (m_bTwoPage)
        arrangeTwoUp();
    applyZoom();

    auto* next = new QShortcut(QKeySequence(Qt::Key_PageDown), this);
    auto* prev = new QShortcut(QKeySequence(Qt::Key_PageUp), this);
    connect(next, &QShortcut::activated, this, &CPrintPreview::OnNextPage);
    connect(prev, &QShortcut::activated, this, &CPrintPreview::OnPrevPage);
    updateButtons();
}

QPushButton* CPrintPreview::addButton(QLayout* bar, UINT nIDText)
{
    auto* button = new QPushButton(AfxLoadString(nIDText), this);
    // Push buttons in a QDialog are auto-default, so Enter would press one of them. With TabFocus
    // a mouse click leaves the keyboard focus where it was.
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
    // The label names the mode a click switches to, not the one in force; OnNumPageChange keeps it
    // so.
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
    // One resource string serves both: the text after its line feed is the tooltip, the text
    // before it the prompt, which arrives in event() as a status tip.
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

// Takes the place and size of the owner's window, or 800 by 600 without an owner. Any result other
// than ID_FILE_PRINT is reported as IDCANCEL.
int CPrintPreview::DoModal()
{
    if (QWidget* owner = parentWidget())
        setGeometry(owner->window()->geometry());
    else
        resize(800, 600);
    return AfxUserInterface().RunModal(this) == int(ID_FILE_PRINT) ? int(ID_FILE_PRINT)
                                                                   : int(IDCANCEL);
}

int CPrintPreview::GetCurrentPage() const
{
    return m_nPage;
}

int CPrintPreview::GetPageCount() const
{
    return m_pPreview->pageCount();
}

// Even indexes go left and odd ones right, a new row every two. With pages 600 by 800, index 3
// (page 4) lands at (600, 800). Each position comes from the page's own size, so the grid is
// regular when the pages are equal. The order is read before the first move, since moving changes
// what pageItems sorts by.
void CPrintPreview::arrangeTwoUp()
{
    const QList<QGraphicsItem*> items = pageItems(m_pView);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QSizeF size = items[i]->boundingRect().size();
        items[i]->setPos((i % 2) * size.width(), (i / 2) * size.height());
    }
    // The scroll range follows the scene rectangle, which still describes the single column until
    // it is set anew.
    m_pView->scene()->setSceneRect(m_pView->scene()->itemsBoundingRect());
}

// The page, and with two pages the one beside it, in scene coordinates.
QRectF CPrintPreview::shownRect(int nPage) const
{
    const QList<QGraphicsItem*> items = pageItems(m_pView);
    if (nPage < 1 || nPage > items.size())
        return {};
    QRectF rect = items[nPage - 1]->sceneBoundingRect();
    // Odd pages pair with the next, even ones with the previous: 3 and 4 find each other. A last
    // odd page has no partner and is shown alone.
    const int partner = nPage % 2 ? nPage + 1 : nPage - 1;
    if (m_bTwoPage && partner <= items.size())
        rect |= items[partner - 1]->sceneBoundingRect();
    return rect;
}

void CPrintPreview::fitShown()
{
    const QRectF rect = shownRect(m_nPage);
    if (!rect.isEmpty())
        m_pView->fitInView(rect, Qt::KeepAspectRatio);
}

// Whole pages, or a multiple of their size. The preview widget fits one page by itself but
// not two, which we fit ourselves.
void CPrintPreview::applyZoom()
{
    // Enlarged sizes are multiples of the fitted one: with m_fitZoom 0.4, level 1 gives 0.8 and
    // level 2 gives 1.6.
    if (m_nZoom > 0) {
        m_pPreview->setZoomFactor(m_fitZoom * (1 << m_nZoom));
    } else if (m_bTwoPage) {
        // Custom mode stops the widget's own fitting of one page, which would undo ours.
        m_pPreview->setZoomMode(QPrintPreviewWidget::CustomZoom);
        fitShown();
    } else {
        m_pPreview->fitInView();
    }
}

// In the preview widget's units: 1 is the page's size on paper.
qreal CPrintPreview::currentZoom() const
{
    // m11 is the view's scale from scene to screen pixels; the ratio of resolutions turns it into
    // paper size. A scale of 0.08 with a 600 dpi printer and a 96 dpi screen gives 0.5.
    return m_pView->transform().m11() * m_pPrinter->logicalDpiY() / m_pPreview->logicalDpiY();
}

int CPrintPreview::spreadStart(int nPage) const
{
    // The left page of the pair: with two pages, 4 gives 3 and 3 stays. With one page the number
    // is unchanged.
    return m_bTwoPage && nPage % 2 == 0 ? nPage - 1 : nPage;
}

int CPrintPreview::nextPage() const
{
    // Counted from the left page, so from page 4 of a pair the next is 3 + 2 = 5. The result may
    // lie past the last page; callers check it.
    return spreadStart(m_nPage) + (m_bTwoPage ? 2 : 1);
}

int CPrintPreview::prevPage() const
{
    return spreadStart(m_nPage) - (m_bTwoPage ? 2 : 1);
}

void CPrintPreview::showPage(int nPage)
{
    // Set first because fitShown reads it, and again at the end because the scrolling in between
    // calls onScrolled, which may store another page.
    m_nPage = nPage;
    if (m_nZoom == 0 && m_bTwoPage) {
        fitShown();
    } else if (m_nZoom == 0) {
        m_pPreview->setCurrentPage(nPage);
    } else {
        // Enlarged, the page shows from its top left corner.
        const QPointF corner = m_pView->transform().map(shownRect(nPage).topLeft());
        // transform() leaves out the scroll offset, so the corner is in the scroll bars' units.
        // Ten pixels of margin stay visible.
        m_pView->horizontalScrollBar()->setValue(int(corner.x()) - 10);
        m_pView->verticalScrollBar()->setValue(int(corner.y()) - 10);
    }
    m_nPage = nPage;
    updateButtons();
}

// Scrolling through the pages makes the page that fills most of the view the current one.
void CPrintPreview::onScrolled()
{
    m_nPage = spreadStart(m_pPreview->currentPage());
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
    done(ID_FILE_PRINT);
}

void CPrintPreview::reject()
{
    // QDialog sends Esc and the window's close box here too, so they end with IDCANCEL as the
    // button does.
    done(IDCANCEL);
}

void CPrintPreview::OnNextPage()
{
    // The Page Down shortcut arrives here even while the button is disabled, so the range is
    // checked again.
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
    // Laying the pages out again scrolls the view through other pages on the way.
    const int page = m_nPage;
    m_bTwoPage = !m_bTwoPage;
    m_nNumPreviewPages = m_bTwoPage ? 2 : 1;
    m_pNumPage->setText(
        AfxLoadString(m_bTwoPage ? IDS_PREVIEWBAR_ONEPAGE : IDS_PREVIEWBAR_TWOPAGE));
    if (m_bTwoPage)
        arrangeTwoUp();
    else
        m_pPreview->setViewMode(QPrintPreviewWidget::SinglePageView); // lays the pages out again
    applyZoom();
    // spreadStart already sees the new mode: switching to two pages turns page 4 into 3, switching
    // to one keeps the page.
    showPage(spreadStart(page));
}

void CPrintPreview::OnZoomIn()
{
    if (m_nZoom == kMaxZoom)
        return;
    // The fitted scale can be read just before the first enlargement; at higher levels the view's
    // scale is already a multiple of it.
    if (m_nZoom == 0)
        m_fitZoom = currentZoom();
    const int page = m_nPage;
    ++m_nZoom;
    applyZoom();
    showPage(page);
}

void CPrintPreview::OnZoomOut()
{
    if (m_nZoom == 0)
        return;
    const int page = m_nPage;
    // Back at level 0, applyZoom fits the pages to the window's present size instead of reusing
    // m_fitZoom.
    --m_nZoom;
    applyZoom();
    showPage(page);
}

bool CPrintPreview::eventFilter(QObject* watched, QEvent* event)
{
    // A single fitted page is refitted by the widget itself, and an enlarged view keeps its scale.
    if (watched == m_pView->viewport() && event->type() == QEvent::Resize && m_bTwoPage &&
        m_nZoom == 0)
        fitShown();
    return QDialog::eventFilter(watched, event);
}

bool CPrintPreview::event(QEvent* event)
{
    // The main window's status bar is hidden under the preview, so prompts show here.
    if (event->type() == QEvent::StatusTip) {
        // Returning true keeps the tip from travelling on to the owner's window. An empty tip
        // clears the message and the idle text shows again.
        m_pStatus->showMessage(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}
