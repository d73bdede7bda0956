#pragma once
// A "}" typed where only blanks and tabs stand before the caret on its line closes a block: it
// goes in one indent further left, the removed indent and the brace one undo step.

class QKeyEvent;
class QsciScintilla;

class CBraceOutdent {
public:
    // true when the key was such a brace and has been typed.
    static bool TypeClosingBrace(QsciScintilla& edit, const QKeyEvent* event);
};
