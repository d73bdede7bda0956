#pragma once
// Text-mode file streams: what the program's small text files (the settings file, the batch
// scripts) look like on disk does not depend on the platform it runs on. Lines end in CR LF
// there; in memory a line ends in a single LF. Only regular files are read or written: anything
// else of the name (a FIFO, a device) is left alone and behaves like a file that cannot be opened.

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a file character by character. CR LF and a lone LF arrive as LF, a CR without its LF
// arrives as itself, and a 0x1A byte ends the data. Reaching the end of the data, or a read
// error, leaves the reader failed: every later get() does nothing.
class CTextReader {
public:
    explicit CTextReader(const QString& path);

    bool is_open() const { return m_file.isOpen(); }
    bool fail() const { return m_bFail; }

    // Stores the next character in c; on failure returns false and leaves c as it was.
    bool get(char& c);

private:
    bool peekByte(char& c);
    bool fillBuffer();

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_nPos = 0;
    bool m_bEnd = false;
    bool m_bFail = false;
};

// Writes a file created or emptied at construction, storing each LF as CR LF. Once the open or
// a write has failed, every later write does nothing.
class CTextWriter {
public:
    explicit CTextWriter(const QString& path);
    ~CTextWriter();

    CTextWriter(const CTextWriter&) = delete;
    CTextWriter& operator=(const CTextWriter&) = delete;

    bool is_open() const { return m_file.isOpen(); }
    bool fail() const { return m_bFail; }

    void write(const QByteArray& text);
    void flush();
    void close();

private:
    QFile m_file;
    QByteArray m_buffer;
    bool m_bFail = false;
};
