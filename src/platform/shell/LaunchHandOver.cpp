#include "platform/shell/LaunchHandOver.h"

#include "platform/files/Utf8Sequence.h"
#include "platform/shell/SocketIo.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

CLaunchBytes::~CLaunchBytes()
{
    std::free(m_pData);
}

void CLaunchBytes::Append(const char* data, size_t size)
{
    if (m_bOutOfMemory)
        return;
    if (m_size + size + 1 > m_capacity) {
        size_t capacity = m_capacity ? m_capacity : 256;
        while (capacity < m_size + size + 1)
            capacity *= 2;
        char* grown = static_cast<char*>(std::realloc(m_pData, capacity));
        if (!grown) {
            m_bOutOfMemory = true;
            return;
        }
        m_pData = grown;
        m_capacity = capacity;
    }
    std::memcpy(m_pData + m_size, data, size);
    m_size += size;
    m_pData[m_size] = '\0';
}

void CLaunchBytes::Append(const char* text)
{
    Append(text, std::strlen(text));
}

void CLaunchBytes::AppendByte(char byte)
{
    Append(&byte, 1);
}

void CLaunchBytes::AppendBigEndian(uint32_t value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    Append(bytes, sizeof bytes);
}

namespace {

// What fits into sun_path with its terminating NUL.
constexpr size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// The next code point of well-formed UTF-8 at text, or -1. Qt puts a replacement character
// where the bytes are not UTF-8, and may drop a byte order mark: both are left to it.
long nextCodePoint(const unsigned char*& text, const unsigned char* end)
{
    char32_t code = 0;
    const int length = AfxUtf8SequenceAt(reinterpret_cast<const char*>(text), end - text, code);
    text += length > 0 ? length : 1;
    return length > 0 && code != 0xfeff ? long(code) : -1;
}

bool isPlainUtf8(const char* text)
{
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = at + std::strlen(text);
    while (at < end) {
        if (nextCodePoint(at, end) < 0)
            return false;
    }
    return true;
}

// The string as QDataStream writes a QString: its length in bytes, then UTF-16, big-endian.
void appendStreamString(CLaunchBytes& out, const CLaunchBytes& utf8)
{
    CLaunchBytes units;
    const auto* at = reinterpret_cast<const unsigned char*>(utf8.Data());
    const unsigned char* end = at + utf8.Size();
    const auto unit = [&units](long value) {
        units.AppendByte(char(value >> 8));
        units.AppendByte(char(value));
    };
    while (at < end) {
        const long point = nextCodePoint(at, end);
        if (point >= 0x10000) {
            unit(0xd800 + ((point - 0x10000) >> 10));
            unit(0xdc00 + ((point - 0x10000) & 0x3ff));
        } else {
            unit(point);
        }
    }
    out.AppendBigEndian(uint32_t(units.Size()));
    out.Append(units.Data(), units.Size());
}

bool equalsIgnoringCase(const char* text, const char* lower)
{
    for (; *text && *lower; ++text, ++lower) {
        const char c = (*text >= 'A' && *text <= 'Z') ? char(*text - 'A' + 'a') : *text;
        if (c != *lower)
            return false;
    }
    return *text == *lower;
}

bool exists(const char* path)
{
    struct stat st {};
    return ::stat(path, &st) == 0;
}

// A file of that name wins over the switch.
bool isSwitch(const char* arg, const char* name)
{
    return equalsIgnoringCase(arg, name) && !exists(arg);
}

// The absolute path with empty and "." parts dropped and ".." taken back, as QDir::cleanPath
// gives it; false for a path that climbs above the root or starts with two slashes, which it
// reads in ways of its own.
bool appendCleanPath(CLaunchBytes& out, const char* path)
{
    if (path[0] != '/' || path[1] == '/')
        return false;
    const size_t start = out.Size();
    const char* part = path;
    while (*part) {
        while (*part == '/')
            ++part;
        const char* partEnd = part;
        while (*partEnd && *partEnd != '/')
            ++partEnd;
        const size_t length = size_t(partEnd - part);
        if (length == 2 && part[0] == '.' && part[1] == '.') {
            if (out.Size() == start)
                return false;
            size_t size = out.Size();
            while (out.Data()[size - 1] != '/')
                --size;
            out.Truncate(size - 1);
        } else if (length > 0 && !(length == 1 && part[0] == '.')) {
            out.AppendByte('/');
            out.Append(part, length);
        }
        part = partEnd;
    }
    if (out.Size() == start)
        out.AppendByte('/');
    return true;
}

// The file name made absolute from currentDir and cleaned, as the workbench's launch makes it.
bool appendFullPath(CLaunchBytes& out, const char* name, const char* currentDir)
{
    if (name[0] == '/')
        return appendCleanPath(out, name);
    if (!currentDir || currentDir[0] != '/' || !isPlainUtf8(currentDir))
        return false;
    CLaunchBytes joined;
    joined.Append(currentDir);
    if (joined.Data()[joined.Size() - 1] != '/')
        joined.AppendByte('/');
    joined.Append(name);
    return !joined.OutOfMemory() && appendCleanPath(out, joined.Data());
}

void appendQuoted(CLaunchBytes& out, const char* arg)
{
    out.AppendByte('"');
    for (; *arg; ++arg) {
        if (*arg == '"')
            out.AppendByte('"');
        out.AppendByte(*arg);
    }
    out.AppendByte('"');
}

// One request in the bracketed form, every argument quoted.
void appendRequest(CLaunchBytes& out, const char* verb, const char* const* args, int count)
{
    out.AppendByte('[');
    out.Append(verb);
    out.AppendByte('(');
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.AppendByte(',');
        appendQuoted(out, args[i]);
    }
    out.Append(")]");
}

