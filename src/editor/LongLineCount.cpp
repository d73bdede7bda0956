#include "editor/LongLineCount.h"

#include <QByteArray>
#include <Qsci/qsciscintillabase.h>

namespace {

using Sci = QsciScintillaBase;

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The lines longer than `limit` in [from, to) of `text`, where a line break comes just before
// `from` and at `to`. A line can only be long if no break lies within `limit` bytes of its
// start, so most of the text is never looked at.
long longLinesBetween(QByteArrayView text, qsizetype from, qsizetype to, long limit)
{
    long count = 0;
    qsizetype start = from;
    while (to - start > limit) {
        qsizetype at = start + limit;
        while (at >= start && !isLineEnd(text[at]))
            --at;
        if (at < start) {
            ++count;
            at = start + limit + 1;
            while (at < to && !isLineEnd(text[at]))
                ++at;
        }
        start = at + 1;
    }
    return count;
}

long lineLength(const Sci& edit, long line)
{
    const auto arg = static_cast<unsigned long>(line);
    return edit.SendScintilla(Sci::SCI_GETLINEENDPOSITION, arg) -
           edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, arg);
}

} // namespace

long CLongLineCount::LongLinesIn(QByteArrayView text, long before, long after, long limit)
{
    const qsizetype size = text.size();
    qsizetype first = 0;
    while (first < size && !isLineEnd(text[first]))
        ++first;
    if (first == size)
        return before + size + after > limit ? 1 : 0;
    qsizetype last = size - 1;
    while (!isLineEnd(text[last]))
        --last;
    long count = before + first > limit ? 1 : 0;
    if (size - 1 - last + after > limit)
        ++count;
    return count + longLinesBetween(text, first + 1, last, limit);
}

void CLongLineCount::takeOutTouched(const Sci& edit, long pos, long end, long* before, long* after)
{
    const long firstLine = edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, pos);
    const long lastLine =
        end > pos ? edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, end) : firstLine;
    // A place between the two bytes of a line break leaves nothing of its line beside it.
    *before = 0;
    *after = 0;
    for (long line = firstLine; line <= lastLine; ++line) {
        const auto arg = static_cast<unsigned long>(line);
        const long start = edit.SendScintilla(Sci::SCI_POSITIONFROMLINE, arg);
        const long lineEnd = edit.SendScintilla(Sci::SCI_GETLINEENDPOSITION, arg);
        if (lineEnd < pos)
            continue;
        if (lineEnd - start > kLimit)
            --m_nLong;
        if (line == firstLine)
            *before = pos - start;
        if (line == lastLine && end <= lineEnd)
            *after = lineEnd - end;
    }
}

bool CLongLineCount::BeforeInsert(const Sci& edit, long pos, long length)
{
    Resolve(edit);
    if (length <= 0)
        return false;
    Pending pending{pos, length, 0, 0};
    takeOutTouched(edit, pos, pos, &pending.before, &pending.after);
    // A line long before, or one the insertion may make long, needs the bytes; otherwise the
    // count has not changed.
    if (pending.before + length + pending.after <= kLimit)
        return false;
    m_pending = pending;
    return true;
}

void CLongLineCount::AfterInsert(QByteArrayView inserted)
{
    if (!m_pending)
        return;
    m_nLong += LongLinesIn(inserted, m_pending->before, m_pending->after, kLimit);
    m_pending.reset();
}

void CLongLineCount::Resolve(const Sci& edit)
{
    if (!m_pending)
        return;
    // No change comes between an insertion and the next notice, so the bytes are where it put
    // them. They are read in place: a copy of a whole file's text, as at its load, would raise
    // the program's peak memory by as much.
    const auto* bytes = reinterpret_cast<const char*>(
        edit.SendScintilla(Sci::SCI_GETRANGEPOINTER, m_pending->pos, m_pending->length));
    AfterInsert(QByteArrayView(bytes, m_pending->length));
}

void CLongLineCount::BeforeDelete(const Sci& edit, long pos, long length)
{
    Resolve(edit);
    if (length <= 0)
        return;
    long before = 0;
    long after = 0;
    takeOutTouched(edit, pos, pos + length, &before, &after);
    m_nLong += LongLinesIn({}, before, after, kLimit);
}

void CLongLineCount::Recount(const Sci& edit)
{
    m_pending.reset();
    m_nLong = 0;
    const long lines = edit.SendScintilla(Sci::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line) {
        if (lineLength(edit, line) > kLimit)
            ++m_nLong;
    }
}
