/* The baseline of the hand-over: the least a launch must do to give a running workbench its
 * files, in C on the C library alone. It builds the open requests of `/dde FILE...` and writes
 * them, in the channel's format, to the socket of the running workbench of this session, with no
 * application object, no display connection and no C++ or Qt library to load. It reads only what
 * the benchmark gives it: absolute or plain relative file names, a private runtime folder. */

#define _GNU_SOURCE

#include <pwd.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

static char message[1 << 20];
static size_t size;

static void put32(uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        message[size++] = (char)(value >> shift);
}

static void putUnit(unsigned value)
{
    message[size++] = (char)(value >> 8);
    message[size++] = (char)value;
}

/* A QDataStream string: its length in bytes, then UTF-16, big-endian, from UTF-8. */
static void putString(const unsigned char* text, size_t length)
{
    const size_t lengthAt = size;
    size += 4;
    for (size_t i = 0; i < length;) {
        unsigned point = text[i++];
        int more = point >= 0xf0 ? 3 : point >= 0xe0 ? 2 : point >= 0xc0 ? 1 : 0;
        point &= more == 3 ? 0x07 : more == 2 ? 0x0f : more == 1 ? 0x1f : 0x7f;
        for (; more > 0 && i < length; --more)
            point = (point << 6) | (text[i++] & 0x3f);
        if (point >= 0x10000) {
            putUnit(0xd800 + ((point - 0x10000) >> 10));
            putUnit(0xdc00 + ((point - 0x10000) & 0x3ff));
        } else {
            putUnit(point);
        }
    }
    const size_t end = size;
    size = lengthAt;
    put32((uint32_t)(end - lengthAt - 4));
    size = end;
}

int main(int argc, char** argv)
{
    if (argc < 3 || strcmp(argv[1], "/dde") != 0 || argc > 64)
        return 1;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return 1;
    put32(0x4f52564c);
    put32((uint32_t)(argc - 2));
    for (int i = 2; i < argc; ++i) {
        char request[8192];
        size_t at = (size_t)snprintf(request, sizeof request, "[open(\"");
        if (argv[i][0] != '/')
            at += (size_t)snprintf(request + at, sizeof request - at, "%s/", cwd);
        for (const char* c = argv[i]; *c && at + 8 < sizeof request; ++c) {
            if (*c == '"')
                request[at++] = '"';
            request[at++] = *c;
        }
        at += (size_t)snprintf(request + at, sizeof request - at, "\")]");
        putString((const unsigned char*)request, at);
    }

    const char* runtime = getenv("XDG_RUNTIME_DIR");
    const char* display = getenv("DISPLAY");
    const struct passwd* user = getpwuid(geteuid());
    if (!runtime || !display || !user)
        return 1;
    struct sockaddr_un address = {.sun_family = AF_UNIX};
    snprintf(address.sun_path, sizeof address.sun_path, "%s/orvalis-%s-%s", runtime, user->pw_name,
             display);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, (const struct sockaddr*)&address, sizeof address) != 0)
        return 1;
    struct ucred peer;
    socklen_t peerSize = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 || peer.uid != geteuid())
        return 1;
    for (size_t written = 0; written < size;) {
        const ssize_t sent = send(fd, message + written, size - written, MSG_NOSIGNAL);
        if (sent <= 0)
            return 1;
        written += (size_t)sent;
    }
    close(fd);
    return 0;
}
