#pragma once
// The component's Java lexer, which is its C++ lexer with Java's keywords, with what it gets
// wrong about Java put right: Java has no regular expression literals (a "/" after a stray "*/"
// opened one, with its own background), "1_000" and "0x1F_FF" are numbers (it read the part after
// "_" as a C++ literal suffix), text blocks ("""...""") are strings, and the Javadoc tags are
// doc keywords rather than unknown ones.

#include <Qsci/qscilexerjava.h>

class CJavaLexer : public QsciLexerJava {
    Q_OBJECT
public:
    explicit CJavaLexer(QObject* pParent = nullptr);

    const char* keywords(int set) const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;

private:
    // The style whose look a style takes; itself for most.
    static int lookOf(int style);
};
