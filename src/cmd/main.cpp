#include "cmd/CmdApp.h"
#include "platform/files/ByteString.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    // The words are kept as bytes: a script's name may hold some that are not UTF-8.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << AfxDecodeBytes(QByteArray(argv[i]));
    return CCmdApp().run(arguments);
}
