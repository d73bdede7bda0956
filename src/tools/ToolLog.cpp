#include "tools/ToolLog.h"

#include "platform/files/File.h"

#include <QFile>

CToolLog::CToolLog()
{
    if (!m_dir.isValid())
        return;
    const QString path = m_dir.filePath(QStringLiteral("output.log"));
    // Made here, empty and for this user only; the interpreter opens it but never creates it.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    file.close();
    m_strPath = path;
}

QByteArray CToolLog::Read(qint64 maxBytes, bool* pCut) const
{
    *pCut = false;
    // CFile refuses anything but a plain file, so a pipe put in its place cannot make us wait.
    CFile file;
    if (m_strPath.isEmpty() || !file.Open(m_strPath, CFile::modeRead, nullptr))
        return QByteArray();
    // One byte more than is kept tells whether there was more.
    const qint64 length = file.GetLength();
    const qint64 room = length >= 0 && length < maxBytes ? length + 1 : maxBytes + 1;
    QByteArray bytes(qsizetype(room), Qt::Uninitialized);
    const qint64 got = file.Read(bytes.data(), bytes.size(), nullptr);
    bytes.truncate(qsizetype(qBound<qint64>(0, got, maxBytes)));
    *pCut = got > maxBytes;
    return bytes;
}
