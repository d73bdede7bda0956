#pragma once
// The template of a multiple-document program: any number of documents of its kind, each in
// its own window. New documents are numbered from 1 in the order they were made in this run.

#include "platform/documents/DocTemplate.h"

class CMultiDocTemplate : public CDocTemplate {
public:
    CMultiDocTemplate(UINT nIDResource, Classes classes);

    CDocument* OpenDocumentFile(const QString& path, bool bMakeVisible = true) override;
    // The document name followed by the next number.
    void SetDefaultTitle(CDocument* pDocument) override;

    // How many new documents were made so far; the number never goes back.
    int GetUntitledCount() const { return m_nUntitledCount; }

private:
    int m_nUntitledCount = 0;
};
