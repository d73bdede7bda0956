#pragma once
// Reads what the Java tools printed: javac's diagnostics ("File.java:12: error: text", then the
// source line, a caret under the column, and indented notes) and the frames of a Java stack
// trace ("at pkg.Cls.method(File.java:12)"). Pure text work; nothing here opens a file except
// ResolveFile, which only looks whether candidates exist.

#include <QList>
#include <QString>
#include <QStringList>

class CCompilerMessages {
public:
    struct Message {
        enum class Kind { Error, Warning, Note, Frame };
        Kind kind = Kind::Error;
        // A path as javac printed it, or a frame's bare file name; empty when none is named.
        QString file;
        // A frame's package as a folder path ("com/example"); empty otherwise.
        QString package;
        int line = 0;   // from 1; 0 when the message names no place
        int column = 0; // from 1; 0 when unknown
        QString text;
        QStringList notes;
        // The lines of the output the message spans, from 0.
        int firstLine = 0;
        int lastLine = 0;

        bool HasPlace() const { return !file.isEmpty() && line > 0; }
    };

    struct Counts {
        int errors = 0;
        int warnings = 0;
        // Some line of the output belongs to no diagnostic and is not one of javac's own
        // closing lines, so silence about errors proves nothing.
        bool unexplained = false;
    };

    // The tool's output as lines: decoded, split at LF, each without its CR.
    static QStringList SplitLines(const QByteArray& bytes);
    // From line nFrom on; a message only reads the lines after its first, so parsing on from
    // where a message or a line that is none begins finds what parsing the whole would.
    static QList<Message> Parse(const QStringList& lines, int nFrom = 0);
    static Counts Count(const QStringList& lines, const QList<Message>& messages);
    // The file a message names: a javac path taken as it is or relative to the folder the
    // tool ran in; a frame's file below that folder (in its package's folder or not) or one of
    // the open documents. A file found on disk counts only when it is a regular file that lies,
    // links resolved, below the folder of the run or of an open document, and its resolved
    // path is given. Empty when nothing fits.
    static QString ResolveFile(const Message& message, const QString& folder,
                               const QStringList& openPaths);

private:
    struct Patterns;
    static const Patterns& compiledPatterns();
    static bool parseDiagnostic(const QStringList& lines, int& i, Message& message,
                                const Patterns& patterns);
    static bool parseFrame(const QString& line, Message& message, const Patterns& patterns);
};
