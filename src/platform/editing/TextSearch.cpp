#include "platform/editing/TextSearch.h"

#include "platform/editing/FoldedSearch.h"
#include "platform/files/ByteString.h"

#include <QVariant>
#include <limits>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The edit control searches its own bytes, so the texts go in its encoding; a byte taken from a
// marker in the text is held as its stand-in character and goes back as that byte.
QByteArray editorBytes(const QsciScintilla* pEdit, const QString& text)
{
    return pEdit->isUtf8() ? AfxEncodeBytes(text) : text.toLatin1();
}

using Match = FoldedMatch;

const char* textPointer(const QsciScintilla* pEdit)
{
    return static_cast<const char*>(
        pEdit->SendScintillaPtrResult(QsciScintilla::SCI_GETCHARACTERPOINTER));
}

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
}

// The component folds the case of ASCII letters only; a text with other letters is searched by
// our own folding.
bool needsOwnFolding(const QsciScintilla* pEdit, const QByteArray& bytes, bool bCase)
{
    return !bCase && pEdit->isUtf8() && !isAscii(bytes);
}

// A match found in the bytes is left as the component's target, as its own search leaves one.
Match asTarget(QsciScintilla* pEdit, const Match& found)
{
    if (found.found()) {
        pEdit->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, found.start);
        pEdit->SendScintilla(QsciScintilla::SCI_SETTARGETEND, found.end);
    }
    return found;
}

// The same result as the component's search, the match left as its target.
Match foldedSearch(QsciScintilla* pEdit, long from, long to, const QByteArray& bytes)
{
    const long length = pEdit->SendScintilla(QsciScintilla::SCI_GETLENGTH);
    return asTarget(pEdit, AfxFoldedFind(textPointer(pEdit), length, from, to, bytes));
}

unsigned char foldedAscii(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

// The first match of an ASCII search text lying wholly in text[from, to), by Horspool's rule.
// It is the match the component's own search finds: the component folds ASCII letters only and
// steps over whole characters, and an ASCII byte is never part of another character, so every
// place where an ASCII text can match is one where the component looks.
long asciiFind(const char* text, long from, long to, const QByteArray& find, bool bCase)
{
    const long n = long(find.size());
    const char* wanted = find.constData();
    const auto key = [bCase](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return bCase ? byte : foldedAscii(byte);
    };
    std::array<long, 256> shift;
    shift.fill(n);
    for (long i = 0; i + 1 < n; ++i)
        shift[key(wanted[i])] = n - 1 - i;
    for (long pos = from; pos + n <= to; pos += shift[key(text[pos + n - 1])]) {
        long i = n - 1;
        while (i >= 0 && key(text[pos + i]) == key(wanted[i]))
            --i;
        if (i < 0)
            return pos;
    }
    return -1;
}

// The component's search steps through the text a character at a time, decoding and folding
// each one, a third of the time of a Replace All in a megabyte; an ASCII text going forwards in
// UTF-8 is searched in the bytes directly, with the same result, the match left as its target.
bool searchesQuickly(const QsciScintilla* pEdit, long from, long to, const QByteArray& bytes)
{
    return from <= to && !bytes.isEmpty() && pEdit->isUtf8() && isAscii(bytes);
}

Match quickSearch(QsciScintilla* pEdit, long from, long to, const QByteArray& bytes, bool bCase)
{
    // Only a range that holds the editor's gap makes it move.
    const auto* range = reinterpret_cast<const char*>(pEdit->SendScintilla(
        QsciScintilla::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), to - from));
    Match found;
    const long at = range ? asciiFind(range, 0, to - from, bytes, bCase) : -1;
    if (at >= 0) {
        found.start = from + at;
        found.end = found.start + long(bytes.size());
    }
    return asTarget(pEdit, found);
}

// A target whose start lies after its end is searched backwards.
Match searchTarget(QsciScintilla* pEdit, long from, long to, const QByteArray& bytes, bool bCase)
{
    if (needsOwnFolding(pEdit, bytes, bCase))
        return foldedSearch(pEdit, from, to, bytes);
    if (searchesQuickly(pEdit, from, to, bytes))
        return quickSearch(pEdit, from, to, bytes, bCase);
    pEdit->SendScintilla(QsciScintilla::SCI_SETSEARCHFLAGS,
                         bCase ? QsciScintilla::SCFIND_MATCHCASE : 0);
    pEdit->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, from);
    pEdit->SendScintilla(QsciScintilla::SCI_SETTARGETEND, to);
    Match match;
    match.start = pEdit->SendScintilla(QsciScintilla::SCI_SEARCHINTARGET,
                                       static_cast<uintptr_t>(bytes.size()), bytes.constData());
    if (match.found())
        match.end = pEdit->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
    return match;
}

long selectionStart(const QsciScintilla* pEdit)
{
    return pEdit->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
}

long selectionEnd(const QsciScintilla* pEdit)
{
    return pEdit->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND);
}