bool environmentValue(const char* name, const char*& value)
{
    value = std::getenv(name);
    if (!value)
        value = "";
    return isPlainUtf8(value);
}

// The desktop session as a file name part; false for a name that is not ASCII, whose letters
// only Qt's character tables tell.
bool appendSessionName(CLaunchBytes& out)
{
    CLaunchBytes name;
    static const char* const kDisplays[] = {"WAYLAND_DISPLAY", "DISPLAY"};
    for (const char* variable : kDisplays) {
        const char* value = nullptr;
        if (!environmentValue(variable, value))
            return false;
        if (*value) {
            if (name.Size() > 0)
                name.AppendByte('-');
            name.Append(value);
        }
    }
    if (name.Size() == 0) {
        const char* session = nullptr;
        if (!environmentValue("XDG_SESSION_ID", session))
            return false;
        name.Append(*session ? session : "nodisplay");
    }
    for (size_t i = 0; i < name.Size(); ++i) {
        const char c = name.Data()[i];
        if (c & 0x80)
            return false;
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '.' || c == ':' || c == '-';
        out.AppendByte(kept ? c : '_');
    }
    return true;
}

bool appendUserName(CLaunchBytes& out)
{
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name) {
        if (!isPlainUtf8(entry->pw_name))
            return false;
        out.Append(entry->pw_name);
        return true;
    }
    char number[24];
    char* at = number + sizeof number;
    *--at = '\0';
    unsigned long uid = ::geteuid();
    do {
        *--at = char('0' + uid % 10);
        uid /= 10;
    } while (uid);
    out.Append(at);
    return true;
}

// The program's name without its folder; false when it has a dot or is empty, which Qt's file
// names read in ways of their own.
bool appendExeName(CLaunchBytes& out, const char* argv0)
{
    if (!isPlainUtf8(argv0))
        return false;
    const char* slash = std::strrchr(argv0, '/');
    const char* name = slash ? slash + 1 : argv0;
    if (!*name || std::strchr(name, '.'))
        return false;
    out.Append(name);
    return true;
}

} // namespace

