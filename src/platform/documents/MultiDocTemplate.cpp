/*
 * Opens or creates one document together with its window. The document and window are made first,
 * then the content is loaded or cleared, and the views are updated last; a step that fails takes
 * down what was made before it and returns nullptr.
 */
#include "platform/documents/MultiDocTemplate.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/documents/Document.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/WaitCursor.h"
#include "res/resource.h"

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, Classes classes)
    : CDocTemplate(nIDResource, std::move(classes))
{
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* pDocument)
{
    QString title = GetDocString(docName);
    if (title.isEmpty())
        title = AfxLoadString(AFX_IDS_UNTITLED);
    // With a count of 0 and the name "Note" the title is "Note1". The count rises only after
    // OnNewDocument succeeds, so a failed attempt uses up no number.
    pDocument->SetTitle(title + QString::number(m_nUntitledCount + 1));
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, bool bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    CMDIChildWnd* frame = CreateNewFrame(doc);
    if (!frame) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC, MB_OK | MB_ICONEXCLAMATION);
        // No view has joined the document yet, so no window can take it along and it is deleted
        // directly.
        delete doc;
        return nullptr;
    }
    if (path.isEmpty()) {
        SetDefaultTitle(doc);
        if (!doc->OnNewDocument()) {
            frame->DestroyWindow(); // the document goes with its only view
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        CWaitCursor wait;
        if (!doc->OnOpenDocument(path)) {
            frame->DestroyWindow();
            return nullptr;
        }
        // Set only after a successful read, which keeps a file that failed to open out of the
        // recent-file list.
        doc->SetPathName(path);
    }
    InitialUpdateFrame(frame, doc, bMakeVisible);
    return doc;
}
