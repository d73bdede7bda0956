/*
 * Owns the document templates and starts new documents from the one added first.
 */
#include "platform/DocManager.h"

#include "platform/DocTemplate.h"

CDocManager::CDocManager() = default;
// Defined where CDocTemplate is a complete type, which unique_ptr needs to delete it.
CDocManager::~CDocManager() = default;

void CDocManager::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_templates.emplace_back(pTemplate);
}

void CDocManager::OnFileNew()
{
    // With no template added, New does nothing.
    if (!m_templates.empty())
        m_templates.front()->OpenDocumentFile(QString());
}

void CDocManager::OnFileOpen() {}

CDocument* CDocManager::OpenDocumentFile(const QString&)
{
    return nullptr;
}

bool CDocManager::SaveAllModified()
{
    return true;
}

void CDocManager::CloseAllDocuments(bool) {}

int CDocManager::GetOpenDocumentCount() const
{
    return 0;
}
