/*
 * Decides from the editor's state whether a typed brace closes a block, and if so types it itself.
 * The checks come first and change nothing, so after a false the key can still be handled in the
 * ordinary way. Only then is the start of the removed indent worked out and replaced.
 */
#include "editor/BraceOutdent.h"

#include "platform/editing/TextSearch.h"

#include <QKeyEvent>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

// SendScintilla takes its first argument as an unsigned long, while positions are kept signed
// here.
auto U(long value)
{
    return static_cast<unsigned long>(value);
}

} // namespace

bool CBraceOutdent::TypeClosingBrace(QsciScintilla& edit, const QKeyEvent* event)
{
    if (event->text() != QLatin1String("}") ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) ||
        edit.SendScintilla(Sci::SCI_GETSELECTIONS) != 1 ||
        !edit.SendScintilla(Sci::SCI_GETSELECTIONEMPTY) ||
        edit.SendScintilla(Sci::SCI_GETOVERTYPE) || edit.SendScintilla(Sci::SCI_GETREADONLY) ||
        edit.isListActive() || AfxTextRoom(&edit) < 1)
        return false;
    const long caret = edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long lineStart = edit.SendScintilla(
        Sci::SCI_POSITIONFROMLINE, edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, U(caret)));
    // Without an indent there is nothing to remove, and caret - 1 would lie on the line before.
    if (caret == lineStart)
        return false;
    for (long i = lineStart; i < caret; ++i) {
        const char c = char(edit.SendScintilla(Sci::SCI_GETCHARAT, U(i)));
        if (c != ' ' && c != '\t')
            return false;
    }
    // One indent: a tab, or the blanks back to the previous indent stop.
    long from = caret - 1;
    if (char(edit.SendScintilla(Sci::SCI_GETCHARAT, U(from))) == ' ') {
        // An indent of 0 means that the tab width is used.
        long width = edit.SendScintilla(Sci::SCI_GETINDENT);
        if (width <= 0)
            width = edit.SendScintilla(Sci::SCI_GETTABWIDTH);
        const long column = edit.SendScintilla(Sci::SCI_GETCOLUMN, U(caret));
        // The last stop strictly before the caret: with width 4, column 8 gives 7 / 4 * 4 = 4, and
        // column 6 gives 4 too.
        const long stop = (column - 1) / std::max(1L, width) * std::max(1L, width);
        // A tab also ends the walk, so of a tab and two blanks only blanks are removed.
        while (from > lineStart &&
               char(edit.SendScintilla(Sci::SCI_GETCHARAT, U(from - 1))) == ' ' &&
               edit.SendScintilla(Sci::SCI_GETCOLUMN, U(from)) > stop)
            --from;
    }
    edit.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    edit.SendScintilla(Sci::SCI_SETTARGETRANGE, U(from), caret);
    edit.SendScintilla(Sci::SCI_REPLACETARGET, 1UL, "}");
    edit.SendScintilla(Sci::SCI_ENDUNDOACTION);
    edit.SendScintilla(Sci::SCI_GOTOPOS, U(from + 1));
    return true;
}
