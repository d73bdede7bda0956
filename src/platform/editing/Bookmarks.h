#pragma once
// Bookmarks in a margin of their own: a mark on a line, set and taken off by a command or a
// click in the margin, and stepped through forwards and backwards, going round at the ends.
// They belong to the text, so every window of one document shows the same ones.

#include <QObject>

class QsciScintilla;

class CBookmarks : public QObject {
    Q_OBJECT
public:
    static constexpr int kMargin = 1;
    static constexpr int kMarker = 1;

    explicit CBookmarks(QsciScintilla& edit);

    void Toggle();
    bool HasBookmark(long nLine) const;
    // false when the text has none; the caret goes to the start of the line otherwise.
    bool Next();
    bool Previous();

private:
    void toggleAt(long nLine);
    void goTo(long nLine);

    QsciScintilla& m_edit;
};
