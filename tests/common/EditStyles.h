#pragma once
// The fonts an edit control really draws its styles in, as the control reports them.

#include <QByteArray>
#include <QList>
#include <QString>
#include <Qsci/qsciscintilla.h>

// Java text (comment, keyword, string, number, identifier, operator) and the control's own
// styles (default, line numbers, matched brace, control characters).
inline const QList<int> kCheckedStyles = {0, 1, 2, 4, 5, 6, 10, 11, 32, 33, 34, 36};

inline QString styleFamily(const QsciScintilla& edit, int style)
{
    QByteArray name(256, '\0');
    edit.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
                       name.data());
    return QString::fromUtf8(name.constData());
}

inline double stylePoints(const QsciScintilla& edit, int style)
{
    return edit.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL,
                              static_cast<unsigned long>(style)) /
           double(QsciScintillaBase::SC_FONT_SIZE_MULTIPLIER);
}

// "family points" for every checked style that is not drawn in the font; empty when all are.
inline QStringList stylesNotIn(const QsciScintilla& edit, const QFont& font)
{
    QStringList wrong;
    for (int style : kCheckedStyles) {
        if (styleFamily(edit, style) != font.family() ||
            qAbs(stylePoints(edit, style) - font.pointSizeF()) > 0.01)
            wrong << QStringLiteral("%1: %2 %3")
                         .arg(style)
                         .arg(styleFamily(edit, style))
                         .arg(stylePoints(edit, style));
    }
    return wrong;
}
