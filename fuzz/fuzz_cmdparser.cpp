// The script parser on any text: splitting, expanding and parsing must end without a fault.

#include "cmd/CmdEnvironment.h"
#include "cmd/CmdParser.h"

#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    CCmdEnvironment env;
    for (const QString& line : CCmdParser::splitLines(script)) {
        const QString expanded = CCmdParser::expandVariables(line, env);
        CCmdParser::parseLine(expanded);
        CCmdParser::splitWords(expanded);
        CCmdParser::toPosix(expanded);
    }
    return 0;
}
