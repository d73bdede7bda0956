#pragma once
// The editor of a source document: one edit filling its window, the text coloured as Java, with
// a font that the user chooses for this window alone.

#include "platform/EditView.h"

#include <QFont>
#include <optional>

class COrvalisView : public CEditView {
    Q_OBJECT
public:
    COrvalisView();
    ~COrvalisView() override;

    void OnViewChangeFont();
    void OnFont();
    // Asks for a line number and puts the caret at the start of that line.
    void OnEditGoToLine();

    // The font chosen at the latest Change Font that ended with OK; empty before.
    const std::optional<QFont>& font() const { return m_font; }

private:
    std::optional<QFont> m_font;
};
