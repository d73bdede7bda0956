#pragma once
// The search of Find in Files, without windows: the files below a folder whose names fit the
// patterns, each read whole and searched line by line for a text or a regular expression. Only
// regular files are opened (never a FIFO or a device, which could block or pour out data for
// ever), and never one larger than the editor could open. It may run on a thread of its own:
// it only reads, and stops soon after it is asked to.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class CFileSearch {
public:
    struct Options {
        QString text;
        bool regularExpression = false;
        bool matchCase = false;
        QString folder;
        QString patterns; // "*.java", several parted by ';', ',' or blanks
        // The text of open documents by their canonical paths: searched in place of their
        // files, so the hits are where the user sees them, unsaved changes and all.
        QHash<QString, QByteArray> openTexts;
    };
    struct Hit {
        QString path;   // absolute
        int line = 0;   // from 1
        int column = 0; // from 1, in characters
        QString text;   // the line, cut to kMaxLineText characters
    };
    struct Summary {
        int files = 0;   // files searched
        int skipped = 0; // files passed over: too large, not regular, unreadable
        int hits = 0;
        bool stopped = false;
        bool cut = false; // more hits than kMaxHits
    };

    static constexpr qint64 kMaxFileSize = 0xFFFFF; // the editor's limit
    static constexpr int kMaxHits = 10000;
    static constexpr int kMaxLineText = 300;

    explicit CFileSearch(Options options);

    // false with the reason when the search cannot start (no text, a bad expression).
    bool IsValid(QString* error) const;
    static QStringList Patterns(const QString& patterns);

    // The hits of one file's bytes, at most nMaxHits of them.
    QList<Hit> SearchBytes(const QString& path, const QByteArray& bytes, int nMaxHits) const;
    // Every file, in the order of the folders; hits go to sink in batches as they are found.
    Summary Run(const std::atomic<bool>& stop,
                const std::function<void(const QList<Hit>&)>& sink) const;

    // The file's bytes when it is a regular file of at most kMaxFileSize bytes; false otherwise.
    static bool ReadRegularFile(const QString& path, QByteArray* bytes);

private:
    void searchLine(const QString& path, int nLine, const QString& line, int nMaxHits,
                    QList<Hit>& hits) const;

    Options m_options;
    QRegularExpression m_regex;
};
