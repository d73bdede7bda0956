#include "platform/editing/LineCommands.h"

#include "platform/editing/LineEnds.h"
#include "platform/editing/TextSearch.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <limits>

namespace {

using Sci = QsciScintillaBase;

auto U(long value)
{
    return static_cast<unsigned long>(value);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The line end at the end of a line's bytes, empty for the last line of the text.
QByteArray lineEndOf(const QByteArray& line)
{
    if (line.endsWith("\r\n"))
        return "\r\n";
    if (line.endsWith('\n') || line.endsWith('\r'))
        return line.right(1);
    return {};
}

} // namespace

struct CLineCommands::Block {
    long firstLine;
    long lastLine;
    long start; // where the first line begins
    long end;   // after the last line's line end
};

CLineCommands::Block CLineCommands::selectedLines(QsciScintilla& edit)
{
    const long selStart = edit.SendScintilla(Sci::SCI_GETSELECTIONSTART);
    const long selEnd = edit.SendScintilla(Sci::SCI_GETSELECTIONEND);
    const long first = edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, U(selStart));
    long last = edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, U(selEnd));
    // A selection that ends where a line begins does not take that line in.
    if (last > first && edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, U(last)) == selEnd)
        --last;
    const long lines = edit.SendScintilla(Sci::SCI_GETLINECOUNT);
    const long end = last + 1 < lines ? edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, U(last + 1))
                                      : edit.SendScintilla(Sci::SCI_GETLENGTH);
    return {first, last, edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, U(first)), end};
}

QByteArray CLineCommands::bytes(QsciScintilla& edit, long start, long end)
{
    QByteArray text(end - start, Qt::Uninitialized);
    if (text.isEmpty())
        return text;
    const auto* range = reinterpret_cast<const char*>(
        edit.SendScintilla(Sci::SCI_GETRANGEPOINTER, U(start), end - start));
    std::copy(range, range + (end - start), text.data());
    return text;
}

QByteArray CLineCommands::lineEndBefore(QsciScintilla& edit, long pos)
{
    const QByteArray before = bytes(edit, std::max(0L, pos - 2), pos);
    return before.endsWith("\r\n") ? QByteArray("\r\n") : before.right(1);
}

bool CLineCommands::replace(QsciScintilla& edit, long start, long end, const QByteArray& text)
{
    // Refused whole when it would pass the limit: the view would refuse the insertion and leave
    // the range deleted.
    if (text.size() - (end - start) > AfxTextRoom(&edit))
        return false;
    edit.SendScintilla(Sci::SCI_BEGINUNDOACTION);
    edit.SendScintilla(Sci::SCI_SETTARGETRANGE, U(start), end);
    edit.SendScintilla(Sci::SCI_REPLACETARGET, U(text.size()), text.constData());
    edit.SendScintilla(Sci::SCI_ENDUNDOACTION);
    return true;
}

bool CLineCommands::ToggleComment(QsciScintilla& edit, const QByteArray& prefix)
{
    const Block block = selectedLines(edit);
    const QByteArray text = bytes(edit, block.start, block.end);
    QList<QByteArray> lines;
    for (qsizetype from = 0; from < text.size();) {
        // One pass to the line's end: a search for each kind of end from every line would read
        // to the end of the selection for the kind the text does not use.
        qsizetype to = from;
        while (to < text.size() && text[to] != '\n' && text[to] != '\r')
            ++to;
        if (to + 1 < text.size() && text[to] == '\r' && text[to + 1] == '\n')
            ++to;
        to = std::min(to + 1, text.size());
        lines << text.mid(from, to - from);
        from = to;
    }
    if (lines.isEmpty())
        lines << QByteArray();
    auto indentOf = [](const QByteArray& line) {
        qsizetype i = 0;
        while (i < line.size() && isBlank(line[i]))
            ++i;
        return i;
    };
    auto isEmptyLine = [&](const QByteArray& line) {
        return indentOf(line) == line.size() - lineEndOf(line).size();
    };
    qsizetype indent = std::numeric_limits<qsizetype>::max();
    bool allCommented = true;
    bool anyText = false;
    for (const QByteArray& line : lines) {
        if (isEmptyLine(line))
            continue;
        anyText = true;
        indent = std::min(indent, indentOf(line));
        allCommented = allCommented && line.mid(indentOf(line)).startsWith(prefix);
    }
    if (!anyText)
        return false;
    QByteArray result;
    for (const QByteArray& line : lines) {
        if (isEmptyLine(line)) {
            result += line;
        } else if (allCommented) {
            const qsizetype at = indentOf(line);
            qsizetype cut = prefix.size();
            if (at + cut < line.size() && line[at + cut] == ' ')
                ++cut;
            result += line.left(at) + line.mid(at + cut);
        } else {
            result += line.left(indent) + prefix + ' ' + line.mid(indent);
        }
    }
    const bool caretOnly = edit.SendScintilla(Sci::SCI_GETSELECTIONEMPTY) != 0;
    const long caret = edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    if (!replace(edit, block.start, block.end, result))
        return false;
    if (caretOnly) {
        // The caret stays with the text it stood in.
        const long moved = caret + long(result.size() - text.size());
        edit.SendScintilla(Sci::SCI_GOTOPOS, U(std::max(block.start, moved)));
    } else {
        // The lines stay selected, so the next toggle takes them back.
        edit.SendScintilla(Sci::SCI_SETSEL, U(block.start), block.start + long(result.size()));
    }
    return true;
}

