#pragma once
// A save of path killed in a child process once CSafeSaveFile has opened it, before any new
// text: for a file written in place, after the backup is made and the file emptied.

#include "platform/files/SafeSaveFile.h"

#include <QString>

#include <sys/wait.h>
#include <unistd.h>

inline bool saveKilledBeforeWriting(const QString& path)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto* file = new CSafeSaveFile; // never destroyed: the process dies first
        CFileException error;
        file->Open(path, CFile::modeCreate | CFile::modeWrite, &error);
        ::_exit(0);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid;
}
