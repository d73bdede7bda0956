#include "platform/TextFile.h"

namespace {

constexpr qsizetype kChunkSize = 64 * 1024;
constexpr char kEndOfData = '\x1a';

} // namespace

CTextReader::CTextReader(const QString& path) : m_file(path)
{
    // ReadOnly never creates the file; the translation is ours, so no QIODevice::Text.
    m_bFail = !m_file.open(QIODevice::ReadOnly);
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

CTextWriter::CTextWriter(const QString& path) : m_file(path)
{
    // Unbuffered: our own buffer is the only one, so flush() reaches the file and a failed
    // write shows at once.
    m_bFail = !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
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
