#pragma once
// A launch's hand-over to the instance that runs already, on the C library alone, so that the
// front program can do it before the workbench and the fifty libraries under it are loaded,
// which cost a hand-over from the workbench itself nearly all of its time. It reads the
// arguments, names the channel and writes the message byte for byte as CShellOpen and
// CShellOpenChannel do. What only Qt reads exactly (bytes that are not UTF-8, a display name
// that is not ASCII, a channel path too long for a socket address, no private runtime folder,
// a path that climbs above the root) it does not guess at: the launch is then undecided, and
// the workbench does the hand-over itself.

#include <cstddef>
#include <cstdint>

// A growing string of bytes on malloc, so that the front needs no C++ library.
class CLaunchBytes {
public:
    CLaunchBytes() = default;
    ~CLaunchBytes();
    CLaunchBytes(const CLaunchBytes&) = delete;
    CLaunchBytes& operator=(const CLaunchBytes&) = delete;

    void Append(const char* data, size_t size);
    void Append(const char* text);
    void AppendByte(char byte);
    void AppendBigEndian(uint32_t value);
    void Clear() { Truncate(0); }
    void Truncate(size_t size)
    {
        if (size < m_size) {
            m_size = size;
            m_pData[m_size] = '\0';
        }
    }

    // Always NUL-terminated once anything was appended; empty (never null) otherwise.
    const char* Data() const { return m_pData ? m_pData : ""; }
    size_t Size() const { return m_size; }
    // An allocation failed: what was appended since is lost.
    bool OutOfMemory() const { return m_bOutOfMemory; }

private:
    char* m_pData = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
    bool m_bOutOfMemory = false;
};

class CLaunchHandOver {
public:
    enum class Outcome {
        Handed,     // the running instance has the requests: the launch is done
        NoRequests, // the arguments ask for nothing to hand over: the workbench starts
        NotHanded,  // no instance of ours took them: the workbench starts and serves them
        Undecided,  // left to the workbench, which tries the hand-over itself
    };

    // Marks the channel's messages; whatever else connects is ignored.
    static constexpr uint32_t kMagic = 0x4f52564c;
    // The largest message the instance takes.
    static constexpr size_t kMaxMessageBytes = 1024 * 1024;
    static constexpr int kSendMsecs = 3000;

    // The whole hand-over of a launch with these arguments (the program's name first), in this
    // process's environment and current folder.
    static Outcome Run(int argc, char* const* argv, int msecs = kSendMsecs);

    // The message of a launch with these arguments, relative files taken from currentDir (null
    // when it is not known): NotHanded with the message, NoRequests, or Undecided.
    static Outcome Message(int argc, char* const* argv, const char* currentDir,
                           CLaunchBytes& message);
    // The channel's path for a program started as argv0 in this environment; false when it is
    // left to the workbench.
    static bool ChannelName(const char* argv0, CLaunchBytes& name);
    // Writes the message to the socket of this user at path; false when the path holds no
    // socket of ours, nobody listens, the listener is another user, or msecs pass.
    static bool Send(const char* path, const CLaunchBytes& message, int msecs);
};
