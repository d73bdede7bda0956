#include "editor/JavaLexer.h"

#include <QColor>

namespace {

// The lexer's styles of code that is not active (set off by the preprocessor, which Java has
// not) lie this far above the active ones.
constexpr int kInactive = 64;

// The block tags and the inline tags of Javadoc.
constexpr const char* kJavadocTags =
    "author deprecated exception hidden param return see serial serialData serialField since "
    "throws version apiNote implNote implSpec provides uses code docRoot index inheritDoc link "
    "linkplain literal summary systemProperty value snippet";

} // namespace

CJavaLexer::CJavaLexer(QObject* pParent) : QsciLexerJava(pParent)
{
    setHighlightTripleQuotedStrings(true);
}

const char* CJavaLexer::keywords(int set) const
{
    // Set 3 holds the words that may follow an "@" in a doc comment.
    return set == 3 ? kJavadocTags : QsciLexerJava::keywords(set);
}

int CJavaLexer::lookOf(int style)
{
    const int active = style % kInactive;
    const int inactive = style - active;
    switch (active) {
    case Regex:
        return inactive + Default;
    case UserLiteral:
        return inactive + Number;
    case TripleQuotedVerbatimString:
        return inactive + DoubleQuotedString;
    default:
        return style;
    }
}

QColor CJavaLexer::defaultColor(int style) const
{
    return QsciLexerJava::defaultColor(lookOf(style));
}

QColor CJavaLexer::defaultPaper(int style) const
{
    return QsciLexerJava::defaultPaper(lookOf(style));
}
