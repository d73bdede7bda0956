#include "platform/files/TextFile.h"

#include "platform/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kChunkSize = 64 * 1024;
constexpr char kEndOfData = '\x1a';

// Only a regular file (or, with O_CREAT, a missing one) is opened: a FIFO would block the
// program, and a device could pour out data for ever. Anything else is left alone: -1.
int openRegularFile(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return -1;
    // Checked again once open, in case something else took the name meanwhile.
    return AfxOpenRegularFile(name, flags | O_NOCTTY).fd;
}

} // namespace

CTextReader::CTextReader(const QString& path)
{
    // Never creates the file; the translation is ours, so no QIODevice::Text.
    const int fd = openRegularFile(path, O_RDONLY);
    m_bFail = fd < 0 || !m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    m_bEnd = m_bFail;
}

bool CTextReader::get(char& c)
{
    char byte = 0;
    if (m_bFail || !peekByte(byte)) {
        m_bFail = true;
        return false;
    }
    ++m_nPos;
    if (byte == '\r') {
        char next = 0;
        if (peekByte(next) && next == '\n') {
            ++m_nPos;
            byte = '\n';
        }
    }
    c = byte;
    return true;
}

// The next byte of the data without consuming it; false at the end of the data.
bool CTextReader::peekByte(char& c)
{
    if (m_nPos == m_buffer.size() && !fillBuffer())
        return false;
    if (m_buffer.at(m_nPos) == kEndOfData) {
        m_bEnd = true;
        return false;
    }
    c = m_buffer.at(m_nPos);
    return true;
}

bool CTextReader::fillBuffer()
{
    if (m_bEnd)
        return false;
    m_buffer = m_file.read(kChunkSize);
    m_nPos = 0;
    if (m_buffer.isEmpty()) {
        // A read error ends the data just as the end of the file does.
        m_bEnd = true;
        return false;
    }
    return true;
}

CTextWriter::CTextWriter(const QString& path)
{
    // Emptied only once it is known to be a regular file. Unbuffered: our own buffer is the only
    // one, so flush() reaches the file and a failed write shows at once.
    int fd = openRegularFile(path, O_WRONLY | O_CREAT);
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        fd = -1;
    }
    m_bFail = fd < 0 || !m_file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered,
                                     QFileDevice::AutoCloseHandle);
}

CTextWriter::~CTextWriter()
{
    close();
}

void CTextWriter::write(const QByteArray& text)
{
    if (!m_file.isOpen())
        m_bFail = true;
    if (m_bFail)
        return;
    for (char c : text) {
        if (c == '\n')
            m_buffer.append('\r');
        m_buffer.append(c);
    }
    if (m_buffer.size() >= kChunkSize)
        flush();
}

void CTextWriter::flush()
{
    if (m_bFail || m_buffer.isEmpty())
        return;
    if (m_file.write(m_buffer) != m_buffer.size())
        m_bFail = true;
    m_buffer.clear();
}

void CTextWriter::close()
{
    if (!m_file.isOpen())
        return;
    flush();
    m_file.close();
}