long textLength(const QsciScintilla* pEdit)
{
    return pEdit->SendScintilla(QsciScintilla::SCI_GETLENGTH);
}

} // namespace

bool AfxFindText(QsciScintilla* pEdit, const QString& strFind, bool bNext, bool bCase)
{
    const QByteArray bytes = editorBytes(pEdit, strFind);
    if (bytes.isEmpty())
        return false;
    const Match match =
        bNext ? searchTarget(pEdit, selectionEnd(pEdit), textLength(pEdit), bytes, bCase)
              : searchTarget(pEdit, selectionStart(pEdit), 0, bytes, bCase);
    if (!match.found())
        return false;
    pEdit->SendScintilla(QsciScintilla::SCI_SETSEL, match.start, match.end);
    return true;
}

bool AfxSelectionMatches(QsciScintilla* pEdit, const QString& strFind, bool bCase)
{
    const QByteArray bytes = editorBytes(pEdit, strFind);
    const long start = selectionStart(pEdit);
    const long end = selectionEnd(pEdit);
    if (bytes.isEmpty() || start == end)
        return false;
    const Match match = searchTarget(pEdit, start, end, bytes, bCase);
    return match.start == start && match.end == end;
}

namespace {

std::vector<Match> allMatches(QsciScintilla* pEdit, const QByteArray& find, bool bCase)
{
    std::vector<Match> matches;
    const long length = textLength(pEdit);
    for (long from = 0;;) {
        const Match match = searchTarget(pEdit, from, length, find, bCase);
        if (!match.found())
            return matches;
        matches.push_back(match);
        from = match.end;
    }
}

// The text from the first match to the end of the last, every match replaced.
QByteArray replacedSpan(QsciScintilla* pEdit, const std::vector<Match>& matches,
                        const QByteArray& replace)
{
    const long spanStart = matches.front().start;
    const char* text = textPointer(pEdit);
    QByteArray span;
    long copied = spanStart;
    for (const Match& match : matches) {
        span.append(text + copied, match.start - copied);
        span.append(replace);
        copied = match.end;
    }
    return span;
}

// How many of the matches, from the first, can be replaced within the room the text has left.
size_t matchesThatFit(const QsciScintilla* pEdit, size_t matches, long findLength,
                      long replaceLength)
{
    const long growth = replaceLength - findLength;
    if (growth <= 0)
        return matches;
    const long room = std::max(0L, AfxTextRoom(pEdit));
    return std::min(matches, size_t(room / growth));
}

} // namespace

int AfxReplaceAll(QsciScintilla* pEdit, const QString& strFind, const QString& strReplace,
                  bool bCase)
{
    const QByteArray find = editorBytes(pEdit, strFind);
    const QByteArray replace = editorBytes(pEdit, strReplace);
    if (find.isEmpty())
        return 0;
    std::vector<Match> matches = allMatches(pEdit, find, bCase);
    if (matches.empty())
        return 0;
    // Every change to the text costs time in proportion to the whole text, so the matches go
    // in as one replacement, also when the limit leaves room for only the first of them.
    matches.resize(matchesThatFit(pEdit, matches.size(), long(find.size()), long(replace.size())));
    if (matches.empty())
        return 0;
    const QByteArray span = replacedSpan(pEdit, matches, replace);
    pEdit->SendScintilla(QsciScintilla::SCI_BEGINUNDOACTION);
    pEdit->SendScintilla(QsciScintilla::SCI_SETTARGETSTART, matches.front().start);
    pEdit->SendScintilla(QsciScintilla::SCI_SETTARGETEND, matches.back().end);
    pEdit->SendScintilla(QsciScintilla::SCI_REPLACETARGET, static_cast<uintptr_t>(span.size()),
                         span.constData());
    const long end = pEdit->SendScintilla(QsciScintilla::SCI_GETTARGETEND);
    pEdit->SendScintilla(QsciScintilla::SCI_ENDUNDOACTION);
    pEdit->SendScintilla(QsciScintilla::SCI_GOTOPOS, end);
    return static_cast<int>(matches.size());
}

long AfxTextRoom(const QsciScintilla* pEdit)
{
    const QVariant limit = pEdit->property(kTextLimitProperty);
    if (!limit.isValid())
        return std::numeric_limits<long>::max();
    return long(limit.toLongLong()) - textLength(pEdit);
}

bool AfxReplaceSelection(QsciScintilla* pEdit, const QString& strReplace)
{
    const QByteArray replace = editorBytes(pEdit, strReplace);
    const long selected = pEdit->SendScintilla(QsciScintilla::SCI_GETSELECTIONEND) -
                          pEdit->SendScintilla(QsciScintilla::SCI_GETSELECTIONSTART);
    if (long(replace.size()) - selected > AfxTextRoom(pEdit))
        return false;
    pEdit->SendScintilla(QsciScintilla::SCI_REPLACESEL, replace.constData());
    return true;
}
