#pragma once
// The file into which the interpreter copies what a tool prints. It lies alone in a folder
// that only this user may enter, is created empty before the run and goes with this object.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class CToolLog {
public:
    // More than any compile prints; a program that prints more is cut off here.
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;

    CToolLog();

    // Empty when the folder or the file could not be made: the tool then runs without a log.
    QString Path() const { return m_strPath; }
    // At most maxBytes from the start; *pCut tells whether there was more.
    QByteArray Read(qint64 maxBytes, bool* pCut) const;

private:
    QTemporaryDir m_dir;
    QString m_strPath;
};
