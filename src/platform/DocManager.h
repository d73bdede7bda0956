#pragma once
// Keeps the document templates and carries out New, Open and the closing of all documents.

#include <QString>
#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;

class CDocManager {
public:
    CDocManager();
    ~CDocManager();

    void AddDocTemplate(CDocTemplate* pTemplate); // takes ownership
    const std::vector<std::unique_ptr<CDocTemplate>>& templates() const { return m_templates; }

    void OnFileNew();
    void OnFileOpen();
    CDocument* OpenDocumentFile(const QString& path);
    // Asks about each modified document in the order they were created or opened.
    bool SaveAllModified();
    void CloseAllDocuments(bool bEndSession);
    int GetOpenDocumentCount() const;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