bool CLineCommands::DuplicateLines(QsciScintilla& edit)
{
    const Block block = selectedLines(edit);
    QByteArray copy = bytes(edit, block.start, block.end);
    long at = block.end;
    if (lineEndOf(copy).isEmpty()) {
        // The last line of the text has no line end of its own: the copy follows a new one,
        // that of the line above, or the text's own when there is none.
        QByteArray eol = lineEndBefore(edit, block.start);
        if (eol.isEmpty())
            eol = AfxEolBytes(int(edit.SendScintilla(Sci::SCI_GETEOLMODE)));
        copy.prepend(eol);
    }
    const long caret = edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long anchor = edit.SendScintilla(Sci::SCI_GETANCHOR);
    if (!replace(edit, at, at, copy))
        return false;
    // The caret goes with the copy, as editors do, so a second Ctrl+D copies again below.
    const long shift = copy.size();
    edit.SendScintilla(Sci::SCI_SETSEL, U(anchor + shift), caret + shift);
    return true;
}

bool CLineCommands::DeleteLines(QsciScintilla& edit)
{
    Block block = selectedLines(edit);
    if (block.start == block.end)
        return false;
    const QByteArray text = bytes(edit, block.start, block.end);
    // The last line takes the line end before it along, so no empty line stays behind.
    if (lineEndOf(text).isEmpty() && block.start > 0) {
        block.start -= long(lineEndBefore(edit, block.start).size());
    }
    if (!replace(edit, block.start, block.end, QByteArray()))
        return false;
    const long line = std::min(block.firstLine, edit.SendScintilla(Sci::SCI_GETLINECOUNT) - 1);
    edit.SendScintilla(Sci::SCI_GOTOPOS, edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, U(line)));
    return true;
}

bool CLineCommands::MoveLines(QsciScintilla& edit, bool bUp)
{
    const Block block = selectedLines(edit);
    const long lines = edit.SendScintilla(Sci::SCI_GETLINECOUNT);
    if (bUp ? block.firstLine == 0 : block.lastLine + 1 >= lines)
        return false;
    QByteArray moved = bytes(edit, block.start, block.end);
    long start = block.start;
    long end = block.end;
    QByteArray other;
    if (bUp) {
        start = edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, U(block.firstLine - 1));
        other = bytes(edit, start, block.start);
    } else {
        end = block.lastLine + 2 < lines
                  ? edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, U(block.lastLine + 2))
                  : edit.SendScintilla(Sci::SCI_GETLENGTH);
        other = bytes(edit, block.end, end);
    }
    // Of the two, the one that goes last may be the text's last line, without a line end; the
    // one that comes before it then gives it its own.
    QByteArray& first = bUp ? moved : other;
    QByteArray& second = bUp ? other : moved;
    if (lineEndOf(first).isEmpty()) {
        const QByteArray eol = lineEndOf(second);
        first += eol;
        second.chop(eol.size());
    }
    const long caret = edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long anchor = edit.SendScintilla(Sci::SCI_GETANCHOR);
    if (!replace(edit, start, end, first + second))
        return false;
    // The selection moves with the lines.
    const long shift = bUp ? start - block.start : long(other.size());
    edit.SendScintilla(Sci::SCI_SETSEL, U(anchor + shift), caret + shift);
    return true;
}
