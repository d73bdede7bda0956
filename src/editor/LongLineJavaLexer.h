#pragma once
// The colouring of a Java document that holds a very long line. The Java lexer styles from the
// start of a line, so each key in a line of a megabyte would restyle all of it, and the control
// would lay the line out a second time for the new styles. This one restyles from the token
// before a change: for a typed key at once (the view types it so), until its colours agree with
// the old ones again, so the layout that keeps the caret in view is the only one; for any other
// change at the next paint, as far as the paint shows. It colours by the simpler rule of
// CJavaQuickStyler, in the Java lexer's colours and fonts.

#include "editor/JavaQuickStyler.h"

#include <QByteArray>
#include <Qsci/qscilexercustom.h>
#include <Qsci/qscilexerjava.h>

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

    QsciLexerJava m_model;
    CJavaQuickStyler m_styler;
};
