#pragma once
// Java annotations (@Override, @SuppressWarnings("x"), @java.lang.Deprecated, @interface) in a
// colour of their own. The Java lexer leaves them plain names, so an indicator that colours the
// text is laid over each one. Only the lines the control shows are looked at, after a paint (the
// lexer has styled them by then) that follows a change of the text, its styling or the lines
// shown, so the work per key press stays that of one screen and a blink of the caret costs none.

#include <QColor>
#include <QObject>
#include <utility>
#include <vector>

class QsciScintilla;

class CJavaAnnotations : public QObject {
    Q_OBJECT
public:
    // The indicator is kept with the text, which windows of one document share; every window
    // lays it over the same bytes, since all of them style the text with the same lexer.
    static constexpr int kIndicator = 8; // the first indicator left to the program
    // Inline Javadoc tags ("{@link"), in the colour of the lexer's doc keywords.
    static constexpr int kInlineTagIndicator = 9;
    // Lines looked at above and below the ones shown, so that a scroll of a few lines shows
    // them coloured at once.
    static constexpr int kExtraLines = 8;
    // Bytes looked at from the start of each line; an annotation begins a line or follows a
    // short indentation, and a line of a megabyte must cost no more than a short one.
    static constexpr int kBytesPerLine = 1024;

    // Colours the annotations that the control shows in the colour given (and in the control's
    // own font, since an indicator changes the colour alone). Owned by the control.
    CJavaAnnotations(QsciScintilla& edit, const QColor& colour, const QColor& inlineTagColour);

    // Lays the indicator over the annotations of the lines shown, and takes it off what no
    // longer is one there. A paint of the control asks for this itself.
    void Refresh();

private:
    // What a scan depends on besides the bytes and styles of the lines it reads.
    struct Seen {
        long nDocument = 0;
        const void* pLexer = nullptr;
        unsigned long nTextChanges = 0;
        long nFirstShown = -1;
        long nShown = 0;
        long nLines = 0;
        long nEndStyled = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen seenNow() const;
    void scheduleRefresh();
    void refreshLine(long line, long endStyled);
    bool isCodeAt(long pos) const;
    bool isDocCommentAt(long pos) const;
    // Lays the indicator over exactly the wanted ranges of [start, end); a line already right
    // is not touched, since each change repaints its bytes.
    void applyIndicator(int nIndicator, long start, long end,
                        const std::vector<std::pair<long, long>>& wanted);

    QsciScintilla& m_edit;
    bool m_bRefreshPending = false;
    // Counted at the notice before each change, which every window of the text gets.
    unsigned long m_nTextChanges = 0;
    Seen m_scanned;
};
