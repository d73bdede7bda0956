#pragma once
// Creates a document together with its child frame and view.

#include <QString>

using UINT = unsigned int;

class CDocument;

class CDocTemplate {
public:
    explicit CDocTemplate(UINT nIDResource) : m_nIDResource(nIDResource) {}
    virtual ~CDocTemplate() = default;

    UINT GetResourceID() const { return m_nIDResource; }
    // An empty path creates a new untitled document.
    virtual CDocument* OpenDocumentFile(const QString& path) = 0;

protected:
    UINT m_nIDResource;
};
