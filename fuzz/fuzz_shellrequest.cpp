// The desktop request parser on any text: it must end without a fault, and every command it
// finds, written back in the bracketed form, must read back as itself.

#include "platform/shell/ShellRequest.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString request = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const ShellCommand& command : AfxParseShellRequest(request)) {
        const QList<ShellCommand> again = AfxParseShellRequest(AfxFormatShellCommand(command));
        if (again.size() != 1 || again.first() != command)
            std::abort();
    }
    return 0;
}
