// The reader of the tools' output on any bytes: it must end, and what it gives must describe the
// lines it read. Messages come in the order of their lines and never share one, a column only
// comes with a place, and a stack frame's line read on its own gives the same frame, so a link
// does not depend on what was printed around it.

#include "tools/CompilerMessages.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

using Message = CCompilerMessages::Message;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkMessage(const Message& message, const QStringList& lines)
{
    require(message.firstLine >= 0 && message.firstLine <= message.lastLine &&
            message.lastLine < lines.size());
    require(message.line >= 0 && message.column >= 0);
    // A column is read from a caret under a place.
    require(message.column == 0 || message.line > 0);
    if (message.kind != Message::Kind::Frame)
        return;
    require(message.HasPlace() && message.firstLine == message.lastLine);
    require(message.file.endsWith(QLatin1String(".java")) && !message.file.contains(u'/'));
    const QList<Message> again = CCompilerMessages::Parse({lines[message.firstLine]});
    require(again.size() == 1 && again.first().kind == Message::Kind::Frame &&
            again.first().file == message.file && again.first().package == message.package &&
            again.first().line == message.line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = CCompilerMessages::SplitLines(bytes);
    for (const QString& line : lines)
        require(!line.contains(u'\n'));

    const QList<Message> messages = CCompilerMessages::Parse(lines);
    int next = 0; // the first line no message has taken yet
    for (const Message& message : messages) {
        checkMessage(message, lines);
        require(message.firstLine >= next);
        next = message.lastLine + 1;
    }
    const CCompilerMessages::Counts counts = CCompilerMessages::Count(lines, messages);
    require(counts.errors >= 0 && counts.warnings >= 0 &&
            counts.errors + counts.warnings <= messages.size());
    return 0;
}