CLaunchHandOver::Outcome CLaunchHandOver::Message(int argc, char* const* argv,
                                                  const char* currentDir, CLaunchBytes& message)
{
    message.Clear();
    if (argc < 2 || !isSwitch(argv[1], "/dde"))
        return Outcome::NoRequests;
    const char* verb = "open";
    int i = 2;
    if (i < argc && isSwitch(argv[i], "/pt")) {
        verb = "printto";
        ++i;
    } else if (i < argc && isSwitch(argv[i], "/p")) {
        verb = "print";
        ++i;
    }
    for (int k = i; k < argc; ++k) {
        if (!isPlainUtf8(argv[k]))
            return Outcome::Undecided;
    }
    CLaunchBytes requests;
    uint32_t count = 0;
    CLaunchBytes request;
    CLaunchBytes path;
    const bool printTo = std::strcmp(verb, "printto") == 0;
    for (; i < argc; ++i) {
        path.Clear();
        if (!appendFullPath(path, argv[i], currentDir))
            return Outcome::Undecided;
        request.Clear();
        if (printTo) {
            // One file, then the printer, its driver and its port.
            const char* args[4] = {path.Data(), "", "", ""};
            for (int k = 1; k < 4 && i + k < argc; ++k)
                args[k] = argv[i + k];
            appendRequest(request, verb, args, 4);
        } else {
            const char* args[1] = {path.Data()};
            appendRequest(request, verb, args, 1);
        }
        appendStreamString(requests, request);
        ++count;
        if (printTo)
            break;
    }
    if (count == 0)
        return Outcome::NoRequests;
    message.AppendBigEndian(kMagic);
    message.AppendBigEndian(count);
    message.Append(requests.Data(), requests.Size());
    if (message.OutOfMemory() || requests.OutOfMemory() || path.OutOfMemory() ||
        request.OutOfMemory())
        return Outcome::Undecided;
    return Outcome::NotHanded;
}

bool CLaunchHandOver::ChannelName(const char* argv0, CLaunchBytes& name)
{
    name.Clear();
    const char* runtime = nullptr;
    if (!argv0 || !environmentValue("XDG_RUNTIME_DIR", runtime) || runtime[0] != '/')
        return false;
    // Only a private runtime folder of ours; the workbench makes the other one.
    struct stat st {};
    if (::lstat(runtime, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) != 0)
        return false;
    if (!appendCleanPath(name, runtime))
        return false;
    // The root folder cleans to "/", which the name's own slash would double.
    if (name.Size() == 1)
        return false;
    name.AppendByte('/');
    if (!appendExeName(name, argv0))
        return false;
    name.AppendByte('-');
    if (!appendUserName(name))
        return false;
    name.AppendByte('-');
    if (!appendSessionName(name))
        return false;
    // A longer path is shortened to a hash of it by the workbench.
    return !name.OutOfMemory() && name.Size() <= kMaxSocketPath;
}

bool CLaunchHandOver::Send(const char* path, const CLaunchBytes& message, int msecs)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t length = std::strlen(path);
    if (length == 0 || length > kMaxSocketPath)
        return false;
    std::memcpy(address.sun_path, path, length);
    // A link or file planted at the name is never followed nor written to.
    struct stat st {};
    if (::lstat(path, &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const int error = AfxConnectSocket(fd, reinterpret_cast<const sockaddr*>(&address),
                                       sizeof address, AfxMonotonicMsecs() + msecs);
    // A name that somebody else holds gets nothing.
    const bool sent = error == 0 && AfxSocketPeerIsUs(fd) &&
                      AfxSendAll(fd, message.Data(), message.Size(), msecs);
    ::close(fd);
    return sent;
}

CLaunchHandOver::Outcome CLaunchHandOver::Run(int argc, char* const* argv, int msecs)
{
    char currentDir[PATH_MAX + 1];
    const char* dir = ::getcwd(currentDir, PATH_MAX) ? currentDir : nullptr;
    CLaunchBytes message;
    const Outcome outcome = Message(argc, argv, dir, message);
    if (outcome != Outcome::NotHanded)
        return outcome;
    CLaunchBytes name;
    if (!ChannelName(argc > 0 ? argv[0] : nullptr, name))
        return Outcome::Undecided;
    if (message.Size() > kMaxMessageBytes)
        return Outcome::NotHanded;
    return Send(name.Data(), message, msecs) ? Outcome::Handed : Outcome::NotHanded;
}
