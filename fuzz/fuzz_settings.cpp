// The settings reader on any bytes: it must end, and what it reads must be written back and read
// again unchanged; the byte strings of the values must survive their detour through QString.

#include "platform/ByteString.h"
#include "settings/SettingsFile.h"

#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

QString scratchFolder()
{
    static const QString folder = [] {
        char pattern[] = "/tmp/orvalis-fuzz-XXXXXX";
        return QString::fromLocal8Bit(::mkdtemp(pattern));
    }();
    return folder;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (AfxEncodeBytes(AfxDecodeBytes(bytes)) != bytes)
        std::abort();

    const QString path = scratchFolder() + QStringLiteral("/Orvalis.cfg");
    writeBytes(path, bytes);
    QString java;
    QString swing;
    ReadSettingsFile(path, java, swing);
    WriteSettingsFile(path, java, swing);
    QString javaAgain;
    QString swingAgain;
    ReadSettingsFile(path, javaAgain, swingAgain);
    if (javaAgain != java || swingAgain != swing)
        std::abort();
    return 0;
}
