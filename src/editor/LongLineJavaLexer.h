#pragma once
// The colouring of a Java document that holds a very long line. The Java lexer styles from the
// start of a line, so each key in a line of a megabyte would restyle all of it, and the control
// would lay the line out a second time for the new styles. This one restyles from the token
// before a change: for a typed key at once (the view types it so), until its colours agree with
// the old ones again, so the layout that keeps the caret in view is the only one; for any other
// change at the next paint, as far as the paint shows. It colours by the simpler rule of
// CJavaQuickStyler, in the Java lexer's colours and fonts.
//
// The control measures a line's text in runs of one style and keeps the widths of short runs
// only; a long run, such as a comment or a string of a megabyte, it measures afresh at every
// layout of the line, hundreds of milliseconds for a megabyte. So a long token is styled character
// by character in two styles that look the same, its own and its twin (kTwinBit set), and the
// control lays it out from the widths it keeps for single characters. The bytes are never
// touched; only the styles' numbers alternate.

#include "editor/JavaQuickStyler.h"

#include <QByteArray>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerjava.h>
#include <vector>

class CLongLineJavaLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit CLongLineJavaLexer(QObject* parent = nullptr);
    ~CLongLineJavaLexer() override;

    const char* language() const override;
    QString description(int style) const override;
    int braceStyle() const override;
    const char* wordCharacters() const override;
    QStringList autoCompletionWordSeparators() const override;
    const char* blockStart(int* style = nullptr) const override;
    const char* blockEnd(int* style = nullptr) const override;
    const char* blockStartKeyword(int* style = nullptr) const override;
    QColor defaultColor(int style) const override;
    bool defaultEolFill(int style) const override;
    QFont defaultFont(int style) const override;
    QColor defaultPaper(int style) const override;

    // The twin of a style: drawn the same, numbered apart. The Java lexer's "inactive" styles,
    // which Java code never has.
    static constexpr int kTwinBit = 0x40;
    // A token this long or longer is styled a character at a time (the control keeps the
    // widths of shorter runs).
    static constexpr qsizetype kCutLength = 30;
    // Appends the styles of the token [at, end) of `bytes` in `style`; a long one alternates
    // the style and its twin at each character, a character holding the marks that combine
    // with it.
    static void AppendTokenStyles(std::vector<char>& styles, QByteArrayView bytes, qsizetype at,
                                  qsizetype end, int style);

    // Styles from the end of what is styled to at least `end`.
    void styleText(int start, int end) override;
    // The text changed at `pos`: `inserted` bytes went in, or `removed` bytes out, when the
    // styles were valid up to `endStyledBefore`.
    void TextChanged(long pos, long inserted, long removed, long endStyledBefore);

private:
    long send(unsigned msg, unsigned long w = 0, long l = 0) const;
    // Where the run of one style that holds the byte before `pos` begins.
    long runStart(long pos) const;
    // Styles from `from` (where a run begins) until a token ends at or past `validEnd`, or past
    // `changeEnd` where the old styles change too; then the styles are valid to the position
    // returned.
    long restyle(long from, long changeEnd, long validEnd);
    // Bytes and old styles of [from, to), each byte followed by its style.
    QByteArray styledText(long from, long to) const;
    // The bytes of [from, to).
    QByteArray textRange(long from, long to) const;

    QsciLexerJava m_model;
    CJavaQuickStyler m_styler;
};
