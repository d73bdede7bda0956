#pragma once
// Creates a document together with its child frame and view.

#include <QString>

using UINT = unsigned int;

class CDocument;

class CDocTemplate {
public:
    explicit CDocTemplate(UINT nIDResource) : m_nIDResource(nIDResource) {}
    virtual ~CDocTemplate() = default;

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
    // An empty path creates a new untitled document.
    virtual CDocument* OpenDocumentFile(const QString& path) = 0;

protected:
    UINT m_nIDResource;
};
