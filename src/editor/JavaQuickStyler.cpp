/*
 * Splits Java text into styled tokens in a forward scan that keeps no state between calls. Next
 * decides by the byte at the given position and the one after it, then either finishes the token
 * itself (blanks, numbers, operators, stray bytes) or hands it to comment, quoted or word. The end
 * it returns is where the next call starts; it lies past the start and within the text, so such a
 * loop advances to the end.
 */
#include "editor/JavaQuickStyler.h"

#include <Qsci/qscilexercpp.h>

#include <algorithm>
#include <cstring>

namespace {

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\f' || c == '\v' || isLineEnd(c);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Any byte of a multi-byte UTF-8 character counts as a letter: Java names may hold letters of
// any script.
bool isWordStart(char c)
{
    // Plain char may be signed, and bytes from 0x80 up would then compare as negative.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '$' || u >= 0x80;
}

bool isWordPart(char c)
{
    return isWordStart(c) || isDigit(c);
}

bool isOperator(char c)
{
    // strchr also finds the terminating zero of its list, so a zero byte is ruled out first.
    return c != '\0' && std::strchr("%^&*()-+=|{}[]:;<>,/?!.~", c) != nullptr;
}

// The line break at `at`, if there is one there, taken whole.
qsizetype pastLineEnd(QByteArrayView text, qsizetype at)
{
    if (at < text.size() && text[at] == '\r')
        ++at;
    if (at < text.size() && text[at] == '\n')
        ++at;
    return at;
}

} // namespace

// A null list leaves the set empty, and every name is then an identifier.
CJavaQuickStyler::CJavaQuickStyler(const char* keywords) : m_keywordText(keywords ? keywords : "")
{
    const std::string_view list(m_keywordText);
    for (size_t at = 0; at < list.size();) {
        // After the last word find gives npos, which min cuts to the list's size; at then passes
        // the size and the loop ends.
        const size_t end = std::min(list.find(' ', at), list.size());
        if (end > at)
            m_keywords.insert(list.substr(at, end - at));
        at = end + 1;
    }
}

CJavaQuickStyler::Token CJavaQuickStyler::Next(QByteArrayView text, qsizetype at) const
{
    const qsizetype size = text.size();
    const char c = text[at];
    const char next = at + 1 < size ? text[at + 1] : '\0';
    if (isBlank(c)) {
        qsizetype end = at + 1;
        while (end < size && isBlank(text[end]))
            ++end;
        return {end, QsciLexerCPP::Default};
    }
    // Must come before the operator test, which takes "/" as well.
    if (c == '/' && (next == '*' || next == '/'))
        return comment(text, at);
    if (c == '"' || c == '\'')
        return quoted(text, at);
    if (isDigit(c) || (c == '.' && isDigit(next))) {
        qsizetype end = at + 1;
        // A sign belongs to the number only right after an e: "1e-5" is one token, "1-5" stops
        // after the 1.
        while (end < size && (isWordPart(text[end]) || text[end] == '.' ||
                              ((text[end] == '+' || text[end] == '-') &&
                               (text[end - 1] == 'e' || text[end - 1] == 'E'))))
            ++end;
        return {end, QsciLexerCPP::Number};
    }
    if (isWordStart(c))
        return word(text, at);
    return {at + 1, isOperator(c) ? int(QsciLexerCPP::Operator) : int(QsciLexerCPP::Default)};
}

CJavaQuickStyler::Token CJavaQuickStyler::comment(QByteArrayView text, qsizetype at) const
{
    const qsizetype size = text.size();
    const char third = at + 2 < size ? text[at + 2] : '\0';
    if (text[at + 1] == '/') {
        qsizetype end = at + 2;
        while (end < size && !isLineEnd(text[end]))
            ++end;
        const bool doc = third == '/' || third == '!';
        return {pastLineEnd(text, end),
                doc ? int(QsciLexerCPP::CommentLineDoc) : int(QsciLexerCPP::CommentLine)};
    }
    const bool doc = third == '*' || third == '!';
    qsizetype end = at + 2;
    while (end < size && !(text[end - 1] == '*' && text[end] == '/' && end > at + 2))
        ++end;
    // An unclosed comment leaves end at size, so the step past the slash is capped.
    return {std::min(end + 1, size),
            doc ? int(QsciLexerCPP::CommentDoc) : int(QsciLexerCPP::Comment)};
}

CJavaQuickStyler::Token CJavaQuickStyler::quoted(QByteArrayView text, qsizetype at) const
{
    const qsizetype size = text.size();
    const char quote = text[at];
    for (qsizetype end = at + 1; end < size; ++end) {
        const char c = text[end];
        if (c == quote)
            return {end + 1, quote == '"' ? int(QsciLexerCPP::DoubleQuotedString)
                                          : int(QsciLexerCPP::SingleQuotedString)};
        // A literal ends with its line; its line break takes the colour of an unclosed one.
        if (isLineEnd(c))
            return {pastLineEnd(text, end), QsciLexerCPP::UnclosedString};
        // Skips the escaped byte, so \" doesn't close the literal. A line break is left for the
        // test above to end it.
        if (c == '\\' && end + 1 < size && !isLineEnd(text[end + 1]))
            ++end;
    }
    return {size, QsciLexerCPP::UnclosedString};
}

CJavaQuickStyler::Token CJavaQuickStyler::word(QByteArrayView text, qsizetype at) const
{
    qsizetype end = at + 1;
    while (end < text.size() && isWordPart(text[end]))
        ++end;
    const std::string_view name(text.data() + at, size_t(end - at));
    return {end,
            m_keywords.count(name) ? int(QsciLexerCPP::Keyword) : int(QsciLexerCPP::Identifier)};
}
