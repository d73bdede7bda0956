/*
 * Makes a document, its window and its view from the template's three factories and tracks the
 * documents that result. CreateNewDocument registers the document first, CreateNewFrame then joins
 * a view to it and places the window, and InitialUpdateFrame comes last, when the content is there
 * to show. m_docList holds plain pointers; a document takes itself off the list in its destructor,
 * through RemoveDocument.
 */
#include "platform/documents/DocTemplate.h"

#include "platform/documents/Document.h"
#include "platform/files/FilePath.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/View.h"
#include "platform/windows/WinApp.h"

#include <QMdiArea>
#include <QStyle>

CDocTemplate::CDocTemplate(UINT nIDResource, Classes classes)
    : m_nIDResource(nIDResource), m_classes(std::move(classes))
{
}

CDocTemplate::~CDocTemplate()
{
    // Must run while m_docList still exists, because documents deleted here call back into
    // RemoveDocument.
    CloseAllDocuments(true);
}

QString CDocTemplate::GetDocString(DocStringIndex index) const
{
    // The fields are separated by newlines and counted from 0 like the enum, so docName is the
    // second one; a field the string lacks comes back empty.
    return AfxLoadString(m_nIDResource).section(QLatin1Char('\n'), index, index);
}

CDocument* CDocTemplate::FindDocument(const QString& path) const
{
    for (CDocument* doc : m_docList) {
        // Untitled documents have an empty path and are passed over.
        if (!doc->GetPathName().isEmpty() && AfxComparePath(doc->GetPathName(), path))
            return doc;
    }
    return nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* doc = m_classes.document ? m_classes.document() : nullptr;
    if (doc)
        AddDocument(doc);
    return doc;
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument* pDocument)
{
    CMDIChildWnd* frame = m_classes.frame ? m_classes.frame() : nullptr;
    if (!frame)
        return nullptr;
    CView* view = m_classes.view ? m_classes.view() : nullptr;
    // The view joins the document only after the frame has loaded, so a failure here leaves
    // nothing to undo in the document.
    if (!frame->LoadFrame(m_nIDResource, view)) {
        delete view;
        delete frame;
        return nullptr;
    }
    pDocument->AddView(view);
    if (CMDIFrameWnd* main = AfxGetMainWnd())
        placeFrame(main->GetMDIClient(), frame);
    return frame;
}

void CDocTemplate::placeFrame(QMdiArea* area, CMDIChildWnd* frame)
{
    // New windows take most of the client area and cascade down from its top left corner, one
    // caption lower each time, starting over where the next one would not fit.
    const qsizetype others = area->subWindowList().size();
    // The count above is taken before this call, so the first window gets offset 0.
    area->addSubWindow(frame);
    const QSize room = area->viewport()->size();
    const QSize size = (room * 3 / 4).expandedTo(QSize(320, 200));
    const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame) + 4;
    // With a room of 1000 x 800, a window of 750 x 600 and a step of 24, min(10, 8) + 1 gives 9
    // places, and the tenth window starts again at the corner. The lower bound of 1 covers a room
    // smaller than the window, and keeps the modulo below from dividing by zero.
    const int fitting = std::max(
        1,
        std::min((room.width() - size.width()) / step, (room.height() - size.height()) / step) + 1);
    const int offset = int(others % fitting) * step;
    frame->setGeometry(QRect(QPoint(offset, offset), size));
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDocument, bool bMakeVisible)
{
    pDocument->UpdateFrameCounts();
    if (CView* view = pFrame->GetActiveView())
        view->OnInitialUpdate();
    if (bMakeVisible)
        pFrame->ActivateFrame();
}

bool CDocTemplate::SaveAllModified()
{
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs) {
        if (!doc->SaveModified())
            return false;
    }
    return true;
}

void CDocTemplate::CloseAllDocuments(bool bEndSession)
{
    Q_UNUSED(bEndSession);
    // A copy, because each document that deletes itself erases its entry from m_docList during the
    // loop.
    const std::vector<CDocument*> docs = m_docList;
    for (CDocument* doc : docs)
        doc->OnCloseDocument();
}

void CDocTemplate::AddDocument(CDocument* pDocument)
{
    pDocument->m_pDocTemplate = this;
    m_docList.push_back(pDocument);
}

void CDocTemplate::RemoveDocument(CDocument* pDocument)
{
    std::erase(m_docList, pDocument);
    pDocument->m_pDocTemplate = nullptr;
}
