/*
 * Completes a word by scanning the control's own text. Complete walks back from the caret to find
 * the prefix and keeps the candidates in m_offered and the prefix's start in m_nPrefixStart. A
 * single candidate goes straight to insert; several are shown as a list, and the choice comes back
 * later through the signal connected in the constructor, which relies on both fields as the last
 * Complete left them.
 */
#include "platform/editing/WordCompletion.h"

#include "platform/editing/TextSearch.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <set>

namespace {

using Sci = QsciScintillaBase;

// The id of our list among the component's user lists.
constexpr int kListId = 1;

bool isWordByte(char c)
{
    // Where char is signed, a byte such as 0xC3 is negative and would fail the test against 0x80
    // without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') ||
           (u >= 'a' && u <= 'z') || c == '_' || c == '$';
}

} // namespace

CWordCompletion::CWordCompletion(QsciScintilla& edit) : QObject(&edit), m_edit(edit)
{
    connect(&edit, &QsciScintilla::userListActivated, this, [this](int id, const QString& text) {
        if (id != kListId)
            return;
        // The list shows text; the word goes back in as the bytes it was found as.
        for (const QByteArray& word : m_offered) {
            if (QString::fromUtf8(word) == text) {
                insert(word);
                break;
            }
        }
    });
}

QList<QByteArray> CWordCompletion::Candidates(const QByteArray& text, const QByteArray& prefix,
                                              qsizetype nSkipAt)
{
    std::set<QByteArray> found;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size;) {
        if (!isWordByte(text[i])) {
            ++i;
            continue;
        }
        // For the prefix "co" at nSkipAt 0, the text "co count cost" yields "cost" and "count".
        // The length is tested before the slice, so the slice stays inside the text.
        qsizetype end = i;
        while (end < size && isWordByte(text[end]))
            ++end;
        // The word being typed is no candidate for itself.
        if (i != nSkipAt && end - i > prefix.size() &&
            QByteArrayView(text).sliced(i, prefix.size()) == prefix) {
            // A deep copy, because Complete passes text that merely borrows the control's buffer.
            found.insert(QByteArray(text.constData() + i, end - i));
            // Dropping the last of the sorted set keeps the first kMaxWords in byte order,
            // wherever they stand in the text.
            if (qsizetype(found.size()) > kMaxWords)
                found.erase(std::prev(found.end()));
        }
        i = end;
    }
    return QList<QByteArray>(found.begin(), found.end());
}

bool CWordCompletion::Complete()
{
    const long caret = m_edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long lineStart = m_edit.SendScintilla(
        Sci::SCI_POSITIONFROMLINE, m_edit.SendScintilla(Sci::SCI_LINEFROMPOSITION, caret));
    long start = caret;
    while (start > lineStart &&
           isWordByte(char(m_edit.SendScintilla(Sci::SCI_GETCHARAT, start - 1))))
        --start;
    const long length = m_edit.SendScintilla(Sci::SCI_GETLENGTH);
    const char* data =
        reinterpret_cast<const char*>(m_edit.SendScintilla(Sci::SCI_GETCHARACTERPOINTER));
    const QByteArray text = QByteArray::fromRawData(data, length);
    const QByteArray prefix = text.mid(start, caret - start);
    m_offered = Candidates(text, prefix, start);
    m_nPrefixStart = start;
    // An empty prefix would match every word, so nothing is offered for it.
    if (prefix.isEmpty() || m_offered.isEmpty())
        return false;
    if (m_offered.size() == 1) {
        insert(m_offered.front());
        return true;
    }
    QStringList items;
    for (const QByteArray& word : m_offered)
        items << QString::fromUtf8(word);
    m_edit.showUserList(kListId, items);
    return true;
}

void CWordCompletion::insert(const QByteArray& word)
{
    // Only what the word adds to what was typed goes in, at the caret: one insertion, one undo.
    const long caret = m_edit.SendScintilla(Sci::SCI_GETCURRENTPOS);
    const long typed = caret - m_nPrefixStart;
    // The caret may have moved while the list was open; outside the word's span there is no rest
    // to insert.
    if (typed < 0 || typed > word.size())
        return;
    // With the prefix starting at 10 and the caret at 13, "counter" adds "nter".
    const QByteArray rest = word.mid(typed);
    if (rest.size() > AfxTextRoom(&m_edit))
        return;
    m_edit.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(caret), rest.constData());
    // Inserting at the caret leaves the caret in front of the new text.
    m_edit.SendScintilla(Sci::SCI_GOTOPOS, caret + long(rest.size()));
}
