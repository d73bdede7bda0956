#pragma once
// The editor of a source document: one plain-text edit filling its window.

#include "platform/EditView.h"

class COrvalisView : public CEditView {
    Q_OBJECT
public:
    COrvalisView();
    ~COrvalisView() override;
};
