#include "editor/OrvalisDoc.h"

#include "platform/documents/Archive.h"
#include "platform/editing/EditView.h"

COrvalisDoc::COrvalisDoc() = default;

COrvalisDoc::~COrvalisDoc() = default;

bool COrvalisDoc::OnNewDocument()
{
    // A new document's view starts empty; there is nothing more to set up.
    return CDocument::OnNewDocument();
}

void COrvalisDoc::Serialize(CArchive& ar)
{
    if (auto* view = dynamic_cast<CEditView*>(GetFirstView()))
        view->SerializeRaw(ar);
    else
        ar.Abort(CArchive::Failure::Generic);
}
