#pragma once
// A quick colouring of Java text, token by token, in the styles of the Java lexer: comments,
// strings, character literals, numbers, keywords, operators and names. Every token has one
// style and the scan is in its plain state between any two tokens, so a scan may start at any
// place where the style changes and give there what a scan from the start of the text gives.

#include <QByteArrayView>
#include <string>
#include <string_view>
#include <unordered_set>

class CJavaQuickStyler {
public:
    // The keywords, separated by blanks, as the Java lexer lists them.
    explicit CJavaQuickStyler(const char* keywords);
    // The keyword set points into the object's own copy of the list.
    CJavaQuickStyler(const CJavaQuickStyler&) = delete;
    CJavaQuickStyler& operator=(const CJavaQuickStyler&) = delete;

    struct Token {
        qsizetype end;
        int style;
    };
    // The token that starts at `at` (below the size of the text). A token that reaches the end
    // of the text may go on in the bytes that follow it.
    Token Next(QByteArrayView text, qsizetype at) const;

private:
    Token comment(QByteArrayView text, qsizetype at) const;
    Token quoted(QByteArrayView text, qsizetype at) const;
    Token word(QByteArrayView text, qsizetype at) const;

    std::string m_keywordText;
    std::unordered_set<std::string_view> m_keywords;
};
