/*
 * Routes new, open, save-all and close-all requests to the registered document templates. An open
 * from the menu goes from the prompt to a full path, then to a search among the documents already
 * open; a path found there only has its window activated, and any other is loaded. New documents
 * and loaded files both go through the first template, so the order of registration matters, while
 * searching, saving, closing and counting walk the whole list.
 */
#include "platform/documents/DocManager.h"

#include "platform/dialogs/DialogOwner.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/documents/DocTemplate.h"
#include "platform/documents/Document.h"
#include "platform/files/FilePath.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/View.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

CDocManager::CDocManager() = default;

// The close has to happen in the destructor's body, because m_templates is destroyed only after
// the body ends.
CDocManager::~CDocManager()
{
    // Documents close before their templates go.
    CloseAllDocuments(true);
}

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.emplace_back(pTemplate);
}

void CDocManager::OnFileNew()
{
    // With one kind of document there is nothing to choose.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(QString());
}

void CDocManager::OnFileOpen()
{
    QString path;
    if (!DoPromptFileName(path, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true,
                          nullptr))
        return;
    OpenDocumentFile(path);
}

namespace {

// "Description|pattern|" for one template, from its filter name and extension.
QString templateFilter(const CDocTemplate& docTemplate)
{
    const QString name = docTemplate.GetDocString(CDocTemplate::filterName);
    const QString ext = docTemplate.GetDocString(CDocTemplate::filterExt);
    // A template lacking either string adds nothing, so the description and pattern pairs stay
    // aligned.
    if (name.isEmpty() || ext.isEmpty())
        return QString();
    // A name of Text and an extension of .txt give Text|*.txt| here.
    return name + QLatin1Char('|') + QLatin1Char('*') + ext + QLatin1Char('|');
}

} // namespace

// fileName goes in as the suggested name and comes out as the chosen path; a cancel leaves it
// unchanged. A null pTemplate offers the filters of every registered template.
bool CDocManager::DoPromptFileName(QString& fileName, UINT nIDSTitle, UINT lFlags,
                                   bool bOpenFileDialog, CDocTemplate* pTemplate)
{
    QString filter;
    QString defExt;
    const auto addTemplate = [&](const CDocTemplate& docTemplate) {
        filter += templateFilter(docTemplate);
        const QString ext = docTemplate.GetDocString(CDocTemplate::filterExt);
        // The first extension that starts with a dot becomes the default, stored without it: .txt
        // gives txt. Later templates do not replace it.
        if (defExt.isEmpty() && ext.startsWith(QLatin1Char('.')))
            defExt = ext.mid(1);
    };
    if (pTemplate) {
        addTemplate(*pTemplate);
    } else {
        for (const auto& docTemplate : m_templates)
            addTemplate(*docTemplate);
    }
    // Template entries already end in a bar, so the all-files entry can follow directly; its
    // double bar ends the list.
    filter += AfxLoadString(AFX_IDS_ALLFILTER) + QStringLiteral("|*.*||");

    CFileDialog dialog(bOpenFileDialog, defExt, fileName, lFlags, filter, AfxGetMainWnd());
    dialog.SetTitle(AfxLoadString(nIDSTitle));
    if (dialog.DoModal() != IDOK)
        return false;
    fileName = dialog.GetPathName();
    return true;
}

CDocument* CDocManager::FindOpenDocument(const QString& path) const
{
    for (const auto& docTemplate : m_templates) {
        if (CDocument* doc = docTemplate->FindDocument(path))
            return doc;
    }
    return nullptr;
}

CDocument* CDocManager::OpenDocumentFile(const QString& path)
{
    const QString fullPath = AfxFullPath(path);
    // An empty path must stop here: passed on to the template, it would ask for a new document, as
    // OnFileNew does.
    if (fullPath.isEmpty() || m_templates.empty())
        return nullptr;
    if (CDocument* doc = FindOpenDocument(fullPath)) {
        AfxNoteFileFolder(fullPath);
        // Already open: its window comes to the front; the file is not read again.
        CView* view = doc->GetFirstView();
        if (CMDIChildWnd* frame = view ? view->GetParentFrame() : nullptr)
            frame->ActivateFrame();
        if (CMDIFrameWnd* main = AfxGetMainWnd())
            main->activateWindow();
        return doc;
    }
    // Every file opens as the one kind of document, whatever its extension.
    CDocument* doc = m_templates.front()->OpenDocumentFile(fullPath);
    // After OnFileOpen the dialog has already noted this folder; for paths from other callers this
    // is what records it, and only when the open succeeded.
    if (doc)
        AfxNoteFileFolder(fullPath);
    return doc;
}

// The first template to return false ends the walk, and later ones are not asked. With no
// templates the result is true.
bool CDocManager::SaveAllModified()
{
    for (const auto& docTemplate : m_templates) {
        if (!docTemplate->SaveAllModified())
            return false;
    }
    return true;
}

void CDocManager::CloseAllDocuments(bool bEndSession)
{
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments(bEndSession);
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto& docTemplate : m_templates)
        count += int(docTemplate->GetDocuments().size());
    return count;
}

// The list is a snapshot in template order: a document closed afterwards still has its pointer in
// it.
std::vector<CDocument*> CDocManager::GetDocuments() const
{
    std::vector<CDocument*> docs;
    for (const auto& docTemplate : m_templates)
        docs.insert(docs.end(), docTemplate->GetDocuments().begin(),
                    docTemplate->GetDocuments().end());
    return docs;
}
