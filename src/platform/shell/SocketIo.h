#pragma once
// The blocking steps of a short conversation over a local socket, on the C library alone: the
// front program that hands a launch over links nothing else, and the workbench's own client
// takes the same steps. Deadlines are in milliseconds of the monotonic clock.

#include <cstddef>

#include <sys/socket.h>

long long AfxMonotonicMsecs();

// Waits until fd is ready for events; false when the deadline passes first or poll fails.
bool AfxWaitForSocket(int fd, short events, long long deadline);

// Connects a non-blocking socket by the deadline: 0, or the error. An interrupted or pending
// connect is finished by waiting for the socket, and a full queue (a live listener that is slow
// to accept) is asked again.
int AfxConnectSocket(int fd, const sockaddr* address, socklen_t size, long long deadline);

// Writes all of data, each wait for a full socket to drain lasting at most msecs; never raises
// SIGPIPE.
bool AfxSendAll(int fd, const char* data, size_t size, int msecs);

// Whether the process at the other end of a connected socket runs as this user.
bool AfxSocketPeerIsUs(int fd);
