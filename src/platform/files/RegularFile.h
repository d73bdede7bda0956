#pragma once
// Opening a name only when it is a regular file. A FIFO would block whoever opens it until the
// other end shows up, and a device could pour out data for ever, so the file is opened
// non-blocking, looked at through the descriptor (the name may have been swapped meanwhile), and
// only a regular file is kept, blocking again. The workbench and the interpreter both use it.

#include <QByteArray>

struct RegularFileOpen {
    int fd = -1;         // the descriptor, or -1
    int error = 0;       // errno of the step that failed: EISDIR for a folder, EBADF for any other
                         // kind of non-file
    bool opened = false; // open() itself succeeded: a failure came from the checks after it
};

// Opens name (in the system's encoding) with flags, to which O_NONBLOCK and O_CLOEXEC are added;
// a file that O_CREAT makes gets mode 0666 less the umask.
RegularFileOpen AfxOpenRegularFile(const QByteArray& name, int flags);
