#pragma once
// A Java source file open for editing. The document keeps nothing of its own: its text is the
// edit buffer of its first view, and the file is that text byte for byte.

#include "platform/documents/Document.h"

class COrvalisDoc : public CDocument {
public:
    COrvalisDoc();
    ~COrvalisDoc() override;

    bool OnNewDocument() override;
    void Serialize(CArchive& ar) override;
};
