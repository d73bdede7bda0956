#pragma once
// Commands on whole lines of the text: comment toggle, duplicate, delete and move. Each is one
// change of the text, so one undo takes it back and the text limit lets all of it in or none.
// Every line keeps the line end it had; a line that gains one takes its neighbour's.

#include <QByteArray>

class QsciScintilla;

class CLineCommands {
public:
    // Puts the prefix (and a blank) before the text of each non-blank line the selection
    // touches, at the smallest indentation among them; when all of them begin with the prefix
    // already, takes it (and one blank after it) away instead.
    static bool ToggleComment(QsciScintilla& edit, const QByteArray& prefix);
    static bool DuplicateLines(QsciScintilla& edit);
    static bool DeleteLines(QsciScintilla& edit);
    // false at the first (or last) line, where nothing moves.
    static bool MoveLines(QsciScintilla& edit, bool bUp);

private:
    struct Block;
    static Block selectedLines(QsciScintilla& edit);
    static QByteArray bytes(QsciScintilla& edit, long start, long end);
    // The line end just before pos: empty at the start of the text.
    static QByteArray lineEndBefore(QsciScintilla& edit, long pos);
    static bool replace(QsciScintilla& edit, long start, long end, const QByteArray& text);
};
