#pragma once
// A pseudo-terminal such as a console window gives the interpreter, for the tests that look at
// what a console shows: the master end is the window's side, the slave end the interpreter's.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

// Both ends close on exec, so that only the descriptors given on purpose reach a program: a
// stray copy of the slave end would keep the terminal from hanging up when the program ends.
inline void openTerminal(int* master, int* slave)
{
    *master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(*master >= 0);
    QVERIFY(::grantpt(*master) == 0 && ::unlockpt(*master) == 0);
    *slave = ::open(::ptsname(*master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(*slave >= 0);
}

// Reads the console until it shows text; false when it hangs up (every program on it has
// ended) or nothing more comes in time.
inline bool readUntil(int master, const QByteArray& text, QByteArray* shown, int timeoutMs = 60000)
{
    const QDeadlineTimer deadline(timeoutMs);
    char buffer[4096];
    while (!shown->contains(text)) {
        pollfd ready = {master, POLLIN, 0};
        if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
            return false;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        shown->append(buffer, n);
    }
    return true;
}
