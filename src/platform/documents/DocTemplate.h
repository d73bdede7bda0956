#pragma once
// Creates a document together with its child frame and view, and keeps the open documents of
// its kind in the order in which they were created or opened.

#include <QString>
#include <functional>
#include <vector>

using UINT = unsigned int;

class CDocument;
class CMDIChildWnd;
class CView;
class QMdiArea;

class CDocTemplate {
public:
    // How the template makes each of its three parts; a factory may fail by returning nullptr.
    struct Classes {
        std::function<CDocument*()> document;
        std::function<CMDIChildWnd*()> frame;
        std::function<CView*()> view;
    };
    template <class TDocument, class TFrame, class TView> static Classes ClassesOf()
    {
        return {[] { return new TDocument; }, [] { return new TFrame; }, [] { return new TView; }};
    }

    CDocTemplate(UINT nIDResource, Classes classes);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    UINT GetResourceID() const { return m_nIDResource; }
    // One field of the template string (the string with the template's resource id).
    QString GetDocString(DocStringIndex index) const;

    // An empty path creates a new untitled document. Returns nullptr when nothing was opened.
    virtual CDocument* OpenDocumentFile(const QString& path, bool bMakeVisible = true) = 0;
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;

    // The open documents, oldest first.
    const std::vector<CDocument*>& GetDocuments() const { return m_docList; }
    // The open document with this file, if any.
    CDocument* FindDocument(const QString& path) const;

    CDocument* CreateNewDocument();
    // A new window with a new view on the document; nullptr (and nothing left behind) on failure.
    CMDIChildWnd* CreateNewFrame(CDocument* pDocument);
    void InitialUpdateFrame(CMDIChildWnd* pFrame, CDocument* pDocument, bool bMakeVisible = true);

    bool SaveAllModified();
    void CloseAllDocuments(bool bEndSession);

protected:
    friend class CDocument;
    void AddDocument(CDocument* pDocument);
    void RemoveDocument(CDocument* pDocument);
    static void placeFrame(QMdiArea* area, CMDIChildWnd* frame);

    UINT m_nIDResource;
    Classes m_classes;
    std::vector<CDocument*> m_docList;
};
