#pragma once
// The copy of the programs' output that the workbench reads after a run. The workbench makes
// the file, private, before it starts us; we only ever write into that file: a name that is
// missing, a link or anything but a regular file is refused, so a planted name can neither
// redirect the copy nor block the run.

#include <QString>

class CCmdLog {
public:
    // Past this many bytes the copy stops (the console still shows everything), so a program
    // that prints without end cannot fill the folder the workbench chose.
    static constexpr qint64 Limit = qint64(64) << 20;

    CCmdLog() = default;
    ~CCmdLog();
    CCmdLog(const CCmdLog&) = delete;
    CCmdLog& operator=(const CCmdLog&) = delete;

    // Empties the existing file and keeps it open; on failure *error says why.
    bool open(const QString& path, QString* error);
    bool isOpen() const { return m_fd >= 0; }
    void write(const char* data, qsizetype size);

private:
    int m_fd = -1;
    qint64 m_written = 0;
};
