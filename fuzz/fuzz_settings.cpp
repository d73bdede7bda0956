// The settings reader on any bytes: it must end, and what it reads must be written back and read
// again unchanged; the byte strings of the values must survive their detour through QString.

#include "platform/files/ByteString.h"
#include "settings/JdkLocator.h"
#include "settings/SettingsFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QString scratchFolder()
{
    static const QTemporaryDir folder; // removed when the run ends
    return folder.path();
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
    // No JDK to find: the defaults stay the same whatever machine this runs on.
    const CJdkLocator nothing(QProcessEnvironment(), QStringLiteral("/nonexistent"));
    QString java;
    QString swing;
    ReadSettingsFile(path, java, swing, nothing);
    WriteSettingsFile(path, java, swing);
    QString javaAgain;
    QString swingAgain;
    ReadSettingsFile(path, javaAgain, swingAgain, nothing);
    if (javaAgain != java || swingAgain != swing)
        std::abort();
    return 0;
}
