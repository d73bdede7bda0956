#pragma once
// Keeps the document templates and carries out New, Open, the file choosers and the closing of
// all documents.

#include <QString>
#include <memory>
#include <vector>

using UINT = unsigned int;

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
    // Opens a file as a document, or activates the document that has it open already.
    CDocument* OpenDocumentFile(const QString& path);
    // The open document with this file, if any.
    CDocument* FindOpenDocument(const QString& path) const;
    // The Open or Save As chooser with the template's file types; fileName is the proposed name
    // on entry and the chosen path on OK.
    bool DoPromptFileName(QString& fileName, UINT nIDSTitle, UINT lFlags, bool bOpenFileDialog,
                          CDocTemplate* pTemplate);
    // Asks about each modified document in the order they were created or opened.
    bool SaveAllModified();
    void CloseAllDocuments(bool bEndSession);
    int GetOpenDocumentCount() const;
    // Every open document, oldest first.
    std::vector<CDocument*> GetDocuments() const;

private:
    std::vector<std::unique_ptr<CDocTemplate>> m_templates;
};
