#pragma once
// What the Build output pane keeps of a tool's output. A program may print anything: one line
// of megabytes, which a text view lays out as a whole at every step, or more than anybody
// reads. So a line is cut at kMaxLineBytes with a marker at its end, and of what remains the
// newest lines are kept, at most kMaxBytes; the pane says how many went before them.

#include <QByteArray>
#include <QStringList>

class COutputLines {
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;
    static constexpr qsizetype kMaxBytes = 16 * 1024 * 1024;

    struct Bounded {
        // Decoded, split at LF, each without its CR, as CCompilerMessages::SplitLines gives
        // them.
        QStringList lines;
        // Lines of the output's beginning left out.
        qsizetype dropped = 0;
    };

    static Bounded Split(const QByteArray& bytes);
    // One line as the pane keeps it: its bytes without the line feed, decoded, without a final
    // CR, cut with the marker when too long.
    static QString Line(const char* data, qsizetype size);
    // The marker at the end of a cut line, for the count of bytes left out.
    static QString CutMarker(qsizetype nLeftOut);
};
